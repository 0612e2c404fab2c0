// The dynamic value of the xBase runtime: what memory variables, field reads,
// expression results and typed serialisation hold.
//
// Kinds: NIL, C (text of PL852 bytes), M (memo text), N (a double carrying
// its display width and decimals), D (a date), L, A (an array shared by
// reference, as xBase arrays are), B (a compiled code block) and O (an
// object of the runtime, such as an error).
//
// Values are cheap to copy: arrays, blocks and objects are shared pointers.
// Not thread-safe beyond what shared_ptr gives: an array must not be changed
// by one thread while another reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/xbase/date.h"

namespace gm::xbase {

class Value;
using ValueList = std::vector<Value>;
using ArrayRef = std::shared_ptr<ValueList>;

// A number with the width and decimals xBase keeps beside it. width 0 means
// "not fixed": STR() then uses the default width of the value's size.
struct Number {
  double value = 0.0;
  int width = 0;
  int decimals = 0;
};

// A compiled code block: {|params| expressions}. Implemented by the
// expression compiler; native code may implement it too.
class Block {
 public:
  virtual ~Block() = default;
  virtual Value call(std::span<Value> args) const = 0;
  // The source text, "{|...| ...}" for compiled blocks; empty for native ones.
  virtual const std::string& text() const = 0;
};
using BlockRef = std::shared_ptr<const Block>;

// Objects of the runtime (error descriptions, file objects ...).
class Object {
 public:
  virtual ~Object() = default;
  virtual std::string_view className() const = 0;
};
using ObjectRef = std::shared_ptr<Object>;

class Value {
 public:
  enum class Kind : std::uint8_t { Nil, Char, Memo, Number, Date, Logical, Array, Block, Object };

  Value() = default;
  Value(std::string text) : data_(Text{std::move(text), false}) {}
  Value(std::string_view text) : data_(Text{std::string(text), false}) {}
  Value(const char* text) : data_(Text{std::string(text), false}) {}
  Value(double n) : data_(Number{n, 0, 0}) {}
  Value(int n) : data_(Number{static_cast<double>(n), 0, 0}) {}
  Value(long n) : data_(Number{static_cast<double>(n), 0, 0}) {}
  Value(long long n) : data_(Number{static_cast<double>(n), 0, 0}) {}
  Value(Number n) : data_(n) {}
  Value(Date d) : data_(d) {}
  Value(bool b) : data_(b) {}
  Value(ArrayRef a) : data_(std::move(a)) {}
  Value(BlockRef b) : data_(std::move(b)) {}
  Value(ObjectRef o) : data_(std::move(o)) {}

  static Value memo(std::string text) {
    Value v;
    v.data_ = Text{std::move(text), true};
    return v;
  }
  static Value number(double n, int width, int decimals) { return Value(Number{n, width, decimals}); }
  static Value makeArray(ValueList items = {}) { return Value(std::make_shared<ValueList>(std::move(items))); }

  Kind kind() const;
  // The xBase type letter of VALTYPE(): U C M N D L A B O.
  char typeLetter() const;

  bool isNil() const { return data_.index() == 0; }
  bool isText() const { return std::holds_alternative<Text>(data_); }  // C or M
  bool isChar() const { return isText() && !std::get<Text>(data_).memo; }
  bool isMemo() const { return isText() && std::get<Text>(data_).memo; }
  bool isNumber() const { return std::holds_alternative<Number>(data_); }
  bool isDate() const { return std::holds_alternative<Date>(data_); }
  bool isLogical() const { return std::holds_alternative<bool>(data_); }
  bool isArray() const { return std::holds_alternative<ArrayRef>(data_); }
  bool isBlock() const { return std::holds_alternative<BlockRef>(data_); }
  bool isObject() const { return std::holds_alternative<ObjectRef>(data_); }

  // Accessors; each requires the value to be of that kind.
  const std::string& str() const { return std::get<Text>(data_).text; }
  std::string& str() { return std::get<Text>(data_).text; }
  double num() const { return std::get<Number>(data_).value; }
  const Number& number() const { return std::get<Number>(data_); }
  Date date() const { return std::get<Date>(data_); }
  bool logical() const { return std::get<bool>(data_); }
  ValueList& array() const { return *std::get<ArrayRef>(data_); }
  const ArrayRef& arrayRef() const { return std::get<ArrayRef>(data_); }
  const BlockRef& block() const { return std::get<BlockRef>(data_); }
  const ObjectRef& object() const { return std::get<ObjectRef>(data_); }

  // Tolerant accessors for native functions: the value, or the fallback when
  // the value is of another kind.
  std::string_view strOr(std::string_view fallback) const { return isText() ? std::string_view(str()) : fallback; }
  double numOr(double fallback) const { return isNumber() ? num() : fallback; }
  bool logicalOr(bool fallback) const { return isLogical() ? logical() : fallback; }

  // Identity of shared parts (arrays, blocks, objects) or equality of the
  // rest; what "==" between arrays means in xBase.
  bool sameAs(const Value& other) const;

 private:
  struct Text {
    std::string text;
    bool memo = false;
  };
  std::variant<std::monostate, Text, Number, Date, bool, ArrayRef, BlockRef, ObjectRef> data_;
};

// A deep copy: nested arrays copied too (ACLONE).
Value deepCopy(const Value& v);

// The name of a kind for messages ("Character", "Numeric" ...).
std::string_view kindName(Value::Kind kind);

}  // namespace gm::xbase
