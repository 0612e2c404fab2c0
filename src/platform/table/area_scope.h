// Saved-and-restored state of the work areas for a scope: the current area
// and, in it, the table's controlling order and record. Routines that move
// around other areas declare one at the top so their caller finds its area
// as it left it.
//
// Restoring happens only when the same table (file and alias) is still open
// in that area. When the scope ends by an exception, a failure while
// restoring is dropped so the first error goes on; otherwise it is raised.
// Not thread-safe; lives on the stack of the session's thread.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "platform/table/work_areas.h"

namespace gm::table {

class SavedAreaState {
 public:
  explicit SavedAreaState(WorkAreas& areas)
      : areas_(areas), area_(areas.current()), uncaught_(std::uncaught_exceptions()) {
    if (Table* t = areas.currentTable()) {
      path_ = t->path();
      alias_ = t->alias();
      order_ = t->order();
      recno_ = t->eof() ? 0 : t->recno();  // 0: past the end again
    }
  }
  ~SavedAreaState() noexcept(false) {
    try {
      restore();
    } catch (...) {
      if (std::uncaught_exceptions() == uncaught_) throw;
    }
  }
  SavedAreaState(const SavedAreaState&) = delete;
  SavedAreaState& operator=(const SavedAreaState&) = delete;

 private:
  void restore() {
    areas_.select(area_);
    Table* t = areas_.table(area_);
    if (!t || path_.empty() || t->path() != path_ || t->alias() != alias_) return;
    if (order_ <= t->orderCount()) t->setOrder(order_);
    t->goTo(recno_);
  }

  WorkAreas& areas_;
  int area_;
  int uncaught_;
  std::string path_, alias_;
  int order_ = 0;
  std::uint32_t recno_ = 0;
};

}  // namespace gm::table
