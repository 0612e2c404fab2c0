/*
 * Slot numbers are 1-based for callers and become vector indexes here, and a number out of range
 * is answered with 0 or NIL, not an error. The registered functions and the save all work on the
 * one TraceMemory of the current context, so a value set by one caller is seen by the others until
 * TRACEINIT.
 */
#include "library/session/trace_memory.h"

#include "platform/native/typed_file.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

// Anything but a number becomes 0, which appends in TRACESET and reads as NIL in TRACEGET.
// Fractions are cut, so 3.9 means slot 3.
int slotArgument(const xbase::Value& value) { return value.isNumber() ? static_cast<int>(value.num()) : 0; }

}  // namespace

TraceMemory& TraceMemory::current() { return xbase::context().extension<TraceMemory>(); }

int TraceMemory::set(int slot, xbase::Value value) {
  // After clear() the first append returns 51, and 51 is then a valid slot until the next clear().
  if (slot == 0) {
    slots_.push_back(std::move(value));
    return static_cast<int>(slots_.size());
  }
  if (slot < 0 || slot > static_cast<int>(slots_.size())) return 0;
  slots_[static_cast<std::size_t>(slot) - 1] = std::move(value);
  return slot;
}

xbase::Value TraceMemory::get(int slot) const {
  if (slot < 1 || slot > static_cast<int>(slots_.size())) return {};
  return slots_[static_cast<std::size_t>(slot) - 1];
}

bool saveTraceMemory() {
  return native::writeArray(kTraceFile, xbase::Value::makeArray(TraceMemory::current().slots()));
}

void registerTraceMemoryFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Value;
  table.add("TRACESET", [](Args& args) { return Value(TraceMemory::current().set(slotArgument(args[0]), args[1])); },
            xbase::Reach::Program);
  table.add("TRACEGET", [](Args& args) { return TraceMemory::current().get(slotArgument(args[0])); },
            xbase::Reach::Program);
  table.add("TRACEEXIST", [](Args& args) { return Value(TraceMemory::current().holds(slotArgument(args[0]))); },
            xbase::Reach::Program);
  table.add("TRACEINIT", [](Args&) {
    TraceMemory::current().clear();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::session
