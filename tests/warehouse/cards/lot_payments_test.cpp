// The stock by delivery with payment terms: a lot's invoice (its own or its
// approved document's), the invoice's term and settlement among the
// suite's settlement documents, "np." for a lot of another kind without an
// invoice, and the rows kept past the days overdue, by invoice.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/lot_payments.h"

namespace gm::cards {
namespace {

using xbase::Date;

const Date kToday = Date::fromYmd(2024, 9, 1);

// A settlement document of the suite.
struct Settlement {
  std::string kind, document;
  Date term;
  double value = 0, settled = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("RODZAJ", r.kind), f("DOKUMENT", r.document), f("TERMIN", r.term), f("WARTOSC", r.value),
        f("ROZLICZONE", r.settled);
  }
};

// The lot's own number stays blank: these tests find the invoice through the kind and number of
// the document.
Lot lotOf(const char* kind, const char* number, const char* invoice) {
  Lot l;
  l.warehouse = "  1";
  l.index = "A1";
  l.documentKind = kind;
  l.documentNumber = number;
  l.invoice = invoice;
  l.stock = 2;
  l.purchasePrice = 3;
  return l;
}

// The limit itself is not past due: at 90 days, F5 with a term exactly 90 days back is dropped and
// F9 at 91 stays. Settlement does not matter, as the settled F1 stays too. Of the two rows without
// a term, the "np." one is kept and F7 is dropped.
TEST(LotPayments, RowsPastTheDaysOverdueStayByInvoice) {
  const auto row = [](const char* invoice, Date term, const char* settled) {
    PaymentRow r;
    r.invoice = invoice;
    r.term = term;
    r.settled = settled;
    return r;
  };
  const std::vector<PaymentRow> rows{row("F9", kToday.plusDays(-91), "NIE"), row("F1", kToday.plusDays(-120), "TAK"),
                                     row("F5", kToday.plusDays(-90), "NIE"), row("", Date(), "np."),
                                     row("F7", Date(), "")};
  std::vector<std::string> kept;
  // Invoice and settlement are joined into one string, so the row without an invoice reads just
  // "np." and sorts first.
  for (const PaymentRow& r : overduePayments(rows, kToday, 90)) kept.push_back(r.invoice + r.settled);
  EXPECT_EQ(kept, (std::vector<std::string>{"np.", "F1TAK", "F9NIE"}));
}

TEST(LotPayments, TheInvoiceOfALotGivesItsTermAndSettlement) {
  testing::DataSetBuilder set;
  catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
  // The class of the settlement documents gets the directory already set for "04_BA0", before
  // table 65 is looked up and opened below.
  classes.set("06_BA6", classes.directoryOf("04_BA0"));
  {
    std::optional<catalogue::TableDescriptor> settlements = catalogue::findTable(65);
    ASSERT_TRUE(settlements);
    // The inner block ends the saved area state before the builder appends its records to table
    // 65.
    const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
    ASSERT_TRUE(catalogue::dbfOpen(catalogue::prepare(*settlements), "APEC"));
  }
  // The settlement follows from the two amounts: 100 settled of 100 gives "TAK", 40 of 100 gives
  // "NIE".
  set.append(65, Settlement{"FO", "FZ/1", Date::fromYmd(2024, 5, 1), 100, 100});
  set.append(65, Settlement{"FO", "FZ/2", Date::fromYmd(2024, 5, 2), 100, 40});
  // This receipt needs no positions; it is here for its invoice. The lot of PZ 12 below has none
  // of its own and must reach FZ/2 through this header.
  documents::DocumentHeader receipt;
  receipt.key.warehouse = "  1";
  receipt.key.kind = "PZ";
  receipt.key.sign = "+";
  receipt.key.number = "12";
  receipt.invoice = "FZ/2";
  set.document(documents::DocumentSet::Approved, receipt);

  // PZ 11 has no document in the set, yet its own invoice is enough. PZ 13 has neither an invoice
  // nor a document, so its settlement stays blank; "np." goes to the BO lot, which is not a
  // receipt of that kind.
  struct Case {
    Lot lot;
    const char* invoice;
    const char* settled;
    Date term;
  } cases[] = {
      {lotOf("PZ", "11", "FZ/1"), "FZ/1", "TAK", Date::fromYmd(2024, 5, 1)},
      {lotOf("PZ", "12", ""), "FZ/2", "NIE", Date::fromYmd(2024, 5, 2)},  // the approved receipt's invoice
      {lotOf("BO", "", ""), "", "np.", Date()},
      {lotOf("PZ", "13", ""), "", "", Date()},
  };
  for (const Case& c : cases) {
    const PaymentRow row = paymentRowOf(c.lot);
    EXPECT_EQ(row.invoice, c.invoice) << c.lot.documentNumber;
    EXPECT_EQ(row.settled, c.settled) << c.lot.documentNumber;
    EXPECT_TRUE(row.term == c.term) << c.lot.documentNumber;
  }
}

}  // namespace
}  // namespace gm::cards
