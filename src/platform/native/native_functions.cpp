#include "platform/native/native_functions.h"

#include <limits>
#include <string>

#include "platform/codepage/cpxchange.h"
#include "platform/native/file_functions.h"
#include "platform/native/processes.h"
#include "platform/native/registry.h"
#include "platform/xbase/functions.h"

namespace gm::native {
namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// Writes a result into an argument passed by reference, when it was passed.
void setReference(Args& args, std::size_t i, Value value) {
  if (i < args.size()) args.ref(i) = std::move(value);
}

std::string_view pathArg(const Args& args) { return args[0].strOr({}); }

// A whole-number argument; the fallback when it is no number or out of range.
int intArg(const Args& args, std::size_t i, int fallback) {
  if (!args[i].isNumber()) return fallback;
  const double n = args[i].num();
  return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max() ? static_cast<int>(n) : fallback;
}

// A registry function of the path alone.
template <auto function>
Value ofPath(Args& args) {
  return Value(function(pathArg(args)));
}

// CPXCHANGE(text, from row, to row, [@growth]).
Value exchangeLetters(Args& args) {
  const int from = intArg(args, 1, 0);
  const int to = intArg(args, 2, 0);
  setReference(args, 3, Value(0));
  if (!args[0].isText() || !codepage::isLetterRow(from) || !codepage::isLetterRow(to)) return args[0];
  auto exchanged = codepage::exchangeLetters(args[0].str(), static_cast<codepage::LetterRow>(from),
                                             static_cast<codepage::LetterRow>(to));
  setReference(args, 3, Value(exchanged.growth));
  return Value(std::move(exchanged.text));
}

// WIN_REGENUMKEY and WIN_REGENUMVALUE(path, index, @name).
template <auto enumerate>
Value enumerateNames(Args& args) {
  std::string name;
  const int result = enumerate(pathArg(args), intArg(args, 1, -1), name);
  if (result == 0) setReference(args, 2, Value(std::move(name)));
  return Value(result);
}

// WIN_REGREAD(path, [default]) and WIN_REGWRITE(path, value).
Value readValue(Args& args) { return registry::read(pathArg(args), args[1]); }
Value writeValue(Args& args) { return Value(registry::write(pathArg(args), args[1])); }

// GETPARENTPID(pid).
Value parentProcess(Args& args) { return Value(parentPid(intArg(args, 0, -1))); }

// INITPLSET(): the runtime always works in PL852, so there is nothing to set.
Value setPolishCodePage(Args&) { return Value(); }

// GETPROCESSESNT(): {pid 1, program file 1, ...}, padded with NIL to two
// elements per process id looked at.
Value processArray(Args&) {
  const ProcessList list = runningProcesses();
  xbase::ValueList items(2 * list.idsAsked);
  for (std::size_t i = 0; i < list.readable.size(); ++i) {
    items[2 * i] = Value(list.readable[i].pid);
    items[2 * i + 1] = Value(list.readable[i].programFile);
  }
  return Value::makeArray(std::move(items));
}

}  // namespace

void registerNativeFunctions(xbase::FunctionTable& table) {
  table.add("CPXCHANGE", exchangeLetters, Reach::Expressions);

  table.add("WIN_REGKEYEXIST", ofPath<registry::keyExists>, Reach::Program);
  table.add("WIN_REGKEYEMPTY", ofPath<registry::keyEmpty>, Reach::Program);
  table.add("WIN_REGCOUNTKEYS", ofPath<registry::countKeys>, Reach::Program);
  table.add("WIN_REGCOUNTVALUES", ofPath<registry::countValues>, Reach::Program);
  table.add("WIN_REGENUMKEY", enumerateNames<registry::enumKey>, Reach::Program);
  table.add("WIN_REGENUMVALUE", enumerateNames<registry::enumValue>, Reach::Program);
  table.add("WIN_REGREAD", readValue, Reach::Program);
  table.add("WIN_REGWRITE", writeValue, Reach::Program);
  table.add("WIN_REGDELVALUE", ofPath<registry::deleteValue>, Reach::Program);
  table.add("WIN_REGCLEARKEY", ofPath<registry::clearKey>, Reach::Program);

  table.add("GETPARENTPID", parentProcess, Reach::Program);
  table.add("GETPROCESSESNT", processArray, Reach::Program);
  table.add("INITPLSET", setPolishCodePage, Reach::Program);

  registerFileFunctions(table);
}

}  // namespace gm::native
