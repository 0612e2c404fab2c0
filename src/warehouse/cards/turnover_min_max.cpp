/*
 * Asks for a warehouse, a period and an index range, then walks the stock cards and writes into
 * each the limits computed from its issues. The dialog's answers become a TurnoverRange; the
 * registered function tests it for a working day to give its own message, and the walk tests it
 * again for itself. For each card the issues are gathered from both position tables before the
 * card is locked, and the limits are computed from the times and the factor of the locked record.
 * A refused or cancelled run returns false, a finished one true, even when some cards were skipped
 * as locked.
 */
#include "warehouse/cards/turnover_min_max.h"

#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/lookup_keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/maintenance_frame.h"
#include "warehouse/cards/min_max_stock.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kApprovedPositions = 77;
constexpr int kArchivedPositions = 82;
constexpr int kByCard = 2;  // the positions: WYR + MAGAZYN + SWW + date

// The columns of a stock card that the walk reads and writes back. STANMIN and STANMAX are read as
// well as written, so that a run without intoMinMax writes back the values it found.
struct TurnoverCard {
  std::string unit, warehouse, index;
  double orderTime = 0, realisationTime = 0, safety = 0;  // ZAMOWCZAS, REALCZAS, POZUF
  double fromIssues = 0, toIssues = 0;                    // MINDOK, MAXDOK
  double minimum = 0, maximum = 0;                        // STANMIN, STANMAX
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index);
    f("ZAMOWCZAS", r.orderTime); f("REALCZAS", r.realisationTime); f("POZUF", r.safety);
    f("MINDOK", r.fromIssues); f("MAXDOK", r.toIssues); f("STANMIN", r.minimum); f("STANMAX", r.maximum);
  }
};

// One shape serves the approved and the archived positions, so both tables must have these
// columns, besides WYR, MAGAZYN and SWW, whose widths build the search key.
struct IssuePosition {
  std::string sign;  // PRZYROZ
  xbase::Date date;  // DATAD
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("PRZYROZ", r.sign); f("DATAD", r.date); f("ILOSC", r.quantity);
  }
};

// Both limits are inclusive and compared as text, not as numbers: with the limits "A1" and "A2"
// the index "A2" is in and "A20" is out, and "10" sorts before "9".
bool inIndexRange(const std::string& index, const TurnoverRange& range) {
  const std::string i = trimmed(index);
  return (range.indexFrom.empty() || i >= range.indexFrom) && (range.indexTo.empty() || i <= range.indexTo);
}

// The issues of the card by day of the period, the free days left out.
std::vector<double> workingDayIssues(std::span<catalogue::TableRecords<IssuePosition>* const> sources,
                                     const TurnoverCard& card, const TurnoverRange& range) {
  // One slot for each calendar day with both ends counted: 1 to 31 March gives 31 slots. The
  // period must not end before it starts, which computeTurnoverMinMax tests first.
  std::vector<double> byDay(static_cast<std::size_t>(range.to.julian() - range.from.julian() + 1), 0.0);
  for (catalogue::TableRecords<IssuePosition>* positions : sources) {
    // Each part is padded to its column's width, or the parts after a short one would slide out of
    // place. The date is left off the key; the period is tested on each position instead.
    const std::string key = padded(card.unit, positions->width("WYR")) + padded(card.warehouse, positions->width("MAGAZYN")) +
                            padded(card.index, positions->width("SWW"));
    for (const auto& held : positions->every(kByCard, key)) {
      const IssuePosition& p = held.record;
      // The dates must be tested before the slot is worked out below, as a day outside the period
      // would index outside byDay.
      if (trimmed(p.sign) != "-" || p.date < range.from || p.date > range.to) continue;
      byDay[static_cast<std::size_t>(p.date.julian() - range.from.julian())] += p.quantity;
    }
  }
  // A working day without issues stays in the list as 0 and so lowers the mean, while what was
  // issued on a free day is dropped, not moved to another day. Where Saturday and Sunday are free,
  // 5 on Friday, 3 on Saturday and nothing on Monday give 5 and 0.
  std::vector<double> working;
  for (std::size_t day = 0; day < byDay.size(); ++day)
    if (!isFreeDay(range.from.plusDays(static_cast<std::int64_t>(day)))) working.push_back(byDay[day]);
  return working;
}

// Stops at the first working day; a period that ends before it starts has none.
bool hasWorkingDay(xbase::Date from, xbase::Date to) {
  for (xbase::Date day = from; day <= to; day = day.plusDays(1))
    if (!isFreeDay(day)) return true;
  return false;
}

std::optional<TurnoverRange> askRange(console::Console& console) {
  const xbase::Date today = xbase::today();
  // The first month of the current quarter, by whole-number division: in August (8 - 1) / 3 is 2,
  // and 2 * 3 + 1 gives July.
  const int quarterMonth = (today.month() - 1) / 3 * 3 + 1;
  Value warehouse(std::string(static_cast<std::size_t>(intValue("DL_MG", 3)), ' '));
  Value from(xbase::Date::fromYmd(today.year(), quarterMonth, 1)), to(today);
  const std::string blankIndex(static_cast<std::size_t>(intValue("DL_S", 20)), ' ');
  Value indexFrom(blankIndex), indexTo(blankIndex), intoMinMax(false);
  // Owns the fields until the function returns. The dialog gets plain pointers to them, which stay
  // good while this vector grows because each field is allocated on its own; the values they are
  // bound to are locals declared above, so they outlive the fields.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  const auto field = [&](int row, Value& v, const char* name, std::string picture, const char* prompt) {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(v), name, std::move(picture))));
    owned.back()->prompt = prompt;
  };
  field(0, warehouse, "K_MAG", "", "Magazyn:  ");
  owned.back()->valueRoutine = lookupThrough("PODPMG");
  // Only aligns the code and accepts whatever was typed; the warehouse is not looked up here.
  owned.back()->get->setValid([](console::Get& get) {  // F_MG
    get.setValue(Value(alignedWarehouseCode(get.value().strOr(""))));
    return true;
  });
  field(1, from, "K_DATAOD", "", "Data od:  ");
  field(2, to, "K_DATADO", "", "     do:  ");
  // The end must be later than the start, so the dialog refuses a period of one day, though
  // computeTurnoverMinMax itself takes one. The start is captured by reference, so the test uses
  // its value at that moment.
  owned.back()->get->setValid([&from](console::Get& get) { return get.value().isDate() && get.value().date() > from.date(); });
  field(3, indexFrom, "K_OD", textValue("MKCPICIND"), "Indeks od:");
  owned.back()->valueRoutine = lookupThrough("PODPKC");
  field(4, indexTo, "K_DO", textValue("MKCPICIND"), "       do:");
  owned.back()->valueRoutine = lookupThrough("PODPKC");
  owned.push_back(screen::makeCheckBox(console::bindTo(intoMinMax), 6, 0));
  owned.back()->description = polish(" naliczone obroty przepisać do pól stan min. i stan max. w KM ");
  std::vector<screen::FormField*> fields;
  for (const auto& f : owned) fields.push_back(f.get());
  const screen::LookupKeysOff fieldsLookUpThemselves(console.keyboard());
  if (screen::formDialog(console, "", fields, {}) == 0) return std::nullopt;
  TurnoverRange range;
  // A blank code must stay empty: aligned, it would become a string of blanks, which
  // computeTurnoverMinMax would take for a warehouse to seek and not for every warehouse.
  if (!trimmed(warehouse.strOr("")).empty()) range.warehouse = alignedWarehouseCode(warehouse.strOr(""));
  range.from = from.date();
  range.to = to.date();
  range.indexFrom = trimmed(indexFrom.strOr(""));
  range.indexTo = trimmed(indexTo.strOr(""));
  range.intoMinMax = intoMinMax.logicalOr(false);
  return range;
}

}  // namespace

std::optional<TurnoverCounts> computeTurnoverMinMax(const TurnoverRange& range) {
  // These tests guard the steps below: the order of the dates keeps the number of day slots
  // positive, and the working day ensures that turnoverMinMax is given at least one value for each
  // card, be it 0.
  if (range.from.empty() || range.to < range.from || !hasWorkingDay(range.from, range.to)) return std::nullopt;
  const LiveRecordsOnly live;
  catalogue::TableUse cardsUse(kStockCardsTable, ""), approvedUse(kApprovedPositions, ""),
      archivedUse(kArchivedPositions, "");
  if (!cardsUse || !approvedUse || !archivedUse) return std::nullopt;
  catalogue::TableRecords<TurnoverCard> cards(*cardsUse);
  catalogue::TableRecords<IssuePosition> approved(*approvedUse), archived(*archivedUse);
  catalogue::TableRecords<IssuePosition>* sources[] = {&approved, &archived};
  const std::string from = range.warehouse.empty() ? "" : padded(range.warehouse, cards.width("MAGAZYN"));
  TurnoverCounts counts;
  WalkProgress progress(console::Rect{13, 10, 17, 45}, "Mag.Indeks", {14, 12}, {15, 12});
  for (const auto& held : cards.every(1, from)) {
    if (!inIndexRange(held.record.index, range)) continue;
    progress.show(held.record.warehouse + " " + held.record.index);
    // Summed before the lock is taken, so that other workstations are kept from the card only for
    // the computation and the write.
    const std::vector<double> issues = workingDayIssues(sources, held.record, range);
    // From here on the record returned by the lock is used, not the copy from the walk, which may
    // have aged while the issues were read.
    std::optional<TurnoverCard> locked = cards.lock(held.recno, false);
    if (!locked) {
      ++counts.locked;
      continue;
    }
    const TurnoverMinMax limits = turnoverMinMax(issues, locked->orderTime, locked->realisationTime, locked->safety);
    locked->fromIssues = limits.minimum;
    locked->toIssues = limits.maximum;
    if (range.intoMinMax) {
      locked->minimum = limits.minimum;
      locked->maximum = limits.maximum;
    }
    cards.write(held.recno, *locked);
    // Released inside the loop, so the walk holds no more than one card at a time.
    cardsUse->unlockRecord(held.recno);
    ++counts.computed;
  }
  return counts;
}

void registerTurnoverMinMaxFunctions(xbase::FunctionTable& table) {
  table.add("MINZDOK", [](xbase::Args&) {
    if (!repairAllowed()) return Value(false);
    // Set before the dialog opens, so that the period is shown and typed with four-digit years.
    const xbase::SettingSaver<std::string> fullYears(xbase::context().settings.dateFormat, "yyyy.mm.dd");
    console::Console* console = console::currentConsole();
    const std::optional<TurnoverRange> range = console ? askRange(*console) : std::nullopt;
    if (!range) return Value(false);
    // Tested ahead of the computation to tell the user why nothing was done; the empty result
    // alone could also mean a table that did not open, which ends without a message here.
    if (!hasWorkingDay(range->from, range->to)) {
      tell("Za krótki okres czasu; nie zawiera dni roboczych");
      return Value(false);
    }
    const std::optional<TurnoverCounts> counts = computeTurnoverMinMax(*range);
    if (counts)
      tell("Naliczono stan min/max w KM " + countText(counts->computed, 5) + " razy" +
           (counts->locked > 0 ? ";nie naliczono " + countText(counts->locked, 5) + " razy" : std::string()));
    return Value(counts.has_value());
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
