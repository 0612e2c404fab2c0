// The demo data of a chosen size: the counts asked for, every card's stock
// equal to its positions' receipts minus issues (and values and product
// totals consistent), every warehouse of the cards and documents found in
// the warehouse register, every order of the filled tables complete and
// seekable, the card checks satisfied, the same data from the same size, the sizes refused, and an
// independent reader (perl XBase) agreeing with our product table and order.
#include <gtest/gtest.h>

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
#include "warehouse/demo/demo_installation.h"
#include "warehouse/documents/warehouses.h"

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

TEST_F(DemoData, WritesTheCountsAskedFor) {
  const DemoDataWritten& written = *demo_->made->data;
  EXPECT_EQ(written.products, kSize.products);
  EXPECT_EQ(written.cards, kSize.products * kSize.warehouses);
  EXPECT_EQ(written.positions, kSize.positions);
  EXPECT_GT(written.documents, kSize.positions / 9);
  EXPECT_EQ(open(71).recordCount(), static_cast<std::uint32_t>(written.products));
  EXPECT_EQ(open(72).recordCount(), static_cast<std::uint32_t>(written.cards));
  EXPECT_EQ(open(76).recordCount(), static_cast<std::uint32_t>(written.documents));
  EXPECT_EQ(open(77).recordCount(), static_cast<std::uint32_t>(written.positions));
}

TEST_F(DemoData, CardStockIsReceiptsMinusIssuesAndValuesAgree) {
  table::Table& positions = open(77);
  std::map<std::string, double> moved;
  std::map<std::string, int> kinds;
  for (std::uint32_t r = 1; r <= positions.recordCount(); ++r) {
    positions.goTo(r);
    const bool receipt = text(positions, "PRZYROZ") == "+";
    EXPECT_EQ(text(positions, "RODZDOK"), receipt ? "PZ" : "WZ");
    moved[text(positions, "MAGAZYN") + text(positions, "SWW")] += (receipt ? 1 : -1) * number(positions, "ILOSC");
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
// position names a lot of its card, and the month's and year's sums lead
// from the stock before them to the stock now.
TEST_F(DemoData, TheCardChecksFindNothing) {
  EXPECT_TRUE(cards::findLotDisagreements(cards::LotCheck::Stock).empty());
  EXPECT_TRUE(cards::findLotDisagreements(cards::LotCheck::Price).empty());
  EXPECT_TRUE(cards::findReservationDisagreements().empty());

  table::Table& lots = open(73);
  std::set<std::string> lotKeys;
  for (std::uint32_t r = 1; r <= lots.recordCount(); ++r) {
    lots.goTo(r);
    EXPECT_GE(number(lots, "STANAKT"), 0) << r;
    EXPECT_TRUE(lotKeys.insert(text(lots, "MAGAZYN") + text(lots, "SWW") + text(lots, "NRKOL")).second) << r;
  }
  table::Table& positions = open(77);
  for (std::uint32_t r = 1; r <= positions.recordCount(); ++r) {
    positions.goTo(r);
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
    EXPECT_EQ(documents::warehouseNumberOf(found->record.code), number);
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

TEST_F(DemoData, TheSameSizeGivesTheSameData) {
  testing::TempDir again;
  xbase::Context context;
  {
    xbase::ContextScope scope(context);
    ASSERT_TRUE(makeDemoInstallation(again.path(), kSize));
  }
  const auto bytes = gm::testing::readFile;
  for (const char* file : {"KC.DBF", "KM.DBF", "KMP.DBF", "OBRN.DBF", "OBRP.DBF", "OBRP.NTX", "JORG.DBF"})
    EXPECT_EQ(bytes(dataFile(again.path(), file)), bytes(dataFile(demo_->directory.path(), file))) << file;
}

TEST_F(DemoData, RefusesSizesOutOfRange) {
  const DemoDataSize refused[] = {{0, 10, 1}, {10, 10, 0}, {10, 10, 100}, {-1, 0, 1}, {1000000, 0, 1}};
  for (const DemoDataSize& size : refused)
    EXPECT_FALSE(writeDemoData(size, xbase::Date::fromYmd(2026, 1, 1), "0"))
        << size.products << " " << size.positions << " " << size.warehouses;
  EXPECT_EQ(open(77).recordCount(), static_cast<std::uint32_t>(kSize.positions));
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
