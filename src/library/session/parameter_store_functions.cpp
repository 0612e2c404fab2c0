// The parameter store's functions by name: INITDEFPRMS, INITVALPRMS,
// READVALPRMS, GETPARVAL, GETPARLEVEL, SETPARVAL, UPDATEVALPRM,
// WRITEVALPRM, WRITEVALPRMS and VALPRNTOINI, on the current session's store.
#include "library/session/ini_file.h"
#include "library/session/parameter_store.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

ParameterStore& store() { return ParameterStore::current(); }

std::string text(const xbase::Value& value) { return std::string(value.strOr("")); }

// A data-set number given as a number or a text, as trimmed text.
std::string dataSetText(const xbase::Value& value) {
  return value.isNumber() ? numberText(value.number()) : std::string(trim(value.strOr("")));
}

}  // namespace

void registerParameterStoreFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Value;
  constexpr auto kProgram = xbase::Reach::Program;
  table.add("INITDEFPRMS", [](Args&) { store().initDefinitions(); return Value(); }, kProgram);
  table.add("INITVALPRMS", [](Args& args) { store().initValues(text(args[0])); return Value(); }, kProgram);
  table.add("READVALPRMS", [](Args& args) {
    store().readValues(text(args[0]), dataSetText(args[1]));
    return Value();
  }, kProgram);
  table.add("GETPARVAL", [](Args& args) { return store().value(text(args[0])); }, kProgram);
  table.add("GETPARLEVEL", [](Args& args) { return Value(store().level(text(args[0]))); }, kProgram);
  table.add("SETPARVAL", [](Args& args) { return Value(store().setValue(text(args[0]), args[1])); }, kProgram);
  table.add("UPDATEVALPRM", [](Args& args) {
    return Value(store().updateValue(text(args[0]), text(args[1]), args[2]));
  }, kProgram);
  table.add("WRITEVALPRM", [](Args& args) { return Value(store().writeValue(text(args[0]), text(args[1]))); }, kProgram);
  table.add("WRITEVALPRMS", [](Args& args) { return Value(store().writeValues(text(args[0]))); }, kProgram);
  table.add("VALPRNTOINI", [](Args&) { return Value(store().adoptMachinePrinters()); }, kProgram);
}

}  // namespace gm::session
