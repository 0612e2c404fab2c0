// The demo data of a chosen size: the counts asked for, every card's stock
// equal to its positions' receipts minus issues (and values and product
// totals consistent), every product card the sum of its stock cards,
// every warehouse of the cards and documents found in the warehouse
// register under its one key, every order of the filled tables complete
// and seekable, the card checks satisfied, documents of every kind working and
// approved with their counters in step and their totals agreeing with their
// positions, an open stocktaking and repricing, customers and exchange
// rates, the same data from the same size, the sizes refused, and an
// independent reader (perl XBase) agreeing with our product table and order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/program_functions.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "support/file_contents.h"
#include "support/perl_xbase.h"
#include "support/temp_dir.h"
#include "warehouse/cards/card_checks.h"
#include "warehouse/cards/product_sum_checks.h"
#include "warehouse/cards/unit_checks.h"
#include "warehouse/demo/demo_installation.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/warehouses.h"
#include "platform/xbase/clock.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

constexpr DemoDataSize kSize{300, 2000, 2};

// One installation with demo data for the whole suite, in a context of its own.
struct Demo {
  testing::TempDir directory;
  xbase::Context context;
  std::optional<DemoInstallation> made;
};

std::string text(table::Table& t, const char* name) { return t.field(t.layout().find(name)).str(); }
double number(table::Table& t, const char* name) { return t.field(t.layout().find(name)).num(); }
std::string dataFile(const std::string& root, const std::string& name) { return root + "/DANE/F01/" + name; }
// The records not deleted (approval deletes the working records it approves).
std::uint32_t liveRecords(table::Table& t) {
  std::uint32_t live = 0;
  for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
    t.goTo(r);
    if (!t.deleted()) ++live;
  }
  return live;
}

class DemoData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app::registerProgramFunctions();
    demo_ = new Demo;
    xbase::ContextScope scope(demo_->context);
    demo_->made = makeDemoInstallation(demo_->directory.path(), kSize);
  }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }

  void SetUp() override { ASSERT_TRUE(demo_->made && demo_->made->data); }

  // The table of a catalogue number opened with its orders, closed by the fixture.
  table::Table& open(int number) {
    EXPECT_TRUE(catalogue::openTable(number, "E")) << number;
    opened_.push_back(number);
    return *xbase::context().extension<table::WorkAreas>().table(number);
  }
  void TearDown() override {
    for (int number : opened_) catalogue::closeTable(number);
  }

  static Demo* demo_;
  xbase::ContextScope scope_{demo_->context};
  std::vector<int> opened_;
};

Demo* DemoData::demo_ = nullptr;

// The bulk documents as asked, and beside them the documents of every
// kind: approved ones (a two-sided transfer adds its receiving side) and
// working ones.
TEST_F(DemoData, WritesTheCountsAskedFor) {
  const DemoDataWritten& written = *demo_->made->data;
  ASSERT_TRUE(demo_->made->documents);
  const DemoDocumentsWritten& kinds = *demo_->made->documents;
  EXPECT_EQ(written.products, kSize.products);
  EXPECT_EQ(written.cards, kSize.products * kSize.warehouses);
  EXPECT_EQ(written.positions, kSize.positions);
  EXPECT_GT(written.documents, kSize.positions / 9);
  EXPECT_EQ(kinds.approved, 13);
  EXPECT_EQ(kinds.working, 12);
  EXPECT_EQ(open(71).recordCount(), static_cast<std::uint32_t>(written.products));
  EXPECT_EQ(open(72).recordCount(), static_cast<std::uint32_t>(written.cards));
  EXPECT_EQ(open(76).recordCount(), static_cast<std::uint32_t>(written.documents + kinds.approved + 1));
  EXPECT_EQ(open(77).recordCount(), static_cast<std::uint32_t>(written.positions + kinds.approvedPositions));
  EXPECT_EQ(liveRecords(open(78)), static_cast<std::uint32_t>(kinds.working));
}

TEST_F(DemoData, CardStockIsReceiptsMinusIssuesAndValuesAgree) {
  table::Table& positions = open(77);
  std::map<std::string, double> moved;
  std::map<std::string, int> kinds;
  for (std::uint32_t r = 1; r <= positions.recordCount(); ++r) {
    positions.goTo(r);
    const std::string sign = text(positions, "PRZYROZ");
    ASSERT_TRUE(sign == "+" || sign == "-") << r << " approved positions carry their direction";
    moved[text(positions, "MAGAZYN") + text(positions, "SWW")] += (sign == "+" ? 1 : -1) * number(positions, "ILOSC");
    ++kinds[text(positions, "RODZDOK")];
  }
  EXPECT_GT(kinds["WZ"], kSize.positions / 5);
  EXPECT_GT(kinds["PZ"], kSize.positions / 5);

  table::Table& cards = open(72);
  std::map<std::string, double> productStock;
  for (std::uint32_t r = 1; r <= cards.recordCount(); ++r) {
    cards.goTo(r);
    const double stock = number(cards, "STANAKT");
    EXPECT_GE(stock, 0);
    EXPECT_DOUBLE_EQ(stock, moved[text(cards, "MAGAZYN") + text(cards, "SWW")]) << r;
    EXPECT_NEAR(number(cards, "WARTAKT"), std::round(stock * number(cards, "CENAAKT") * 100) / 100, 0.001) << r;
    productStock[text(cards, "SWW")] += stock;
  }
  table::Table& products = open(71);
  for (std::uint32_t r = 1; r <= products.recordCount(); ++r) {
    products.goTo(r);
    EXPECT_DOUBLE_EQ(number(products, "STANAKT"), productStock[text(products, "SWW")]) << r;
  }
}

// Under lot valuation every card is the sum of its delivery lots, every
// position names a lot of its card (on the cards the demo's approval went
// over, approval lets the emptied lots go as it always does, so there only
// the positions approval wrote are held to it), and the month's and year's
// sums lead from the stock before them to the stock now.
TEST_F(DemoData, TheCardChecksFindNothing) {
  EXPECT_TRUE(cards::findLotDisagreements(cards::LotCheck::Stock).empty());
  EXPECT_TRUE(cards::findLotDisagreements(cards::LotCheck::Price).empty());
  EXPECT_TRUE(cards::findReservationDisagreements().empty());

  table::Table& lots = open(73);
  std::set<std::string> lotKeys;
  for (std::uint32_t r = 1; r <= lots.recordCount(); ++r) {
    lots.goTo(r);
    if (lots.deleted()) continue;
    EXPECT_GE(number(lots, "STANAKT"), 0) << r;
    EXPECT_TRUE(lotKeys.insert(text(lots, "MAGAZYN") + text(lots, "SWW") + text(lots, "NRKOL")).second) << r;
  }
  const std::set<std::string>& approvedOver = demo_->made->documents->products;
  table::Table& positions = open(77);
  for (std::uint32_t r = 1; r <= positions.recordCount(); ++r) {
    positions.goTo(r);
    if (r <= static_cast<std::uint32_t>(kSize.positions) && approvedOver.contains(text(positions, "SWW"))) continue;
    EXPECT_TRUE(lotKeys.contains(text(positions, "MAGAZYN") + text(positions, "SWW") + text(positions, "NRKOL"))) << r;
  }

  table::Table& cards = open(72);
  int movedThisYear = 0;
  for (std::uint32_t r = 1; r <= cards.recordCount(); ++r) {
    cards.goTo(r);
    const double stock = number(cards, "STANAKT");
    for (const char* period : {"M", "R"}) {
      const auto sum = [&](const char* kind, const char* what) {
        return number(cards, (std::string(kind) + period + "_" + what).c_str());
      };
      EXPECT_DOUBLE_EQ(sum("STAN", "IL") + sum("PRZY", "IL") - sum("ROZ", "IL"), stock) << r << period;
      EXPECT_NEAR(sum("STAN", "WAR") + sum("PRZY", "WAR") - sum("ROZ", "WAR"), number(cards, "WARTAKT"), 0.001)
          << r << period;
    }
    if (number(cards, "PRZYR_IL") > 0 && number(cards, "STANR_IL") > 0) ++movedThisYear;
  }
  EXPECT_GT(movedThisYear, 0);
}

// Each product card's stock and its month's and year's opening, receipts
// and issues are the sums over its stock cards, as the card checks of the
// maintenance menu hold them (checks 1, 6 and 9 of the lot valuation find
// nothing).
TEST_F(DemoData, EveryProductCardIsTheSumOfItsStockCards) {
  constexpr const char* kSums[] = {"STANAKT", "STANM_IL", "PRZYM_IL", "ROZM_IL", "STANR_IL", "PRZYR_IL", "ROZR_IL"};
  std::map<std::string, std::array<double, std::size(kSums)>> summed;
  table::Table& stockCards = open(72);
  for (std::uint32_t r = 1; r <= stockCards.recordCount(); ++r) {
    stockCards.goTo(r);
    if (stockCards.deleted()) continue;
    auto& sums = summed[text(stockCards, "SWW")];
    for (std::size_t i = 0; i < std::size(kSums); ++i) sums[i] += number(stockCards, kSums[i]);
  }
  table::Table& products = open(71);
  int withMonthTurnover = 0;
  for (std::uint32_t r = 1; r <= products.recordCount(); ++r) {
    products.goTo(r);
    const auto& sums = summed[text(products, "SWW")];
    for (std::size_t i = 0; i < std::size(kSums); ++i)
      EXPECT_NEAR(number(products, kSums[i]), sums[i], 0.0005) << text(products, "SWW") << " " << kSums[i];
    if (number(products, "PRZYM_IL") > 0 && number(products, "ROZM_IL") > 0) ++withMonthTurnover;
  }
  EXPECT_GT(withMonthTurnover, 0);
  const cards::ProductSumWalk walk = cards::findProductSumDisagreements();
  EXPECT_FALSE(walk.emptyIndex);
  EXPECT_TRUE(walk.findings.empty()) << walk.findings.size() << " products, the first " << walk.findings.front().index;
  EXPECT_EQ(cards::checkStockCardUnits(false).differing, 0);
  EXPECT_EQ(cards::checkLotUnits(false).differing, 0);
}

// Every kind the module has is there approved, and every kind a user
// enters also working; the two-sided transfer's approved sides carry each
// other's numbers.
TEST_F(DemoData, EveryKindIsThereWorkingAndApproved) {
  const auto kindsOf = [this](int headers) {
    std::set<std::string> kinds;
    table::Table& t = open(headers);
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
      t.goTo(r);
      if (!t.deleted()) kinds.insert(text(t, "RODZDOK"));
    }
    return kinds;
  };
  std::set<std::string> every;
  for (std::string_view code : documents::kKindCodes) every.emplace(code);
  EXPECT_EQ(kindsOf(76), every);
  every.erase("IW");  // written by the stocktaking close only
  EXPECT_EQ(kindsOf(78), every);

  table::Table& approved = open(76);
  std::map<std::string, std::pair<std::string, std::string>> transfers;  // sign -> number, other side's number
  for (std::uint32_t r = 1; r <= approved.recordCount(); ++r) {
    approved.goTo(r);
    if (text(approved, "RODZDOK") != "MM") continue;
    transfers[text(approved, "PRZYROZ")] = {text(approved, "NRDOK"), text(approved, "NRDOKMM")};
    EXPECT_EQ(text(approved, "MAGAZYN"), text(approved, "PRZYROZ") == "-" ? "  1" : "  2");
  }
  ASSERT_EQ(transfers.size(), 2u);
  EXPECT_EQ(transfers["-"].second, transfers["+"].first);
  EXPECT_EQ(transfers["+"].second, transfers["-"].first);
}

// Each counter holds the last number of its kind, warehouse and sign in
// either set, and each header's value is its positions' quantities times
// prices.
TEST_F(DemoData, CountersAreInStepAndTotalsAgreeWithPositions) {
  std::map<std::string, std::string> last;  // counter key -> greatest number
  for (const auto& [headers, positions] : {std::pair{76, 77}, std::pair{78, 79}}) {
    std::map<std::string, double> totals;
    table::Table& p = open(positions);
    for (std::uint32_t r = 1; r <= p.recordCount(); ++r) {
      p.goTo(r);
      if (p.deleted()) continue;
      totals[text(p, "MAGAZYN") + text(p, "RODZDOK") + text(p, "PRZYROZ") + text(p, "NRDOK")] +=
          std::round(number(p, "ILOSC") * number(p, "CENA") * 100) / 100;
    }
    table::Table& h = open(headers);
    for (std::uint32_t r = 1; r <= h.recordCount(); ++r) {
      h.goTo(r);
      if (h.deleted()) continue;
      const std::string kind = text(h, "RODZDOK");
      const std::string sign = text(h, "PRZYROZ");
      const auto code = documents::kindFromCode(kind);
      ASSERT_TRUE(code) << kind;
      const char counter = documents::counterSign(*code, sign[0]);
      std::string& greatest = last["M" + text(h, "MAGAZYN") + kind + std::string(1, counter)];
      greatest = std::max(greatest, text(h, "NRDOK"));
      if (kind == "PC") continue;  // a repricing's value lies in both of its sides
      const std::string key = text(h, "MAGAZYN") + kind + sign + text(h, "NRDOK");
      EXPECT_NEAR(number(h, "WARTFAKT"), totals[key], 0.005) << headers << " " << key;
    }
  }
  table::Table& counters = open(80);
  std::map<std::string, std::string> held;
  for (std::uint32_t r = 1; r <= counters.recordCount(); ++r) {
    counters.goTo(r);
    EXPECT_EQ(text(counters, "WSK"), "N");
    held["M" + text(counters, "MAGAZYN") + text(counters, "RODZDOK") + text(counters, "PRZYROZ")] =
        text(counters, "NUMER");
  }
  EXPECT_EQ(held, last);
}

// The open stocktaking has counted rows of marked cards, some off their book
// stock, and the open repricing lines of marked cards at a new price; no
// card of a working document is blocked by either.
TEST_F(DemoData, AStocktakingAndARepricingAreOpen) {
  ASSERT_TRUE(demo_->made->periods);
  std::set<std::string> inStocktaking, inRepricing;
  table::Table& rows = open(85);
  int off = 0;
  for (std::uint32_t r = 1; r <= rows.recordCount(); ++r) {
    rows.goTo(r);
    inStocktaking.insert(text(rows, "MAGAZYN") + text(rows, "SWW"));
    if (number(rows, "STANFAKT") != number(rows, "STANAKT")) ++off;
  }
  EXPECT_EQ(static_cast<int>(rows.recordCount()), demo_->made->periods->counted);
  EXPECT_GT(off, 0);
  table::Table& lines = open(86);
  for (std::uint32_t r = 1; r <= lines.recordCount(); ++r) {
    lines.goTo(r);
    inRepricing.insert(text(lines, "MAGAZYN") + text(lines, "SWW"));
    EXPECT_NEAR(number(lines, "CENA_NOWA"), std::round(number(lines, "CENAAKT") * 90) / 100, 0.005) << r;
  }
  EXPECT_EQ(static_cast<int>(lines.recordCount()), demo_->made->periods->repriced);
  EXPECT_GT(inStocktaking.size(), 0u);
  EXPECT_GT(inRepricing.size(), 0u);

  table::Table& cards = open(72);
  for (std::uint32_t r = 1; r <= cards.recordCount(); ++r) {
    cards.goTo(r);
    const std::string card = text(cards, "MAGAZYN") + text(cards, "SWW");
    EXPECT_EQ(cards.field(cards.layout().find("INWENT")).logical(), inStocktaking.contains(card)) << card;
    EXPECT_EQ(cards.field(cards.layout().find("PRZEC")).logical(), inRepricing.contains(card)) << card;
  }
  table::Table& working = open(79);
  for (std::uint32_t r = 1; r <= working.recordCount(); ++r) {
    working.goTo(r);
    if (working.deleted()) continue;
    for (const char* warehouse : {"  1", "  2"}) {
      EXPECT_FALSE(inStocktaking.contains(warehouse + text(working, "SWW"))) << r;
      EXPECT_FALSE(inRepricing.contains(warehouse + text(working, "SWW"))) << r;
    }
  }
}

// The documents' contractors are customers of the register, and the foreign
// currencies have rates up to today.
TEST_F(DemoData, CustomersAndExchangeRatesAreThere) {
  std::set<std::string> customers;
  table::Table& register_ = open(33);
  for (std::uint32_t r = 1; r <= register_.recordCount(); ++r) {
    register_.goTo(r);
    customers.insert(catalogue::rightTrimmed(text(register_, "KLIENT")));
  }
  table::Table& working = open(78);
  for (std::uint32_t r = 1; r <= working.recordCount(); ++r) {
    working.goTo(r);
    if (working.deleted()) continue;
    EXPECT_TRUE(customers.contains(catalogue::rightTrimmed(text(working, "OPIS")))) << text(working, "OPIS");
  }
  table::Table& rates = open(16);
  std::map<std::string, xbase::Date> latest;
  for (std::uint32_t r = 1; r <= rates.recordCount(); ++r) {
    rates.goTo(r);
    const xbase::Date day = rates.field(rates.layout().find("DATA")).date();
    xbase::Date& newest = latest[text(rates, "WALUTA")];
    if (newest < day) newest = day;
    EXPECT_GT(number(rates, "KURS_SRED"), 0);
  }
  EXPECT_EQ(latest.size(), 2u);
  for (const auto& [currency, day] : latest) EXPECT_EQ(day, xbase::today()) << currency;
}

TEST_F(DemoData, EveryWarehouseOfTheCardsAndDocumentsIsInTheWarehouseRegister) {
  std::set<std::string> named;
  for (int number : {72, 76}) {
    table::Table& t = open(number);
    for (std::uint32_t r = 1; r <= t.recordCount(); ++r) {
      t.goTo(r);
      named.insert(text(t, "MAGAZYN"));
    }
  }
  EXPECT_EQ(named, (std::set<std::string>{"  1", "  2"})) << "numbers right-aligned as the system keeps them";
  for (const std::string& number : named) {
    const auto found = documents::findWarehouse(number);
    ASSERT_TRUE(found) << number;
    EXPECT_TRUE(found->admitted);
    EXPECT_EQ(catalogue::rightTrimmed(found->record.name), "Magazyn " + number.substr(2)) << number;
    EXPECT_EQ(found->record.code, "M" + number) << "the key the register, the cards and the documents share";
  }
  EXPECT_EQ(open(83).recordCount(), static_cast<std::uint32_t>(kSize.warehouses));
}

TEST_F(DemoData, EveryOrderHoldsEveryRecordAndFindsItsKeys) {
  for (int number : {71, 72, 73, 76, 77, 83}) {
    table::Table& t = open(number);
    ASSERT_GT(t.orderCount(), 0) << number;
    for (int order = 1; order <= t.orderCount(); ++order) {
      t.setOrder(order);
      std::uint32_t entries = 0;
      for (t.first(); t.valid(); t.next()) ++entries;
      const bool conditional = !t.orderDefinition(order).forExpression.empty();
      if (conditional) EXPECT_LE(entries, t.recordCount()) << number << " order " << order;
      else EXPECT_EQ(entries, t.recordCount()) << number << " order " << order;
      std::uint32_t seeks = 0;
      for (t.first(); t.valid() && seeks < 7; t.skip(static_cast<long>(entries / 7 + 1)), ++seeks) {
        const Value key = t.keyValue();
        const std::uint32_t record = t.recno();
        EXPECT_TRUE(t.seek(key)) << number << " order " << order << " record " << record;
        EXPECT_EQ(t.keyValue().str(), key.str());
      }
    }
  }
}

// Two demos made afresh (the suite's own has been opened by the other
// tests) hold the same bytes, but for the version in an index's header,
// which counts the writers' turns at the file and so follows their timing.
TEST_F(DemoData, TheSameSizeGivesTheSameData) {
  testing::TempDir first, again;
  for (const testing::TempDir* directory : {&first, &again}) {
    xbase::Context context;
    xbase::ContextScope scope(context);
    ASSERT_TRUE(makeDemoInstallation(directory->path(), kSize));
  }
  const auto bytes = [](const std::string& path) {
    std::string content = gm::testing::readFile(path);
    if (path.ends_with(".NTX") && content.size() > 4) content[2] = content[3] = 0;
    return content;
  };
  for (const char* file : {"KC.DBF", "KM.DBF", "KMP.DBF", "KMP.NTX", "OBRN.DBF", "OBRP.DBF", "OBRP.NTX", "DOKN.DBF",
                           "DOKN.NTX", "DOKP.DBF", "DOKP.NTX", "DOKNR.DBF", "JORG.DBF", "KURSY.DBF", "INWENT.DBF", "PRZECENY.DBF"})
    EXPECT_EQ(bytes(dataFile(again.path(), file)), bytes(dataFile(first.path(), file))) << file;
}

TEST_F(DemoData, RefusesSizesOutOfRange) {
  const DemoDataSize refused[] = {{0, 10, 1}, {10, 10, 0}, {10, 10, 100}, {-1, 0, 1}, {1000000, 0, 1}};
  for (const DemoDataSize& size : refused)
    EXPECT_FALSE(writeDemoData(size, xbase::Date::fromYmd(2026, 1, 1), "0"))
        << size.products << " " << size.positions << " " << size.warehouses;
  EXPECT_EQ(open(77).recordCount(),
            static_cast<std::uint32_t>(kSize.positions + demo_->made->documents->approvedPositions));
}

// Prints the record count, then "K:" and the record number of each entry of
// the order in key order.
const char* kReader = R"PERL(
use strict;
use XBase;
use XBase::Index;
my $t = XBase->new($ARGV[0]) or die XBase->errstr;
print "N:", $t->last_record + 1, "\n";
my $index = XBase::Index->new($ARGV[1], type => 'C') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $recno) = $index->fetch) { print "K:$recno\n"; }
)PERL";

TEST_F(DemoData, AnIndependentReaderReadsTheProductsAndTheirOrder) {
  if (!gm::testing::perlXBaseAvailable()) GTEST_SKIP() << "perl module XBase is not installed";
  table::Table& products = open(71);
  std::ostringstream expected;
  expected << "N:" << products.recordCount() << "\n";
  products.setOrder(1);
  for (products.first(); products.valid(); products.next()) expected << "K:" << products.recno() << "\n";

  EXPECT_EQ(gm::testing::runPerl(kReader, {products.path(), products.orderPath(1)}), expected.str());
}

}  // namespace
}  // namespace gm::warehouse
