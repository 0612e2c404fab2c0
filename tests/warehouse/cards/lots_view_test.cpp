// The rows of a lot: the quantity in its delivery unit (the stock when the
// factor is 0), blank prices for a user they are hidden from, and in the
// lot choice of document entry the quantity in the position's unit rounded
// down and the mark of an expired lot.
#include <gtest/gtest.h>

#include <cstdio>

#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lots_view.h"

namespace gm::cards {
namespace {

using xbase::Date;

// The day is fixed and handed to the rows, so whether a lot has expired does not depend on when
// the test runs.
const Date kToday = Date::fromYmd(2024, 6, 10);

// The widths and the formatters are separate fields that must agree: 9 goes with the quantity
// format and 8 with the price format.
LotViewStyle styleOf(bool units, bool hidden) {
  LotViewStyle s;
  s.quantityWidth = 9;
  s.priceWidth = 8;
  s.unitWidth = 4;
  s.unitsInUse = units;
  s.pricesHidden = hidden;
  // Width and decimals are captured by value, because the formatters are used after this function
  // has returned.
  const auto number = [](int width, int decimals) {
    return [width, decimals](double x) {
      char text[32];
      std::snprintf(text, sizeof text, "%*.*f", width, decimals, x);
      return std::string(text);
    };
  };
  s.quantity = number(9, 3);
  s.price = number(8, 2);
  s.date = [](Date d) {
    const xbase::Ymd ymd = xbase::toYmd(d);
    char text[16];
    std::snprintf(text, sizeof text, "%04d.%02d.%02d", ymd.year, ymd.month, ymd.day);
    return std::string(text);
  };
  return s;
}

Lot lotOf(double stock, double factor, Date validUntil = {}) {
  Lot l;
  // This makes the number R3E  1, which the rows show as 240305  1.
  l.number = *lotDateCode(Date::fromYmd(2024, 3, 5)) + "  1";
  l.stock = stock;
  l.unitFactor = factor;
  l.entryUnit = "op";
  l.purchasePrice = 2;
  l.salePrice = 2.5;
  l.supplier = "D1";
  l.documentKind = "PZ";
  l.documentNumber = "7";
  l.validUntil = validUntil;
  return l;
}

TEST(LotsView, TheFirstViewShowsTheQuantityInTheDeliveryUnit) {
  // 7.5 in stock with 2.5 to a delivery unit shows 3.000, and a factor of 0 shows the stock itself
  // instead of dividing by it. Hidden prices become blanks, so the columns keep their places.
  struct Case {
    double stock, factor;
    bool hidden;
    const char* row;
  } cases[] = {
      {7.5, 2.5, false, "240305  1 D1                        op       3.000     7.500     2.00     2.50"},
      {7.5, 0, false, "240305  1 D1                        op       7.500     7.500     2.00     2.50"},  // no factor
      {7.5, 2.5, true, "240305  1 D1                        op       3.000     7.500                  "},
  };
  for (const Case& c : cases) EXPECT_EQ(lotViewRow(1, lotOf(c.stock, c.factor), styleOf(true, c.hidden)), c.row);
}

TEST(LotsView, TheLotChoiceRoundsTheQuantityDownAndMarksAnExpiredLot) {
  // 10 / 3 shows as 3.333. A lot valid until the day before is marked, one valid until today is
  // not, and one without a date gets neither date nor mark. A position factor of 0 leaves the
  // stock undivided.
  struct Case {
    double stock, positionFactor;
    Date validUntil;
    const char* first;
    const char* second;
  } cases[] = {
      {10, 3, kToday.plusDays(-1), "240305  1 D1              PZ 7              2.00     3.333     2.50",
       "                           !* 2024.06.09            "},
      {9, 3, kToday, "240305  1 D1              PZ 7              2.00     3.000     2.50",
       "                              2024.06.10            "},
      {10, 0, Date(), "240305  1 D1              PZ 7              2.00    10.000     2.50",
       "                                                    "},
  };
  for (const Case& c : cases) {
    // The lot's own factor is 1 here, so the quantity shown depends on the position's factor
    // alone.
    const auto rows = lotPickRows(lotOf(c.stock, 1, c.validUntil), styleOf(true, false), c.positionFactor, 3, kToday);
    EXPECT_EQ(rows[0], c.first);
    EXPECT_EQ(rows[1], c.second);
  }
  EXPECT_EQ(lotPickHeading("A1", "op", true), " Specyfikacja dostaw dla indeksu A1 jedn.:op ");
}

TEST(LotsView, TheLotChoiceTitlesStandOverTheirColumns) {
  LotViewStyle s = styleOf(false, false);
  s.quantityWidth = 13;
  s.priceWidth = 12;
  // The formatters from styleOf() pad to 9 and 8 places, so they are replaced together with the
  // widths; otherwise the row would be narrower than its titles.
  s.quantity = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%13.3f", x);
    return std::string(text);
  };
  s.price = [](double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%12.2f", x);
    return std::string(text);
  };
  const std::string titles = lotPickTitles(s);
  const std::string row = lotPickRows(lotOf(10, 1), s, 0, 3, kToday)[0];
  EXPECT_EQ(titles.rfind("Data   Nr Dostawca/Seri  Dok./"), 0u) << titles;
  // "Ilość" (five letters in the screen's code page) ends over the quantity's last digit.
  EXPECT_EQ(titles.find("Ilo") + 5, row.find("10.000") + 6) << titles << "\n" << row;
  EXPECT_EQ(titles.size(), row.size()) << titles << "\n" << row;
  EXPECT_TRUE(titles.ends_with("Cena s./Lok.")) << titles;
}

}  // namespace
}  // namespace gm::cards
