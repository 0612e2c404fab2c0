// The delivery list of the lots: which lots the form's limits let
// through, and the printout by warehouse and index with the sums of each
// index, each warehouse and all, without prices for a user they are hidden
// from.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/print_target.h"
#include "platform/xbase/clock.h"
#include "library/output/report_driver.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/lots_report.h"
#include "warehouse/cards/lots_report_currency.h"
#include "warehouse/cards/lots_report_limits.h"

namespace gm::cards {
namespace {

using xbase::Date;
using xbase::Value;

const Date kMarch5 = Date::fromYmd(2024, 3, 5), kApril2 = Date::fromYmd(2024, 4, 2);

// The place of each limit in the form.
enum Limit { WarehouseFrom, WarehouseTo, IndexFrom, IndexTo, DeliveredFrom, DeliveredTo, ValidBefore, ValidAfter,
             // The order must match the list from lotReportDefaults(), because limits() uses these
             // names as positions: SupplierFrom is 8 and OrderInfo is 11.
             SupplierFrom, SupplierTo, Kind, OrderInfo };

// A test starts with the same two products and four lots in a data set of its own. listed() checks
// which lots pass the limits by walking the table, and printed() checks what the report writes to
// a file.
class LotsReportTest : public ::testing::Test {
 protected:
  LotsReportTest() {
    set.parameter("MEMIL", Value("999999.999")).parameter("MEMGR", Value("999999.99"));
    set.parameter("MEMWAR", Value("99999999.99"));
    product("A1", "Gwoździe");
    product("B2", "Śruby");
    // The four lots differ in warehouse, index, delivery date, supplier, document kind, expiry
    // date and order text, so that a limit on one of these parts them. A change here shifts the
    // expected rows and sums of the tests below.
    lot("  1", "A1", kMarch5, 1, 3, 2.00, "D1", "PZ", Date::fromYmd(2024, 6, 30), "ZL-7");
    lot("  1", "A1", kApril2, 1, 1, 4.00, "D2", "BO", Date(), "");
    lot("  1", "B2", kMarch5, 2, 2, 1.50, "D1", "PZ", Date::fromYmd(2024, 5, 1), "");
    lot("  2", "A1", kApril2, 2, 5, 1.00, "D3", "PZ", Date(), "ZL-8");
  }
  // The name is put into code page 852 before it is stored, as it holds Polish letters; the index
  // is plain ASCII and goes in as it is.
  void product(const char* index, const char* name) {
    ProductCard p;
    p.index = index;
    p.name = codepage::pl852(name);
    set.product(p);
  }
  void lot(const char* warehouse, const char* index, Date delivered, int sequence, double stock, double price,
           const char* supplier, const char* kind, Date validUntil, const char* orderInfo) {
    Lot l;
    l.warehouse = warehouse;
    l.index = index;
    // The date must have a day code, since the result is used unchecked. Two blanks and one digit
    // make the three places of the sequence, so it has to stay between 1 and 9.
    l.number = *lotDateCode(delivered) + std::string(2, ' ') + std::to_string(sequence);
    l.stock = stock;
    l.purchasePrice = price;
    // The sale price is derived, so the expected printout follows from the purchase price: 1.50
    // gives 1.875, printed as 1.88.
    l.salePrice = price * 1.25;
    l.supplier = supplier;
    l.documentKind = kind;
    l.documentNumber = "12";
    l.validUntil = validUntil;
    l.orderInfo = orderInfo;
    set.lot(l);
  }

  // The limits with the ones given filled.
  static std::vector<Value> limits(const std::vector<std::pair<Limit, Value>>& filled) {
    // Starting from the form's defaults leaves the limits that a case does not fill as the form
    // itself would have them.
    std::vector<Value> values = lotReportDefaults();
    for (const auto& [at, value] : filled) values[at] = value;
    return values;
  }

  // Warehouse and index of every lot the limits let through, in the report's order.
  std::vector<std::string> listed(const std::vector<Value>& values) {
    catalogue::TableUse lots(kLotsTable, "");
    // startLotList() is given only the limits, so the lot table's area has to be the selected one
    // before it is called.
    const table::AreaSelection selected(xbase::context().extension<table::WorkAreas>(), lots->area());
    startLotList(values);
    std::vector<std::string> found;
    // The walk begins where startLotList() left the table, without a move to the top, so a wrong
    // starting record would show up as missing lots.
    for (; !lots->eof(); lots->skip(1))
      found.push_back(catalogue::trimmed(std::string(lots->field(lots->layout().find("MAGAZYN")).strOr(""))) + " " +
                      catalogue::trimmed(std::string(lots->field(lots->layout().find("SWW")).strOr(""))) + " " +
                      lotLabel(std::string(lots->field(lots->layout().find("NRKOL")).strOr(""))));
    // Clears the filter on the area once the rows are collected.
    lots->setFilter("");
    return found;
  }

  // The report's lines from its column heading on.
  std::vector<std::string> printed(const std::vector<Value>& values) {
    // The print file has a bare name, so the working directory must be the data set's root, where
    // the file is read afterwards.
    const testing::CurrentDirectory here(set.root());
    {
      // The inner block ends the output and lets go of the table before the file is read back.
      catalogue::TableUse lots(kLotsTable, "");
      const table::AreaSelection selected(xbase::context().extension<table::WorkAreas>(), lots->area());
      startLotList(values);
      // Output is directed to the file before the report is printed and ended after it; otherwise
      // the lines would not be found in DOSTAWY.PRN.
      EXPECT_TRUE(output::directOutputToFile("DOSTAWY.PRN", false));
      output::printReport({"", "KMP", {}});
      EXPECT_TRUE(output::endOutputToFile());
    }
    std::vector<std::string> lines = testing::printFileLines(set.root() + "/DOSTAWY.PRN");
    // The lines before the column heading are dropped. Without such a heading the result is empty,
    // and the searches in the tests then fail.
    const auto heading = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("Lp."); });
    std::vector<std::string> kept(heading, lines.end());
    // Trailing blanks are removed so that the expected lines can end at their last printed
    // character.
    for (std::string& line : kept) line = catalogue::rightTrimmed(line);
    return kept;
  }

  testing::DataSetBuilder set;
};

TEST_F(LotsReportTest, TheLimitsLetThroughTheirLots) {
  struct Case {
    std::vector<std::pair<Limit, Value>> filled;
    std::vector<std::string> lots;
  };
  // Limits are typed without padding: "2" finds the warehouse stored as "  2", and from "B" lets
  // B2 through. An upper limit includes its own value. Both expiry limits leave out the two lots
  // without a date, so before 1 June finds the one valid to 1 May, and after it the one valid to
  // 30 June. The order text matches inside the field: "-8" finds ZL-8.
  const Case cases[] = {
      {{}, {"1 A1 240305  1", "1 A1 240402  1", "1 B2 240305  2", "2 A1 240402  2"}},
      {{{WarehouseFrom, Value("2")}}, {"2 A1 240402  2"}},
      {{{IndexFrom, Value("B")}}, {"1 B2 240305  2"}},
      {{{IndexFrom, Value("A1")}, {IndexTo, Value("A1")}, {WarehouseTo, Value("1")}},
       {"1 A1 240305  1", "1 A1 240402  1"}},
      {{{DeliveredFrom, Value(kApril2)}}, {"1 A1 240402  1", "2 A1 240402  2"}},
      {{{DeliveredTo, Value(kMarch5)}}, {"1 A1 240305  1", "1 B2 240305  2"}},
      {{{ValidBefore, Value(Date::fromYmd(2024, 6, 1))}}, {"1 B2 240305  2"}},  // lots without a date never expire
      {{{ValidAfter, Value(Date::fromYmd(2024, 6, 1))}}, {"1 A1 240305  1"}},
      {{{SupplierFrom, Value("D2")}, {SupplierTo, Value("D2")}}, {"1 A1 240402  1"}},
      {{{Kind, Value("BO")}}, {"1 A1 240402  1"}},
      {{{OrderInfo, Value("-8")}}, {"2 A1 240402  2"}},
      {{{OrderInfo, Value("'.OR..T.")}}, {}},  // typed text is a value, not part of the condition
  };
  // The order counts too: by warehouse, then index, then delivery.
  for (const Case& c : cases) EXPECT_EQ(listed(limits(c.filled)), c.lots) << c.lots.size();
}

TEST_F(LotsReportTest, TheDeliveryListSumsEachIndexEachWarehouseAndAll) {
  const std::vector<std::string> lines = printed(limits({}));
  // The comparison begins at the first warehouse's heading, so the column titles are not part of
  // it.
  const auto first = std::ranges::find(lines, "Mag.:  1");
  ASSERT_NE(first, lines.end());
  const std::vector<std::string> body(first, lines.end());
  // Index A1 in warehouse 1 adds 3 x 2.00 and 1 x 4.00 to 10.00, B2 adds 2 x 1.50 = 3.00, which
  // makes 13.00 for the warehouse and 18.00 with the 5.00 of warehouse 2. Quantities are summed
  // per index only. The running number goes on from one warehouse to the next, and a lot without
  // an expiry date leaves that place blank.
  const std::vector<std::string> wanted{
      "Mag.:  1",
      "    1 A1                   Gwoździe                                 24.03.05   1      3.000      2.00        6.00      2.50",
      " D1              PZ 12             24.06.30",
      "    2 A1                   Gwoździe                                 24.04.02   1      1.000      4.00        4.00      5.00",
      " D2              BO 12",
      "Razem A1                                                                              4.000                 10.00",
      "    3 B2                   Śruby                                    24.03.05   2      2.000      1.50        3.00      1.88",
      " D1              PZ 12             24.05.01",
      "Razem B2                                                                              2.000                  3.00",
      "Razem magazyn   1:                                                                                          13.00",
      "Mag.:  2",
      "    4 A1                   Gwoździe                                 24.04.02   2      5.000      1.00        5.00      1.25",
      " D3              PZ 12",
      "Razem A1                                                                              5.000                  5.00",
      "Razem magazyn   2:                                                                                           5.00",
      "Ogółem:                                                                                                     18.00",
  };

  // Only as many lines as are wanted are compared, so text after the overall sum is allowed. The
  // smaller of the two sizes keeps a short report from being read past its end; it then fails as
  // unequal.
  EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + std::min(body.size(), wanted.size())), wanted);
}

TEST_F(LotsReportTest, HiddenPricesLeaveOutPricesAndValues) {
  set.parameter("MEMBEZCEN", Value("T"));
  // Warehouse 2 holds a single lot, which is therefore row 1.
  const std::vector<std::string> lines = printed(limits({{WarehouseFrom, Value("2")}}));
  const auto lot = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("    1 A1"); });
  ASSERT_NE(lot, lines.end());
  // The lines are trimmed on the right, so ending at the quantity shows that nothing is printed in
  // the price and value columns.
  EXPECT_TRUE(lot->ends_with("24.04.02   2      5.000")) << *lot;
  // The whole line must be equal, so the overall sum's label stands there without an amount.
  EXPECT_NE(std::ranges::find(lines, "Ogółem:"), lines.end());
  // The column titles are searched as well, since printed() keeps the lines from the heading on.
  EXPECT_EQ(std::ranges::find_if(lines, [](const std::string& l) { return l.find("Cena zakupu") != std::string::npos; }),
            lines.end());
}

TEST_F(LotsReportTest, MoneyIsShownInTheChosenCurrencyAtTodaysRate) {
  set.parameter("MKCWAL0", Value("ZLN"));
  // The rate carries today's date because the currency is looked up for today. The expected 0.25
  // is 1 / 4.0, so the third of the three rates is the one used.
  set.rate({"EUR", xbase::today(), "1/A", 3.9, 4.1, 4.0, 1});
  struct Case {
    const char* chosen;
    std::optional<double> rate;
  };
  // An empty choice and the base currency both give a factor of 1. A currency without a rate gives
  // no result rather than a factor of 0.
  const Case cases[] = {{"", 1.0}, {"ZLN", 1.0}, {"EUR", 0.25}, {"USD", std::nullopt}};  // no rate of USD
  for (const Case& c : cases) {
    const std::optional<LotReportCurrency> currency = lotCurrencyOf(c.chosen);
    EXPECT_EQ(currency.has_value(), c.rate.has_value()) << c.chosen;
    // Both are tested so that a mismatch is reported by the check above instead of reading an
    // empty optional.
    if (currency && c.rate) {
      EXPECT_DOUBLE_EQ(currency->rate, *c.rate) << c.chosen;
    }
  }

  // The chosen currency is kept outside the report call. It is set before printing and put back to
  // the base currency right after, or reports printed later in the same process would be converted
  // too.
  setLotReportCurrency(*lotCurrencyOf("EUR"));
  const std::vector<std::string> lines = printed(limits({{WarehouseFrom, Value("2")}}));
  setLotReportCurrency(*lotCurrencyOf(""));
  EXPECT_NE(std::ranges::find(lines, "Waluta:EUR"), lines.end());
  // 5 at 1.00 and 1.25 a unit of the base currency, four of which make a euro
  const auto lot = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("    1 A1"); });
  ASSERT_NE(lot, lines.end());
  // The sale price 1.25 x 0.25 is 0.3125, printed as 0.31.
  EXPECT_TRUE(lot->ends_with("24.04.02   2      5.000      0.25        1.25      0.31")) << *lot;
  // The overall sum is converted like the rows: 5.00 x 0.25 = 1.25.
  EXPECT_NE(std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("Ogółem:") && l.ends_with(" 1.25"); }),
            lines.end());
}

}  // namespace
}  // namespace gm::cards
