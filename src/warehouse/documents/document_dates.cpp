/*
 * Judges a document's date against the warehouse month and returns the message to show, or none
 * when the date passes. dateRefusal runs the checks of the stage first and then those shared by
 * entry and approval; the first that fails decides the message, so their order matters. Months are
 * compared as single numbers that carry the year.
 */
#include "warehouse/documents/document_dates.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/numbers.h"

namespace gm::documents {
namespace {

using catalogue::polish;

constexpr int kYearWidth = 10, kWarehouseYearWidth = 4, kMonthWidth = 6;

std::string number(int n, int width) { return xbase::formatNumber(n, width, 0); }

// March 2024 becomes 202403, the same form as latestPosting. Numeric order is calendar order, also
// across a year's end: 202312 is below 202401.
int ordinal(xbase::Date date) { return documentYear(date) * 100 + date.month(); }

// Only an earlier year is refused here: in warehouse year 2024 a date of 2023 fails and one of
// 2025 passes. With a latest posting of 202403, a date in March passes and one in April is
// refused.
std::optional<std::string> entryRefusal(const DateCheck& check, const DateCheckSettings& settings) {
  const int year = documentYear(check.date);
  if (year < settings.month.year)
    return polish("Nie można utworzyć dokumentu z roku ") + number(year, kYearWidth) + polish(" w roku ") +
           number(settings.month.year, kWarehouseYearWidth) + polish(";Zmień datę dokumentu");
  if (check.latestPosting && ordinal(check.date) > *check.latestPosting)
    return polish("Nie można zmienić daty na późniejszą od miesiąca księgowania dokumentu;Rok i miesiąc księgowania "
                  "z pozycji:") +
           number(*check.latestPosting, kMonthWidth);
  return std::nullopt;
}

// Any other year is refused, earlier or later, so the month checks below compare months of one
// year. The advice to change the date is added only for an earlier year.
std::optional<std::string> approvalRefusal(const DateCheck& check, const DateCheckSettings& settings) {
  const int year = documentYear(check.date);
  if (year != settings.month.year)
    return polish("Nie można zatwierdzić dokumentu z roku ") + number(year, kYearWidth) + polish(" w roku ") +
           number(settings.month.year, kWarehouseYearWidth) +
           (year < settings.month.year ? polish(";Zmień datę dokumentu") : std::string());
  if (!settings.laterMonthAllowed && ordinal(check.date) > settings.month.ordinal())
    return polish("Data dokumentu jest z późniejszego miesiąca niż miesiąc magazynowy");
  if (!settings.earlierMonthAllowed && ordinal(check.date) < settings.month.ordinal())
    return polish("Data dokumentu jest z wcześniejszego miesiąca niż miesiąc magazynowy");
  return std::nullopt;
}

}  // namespace

int documentYear(xbase::Date date) { return cards::yearInWindow(date.year(), cards::kDocumentDateFirstYear); }

std::optional<std::string> dateRefusal(const DateCheck& check, const DateCheckSettings& settings) {
  const std::optional<std::string> staged =
      check.stage == DateCheckStage::Entry ? entryRefusal(check, settings) : approvalRefusal(check, settings);
  if (staged) return staged;
  const int month = ordinal(check.date);
  if (settings.closedMonthsRefused && month < settings.month.ordinal())
    return polish("Data dokumentu jest z zamkniętego miesiąca magazynowego");
  // A date equal to the last stocktaking passes; only an earlier day is refused.
  if (settings.lastStocktaking && check.date < *settings.lastStocktaking)
    return polish("Data dokumentu jest wcześniejsza niż ostatniego dokumentu IW;") +
           xbase::formatDate(*settings.lastStocktaking, settings.dateFormat) + polish(" w mag:") + check.warehouse;
  // The block covers the warehouse month and those before it: in 202405 a date in May is refused
  // and one in June passes.
  if (settings.warehouseBlocked && month <= settings.month.ordinal())
    return polish("Magazyn zablokowany dla bieżącego m-ca");
  return std::nullopt;
}

std::optional<std::string> repricingYearRefusal(xbase::Date date, const cards::WarehouseMonth& month) {
  if (month.year == 1994 && documentYear(date) >= 1995)
    return polish("W roku 1994 nie można utwożyć dokumentu przeceny na rok 1995");
  return std::nullopt;
}

// Only the month and year count: 1 to 31 January gives no warning, 31 January to 1 February does.
// An empty date on either side gives none.
std::optional<std::string> approvedDateWarning(xbase::Date before, xbase::Date after) {
  if (before.empty() || after.empty() || (before.year() == after.year() && before.month() == after.month()))
    return std::nullopt;
  return polish("UWAGA!!!;Zmiana daty dokumentu; nie zmieni m-ca zatwierdzenia pozycji dokumentu");
}

}  // namespace gm::documents
