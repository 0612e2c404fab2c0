// Index files a rewrite replaced (reindex, pack, zap), closed on a thread of
// their own: the close of a file whose name went to its successor lets the
// system free everything it cached of it, which takes a while for a big
// index and need not hold up the caller.
//
// Owned by a Table, which hands over the orders its rewrite replaced and
// waits for the closing before it closes itself (or retires more). A
// failure to close a replaced file is of no interest to anyone: it is
// dropped. The thread touches only the orders handed over.
#pragma once

#include <thread>
#include <vector>

#include "platform/table/ntx_index.h"

namespace gm::table {

class RetiredOrders {
 public:
  RetiredOrders() = default;
  ~RetiredOrders() { wait(); }
  RetiredOrders(const RetiredOrders&) = delete;
  RetiredOrders& operator=(const RetiredOrders&) = delete;

  // Closes the orders on a thread (after the ones retired before).
  void retire(std::vector<NtxIndex> orders);
  // Returns once every retired order is closed.
  void wait();

 private:
  std::thread closing_;
};

}  // namespace gm::table
