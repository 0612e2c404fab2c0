// The repairs of the administration menu over real tables: the delivery
// number into PZ positions, the counter-document number of old MM
// documents, the WZ receiver from its invoice, customers' country codes and
// upper-case addresses, a supplier's symbol in the product cards; and the
// selection characters of the table-maintenance list.
#include <gtest/gtest.h>

#include "library/catalogue/catalogue_table.h"
#include "support/data_set_builder.h"
#include "warehouse/admin/repair_functions.h"
#include "warehouse/admin/table_maintenance.h"
#include "warehouse/documents/document_records.h"

namespace gm::admin {
namespace {

using documents::DocumentHeader;
using documents::DocumentPosition;
using documents::DocumentSet;
using xbase::Value;

// Builds documents and raw records, runs one repair and reads the touched column back with
// column(). The expected lists therefore follow the order in which a test added its records.
class RepairFunctions : public ::testing::Test {
 protected:
  static DocumentHeader header(const char* kind, const char* sign, const char* number, const char* invoice,
                               xbase::Date date = xbase::Date::fromYmd(2026, 3, 1)) {
    DocumentHeader h;
    h.key.warehouse = "  1";
    h.key.kind = kind;
    h.key.sign = sign;
    h.key.number = number;
    h.invoice = invoice;
    h.date = date;
    return h;
  }
  static DocumentPosition position(const char* invoice) {
    DocumentPosition p;
    p.index = "A";
    p.invoice = invoice;
    return p;
  }
  // A record of a catalogue table with the fields by name.
  static void append(int table, std::initializer_list<std::pair<const char*, const char*>> fields) {
    catalogue::TableUse use(table, "AP");
    // A failed ASSERT leaves only this helper and not the test, so the table number is printed to
    // show which append went wrong.
    ASSERT_TRUE(use) << table;
    ASSERT_TRUE(use->appendBlank());
    for (const auto& [name, value] : fields) use->setField(use->layout().find(name), Value(value));
    use->commit();
    // Releases the new record, so that the repair under test can lock it.
    use->unlockAll();
  }
  // The trimmed texts of a field in record order.
  static std::vector<std::string> column(int table, const char* name) {
    std::vector<std::string> values;
    catalogue::TableUse use(table, "");
    // Record numbers start at 1. A table that does not open gives an empty list, so the comparison
    // in the test fails instead of the process.
    for (std::uint32_t recno = 1; use && recno <= use->recordCount(); ++recno) {
      use->goTo(recno);
      values.push_back(catalogue::trimmed(use->field(use->layout().find(name)).strOr("")));
    }
    return values;
  }

  testing::DataSetBuilder set_;
};

// The two changes are the blank position of PZ 1, which takes DST/1, and that of PZ 4, which takes
// DST/4. The position with INNA keeps its number, the WZ is of another kind, and PZ 3 has no
// number to give.
TEST_F(RepairFunctions, DeliveryNumbersGoIntoTheEmptyPositionsOfPzDocuments) {
  set_.document(DocumentSet::Approved, header("PZ", "+", "1", "DST/1"), {position(""), position("INNA")})
      .document(DocumentSet::Approved, header("WZ", "-", "2", "FV/2"), {position("")})
      .document(DocumentSet::Working, header("PZ", "+", "3", ""), {position("")})
      .document(DocumentSet::Working, header("PZ", "+", "4", "DST/4"), {position("")});
  EXPECT_EQ(fillDeliveryNumbers().changed, 2);
  // Table 77 holds the positions of the approved documents and 79 those of the working ones; the
  // repair covers both.
  EXPECT_EQ(column(77, "NRFAKTURY"), (std::vector<std::string>{"DST/1", "INNA", ""}));
  EXPECT_EQ(column(79, "NRFAKTURY"), (std::vector<std::string>{"", "DST/4"}));
}

// The dates sit on both sides of the limit: 31 December 2013 is still filled, 1 January 2014 is
// not. The WZ of 2012 is old enough but of the wrong kind.
TEST_F(RepairFunctions, OnlyMmDocumentsUpToTheEndOf2013TakeTheirCounterNumber) {
  set_.document(DocumentSet::Approved, header("MM", "-", "1", "MM/5", xbase::Date::fromYmd(2013, 12, 31)))
      .document(DocumentSet::Approved, header("MM", "-", "2", "MM/6", xbase::Date::fromYmd(2014, 1, 1)))
      .document(DocumentSet::Approved, header("WZ", "-", "3", "FV/1", xbase::Date::fromYmd(2012, 1, 1)));
  EXPECT_EQ(fillTransferNumbers().changed, 1);
  EXPECT_EQ(column(76, "NRDOKMM"), (std::vector<std::string>{"MM/5", "", ""}));
}

// Three documents show three outcomes: the first has no receiver and takes the invoice's, the
// second keeps its own JUZ, and the third names FV/9, which is not in the invoice table, and stays
// blank.
TEST_F(RepairFunctions, AWzTakesTheReceiverAndAskedThePayerOfItsInvoice) {
  set_.invoiceTable();
  append(36, {{"FAKTURA", "FV/1"}, {"ODBIORCA", "ODBIORCA1"}, {"KLIENT", "PLATNIK"}});
  DocumentHeader withReceiver = header("WZ", "-", "2", "FV/1");
  withReceiver.receiver = "JUZ";
  set_.document(DocumentSet::Approved, header("WZ", "-", "1", "FV/1"))
      .document(DocumentSet::Approved, withReceiver)
      .document(DocumentSet::Approved, header("WZ", "-", "3", "FV/9"));
  EXPECT_EQ(fillWzReceivers(false, false).changed, 1);
  EXPECT_EQ(column(76, "ODBIORCA"), (std::vector<std::string>{"ODBIORCA1", "JUZ", ""}));
  // With the first flag set the payer goes into OPIS. That changes both documents of FV/1,
  // including the one whose receiver was already there, hence 2 after the 1 above.
  EXPECT_EQ(fillWzReceivers(true, false).changed, 2);
  EXPECT_EQ(column(76, "OPIS"), (std::vector<std::string>{"PLATNIK", "PLATNIK", ""}));
  EXPECT_EQ(column(76, "ODBIORCA"), (std::vector<std::string>{"ODBIORCA1", "JUZ", ""}));
}

TEST_F(RepairFunctions, CustomersGetTheirCountryCodeAndUpperCaseAddresses) {
  // The literal is split because "d" is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  append(33, {{"KLIENT", "K1"}, {"MIASTO", "\x88\xa2" "dz"}, {"UE_KRAJ", "DE"}});  // "łódz" in PL852
  append(33, {{"KLIENT", "K2"}, {"GMINA", "gmina"}});
  append(244, {{"KOD_POCZ", "00-001"}, {"POWIAT", "powiat"}});
  // Only K2 is changed: a country already entered, as DE for K1, is kept, and a blank one becomes
  // PL.
  EXPECT_EQ(fillCountryCodes().changed, 1);
  EXPECT_EQ(column(33, "UE_KRAJ"), (std::vector<std::string>{"DE", "PL"}));
  const auto [customers, codes] = upperCaseAddresses();
  EXPECT_EQ(customers.changed, 2);
  EXPECT_EQ(codes.changed, 1);
  // Only records whose text really changes are counted, so a second run reports none.
  EXPECT_EQ(upperCaseAddresses().first.changed, 0);  // nothing left to change
  EXPECT_EQ(column(33, "MIASTO")[0], "\x9d\xe0" "DZ");  // "ŁÓDZ"
  EXPECT_EQ(column(33, "GMINA")[1], "GMINA");
  EXPECT_EQ(column(244, "POWIAT")[0], "POWIAT");
}

TEST_F(RepairFunctions, ASupplierSymbolIsChangedWhereverItStands) {
  append(71, {{"SWW", "A"}, {"DOSTAWCA", "DOST1"}});
  append(71, {{"SWW", "B"}});
  append(71, {{"SWW", "C"}, {"DOSTAWCA", "DOST1"}});
  // The symbol is passed with trailing blanks, as a field would give it, and still matches the
  // stored DOST1.
  EXPECT_EQ(changeSupplierSymbol("DOST1          ", "NOWY").changed, 2);
  EXPECT_EQ(column(71, "DOSTAWCA"), (std::vector<std::string>{"NOWY", "", "NOWY"}));
  EXPECT_EQ(changeSupplierSymbol("", "BRAK").changed, 1);  // an empty symbol: the products without a supplier
  EXPECT_EQ(column(71, "DOSTAWCA")[1], "BRAK");
}

// A group that the parameters leave out has an empty text and uses up no character. Group 13 is
// empty, for example, so group 12 has "7" and group 14 goes on with "8".
TEST_F(RepairFunctions, TableMaintenanceListTakesItsCharactersInTurn) {
  set_.parameter("MEMKM", Value("N")).parameter("MEMJO", Value("T")).parameter("MEMOP", Value("N"));
  set_.parameter("MEMARCH", Value("N")).parameter("MEMKL", Value("N"));
  const std::vector<TableGroup> groups = tableGroups();
  // Must stop the test on another size, because the groups are indexed up to 14 below.
  ASSERT_EQ(groups.size(), 18u);
  EXPECT_TRUE(groups[4].text.empty());  // no stock cards
  EXPECT_EQ(groups[6].text.substr(0, 2), "4 ");
  EXPECT_EQ(groups[6].tables, std::vector<int>{83});
  EXPECT_EQ(groups[7].text.substr(0, 2), "5 ");
  EXPECT_TRUE(groups[13].text.empty());  // no operation kinds
  EXPECT_EQ(groups[12].text.substr(0, 2), "7 ");  // after 6, with the archive and the customers left out
  EXPECT_EQ(groups[14].text.substr(0, 2), "8 ");
  EXPECT_EQ(groups[2].tables, (std::vector<int>{71, 83, 76, 77, 78, 79, 80, 90, 48, 54}));
}

}  // namespace
}  // namespace gm::admin
