/*
 * Recomputes the minimum and maximum stock of products from their stock cards, and holds the
 * free-day and turnover rules as plain calculations. The recomputation first sums all stock cards
 * by index in memory, then walks the products and writes each under its own lock. The menu
 * function around it asks for the right and the confirmation, and reports how many products were
 * done or skipped.
 */
#include "warehouse/cards/min_max_stock.h"

#include <cmath>
#include <map>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/maintenance_frame.h"

namespace gm::cards {
namespace {

constexpr int kByIndex = 1;

// The product's minimum and maximum stock.
struct ProductLimits {
  std::string index;
  double minimum = 0, maximum = 0;
  // Self is deduced, so one list of columns serves both a constant record and one being filled.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index); f("STANMIN", r.minimum); f("STANMAX", r.maximum);
  }
};

// The sums of each index's stock cards.
std::map<std::string, ProductLimits> stockCardLimits(table::Table& cards) {
  std::map<std::string, ProductLimits> sums;
  for (const auto& held : catalogue::TableRecords<StockCard>(cards).every(1, "")) {
    // A new index starts from zeros, and cards of the same index in different warehouses add up.
    // The key is trimmed here and in the product walk, so both must stay alike.
    ProductLimits& sum = sums[catalogue::trimmed(held.record.index)];
    sum.minimum += held.record.minimum;
    sum.maximum += held.record.maximum;
  }
  return sums;
}

// NALMINMAX.
bool runMinMaxFromStockCards() {
  // The right is checked first, so a user without it is not asked to confirm.
  if (!repairAllowed() ||
      !repairConfirmed("Funkcja naliczy stany min/max w Kartotece Produktów;jako sumy stanów min/max;"
                       "z Kartotek Magazynowych;WYKONAĆ ?"))
    return false;
  const std::optional<MinMaxCount> count = sumMinMaxIntoProducts();
  // False means declined or not opened; a run that had to skip some products still gives true.
  if (!count) return false;
  if (count->notDone == 0)
    tell("Naliczono stany min/max w Kart.Produktów; wg Kartoteki Magazynowej");
  else
    tell("Naliczono stan min/max w KP " + countText(count->done, 5) + " razy;nie naliczono " +
         countText(count->notDone, 5) + " razy");
  return true;
}

}  // namespace

bool isFreeDay(xbase::Date date) {
  // Days count from Sunday as 1 to Saturday as 7.
  const int weekday = date.dayOfWeek();
  if (weekday == 1 || weekday == 7) return true;
  static constexpr std::pair<int, int> kHolidays[] = {{1, 1}, {5, 1}, {5, 3}, {8, 15}, {11, 1}, {11, 11}, {12, 25}, {12, 26}};
  for (const auto& [month, day] : kHolidays)
    if (date.month() == month && date.day() == day) return true;
  return false;
}

TurnoverMinMax turnoverMinMax(std::span<const double> workingDayIssues, double orderTime, double realisationTime,
                              double safetyFactor) {
  // Without this the mean would divide by zero.
  if (workingDayIssues.empty()) return {};
  const double days = static_cast<double>(workingDayIssues.size());
  double sum = 0;
  for (double issued : workingDayIssues) sum += issued;
  const double mean = sum / days;
  double squares = 0;
  for (double issued : workingDayIssues) squares += (issued - mean) * (issued - mean);
  // Divided by the number of days, not by one less: the days are taken as the whole period, not as
  // a sample.
  const double deviation = std::sqrt(squares / days);
  const double cycle = realisationTime + orderTime;
  // Issues 1 and 3 give mean 2 and deviation 1. With order time 4, realisation time 5 and factor 2
  // the minimum is 2×4 + 2×1×2 = 12 and the maximum 2×9 + 2×1×3 = 24. Neither time span may be
  // negative, because of the square roots.
  return {mean * orderTime + safetyFactor * deviation * std::sqrt(orderTime),
          mean * cycle + safetyFactor * deviation * std::sqrt(cycle)};
}

std::optional<MinMaxCount> sumMinMaxIntoProducts() {
  // In force before either table is read, so deleted cards add nothing to the sums.
  const LiveRecordsOnly live;
  catalogue::TableUse productsUse(kProductsTable, ""), cardsUse(kStockCardsTable, "");
  if (!productsUse || !cardsUse) return std::nullopt;
  const std::map<std::string, ProductLimits> sums = stockCardLimits(*cardsUse);
  catalogue::TableRecords<ProductLimits> products(*productsUse);
  MinMaxCount count;
  for (const auto& held : products.every(1, "")) {
    std::optional<ProductLimits> locked = products.lock(held.recno, false);
    // One product that cannot be locked does not stop the walk; it keeps its old limits and is
    // counted.
    if (!locked) {
      ++count.notDone;
      continue;
    }
    const auto sum = sums.find(catalogue::trimmed(held.record.index));
    // A product with no stock cards is set to 0, which clears limits left from earlier.
    locked->minimum = sum == sums.end() ? 0 : sum->second.minimum;
    locked->maximum = sum == sums.end() ? 0 : sum->second.maximum;
    products.write(held.recno, *locked);
    // Released at once, so the walk does not gather locks on the products it has passed.
    productsUse->unlockRecord(held.recno);
    ++count.done;
  }
  return count;
}

void registerMinMaxFunctions(xbase::FunctionTable& table) {
  table.add("NALMINMAX", [](xbase::Args&) { return xbase::Value(runMinMaxFromStockCards()); }, xbase::Reach::Program);
  table.add("WOLNE", [](xbase::Args& a) {
    // An argument that is not a date gives false.
    return xbase::Value(a[0].isDate() && isFreeDay(a[0].date()));
  }, xbase::Reach::Program);
}

}  // namespace gm::cards
