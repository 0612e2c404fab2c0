#include "library/catalogue/table_rebuild.h"

#include <filesystem>
#include <vector>

#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/temporary_names.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"

namespace gm::catalogue {
namespace {

namespace fs = std::filesystem;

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

struct Move {
  std::string from, to;
};

void eraseFiles(std::initializer_list<std::string> paths) {
  std::error_code ec;
  for (const std::string& path : paths) fs::remove(path, ec);
}

void copyRecords(table::WorkAreas& areas, table::Table& source, int targetArea, const StructureChange& change,
                 const std::string& title) {
  table::Table& target = *areas.table(targetArea);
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
  target.commit();
}

// Applies the moves in order; on a failure undoes the done ones in reverse
// and returns the failure's status.
native::IoStatus applyMoves(const std::vector<Move>& moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    std::error_code ec;
    fs::rename(moves[i].from, moves[i].to, ec);
    if (!ec) continue;
    native::IoStatus failure{native::osCodeFromErrno(ec.value()), moves[i].from};
    for (std::size_t j = i; j-- > 0;) {
      fs::rename(moves[j].to, moves[j].from, ec);
      if (ec) break;
    }
    return failure;
  }
  return {};
}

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
  const std::string oldTableBackup = stem + ".$$F", oldMemoBackup = stem + ".$$T";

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

  std::vector<Move> moves{{tablePath, oldTableBackup}};
  const bool hadMemo = native::fileExists(memoPath);
  if (hadMemo) moves.push_back({memoPath, oldMemoBackup});
  moves.push_back({newTable, tablePath});
  if (native::fileExists(newMemo)) moves.push_back({newMemo, hadMemo ? memoPath : native::withExtension(tablePath, ".DBT")});
  const native::IoStatus moved = applyMoves(moves);
  areas.close(job.area());
  if (!moved.ok()) {
    eraseFiles({newTable, newMemo});
    xbase::Error error;
    error.description = polish("Błąd zarządzania zbiorami roboczymi");
    error.osCode = moved.osCode;
    throw OpenFailure(prefix, error);
  }
  eraseFiles({oldTableBackup, oldMemoBackup});
}

}  // namespace gm::catalogue
