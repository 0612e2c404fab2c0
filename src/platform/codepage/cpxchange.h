// Exchange of the Polish letters between the six letter tables of the
// system (CPXCHANGE): the quick conversion used for files other programs
// read, mail, and printers that cannot print Polish letters.
//
// Each table is a row of 20 bytes; position i of every row is the same
// character: positions 1-9 are ą ć ę ł ń ó ś ź ż, 10 and 11 the box-drawing
// ─ and │ of PL852 (an em dash and a vertical bar in Windows-1250), 12-20
// Ą Ć Ę Ł Ń Ó Ś Ź Ż. Only these 20 characters change; every other byte is
// copied. A byte that occurs more than once in a row (the accent marks of
// the overstrike row, z of the ASCII row) converts by its first position, so
// converting from those rows is lossy. Unlike recode() in unicode.h, the
// exchange never loses a character it does not know.
//
// Pure functions over static tables; safe from any thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::codepage {

// The rows, numbered as the callers number them.
enum class LetterRow : int {
  Windows1250 = 1,
  Pl852 = 2,
  Overstrike = 3,  // as a target: base letter, backspace, accent mark
  Ascii = 4,
  Iso8859_2 = 5,
  Mazovia = 6,
};

struct Exchanged {
  std::string text;
  // How many bytes the text grew: two per converted character when the
  // target is the overstrike row, otherwise 0.
  int growth = 0;
};

// Whether a number names one of the six rows.
bool isLetterRow(int row);

// The text with every character found in row `from` replaced by the
// character at the same position of row `to`. Both must be one of the six
// rows (a LetterRow made from a number checked with isLetterRow).
Exchanged exchangeLetters(std::string_view text, LetterRow from, LetterRow to);

}  // namespace gm::codepage
