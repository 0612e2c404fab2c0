// The session memory of remembered values: 50 slots holding any value,
// empty when the process starts, written at the end of the process to
// "LAST_TRC.CFG" in the current directory as typed text (the file is never
// read back; it shows what the last run remembered). The customer
// registers keep the customers table's catalogue number in slot 1 and the
// last customer code in slot 3.
//
// Session state (a context extension); the end of work calls
// saveTraceMemory(). Not thread-safe.
#pragma once

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

inline constexpr const char* kTraceFile = "LAST_TRC.CFG";

class TraceMemory {
 public:
  static constexpr int kSlots = 50;

  explicit TraceMemory(xbase::Context&) { clear(); }
  static TraceMemory& current();

  // TRACEINIT: the 50 slots emptied.
  void clear() { slots_.assign(kSlots, xbase::Value()); }
  // TRACESET: the value in the slot (1-based); slot 0 appends a slot.
  // Returns the slot used, or 0 for a slot out of range.
  int set(int slot, xbase::Value value);
  // TRACEGET: the slot's value; NIL when empty or out of range.
  xbase::Value get(int slot) const;
  // TRACEEXIST: whether a value is stored in the slot.
  bool holds(int slot) const { return !get(slot).isNil(); }

  const xbase::ValueList& slots() const { return slots_; }

 private:
  xbase::ValueList slots_;
};

// Writes the slots to "LAST_TRC.CFG"; false when the file cannot be written.
bool saveTraceMemory();

// TRACESET, TRACEGET, TRACEEXIST, TRACEINIT.
void registerTraceMemoryFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
