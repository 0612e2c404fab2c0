/*
 * Lets the user pick an order for the change register and browse it in that order. One table of
 * orders supplies the menu label, the index key and the search column, and the chosen position
 * also adjusts how the columns are shown. Everything borrowed for the run, meaning the navigation
 * keys, the work area, the open table, the index file and the date format, is held by local
 * objects whose destructors undo it on every way out.
 */
#include "library/screen/change_viewer.h"

#include <array>

#include "library/catalogue/system_tables.h"
#include "library/catalogue/temporary_names.h"
#include "library/changes/change_register.h"
#include "library/screen/alert.h"
#include "library/screen/register_run.h"
#include "library/screen/table_list.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"

namespace gm::screen {

namespace {

using xbase::Value;

// The search column is a 1-based position among the columns of viewerColumns and must be the one
// that shows the key.
struct ViewerOrder {
  const char* label;  // UTF-8
  const char* key;
  int searchColumn;
};

// viewerColumns tests these positions, 2 for the date and 3 for the field, so moving a row here
// means changing those tests too.
constexpr std::array<ViewerOrder, 5> kOrders = {{{"wg kartoteki", "NAZWAZB", 1},
                                                 {"wg użytkownika", "UZYTKC", 2},
                                                 {"wg daty", "DTOS(DATA_ZM)", 7},
                                                 {"wg pola", "POLE", 6},
                                                 {"wg symbolu", "SYMBOL", 3}}};

// In date order the date column shows the same DTOS text the index is built on, so that typed text
// can match the key; in the other orders it shows the plain date. The upper-case picture is set on
// the field column in field order alone.
std::vector<ListColumn> viewerColumns(std::size_t order) {
  const bool byDate = order == 2;
  const bool byField = order == 3;
  const std::array<std::pair<const char*, const char*>, 11> columns = {{{"Zb", "NAZWAZB"},
                                                                        {"Uz", "UZYTKC"},
                                                                        {"Symbol", "SYMBOL"},
                                                                        {"Mag.", "MAG"},
                                                                        {"Poz.", "POZYCJA"},
                                                                        {"Pole", "POLE"},
                                                                        {"Data", byDate ? "DTOS(DATA_ZM)" : "DATA_ZM"},
                                                                        {"Godz", "GODZ_ZM"},
                                                                        {"Przed", "PRZED"},
                                                                        {"Po", "PO"},
                                                                        {"Info", "INFO"}}};
  std::vector<ListColumn> list;
  for (const auto& [heading, expression] : columns)
    list.push_back(ListColumn{heading, Value(expression), byField && std::string(heading) == "Pole" ? "@!" : "", true, 0});
  return list;
}

// The register's navigation keys off for the viewer's time.
class NavigationOff {
 public:
  // The run is remembered, so the keys are bound again on the same object they were unbound from;
  // with no register running, nothing is done either way.
  NavigationOff() : run_(currentRegister()) {
    if (run_ != nullptr) run_->unbindNavigation();
  }
  ~NavigationOff() {
    if (run_ != nullptr) run_->bindNavigation();
  }
  NavigationOff(const NavigationOff&) = delete;
  NavigationOff& operator=(const NavigationOff&) = delete;

 private:
  RegisterRun* run_;
};

// The change table open in its area with the temporary order's file, both
// gone when the viewer ends.
class OpenChanges {
 public:
  OpenChanges(table::WorkAreas& areas, int area) : areas_(areas), area_(area), open_(changes::openChangeTable(area)) {}
  ~OpenChanges() {
    // The table is closed before its index file is erased, as it has that file in use until then.
    // The name is empty if no order was ever built.
    if (open_) areas_.close(area_);
    if (!index_.empty()) native::removeFile(index_);
  }
  OpenChanges(const OpenChanges&) = delete;
  OpenChanges& operator=(const OpenChanges&) = delete;

  // Must be true before orderedBy is called, which uses the area's table without checking it.
  bool open() const { return open_; }
  // Orders the rows by the key in a file of this session in the installation directory.
  table::Table& orderedBy(const std::string& key) {
    std::string directory = catalogue::installDirectory();
    // The separator is added only where it is needed, and an empty directory stays empty.
    if (!directory.empty() && directory.back() != '/') directory += '/';
    catalogue::TemporaryFile file = catalogue::createTemporary(directory, ".ntx");
    // The temporary file serves to reserve a name; it is closed so that createOrder can write the
    // index under that name.
    file.file.close();
    // Stored before the index is built, so the destructor erases the file even if building throws.
    index_ = file.stem + ".ntx";
    // Leaves this area current; the caller's area comes back through the SavedAreaState in
    // showChangeRegister.
    areas_.select(area_);
    table::Table& rows = *areas_.table(area_);
    rows.createOrder(table::OrderSpec(index_, key));
    return rows;
  }

 private:
  table::WorkAreas& areas_;
  int area_;
  bool open_;
  std::string index_;
};

}  // namespace

void showChangeRegister(console::Console& console) {
  // The order of these locals matters, since they are undone in reverse: the date format first,
  // then the table and its index, then the caller's area, and the navigation keys last.
  const NavigationOff keys;
  if (!native::fileExists(changes::changeTablePath())) return;
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::SavedAreaState caller(areas);
  // Taking a free area leaves the tables the caller has open undisturbed.
  OpenChanges changeTable(areas, areas.firstFree());
  if (!changeTable.open()) return;
  std::vector<DialogItem> items;
  for (std::size_t i = 0; i < kOrders.size(); ++i) items.push_back({codepage::pl852(kOrders[i].label), true, static_cast<int>(i) + 1});
  const int chosen = listDialog(console, "", items, 1, DialogOptions{});
  // Leaving the menu ends here, before any index is built.
  if (chosen <= 0) return;
  // Menu numbers start at 1 and the orders at 0: choosing the third entry gives position 2, the
  // date key and search column 7.
  const ViewerOrder& order = kOrders[static_cast<std::size_t>(chosen - 1)];
  table::Table& rows = changeTable.orderedBy(order.key);
  const xbase::SettingSaver<std::string> dateFormat(xbase::context().settings.dateFormat, "yyyy.mm.dd");
  TableListOptions options;
  options.columns = viewerColumns(static_cast<std::size_t>(chosen - 1));
  options.search.column = order.searchColumn;
  browseRecords(console, rows, options);
}

}  // namespace gm::screen
