/*
 * Answers what a Value holds and how two values compare, and copies arrays in depth. It all rests
 * on the position of the active alternative in the variant: kind() turns it into a Kind, which
 * typeLetter() uses as an index.
 */
#include "platform/xbase/value.h"

namespace gm::xbase {

Value::Kind Value::kind() const {
  // The cases follow the order of the alternatives in data_. Char and Memo share alternative 1,
  // told apart by the memo flag.
  switch (data_.index()) {
    case 0: return Kind::Nil;
    case 1: return std::get<Text>(data_).memo ? Kind::Memo : Kind::Char;
    case 2: return Kind::Number;
    case 3: return Kind::Date;
    case 4: return Kind::Logical;
    case 5: return Kind::Array;
    case 6: return Kind::Block;
    default: return Kind::Object;
  }
}

char Value::typeLetter() const {
  // The letters must stay in the order of the enum Kind: Number is 3 and gives 'N'.
  static constexpr char kLetters[] = {'U', 'C', 'M', 'N', 'D', 'L', 'A', 'B', 'O'};
  return kLetters[static_cast<int>(kind())];
}

bool Value::sameAs(const Value& other) const {
  // The alternatives are compared, not the kinds, so a Char and a Memo with equal text are the
  // same.
  if (data_.index() != other.data_.index()) return false;
  if (isArray()) return arrayRef() == other.arrayRef();
  if (isBlock()) return block() == other.block();
  if (isObject()) return object() == other.object();
  if (isText()) return str() == other.str();
  if (isNumber()) return num() == other.num();
  if (isDate()) return date() == other.date();
  if (isLogical()) return logical() == other.logical();
  return true;
}

Value deepCopy(const Value& v) {
  if (!v.isArray()) return v;
  ValueList copy;
  copy.reserve(v.array().size());
  for (const Value& item : v.array()) copy.push_back(deepCopy(item));
  return Value::makeArray(std::move(copy));
}

std::string_view kindName(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::Nil: return "NIL";
    case Value::Kind::Char: return "Character";
    case Value::Kind::Memo: return "Memo";
    case Value::Kind::Number: return "Numeric";
    case Value::Kind::Date: return "Date";
    case Value::Kind::Logical: return "Logical";
    case Value::Kind::Array: return "Array";
    case Value::Kind::Block: return "Block";
    case Value::Kind::Object: return "Object";
  }
  return "Unknown";
}

}  // namespace gm::xbase
