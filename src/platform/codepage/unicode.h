// Unicode at the edges of the system: the PL852 text held everywhere inside
// is turned into UTF-8 for the terminal, the XML files and mail, and back;
// the UTF-8 Polish literals of the C++ source pass through pl852() before
// they are used as system text. The Windows-1250 and ISO-8859-2 tables serve
// exports and mail.
//
// Every code page is a full table of 256 bytes. Bytes 0x00-0x7F are ASCII in
// all three, control characters included: CR, LF, TAB, BS and ESC travel
// through files, printers and mail as themselves, so the DOS screen glyphs
// of 0x01-0x1F and 0x7F are not used. The five bytes Windows-1250 leaves
// undefined (81 83 88 90 98) map to the C1 control of the same value, as
// Windows does, so every table is a one-to-one map of 256 code points.
//
// Pure functions over static tables; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::codepage {

enum class CodePage { Pl852, Windows1250, Iso8859_2 };

// The Unicode code point of a byte of the code page.
char32_t toUnicode(CodePage page, unsigned char byte);

// The byte of the code page for a code point; nullopt when it has none.
std::optional<unsigned char> fromUnicode(CodePage page, char32_t codePoint);

// Text of one code page in another; a character the target lacks becomes '?'.
std::string recode(std::string_view text, CodePage from, CodePage to);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t codePoint);

// PL852 text as UTF-8.
std::string utf8FromPl852(std::string_view pl852Text);

// UTF-8 text as PL852; a character PL852 lacks and every malformed UTF-8
// sequence become '?'.
std::string pl852FromUtf8(std::string_view utf8);

// A UTF-8 literal of the C++ source as PL852 text: pl852("Wystąpił błąd").
// Pure ASCII costs one scan and a copy.
inline std::string pl852(std::string_view utf8) { return pl852FromUtf8(utf8); }

}  // namespace gm::codepage
