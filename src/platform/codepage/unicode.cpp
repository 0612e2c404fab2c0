/*
 * Converts text between single-byte code pages and UTF-8 one character at a time, with the Unicode
 * code point as the middle step. Text that goes into a code page passes through fromUnicode(), and
 * whatever has no byte there becomes kReplacement. The other direction, through appendUtf8(),
 * needs no replacement because each table byte has a code point. Pure ASCII skips the tables in
 * recode() and pl852FromUtf8(), since its bytes mean the same in every page.
 */
#include "platform/codepage/unicode.h"

namespace gm::codepage {
namespace {

constexpr char kReplacement = '?';

// Decodes the UTF-8 sequence starting at text[pos] and advances pos past it.
// A malformed sequence (stray continuation byte, truncation, overlong form,
// surrogate, beyond U+10FFFF) yields nullopt and advances past its lead byte
// and the continuation bytes that belong to it.
std::optional<char32_t> decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int length = 0;
  char32_t cp = 0;
  // C0 and C1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 2;
    cp = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 3;
    cp = lead & 0x07;
  } else {
    return std::nullopt;
  }
  for (int i = 0; i < length; ++i) {
    // The byte that breaks the sequence is not consumed, so decoding resumes on it: C4 41 gives
    // one malformed sequence and then 'A'.
    if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return std::nullopt;
    // Each continuation byte adds six bits: C4 85 starts as 4, then 4 << 6 | 5 = 0x105.
    cp = (cp << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
  }
  // Indexed by the number of continuation bytes; E0 80 80 decodes to 0, below 0x800, and is
  // refused as overlong.
  const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
  if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

bool isAscii(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string recode(std::string_view text, CodePage from, CodePage to) {
  if (from == to || isAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = fromUnicode(to, toUnicode(from, static_cast<unsigned char>(c)));
    out += byte ? static_cast<char>(*byte) : kReplacement;
  }
  return out;
}

std::string utf8FromPl852(std::string_view pl852Text) {
  std::string out;
  // Two bytes per character is only a first guess; box-drawing characters take three, and the
  // string then grows by itself.
  out.reserve(pl852Text.size() * 2);
  for (char c : pl852Text) appendUtf8(out, toUnicode(CodePage::Pl852, static_cast<unsigned char>(c)));
  return out;
}

std::string pl852FromUtf8(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    auto cp = decodeUtf8(utf8, pos);
    // A malformed sequence and an unmapped character end alike, as one replacement each, not one
    // per byte.
    auto byte = cp ? fromUnicode(CodePage::Pl852, *cp) : std::nullopt;
    out += byte ? static_cast<char>(*byte) : kReplacement;
  }
  return out;
}

}  // namespace gm::codepage
