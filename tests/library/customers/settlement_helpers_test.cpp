// The settlement side's helpers on a data set: the seeks that put the
// order back, the number of an identifier, the lists of payment-document
// kinds read from their dictionary, and the rate of a cash report (from its
// balances, else from its desk's currency).
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/catalogue/open_api.h"
#include "library/customers/settlement_helpers.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

using xbase::Date;
using xbase::Value;

// The numbers by which the data set and openTable know these tables.
constexpr int kCashDesks = 58, kCashReports = 67, kPaymentKinds = 245;

struct PaymentKind {
  std::string code, side;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZAJ", r.code);
    f("STRONA", r.side);
  }
};

struct CashDesk {
  std::string code, currency;
  bool bank = false;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KASA", r.code);
    f("WALUTA", r.currency);
    f("CZYBANK", r.bank);
  }
};

// The first three characters of IDENT are the desk's code, so "002001" belongs to desk 002. The
// balances come in two sets of three, local and in the desk's currency, and the rate is worked out
// from the two.
struct CashReport {
  std::string ident;
  Date from;
  double opening = 0, debit = 0, credit = 0, currencyOpening = 0, currencyDebit = 0, currencyCredit = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("IDENT", r.ident);
    f("ODDATY", r.from);
    f("BILANS", r.opening);
    f("WINIEN", r.debit);
    f("MA", r.credit);
    f("BILANSS", r.currencyOpening);
    f("WINIENS", r.currencyDebit);
    f("MAS", r.currencyCredit);
  }
};

class SettlementHelpersTest : public test::CustomerTest {
 protected:
  // Whichever table is current at the moment of the call, so it has to be called after openTable.
  table::Table& current() { return xbase::context().extension<table::WorkAreas>().requireCurrent(); }
  std::string currentSymbol() { return catalogue::trimmed(current().field(current().layout().find("KLIENT")).str()); }
  Value call(std::string_view name, xbase::ValueList args = {}) { return xbase::functions().call(name, std::move(args)); }
};

// A and B share an account and nothing has 02001, which gives the seeks a duplicate and a gap.
// Order 7 goes by account; the table stands in order 1 or 2 beforehand, and must be back in it
// after every seek, found or not.
TEST_F(SettlementHelpersTest, SeeksLeaveTheOrderAsItWas) {
  customer("A", [](Customer& c) { c.account = "01001"; });
  customer("B", [](Customer& c) { c.account = "01001"; });
  customer("C", [](Customer& c) { c.account = "03001"; });
  ASSERT_TRUE(catalogue::openTable(kCustomersTable, ""));
  table::Table& customers = current();
  customers.setOrder(1);

  // An exact seek that fails leaves the table at its end.
  EXPECT_FALSE(call("HARDSEEK", {Value(7.0), Value("02001")}).logical());
  EXPECT_TRUE(customers.eof());
  EXPECT_EQ(customers.order(), 1);

  // A soft seek settles on the next higher key: 02001 leads to C with 03001. Past the last key it
  // fails too.
  EXPECT_TRUE(call("SOFTSEEK", {Value(7.0), Value("02001")}).logical());
  EXPECT_EQ(currentSymbol(), "C");
  EXPECT_FALSE(call("SOFTSEEK", {Value(7.0), Value("09001")}).logical());

  EXPECT_TRUE(call("HARDSEEK", {Value(7.0), Value("01001")}).logical());
  EXPECT_EQ(currentSymbol(), "A");
  // The third argument picks the last of the equal keys instead of the first, so B and not A.
  EXPECT_TRUE(call("HARDSEEK", {Value(7.0), Value("01001"), Value(true)}).logical());
  EXPECT_EQ(currentSymbol(), "B");
  EXPECT_EQ(customers.order(), 1);

  customers.setOrder(2);
  // An order given as text or a key given as a number is refused without moving: the record is
  // still B and the order still 2.
  EXPECT_FALSE(call("HARDSEEK", {Value("7"), Value("01001")}).logical());
  EXPECT_FALSE(call("SOFTSEEK", {Value(7.0), Value(1001.0)}).logical());
  EXPECT_EQ(customers.order(), 2);
  EXPECT_EQ(currentSymbol(), "B");
  catalogue::closeTable(kCustomersTable);
}

// Each character is a digit in base 128, so "AB" is 65 * 128 + 66 = 8386. Five characters stay
// below 128 to the fifth, which needs more than 32 bits but is exact in a double. The numbers sort
// as the texts do: "AAABA" is 128 + 65 - 90 = 103 above "AAAAZ".
TEST(IdentifierNumber, BaseOneHundredTwentyEight) {
  EXPECT_EQ(identifierNumber("AB"), 65 * 128 + 66);
  EXPECT_EQ(identifierNumber(""), 0);
  EXPECT_LT(identifierNumber("zzzzz"), 128.0 * 128 * 128 * 128 * 128);
  EXPECT_LT(identifierNumber("AAAAZ"), identifierNumber("AAABA"));
}

// The lists go crosswise: kinds with side W land in the MA list and those with side M in the WN
// list. "Wn" counts as W. The kinds are appended out of order to show that the lists are sorted by
// code.
TEST_F(SettlementHelpersTest, KindListsFollowTheSideOfEachKind) {
  set.append(kPaymentKinds, PaymentKind{"KP", "W"});
  set.append(kPaymentKinds, PaymentKind{"KW", "M"});
  set.append(kPaymentKinds, PaymentKind{"BW", "Wn"});
  EXPECT_TRUE(call("INITDRDLIST").logical());
  EXPECT_EQ(call("GETDRDLIST").str(), "BW.KP.KW.");  // in the order of the kinds
  EXPECT_EQ(call("GETDRDMALIST").str(), "BW.KP.");
  EXPECT_EQ(call("GETDRDWNLIST").str(), "KW.");
  EXPECT_EQ(catalogue::openedTable(kPaymentKinds), nullptr);  // closed again
  call("EMPTYDRDLIST");
  EXPECT_EQ(call("GETDRDLIST").str(), "");
}

// The arguments are opening, debit and credit, first local and then in currency. Each balance is
// opening plus debit minus credit, here 120 and 30. The rate is rounded to eight places, and there
// is none when the local balance is zero, the quotient is not positive, or it is too large, as 1e6
// / 0.01 is.
TEST(CashReportRate, FromTheBalances) {
  EXPECT_EQ(balanceRate({100, 50, 30, 25, 12.5, 7.5}), 0.25);  // 30 / 120
  EXPECT_EQ(balanceRate({3, 0, 0, 1, 0, 0}), 0.33333333);
  EXPECT_FALSE(balanceRate({10, 0, 10, 5, 0, 0}));    // no local balance
  EXPECT_FALSE(balanceRate({10, 0, 0, -5, 0, 0}));    // not above 0
  EXPECT_FALSE(balanceRate({0.01, 0, 0, 1e6, 0, 0}));  // above the largest rate
}

// Desk 001 keeps local money, so its rate is 1. Desk 002 finds no rate for 5 March and takes the
// 4.3 of the day before. Desk 003 does not exist, which gives 0.
TEST_F(SettlementHelpersTest, AReportWithoutALocalBalanceTakesItsDesksRate) {
  const Date day = Date::fromYmd(2024, 3, 5);
  set.append(kCashDesks, CashDesk{"001", "ZLN"});
  set.append(kCashDesks, CashDesk{"002", "EUR", true});
  set.rate({.currency = "EUR", .date = Date::fromYmd(2024, 3, 4), .average = 4.3});
  for (const char* ident : {"001001", "002001", "003001"}) set.append(kCashReports, CashReport{.ident = ident, .from = day});
  ASSERT_TRUE(catalogue::openTable(kCashReports, ""));
  table::Table& reports = current();
  std::vector<double> rates;
  // cashReportRate() works on the current record of the current table, so it must leave the
  // reports current for the loop to move on.
  for (reports.first(); !reports.eof(); reports.next()) rates.push_back(cashReportRate());
  catalogue::closeTable(kCashReports);
  EXPECT_EQ(rates, (std::vector<double>{1, 4.3, 0}));

  set.rate({.currency = "EUR", .date = day, .average = 4.4});
  // Its balances give 25 / 100 = 0.25, and they come before the desk's currency, which has no rate
  // as early as 3 March.
  set.append(kCashReports, CashReport{.ident = "002002", .from = Date::fromYmd(2024, 3, 3), .opening = 100,
                                      .currencyOpening = 25});
  set.append(kCashReports, CashReport{.ident = "002003", .from = day});
  ASSERT_TRUE(catalogue::openTable(kCashReports, ""));
  // Records are numbered from 1 in the order they were appended, so the two new reports are 4 and
  // 5.
  current().goTo(4);
  EXPECT_EQ(cashReportRate(), 0.25);
  current().goTo(5);
  // Without balances the rate of the report's own day wins over the older 4.3.
  EXPECT_EQ(cashReportRate(), 4.4);
  catalogue::closeTable(kCashReports);
}

}  // namespace
}  // namespace gm::customers
