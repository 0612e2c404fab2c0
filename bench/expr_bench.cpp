// Throughput of compiled expressions as index keys and filters use them:
// evaluations per second over fields of an in-memory field source.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string_view>

#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/fake_field_source.h"
#include "platform/xbase/functions.h"

namespace gm::xbase {
namespace {

// A session with one area holding a stock card's key fields.
class KeySession {
 public:
  // The source is filled before the context gets a pointer to it; scope_, a member, is already
  // constructed when this body runs.
  KeySession() {
    fields_.addArea("KARTOTEKA", {
                                     {"UNIT", Value("szt")},
                                     {"MAG", Value("  1")},
                                     {"SWW", Value("1234-56  ")},
                                     {"NAZWA", Value("Sruba M8 ocynkowana 40 mm")},
                                     {"SYSTEM", Value::number(7, 2, 0)},
                                     {"STANAKT", Value::number(125.5, 12, 3)},
                                 });
    context_.setFieldSource(&fields_);
  }

 private:
  // Declaration order matters: destruction runs in reverse, so the scope ends before the context
  // it refers to, and the context before the fields it points to.
  testing::FakeFieldSource fields_;
  Context context_;
  ContextScope scope_{context_};
};

// Stops at the first missing name and marks the run as skipped; callers must return on false
// without evaluating.
bool haveFunctions(benchmark::State& state, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (!functions().find(name)) {
      state.SkipWithError("a function the expression calls is not registered");
      return false;
    }
  }
  return true;
}

void evaluateKey(benchmark::State& state, std::string_view text) {
  KeySession session;
  // Compiled once, outside the loop, so the timing covers evaluation alone.
  const ExpressionRef key = compile(text);
  for (auto _ : state) benchmark::DoNotOptimize(key->eval());
  state.SetItemsProcessed(state.iterations());
}

// With the session's fields the key is "szt  11234-56  ", padding kept.
void KeyConcat(benchmark::State& state) { evaluateKey(state, "UNIT+MAG+SWW"); }

void KeyUpperSubstrStr(benchmark::State& state) {
  // The first 11 characters, "Sruba M8 oc", are uppercased and joined to " 7", giving "SRUBA M8 OC
  // 7".
  if (haveFunctions(state, {"UPPER", "SUBSTR", "STR"})) evaluateKey(state, "UPPER(SUBSTR(NAZWA,1,11))+STR(SYSTEM,2,0)");
}

// "  1" occurs in the list and 125.5 exceeds 0, so both conditions hold.
void KeyFilter(benchmark::State& state) { evaluateKey(state, "MAG$\"  1|  2\" .AND. STANAKT>0"); }

void XRound(benchmark::State& state) {
  if (!haveFunctions(state, {"XROUND"})) return;
  // Built once; every iteration passes the same two values through a mutable span.
  ValueList args{Value::number(1234.5678, 0, 4), Value(2)};
  for (auto _ : state) benchmark::DoNotOptimize(functions().call("XROUND", std::span<Value>(args)));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(KeyConcat);
BENCHMARK(KeyUpperSubstrStr);
BENCHMARK(KeyFilter);
BENCHMARK(XRound);

}  // namespace
}  // namespace gm::xbase
