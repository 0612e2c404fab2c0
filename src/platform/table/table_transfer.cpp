/*
 * Copies records between the current area's table and a second one held open just for the call.
 * Both entry points take the current table, open the other through a scope object, and pass the
 * pair to one loop that walks the source and appends to the target. The condition is compiled and
 * the fields are paired once, before the loop starts.
 */
#include "platform/table/table_transfer.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/table/table_error.h"
#include "platform/xbase/operators.h"

namespace gm::table {
namespace {

using xbase::GenCode;

// A table opened in the first free area for a scope; the current area is
// left as it was.
class TemporaryArea {
 public:
  TemporaryArea(WorkAreas& areas, const std::string& path, bool exclusive)
      : areas_(areas), area_(areas.firstFree()), uncaught_(std::uncaught_exceptions()) {
    if (area_ == 0) failWith(tableError(GenCode::Limit, "no free work area", path));
    const int previous = areas.current();
    // use() is given no area number, so the new area is selected around it; the caller's selection
    // is back before a failed open is raised.
    areas.select(area_);
    OpenOptions options;
    options.path = path;
    options.alias = "__T" + std::to_string(area_);
    options.exclusive = exclusive;
    const bool opened = areas.use(options);
    areas.select(previous);
    if (!opened) failWith(tableError(GenCode::Open, "cannot open the table", path));
  }
  ~TemporaryArea() noexcept(false) {
    try {
      areas_.close(area_);
    } catch (...) {
      // A close error is raised only if no further exception has been in flight since
      // construction; throwing during unwinding would end the process.
      if (std::uncaught_exceptions() == uncaught_) throw;
    }
  }
  TemporaryArea(const TemporaryArea&) = delete;
  TemporaryArea& operator=(const TemporaryArea&) = delete;
  Table& table() const { return *areas_.table(area_); }

 private:
  WorkAreas& areas_;
  int area_;
  int uncaught_;
};

bool compatible(char a, char b) { return a == b || ((a == 'C' || a == 'M') && (b == 'C' || b == 'M')); }

std::uint32_t transfer(Table& from, Table& to, std::string_view forCondition) {
  const xbase::ExpressionRef condition = forCondition.empty() ? nullptr : xbase::compile(forCondition);
  std::vector<std::pair<int, int>> fields;  // target index, source index
  for (int target = 0; target < to.layout().fieldCount(); ++target) {
    const FieldDef& f = to.layout().field(target);
    const int source = from.layout().find(f.name);
    if (source >= 0 && compatible(f.type, from.layout().field(source).type)) fields.emplace_back(target, source);
  }
  std::uint32_t copied = 0;
  for (from.first(); from.valid(); from.next()) {
    if (condition && !xbase::truth(from.evaluate(*condition), "FOR")) continue;
    // Nothing here takes back earlier appends: a failure on the fifth record leaves four in the
    // target.
    if (!to.appendBlank()) failWith(tableError(GenCode::AppendLock, "cannot append a record", to.path()));
    for (const auto& [target, source] : fields) to.setField(target, from.field(source));
    if (from.deleted()) to.deleteRecord();
    if (to.shared()) to.unlockRecord(to.recno());
    ++copied;
  }
  to.flush();
  return copied;
}

}  // namespace

std::uint32_t appendFrom(WorkAreas& areas, const std::string& sourcePath, std::string_view forCondition) {
  Table& target = areas.requireCurrent();
  TemporaryArea source(areas, sourcePath, false);
  return transfer(source.table(), target, forCondition);
}

std::uint32_t copyTo(WorkAreas& areas, const std::string& targetPath, std::string_view forCondition) {
  Table& source = areas.requireCurrent();
  // The file has to exist before the temporary area can open it; opened exclusively, it skips the
  // loop's unlocking.
  WorkAreas::createTable(targetPath, source.layout().fields());
  TemporaryArea target(areas, targetPath, true);
  return transfer(source, target.table(), forCondition);
}

}  // namespace gm::table
