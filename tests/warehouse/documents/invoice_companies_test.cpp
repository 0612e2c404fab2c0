// F3's invoice data sought through the invoicing tables of every company
// the user works in: a second data set of the installation, with its own
// invoice and code tables, answers for an invoice the current one lacks -
// but only for a user who may choose that data set.
#include <gtest/gtest.h>

#include <string>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "platform/native/directories.h"
#include "platform/table/work_areas.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/invoice_details.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using testing::DataSetBuilder;
using xbase::Value;

constexpr int kInvoices = 36, kInvoicingCodes = 213, kUsers = 3;
constexpr int kSetHeads = 20, kSetItems = 21, kSetClasses = 22;
constexpr int kScratchArea = 400;

struct CodeRow {
  std::string type, code, description;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("TYP", r.type), f("KOD", r.code), f("OPIS", r.description);
  }
};

void addRow(int table, const std::vector<std::pair<const char*, Value>>& fields) {
  catalogue::TableUse use(table, "AP");
  ASSERT_TRUE(use) << table;
  ASSERT_TRUE(use->appendBlank());
  for (const auto& [name, value] : fields) use->setField(use->layout().find(name), value);
  use->commit();
  use->unlockRecord(use->recno());
}

template <class Record>
void appendIn(int table, const std::string& directory, const Record& record) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  std::optional<catalogue::TableDescriptor> descriptor = catalogue::findTable(table);
  ASSERT_TRUE(descriptor) << table;
  descriptor->number = kScratchArea;
  catalogue::PrepareOptions options;
  options.path = directory;
  ASSERT_TRUE(catalogue::dbfOpen(catalogue::prepare(std::move(*descriptor), options), "APES")) << table;
  catalogue::TableRecords<Record> rows(*areas.table(kScratchArea));
  const auto recno = rows.append(record);
  ASSERT_TRUE(recno);
  areas.table(kScratchArea)->commit();
  areas.close(kScratchArea);
}

// The users' sets: set 1, or sets 1 and 2.
void allowSets(const char* sets) {
  catalogue::TableUse users(kUsers, "");
  ASSERT_TRUE(users);
  for (users->first(); !users->eof(); users->skip(1)) {
    ASSERT_TRUE(users->lockRecord(users->recno()));
    users->setField(users->layout().find("SETS"), Value(sets));
    users->commit();
    users->unlockRecord(users->recno());
  }
}

TEST(InvoiceCompaniesTest, AnotherCompanysInvoiceIsFoundOnlyWhereTheUserWorks) {
  for (const char* sets : {"1 2", "1"}) {
    SCOPED_TRACE(sets);
    DataSetBuilder set;
    catalogue::catalogueState().fullModule = true;  // the invoicing tables answer
    // Data set 2 of the demo's department keeps its invoicing in DANE\F02.
    const std::string directory = "\\DANE\\F02\\";
    ASSERT_TRUE(native::createDirectories(set.root() + "/DANE/F02"));
    addRow(kSetHeads, {{"SET", Value(2)}, {"NAME", Value("Druga firma")}, {"SYSTEMS", Value("5")},
                       {"SETGROUP", Value("DEMO")}});
    int classNumber = 100;
    for (const char* type : {"03_BA1", "04_KOD"}) {
      ++classNumber;
      addRow(kSetClasses, {{"CLASS", Value(classNumber)}, {"NAME", Value(type)}, {"TYPE", Value(type)},
                           {"PATH", Value(directory)}});
      addRow(kSetItems, {{"SET", Value(2)}, {"CLASS", Value(classNumber)}, {"TYPE", Value(type)}});
    }
    allowSets(sets);
    // The invoices with the fields the look-up and the table's orders read
    // (made so: the catalogue's pattern of the table cannot make it).
    {
      std::optional<catalogue::TableDescriptor> invoices = catalogue::findTable(kInvoices);
      ASSERT_TRUE(invoices);
      using catalogue::charField;
      invoices->fields = {charField("FAKTURA", 14),  catalogue::dateField("DATAFAK"), charField("KLIENT", 15),
                          charField("UMOWATYP", 1),  charField("UMOWA", 14),          charField("AKCW_DD", 14),
                          charField("ODBIORCA", 25), charField("FORMAZAP", 3),        charField("KOD_TRAN", 2),
                          charField("ODEBRAL", 30)};
      catalogue::TableDescriptor made = *invoices;
      made.number = kScratchArea;
      catalogue::PrepareOptions options;
      options.path = directory;
      ASSERT_TRUE(catalogue::dbfOpen(catalogue::prepare(made, options), "APE"));
      xbase::context().extension<table::WorkAreas>().close(kScratchArea);
    }
    appendIn(kInvoices, directory, InvoiceSaleTerms{"FV/7", "P", "K", "Ewa"});
    appendIn(kInvoicingCodes, directory, CodeRow{"F", "P", "Przelew 30 dni"});
    catalogue::closeAnyTables();
    DocumentHeader header;
    header.invoice = "FV/7";
    const InvoiceDetails details = invoiceDetails(header);
    const bool allowed = std::string(sets) == "1 2";
    EXPECT_EQ(details.payment, allowed ? "Przelew 30 dni" : "");
    EXPECT_EQ(details.transport, allowed ? "K" : "");
    EXPECT_EQ(details.receivedBy, allowed ? "Ewa" : "");
    EXPECT_EQ(xbase::context().extension<table::WorkAreas>().firstFree(), 1) << "every table closed again";
  }
}

}  // namespace
}  // namespace gm::documents
