// Prices typed and proposed in the position form, end to end: a WZ whose
// purchase price is not offered gets its sale price from the product's
// level the parameters name, and shows its card's location at once; a
// repricing's new index and new price are checked in the form, and the
// working repricing shows and keeps the difference; under fixed prices the
// proposed price is passed over. The form's other fields as a clerk types
// them: the discount before the sale price, the extra attribute, the entry
// unit, the operation kind codes, the receiver's address and the customer's
// credit limit, also where the settlements' module is not installed.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "entry_session.h"
#include "working_documents.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/customer_checks.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/warehouses.h"

namespace gm::e2e {
namespace {

using catalogue::trimmed;
using console::key::Down;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Right;

class PriceEntryTest : public ::testing::Test {
 protected:
  // Products A1 (its level "D" at 4.80) with a card of 6 at 2.00 at
  // location R7 and C3 without a card, in warehouse 5, under average
  // prices; both also in boxes "OP" of 3.
  PriceEntryTest() {
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("S"));
    inDataSet(installation_.root(), [] {
      testing::appendRecord(documents::kWarehousesTable, documents::WarehouseRecord{"M  5", "", false});
      for (const char* index : {"A1", "C3"}) {
        cards::ProductCard product;
        product.index = index;
        product.goods = "T";
        product.levels = {1.5, 0, 0, 4.8, 0};
        product.unitOfMeasure = "SZT";
        product.otherUnits = {"OP", ""};
        product.otherFactors = {3, 0};
        testing::appendRecord(cards::kProductsTable, product);
      }
      cards::StockCard card{"M", "  5", "A1"};
      card.stock = card.month.openingQuantity = card.year.openingQuantity = 6;
      card.value = card.month.openingValue = card.year.openingValue = 12;
      card.price = 2;
      card.location = "R7";
      testing::appendRecord(cards::kStockCardsTable, card);
    });
  }

  std::vector<documents::DocumentPosition> workingPositions() {
    return liveRecords<documents::DocumentPosition>(installation_.root(),
                                                    documents::tablesOf(documents::DocumentSet::Working).positions);
  }

  std::vector<documents::DocumentHeader> workingHeaders() {
    return liveRecords<documents::DocumentHeader>(installation_.root(),
                                                  documents::tablesOf(documents::DocumentSet::Working).headers);
  }

  // From the main menu: the working register of the kind's line for
  // warehouse 5, a header added, its first `fieldsBefore` fields passed.
  static void headerUpToField(ProgramRun& run, const char* kindLine, int fieldsBefore) {
    for (const char* choice : {"3", "1", kindLine, "5"}) {
      run.type(choice);
      run.key(Enter);
    }
    run.type("D");  // "Dopisz"
    run.key(Enter);
    for (int i = 0; i < fieldsBefore; ++i) run.key(Enter);
  }

  // The header's last field left: "Czy poprawnie?" answered, the first
  // position up to its operation kind for A1.
  static void confirmedUpToOperationKind(ProgramRun& run) {
    run.key(Enter);  // "Czy poprawnie?" - Tak
    run.key(Enter);  // the position number proposed
    run.key(Enter);  // no barcode
    run.type("A1");
    run.key(Enter);
  }

  // A header saved after `fieldsBefore` fields (the contractor typed when
  // given), the first position up to its quantity for A1.
  static void positionUpToQuantity(ProgramRun& run, const char* kindLine, int fieldsBefore, const char* contractor) {
    headerUpToField(run, kindLine, fieldsBefore);
    run.type(contractor);
    run.key(PgDn);
    confirmedUpToOperationKind(run);
    // Operation kind and accounts, then the code of a PZ, PW or WZ
    // position; a repricing ("6") has none.
    const int fields = std::string_view(kindLine) == "6" ? 3 : 4;
    for (int i = 0; i < fields; ++i) run.key(Enter);
  }

  // The position saved, the next one not wanted, the registers and menus
  // left and the end of work confirmed.
  static void saveAndLeave(ProgramRun& run) {
    run.key(PgDn);
    run.key(Enter);  // "Czy poprawnie?" - Tak
    for (int i = 0; i < 6; ++i) run.key(Esc);
    run.key(Enter);
  }

  // From an issue's last header field: the header saved, its position of
  // 5 of A1 (the card's price shown, not typed) at the sale price 20 - a
  // sale value of 100.00, whose credit limit warning is taken as a
  // snapshot - then saved, and everything left.
  static void issueWithASaleValueOf100(ProgramRun& run) {
    run.key(PgDn);
    confirmedUpToOperationKind(run);
    for (int i = 0; i < 4; ++i) run.key(Enter);  // operation kind, accounts and the sale code
    run.type("5");
    run.key(Enter);  // the quantity
    run.key(Enter);  // no discount per cent
    run.key(Enter);  // nor amount
    run.type("20");
    run.key(Enter);
    run.key(kSnapshot);
    run.key(Enter);
    saveAndLeave(run);
  }

  Installation installation_;
};

TEST_F(PriceEntryTest, AnIssueWithoutItsPurchasePriceIsProposedTheLevelsSalePrice) {
  setModuleParameters({{"MEMDWZCK", xbase::Value("N")}, {"MEMWZCENS", xbase::Value("D")}});
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "4", 3, "KL1");  // the number drawn, today, no consignment note
  run.type("2");
  run.key(Enter);
  run.key(kSnapshot);
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Cena sp.:             4,80")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Lokal.:R7")) << "the card's location shown with the index";
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 4.8);
}

TEST_F(PriceEntryTest, ARepricingsNewIndexAndPriceAreCheckedAndTheDifferenceShown) {
  setModuleParameters({{"MEMDPC", xbase::Value("T")}});  // the repricing in the kind menu
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "6", 1, "");  // the number drawn
  run.type("4");
  run.key(Enter);
  run.type("A1");  // the same index for less than its stock
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("C3");  // no card there, no product price: no new price
  run.key(Enter);
  run.key(Enter);
  run.key(kSnapshot);
  run.key(Enter);
  run.type("5.5");
  run.key(PgDn);
  run.key(kSnapshot);  // "Czy poprawnie?" over the values
  run.key(Enter);
  for (int i = 0; i < 6; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 3u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Indeks ten sam, a ilość różna od stanu akt.!")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Cena musi być różna od zera!")) << run.snapshots()[1];
  EXPECT_TRUE(holds(run.snapshots()[2], "Wartość:          14,00")) << run.snapshots()[2];
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u);
  EXPECT_DOUBLE_EQ(positions[0].price, 2);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 5.5);
  EXPECT_EQ(catalogue::trimmed(positions[0].extra).substr(0, 2), "C3");
}

TEST_F(PriceEntryTest, UnderFixedPricesTheProposedPriceIsPassedOver) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKCKMCENA", xbase::Value("E"));
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "3", 1, "");  // a PW: the number drawn
  run.type("3");
  run.key(Enter);  // the card's 2.00 proposed, its field passed
  run.key(Enter);  // no discount per cent
  run.key(Enter);  // nor amount
  run.type("7");   // into the sale price
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto positions = workingPositions();
  ASSERT_EQ(positions.size(), 1u) << run.screenText();
  EXPECT_DOUBLE_EQ(positions[0].price, 2);
  EXPECT_DOUBLE_EQ(positions[0].salePrice, 7);
}

TEST_F(PriceEntryTest, TheDiscountComesBeforeTheSalePriceAndTheExtraAttributeAfterTheRemark) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "2", 2, "DOST1");  // the number drawn, today
  for (const char* typed : {"10", "5", "12.5", "1", "8", "UWAGA"}) {
    run.type(typed);  // quantity, price, discount per cent and amount, sale price, remark
    run.key(Enter);
  }
  run.type("ZLEC7");
  run.key(kSnapshot);
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Up.%:12,50%")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "Info:ZLEC7")) << run.snapshots()[0];
  const auto saved = workingPositions();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_DOUBLE_EQ(saved[0].quantity, 10);
  EXPECT_DOUBLE_EQ(saved[0].price, 5);
  EXPECT_DOUBLE_EQ(saved[0].discountPercent, 12.5);
  EXPECT_DOUBLE_EQ(saved[0].discountAmount, 1);
  EXPECT_DOUBLE_EQ(saved[0].salePrice, 8);
  EXPECT_EQ(trimmed(saved[0].remark), "UWAGA");
  EXPECT_EQ(trimmed(saved[0].orderInfo), "ZLEC7");
}

TEST_F(PriceEntryTest, AnEntryUnitNotOfTheProductOffersItsUnitsAndTheQuantityFollowsTheChosenOne) {
  setDataSetParameter(installation_.root(), "kcmem.mem", "MKC_JM", xbase::Value("T"));
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  positionUpToQuantity(run, "2", 2, "DOST1");  // the number drawn, today
  run.type("XX");
  run.key(Enter);  // no unit of A1
  run.key(kSnapshot);
  run.key(Down);
  run.key(Enter);  // "OP", 3 each
  run.type("2");
  run.key(Enter);
  run.type("5");
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Jedn.   Przelicznik")) << run.snapshots()[0];
  const auto saved = workingPositions();
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(trimmed(saved[0].entryUnit), "OP");
  EXPECT_DOUBLE_EQ(saved[0].unitFactor, 3);
  EXPECT_DOUBLE_EQ(saved[0].quantity, 6);
}

TEST_F(PriceEntryTest, OperationKindCodesOfTheHeaderAndThePositionMustBeEntriesOfTheKind) {
  setModuleParameters({{"MEMOP", xbase::Value("T")}});
  inDataSet(installation_.root(), [] {
    testing::appendRecord(documents::kOperationKindsTable,
                          documents::OperationKindRow{"PZ", "+", "ZAK", "330", "401", "ZAKUP", "T"});
    testing::appendRecord(documents::kOperationKindsTable,
                          documents::OperationKindRow{"PZ", "+", "ZWR", "331", "402", "ZWROT", "N"});
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  headerUpToField(run, "2", 2);  // the number drawn, today
  run.type("DOST1");
  for (int i = 0; i < 5; ++i) run.key(Enter);  // the supplier, invoice, its value, order and remarks
  run.type("XYZ");
  run.key(Enter);  // no such default kind
  run.key(kSnapshot);
  run.key(Enter);
  run.type("ZWR");
  run.key(Enter);
  confirmedUpToOperationKind(run);
  run.type("XYZ");
  run.key(Enter);  // an administrator may add it
  run.key(kSnapshot);
  run.key(Right);
  run.key(Enter);  // "NIE": the code refused
  run.type("ZWR");
  run.key(Enter);  // its accounts taken
  run.key(Enter);
  run.key(Enter);
  run.type("2");
  run.key(Enter);
  run.type("5");
  saveAndLeave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Brak takiego kodu operacji!")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Brak takiego kodu operacji. Czy chcesz dopisac?")) << run.snapshots()[1];
  const auto header = workingHeaders();
  ASSERT_EQ(header.size(), 1u);
  EXPECT_EQ(trimmed(header[0].operationKind), "ZWR");
  EXPECT_EQ(trimmed(header[0].counterAccount), "331");
  const auto saved = workingPositions();
  ASSERT_EQ(saved.size(), 1u) << run.screenText();
  EXPECT_EQ(trimmed(saved[0].operationKind), "ZWR");
  EXPECT_EQ(trimmed(saved[0].counterAccount), "331");
  EXPECT_EQ(trimmed(saved[0].classFourAccount), "402");
  EXPECT_EQ(liveRecords<documents::OperationKindRow>(installation_.root(), documents::kOperationKindsTable).size(), 2u);
}

TEST_F(PriceEntryTest, AnIssuesCustomerAndReceiverShowTheirAddressesAndItsSaleValueIsWeighedAgainstTheCreditLimit) {
  setModuleParameters({{"MEMKL", xbase::Value("T")}, {"MEMLIMIT", xbase::Value(true)}});
  inDataSet(installation_.root(), [] {
    const catalogue::TableUse limits(documents::kCreditLimitsTable, "AP");  // none for ALFA
    for (const char* symbol : {"ALFA", "BETA"}) {
      customers::Customer c;
      c.symbol = symbol;
      c.name1 = std::string("FIRMA ") + symbol;
      c.postalCode = "26-600";
      c.town = symbol == std::string("BETA") ? "RADOM" : "KIELCE";
      c.street = "POLNA 1";
      c.receiver = true;
      testing::appendRecord(customers::kCustomersTable, c);
    }
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  headerUpToField(run, "4", 3);  // the number drawn, today, no consignment note
  run.type("ALFA");
  run.key(Enter);  // the customer found, also the receiver
  run.type("BETA");
  run.key(Enter);
  run.key(kSnapshot);  // the receiver's address under it
  issueWithASaleValueOf100(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "FIRMA ALFA")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "26-600 KIELCE")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[0], "26-600 RADOM POLNA 1")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Przekroczony limit kredytowy o     100,00 zl")) << run.snapshots()[1];
  const auto saved = workingPositions();
  ASSERT_EQ(saved.size(), 1u) << run.screenText();
  EXPECT_DOUBLE_EQ(saved[0].salePrice, 20);
  EXPECT_EQ(trimmed(workingHeaders().at(0).receiver), "BETA");
}

// Without the settlements' module (no credit limits, no payment documents)
// the checks of an issue's customer say nothing of the tables: no unpaid
// invoices, and the limit of a customer without limits, 0, is exceeded by
// the sale value.
TEST_F(PriceEntryTest, TheCustomerChecksOfAnIssueSayNothingOfTheSettlementsNotInstalled) {
  setModuleParameters(
      {{"MEMKL", xbase::Value("T")}, {"MEMLIMIT", xbase::Value(true)}, {"MEMZAPLA", xbase::Value(true)}});
  inDataSet(installation_.root(), [] {
    customers::Customer c;
    c.symbol = "ALFA";
    c.name1 = "FIRMA ALFA";
    c.receiver = true;
    testing::appendRecord(customers::kCustomersTable, c);
  });
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  headerUpToField(run, "4", 3);  // the number drawn, today, no consignment note
  run.type("ALFA");
  run.key(Enter);  // the customer found, also the receiver
  run.key(Enter);
  run.key(kSnapshot);
  issueWithASaleValueOf100(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 2u) << run.screenText();
  for (const std::string& shot : run.snapshots()) {
    EXPECT_FALSE(holds(shot, "Błąd otwarcia zbioru")) << shot;
    EXPECT_FALSE(holds(shot, "niezapłacone faktury")) << shot;
  }
  EXPECT_TRUE(holds(run.snapshots()[0], "FIRMA ALFA")) << run.snapshots()[0];
  EXPECT_TRUE(holds(run.snapshots()[1], "Przekroczony limit kredytowy o     100,00 zl")) << run.snapshots()[1];
  const auto saved = workingPositions();
  ASSERT_EQ(saved.size(), 1u) << run.screenText();
  EXPECT_DOUBLE_EQ(saved[0].salePrice, 20);
}

}  // namespace
}  // namespace gm::e2e
