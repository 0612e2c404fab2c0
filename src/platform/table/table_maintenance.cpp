// Whole-table maintenance of a Table (exclusive use): pack, zap and
// reindex. Each writes the table's new files beside the old ones and swaps
// them in at once (table_rewrite.h): a process killed at any moment leaves
// the old table with its old indexes, or the new table with its new ones.
// A reindex leaves the table as it is, so its new indexes go in one by one.
#include "platform/table/dbf_copy.h"
#include "platform/table/table.h"
#include "platform/table/table_error.h"
#include "platform/table/table_rewrite.h"

namespace gm::table {

void Table::requireExclusive(const char* operation) {
  if (readOnly()) failWith(tableError(xbase::GenCode::ReadOnly, "table opened read-only", path()));
  if (shared()) {
    failWith(tableError(xbase::GenCode::Shared, std::string(operation) + " needs the table opened exclusively",
                        path()));
  }
}

void Table::pack() {
  requireExclusive("PACK");
  flush();
  TableRewrite rewrite(path());
  DbfCopy copy(rewrite.create(path()), dbf_.headerBytes(), record_.size());
  std::vector<NtxIndex> orders = buildOrderFiles(rewrite, scanKeys(&copy));
  native::File table = copy.finish();
  rewrite.commit();
  adoptFiles(std::move(table), native::File(), std::move(orders));
  first();
}

void Table::zap() {
  requireExclusive("ZAP");
  flush();
  TableRewrite rewrite(path());
  DbfCopy copy(rewrite.create(path()), dbf_.headerBytes(), record_.size());
  native::File memo;
  if (memo_.isOpen()) {
    memo = rewrite.create(memo_.path());
    MemoFile::writeEmpty(memo);
    check(memo.sync(), xbase::GenCode::Write, memo.path());
  }
  std::vector<EntryBuffer> none;
  for (int number = 1; number <= orders_.count(); ++number)
    none.emplace_back(orders_.at(number).index.definition().keyLength);
  std::vector<NtxIndex> orders = buildOrderFiles(rewrite, std::move(none));
  native::File table = copy.finish();
  rewrite.commit();
  adoptFiles(std::move(table), std::move(memo), std::move(orders));
  first();
}

void Table::reindex() {
  requireExclusive("REINDEX");
  flush();
  TableRewrite rewrite(path());
  std::vector<NtxIndex> orders = buildOrderFiles(rewrite, scanKeys(nullptr));
  std::vector<native::File> replaced;
  try {
    for (int number = 1; number <= orders_.count(); ++number) {
      rewrite.place(static_cast<std::size_t>(number - 1));
      replaced.push_back(swapOrder(number, std::move(orders[static_cast<std::size_t>(number - 1)])));
    }
  } catch (...) {
    settleSwap(std::move(replaced));  // the orders placed so far are the table's
    throw;
  }
  settleSwap(std::move(replaced));
  first();
}

// The swapped-in files carry the old names now.
void Table::adoptFiles(native::File table, native::File memo, std::vector<NtxIndex> orders) {
  const auto access = native::File::Access::ReadWrite;
  const auto share = native::File::Share::Exclusive;
  std::vector<native::File> replaced;
  if (table.isOpen()) {
    table.renamed(path());
    replaced.push_back(dbf_.adopt(std::move(table), access, share));
  }
  if (memo.isOpen()) {
    memo.renamed(memo_.path());
    replaced.push_back(memo_.adopt(std::move(memo), share));
  }
  for (int number = 1; number <= orders_.count(); ++number)
    replaced.push_back(swapOrder(number, std::move(orders[static_cast<std::size_t>(number - 1)])));
  settleSwap(std::move(replaced));
}

// The order's new index takes the old one's name and place; the old file
// comes back, still open.
native::File Table::swapOrder(int number, NtxIndex index) {
  NtxIndex& old = orders_.at(number).index;
  index.renamed(old.path());
  native::File replaced = old.release();
  old = withEntrySource(std::move(index));
  return replaced;
}

// The replaced files close in the background (freeing their pages takes a
// while); the table is positioned anew.
void Table::settleSwap(std::vector<native::File> replaced) {
  replacedFiles_.close(std::move(replaced));
  recno_ = 0;
  orderSynced_ = false;
}

}  // namespace gm::table
