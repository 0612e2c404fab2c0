// The observer of lock attempts between processes. Every attempt to lock or
// unlock a record, the whole file, or to append (the append lock together
// with the new record's lock) is reported, whether it succeeded or not, so
// that a lock registry can record who holds what and say who holds a lock
// that could not be had.
//
// Attached per session with WorkAreas::setLockObserver; the observer must
// outlive its attachment. Called synchronously from the table engine, in the
// thread of the session; it must not move the reporting table's record
// pointer.
#pragma once

#include <cstdint>
#include <string_view>

namespace gm::table {

struct LockEvent {
  enum class Target { Record, File, Append };
  enum class Action { Lock, Unlock };
  Target target = Target::Record;
  Action action = Action::Lock;
  bool succeeded = false;
  int area = 0;                // work area of the table
  std::string_view table;      // full path of the DBF file
  std::uint32_t recno = 0;     // Record: the record; Append: the new record (0 when it failed); File: 0
};

class LockObserver {
 public:
  virtual ~LockObserver() = default;
  virtual void onLockEvent(const LockEvent& event) = 0;
};

}  // namespace gm::table
