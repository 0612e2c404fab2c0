/*
 * Cuts expression text into tokens in one pass from left to right. The loop in run() skips blanks,
 * notes the offset and lets read() choose a reader by the next character or two; the reader then
 * moves pos_ past what it took. The kind of the previous token is the only context carried from
 * one token to the next, and it decides what "[" means. Faults leave as exceptions, so a caller
 * gets either the whole list or nothing.
 */
#include "platform/xbase/expr_lexer.h"

#include <charconv>

namespace gm::xbase::expr {
namespace {

// Plain ASCII ranges, so the locale has no say and a byte above 127 is neither a digit nor a
// letter.
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }
char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Only `text` is folded, so upperWord must be upper case already.
bool equalsUpper(std::string_view text, std::string_view upperWord) {
  if (text.size() != upperWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (upperAscii(text[i]) != upperWord[i]) return false;
  return true;
}

// The operators spelled with punctuation, longest first so that "**=" wins
// over "**" and "*".
struct Spelling {
  std::string_view text;
  Tok kind;
};
// "[" and "." have no entry because read() handles them before it comes to this table.
constexpr Spelling kOperators[] = {
    {"**=", Tok::PowerAssign}, {"**", Tok::Power},       {"==", Tok::ExactEqual},  {"!=", Tok::NotEqual},
    {"<>", Tok::NotEqual},     {"<=", Tok::LessEqual},   {">=", Tok::GreaterEqual}, {":=", Tok::Assign},
    {"+=", Tok::PlusAssign},   {"-=", Tok::MinusAssign}, {"*=", Tok::StarAssign},  {"/=", Tok::SlashAssign},
    {"%=", Tok::PercentAssign}, {"^=", Tok::PowerAssign}, {"++", Tok::Increment},  {"--", Tok::Decrement},
    {"->", Tok::Arrow},        {"&(", Tok::MacroParen},  {"+", Tok::Plus},         {"-", Tok::Minus},
    {"*", Tok::Star},          {"/", Tok::Slash},        {"%", Tok::Percent},      {"^", Tok::Power},
    {"=", Tok::Equal},         {"#", Tok::NotEqual},     {"<", Tok::Less},         {">", Tok::Greater},
    {"$", Tok::Dollar},        {"!", Tok::Not},          {"(", Tok::LParen},       {")", Tok::RParen},
    {"]", Tok::RBracket},      {"{", Tok::LBrace},       {"}", Tok::RBrace},       {",", Tok::Comma},
    {"|", Tok::Pipe},          {"@", Tok::At},
};

// The dotted keywords.
constexpr Spelling kDotted[] = {
    {".T.", Tok::True}, {".F.", Tok::False}, {".Y.", Tok::True},   {".N.", Tok::False},
    {".AND.", Tok::And}, {".OR.", Tok::Or},  {".NOT.", Tok::Not},
};

class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  std::vector<Token> run() {
    std::vector<Token> tokens;
    for (;;) {
      skipBlanks();
      Token t;
      // Taken after the blanks are skipped, so it is the offset of the token's first character;
      // for the End token it is the length of the text.
      t.position = static_cast<int>(pos_);
      if (pos_ >= text_.size()) {
        tokens.push_back(std::move(t));
        return tokens;
      }
      // In "a[1][2]" both brackets follow a name or "]" and are subscripts; in "{[x]}" the bracket
      // follows "{" and opens the text x.
      const bool subscriptAllowed = !tokens.empty() && (tokens.back().kind == Tok::Name ||
                                                        tokens.back().kind == Tok::MacroName ||
                                                        tokens.back().kind == Tok::RParen ||
                                                        tokens.back().kind == Tok::RBracket);
      read(t, subscriptAllowed);
      tokens.push_back(std::move(t));
    }
  }

 private:
  // Gives NUL past the end, which belongs to no character class, so the readers can look ahead
  // without checking bounds.
  char at(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }
  bool startsMacroVariable(std::size_t i) const { return at(i) == '&' && isNameStart(at(i + 1)); }
  [[noreturn]] void fault(std::size_t position) const { throw SyntaxFault{static_cast<int>(position)}; }

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\r' ||
                                   text_[pos_] == '\n'))
      ++pos_;
  }

  void read(Token& t, bool subscriptAllowed) {
    const char c = text_[pos_];
    // A leading point needs a digit after it: ".5" is a number, while ".T." goes on to
    // readDotted().
    if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) return readNumber(t);
    // "&(" fails this test, since "(" starts no name, and is found in the operator table instead.
    if (isNameStart(c) || startsMacroVariable(pos_)) return readName(t);
    if (c == '"' || c == '\'') return readText(t, c);
    if (c == '[') {
      if (!subscriptAllowed) return readText(t, ']');
      t.kind = Tok::LBracket;
      ++pos_;
      return;
    }
    if (c == '.') return readDotted(t);
    for (const Spelling& s : kOperators) {
      if (text_.substr(pos_).starts_with(s.text)) {
        t.kind = s.kind;
        pos_ += s.text.size();
        return;
      }
    }
    fault(pos_);
  }

  void readNumber(Token& t) {
    const std::size_t start = pos_;
    while (isDigit(at(pos_))) ++pos_;
    // The point is taken only before a digit, so "1.AND." leaves it to the keyword. In "12.50" the
    // point is at 2 and the scan ends at 5: 5 - 2 - 1 = 2 decimals.
    if (at(pos_) == '.' && isDigit(at(pos_ + 1))) {
      const std::size_t point = pos_++;
      while (isDigit(at(pos_))) ++pos_;
      t.decimals = static_cast<int>(pos_ - point - 1);
    }
    t.kind = Tok::Number;
    const char* first = text_.data() + start;
    // The end bound keeps an exponent out: "1E5" is the number 1 and then the name E5. A value out
    // of range is a fault.
    const auto [end, ec] = std::from_chars(first, text_.data() + pos_, t.number);
    if (ec != std::errc() || end != text_.data() + pos_) fault(start);
  }

  // A name, possibly with macro pieces: NAME, &var, &var.NAME, NAME&var ...
  void readName(Token& t) {
    std::vector<MacroPiece> pieces;
    for (;;) {
      if (startsMacroVariable(pos_)) {
        ++pos_;
        pieces.push_back({true, takeWhile(isNameChar)});
        if (at(pos_) == '.') ++pos_;  // the period ends the variable's name
        // Literal characters right after a variable are possible only past its period, and may
        // start with a digit: "&a.1" is the variable a and the literal 1. Only one period is
        // taken, so "&a..AND." still ends in the keyword.
        if (isNameChar(at(pos_))) pieces.push_back({false, takeWhile(isNameChar)});
      } else if (isNameStart(at(pos_))) {
        pieces.push_back({false, takeWhile(isNameChar)});
      } else {
        break;
      }
    }
    if (pieces.size() == 1 && !pieces[0].variable) {
      t.kind = Tok::Name;
      t.text = std::move(pieces[0].text);
    } else {
      t.kind = Tok::MacroName;
      t.pieces = std::move(pieces);
    }
  }

  std::string takeWhile(bool (*belongs)(char)) {
    const std::size_t start = pos_;
    while (pos_ < text_.size() && belongs(text_[pos_])) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void readText(Token& t, char close) {
    const std::size_t start = pos_;
    // The search starts behind the opening character, and there is no escape: the first closing
    // character ends the text.
    const std::size_t end = text_.find(close, pos_ + 1);
    if (end == std::string_view::npos) fault(start);
    t.kind = Tok::String;
    t.text = std::string(text_.substr(start + 1, end - start - 1));
    pos_ = end + 1;
  }

  void readDotted(Token& t) {
    for (const Spelling& s : kDotted) {
      // substr() stops at the end of the text, so a remainder that is too short fails the size
      // comparison.
      if (equalsUpper(text_.substr(pos_, s.text.size()), s.text)) {
        t.kind = s.kind;
        pos_ += s.text.size();
        return;
      }
    }
    fault(pos_);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<Token> tokenize(std::string_view text) { return Lexer(text).run(); }

}  // namespace gm::xbase::expr
