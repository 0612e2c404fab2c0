#include "platform/table/table_creation.h"

#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/table/record_journal.h"
#include "platform/table/table_error.h"
#include "platform/table/table_paths.h"
#include "platform/table/work_areas.h"

namespace gm::table {
namespace {

using xbase::GenCode;

// The fresh names the table is written under; they go when the creation
// ends, leaving the files under their own names when they were placed.
struct DraftNames {
  explicit DraftNames(const std::string& table) : table(table), memo(native::withExtension(table, ".DBT")) {}
  ~DraftNames() {
    native::removeEntry(memo);
    native::removeEntry(table);
  }
  DraftNames(const DraftNames&) = delete;
  DraftNames& operator=(const DraftNames&) = delete;

  std::string table;
  std::string memo;
};

}  // namespace

bool createMissingTable(const std::string& path, const FieldList& fields) {
  const std::string file = tableFilePath(path, ".DBF");
  native::File claimed;
  check(native::File::createTemporary(file, ".DBF", claimed), GenCode::Create, file);
  const DraftNames draft(claimed.path());
  claimed.close();
  WorkAreas::createTable(draft.table, fields);
  // The memo file is placed first, so that the table never stands without
  // it. One found under its name while the table is missing was left by a
  // table that is gone: it is replaced.
  if (native::exactFileExists(draft.memo)) {
    const std::string memo = native::resolveCaseInsensitive(native::withExtension(file, ".DBT"));
    native::IoStatus placed = native::linkEntry(draft.memo, memo);
    if (placed.osCode == native::kOsFileExists) {
      if (native::exactFileExists(file)) return false;
      placed = native::renameEntry(draft.memo, memo);
    }
    check(placed, GenCode::Create, memo);
  }
  // Slots a killed writer left of a table of this name that is gone.
  if (!native::exactFileExists(file)) check(native::removeEntry(RecordJournal::pathOf(file)), GenCode::Create, file);
  const native::IoStatus linked = native::linkEntry(draft.table, file);
  if (linked.osCode == native::kOsFileExists) return false;
  check(linked, GenCode::Create, file);
  return true;
}

}  // namespace gm::table
