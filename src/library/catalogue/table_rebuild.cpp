#include "library/catalogue/table_rebuild.h"

#include <vector>

#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/temporary_names.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/table/block_writes.h"
#include "platform/table/table_rewrite.h"

namespace gm::catalogue {
namespace {

// Detaches the lock observer and shows every deleted record as hidden for
// the copy; both are put back at the end.
class CopySession {
 public:
  explicit CopySession(table::WorkAreas& areas)
      : areas_(areas), observer_(areas.lockObserver()), hideDeleted_(areas.hideDeleted()) {
    areas.setLockObserver(nullptr);
    areas.setHideDeleted(true);
  }
  ~CopySession() {
    areas_.setHideDeleted(hideDeleted_);
    areas_.setLockObserver(observer_);
  }
  CopySession(const CopySession&) = delete;
  CopySession& operator=(const CopySession&) = delete;

 private:
  table::WorkAreas& areas_;
  table::LockObserver* observer_;
  bool hideDeleted_;
};

void eraseFiles(std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) native::removeFile(path);
}

// The new table is this session's own until it takes the old one's name (a
// kill before leaves a file nobody opens), so its records go out in blocks.
void copyRecords(table::WorkAreas& areas, table::Table& source, int targetArea, const StructureChange& change,
                 const std::string& title) {
  table::Table& target = *areas.table(targetArea);
  table::BlockWrites blocks(target);
  std::vector<std::pair<int, int>> pairs;  // source field -> target field
  for (int i = 0; i < source.layout().fieldCount(); ++i) {
    int t = target.layout().find(source.layout().field(i).name);
    if (t >= 0) pairs.emplace_back(i, t);
  }
  Progress progress(polish("Reorganizacja zbioru.") + " " + title, source.recordCount());
  for (source.first(); !source.eof(); source.next()) {
    target.appendBlank();
    for (auto [from, to] : pairs) target.setField(to, source.field(from));
    if (!change.defaults.empty()) {
      table::AreaSelection inTarget(areas, targetArea);
      for (const auto& [field, block] : change.defaults) target.setField(field, xbase::evalBlock(xbase::Value(block)));
    }
    progress.step();
  }
  blocks.finish();
  target.commit();
}

// Holds the new files exclusively until they have the old names and this
// session reopens the table, so nobody opens them half-way.
class HeldFiles {
 public:
  void hold(const std::string& path) {
    native::File file;
    if (native::File::open(path, native::File::Access::ReadOnly, native::File::Share::Exclusive, file).ok())
      files_.push_back(std::move(file));
  }

 private:
  std::vector<native::File> files_;
};

}  // namespace

void rebuildByCopying(table::WorkAreas& areas, const OpenJob& job, const StructureChange& change) {
  const std::string prefix = polish("Błąd aktualizacj zbioru ") + job.tableName + ";";
  table::Table& source = *areas.table(job.area());
  const std::string tablePath = source.path();
  const std::string memoPath = native::resolveCaseInsensitive(native::withExtension(tablePath, ".DBT"));
  const std::string directory = tablePath.substr(0, tablePath.rfind('/') + 1);

  TemporaryFile temporary = createTemporary(directory, ".DBF");
  if (!temporary.status.ok()) throw OpenFailure(prefix, statusError(temporary.status));
  temporary.file.close();
  const std::string stem = temporary.stem;
  const std::string newTable = stem + ".DBF", newMemo = stem + ".DBT";

  int targetArea = 0;
  try {
    CopySession session(areas);
    table::WorkAreas::createTable(newTable, change.fields);
    table::AreaSelection restore(areas, job.area());
    areas.select(0);
    targetArea = areas.current();
    areas.use({newTable, "S_DBFOPEN", true, false});
    copyRecords(areas, source, targetArea, change, job.tableName);
    areas.close(targetArea);
  } catch (const xbase::RuntimeError& failure) {
    if (targetArea) areas.close(targetArea);
    eraseFiles({newTable, newMemo});
    throw OpenFailure(prefix, failure.error());
  }

  // The new files and the old ones' removals go in at once; the indexes
  // go as well, so that the next open builds them for the new record
  // numbers even if this process is killed before it does.
  table::TableRewrite rewrite(tablePath);
  HeldFiles held;
  held.hold(newTable);
  rewrite.add(newTable, tablePath);
  if (native::exactFileExists(newMemo)) {
    held.hold(newMemo);
    rewrite.add(newMemo, memoPath);
  } else if (native::exactFileExists(memoPath)) {
    rewrite.remove(memoPath);
  }
  for (const IndexEntry& index : job.descriptor.indexes)
    if (const std::string path = job.indexPath(index); native::exactFileExists(path)) rewrite.remove(path);
  try {
    rewrite.commit();
  } catch (const xbase::RuntimeError& failure) {
    areas.close(job.area());
    xbase::Error error;
    error.description = polish("Błąd zarządzania zbiorami roboczymi");
    error.osCode = failure.error().osCode;
    throw OpenFailure(prefix, error);
  }
  areas.close(job.area());
}

}  // namespace gm::catalogue
