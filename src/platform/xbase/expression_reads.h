// What a compiled expression reads, as far as its text tells: each name it
// reads (a field, or a memory variable where no field has the name) with its
// alias (upper case; empty for a plain name) - or `everything` when that
// cannot be known from the text: a macro, an alias computed at run time, a
// code block, an assignment, or a call of a function whose value is not
// made from its arguments alone (one that reads the clock, the record's
// state or fields by name). The session's settings, which operators and
// some functions read too, are not counted.
//
// Found by the expression parser; used by the table engine to know which
// changes of a record can reach an index key. Safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {

class Expression;

struct NamesRead {
  struct Name {
    std::string alias;
    std::string name;
  };
  std::vector<Name> names;
  bool everything = false;
};

// What the expression reads; everything for an expression this compiler
// did not make.
const NamesRead& namesRead(const Expression& expression);

}  // namespace gm::xbase
