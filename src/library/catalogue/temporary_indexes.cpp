/*
 * Builds, adds, closes and reopens index files on the table of the current work area, and
 * registers these operations as functions for programs. Both ways of building share one path that
 * removes the old file, shows the status line and runs the given step; the failures it catches are
 * shown to the user and come back as false. Closing one index means reopening the remaining list,
 * whose positions are the table's order numbers.
 */
#include "library/catalogue/temporary_indexes.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/index_build.h"
#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "platform/console/console.h"
#include "platform/table/table_paths.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Value;

// Saves the whole screen for a scope when a console is current.
class ScreenGuard {
 public:
  ScreenGuard() {
    if (console::Console* c = console::currentConsole()) saved_ = c->screen().save(console::Screen::kFull);
  }
  // The console is looked up again, since the one seen at construction may no longer be current;
  // without a console or a saved region nothing is restored.
  ~ScreenGuard() {
    if (console::Console* c = console::currentConsole(); c && saved_) c->screen().restore(*saved_);
  }
  ScreenGuard(const ScreenGuard&) = delete;
  ScreenGuard& operator=(const ScreenGuard&) = delete;

 private:
  std::optional<console::SavedRegion> saved_;
};

// Null when the area has no open table, which the callers test before using it.
table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

// The index file's Linux path, with ".NTX" when the name has no extension.
std::string indexPath(const TemporaryIndex& index) { return table::tableFilePath(hostPath(trimmed(index.file)), ".NTX"); }

table::OrderSpec orderSpec(const TemporaryIndex& index) {
  table::OrderSpec spec(indexPath(index), index.key, index.forCondition);
  spec.whileCondition = index.whileCondition;
  spec.next = index.next;
  spec.rest = index.rest;
  spec.descending = index.descending;
  spec.unique = index.unique;
  return spec;
}

void reportBuildFailure(const TemporaryIndex& index, const xbase::Error& error) {
  std::string text;
  if (!index.forCondition.empty()) text += "Warunek for: " + index.forCondition + " ";
  if (!index.whileCondition.empty()) text += "Warunek while: " + index.whileCondition + " ";
  ask(text + shownError(error), {});
}

// Runs the build step; false (after the message) when it fails.
template <typename Build>
bool build(const TemporaryIndex& index, Build&& step) {
  table::Table* table = currentTable();
  if (!table) return false;
  // Stands outside both try blocks, so the screen is put back after the status line and any
  // message, on success, failure or an exception not caught here.
  ScreenGuard screen;
  try {
    // The old file has to go before the step writes a new one; if that fails, the step is not run.
    eraseOldIndex(trimmed(index.file), indexPath(index), "");
  } catch (const OpenFailure& failure) {
    ask(failure.message(), {});
    return false;
  }
  showStatus(polish("Indeksowanie bieżącego zbioru") + "  " + polish("Indeks: ") + trimmed(index.file));
  try {
    step(*table, orderSpec(index));
    showStatus({});
    return true;
  } catch (const xbase::RuntimeError& failure) {
    // The status line is cleared before the message is shown.
    showStatus({});
    reportBuildFailure(index, failure.error());
    return false;
  }
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole text is the name.
std::string fileNameOf(const std::string& path) { return path.substr(path.rfind('/') + 1); }

}  // namespace

bool createIndexFile(const TemporaryIndex& index) {
  return build(index, [](table::Table& table, const table::OrderSpec& spec) { table.buildOrder(spec); });
}

// The order, record and order count are noted first because a failed build may leave the table
// elsewhere. They are put back just when the count is unchanged, so that the old order number
// still means the same index. Record 0 stands for a table that was at its end.
bool addIndex(const TemporaryIndex& index) {
  table::Table* table = currentTable();
  if (!table) return false;
  const int order = table->order();
  const std::uint32_t recno = table->eof() ? 0 : table->recno();
  const int count = table->orderCount();
  const bool built = build(index, [](table::Table& t, const table::OrderSpec& spec) { t.createOrder(spec); });
  if (!built && table->orderCount() == count && order <= count) {
    table->setOrder(order);
    table->goTo(recno);
  }
  return built;
}

// Closes the first open index whose full path or file name begins with `name`, in any letter case:
// "tmp" matches "/gm/TMP1.NTX". The file itself is not erased here.
bool dropIndex(std::string_view name) {
  table::Table* table = currentTable();
  if (!table || name.empty()) return false;
  std::vector<std::string> files = openIndexNames();
  const std::string wanted = codepage::upper(trimmed(name));
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (codepage::upper(files[i]).starts_with(wanted) || codepage::upper(fileNameOf(files[i])).starts_with(wanted)) {
      // Taken before the erase and the reopening, because the order number fits the full list
      // alone.
      const std::string controlling = table->order() > 0 ? files[static_cast<std::size_t>(table->order() - 1)] : "";
      files.erase(files.begin() + static_cast<std::ptrdiff_t>(i));
      restoreIndexes(files);
      // Positions shift after the erase: with three indexes and the third controlling, closing the
      // first makes it order 2. If the closed index was the controlling one, no path matches and
      // no order is set here.
      for (std::size_t j = 0; j < files.size(); ++j)
        if (files[j] == controlling) table->setOrder(static_cast<int>(j + 1));
      return true;
    }
  }
  return false;
}

std::vector<std::string> openIndexNames() {
  std::vector<std::string> names;
  if (table::Table* table = currentTable())
    for (int i = 1; i <= table->orderCount(); ++i) names.push_back(table->orderPath(i));
  return names;
}

// Files are opened in list order, so the first becomes order 1. An empty list just closes the open
// orders. On a failure the files opened so far stay open and the rest are not tried.
bool restoreIndexes(const std::vector<std::string>& files) {
  table::Table* table = currentTable();
  if (!table) return false;
  table->closeOrders();
  try {
    for (const std::string& file : files) table->openOrder(hostPath(trimmed(file)));
  } catch (const xbase::RuntimeError& failure) {
    ask(shownError(failure.error()), {});
    return false;
  }
  return true;
}

namespace {

TemporaryIndex indexFromArguments(const Args& args) {
  TemporaryIndex index;
  index.file = std::string(args[0].strOr(""));
  index.key = std::string(args[1].strOr(""));
  // The conditions are trimmed, so one made of blanks counts as none; the key keeps its blanks.
  index.whileCondition = trimmed(args[2].strOr(""));
  index.forCondition = trimmed(args[3].strOr(""));
  // Converting a negative double to an unsigned type is undefined, so it is raised to 0 first: -3
  // gives 0 and 10.7 gives 10.
  index.next = static_cast<std::uint32_t>(std::max(0.0, args[4].numOr(0)));
  index.rest = args[5].logicalOr(false);
  index.descending = args[6].logicalOr(false);
  index.unique = args[7].logicalOr(false);
  return index;
}

}  // namespace

void registerTemporaryIndexFunctions(xbase::FunctionTable& table) {
  constexpr auto program = xbase::Reach::Program;
  table.add("ADDINDEX", [](Args& args) { return Value(addIndex(indexFromArguments(args))); }, program);
  table.add("CRTINDEX", [](Args& args) { return Value(createIndexFile(indexFromArguments(args))); }, program);
  table.add("DELINDEX", [](Args& args) { return Value(dropIndex(args[0].strOr(""))); }, program);
  table.add("INFOIND", [](Args&) {
    xbase::ValueList names;
    for (std::string& name : openIndexNames()) names.emplace_back(std::move(name));
    return Value::makeArray(std::move(names));
  }, program);
  table.add("LASTINDEX", [](Args&) { return Value(static_cast<int>(openIndexNames().size())); }, program);
  table.add("RESTIND", [](Args& args) {
    // Refused before restoreIndexes runs, so a wrong argument leaves the open indexes alone.
    if (!args[0].isArray()) return Value(false);
    std::vector<std::string> files;
    for (const Value& file : args[0].array()) files.emplace_back(file.strOr(""));
    return Value(restoreIndexes(files));
  }, program);
}

}  // namespace gm::catalogue
