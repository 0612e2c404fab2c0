/*
 * Prints a run of documents chosen by warehouse and number range. The user's answers are collected
 * first, and a refusal at one of these steps ends the run before the register is scanned. The scan
 * then notes the record numbers that match, and a second loop prints them one by one. The current
 * document supplies the kind and direction that the others must share.
 */
#include "warehouse/documents/printing/range_print.h"

#include <memory>
#include <optional>

#include "library/catalogue/text_utilities.h"
#include "library/output/printer_list.h"
#include "library/screen/alert.h"
#include "library/screen/form_field.h"
#include "library/screen/register_run.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/documents/printing/document_job.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr std::size_t kTyped = 10;

// The range asked; none for Esc.
std::optional<DocumentRange> askRange(console::Console& console, const std::string& symbol, const DocumentKey& key) {
  // The fields are bound to these values, so the dialog's answers are read from them afterwards.
  // The warehouse starts as the current document's; both numbers start blank.
  Value warehouse(catalogue::padded(cards::warehouseCode(key.warehouse), kTyped)), first(std::string(kTyped, ' ')),
      last(std::string(kTyped, ' '));
  const auto field = [](Value& value, int row, const char* prompt) {
    auto made = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(value), "ZAKRES", "@!"));
    made->prompt = prompt;
    return made;
  };
  const auto warehouseField = field(warehouse, 0, "   Magazyn:");
  const auto firstField = field(first, 1, "Od numeru: ");
  const auto lastField = field(last, 2, "Do numeru: ");
  if (screen::formDialog(console, polish("Podaj zakres dokumentów ") + symbol + " do wydruku",
                         {warehouseField.get(), firstField.get(), lastField.get()}, {}) == 0)
    return std::nullopt;
  return DocumentRange{trimmed(warehouse.str()), trimmed(first.str()), trimmed(last.str())};
}

void printRange() {
  console::Console* console = console::currentConsole();
  const RegisterTables tables;
  if (console == nullptr || !tables.documentOrRefused()) return;
  table::Table* headers = tables.headers;
  table::Table* positions = tables.positions;
  const RegisterKeysOff keysOff;
  // Declared before the printer is chosen, so that its scope covers the choice and all the
  // printing.
  const DefaultPrinterBack printerBack;
  const DocumentKey like = currentRecord<DocumentHeader>(*headers).key;
  const std::string kind = trimmed(like.kind);
  const std::optional<DocumentRange> range = askRange(*console, kindSymbol(kind), like);
  // The right is checked for the warehouse typed, which may differ from that of the current
  // document.
  if (!range || !userMayUseWarehouse("M" + cards::warehouseCode(range->warehouse))) return;
  const std::optional<std::string> form = chooseDocumentForm(kind);
  if (!form || output::choosePrinter(true, false) == 0) return;
  // The exits above come before the scan moves the headers, so the record to return to is noted
  // only here.
  const std::uint32_t current = headers->recno();
  std::vector<std::uint32_t> chosen;
  // Matches are gathered before printing because each print job is handed the same headers table;
  // the scan then does not depend on where a job leaves it.
  for (headers->first(); !headers->eof(); headers->skip(1))
    if (inRange(currentRecord<DocumentHeader>(*headers), like, *range)) chosen.push_back(headers->recno());
  for (const std::uint32_t recno : chosen) {
    headers->goTo(recno);
    printDocumentJob(*headers, *positions, {*form, output::forms::FormMode::Full, std::nullopt, 1, DeliveryAddress::Ignored});
  }
  headers->goTo(current);
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

}  // namespace

bool inRange(const DocumentHeader& header, const DocumentKey& like, const DocumentRange& range) {
  const DocumentKey& key = header.key;
  if (trimmed(key.unit) != "M" || key.warehouse != cards::warehouseCode(range.warehouse) ||
      trimmed(key.kind) != trimmed(like.kind) || key.sign != like.sign)
    return false;
  // Numbers are compared as text of the field's width, not by value: "10" lies between "1" and
  // "2", and a range from "9" to "10" is empty. A blank first number sets no practical lower
  // limit, while a blank last number lies below ordinary numbers and so selects none of them.
  const std::size_t width = key.number.size();
  const std::string number = catalogue::padded(key.number, width);
  return number >= catalogue::padded(range.first, width) && number <= catalogue::padded(range.last, width);
}

void registerRangePrint(xbase::FunctionTable& table) {
  table.add("EMIODDO", [](xbase::Args&) {
    printRange();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
