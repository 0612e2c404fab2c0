/*
 * Converts a key's values to the text of their file and back. Escaping makes sure that a raw TAB
 * or line feed in the file is always structure and never content, so the parser can cut lines and
 * fields first and undo the escapes afterwards. Names and data change from PL852 to UTF-8 before
 * escaping and back after unescaping.
 */
#include "platform/native/values_file.h"

#include <cstdio>

#include "platform/codepage/unicode.h"

namespace gm::native {
namespace {

constexpr char kSeparator = '\t';

std::string escape(std::string_view pl852Text) {
  std::string out;
  // Working byte by byte is fine for UTF-8, since the bytes of a multi-byte character are all 0x80
  // or above and match no case here.
  for (char c : codepage::utf8FromPl852(pl852Text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
        // escaped as control bytes.
        if (static_cast<unsigned char>(c) < 0x20) {
          // Room for the backslash, the x, two digits and the closing zero.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The PL852 text of an escaped field; false when an escape is malformed.
bool unescape(std::string_view field, std::string& out) {
  std::string utf8;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      utf8 += field[i];
      continue;
    }
    // Steps on to the character after the backslash; a field that ends in a lone backslash is
    // malformed.
    if (++i == field.size()) return false;
    switch (field[i]) {
      case '\\': utf8 += '\\'; break;
      case 't': utf8 += '\t'; break;
      case 'n': utf8 += '\n'; break;
      case 'r': utf8 += '\r'; break;
      case 'x': {
        // Here i stands on the x and both digits must lie within the field. In "\x1F" i is 1 and
        // the size 4, so the digits at 2 and 3 fit and give 1 * 16 + 15 = 31.
        if (i + 2 >= field.size()) return false;
        const int high = hexDigit(field[i + 1]);
        const int low = hexDigit(field[i + 2]);
        if (high < 0 || low < 0) return false;
        utf8 += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default: return false;
    }
  }
  // Assigned only after the whole field was read, so a malformed one leaves out unchanged.
  out = codepage::pl852FromUtf8(utf8);
  return true;
}

// Checks the raw letter before parseValues casts it, so that no StoredType outside the four
// enumerators gets in.
bool isStoredType(char c) {
  for (StoredType t : {StoredType::Text, StoredType::Number, StoredType::Logical, StoredType::Date})
    if (c == static_cast<char>(t)) return true;
  return false;
}

}  // namespace

std::string formatValues(const std::vector<StoredValue>& values) {
  std::string out;
  for (const auto& v : values) {
    out += static_cast<char>(v.type);
    out += kSeparator;
    out += escape(v.name);
    out += kSeparator;
    out += escape(v.data);
    out += '\n';
  }
  return out;
}

std::vector<StoredValue> parseValues(std::string_view fileText) {
  std::vector<StoredValue> values;
  while (!fileText.empty()) {
    const std::size_t end = fileText.find('\n');
    const std::string_view line = fileText.substr(0, end);
    // Cuts the line off before it is examined, so that skipping a bad one still moves the loop
    // forward.
    fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
    // The name starts at index 2, behind the type letter and its TAB. In "C<TAB>Name<TAB>abc" this
    // finds index 6, giving a name of 4 characters and the data from 7. On a shorter line find
    // returns npos and does not throw.
    const std::size_t nameEnd = line.find(kSeparator, 2);
    if (line.size() < 2 || !isStoredType(line[0]) || line[1] != kSeparator || nameEnd == std::string_view::npos)
      continue;
    StoredValue v;
    v.type = static_cast<StoredType>(line[0]);
    // Both fields must unescape; otherwise the half-filled value is dropped with its line.
    if (unescape(line.substr(2, nameEnd - 2), v.name) && unescape(line.substr(nameEnd + 1), v.data))
      values.push_back(std::move(v));
  }
  return values;
}

}  // namespace gm::native
