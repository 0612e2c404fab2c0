#include "library/changes/change_functions.h"

#include "library/changes/change_register.h"
#include "platform/xbase/functions.h"

namespace gm::changes {

namespace {

using xbase::Args;
using xbase::Value;

Snapshot snapshotOf(const Value& value) {
  if (!value.isArray()) return std::nullopt;
  return value.array();
}

char operationOf(const Value& mode) {
  const std::string_view text = mode.strOr("");
  return text.empty() ? ' ' : static_cast<char>(text[0] & ~0x20);
}

}  // namespace

void registerChangeFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("ZMIAINI", [](Args&) { return Value(changeRegister().initialise()); }, Reach::Program);
  table.add("REJZMIA_START", [](Args& a) {
    Snapshot snapshot;
    const bool started = changeRegister().start(snapshot, operationOf(a[1]));
    if (a.size() > 0) a.ref(0) = snapshot ? Value::makeArray(*snapshot) : Value();
    return Value(started);
  }, Reach::Program);
  table.add("REJZMIA_END", [](Args& a) {
    ChangeList changes = changesFrom(a[1]);
    const bool ended = changeRegister().end(snapshotOf(a[0]), changes);
    if (a.size() > 1) a.ref(1) = changesValue(changes);
    return Value(ended);
  }, Reach::Program);
  table.add("REJZMIA_ZAP", [](Args& a) {
    changeRegister().record(changesFrom(a[0]), operationOf(a[1]));
    return Value();
  }, Reach::Program);
  table.add("ZAPRZ", [](Args& a) {
    const RowKey key{std::string(a[1].strOr("")), std::string(a[2].strOr("")), std::string(a[3].strOr("")),
                     rowText(a[4]), std::string(a[5].strOr("")), a[6].numOr(0)};
    changeRegister().append(changesFrom(a[0]), key);
    return Value();
  }, Reach::Program);
  table.add("REJMEMO", [](Args& a) {
    changeRegister().recordMemo(static_cast<int>(a[0].numOr(0)), std::string(a[1].strOr("")));
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::changes
