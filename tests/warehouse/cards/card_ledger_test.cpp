// The card side of posting on real tables: a receipt and an issue on the
// stock card and its product card, the price levels with the price-change
// log, a missing card, numbers that would not fit, and the lots of
// valuation "R" - new lots, top-ups, an issue across the fifteenth and
// sixteenth of a month, the 1000th lot of a day, a lot locked by another
// process, and the store's list of a card's lots following the unit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/xbase/clock.h"
#include "support/child_process.h"
#include "support/data_set_builder.h"
#include "library/catalogue/change_set.h"
#include "warehouse/cards/card_ledger.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/price_change_log.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {
namespace {

using documents::DocumentKind;
using testing::DataSetBuilder;
using xbase::Date;

// Warehouse codes are three characters, aligned to the right.
constexpr const char* kWarehouse = "  1";
const Date kMarch5 = Date::fromYmd(2024, 3, 5);

// Only PZ is built as a receipt, with "+" and the factor 1; each other kind becomes an issue with
// "-" and -1. The default date lies in the month "2403" that the fixture sets.
CardPosting posting(DocumentKind kind, double quantity, double price, Date date = kMarch5) {
  const bool receipt = kind == DocumentKind::PZ;
  return {kind, receipt ? '+' : '-', receipt ? 1 : -1, quantity, price, date, receipt, false, {}};
}

// Builds products, cards and lots on a fresh data set, posts through withLedger() and compares the
// stored records. Parameters must be set before withLedger() is called, since it reads the posting
// settings from the session each time.
class CardLedgerTest : public ::testing::Test {
 protected:
  CardLedgerTest() {
    set.parameter("MKCKMCENA", xbase::Value("S")).parameter("MKCMC", xbase::Value("2403"));
    set.parameter("PRNTR", xbase::Value(0.5));
  }

  void product(const char* index, std::array<double, kPriceLevels> levels = {}, const char* flags = "0000000000",
               const char* retailMargin = "20") {
    ProductCard p;
    p.index = index;
    p.name = "Produkt";
    p.levels = levels;
    p.levelFlags = flags;
    p.retailMargin = retailMargin;
    p.vatCode = "23";
    set.product(p);
  }

  void card(const char* index, double stock, double value, double price, const char* warehouse = kWarehouse) {
    StockCard c;
    c.warehouse = warehouse;
    c.index = index;
    c.stock = stock;
    c.value = value;
    c.price = price;
    set.stockCard(c);
  }

  // Separate from lot(), so that a test can change the record before storing it or hand it to the
  // ledger without storing it at all.
  static Lot lotOf(const char* index, const char* number, double stock, double price) {
    Lot l;
    l.warehouse = kWarehouse;
    l.index = index;
    l.number = number;
    l.stock = stock;
    l.purchasePrice = price;
    return l;
  }
  void lot(const char* index, const char* number, double stock, double price) {
    set.lot(lotOf(index, number, stock, price));
  }

  std::vector<ProductCard> products() { return set.records<ProductCard>(kProductsTable); }
  std::vector<StockCard> cards() { return set.records<StockCard>(kStockCardsTable); }
  std::vector<Lot> lots() { return set.records<Lot>(kLotsTable); }
  std::vector<PriceChangeEntry> priceLog() {
    std::vector<PriceChangeEntry> entries;
    // Without the file nothing has been logged, so the list is empty; AnAcceptedLevelIsWritten
    // relies on this.
    if (!std::filesystem::exists(set.file("RAPZMCEN.dbf")) && !std::filesystem::exists(set.file("RAPZMCEN.DBF")))
      return entries;
    if (!catalogue::openedTable(kPriceChangeLogArea)) {
      table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
      table::AreaSelection in(areas, kPriceChangeLogArea);
      if (!areas.use({set.file("RAPZMCEN.dbf"), "RCEN", false, true})) return entries;
    }
    table::Table& log = *catalogue::openedTable(kPriceChangeLogArea);
    catalogue::RecordMap<PriceChangeEntry> map(log.layout());
    for (std::uint32_t r = 1; r <= log.recordCount(); ++r) {
      log.goTo(r);
      entries.push_back(map.read(log));
    }
    // Closes the area again, so that the log is not left open by having been read.
    xbase::context().extension<table::WorkAreas>().close(kPriceChangeLogArea);
    return entries;
  }

  // Runs `body` with a ledger on the data set's tables.
  template <class Body>
  void withLedger(bool lots, Body body) {
    // The body only collects changes in the store; they reach the tables in commitChanges() below.
    // All postings of one body therefore form a single unit, and a body whose postings are all
    // refused commits an empty set of changes.
    CardStore store(lots);
    ASSERT_TRUE(store.valid());
    const auto settings = postingSettingsFromSession();
    ASSERT_TRUE(settings);
    CardLedger ledger(store, *settings);
    body(ledger);
    catalogue::ChangeJournal journal(store.journalDirectory());
    ASSERT_EQ(catalogue::commitChanges(store.changes(), journal), catalogue::CommitOutcome::Written);
    ledger.endUnit(true);
    // The locks go last, after the changes are written and the ledger has ended its unit, so no
    // other process can change the records in between.
    store.releaseLocks();
  }

  DataSetBuilder set;
};

// The receipt makes 100 + 10 x 12 = 220 for 20 units, an average of 11. The issue takes 5 x 11 =
// 55 and leaves 165 for 15 units, still at 11.
TEST_F(CardLedgerTest, ReceiptAndIssueMoveTheStockCardAndTheProductCard) {
  product("A1");
  card("A1", 10, 100, 10);
  withLedger(false, [](CardLedger& ledger) {
    EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 10, 12, Date::fromYmd(2024, 2, 20)), kWarehouse, "A1"),
              PostingFailure::None);
    EXPECT_EQ(ledger.post(posting(DocumentKind::WZ, 5, 11, Date::fromYmd(2024, 4, 2)), kWarehouse, "A1"),
              PostingFailure::None);
  });
  const StockCard c = cards().at(0);
  EXPECT_DOUBLE_EQ(c.stock, 15);
  EXPECT_DOUBLE_EQ(c.value, 165);
  EXPECT_DOUBLE_EQ(c.price, 11);
  // The receipt is dated 20 February, before the month "2403", and is still counted in that
  // month's turnover. Only the later April date is kept out.
  EXPECT_DOUBLE_EQ(c.month.receiptQuantity, 10);
  EXPECT_DOUBLE_EQ(c.month.receiptValue, 120);
  EXPECT_DOUBLE_EQ(c.month.issueQuantity, 0) << "the April issue is later turnover";
  EXPECT_EQ(c.laterTurnover, "T");
  const ProductCard p = products().at(0);
  EXPECT_DOUBLE_EQ(p.stock, 15);
  EXPECT_DOUBLE_EQ(p.price, 11);
  EXPECT_DOUBLE_EQ(p.month.receipts, 10);
  EXPECT_EQ(p.lastReceipt, Date::fromYmd(2024, 2, 20));
  EXPECT_EQ(p.lastIssue, Date::fromYmd(2024, 4, 2));
}

// The product card sums every warehouse's card as the unit left it: the
// second step sees the first one's card, a card without stock adds no value.
TEST_F(CardLedgerTest, TheProductSumsTheCardsOfEveryWarehouseAsTheUnitLeftThem) {
  product("A1");
  card("A1", 10, 100, 10);
  card("A1", 5, 60, 12, "  2");
  card("A1", 0, 99, 0, "  3");
  // The first card goes to 100 + 10 x 13 = 230 for 20 units, the second to nothing. The third has
  // a value of 99 without stock; if it were counted, the product's price would be 329 / 20 = 16.45
  // instead of 11.5.
  withLedger(false, [&](CardLedger& ledger) {
    EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 10, 13), kWarehouse, "A1"), PostingFailure::None);
    EXPECT_EQ(ledger.post(posting(DocumentKind::WZ, 5, 12), "  2", "A1"), PostingFailure::None);
  });
  const ProductCard p = products().at(0);
  EXPECT_DOUBLE_EQ(p.stock, 20);
  EXPECT_DOUBLE_EQ(p.price, 11.5) << "230 over 20: the emptied card and the one without stock add no value";
  EXPECT_DOUBLE_EQ(cards().at(1).stock, 0);
}

// B2 has no stock card. For A1 the receipt of 100 would make 999999990 + 100 = 1000000090, one
// digit more than the stock already there, and it is refused before the card or its product
// changes.
TEST_F(CardLedgerTest, MissingCardAndNumbersThatWouldNotFit) {
  product("A1");
  card("A1", 999999990, 10, 0);
  withLedger(false, [](CardLedger& ledger) {
    EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 1, 1), kWarehouse, "B2"), PostingFailure::MissingStockCard);
    EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 100, 1), kWarehouse, "A1"), PostingFailure::StockQuantity);
    EXPECT_EQ(approvalLetter(PostingFailure::StockQuantity), 'I');
  });
  ASSERT_FALSE(set.dialogs().shown.empty());
  // The message names the card by warehouse and index run together, "  1" and "B2".
  EXPECT_EQ(set.dialogs().shown.front().rfind("Nie ma w KM kartoteki:  1B2", 0), 0u) << set.dialogs().shown.front();
  EXPECT_DOUBLE_EQ(cards().at(0).stock, 999999990) << "nothing written";
  EXPECT_DOUBLE_EQ(products().at(0).stock, 0);
}

// N1 has a stock card but no product card, so the first product record is the one the ledger made.
// Its price is the average of the card, 15 / 2 = 7.5.
TEST_F(CardLedgerTest, AFirstReceiptMakesTheProductCard) {
  card("N1", 0, 0, 0);
  withLedger(false, [](CardLedger& ledger) {
    EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 2, 7.5), kWarehouse, "N1"), PostingFailure::None);
  });
  const ProductCard p = products().at(0);
  EXPECT_EQ(p.index.substr(0, 2), "N1");
  EXPECT_EQ(p.goods, "T");
  EXPECT_DOUBLE_EQ(p.price, 7.5);
  EXPECT_DOUBLE_EQ(p.stock, 2);
  EXPECT_EQ(p.created, xbase::today());
  EXPECT_EQ(p.levelFlags, "0000000000") << "new products take MEMZMCEN";
}

// Sets up the second price level, named HURT, with a rate of 20 under D20. The mode in MKCMAR2
// decides the formula: "DM" takes the margin from the selling price, 100 / (1 - 0.20) = 125, and
// "DN" adds it to the cost, 100 x 1.20 = 120.
class LevelTest : public CardLedgerTest {
 protected:
  LevelTest() {
    set.parameter("MKCMAR2", xbase::Value("DM")).parameter("MKCCENA2", xbase::Value("HURT"));
    set.rateCode("D20", 20).rateCode("V23", 23);
  }

  // A receipt of one unit at 100 on the product's card.
  void receiveOneAt100() {
    // The card starts empty, so the average after the receipt is exactly 100 and the level is
    // worked out from a round figure.
    card("A1", 0, 0, 0);
    withLedger(false, [](CardLedger& ledger) {
      EXPECT_EQ(ledger.post(posting(DocumentKind::PZ, 1, 100), kWarehouse, "A1"), PostingFailure::None);
    });
  }
};

TEST_F(LevelTest, ARefusedLevelIsKeptAndLogged) {
  // The second flag belongs to levels[1], the only level set here. The proposed 125 lies below the
  // stored 130; the level stays as it was and the log keeps both figures.
  product("A1", {0, 130, 0, 0, 0}, "0100000000");
  receiveOneAt100();
  EXPECT_DOUBLE_EQ(products().at(0).levels[1], 130);
  const auto log = priceLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].day, xbase::today());
  EXPECT_EQ(log[0].index.substr(0, 2), "A1");
  EXPECT_EQ(log[0].levelName.substr(0, 4), "HURT");
  EXPECT_DOUBLE_EQ(log[0].stored, 130);
  EXPECT_DOUBLE_EQ(log[0].proposed, 125);
}

TEST_F(LevelTest, AnAcceptedLevelIsWritten) {
  set.parameter("MKCMAR2", xbase::Value("DN"));
  // Here the proposed 120 lies above the stored 110, so it replaces it, and the day of the change
  // is noted on the product instead of in the log.
  product("A1", {0, 110, 0, 0, 0}, "0100000000");
  receiveOneAt100();
  EXPECT_DOUBLE_EQ(products().at(0).levels[1], 120);
  EXPECT_EQ(products().at(0).levelsChanged, xbase::today());
  EXPECT_TRUE(priceLog().empty());
}

// The margin code 99 leads to the rate D99 of 100 per cent, and 100 / (1 - 1.00) has no result.
// The stored 130 must stay, the log shows a proposal of 0, and one message names the level.
TEST_F(LevelTest, AMarginOfAHundredPercentWritesNoPrice) {
  set.rateCode("D99", 100);
  product("A1", {0, 130, 0, 0, 0}, "0100001000", "99");
  receiveOneAt100();
  EXPECT_DOUBLE_EQ(products().at(0).levels[1], 130);
  const auto log = priceLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_DOUBLE_EQ(log[0].proposed, 0);
  ASSERT_EQ(set.dialogs().shown.size(), 1u);
  EXPECT_NE(set.dialogs().shown[0].find("HURT"), std::string::npos);
}

class LotLedgerTest : public CardLedgerTest {
 protected:
  // Runs after the base constructor and so replaces its "S" with "R", the valuation by lots.
  LotLedgerTest() { set.parameter("MKCKMCENA", xbase::Value("R")); }

  // The number is left blank because receive() assigns it.
  Lot receipt(double quantity, double price) {
    Lot l = lotOf("A1", "", quantity, price);
    l.documentKind = "PZ";
    l.documentNumber = "24/0000001";
    return l;
  }
};

// A lot number is one character for the year, one for the month, one for the day and a counter of
// three, so 5 March 2024 gives "R3E" and then "  1". The first lot is topped up from 5 to 9; a
// receipt at 3.00 that asks for this lot gets a new one, because a lot has a single price.
TEST_F(LotLedgerTest, ReceiptsMakeAndTopUpLots) {
  product("A1");
  card("A1", 0, 0, 0);
  withLedger(true, [&](CardLedger& ledger) {
    EXPECT_EQ(ledger.receive(receipt(5, 2), "", kMarch5).number, "R3E  1");
    EXPECT_EQ(ledger.receive(receipt(3, 2.5), "", kMarch5).number, "R3E  2");
    EXPECT_EQ(ledger.receive(receipt(4, 2), "R3E  1", kMarch5).number, "R3E  1") << "same price: topped up";
    EXPECT_EQ(ledger.receive(receipt(1, 3), "R3E  1", kMarch5).number, "R3E  3") << "another price: a new lot";
  });
  const auto all = lots();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_DOUBLE_EQ(all[0].stock, 9);
  // The receipt names no unit; the stored lot has one.
  EXPECT_EQ(all[0].unit, "M");
  EXPECT_EQ(all[2].documentNumber, "24/0000001");
}

// The year's character moves on by one code each year: "R" for 2024 makes "'" 43 years earlier, in
// 1981, and a backslash ten years later, in 2034. Both characters have to pass unharmed through
// storing and searching.
TEST_F(LotLedgerTest, YearCodesThatAreQuotesOrBackslashesAreStoredAndSought) {
  product("A1");
  card("A1", 0, 0, 0);
  withLedger(true, [&](CardLedger& ledger) {
    EXPECT_EQ(ledger.receive(receipt(1, 2), "", Date::fromYmd(1981, 6, 15)).number, "'6O  1");
    EXPECT_EQ(ledger.receive(receipt(1, 2), "", Date::fromYmd(2034, 9, 1)).number, "\\9A  1");
  });
  // Asks for the next number for this card and day. The answer is 2 only if the lot stored above
  // under the quote character is found.
  const xbase::Value next = xbase::functions().call(
      "USTALNRKOL", xbase::ValueList{xbase::Value("M  1A1"), xbase::Value(Date::fromYmd(1981, 6, 15))});
  EXPECT_EQ(next.str(), "'6O  2");
}

// All 10 units are held for production, so nothing is left to issue. The card must nevertheless
// appear in orders 3 and 4, which have to select by stock and not by what is available.
TEST_F(CardLedgerTest, ACardWithStockHeldForProductionIsListedButHasNothingToIssue) {
  StockCard c;
  c.warehouse = kWarehouse;
  c.index = "A1";
  c.stock = 10;
  c.reserved.production = 10;
  set.stockCard(c);
  // This name hides the fixture's cards(), which is why the last check reads the records through
  // the data set.
  catalogue::TableUse cards(kStockCardsTable, "");
  for (int order : {3, 4}) {
    cards->setOrder(order);
    cards->first();
    EXPECT_TRUE(cards->valid()) << "order " << order;
  }
  EXPECT_DOUBLE_EQ(availableToIssue(set.records<StockCard>(kStockCardsTable).at(0)), 0);
}

// Days 1 to 15 are the letters A to O, and the 16th starts again with a small "a". Capitals come
// before small letters by character code, so "R3O" sorts before "R3a"; an order that ignored case
// would reverse them. The younger lot is stored first, so that record order cannot give the right
// answer by chance.
TEST_F(LotLedgerTest, AnIssueAcrossTheFifteenthAndSixteenthTakesTheOlderLot) {
  product("A1");
  card("A1", 8, 21, 2.63);
  lot("A1", "R3a  1", 5, 3);  // 2024-03-16
  lot("A1", "R3O  1", 3, 2);  // 2024-03-15
  withLedger(true, [](CardLedger& ledger) {
    // Of the 4 units wanted, 3 come from the older lot, which is then empty, and 1 from the
    // younger.
    const LotIssueResult issued = ledger.planIssue(kWarehouse, "A1", 4, std::nullopt);
    ASSERT_EQ(issued.failure, PostingFailure::None);
    ASSERT_EQ(issued.taken.size(), 2u);
    EXPECT_EQ(issued.taken[0].lot.number, "R3O  1");
    EXPECT_DOUBLE_EQ(issued.taken[0].quantity, 3);
    EXPECT_EQ(issued.taken[1].lot.number, "R3a  1");
    EXPECT_DOUBLE_EQ(issued.taken[1].quantity, 1);
    for (const TakenLot& t : issued.taken) {
      // take() lowers the lot and post() the card, so both are needed to keep them in step.
      // Posting each part at its own lot's price takes 3 x 2 + 1 x 3 = 9 from the card's 21 and
      // leaves 12 for 4 units.
      ledger.take(t);
      EXPECT_EQ(ledger.post(posting(DocumentKind::WZ, t.quantity, t.lot.purchasePrice), kWarehouse, "A1"),
                PostingFailure::None);
    }
  });
  const auto all = lots();
  EXPECT_DOUBLE_EQ(all[0].stock, 4);
  // An emptied lot remains in the table with a stock of 0.
  EXPECT_DOUBLE_EQ(all[1].stock, 0);
  const StockCard c = cards().at(0);
  EXPECT_DOUBLE_EQ(c.stock, 4);
  EXPECT_DOUBLE_EQ(c.value, 12);
  EXPECT_DOUBLE_EQ(c.price, 3);
}

// The only lot holds 3 of the 4 units wanted, and its number already has the day's last counter,
// 999. A further lot for 5 March would need a fourth digit, so the receipt is refused as well and
// the table keeps its single record.
TEST_F(LotLedgerTest, ShortLotsAndTheThousandthLotOfADayAreRefused) {
  product("A1");
  card("A1", 3, 6, 2);
  lot("A1", "R3E999", 3, 2);
  withLedger(true, [&](CardLedger& ledger) {
    const LotIssueResult issued = ledger.planIssue(kWarehouse, "A1", 4, std::nullopt);
    EXPECT_EQ(issued.failure, PostingFailure::LotsShort);
    EXPECT_DOUBLE_EQ(issued.available, 3);
    const LotReceiptResult received = ledger.receive(receipt(1, 5), "", kMarch5);
    EXPECT_EQ(received.failure, PostingFailure::LotNotAppended);
    EXPECT_EQ(approvalLetter(received.failure), 'S');
  });
  // One message for each of the two refusals, in the order they happened.
  ASSERT_EQ(set.dialogs().shown.size(), 2u);
  EXPECT_EQ(set.dialogs().shown[0].rfind("Ilo", 0), 0u);
  EXPECT_NE(set.dialogs().shown[1].find("999"), std::string::npos);
  EXPECT_EQ(lots().size(), 1u);
  EXPECT_DOUBLE_EQ(lots().at(0).stock, 3);
}

// An issue of 6 needs both lots, 4 + 2, and the second is locked by the child. The plan has to
// fail as a whole, before take() is called, so that the first lot is not lowered on its own.
TEST_F(LotLedgerTest, ALotLockedElsewhereStopsTheIssueBeforeAnyChange) {
  product("A1");
  card("A1", 8, 16, 2);
  lot("A1", "R3E  1", 4, 2);
  lot("A1", "R3F  1", 4, 2);
  testing::Signal locked, done;
  testing::ChildProcess holder([&] {
    CardStore store(true);
    auto held = store.lotsOf(kWarehouse, "A1");
    if (held.size() != 2 || !store.lots().lock(held[1].recno, false)) return false;
    // The child reports only once it has the lock, and then keeps it until the parent has tried
    // its issue.
    locked.post();
    done.wait();
    return true;
  });
  ASSERT_TRUE(locked.wait());
  withLedger(true, [](CardLedger& ledger) {
    EXPECT_EQ(ledger.planIssue(kWarehouse, "A1", 6, std::nullopt).failure, PostingFailure::CardLocked);
  });
  done.post();
  EXPECT_TRUE(holder.wait());
  for (const Lot& l : lots()) EXPECT_DOUBLE_EQ(l.stock, 4);
}

// The store's list of a card's lots, kept while the unit leaves them
// alone, follows each change the unit makes to them and its end.
TEST_F(LotLedgerTest, TheLotsOfACardFollowTheUnitsChanges) {
  product("A1");
  card("A1", 8, 16, 2);
  lot("A1", "R3E  1", 4, 2);
  lot("A1", "R3F  1", 4, 2);
  // Uses the store without a ledger and never commits, so all the changes below exist only within
  // the unit.
  CardStore store(true);
  ASSERT_TRUE(store.valid());
  const auto recnoOf = [&](const char* number) {
    for (const auto& held : store.lotsOf(kWarehouse, "A1"))
      if (held.record.number == number) return held.recno;
    // Records are numbered from 1, so 0 stands for a number that is not in the list.
    return std::uint32_t{0};
  };
  const auto setStock = [&](const char* number, double stock) {
    const std::uint32_t recno = recnoOf(number);
    // The record is changed from the copy that lock() returns, and update() then hands it back to
    // the store under the same record number.
    std::optional<Lot> locked = store.lots().lock(recno);
    ASSERT_TRUE(locked);
    locked->stock = stock;
    store.lots().update(recno, *locked);
  };
  Lot appended = lotOf("A1", "R3G  1", 2, 2);
  appended.unit = "M";
  // This lot goes straight to the store and not through receive(), so the test itself fills in the
  // unit and pads the index to the width of its field.
  appended.index = catalogue::padded("A1", store.lots().records().width("SWW"));
  const struct {
    const char* change;
    std::function<void()> make;
    std::vector<std::pair<std::string, double>> lots;  // number, stock
  } steps[] = {
      {"none", [] {}, {{"R3E  1", 4}, {"R3F  1", 4}}},
      {"a lot locked", [&] { ASSERT_TRUE(store.lots().lock(recnoOf("R3E  1"))); }, {{"R3E  1", 4}, {"R3F  1", 4}}},
      {"a lot taken from", [&] { setStock("R3F  1", 1); }, {{"R3E  1", 4}, {"R3F  1", 1}}},
      {"a lot appended", [&] { store.lots().append(appended); }, {{"R3E  1", 4}, {"R3F  1", 1}, {"R3G  1", 2}}},
      {"the appended lot taken from", [&] { setStock("R3G  1", 1.5); },
       {{"R3E  1", 4}, {"R3F  1", 1}, {"R3G  1", 1.5}}},
      {"a lot removed", [&] { store.lots().remove(recnoOf("R3E  1")); }, {{"R3F  1", 1}, {"R3G  1", 1.5}}},
      {"the end of the unit", [&] { store.releaseLocks(); }, {{"R3E  1", 4}, {"R3F  1", 4}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    step.make();
    const std::vector<catalogue::HeldRef<Lot>>& seen = store.lotsOf(kWarehouse, "A1");
    std::vector<std::pair<std::string, double>> lots;
    for (const auto& held : seen) lots.emplace_back(held.record.number, held.record.stock);
    EXPECT_EQ(lots, step.lots);
    // The same address shows that an unchanged list is kept and handed out again, not built anew.
    EXPECT_EQ(&store.lotsOf(kWarehouse, "A1"), &seen) << "asked again without a change";
  }
}

// Units one after another list the lots of cards with more and fewer lots
// and texts than the card before, whole or for their amounts first: each
// list holds the card's lots exactly as stored (amounts only: their
// number, stock and purchase price, the rest blank), nothing left over
// from an earlier unit's list; a whole read after one for amounts
// completes the same list.
TEST_F(LotLedgerTest, EachUnitListsTheLotsOfItsCardAsStored) {
  // A1 gets three lots with long texts and A2 a single one without, so a list that reused records
  // without clearing them would show A1's serial or supplier under A2.
  product("A1");
  product("A2");
  card("A1", 8, 16, 2);
  card("A2", 1, 2, 2);
  for (const char* number : {"R3E  1", "R3E  2", "R3F  1"}) {
    Lot l = lotOf("A1", number, 4, 2);
    l.serial = "SERIA-DLUGA-0123456789";
    l.supplier = "DOSTAWCA SP ZOO";
    l.validUntil = kMarch5;
    set.lot(l);
  }
  lot("A2", "R3F  2", 1, 2);
  CardStore store(true);
  ASSERT_TRUE(store.valid());
  // Reads the table through the data set, independently of the store, to have something to compare
  // its lists with.
  const auto storedLots = [&](const char* index) {
    std::vector<Lot> found;
    for (const Lot& l : lots())
      if (catalogue::trimmed(l.index) == index) found.push_back(l);
    return found;
  };
  const auto listed = [](const std::vector<catalogue::HeldRef<Lot>>& held) {
    std::vector<Lot> found;
    for (const auto& h : held) found.push_back(h.record);
    return found;
  };
  const auto amountsOf = [](std::vector<Lot> whole) {
    std::vector<Lot> amounts;
    for (const Lot& l : whole) {
      // The fields not copied here keep their defaults, which is what a list for amounts has to
      // show for them.
      Lot& a = amounts.emplace_back();
      a.number = l.number;
      a.stock = l.stock;
      a.purchasePrice = l.purchasePrice;
    }
    return amounts;
  };
  constexpr auto kAmounts = CardStore::LotFields::Amounts;
  // Each card's list is a unit of its own. The order of the rounds puts a whole list after one
  // read for amounts first and the other way round, and also repeats each kind, always moving
  // between the card with three lots and the one with a single lot.
  for (const bool amountsFirst : {false, true, true, false, true})
    for (const char* index : {"A1", "A2", "A1", "A2"}) {
      SCOPED_TRACE(std::string(index) + (amountsFirst ? " amounts first" : " whole"));
      if (amountsFirst) {
        const auto& amounts = store.lotsOf(kWarehouse, index, kAmounts);
        EXPECT_EQ(listed(amounts), amountsOf(storedLots(index)));
        // The whole read completes the list already handed out, at the same address, so the
        // earlier reference now shows whole lots too.
        EXPECT_EQ(&store.lotsOf(kWarehouse, index), &amounts);
      }
      EXPECT_EQ(listed(store.lotsOf(kWarehouse, index)), storedLots(index));
      EXPECT_EQ(listed(store.lotsOf(kWarehouse, index, kAmounts)), storedLots(index)) << "whole lots serve";
      // Ends the unit, so that the next card's list has to be read again.
      store.releaseLocks();
    }
}

}  // namespace
}  // namespace gm::cards
