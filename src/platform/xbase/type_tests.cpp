/*
 * Tests what kind of value an argument is and registers these tests from one table of names and
 * predicates. Each predicate only answers true or false, so an unexpected kind gives false, not a
 * failure.
 */
#include "platform/xbase/functions.h"
#include "platform/xbase/utility.h"

#include <algorithm>

namespace gm::xbase {

// Text made up only of blanks, tabs and line ends counts as empty.
bool isNonEmptyText(const Value& v) {
  return v.isText() && std::any_of(v.str().begin(), v.str().end(), [](char c) {
           return c != ' ' && c != '\t' && c != '\r' && c != '\n';
         });
}

void registerTypeTestFunctions(FunctionTable& table) {
  struct TypeTest {
    const char* name;
    bool (*test)(const Value&);
  };
  // Lambdas without captures convert to plain function pointers, which lets the table be
  // constexpr.
  static constexpr TypeTest kTests[] = {
      {"ISCHAR", [](const Value& v) { return v.isText(); }},
      {"ISNUM", [](const Value& v) { return v.isNumber(); }},
      {"ISDATE", [](const Value& v) { return v.isDate(); }},
      {"ISARRAY", [](const Value& v) { return v.isArray(); }},
      {"ISOBJECT", [](const Value& v) { return v.isObject(); }},
      {"ISBLOCK", [](const Value& v) { return v.isBlock(); }},
      {"ISLOGIC", [](const Value& v) { return v.isLogical(); }},
      {"ISNIL", [](const Value& v) { return v.isNil(); }},
      {"ISNECHAR", isNonEmptyText},
  };
  // The lambda copies the predicate's pointer, so it does not depend on the loop variable.
  for (const TypeTest& t : kTests)
    table.add(t.name, [test = t.test](Args& args) { return Value(test(args[0])); }, Reach::Expressions);
}

}  // namespace gm::xbase
