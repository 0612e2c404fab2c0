/*
 * Builds data sets for tests from copies of a demo installation that is made once and kept as a
 * template. Each DataSetBuilder copies the template into its own directory, makes the first data
 * set current and then appends records through methods that return the builder, so that calls can
 * be chained. The free functions change the users of an installation or write the invoice and
 * service tables. They work on the current context and the catalogue's state, so a data set must
 * be in use before records are appended. Setup steps that fail throw std::runtime_error.
 */
#include "support/data_set_builder.h"
#include "support/user_levels.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "app/program_functions.h"
#include "library/catalogue/catalogue.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/table/area_scope.h"
#include "library/catalogue/open_api.h"
#include "library/currencies/rate_table.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/numbering.h"
#include "warehouse/demo/demo_installation.h"
#include "warehouse/module/display_widths.h"
#include "warehouse/module/module_parameters.h"

namespace gm::testing {
namespace {

// The catalogue number of the table that rateCode() appends to.
constexpr int kRateCodes = 75;

// A record of that table; fields() ties each member to its column name for the code that reads or
// writes records.
struct RateCode {
  std::string code;
  double percent = 0;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("PROCENT", r.percent);
  }
};

namespace fs = std::filesystem;

// An empty GM_TEST_TMP counts as unset and gives the system's temporary directory.
fs::path testDirectory() {
  const char* base = std::getenv("GM_TEST_TMP");
  return base && *base ? fs::path(base) : fs::temp_directory_path();
}

// The demo installation every data set is copied from. It is kept beside
// the tests' temporary directories under a name made of the test program
// and its build time, so that the test processes of one program make it
// once (a rebuilt program makes a new one and drops the old); it is made
// in a directory of its own and renamed into place, so no process copies a
// half-made one.
const std::string& installationTemplate() {
  // Worked out once in a process. When making the template throws, the variable stays
  // uninitialised and the next call tries again.
  static const std::string path = [] {
    const fs::path program = fs::read_symlink("/proc/self/exe");
    const std::string prefix = "data-set-" + program.filename().string() + "-";
    const fs::path ready =
        testDirectory() /
        (prefix + std::to_string(static_cast<unsigned long long>(fs::last_write_time(program).time_since_epoch().count())));
    // The folder QD marks a usable template; a directory without it is not taken.
    if (fs::exists(ready / "QD")) return ready.string();
    fs::create_directories(testDirectory());
    // The process id keeps processes that build at the same time out of each other's directory.
    // The name lies beside the final one, so that the rename stays within one file system.
    const fs::path building = ready.string() + ".making-" + std::to_string(::getpid());
    {
      // The context lives only in this block, so it is gone before the directory is renamed.
      xbase::Context context;
      xbase::ContextScope scope(context);
      if (!warehouse::makeDemoInstallation(building.string())) throw std::runtime_error("no demo installation");
    }
    std::error_code raced;
    // When another process was first, the target is a directory with contents and the rename
    // fails. That process's template is then used and the one built here is dropped.
    fs::rename(building, ready, raced);
    if (raced) fs::remove_all(building);
    for (const fs::directory_entry& old : fs::directory_iterator(testDirectory())) {
      const std::string name = old.path().filename().string();
      // Directories still being made are left alone, because another process may be filling them.
      if (name.starts_with(prefix) && old.path() != ready && name.find(".making-") == std::string::npos)
        fs::remove_all(old.path(), raced);
    }
    return ready.string();
  }();
  return path;
}

}  // namespace

// Tables 20 to 23 are open only while the data set is read. They are closed before the result is
// checked, so that they do not stay open when no data set is found.
void useFirstDataSet(const std::string& root) {
  catalogue::catalogueState().pathRoot = root;
  const std::vector<int> dataSetTables{20, 21, 22, 23};
  if (!catalogue::openTables(dataSetTables, "")) throw std::runtime_error("the data-set tables did not open");
  auto reading = session::readDataSet(1, 1, nullptr);
  for (int number : dataSetTables) catalogue::closeTable(number);
  if (!reading) throw std::runtime_error("no data set in the installation");
  session::DataSetState::current().makeCurrent(reading->record);
}

// The template must be copied before useFirstDataSet(), which reads its tables from the copy.
DataSetBuilder::DataSetBuilder() {
  app::registerProgramFunctions();
  dialogs_.whenEmpty = 0;
  fs::copy(installationTemplate(), directory_.path(), fs::copy_options::recursive);
  useFirstDataSet(directory_.path());
  context_.setDialogPort(&dialogs_);
  warehouse::declareModuleParameters();
  if (!warehouse::computeDisplayWidthsFromPatternTable()) throw std::runtime_error("no display widths");
}

// The body of a destructor runs before the members are destroyed, so the tables are closed while
// the context and the directory still exist.
DataSetBuilder::~DataSetBuilder() { catalogue::closeAnyTables(); }

std::string DataSetBuilder::file(std::string_view name) const {
  return directory_.path() + "/DANE/F01/" + std::string(name);
}

DataSetBuilder& DataSetBuilder::parameter(std::string_view name, xbase::Value value) {
  context_.memvars.declarePublic(name);
  context_.memvars.assign(name, std::move(value));
  return *this;
}

// The card is taken by value, so the default for an empty field is filled into a copy and the
// caller's card stays as it was. stockCard() and lot() do the same with the unit.
DataSetBuilder& DataSetBuilder::product(cards::ProductCard product) {
  if (product.goods.empty()) product.goods = "T";
  append(cards::kProductsTable, product);
  return *this;
}

DataSetBuilder& DataSetBuilder::stockCard(cards::StockCard card) {
  if (card.unit.empty()) card.unit = std::string(cards::kWarehouseUnit);
  append(cards::kStockCardsTable, card);
  return *this;
}

DataSetBuilder& DataSetBuilder::lot(cards::Lot lot) {
  if (lot.unit.empty()) lot.unit = std::string(cards::kWarehouseUnit);
  append(cards::kLotsTable, lot);
  return *this;
}

DataSetBuilder& DataSetBuilder::rateCode(std::string_view kindAndCode, double percent) {
  append(kRateCodes, RateCode{std::string(kindAndCode), percent});
  return *this;
}

// Every position gets the header's key, whatever it held, while its number and date are filled in
// only when empty. The count also runs over positions that bring their own number: if the second
// of three does, the third still gets positionNumber(3).
DataSetBuilder& DataSetBuilder::document(documents::DocumentSet set, const documents::DocumentHeader& header,
                                         std::vector<documents::DocumentPosition> positions) {
  const documents::SetTables tables = documents::tablesOf(set);
  append(tables.headers, header);
  int number = 0;
  for (documents::DocumentPosition& position : positions) {
    ++number;
    position.key = header.key;
    if (position.position.empty()) position.position = documents::positionNumber(number);
    if (position.date.empty()) position.date = header.date;
    append(tables.positions, position);
  }
  return *this;
}

// The key's text is split into unit, warehouse, kind and sign, which are stored as separate
// fields; the number is stored as the text given.
DataSetBuilder& DataSetBuilder::counter(std::string_view key, std::string_view number) {
  const documents::CounterKey k = documents::CounterKey::fromText(key);
  append(documents::kCountersTable,
         documents::NumberCounter{k.unit, k.warehouse, k.kind, std::string(1, k.sign), "N", std::string(number)});
  return *this;
}

DataSetBuilder& DataSetBuilder::currency(std::string_view code, std::string_view name, std::string_view shortName) {
  append(currencies::kCurrencyTable, currencies::CurrencyRecord{std::string(code), std::string(name), std::string(shortName)});
  return *this;
}

DataSetBuilder& DataSetBuilder::rate(const currencies::ExchangeRate& rate) {
  append(currencies::kRateTable, rate);
  return *this;
}

namespace {

// Changes the field of the users of the installation under `root` whose
// identifier begins so: `change` gives the new value from the old.
void changeUsers(const std::string& root, const std::string& identifier, const char* field,
                 const std::function<xbase::Value(const xbase::Value&)>& change) {
  constexpr int kUsersTable = 3;
  xbase::Context context;
  xbase::ContextScope scope(context);
  catalogue::catalogueState().pathRoot = root;
  if (!catalogue::openTable(kUsersTable, "")) throw std::runtime_error("the users table did not open");
  table::Table& users = *context.extension<table::WorkAreas>().table(kUsersTable);
  const int at = users.layout().find(field);
  // The identifier is compared as a beginning, so "KOW" changes both KOWAL and KOWALSKI, and an
  // empty one changes every user. When nobody matches, nothing is changed and no error is raised.
  for (users.first(); !users.eof(); users.skip(1))
    if (std::string(users.field(users.layout().find("IDENT")).strOr("")).starts_with(identifier)) {
      // The record is locked before it is written; a refused lock ends the whole change with an
      // exception.
      if (!users.lockRecord(users.recno())) throw std::runtime_error("the user was not locked");
      users.setField(at, change(users.field(at)));
    }
  users.commit();
  catalogue::closeTable(kUsersTable);
}

}  // namespace

// The old value is ignored: all 26 characters are replaced by the same digit.
void allowPrinting(const std::string& root, const std::string& identifier, bool allowed) {
  changeUsers(root, identifier, "WYDRUK",
              [allowed](const xbase::Value&) { return xbase::Value(std::string(26, allowed ? '1' : '0')); });
}

// Each module has one character in the text, and modules count from 1, so module must be at least
// 1 and level a single digit from 0 to 9. A text that is too short is first filled with spaces:
// level 2 for module 3 turns "1" into "1 2". The other modules' levels stay.
void setUserLevel(const std::string& root, const std::string& identifier, int module, int level) {
  changeUsers(root, identifier, "UPR", [module, level](const xbase::Value& levels) {
    std::string text(levels.strOr(""));
    text.resize(std::max(text.size(), static_cast<std::size_t>(module)), ' ');
    text[static_cast<std::size_t>(module - 1)] = static_cast<char>('0' + level);
    return xbase::Value(text);
  });
}

void makeInvoiceTable() {
  // The setting stays on after the call.
  catalogue::catalogueState().fullModule = true;
  std::optional<catalogue::TableDescriptor> invoices = catalogue::findTable(kInvoicesTable);
  if (!invoices) throw std::runtime_error("the invoices have no descriptor");
  // These two fields come first, and a descriptor's field of the same name is left out below, so
  // the type and width given here win. The descriptor's other fields follow in their own order.
  std::vector<catalogue::FieldPattern> fields = catalogue::fieldsFromText("KLIENT C15, DATAFAK D8");
  for (const catalogue::FieldPattern& field : invoices->fields)
    if (std::none_of(fields.begin(), fields.end(), [&](const auto& f) { return f.name == field.name; }))
      fields.push_back(field);
  invoices->fields = std::move(fields);
  const table::SavedAreaState areas(xbase::context().extension<table::WorkAreas>());
  if (!catalogue::dbfOpen(catalogue::prepare(*invoices), "APEC")) throw std::runtime_error("the invoices were not made");
}

DataSetBuilder& DataSetBuilder::invoiceTable() {
  catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
  // The directory class is set before the table is made, and from then on both classes name the
  // same directory.
  classes.set("03_BA1", classes.directoryOf("04_BA0"));
  makeInvoiceTable();
  return *this;
}

documents::PartLine servicePart(const std::string& code, const std::string& index, double quantity) {
  documents::PartLine line;
  line.year = "26";
  line.code = code;
  line.lineType = "B";
  line.partType = "C";
  line.index = index;
  line.quantity = quantity;
  line.unit = "szt";
  return line;
}

// The folder is handed over through the variable MEMPSERWIS, since the ServiceTable constructors
// take no path; it must be declared before they run.
void writeServiceTables(const std::string& folder, const std::vector<documents::ServiceOrder>& orders,
                        const std::vector<documents::PartLine>& parts) {
  xbase::context().memvars.declarePrivate("MEMPSERWIS", xbase::Value(folder));
  documents::ServiceTable orderTable(documents::ServiceTable::Which::Orders, true);
  documents::ServiceTable partTable(documents::ServiceTable::Which::Parts, true);
  // Both tables are checked before the first append, so when either fails to open no record is
  // written to the other.
  if (!orderTable || !partTable) throw std::runtime_error("the service tables did not open in " + folder);
  for (const documents::ServiceOrder& order : orders)
    catalogue::TableRecords<documents::ServiceOrder>(*orderTable).append(order, false);
  (*orderTable).commit();
  for (const documents::PartLine& part : parts)
    catalogue::TableRecords<documents::PartLine>(*partTable).append(part, false);
  (*partTable).commit();
}

}  // namespace gm::testing
