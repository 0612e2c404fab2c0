#include "platform/table/ntx_key.h"

#include "platform/table/table_error.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"

namespace gm::table {
namespace {

constexpr int kSubCodeDataType = 1020;

[[noreturn]] void failDataType(const xbase::Value& value, char keyType) {
  xbase::Error e = tableError(xbase::GenCode::DataType,
                              std::string("Data type error: a ") + value.typeLetter() + " value for a " + keyType + " key",
                              {});
  e.subCode = kSubCodeDataType;
  e.args = {value};
  failWith(std::move(e));
}

std::string fitted(std::string text, int length) {
  text.resize(static_cast<std::size_t>(length), ' ');
  return text;
}

// The classic numeric key: the number as STR(n, length, decimals) with its
// leading blanks turned into zeros. A negative number loses its sign (made
// a zero too) and every digit d becomes the byte 44 - d (',' for 0 down to
// '#' for 9): those bytes sort below '0', and a larger magnitude gives
// smaller bytes, so byte order is numeric order. The point stays.
std::string numericKey(double x, int length, int decimals) {
  std::string text = xbase::formatNumber(x, length, decimals);
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') text[i++] = '0';
  if (i < text.size() && text[i] == '-') {
    text[i] = '0';
    for (char& c : text)
      if (c >= '0' && c <= '9') c = static_cast<char>(',' - (c - '0'));
  }
  return text;
}

}  // namespace

std::string makeKey(const xbase::Value& value, const IndexDefinition& definition) {
  switch (definition.keyType) {
    case 'C':
      if (value.isText()) return fitted(value.str(), definition.keyLength);
      break;
    case 'N':
      if (value.isNumber()) return numericKey(value.num(), definition.keyLength, definition.keyDecimals);
      break;
    case 'D':
      if (value.isDate()) return fitted(xbase::toDtos(value.date()), definition.keyLength);
      break;
    case 'L':
      if (value.isLogical()) return fitted(value.logical() ? "T" : "F", definition.keyLength);
      break;
  }
  failDataType(value, definition.keyType);
}

void describeKey(const xbase::Value& sample, IndexDefinition& definition) {
  definition.keyDecimals = 0;
  if (sample.isText()) {
    definition.keyType = 'C';
    definition.keyLength = static_cast<int>(sample.str().size());
  } else if (sample.isNumber()) {
    definition.keyType = 'N';
    definition.keyLength = static_cast<int>(xbase::formatNumber(sample.number()).size());
    definition.keyDecimals = sample.number().decimals;
  } else if (sample.isDate()) {
    definition.keyType = 'D';
    definition.keyLength = 8;
  } else if (sample.isLogical()) {
    definition.keyType = 'L';
    definition.keyLength = 1;
  } else {
    failDataType(sample, definition.keyType);
  }
}

std::string makeSeekKey(const xbase::Value& value, const IndexDefinition& definition) {
  if (value.isText())
    return value.str().substr(0, static_cast<std::size_t>(definition.keyLength));
  return makeKey(value, definition);
}

}  // namespace gm::table
