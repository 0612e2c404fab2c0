// The data set every business test starts from: a demo installation in a
// temporary directory (made by the same writer as `gm --make-demo`, with
// its users, one data set and every warehouse table created empty - made
// once per build of a test program and copied for each builder), a
// session context in which that data set is current, the module parameters
// at their defaults with the display widths and roundings of the pattern
// table, and a dialog port that records what is shown and answers Esc.
//
// Records are written through the business layer's typed records and
// field maps, each into its table opened through the catalogue:
//
//   DataSetBuilder set;
//   set.parameter("MKCKMCENA", "S").parameter("MKCMC", "2403");
//   set.product({.index = "A1", .name = "Śruba"}).stockCard({.warehouse = "  1", .index = "A1", .stock = 10});
//   set.document(DocumentSet::Working, header, {position1, position2});
//
// The context stays current for the builder's life, so the code under test
// runs in it. Tables are closed between writes. One thread.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/table_records.h"
#include "library/currencies/exchange_rates.h"
#include "platform/xbase/context.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "warehouse/cards/card_records.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/tools/service_tables.h"

namespace gm::testing {

// Makes the first data set of the installation under `root` the current
// context's (its class directories fixed for the catalogue).
void useFirstDataSet(const std::string& root);

// Gives the users of the installation under `root` whose identifier begins
// so the right to print in every module (`allowed`), or takes it away.
void allowPrinting(const std::string& root, const std::string& identifier, bool allowed = true);

// Appends a record to a catalogue table of the current context's data set
// (created when missing).
template <class Record>
void appendRecord(int table, const Record& record) {
  catalogue::TableUse use(table, "AP");
  if (!use) throw std::runtime_error("table " + std::to_string(table) + " did not open");
  catalogue::TableRecords<Record> rows(*use);
  const auto recno = rows.append(record);
  if (!recno) throw std::runtime_error("table " + std::to_string(table) + " refused a record");
  use->commit();
  use->unlockRecord(*recno);
}

// Makes the invoicing module's invoice table in the current context's
// data set as that module makes it: the catalogue's fields and the base
// fields its keys name (KLIENT, DATAFAK). The invoicing tables answer in
// the context from then on.
inline constexpr int kInvoicesTable = 36;
void makeInvoiceTable();

// A part line ("B", "C") of the service order `code` of 2026, in pieces.
documents::PartLine servicePart(const std::string& code, const std::string& index, double quantity);

// Writes the orders and part lines into the service module's tables in
// `folder` (the tables made when missing), from the current context.
void writeServiceTables(const std::string& folder, const std::vector<documents::ServiceOrder>& orders,
                        const std::vector<documents::PartLine>& parts);

class DataSetBuilder {
 public:
  DataSetBuilder();
  ~DataSetBuilder();
  DataSetBuilder(const DataSetBuilder&) = delete;
  DataSetBuilder& operator=(const DataSetBuilder&) = delete;

  xbase::Context& context() { return context_; }
  ScriptedDialogs& dialogs() { return dialogs_; }
  const std::string& root() const { return directory_.path(); }
  // A file of the data set's directory.
  std::string file(std::string_view name) const;

  // A module parameter (a public memory variable).
  DataSetBuilder& parameter(std::string_view name, xbase::Value value);

  // Records; the unit of stock cards and lots defaults to "M", a product's
  // goods flag to "T".
  DataSetBuilder& product(cards::ProductCard product);
  DataSetBuilder& stockCard(cards::StockCard card);
  DataSetBuilder& lot(cards::Lot lot);
  // A code of the rate codes table: kind letter + code, and its percentage.
  DataSetBuilder& rateCode(std::string_view kindAndCode, double percent);
  // A header and its positions, numbered from 1 and keyed and dated as the
  // header when they are not.
  DataSetBuilder& document(documents::DocumentSet set, const documents::DocumentHeader& header,
                           std::vector<documents::DocumentPosition> positions = {});
  // A numbering counter of a seven-character key (unit, warehouse, kind,
  // counter sign) holding `number`.
  DataSetBuilder& counter(std::string_view key, std::string_view number);
  DataSetBuilder& currency(std::string_view code, std::string_view name, std::string_view shortName);
  DataSetBuilder& rate(const currencies::ExchangeRate& rate);
  // The invoicing module's invoice table (makeInvoiceTable) in the data
  // set's directory.
  DataSetBuilder& invoiceTable();

  // Every record of a catalogue table in record-number order.
  template <class Record>
  std::vector<Record> records(int table) {
    std::vector<Record> all;
    catalogue::TableUse use(table, "");
    if (!use) return all;
    catalogue::RecordMap<Record> map(use->layout());
    for (std::uint32_t recno = 1; recno <= use->recordCount(); ++recno) {
      use->goTo(recno);
      all.push_back(map.read(*use));
    }
    return all;
  }

  // Appends a record to a catalogue table (created when missing).
  template <class Record>
  void append(int table, const Record& record) {
    appendRecord(table, record);
  }

 private:
  TempDir directory_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  ScriptedDialogs dialogs_;
};

}  // namespace gm::testing
