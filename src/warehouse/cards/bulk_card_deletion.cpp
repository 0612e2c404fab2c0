/*
 * Walks the stock cards in index order and hands them one at a time to removeEmptyStockCard, which
 * decides whether a card goes. deleteEmptyStockCards checks the user's rights, builds the removal
 * settings, then either makes one pass without limits or alternates askRange and deletionPass
 * until the user leaves. A Range carries the form's text variables to the pass as plain limits, so
 * the pass does not depend on the form. One message table and one total are shared by the passes
 * of a run and shown after the last of them.
 */
#include "warehouse/cards/bulk_card_deletion.h"

#include <cstdio>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/frame.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_forms.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_validators.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/work_messages.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

std::string rightAligned(int number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%*d", width, number);
  return text;
}

// The text up to its first blank.
std::string cutAtBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

// Index limits come only together with a warehouse: the form does not accept a blank warehouse,
// and the run without a form sets no limits. deletionPass relies on this when it stops at the
// first index outside the limits.
struct Range {
  std::string warehouse;  // empty: every warehouse
  std::string from, to;   // index limits; `to` empty: no upper limit
  std::string year;       // two digits
};

// With MKCMC beginning 24 this gives 2024, which askRange uses both as the year first shown and as
// the latest one accepted.
std::string defaultYear() { return "20" + textValue("MKCMC").substr(0, 2); }

// The interactive form; none after Esc.
std::optional<Range> askRange(console::Console& console) {
  console::Screen& screen = console.screen();
  screen.fill(console::Rect{4, 1, 22, 78}, ' ', console.colors().standard);
  const auto line = [&](int row, std::string_view utf8) { screen.write(row, 3, polish(utf8), console.colors().standard); };
  line(5, "Skasowane zostaną te kartoteki magazynowe z wybranego zakresu,");
  line(6, "w których stan aktualny=0 ");
  line(7, "i które nie wykazują obrotów od początku roku: ");
  line(9, "( ESC- wyjście ) ");
  line(11, "KARTOTEKI MAGAZYNOWE ");
  line(13, "Nr magazynu");
  line(14, "Indeks od");
  line(15, "       do");
  const std::string latest = defaultYear();
  // The variables are filled before the loop, not inside it, so a form shown again after the
  // answer Nie still holds what the user typed.
  setValue("K_ROK", Value(latest));
  setValue("K_MAG", Value(std::string(static_cast<std::size_t>(intValue("DL_MG", 3)), ' ')));
  const std::string blankIndex(static_cast<std::size_t>(intValue("DL_S", 20)), ' ');
  setValue("K_OD", Value(blankIndex));
  setValue("K_DO", Value(blankIndex));
  while (true) {
    CardForm form;
    form.field(7, 50, "K_ROK", "9999", [latest] {
      const std::string year = textValue("K_ROK");
      // Comparing as text works because the years have four digits: with 2024 as the latest, 1999
      // and 2025 are refused while 2000 and 2024 pass.
      return (year >= "2000" && year <= latest) || refuseWith("Błędny rok");
    });
    form.field(13, 15, "K_MAG", textValue("MEMPICMAG"), [] {
      if (!filled("K_MAG")) return false;
      // The check works on a local copy, which is stored back even when refused, so the form shows
      // the code as the check left it.
      std::string code = textValue("K_MAG");
      const bool accepted = checkWarehouseCode(code);
      setValue("K_MAG", Value(code));
      return accepted;
    });
    form.field(14, 15, "K_OD", textValue("MKCPICIND"));
    form.field(15, 15, "K_DO", textValue("MKCPICIND"));
    if (!form.read(console)) return std::nullopt;
    const int answer = catalogue::ask(polish("Skasować wybrane kartoteki?"), {"Tak", "Nie"});
    if (answer != 1) continue;
    // A blank index field trims to empty text, which the pass reads as no limit, and an index
    // typed as AB 12 is cut to AB. The year 2024 is passed on as 24, the same two-digit form the
    // run without a form takes from MKCMC.
    return Range{textValue("K_MAG"), cutAtBlank(trimmed(textValue("K_OD"))), cutAtBlank(trimmed(textValue("K_DO"))),
                 textValue("K_ROK").substr(2, 2)};
  }
}

// The waiting Esc is taken from the keyboard before the question is put, so that the dialog does
// not receive it as its own key. Without a console the answer is always no, and the pass runs to
// its end.
bool stopAsked(console::Console* console) {
  if (console == nullptr || !console->keyboard().escapePending()) return false;
  console->keyboard().nextKey();
  return catalogue::ask(polish("Czy przerwać kasowanie?"), {"TAK", "NIE"}) == 1;
}

// One pass over the range; the cards deleted.
int deletionPass(const Range& range, WorkMessages& messages, const RemovalSettings& settings) {
  console::Console* console = console::currentConsole();
  if (console != nullptr) {
    console->screen().write(3, 2, polish("PROSZĘ CZEKAĆ! Trwa kasowanie.  Esc-przerywa kasowanie"),
                            console->colors().standard);
    messages.add(polish("Skasowane kartoteki:"));
  }
  CardStore store(false);
  if (!store.valid()) return 0;
  table::Table& cards = store.stockCards().records().table();
  const int warehouseField = cards.layout().find("MAGAZYN");
  const int indexField = cards.layout().find("SWW");
  const std::string warehouse = range.warehouse.empty() ? std::string() : store.warehouseText(range.warehouse);
  cards.setOrder(1);
  // The seek may land on a card beyond the range when nothing matches, so the loop tests the
  // limits on the first card as well.
  cards.seek(Value(warehouse + range.from), true, false);
  int deleted = 0;
  while (cards.valid()) {
    const std::string cardWarehouse(std::string(cards.field(warehouseField).strOr("")));
    const std::string index(std::string(cards.field(indexField).strOr("")));
    // The order is by warehouse, then index, so the first card of another warehouse means that no
    // more of this one follow, and the walk can end instead of skipping.
    if (!warehouse.empty() && cardWarehouse != warehouse) break;
    if (!range.from.empty() && trimmed(index).substr(0, range.from.size()) < range.from) break;
    // Only as many characters as the limit has are compared, so the limit takes in whatever begins
    // with it: with the upper limit AB, the index ABC9 is still in range and AC1 ends the pass.
    if (!range.to.empty() && trimmed(index).substr(0, range.to.size()) > range.to) break;
    if (console != nullptr) {
      console->screen().write(23, 2, polish("Kontrolowana pozycja  ") + "KM " + cardWarehouse + " sww:" + index,
                              console->colors().standard);
    }
    // The following card's record number is taken before the removal, because afterwards the
    // current record may be gone or the table may stand elsewhere. Zero stands for no following
    // card.
    cards.next();
    const std::uint32_t next = cards.valid() ? cards.recno() : 0;
    if (removeEmptyStockCard(cardWarehouse, index, settings)) {
      ++deleted;
      messages.add(xbase::transform(Value(index), textValue("MKCPICIND")).value_or(index) + "  " + cardWarehouse);
    }
    // The user is asked about stopping only while another card remains; a card already deleted
    // stays deleted and counted.
    if (next == 0 || stopAsked(console)) break;
    cards.goTo(next);
  }
  const std::string where = range.warehouse.empty() ? std::string() : range.warehouse;
  catalogue::ask(deleted == 0 ? polish("NIE SKASOWANO ŻADNEJ KARTOTEKI W MAG:") + where
                              : "SKASOWANO KARTOTEK: " + rightAligned(deleted, 8) + "  W MAG:" + where,
                 {});
  return deleted;
}

}  // namespace

int deleteEmptyStockCards(bool interactive) {
  if (!userRight(3)) {
    catalogue::ask(polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
    return 0;
  }
  console::Console* console = console::currentConsole();
  if (console != nullptr) screen::drawHeader(*console, "KASOWANIE KARTOTEK", "");
  // The form's values are the run's own.
  const xbase::Routine routine("DKDEL2");
  // These must be declared after the routine has begun, since they belong to it, and before
  // askRange writes them; otherwise the form would overwrite variables of the same names belonging
  // to the caller.
  for (const char* name : {"K_ROK", "K_MAG", "K_OD", "K_DO"}) xbase::context().memvars.declarePrivate(name);
  WorkMessages messages;
  if (!messages.valid()) return 0;
  const xbase::SettingSaver<bool> inexact(xbase::context().settings.exact, false);
  RemovalSettings settings;
  settings.mode = CardMode::Cards;
  settings.lots = textValue("MKCKMCENA") == "R";
  settings.year = textValue("MKCMC").substr(0, 2);
  int total = 0;
  if (!interactive) {
    total = deletionPass(Range{{}, {}, {}, settings.year}, messages, settings);
  } else {
    // An interactive run without a console makes no pass at all and ends with a total of zero.
    // Leaving the form ends the run only after a confirmed question; otherwise the form starts
    // afresh with default values.
    while (console != nullptr) {
      const std::optional<Range> range = askRange(*console);
      if (!range) {
        if (catalogue::ask(polish("Czy przerwać kasowanie?"), {"TAK", "NIE"}) == 1) break;
        continue;
      }
      settings.year = range->year;
      total += deletionPass(*range, messages, settings);
    }
  }
  if (total == 0) {
    catalogue::ask(polish("NIE SKASOWANO ŻADNEJ KARTOTEKI"), {});
  } else {
    catalogue::ask(polish("Ilość skasowanych kartotek magazynowych: ") + rightAligned(total, 9), {});
    if (console != nullptr) messages.showList(*console, {"Skasowane kartoteki", "", "SKASOWANE KARTOTEKI"});
  }
  return total;
}

void registerBulkCardDeletionFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // A missing or non-logical argument counts as false and therefore starts the pass over the whole
  // table, without the form.
  table.add("DKDEL2", [](Args& a) { return Value(deleteEmptyStockCards(a[0].logicalOr(false))); }, Reach::Program);
  table.add("DELKAR", [](Args& a) {
    RemovalSettings settings;
    settings.lots = textValue("MKCKMCENA") == "R";
    settings.year = std::string(a[1].strOr(textValue("MKCMC").substr(0, 2)));
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    table::Table* cards = areas.table(areas.areaOf("KM"));
    // DELKAR works on the record the caller has current in KM; with KM not open, or standing on no
    // record, it returns false and removes nothing.
    if (cards == nullptr || !cards->valid()) return Value(false);
    // Both key texts are copied out of the record first, so the removal does not depend on where
    // KM stands while it works.
    const std::string warehouse(std::string(cards->field(cards->layout().find("MAGAZYN")).strOr("")));
    const std::string index(std::string(cards->field(cards->layout().find("SWW")).strOr("")));
    return Value(removeEmptyStockCard(warehouse, index, settings));
  }, Reach::Program);
}

}  // namespace gm::cards
