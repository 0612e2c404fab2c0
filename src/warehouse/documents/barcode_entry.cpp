/*
 * Turns a scanned barcode into the product index of the position form and warns of past expiry
 * dates. A code goes from R_KPAS to the barcodes table; an unknown one is first tied to an index
 * asked for in a dialog and recorded. The index found then goes through R_SWW to the ordinary
 * index check, whose refusal refuses the barcode too.
 */
#include "warehouse/documents/barcode_entry.h"

#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/position_checks.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kByCodeOrder = 2;  // KODPASKOWY + SWW

bool productExists(std::string_view index) {
  cards::CardStore store(false);
  return store.valid() && store.findProduct(index).has_value();
}

// JESTWKC: the typed index must be a product.
bool checkTypedIndex(std::string_view index) {
  // The offer to add the product comes only when the search has failed.
  return productExists(index) || productAddedAfter(polish("Brak indeksu"), index);
}

// The index tied to the code in a dialog; none on Esc.
std::optional<std::string> askIndexFor(std::string_view code) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  // As wide as the index buffer of the form.
  Value index(std::string(std::max<std::size_t>(textValue("R_SWW").size(), 1), ' '));
  screen::FormField field(
      std::make_unique<console::Get>(-1, -1, console::bindTo(index), "R_SWWKOD", textValue("MKCPICIND")));
  field.prompt = polish("Indeks materiałowy:");
  // The check reads the variable the field is bound to, which is local here and outlives the
  // dialog.
  field.get->setValid([&index](console::Get&) { return checkTypedIndex(index.strOr("")); });
  if (screen::formDialog(*console, polish("Kod kres.:") + std::string(code), {&field}, screen::DialogOptions{}) == 0)
    return std::nullopt;
  return std::string(index.strOr(""));
}

bool recordBarcode(std::string_view code, std::string_view index) {
  catalogue::TableUse codes(cards::kBarcodesTable, "");
  if (!codes) return false;
  table::Table& t = *codes;
  // The append call takes no table and works on the selected area, so the barcodes table has to be
  // selected first.
  const table::AreaSelection in(cards::workAreas(), t.area());
  if (!catalogue::appendLockedRecord(false, true)) return false;
  t.setField(t.layout().find("SWW"), Value(cards::paddedTo(t, "SWW", index)));
  t.setField(t.layout().find("KODPASKOWY"), Value(cards::paddedTo(t, "KODPASKOWY", code)));
  // Flushed while the record is still locked, so that nobody else can lock it half filled.
  t.flush();
  t.unlockRecord(t.recno());
  t.commit();
  return true;
}

}  // namespace

std::optional<std::string> indexOfBarcode(std::string_view code) {
  catalogue::TableUse codes(cards::kBarcodesTable, "");
  if (!codes) return std::nullopt;
  table::Table& t = *codes;
  // Taken before the order and the record change, since the table may already be in use by the
  // caller.
  const cards::KeptPosition kept(t);
  t.setOrder(kByCodeOrder);
  // The code is padded to the field's width because the key holds the whole field.
  if (!t.seek(Value(cards::paddedTo(t, "KODPASKOWY", code)), false, false)) return std::nullopt;
  return cards::fieldText(t, "SWW");
}

bool checkBarcode() {
  // An empty field is accepted and leaves R_SWW as it was.
  const std::string code = trimmedValue("R_KPAS");
  if (code.empty()) return true;
  std::optional<std::string> index = indexOfBarcode(code);
  if (!index) {
    // Answers count from 1, so anything but TAK refuses the code.
    if (catalogue::ask(polish("Czy powiązać z indeksem materiałowym?"), {"TAK", "NIE"}) != 1) return false;
    index = askIndexFor(code);
    if (!index || !recordBarcode(code, *index)) return false;
  }
  // checkIndex takes no argument, so the index must be in the buffer before the call. If it
  // refuses, R_SWW keeps this index and a newly recorded barcode stays recorded.
  setValue("R_SWW", Value(*index));
  if (!checkIndex()) return false;
  // With MEMPGDN the first barcode of a form saves it at once.
  console::Console* console = console::currentConsole();
  if (switchOn("MEMPGDN") && !switchOn("DP_KPAS_PGDN") && console != nullptr) {
    // Set before the key is queued: later barcodes find the switch on and do not send PgDn again.
    setValue("DP_KPAS_PGDN", Value(true));
    console->keyboard().put(console::key::PgDn);
  }
  return true;
}

bool checkExpiry() {
  const xbase::Date date = dateValue("R_WAZNYDO");
  // Only dates before today warn; goods expiring today pass silently.
  if (!date.empty() && date < xbase::today()) return warnAndAccept(polish("Termin ważności przekroczony!"));
  return true;
}

void registerBarcodeEntry(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("FKODPAS", [](Args&) { return Value(checkBarcode()); }, Reach::Program);
  table.add("WAZNY1", [](Args&) { return Value(checkExpiry()); }, Reach::Program);
  table.add("JESTWKC", [](Args& a) {
    // The argument is the name of a variable, not the index itself; an unknown name is checked as
    // an empty index.
    const Value* typed = xbase::context().memvars.find(a[0].strOr(""));
    return Value(checkTypedIndex(typed != nullptr ? typed->strOr("") : ""));
  }, Reach::Program);
}

}  // namespace gm::documents
