/*
 * Maps a screen byte to its Unicode character: a table serves the bytes below 0x20, a constant
 * serves 0x7F, and the PL852 code page the others.
 */
#include "platform/console/glyphs.h"

#include "platform/codepage/unicode.h"

namespace gm::console {

namespace {

// Indexed by the byte itself, so each entry must keep its position.
constexpr char32_t kControlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
constexpr char32_t kHouse = 0x2302;  // 0x7F

}  // namespace

char32_t screenGlyph(unsigned char byte) {
  if (byte < 0x20) return kControlGlyphs[byte];
  if (byte == 0x7F) return kHouse;
  return codepage::toUnicode(codepage::CodePage::Pl852, byte);
}

void appendGlyphUtf8(std::string& out, unsigned char byte) { codepage::appendUtf8(out, screenGlyph(byte)); }

}  // namespace gm::console
