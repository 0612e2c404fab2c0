#include "platform/table/table_rewrite.h"

#include "platform/native/file_names.h"
#include "platform/table/table_error.h"

namespace gm::table {

TableRewrite::TableRewrite(const std::string& tablePath) : table_(tablePath) {}

TableRewrite::~TableRewrite() {
  if (committed_) return;
  for (const native::SwapStep& step : steps_)
    if (!step.replacement.empty()) native::removeEntry(step.replacement);
}

native::File TableRewrite::create(const std::string& target) {
  native::File file;
  check(native::File::createTemporary(target, ".TMP", file), xbase::GenCode::Create, target);
  steps_.push_back({file.path(), target});
  return file;
}

void TableRewrite::add(const std::string& replacement, const std::string& target) {
  steps_.push_back({replacement, target});
}

void TableRewrite::remove(const std::string& target) { steps_.push_back({{}, target}); }

void TableRewrite::commit() {
  const native::IoStatus swapped = native::commitSwap(native::swapJournalOf(table_), steps_);
  // Whatever the outcome, the new files are in place, removed by the
  // swap's undoing, or left for the recovery: none is this rewrite's to
  // remove any more.
  committed_ = true;
  check(swapped, xbase::GenCode::Write, table_);
}

void TableRewrite::place(std::size_t step) {
  native::SwapStep& placed = steps_.at(step);
  check(native::renameEntry(placed.replacement, placed.target), xbase::GenCode::Write, placed.target);
  placed.replacement.clear();  // in place: no longer this rewrite's to remove
}

void recoverTableFiles(const std::string& tablePath) {
  checkOpen(native::recoverSwap(native::swapJournalOf(tablePath)), xbase::GenCode::Open, tablePath);
}

}  // namespace gm::table
