/*
 * Closes batches of indexes on one background thread at a time.
 */
#include "platform/table/retired_orders.h"

#include <utility>

namespace gm::table {

void RetiredOrders::retire(std::vector<NtxIndex> orders) {
  // Assigning over a joinable std::thread calls std::terminate, so the earlier batch is joined
  // first.
  wait();
  if (orders.empty()) return;
  closing_ = std::thread([orders = std::move(orders)]() mutable {
    for (NtxIndex& order : orders) {
      try {
        order.close();
      } catch (...) {
        // A replaced file: nobody reads it again.
      }
    }
  });
}

void RetiredOrders::wait() {
  if (closing_.joinable()) closing_.join();
}

}  // namespace gm::table
