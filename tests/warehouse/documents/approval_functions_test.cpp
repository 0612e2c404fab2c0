// The approval functions by name: KSIE's argument checks, DAJ_BLADY,
// DAJ_C_KM and DAJ_C_KC, KONT_UPR, the last stocktaking dates and
// STARY_NOWY with a stocktaking before the date.
#include "approval_fixture.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

// Calls the approval functions by their registered names, with arguments and results passed as
// xbase values. Some inputs travel outside the argument list, in parameters, the session user or
// the tables, so each test sets those before the call. Refusals are read from the dialogs the data
// set recorded.
Value call(const char* name, xbase::ValueList args = {}) { return xbase::functions().call(name, std::move(args)); }

TEST_F(ApprovalTest, KsieRefusesAModeThatIsNotOneOfItsLetters) {
  EXPECT_FALSE(call("KSIE", {Value(5)}).logical());
  EXPECT_FALSE(call("KSIE", {Value("X")}).logical());
  EXPECT_EQ(set.dialogs().shown,
            (std::vector<std::string>{polish("BRAK PARAMETRU"), polish("Błędne wywołanie funkcji")}));
  EXPECT_EQ(call("DAJ_BLADY", {Value("F")}).str(), polish("Zerowa cena przychodu"));
  // A letter without a meaning gives an empty text, not a failure.
  EXPECT_EQ(call("DAJ_BLADY", {Value("x")}).str(), "");
}

class LotFunctionsTest : public ApprovalTest {
 protected:
  LotFunctionsTest() : ApprovalTest("R") {}
  // The index goes in through the parameter A_SWW and just the warehouse is an argument, so the
  // parameter must be set before each call.
  double stockCardPrice(const char* index) {
    set.parameter("A_SWW", Value(index));
    return call("DAJ_C_KM", {Value("  1")}).num();
  }
};

// B2 tells the sources apart: its card says 3 and its lots 2 and 5, so the answer 5 can come from
// the newer lot alone.
TEST_F(LotFunctionsTest, TheCardPriceUnderLotsIsTheOldestLotWithStock) {
  product("A1", 7);
  card("  1", "A1", 4, 24, 6);
  lot("  1", "A1", "R3A  1", 0, 4);
  lot("  1", "A1", "R3B  1", 4, 6);
  card("  1", "B2", 0, 0, 3);
  lot("  1", "B2", "R3A  1", 0, 2);
  lot("  1", "B2", "R3B  1", 0, 5);
  card("  1", "C3", 0, 0, 8);
  EXPECT_DOUBLE_EQ(stockCardPrice("A1"), 6);
  EXPECT_DOUBLE_EQ(stockCardPrice("B2"), 5) << "all empty: the newest lot's";
  EXPECT_DOUBLE_EQ(stockCardPrice("C3"), 8) << "no lots: the card's";
  EXPECT_DOUBLE_EQ(stockCardPrice("D4"), 0) << "no card";
  set.parameter("A_SWW", Value("A1"));
  // The product card's price 7 is expected here, not the 6 of the stock card and its lot.
  EXPECT_DOUBLE_EQ(call("DAJ_C_KC").num(), 7);
}

// List entries are compared as whole numbers: user 7 is in "3 7 12" but not in "17". Level 2 then
// opens the same warehouse without a list entry.
TEST_F(ApprovalTest, WarehouseRightsFollowTheUserListOrALevelOfTwo) {
  session::UserSession& user = session::UserSession::current();
  user.user.number = " 7";
  user.user.levels = std::string(25, '3');
  set.append(kWarehousesTable, WarehouseRecord{"M  7", "3 7 12", false});
  set.append(kWarehousesTable, WarehouseRecord{"M  8", "17", false});
  EXPECT_TRUE(call("KONT_UPR", {Value("M  7")}).logical());
  EXPECT_FALSE(call("KONT_UPR", {Value("M  8")}).logical());
  EXPECT_EQ(set.dialogs().shown.back(), polish("Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
  user.user.levels = std::string(25, '2');
  EXPECT_TRUE(call("KONT_UPR", {Value("M  8")}).logical());
}

// Warehouse 1 has no stocktaking and gives 1 January, warehouse 2 gives its document's date, and
// the unknown warehouse 9 gives today.
TEST_F(ApprovalTest, TheLastStocktakingDateOfAWarehouse) {
  DocumentHeader iw;
  iw.key = key("IW", "+", "24/0000001", "  2");
  iw.date = xbase::Date::fromYmd(2024, 3, 15);
  set.document(DocumentSet::Approved, iw);
  call("FDATINW");
  EXPECT_EQ(call("DAJDATINW", {Value("  1")}).date(), xbase::Date::fromYmd(2024, 1, 1));
  EXPECT_EQ(call("DAJDATINW", {Value("  2")}).date(), xbase::Date::fromYmd(2024, 3, 15));
  EXPECT_EQ(call("DAJDATINW", {Value("  9")}).date(), xbase::today());

  set.parameter("MEMINW", Value(true));
  // 10 March lies before the stocktaking of 15 March and is refused; 16 March passes below.
  EXPECT_FALSE(call("STARY_NOWY", {Value(xbase::Date::fromYmd(2024, 3, 10)), Value(false), Value("  2")}).logical());
  EXPECT_EQ(set.dialogs().shown.back().rfind(polish("Data dokumentu jest wcześniejsza niż ostatniego dokumentu IW;"), 0),
            0u);
  EXPECT_TRUE(call("STARY_NOWY", {Value(xbase::Date::fromYmd(2024, 3, 16)), Value(false), Value("  2")}).logical());
}

}  // namespace
}  // namespace gm::documents
