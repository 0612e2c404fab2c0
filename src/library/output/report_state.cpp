/*
 * Keeps the state a running report shares with its hooks: private variables found by name, one
 * cargo value per context, and the layout hooks of a suffix. A driver declares the variables
 * first, then startHookCancels() can read the start hook's answer from them. ReportHooks passes
 * the cargo to the hooks as last argument and takes back what they put there, while CargoScope
 * restores the outer report's cargo after a nested one.
 */
#include "library/output/report_state.h"

#include <algorithm>

#include "platform/xbase/context.h"

namespace gm::output {
namespace {

using xbase::Value;
namespace var = report_variable;

struct DriverCargo {
  explicit DriverCargo(xbase::Context&) {}
  Value cargo;
};

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

void declareSuffix(std::string_view suffix) {
  memvars().declarePrivate(var::kSuffix, Value(suffix));
  memvars().declarePrivate(var::kSuffixCopy, Value(suffix));
}

// Joins prefix and suffix to the hook's name; a null result marks a hook that call() skips.
const xbase::FunctionTable::Entry* hook(std::string_view prefix, std::string_view suffix) {
  return xbase::functions().find(std::string(prefix) + std::string(suffix));
}

}  // namespace

void ReportVariables::declarePrinted(std::string_view suffix) {
  declareSuffix(suffix);
  memvars().declarePrivate(var::kTarget, Value("D"));
  memvars().declarePrivate(var::kLine, Value(1));
  memvars().declarePrivate(var::kPage, Value(1));
  memvars().declarePrivate(var::kRecords, Value(0));
  // A blank is neither empty nor "R", so cancelled() stays false until a hook changes it.
  memvars().declarePrivate(var::kCancel, Value(" "));
}

// Declares no page or record variable: page() and records() then read a caller's visible one or
// fall back to 1 and 0. The line starts at 0 here, at 1 for printed output.
void ReportVariables::declarePreview(std::string_view suffix) {
  declareSuffix(suffix);
  memvars().declarePrivate(var::kTarget, Value("E"));
  memvars().declarePrivate("AILL", Value(1));
  memvars().declarePrivate("AILR", Value(18));
  memvars().declarePrivate("APOCZ", Value(5));
  memvars().declarePrivate("DL", Value(22));
  memvars().declarePrivate(var::kLine, Value(0));
  memvars().declarePrivate(var::kCancel, Value(" "));
}

int ReportVariables::number(const char* name, int fallback) {
  const Value value = variableValue(name);
  return value.isNumber() ? static_cast<int>(value.num()) : fallback;
}

void ReportVariables::setNumber(const char* name, double value) { memvars().assign(name, Value(value)); }

int ReportVariables::line() { return number(var::kLine, 1); }
void ReportVariables::setLine(int line) { setNumber(var::kLine, line); }
int ReportVariables::page() { return number(var::kPage, 1); }
void ReportVariables::setPage(int page) { setNumber(var::kPage, page); }
long ReportVariables::records() { return number(var::kRecords, 0); }
void ReportVariables::setRecords(long records) { setNumber(var::kRecords, static_cast<double>(records)); }

bool ReportVariables::onScreen() {
  const Value* target = memvars().find(var::kTarget);
  return target && target->isText() && target->str() == "E";
}

// A missing variable or one that is not text does not cancel.
bool ReportVariables::cancelled() {
  const Value* cancel = memvars().find(var::kCancel);
  return cancel && cancel->isText() && (cancel->str().empty() || cancel->str() == "R");
}

bool variableDefined(const char* name) { return memvars().exists(name); }

Value variableValue(const char* name) {
  const Value* value = memvars().find(name);
  return value ? *value : Value();
}

Value& reportCargo() { return xbase::context().extension<DriverCargo>().cargo; }

Value setReportCargo(Value value) {
  // The old value is moved out before the new one takes its place, so the caller receives it
  // whole.
  Value previous = std::move(reportCargo());
  reportCargo() = std::move(value);
  return previous;
}

// The cargo is saved but not cleared, so a nested report starts with the outer one's value until
// it sets its own.
CargoScope::CargoScope() : saved_(reportCargo()) {}
CargoScope::~CargoScope() { reportCargo() = std::move(saved_); }

// Binds to the cargo of the context current at construction, so the object must not outlive that
// context.
ReportHooks::ReportHooks(std::string_view suffix)
    : cargo_(reportCargo()),
      setUp_(hook("WGLO", suffix)),
      pageHeader_(hook("WNAG", suffix)),
      line_(hook("WLIN", suffix)),
      end_(hook("WKON", suffix)),
      screenHeader_(hook("ENAG", suffix)),
      screenLine_(hook("ELIN", suffix)) {}

// Takes at most three values, as the array has one more place for the cargo. pageHeader() fills
// places 0 to 2 with the cargo at 3; line() passes the cargo alone at 0.
void ReportHooks::call(const xbase::FunctionTable::Entry* hook, std::span<const Value> values) const {
  if (!hook) return;
  constexpr std::size_t kMostValues = 3;
  std::array<Value, kMostValues + 1> args;
  std::copy(values.begin(), values.end(), args.begin());
  const std::size_t cargo = values.size();
  const Value passed = cargo_;
  args[cargo] = passed;
  // The span ends at the cargo, so the hook sees no unused places as arguments.
  xbase::Args callArgs(std::span<Value>(args.data(), cargo + 1));
  hook->function(callArgs);
  // The hook's own assignment to its cargo parameter wins over the value
  // it found; SETCARGODR inside the hook counts when it left the
  // parameter alone.
  if (!args[cargo].sameAs(passed)) cargo_ = std::move(args[cargo]);
}

void ReportHooks::setUp() const { call(setUp_, {}); }

void ReportHooks::pageHeader(const Value& records, const Value& page, const Value& line) const {
  const Value values[] = {records, page, line};
  call(pageHeader_, values);
}

void ReportHooks::line() const { call(line_, {}); }
void ReportHooks::end() const { call(end_, {}); }
void ReportHooks::screenHeader() const { call(screenHeader_, {}); }

void ReportHooks::screenLine(int row) const {
  const Value values[] = {Value(row)};
  call(screenLine_, values);
}

// The result only tells whether the routine exists; what the routine itself returns is not passed
// on.
bool callIfDefined(std::string_view name, xbase::ValueList args) {
  const xbase::FunctionTable::Entry* entry = xbase::functions().find(name);
  if (!entry) return false;
  xbase::Args callArgs(args);
  entry->function(callArgs);
  return true;
}

// An undefined name is passed over silently, and a value that is neither text nor block does
// nothing.
void runReportRoutine(const Value& routine, const std::string& reportName) {
  if (routine.isText()) {
    callIfDefined(routine.str());
  } else if (routine.isBlock()) {
    Value name(reportName);
    routine.block()->call(std::span<Value>(&name, 1));
  }
}

// Needs the cancel variable declared beforehand. Without a STARTWYDR hook the declared blank
// remains and the report goes on.
bool startHookCancels() {
  callIfDefined("STARTWYDR");
  if (!ReportVariables::cancelled()) return false;
  // An empty answer becomes "R", so later readers meet one form of cancelling.
  memvars().assign(var::kCancel, Value("R"));
  return true;
}

}  // namespace gm::output
