/*
 * Takes a snapshot of the current work area and plays it back later, with the snapshot and one
 * temporary index name held in the context's IndexState. A save replaces an earlier snapshot and a
 * restore uses it up, so a second restore only deals with the temporary index. The restore selects
 * the area, reopens its index files, then sets the order; the temporary file is erased last.
 */
#include "library/output/index_state.h"

#include <optional>
#include <vector>

#include "library/catalogue/temporary_indexes.h"
#include "library/catalogue/temporary_names.h"
#include "platform/native/directories.h"
#include "platform/native/print_file.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

struct SavedIndexes {
  int area = 0;
  int order = 0;
  std::vector<std::string> files;
};

struct IndexState {
  explicit IndexState(xbase::Context&) {}
  std::optional<SavedIndexes> saved;
  std::string temporaryIndex;
};

IndexState& state() { return xbase::context().extension<IndexState>(); }
table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

}  // namespace

void saveIndexState() {
  SavedIndexes saved;
  saved.area = areas().current();
  if (const table::Table* table = areas().currentTable()) {
    saved.order = table->order();
    saved.files = catalogue::openIndexNames();
  }
  state().saved = std::move(saved);
}

void restoreIndexState() {
  IndexState& current = state();
  if (current.saved) {
    const SavedIndexes saved = std::move(*current.saved);
    current.saved.reset();
    areas().select(saved.area);
    if (table::Table* table = areas().currentTable()) {
      catalogue::restoreIndexes(saved.files);
      // With order 3 saved but only two orders open again, 3 is out of range and the order stays
      // as restoreIndexes left it.
      if (saved.order <= table->orderCount()) table->setOrder(saved.order);
    }
  }
  if (!current.temporaryIndex.empty()) native::eraseFile(current.temporaryIndex);
  current.temporaryIndex.clear();
}

std::string reportTemporaryIndex() {
  IndexState& current = state();
  if (current.temporaryIndex.empty()) {
    catalogue::TemporaryFile file = catalogue::createTemporary("", ".NTX");
    // A failed create leaves the name empty, so the caller gets an empty text and the next call
    // tries again.
    if (file.status.ok()) current.temporaryIndex = file.stem + ".NTX";
  }
  return current.temporaryIndex;
}

}  // namespace gm::output
