/*
 * Makes the lock registry and the FLAGLOCKS switch callable by name from programs. The registered
 * functions unpack their arguments, fill in defaults for missing or mistyped ones and act on the
 * one registry that lockRegistry() gives, so state set by one call is seen by the next.
 * INITLOCKSDBF takes a different path: it reads a parameter, judges its text and leaves the answer
 * in a public variable as well as returning it.
 */
#include "library/catalogue/lock_registry_functions.h"

#include "library/catalogue/lock_loop.h"
#include "library/catalogue/lock_registry.h"
#include "library/catalogue/record_reuse.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

std::string text(const Value& value) { return std::string(value.strOr("")); }
long number(const Value& value) { return static_cast<long>(value.numOr(0)); }

// The LOGLOCKS parameter of the INI store, through its function when the
// session's layer has registered it.
std::string logLocksParameter() {
  const xbase::FunctionTable& functions = xbase::functions();
  // Without GETPARVAL the text is empty, so registryWanted() says no and FLAGLOCKS becomes false.
  if (!functions.find("GETPARVAL")) return {};
  return text(functions.call("GETPARVAL", xbase::ValueList{Value("LOGLOCKS")}));
}

void registerRegistryFunctions(xbase::FunctionTable& table) {
  table.add("OPENLOCKS", [](Args& a) { return Value(lockRegistry().open(a[0].strOr(""))); }, Reach::Program);
  table.add("CLOSELOCKS", [](Args&) {
    lockRegistry().close();
    return Value();
  }, Reach::Program);
  table.add("SETONLOCK", [](Args& a) {
    LockRegistry& registry = lockRegistry();
    // Called without a logical value, it sets the recording state to what it already is, so
    // nothing is switched by accident.
    return Value(registry.setRecording(a[0].logicalOr(registry.recording())));
  }, Reach::Program);
  table.add("GETLOCKMESSAGE", [](Args&) { return Value(lockRegistry().conflictMessage()); }, Reach::Program);
  table.add("CLEARLOCKMESSAGE", [](Args&) {
    lockRegistry().clearConflictMessage();
    return Value();
  }, Reach::Program);
  table.add("INITLOCKSDBF", [](Args&) { return Value(setLockFlag(logLocksParameter())); }, Reach::Program);
  table.add("BSETLOCKS", [](Args& a) {
    LockRegistry& registry = lockRegistry();
    // The first argument tells whether the lock attempt failed: false or missing records a lock
    // taken, true records a conflict.
    if (!a[0].logicalOr(false)) {
      registry.lockTaken(static_cast<int>(number(a[1])), text(a[2]), number(a[3]));
      return Value(true);
    }
    const std::string message = registry.lockFailed(static_cast<int>(number(a[1])), text(a[2]), number(a[3]));
    // The conflict message goes back through the fifth argument, so the size is tested before a
    // reference to it is taken.
    if (a.size() > 4) a.ref(4) = Value(message);
    return Value(true);
  }, Reach::Program);
  table.add("BUNSETLOCKS", [](Args& a) {
    lockRegistry().lockReleased(static_cast<int>(number(a[0])), text(a[1]), number(a[2]), a[3].logicalOr(false));
    return Value(true);
  }, Reach::Program);
}

}  // namespace

// One matching character anywhere is enough: "N;" counts as wanted, "N" does not.
bool registryWanted(std::string_view logLocks) { return logLocks.find_first_of("Tt;") != std::string_view::npos; }

bool setLockFlag(std::string_view logLocks) {
  const bool wanted = registryWanted(logLocks);
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePublic("FLAGLOCKS");
  memvars.assign("FLAGLOCKS", Value(wanted));
  return wanted;
}

void registerLockingFunctions(xbase::FunctionTable& table) {
  registerLockLoopFunctions(table);
  registerRecordReuseFunctions(table);
  registerRegistryFunctions(table);
}

}  // namespace gm::catalogue
