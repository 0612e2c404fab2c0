// The documents that reserve a product: which working, invoice, contract
// and delivery positions are listed, with which sign, and the warehouse
// limit of a stock card's list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/xbase/functions.h"
#include "library/catalogue/field_pattern_builders.h"
#include "support/held_elsewhere.h"
#include "warehouse/cards/card_store.h"

#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "library/catalogue/text_utilities.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/reserving_documents.h"
#include "warehouse/cards/work_table.h"

namespace gm::cards {
namespace {

// Rows are built by listing values in member order. Nearly all members are strings, so reordering
// them would still compile and silently put values into the wrong columns. The same holds for the
// other row types below.
struct WorkingPosition {
  std::string unit, warehouse, index, reserving, kind, sign, number;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("SWW", r.index); f("WSK_REZ", r.reserving);
    f("RODZDOK", r.kind); f("PRZYROZ", r.sign); f("NRDOK", r.number); f("ILOSC", r.quantity);
  }
};

// Matched to its position by unit, warehouse, kind, sign and number together. The contractor,
// stored in the OPIS column, is what the list shows as the customer.
struct WorkingHeader {
  std::string unit, warehouse, kind, sign, number, contractor;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("WYR", r.unit); f("MAGAZYN", r.warehouse); f("RODZDOK", r.kind); f("PRZYROZ", r.sign); f("NRDOK", r.number);
    f("OPIS", r.contractor);
  }
};

// Carries its own customer, so no header is needed. A filled issued number means the goods have
// already left, and the position is then not listed.
struct InvoicePosition {
  std::string invoice, index, warehouse, reserving, issued, customer;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("FAKTURA", r.invoice); f("INDEKS", r.index); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving);
    f("NRDOK", r.issued); f("KLIENT", r.customer); f("ILOSC", r.quantity);
  }
};

// A position reserves while realised is below quantity. The list shows the full quantity: 10 with
// 4 realised appears as 10, not as the remaining 6.
struct ContractPosition {
  std::string contract, index, warehouse, reserving;
  double quantity = 0, realised = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("UMOWA", r.contract); f("INDEKS", r.index); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving);
    f("ILOSC", r.quantity); f("ILZREAL", r.realised);
  }
};

// Supplies the customer of a contract's positions, which do not hold one themselves.
struct ContractHeader {
  std::string contract, customer;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("UMOWA", r.contract); f("KLIENT", r.customer);
  }
};

// Goods coming in, so the quantity is listed with a minus, 11 as -11. The line has the kind FA,
// the same as an invoice's, and no customer.
struct DeliveryPosition {
  std::string delivery, index, warehouse, reserving, issued;
  double quantity = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("DOSTAWA", r.delivery); f("SWW", r.index); f("MAGAZYN", r.warehouse); f("WSK_REZ", r.reserving);
    f("NRDOK", r.issued); f("ILOSC", r.quantity);
  }
};

class ReservingDocumentsTest : public ::testing::Test {
 protected:
  ReservingDocumentsTest() {
    // The sales modules' tables in the data set's directory.
    catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
    // Done before the tables are made, so that these data classes already lead to the data set's
    // directory when makeTable opens them.
    for (const char* dataClass : {"03_BA1", "03_BA2", "03_BA4"}) classes.set(dataClass, classes.directoryOf("04_BA0"));
    catalogue::catalogueState().fullModule = true;  // the sales sections
    // Made with the fields their keys name that the catalogue leaves to the sales modules.
    makeTable(37, "ILOSC N13.3");
    makeTable(38, "");
    makeTable(39, "INDEKS C20, RODZAJ C3, CENAJ N17.2");
    makeTable(41, "SWW C20, KLIENT C15, DATAZAK D8, MAGAZYN C3, ILOSC N13.3");
    // Of these six, numbers 1, 2 and 5 are listed for A1. Number 3 is not marked as reserving,
    // number 4 is marked but is an MM with a plus, and number 6 belongs to another index. Each
    // left-out row differs in quantity from the listed ones, so a wrong line is easy to recognise.
    for (const WorkingPosition& p : {WorkingPosition{"M", "  1", "A1", "T", "WZ", "-", "1", 2},
                                     WorkingPosition{"M", "  1", "A1", "T", "PZ", "+", "2", 3},
                                     WorkingPosition{"M", "  1", "A1", "N", "WZ", "-", "3", 7},
                                     WorkingPosition{"M", "  1", "A1", "T", "MM", "+", "4", 4},
                                     WorkingPosition{"M", "  2", "A1", "T", "RW", "-", "5", 5},
                                     WorkingPosition{"M", "  1", "B2", "T", "WZ", "-", "6", 6}})
      set.append(79, p);
    // Only position 1 gets a header; the lines of 2 and 5 therefore end without a customer.
    set.append(78, WorkingHeader{"M", "  1", "WZ", "-", "1", "K1"});
    set.append(37, InvoicePosition{"FV1", "A1", "  1", "T", "", "K2", 8});
    set.append(37, InvoicePosition{"FV2", "A1", "  1", "T", "WZ1", "K2", 9});  // issued: no longer reserves
    set.append(39, ContractPosition{"U1", "A1", "  2", "T", 10, 4});
    set.append(39, ContractPosition{"U2", "A1", "  2", "T", 10, 10});  // fully realised
    set.append(38, ContractHeader{"U1", "K3"});
    set.append(41, DeliveryPosition{"D1", "A1", "  1", "T", "", 11});
  }
  // Puts the extra fields in front of the catalogue's own and creates the table from the result.
  // The descriptor is a local copy, so the catalogue keeps its own definition. The fatal
  // assertions need a function returning void, and a failure leaves only this function: the
  // constructor goes on with its next step.
  static void makeTable(int number, const char* baseFields) {
    std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(number);
    ASSERT_TRUE(descriptor);
    std::vector<catalogue::FieldPattern> fields = catalogue::fieldsFromText(baseFields);
    fields.insert(fields.end(), descriptor->fields.begin(), descriptor->fields.end());
    descriptor->fields = std::move(fields);
    const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
    ASSERT_TRUE(catalogue::dbfOpen(catalogue::prepare(*descriptor), "APEC"));
  }

  testing::DataSetBuilder set;
};

// Turns each document into one text of warehouse, kind, number, quantity and customer, so that a
// failed comparison shows whole lines. The quantity is cut to an integer, so a fraction would go
// unnoticed and the test data keeps to whole numbers. The outer trim removes the blank left by a
// missing customer, as in "2 RW 5 5".
std::vector<std::string> lines(const std::vector<ReservingDocument>& documents) {
  std::vector<std::string> found;
  for (const ReservingDocument& d : documents)
    found.push_back(catalogue::rightTrimmed(catalogue::trimmed(d.warehouse) + " " + catalogue::trimmed(d.kind) + " " +
                                            catalogue::trimmed(d.document) + " " +
                                            std::to_string(static_cast<int>(d.quantity)) + " " +
                                            catalogue::trimmed(d.customer)));
  return found;
}

// The sources follow one another: working documents, invoices, contracts, deliveries. The
// comparison is of the whole list, so the order counts as well as the content. Issues keep their
// quantity and receipts are negated, which is why PZ 2 shows -3.
TEST_F(ReservingDocumentsTest, EveryReservingSourceOfTheIndexInEveryWarehouse) {
  const std::vector<std::string> found = lines(reservingDocuments("A1", ""));
  // Working documents in the order of their key (a receipt's sign "+" before "-").
  const std::vector<std::string> wanted{"1 PZ 2 -3", "1 WZ 1 2 K1", "2 RW 5 5", "1 FA FV1 8 K2", "2 UM U1 10 K3",
                                        "1 FA D1 -11"};
  EXPECT_EQ(found, wanted);
}

// The same list less the two lines of warehouse 2, RW 5 and contract U1. The order of the rest
// does not change.
TEST_F(ReservingDocumentsTest, AStockCardListsItsWarehouseOnly) {
  const std::vector<std::string> wanted{"1 PZ 2 -3", "1 WZ 1 2 K1", "1 FA FV1 8 K2", "1 FA D1 -11"};
  EXPECT_EQ(lines(reservingDocuments("A1", "  1")), wanted);
  EXPECT_TRUE(reservingDocuments("C3", "").empty());
}

// REZALL on the stock card of C3, which no document reserves: while
// another workstation holds the work table the user is told so; after it
// let go, that nothing reserves the product.
TEST_F(ReservingDocumentsTest, AWorkTableHeldElsewhereIsTold) {
  console::Console console(std::make_unique<console::HeadlessBackend>());
  const console::ConsoleScope consoleScope(console);
  StockCard card;
  card.warehouse = "  1";
  card.index = "C3";
  set.stockCard(card);
  catalogue::TableUse cards(kStockCardsTable, "");
  ASSERT_TRUE(cards);
  // REZALL is called without arguments, so the card has to be the current record of the selected
  // area. Both the selection and the move to the first record must come before the call.
  const table::AreaSelection selected(xbase::context().extension<table::WorkAreas>(), cards->area());
  cards->first();
  const std::string held = catalogue::polish("Nie można skasować zbioru roboczego;Prawdopodobnie zbiór używany z innego stanowiska");
  const std::string none = catalogue::polish("Brak dokumentów rezerwujących towar");
  {
    // Creates a work table on the same file, ROBREZ.DBF, and keeps it for as long as keep() runs.
    // The object must stay a named local, since a temporary would be gone before the wait began.
    const testing::HeldElsewhere other([](const testing::HeldElsewhere::Keep& keep) {
      const WorkTable work(501, "ROBR", "ROBREZ.DBF", {catalogue::charField("MAG", 3)});
      return work.valid() && keep();
    });
    xbase::functions().call("REZALL", xbase::ValueList{});
    // Compares the whole list of messages: a refused work table must not also lead to the message
    // that nothing reserves the product.
    EXPECT_EQ(set.dialogs().shown, std::vector<std::string>{held});
  }
  xbase::functions().call("REZALL", xbase::ValueList{});
  ASSERT_FALSE(set.dialogs().shown.empty());
  EXPECT_EQ(set.dialogs().shown.back(), none);
  // The first call's message is still in the list, so a count of 1 shows that the second call did
  // not repeat it.
  EXPECT_EQ(std::ranges::count(set.dialogs().shown, held), 1);
}

}  // namespace
}  // namespace gm::cards
