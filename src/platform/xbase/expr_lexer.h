// The tokens of xBase expression text, for the expression parser
// (expr_parser.cpp) only.
//
// tokenize() cuts the whole text at once. Keywords (.AND. .T. ...) are
// case-insensitive; names keep their spelling (the parser upper-cases them).
// A name with macro parts ("DS_&suf", "&pre.FIELD", "&name") is one
// MacroName token holding its pieces. A "[" opens a text literal unless it
// follows a name, "]" or ")", where it is a subscript. Malformed text throws
// SyntaxFault with the 0-based offset of the fault. Pure; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::xbase::expr {

struct SyntaxFault {
  int position;
  bool notPure = false;  // allowed only outside the pure mode
};

enum class Tok {
  End, Number, String, Name, MacroName, True, False,
  And, Or, Not,
  Plus, Minus, Star, Slash, Percent, Power,
  Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual, Dollar,
  Assign, PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign, PowerAssign,
  Increment, Decrement,
  LParen, RParen, LBracket, RBracket, LBrace, RBrace, Comma, Pipe, Arrow, At, MacroParen,
};

// One piece of a macro name: literal name characters, or the name of a
// variable whose text is put in its place.
struct MacroPiece {
  bool variable = false;
  std::string text;
};

struct Token {
  Tok kind = Tok::End;
  int position = 0;
  std::string text;  // names and text literals
  double number = 0;
  int decimals = 0;  // digits after the point of a number literal
  std::vector<MacroPiece> pieces;  // MacroName
};

// The tokens of the text, ending with one Tok::End.
std::vector<Token> tokenize(std::string_view text);

}  // namespace gm::xbase::expr
