// Text functions of the runtime: SUBSTR, LEFT, RIGHT, case, trimming,
// padding, searching and replacing.
#include <algorithm>
#include <optional>

#include "platform/codepage/pl852.h"
#include "platform/xbase/context.h"
#include "platform/xbase/function_args.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/standard.h"

namespace gm::xbase {
namespace {

using Size = long long;

// Signed, so that positions counted from the end may go below zero before they are clamped; with
// size_t they would wrap.
Size sizeOf(const std::string& s) { return static_cast<Size>(s.size()); }

// Needs 0 <= from <= size and a count that is not negative: std::string throws for a start past
// the end, and a negative count would turn into a huge one. Callers clamp first.
Value part(const std::string& s, Size from, Size count) {
  return std::string(s, static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

bool isSpaceLike(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// SUBSTR(text, start[, count]): a negative start counts from the end.
Value substr(Args& a) {
  if (!a[0].isText() || !a[1].isNumber() || !(a[2].isNil() || a[2].isNumber()))
    return argumentFailure("SUBSTR", a, 1110);
  const std::string& s = a[0].str();
  Size start = intArg(a[1], 0);
  // Turns the 1-based start into an offset. In "ABCDE" 2 gives 1, -2 gives 3, and 0, 1 and -9 all
  // give 0.
  start = start < 0 ? std::max<Size>(sizeOf(s) + start, 0) : std::max<Size>(start - 1, 0);
  if (start >= sizeOf(s)) return "";
  // Without a count the rest of the text is taken; a larger count is cut to the rest, and a
  // negative one gives the empty text below.
  const Size count = a[2].isNil() ? sizeOf(s) - start : std::min<Size>(intArg(a[2], 0), sizeOf(s) - start);
  return count > 0 ? part(s, start, count) : Value("");
}

// A count beyond the text gives all of it, a negative one the empty text.
Value left(Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return argumentFailure("LEFT", a, 1124);
  const std::string& s = a[0].str();
  return part(s, 0, std::clamp<Size>(intArg(a[1], 0), 0, sizeOf(s)));
}

// Unlike LEFT, arguments of the wrong kind give an empty text here, not a failure.
Value right(Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return "";
  const std::string& s = a[0].str();
  const Size count = std::clamp<Size>(intArg(a[1], 0), 0, sizeOf(s));
  return part(s, sizeOf(s) - count, count);
}

Value upper(Args& a) { return a[0].isText() ? Value(codepage::upper(a[0].str())) : argumentFailure("UPPER", a, 1102); }
Value lower(Args& a) { return a[0].isText() ? Value(codepage::lower(a[0].str())) : argumentFailure("LOWER", a, 1103); }

// Strips blanks only, while withoutLeadingBlanks() also strips tabs and line ends; ALLTRIM joins
// the two, so a tab at the end stays. Both return views into their argument, which must outlive
// them.
std::string_view withoutTrailingBlanks(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string_view withoutLeadingBlanks(std::string_view s) {
  std::size_t begin = 0;
  while (begin < s.size() && isSpaceLike(s[begin])) ++begin;
  return s.substr(begin);
}

// Serves both TRIM and RTRIM; a failure names TRIM in either case.
Value rtrim(Args& a) {
  return a[0].isText() ? Value(withoutTrailingBlanks(a[0].str())) : argumentFailure("TRIM", a, 1100);
}
Value ltrim(Args& a) {
  return a[0].isText() ? Value(withoutLeadingBlanks(a[0].str())) : argumentFailure("LTRIM", a, 1101);
}
Value alltrim(Args& a) {
  if (!a[0].isText()) return argumentFailure("ALLTRIM", a, 2022);
  return withoutLeadingBlanks(withoutTrailingBlanks(a[0].str()));
}

// The text PADR, PADL and PADC pad: texts as they are, numbers as STR()
// gives them without leading blanks, dates in the session's format.
std::optional<std::string> paddable(const Value& v) {
  if (v.isText()) return v.str();
  // The view points into a temporary string, so it is copied within the same expression.
  if (v.isNumber()) return std::string(withoutLeadingBlanks(formatNumber(v.number())));
  if (v.isDate()) return formatDate(v.date(), context().settings.dateFormat);
  return std::nullopt;
}

enum class Align { Left, Right, Center };

// The text cut or filled to the width; a text longer than the width keeps
// its first characters whatever the alignment.
Value pad(Args& a, Align align, const char* name) {
  const std::optional<std::string> text = paddable(a[0]);
  // A missing width becomes -1 and so ends in the empty result, as a negative one does.
  const Size width = intArg(a[1], -1);
  if (!text || width < 0) return "";
  if (width > kMaxTextLength) return overflowFailure(name, a);
  // Only the first byte of the third argument fills; an empty text or another kind of value means
  // blanks.
  const char fill = a[2].isText() && !a[2].str().empty() ? a[2].str()[0] : ' ';
  if (sizeOf(*text) >= width) return text->substr(0, static_cast<std::size_t>(width));
  const Size gap = width - sizeOf(*text);
  // When centring, an odd gap puts the extra character behind: "ab" to width 5 has a gap of 3,
  // with 1 before and 2 after.
  const Size before = align == Align::Left ? 0 : align == Align::Right ? gap : gap / 2;
  return std::string(static_cast<std::size_t>(before), fill) + *text +
         std::string(static_cast<std::size_t>(gap - before), fill);
}

// The alignment says where the text sits, not where the filling goes: PADR fills on the right, so
// its text is aligned left.
Value padr(Args& a) { return pad(a, Align::Left, "PADR"); }
Value padl(Args& a) { return pad(a, Align::Right, "PADL"); }
Value padc(Args& a) { return pad(a, Align::Center, "PADC"); }

Value space(Args& a) {
  if (!a[0].isNumber()) return argumentFailure("SPACE", a, 1105);
  // A negative length counts as 0 and gives an empty text.
  const Size length = std::max(intArg(a[0], 0), 0);
  if (length > kMaxTextLength) return overflowFailure("SPACE", a);
  return std::string(static_cast<std::size_t>(length), ' ');
}

Value replicate(Args& a) {
  if (!a[0].isText() || !a[1].isNumber()) return argumentFailure("REPLICATE", a, 1106);
  const Size times = std::max(intArg(a[1], 0), 0);
  // The product is formed in long long, where an int could overflow, and is checked before any
  // memory is reserved.
  if (sizeOf(a[0].str()) * times > kMaxTextLength) return overflowFailure("REPLICATE", a);
  std::string out;
  out.reserve(static_cast<std::size_t>(sizeOf(a[0].str()) * times));
  for (Size i = 0; i < times; ++i) out += a[0].str();
  return out;
}

// Counts bytes for a text and top-level elements for an array.
Value len(Args& a) {
  if (a[0].isText()) return static_cast<double>(a[0].str().size());
  if (a[0].isArray()) return static_cast<double>(a[0].array().size());
  return argumentFailure("LEN", a, 1111);
}

// AT(needle, text[, start[, end]]): 1-based position of the first
// occurrence within the range, 0 when none; a negative start or end counts
// from the end.
Value at(Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentFailure("AT", a, 1108);
  const std::string& needle = a[0].str();
  const std::string& text = a[1].str();
  Size start = intArg(a[2], 1);
  // The start becomes a 0-based offset by the same rule as in SUBSTR.
  start = start < 0 ? std::max<Size>(sizeOf(text) + start, 0) : std::max<Size>(start - 1, 0);
  Size end = intArg(a[3], static_cast<int>(sizeOf(text)));
  // The end stays 1-based and inclusive, which equals an exclusive 0-based end. -1 is the last
  // character, -2 the one before it.
  if (end < 0) end += sizeOf(text) + 1;
  end = std::min(end, sizeOf(text));
  // An empty needle would be found at once, so it is ruled out here; start < end also keeps the
  // length below from wrapping.
  if (needle.empty() || start >= end) return 0;
  const std::string_view range(text.data() + start, static_cast<std::size_t>(end - start));
  const std::size_t found = range.find(needle);
  // The hit is relative to the range, so the start is added back: "C" in "ABCABC" from 4 has
  // offset 3, is found at 2 and gives 6.
  return found == std::string_view::npos ? 0.0 : static_cast<double>(start + static_cast<Size>(found) + 1);
}

Value rat(Args& a) {
  // For an empty needle rfind() would report the end of the text, so it gives 0 like a needle not
  // found.
  if (!a[0].isText() || !a[1].isText() || a[0].str().empty()) return 0;
  const std::size_t found = a[1].str().rfind(a[0].str());
  return found == std::string::npos ? 0.0 : static_cast<double>(found + 1);
}

// STRTRAN(text, search[, replacement[, first[, count]]]): replaces the
// occurrences from the first-th on, count of them (all by default).
Value strtran(Args& a) {
  if (!a[0].isText() || !a[1].isText()) return argumentFailure("STRTRAN", a, 1126);
  const std::string& text = a[0].str();
  const std::string& search = a[1].str();
  const std::string replacement(a[2].strOr(""));
  const Size first = std::max(intArg(a[3], 1), 1);
  // The default -1 never equals the number replaced, so the loop runs through all occurrences.
  const Size count = intArg(a[4], -1);
  if (search.empty() || count == 0 || count < -1) return text;
  std::string out;
  Size seen = 0, replaced = 0;
  std::size_t from = 0;
  // The search goes on behind each hit in the original text, so hits do not overlap and inserted
  // text is not searched again.
  for (std::size_t hit = text.find(search); hit != std::string::npos; hit = text.find(search, hit + search.size())) {
    // `from` stays put for a skipped hit, so it is copied along with the next stretch. Replacing
    // "X" by "-" in "aXbXcX" with first 2 and count 1 appends "aXb", "-" and then "cX".
    if (++seen < first) continue;
    out.append(text, from, hit - from);
    out += replacement;
    if (sizeOf(out) > kMaxTextLength) return overflowFailure("STRTRAN", a);
    from = hit + search.size();
    if (++replaced == count) break;
  }
  // Adds what follows the last replaced hit; with none replaced, that is the whole text.
  out.append(text, from);
  return out;
}

// STUFF(text, start, deleted, inserted)
Value stuff(Args& a) {
  if (!a[0].isText()) return "";
  const std::string& text = a[0].str();
  // The start may equal the length, so a position past the end appends. "ABCDE" with start 2, 3
  // deleted and "x" inserted gives "AxE".
  const Size start = std::clamp<Size>(intArg(a[1], 0) - 1, 0, sizeOf(text));
  const Size deleted = std::clamp<Size>(intArg(a[2], 0), 0, sizeOf(text) - start);
  std::string out = text;
  out.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(deleted), a[3].strOr(""));
  return out;
}

// ISDIGIT and the like: a test of the first character; false for an empty
// text or another kind of value.
template <bool (*Test)(char)>
Value firstCharacterIs(Args& a) {
  return a[0].isText() && !a[0].str().empty() && Test(a[0].str()[0]);
}

// Compares the range directly, so bytes above 127, negative where char is signed, are simply not
// digits.
bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void registerStringFunctions(FunctionTable& table) {
  table.add("SUBSTR", substr, Reach::Pure);
  table.add("LEFT", left, Reach::Pure);
  table.add("RIGHT", right, Reach::Pure);
  table.add("UPPER", upper, Reach::Pure);
  table.add("LOWER", lower, Reach::Pure);
  table.add("TRIM", rtrim, Reach::Pure);
  table.add("RTRIM", rtrim, Reach::Pure);
  table.add("LTRIM", ltrim, Reach::Pure);
  table.add("ALLTRIM", alltrim, Reach::Pure);
  table.add("PADR", padr, Reach::Pure);
  table.add("PADL", padl, Reach::Pure);
  table.add("PADC", padc, Reach::Pure);
  table.add("SPACE", space, Reach::Pure);
  table.add("REPLICATE", replicate, Reach::Pure);
  table.add("LEN", len, Reach::Pure);
  table.add("AT", at, Reach::Pure);
  table.add("RAT", rat, Reach::Pure);
  table.add("STRTRAN", strtran, Reach::Pure);
  table.add("STUFF", stuff, Reach::Pure);
  // The template wraps each plain character test in the signature the table takes.
  table.add("ISDIGIT", firstCharacterIs<isAsciiDigit>, Reach::Pure);
  table.add("ISALPHA", firstCharacterIs<codepage::isAlpha>, Reach::Pure);
  table.add("ISUPPER", firstCharacterIs<codepage::isUpperLetter>, Reach::Pure);
  table.add("ISLOWER", firstCharacterIs<codepage::isLowerLetter>, Reach::Pure);
}

}  // namespace gm::xbase
