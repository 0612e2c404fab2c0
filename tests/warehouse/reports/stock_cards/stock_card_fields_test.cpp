// A report reads of the warehouse and product cards only the fields it
// needs: its lines from cards decoded as far as it reads are those from
// whole cards, for every report, variant, stock kind, unit and card table.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/reports/stock_cards/stock_card_fields.h"

namespace gm::reports::stock_cards {
namespace {

// A card with the remarks the locations report prints.
struct CardWithRemarks {
  cards::StockCard card;
  // Held beside the card, not in it, so that the fixture can write a column that StockCard itself
  // doesn't list.
  std::string remarks;

  // Lists the columns for the table writer: first those of the card, then UWAGI. The visitor is
  // passed on as a plain lvalue because it is used a second time here; forwarding it to the card
  // could leave it moved from.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    cards::StockCard::fields(r.card, f);
    f("UWAGI", r.remarks);
  }
};

// The year is fixed at 2026 to agree with the periods written as 2026MM elsewhere, such as 202600
// + month for movements and 202612 as the card month.
xbase::Date day(int month, int dayOfMonth) { return xbase::Date::fromYmd(2026, month, dayOfMonth); }

// Card n: every field of its own, a figure apart from every other, so a
// field left unread changes some line.
CardWithRemarks numberedCard(int n) {
  const double base = 10 * n;
  CardWithRemarks r;
  cards::StockCard& c = r.card;
  // Warehouse and index together tell the cards apart: cards 0 and 1 are both I0, in warehouses 1
  // and 2, cards 2 and 3 are I1, and cards 4 and 5 are I2.
  c.warehouse = n % 2 == 0 ? "  1" : "  2";
  c.index = "I" + std::to_string(n / 2);
  c.unitOfMeasure = "szt";
  c.stock = base + 1;
  c.value = base + 2.25;
  c.price = base + 3.5;
  c.month = {base + 4, base + 5.5, base + 6, base + 7.5, base + 8, base + 9.5};
  c.year = {base + 1.75, base + 11.5, base + 12, base + 13.5, base + 14, base + 15.5};
  c.reserved = {0.25, 0.5, 0.75, 1, 1.25, 1.5, 1.75 + n};
  // The stock is base + 1, so cards 0 and 3 fall below their minimum (1 against 30, 31 against
  // 60), while the others stay above a minimum of 1.
  c.minimum = n % 3 == 0 ? base + 30 : 1;
  // Cards 1 and 4 exceed their maximum of 2 with stocks of 11 and 41; the rest stay below theirs.
  // Each side of the limit checks thus has cards to find.
  c.maximum = n % 3 == 1 ? 2 : base + 40;
  c.lastReceipt = day(2, 3 + n);
  c.lastIssue = day(3, 4 + n);
  c.location = "R" + std::to_string(n);
  r.remarks = "uwaga " + std::to_string(n);
  return r;
}

// Must stay even: the fixture writes kCards / 2 products, one for each pair of cards sharing an
// index.
constexpr int kCards = 6;

// A receipt and an issue of each card in its month and before it.
std::vector<StockMovement> movements() {
  std::vector<StockMovement> all;
  for (int n = 0; n < kCards; ++n) {
    const CardWithRemarks r = numberedCard(n);
    // November and December surround the change of month from 202611 to 202612 that the test's
    // options use; February lies well before both.
    for (int month : {2, 11, 12}) {
      StockMovement m{r.card.warehouse, r.card.index, "PZ", day(month, 1 + n), 202600 + month, 2.0 + n, 5.0 + n};
      m.receipt = true;
      m.number = std::to_string(month);
      m.price = 2.5;
      all.push_back(m);
      // The same record is turned into the issue, so it keeps the receipt's warehouse, index,
      // number, period and price. Receipts fall on days 1 to 6 and issues on the 20th, which puts
      // the 10 December change day between them.
      m.kind = "WZ";
      m.receipt = false;
      m.quantity = -1;
      m.value = -2.5;
      m.date = day(month, 20);
      all.push_back(m);
    }
  }
  return all;
}

// Product n: every field a report reads of its own, so a field left
// unread changes some line.
ReportedProduct numberedProduct(int n) {
  ReportedProduct r;
  ProductEntry& p = r.card;
  const double base = 100 * (n + 1);
  p.card.index = "I" + std::to_string(n);
  p.card.name = "Towar " + std::to_string(n);
  p.card.secondName = "opis " + std::to_string(n);
  p.card.goods = "T";
  p.card.unitOfMeasure = "szt";
  // The two codes match the two branches of the rate function in lines(): 22 gives 22 percent,
  // anything else 7.
  p.card.vatCode = n % 2 == 0 ? "22" : "7";
  p.card.stock = base + 1;
  p.card.price = 4.5 + n;
  p.card.month = {base + 2, base + 3, base + 4};
  p.card.year = {base + 5, 0, base + 6};
  p.card.levels = {1.5 + n, 2.5 + n, 3.75 + n, 4.5 + n, 5.5 + n};
  p.card.lastReceipt = day(4, 1 + n);
  p.card.lastIssue = day(5, 1 + n);
  p.pkwiu = "15." + std::to_string(n);
  p.supplier = "D" + std::to_string(n);
  p.kind = "R" + std::to_string(n);
  p.cnCode = "CN" + std::to_string(n);
  p.unit2 = "opak";
  p.unit3 = "kart";
  p.factor2 = 4;
  p.factor3 = 12 + n;
  p.unitPrice = 0.25 + n;
  p.unitPriceOf = "kg";
  return r;
}

// The returned walk owns the records, moved into the closure, so it outlives the caller's vector
// and can be run repeatedly, giving the same order each time.
template <class Record>
RecordWalk<Record> walkOver(std::vector<Record> records) {
  return [records = std::move(records)](const std::function<void(const Record&)>& visit) {
    for (const Record& r : records) visit(r);
  };
}

class StockCardFields : public ::testing::Test {
 protected:
  // The tables are opened only after their records are appended. By then the member initialisers
  // have already made the data set's folder current.
  StockCardFields() {
    for (int n = 0; n < kCards; ++n) set.append(cards::kStockCardsTable, numberedCard(n));
    for (int n = 0; n < kCards / 2; ++n) set.append(cards::kProductsTable, numberedProduct(n));
    cards_.emplace(cards::kStockCardsTable, "E");
    products_.emplace(cards::kProductsTable, "E");
  }

  // Computes one report's lines. With reduced set, the card and product readers receive the
  // options and can limit what they decode; with null they read whole cards. All other inputs are
  // the same in both cases, so a difference in the lines comes from the reading.
  std::vector<StockLineRow> lines(const StockReportOptions& o, bool reduced) {
    ComputationInputs in;
    in.products = productsOf(products_->get(), reduced ? &o : nullptr);
    in.vatRate = [](std::string_view code) { return code.starts_with("22") ? 22.0 : 7.0; };
    in.stockCards = stockCardsOf(cards_->get(), reduced ? &o : nullptr);
    in.movements = walkOver(movements());
    in.yearStart = day(1, 1);
    in.cardMonth = 202612;
    in.usageFrom = day(1, 10);
    std::vector<StockLineRow> found;
    computeLines(o, in, [&](StockLineRow& line) { found.push_back(line); });
    return found;
  }

  testing::DataSetBuilder set;
  testing::CurrentDirectory here{set.root()};
  // Optional so that opening can wait for the constructor body. Declared last, they are destroyed
  // first, before the folder is left and the data set goes.
  std::optional<catalogue::TableUse> cards_, products_;
};

TEST_F(StockCardFields, EveryReportsLinesFromTheFieldsItReadsAreThoseFromWholeCards) {
  const std::string reports = "123456789ABCDEFG";
  const StockKind kinds[] = {StockKind::Current, StockKind::MonthEnd, StockKind::MonthStart, StockKind::YearStart,
                             StockKind::ForSale};
  const LimitCheck checks[] = {LimitCheck::BelowMinimum, LimitCheck::BelowMinimumToIssue, LimitCheck::BelowMaximum,
                               LimitCheck::AboveMaximum};
  int compared = 0;
  for (const char report : reports) {
    const std::string variants = report == '1' || report == '5' ? "12345" : report == 'B' ? "12" : "1";
    for (const char variant : variants) {
      for (const bool productFile : {false, true}) {
        for (const StockKind kind : kinds) {
          for (const LimitCheck check : checks) {
            // Only reports 3 and 4 are run with every limit check; the others take the first one,
            // which avoids repeating equal runs.
            if (check != LimitCheck::BelowMinimum && report != '3' && report != '4') continue;
            for (const int level : {-1, 2}) {
              for (const int unit : {1, 2, 3}) {
                if (unit > 1 && report != '1') continue;
                StockReportOptions o;
                o.unitNumber = unit;
                o.report = report;
                o.variant = variant;
                o.productFile = productFile;
                o.stockKind = kind;
                o.limitCheck = check;
                o.priceLevel = level;
                o.zeroStocks = variant != '2';
                o.day = day(6, 1);
                o.changeDay = day(12, 10);
                o.chosenMonth = 202611;
                o.deliveredAfter = day(1, 1);
                o.quietFrom = day(11, 1);
                o.quietTo = day(11, 10);
                const std::vector<StockLineRow> whole = lines(o, false);
                EXPECT_EQ(lines(o, true), whole) << report << variant << (productFile ? " KC " : " KM ")
                                                 << static_cast<char>(kind) << static_cast<int>(check) << level
                                                 << " unit " << unit;
                // Two empty results are equal too, so only combinations that yield lines are
                // counted.
                if (!whole.empty()) ++compared;
              }
            }
          }
        }
      }
    }
  }
  // Guards against a comparison of nothing. The loops make 820 combinations, and report 1 accounts
  // for 300 of them (5 variants, 2 card tables, 5 stock kinds, 2 levels, 3 units), so it can't
  // reach the threshold alone.
  EXPECT_GT(compared, 300);
}

}  // namespace
}  // namespace gm::reports::stock_cards
