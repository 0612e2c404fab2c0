// The header form's validators and the reservations on the stock cards, on
// a data set: the counter-warehouse of a transfer, numbers taken in either
// set, the warehouse choice by the user's level, and reservations made on
// existing and new cards.
#include <gtest/gtest.h>

#include "library/catalogue/open_api.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"
#include "user_level.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/position_register.h"
#include "warehouse/documents/reservation_ledger.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using testing::DataSetBuilder;
using xbase::Value;

// fields() pairs each column name with its member, so one list serves every pass over the row.
// Self is deduced, which lets the same function take const and mutable rows.
struct CustomerRow {
  std::string code, blocked;
  bool receiver = true;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.code), f("BEZFAK", r.blocked), f("ODBIORCA", r.receiver);
  }
};

// IssueCustomerTest fills this row by position, as in {"N", "KL2", 500}, so the order of the
// members is part of its use.
struct CreditLimitRow {
  std::string direction, customer;
  double limit = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KIERUNEK", r.direction), f("KLIENT", r.customer), f("LIMIT", r.limit);
  }
};

// The unpaid part of an invoice is value less settled: 600 with 150 settled leaves 450, and 80
// with 80 settled leaves nothing.
struct PaymentRow {
  std::string customer;
  double value = 0, settled = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.customer), f("WARTOSC", r.value), f("ROZLICZONE", r.settled);
  }
};

class HeaderChecksTest : public ::testing::Test {
 protected:
  // The form starts as a valid transfer from warehouse 1 to warehouse 2, so a test changes just
  // the field it is about. Warehouses are right-aligned to three characters and the number is
  // padded to ten, the widths the tests keep when they set these fields again.
  HeaderChecksTest() {
    set.parameter("RODZ_DOK", Value("D"));
    set.parameter("TYP_DOK", Value("MM"));
    for (const char* name : {"R_WYR", "R_WYR1"}) set.parameter(name, Value("M"));
    set.parameter("R_MAGAZYN", Value("  1")).parameter("R_MAG1", Value("  2")).parameter("R_PRZYROZ", Value(" "));
    set.parameter("R_NRDOK", Value("MM/001    "));
  }

  // Apart from the sign and the number, the key repeats the values the constructor gives the form.
  // A number check can therefore meet this header without the test touching other fields.
  void header(DocumentSet where, const char* sign, const char* number) {
    DocumentHeader h;
    h.key = {"M", "  1", "MM", sign, number, "M", "  2"};
    h.date = xbase::Date::fromYmd(2026, 5, 5);
    set.document(where, h);
  }

  // Texts pile up in the dialogs during a test, so this can return one from an earlier check. A
  // test that expects silence has to clear the list first; an empty list gives an empty string.
  std::string lastShown() { return set.dialogs().shown.empty() ? "" : set.dialogs().shown.back(); }

  DataSetBuilder set;
};

TEST_F(HeaderChecksTest, TransferWarehousesMustDifferAndBeFilled) {
  EXPECT_TRUE(checkWarehouseField("R_MAG1"));
  // The bare "1" has to count as equal to the form's "  1", so the comparison cannot depend on the
  // padding.
  setValue("R_MAG1", Value("1"));
  EXPECT_FALSE(checkWarehouseField("R_MAG1"));
  EXPECT_EQ(lastShown(), polish("Magazyn przeciwstawny musi być różny od podstawowego!"));
  // The base warehouse is emptied last, because the check before it needs both fields filled.
  setValue("R_MAGAZYN", Value("   "));
  EXPECT_FALSE(checkWarehouseField("R_MAGAZYN"));
  EXPECT_EQ(lastShown(), polish("Nr Magazynu musi być wypełniony"));
}

TEST_F(HeaderChecksTest, NumbersTakenInTheWorkingOrTheApprovedSet) {
  header(DocumentSet::Working, " ", "MM/001");
  // The approved header has the sign "-" while the form's sign is blank, and the number still has
  // to be reported as taken.
  header(DocumentSet::Approved, "-", "MM/002");
  // The tables are opened once for all three checks and closed at the end; ASSERT stops the test
  // here if they cannot be opened.
  ASSERT_TRUE(openDocumentTables("MM", true));
  EXPECT_FALSE(checkNumber());
  EXPECT_EQ(lastShown(), polish("Taki nr dokumentu już jest wprowadzony"));
  setValue("R_NRDOK", Value("MM/002    "));
  EXPECT_FALSE(checkNumber());
  EXPECT_EQ(lastShown(), polish("Taki nr dokumentu już jest zatwierdzony"));
  setValue("R_NRDOK", Value("MM/003    "));
  EXPECT_TRUE(checkNumber());
  catalogue::closeAnyTables();
}

// The next number is one above the highest position of the same document over both sets. PZ/7 has
// 7 working and 9 approved positions, which gives 10; the 12 positions of PZ/8 belong to another
// document and would give 13 if they were counted.
TEST_F(HeaderChecksTest, NextPositionFollowsTheHighestOfEitherSet) {
  set.parameter("TYP_DOK", Value("PZ")).parameter("R_PRZYROZ", Value("+")).parameter("R_NRDOK", Value("PZ/7      "));
  // A receipt has no counter-warehouse, so both of its form fields are blanked to agree with the
  // empty end of the key built below.
  set.parameter("R_WYR1", Value(" ")).parameter("R_MAG1", Value("   "));
  const auto receipt = [](const char* number) {
    DocumentHeader h;
    h.key = {"M", "  1", "PZ", "+", number, "", ""};
    h.date = xbase::Date::fromYmd(2026, 5, 5);
    return h;
  };
  set.document(DocumentSet::Working, receipt("PZ/7"), std::vector<DocumentPosition>(7));
  set.document(DocumentSet::Approved, receipt("PZ/7"), std::vector<DocumentPosition>(9));
  set.document(DocumentSet::Working, receipt("PZ/8"), std::vector<DocumentPosition>(12));
  ASSERT_TRUE(openDocumentTables("PZ", true));
  EXPECT_EQ(nextPositionNumber(), 10);
  // No document has this number in either set, so numbering starts at 1.
  setValue("R_NRDOK", Value("PZ/9      "));
  EXPECT_EQ(nextPositionNumber(), 1);
  catalogue::closeAnyTables();
}

TEST_F(HeaderChecksTest, AllWarehousesOnlyForLevelTwo) {
  set.parameter("T_MAGAZYN", Value("   "));
  logInWithLevel('2');
  // The reply is queued before the check, since the question about all warehouses is asked inside
  // it. Level 5 gets no question: the blank field is refused at once.
  set.dialogs().answers = {1};
  EXPECT_TRUE(checkChosenWarehouse("T_MAGAZYN"));
  EXPECT_EQ(lastShown(), polish("Czy wszystkie magazyny? "));
  logInWithLevel('5');
  EXPECT_FALSE(checkChosenWarehouse("T_MAGAZYN"));
  EXPECT_EQ(lastShown(), polish("Wybierz magazyn"));
  setValue("T_MAGAZYN", Value("7"));
  EXPECT_TRUE(checkChosenWarehouse("T_MAGAZYN"));
  // The check also rewrites the field: the typed "7" comes back right-aligned to three characters.
  EXPECT_EQ(textValue("T_MAGAZYN"), "  7");
}

TEST_F(HeaderChecksTest, ReservationsAreWrittenOnTheCardsAndMakeAReceiptsCard) {
  cards::StockCard card;
  card.warehouse = "  1";
  card.index = "A1";
  card.stock = 12;
  card.reserved.issues = 5;
  set.stockCard(card);
  // The index is read back from the table, so that the changes below carry the key as it is stored
  // and not as it was typed.
  const std::string index = set.records<cards::StockCard>(cards::kStockCardsTable).at(0).index;
  // One call covers three cases. A1 has a card and goes from 5 to 15; B2 has none and gets one
  // because the reservation is for receipts; C3 has none and is passed over because it is for
  // issues. The call still returns true with C3 left out.
  EXPECT_TRUE(changeReservations({{"  1", index, ReservationField::Issues, 10},
                                  {"  1", "B2", ReservationField::Receipts, 4},
                                  {"  1", "C3", ReservationField::Issues, 3}}));
  const auto cards = set.records<cards::StockCard>(cards::kStockCardsTable);
  ASSERT_EQ(cards.size(), 2u) << "no card is made for an issue's reservation";
  EXPECT_DOUBLE_EQ(cards[0].reserved.issues, 15);
  EXPECT_EQ(catalogue::trimmed(cards[1].index), "B2");
  EXPECT_DOUBLE_EQ(cards[1].reserved.receipts, 4);
  // Taking 20 from 15 would give -5; the reservation stops at 0 and the call succeeds.
  EXPECT_TRUE(changeReservations({{"  1", index, ReservationField::Issues, -20}}));
  EXPECT_DOUBLE_EQ(set.records<cards::StockCard>(cards::kStockCardsTable).at(0).reserved.issues, 0);
  catalogue::closeAnyTables();
}

TEST_F(HeaderChecksTest, ARepricingOf1995IsRefusedInAWarehouseMonthOf1994) {
  struct Case {
    const char* month;
    int year;
    bool accepted;
  };
  // Only the pair of month 9412 and year 1995 is refused. The other two rows change one side each,
  // which shows that neither the month nor the year is enough alone.
  for (const Case& c : {Case{"9412", 1995, false}, Case{"9412", 1994, true}, Case{"9501", 1995, true}}) {
    set.parameter("MKCMC", Value(c.month));
    set.dialogs().shown.clear();
    xbase::ValueList args{Value(xbase::Date::fromYmd(c.year, 1, 2))};
    // The check is called by name through the function table. The fallback is the opposite of the
    // expected answer, so a result that is not a logical value fails the test instead of passing
    // by chance.
    EXPECT_EQ(xbase::functions().call("PC94", std::span<Value>(args)).logicalOr(!c.accepted), c.accepted) << c.month;
    EXPECT_EQ(set.dialogs().shown.empty() ? "" : set.dialogs().shown.back(),
              c.accepted ? "" : polish("W roku 1994 nie można utwożyć dokumentu przeceny na rok 1995"));
  }
}

}  // namespace
}  // namespace gm::documents

namespace gm::documents {
namespace {

// KL1 may not be given WZ documents; KL2 has a limit of 500 and an invoice
// of 600 with 150 paid; KL3 has neither limits nor unpaid invoices.
class IssueCustomerTest : public HeaderChecksTest {
 protected:
  // The base constructor has already set up a transfer, so the document type is replaced here. The
  // other form values stay as the base left them.
  IssueCustomerTest() {
    set.parameter("TYP_DOK", Value("WZ")).parameter("MEMKL", Value("T")).parameter("MEMLIMIT", Value("N"));
    set.parameter("R_ODBIORCA", Value(std::string(15, ' ')));
    set.append(kCustomersTable, CustomerRow{"KL1", "F"});
    set.append(kCustomersTable, CustomerRow{"KL2", ""});
    set.append(kCustomersTable, CustomerRow{"KL3", ""});
    set.append(kCreditLimitsTable, CreditLimitRow{"N", "KL2", 500});
    set.append(kPaymentDocumentsTable, PaymentRow{"KL2", 600, 150});
    set.append(kPaymentDocumentsTable, PaymentRow{"KL3", 80, 80});
  }
  // This body runs before the base's data set is destroyed, so the tables are closed while the set
  // still exists, also when a test stops early.
  ~IssueCustomerTest() override { catalogue::closeAnyTables(); }
};

// KL1 is refused only while MEMBLOKKL is "T"; with "N" the same customer passes in silence. The
// unpaid warning for KL2 does not refuse, and KL3 passes with both switches on because nothing on
// record concerns it.
TEST_F(IssueCustomerTest, BlockedCustomerIsRefusedAndUnpaidInvoicesWarned) {
  struct Case {
    const char* customer;
    const char* blocking;
    const char* unpaidWarning;
    bool accepted;
    const char* shown;
  };
  const Case cases[] = {
      {"KL1", "T", "N", false, "Blokada wystawiania WZ dla klienta KL1"},
      {"KL1", "N", "N", true, ""},
      {"KL2", "N", "T", true, "Klient KL2 ma niezapłacone faktury!"},
      {"KL3", "T", "T", true, ""},
  };
  for (const Case& c : cases) {
    set.parameter("MEMBLOKKL", Value(c.blocking)).parameter("MEMZAPLA", Value(c.unpaidWarning));
    set.parameter("R_OPIS", Value(catalogue::padded(c.customer, 15)));
    // Without this the text of the previous case would still be the last one, and the cases that
    // expect no message would fail.
    set.dialogs().shown.clear();
    EXPECT_EQ(checkContractor(), c.accepted) << c.customer << c.blocking << c.unpaidWarning;
    EXPECT_EQ(lastShown(), polish(c.shown)) << c.customer << c.blocking << c.unpaidWarning;
  }
}

// KL2 has 500 less the unpaid 450, so 50 is left: an amount of 100 is 50 over, and an amount of
// exactly 50 passes without a warning. KL3 has no limit record, so all of its 100 is over.
TEST_F(IssueCustomerTest, CreditLimitWarnsOfTheAmountOverItAndAccepts) {
  struct Case {
    const char* customer;
    double amount;
    const char* shown;
  };
  // Without limit records the whole amount is over; with them the unpaid
  // parts of the unsettled invoices count against the limit.
  const Case cases[] = {
      {"KL3", 100, "Przekroczony limit kredytowy o     100,00 zl"},
      {"KL2", 100, "Przekroczony limit kredytowy o      50,00 zl"},
      {"KL2", 50, ""},
  };
  for (const Case& c : cases) {
    set.dialogs().shown.clear();
    EXPECT_TRUE(checkCredit(c.customer, c.amount)) << c.customer << c.amount;
    EXPECT_EQ(lastShown(), polish(c.shown)) << c.customer << c.amount;
  }
}

}  // namespace
}  // namespace gm::documents
