/*
 * Places two code blocks in variables, one to print and one to preview, which share a single path:
 * choose the type, choose the range, run the report, clean up. The range dialogs leave a temporary
 * index on the chosen table, and the report then runs through that table as they left it. Cleaning
 * up has a fixed order, because the index has to be let go before its file can be erased.
 */
#include "library/customers/customer_print.h"

#include <array>
#include <string>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_search.h"
#include "library/output/report_driver.h"
#include "library/output/screen_preview.h"
#include "library/screen/kit_support.h"
#include "platform/console/console.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/native_block.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using xbase::Value;

struct PrintType {
  const char* label;  // UTF-8
  int table;
  const char* suffix;
};

// The menu shows the entries in this order and its answer is turned into an index, so label, table
// and suffix must stay together. Conversations and contacts share suffixes and differ by table.
constexpr std::array<PrintType, 5> kTypes{{{"Klienci", kCustomersTable, "KL"},
                                           {"Rozmowy-skrót", kConversationsTable, "SKROT"},
                                           {"Rozmowy-opis", kConversationsTable, "OPIS"},
                                           {"Kontakty-skrót", kHistoryTable, "SKROT"},
                                           {"Kontakty-opis", kHistoryTable, "OPIS"}}};

// The type chosen, or none after Esc.
const PrintType* chooseType() {
  xbase::DialogPort* port = xbase::context().dialogPort();
  if (port == nullptr) return nullptr;
  std::vector<std::string> labels;
  for (const PrintType& type : kTypes) labels.push_back(polish(type.label));
  const int chosen = port->alert(polish("Wybierz typ wydruku:"), labels);
  // Answers count from 1: the fourth gives kTypes[3], "Kontakty-skrót". An answer outside the
  // list, such as after Esc, gives none.
  return chosen >= 1 && chosen <= static_cast<int>(kTypes.size()) ? &kTypes[static_cast<std::size_t>(chosen - 1)] : nullptr;
}

bool chooseRange(console::Console& console, const PrintType& type, table::Table& records) {
  return type.table == kCustomersTable ? searchCustomers(console, records, {}, true)
                                       : chooseCustomerRange(console, records);
}

void printOrPreview(bool preview, const std::string& name) {
  console::Console* console = console::currentConsole();
  // Each step is tried only if the one before gave something, so with no console the type is not
  // even asked for.
  const PrintType* type = console == nullptr ? nullptr : chooseType();
  table::Table* records = type == nullptr ? nullptr : catalogue::openedTable(type->table);
  if (records == nullptr) return;
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Declared outside the inner block, so the area and record come back last, after the table's own
  // orders.
  const table::SavedAreaState area(areas);
  const screen::RecordGuard record(*records);
  // The index lies beside the table: "data/KLIENCI.DBF" gives "data/szukrob.ntx". A path with no
  // slash gives the bare file name.
  const std::string range = records->path().substr(0, records->path().find_last_of('/') + 1) + "szukrob.ntx";
  bool confirmed = false;
  {
    // The end of this block restores the table's own orders and so releases the range's index;
    // erasing the file inside the block would hit an index still open.
    const catalogue::OrdersKept orders(*records);
    // The dialogs and the report driver work on the selected area.
    areas.select(records->area());
    confirmed = chooseRange(*console, *type, *records);
    const output::ReportRequest request{name, type->suffix, {}};
    if (confirmed && preview) output::browsePreview(request);
    if (confirmed && !preview) output::printRecords(request, Value(), name);
  }
  // The range's index is this report's own once the dialog was confirmed.
  if (confirmed) native::removeFile(range);
}

Value routine(bool preview) {
  // The flag is captured by value because the block runs long after this function has returned.
  // Called without arguments, it passes an empty report name.
  return Value(xbase::nativeBlock([preview](std::span<Value> args) {
    printOrPreview(preview, args.empty() ? std::string() : std::string(args[0].strOr("")));
    return Value();
  }));
}

}  // namespace

// Must run before the output chooser starts, in a routine that is still active while the chooser
// runs, since private variables end with the routine that owns them.
void declareCustomerPrintRoutines() {
  xbase::MemvarStore& vars = xbase::context().memvars;
  vars.declarePrivate("CZYM_DRUK", routine(false));
  vars.declarePrivate("CZYM_PRZEG", routine(true));
}

}  // namespace gm::customers
