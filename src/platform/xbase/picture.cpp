/*
 * Splits a picture into function letters, a display width and a template, then renders a value
 * with the formatter for its kind. Numbers go to transformNumber(); texts and logicals are laid
 * out by walking the template one character at a time, and dates follow the session's format. The
 * width from S<n> is applied last, to whatever the formatter returned. A parsed Picture is only
 * read while rendering, so callers can parse once and reuse it for many values.
 */
#include "platform/xbase/picture.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/codepage/pl852.h"
#include "platform/xbase/context.h"

namespace gm::xbase {
namespace {

// Capping after each digit also keeps the arithmetic in range: the largest intermediate value is
// 1048576 * 10 + 9, which fits an int.
constexpr int kLongestDisplayWidth = 1 << 20;

// tolower() is undefined for negative arguments other than EOF, which a plain char above 127 can
// be, hence the cast to unsigned char.
char lowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The date format with its parts in day, month, year order, separators and
// the year's length kept ("yy.mm.dd" gives "dd.mm.yy").
std::string dayFirstFormat(std::string_view format) {
  struct Run {
    std::size_t begin, end;
  };
  std::vector<Run> runs;
  std::size_t yearLength = 2;
  for (std::size_t i = 0; i < format.size();) {
    const char letter = lowerAscii(format[i]);
    if (letter != 'd' && letter != 'm' && letter != 'y') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < format.size() && lowerAscii(format[end]) == letter) ++end;
    if (letter == 'y') yearLength = end - i;
    runs.push_back({i, end});
    i = end;
  }
  const std::string parts[] = {"dd", "mm", std::string(yearLength, 'y')};
  std::string out;
  std::size_t from = 0;
  // "yyyy-mm-dd" has runs at 0-4, 5-7 and 8-10 (end exclusive). They are replaced in turn by "dd",
  // "mm" and "yyyy" with the dashes copied between them, giving "dd-mm-yyyy". A fourth run would
  // be copied unchanged.
  for (std::size_t k = 0; k < runs.size(); ++k) {
    out += format.substr(from, runs[k].begin - from);
    out += k < 3 ? parts[k] : std::string(format.substr(runs[k].begin, runs[k].end - runs[k].begin));
    from = runs[k].end;
  }
  out += format.substr(from);
  return out;
}

bool isTextPlaceholder(char c) {
  switch (c) {
    case '!': case '#': case '9': case 'a': case 'A': case 'l': case 'L':
    case 'n': case 'N': case 'x': case 'X': case 'y': case 'Y':
      return true;
    default:
      return false;
  }
}

std::string transformText(std::string_view text, const Picture& p) {
  const bool upper = p.has('!');
  if (p.mask.empty()) {
    std::string out = upper ? codepage::upper(text) : std::string(text);
    // Each character is visited once, so a comma turned into a point is not turned back. Only the
    // first original point becomes a comma: "1,234.50" gives "1.234,50".
    if (p.has('E')) {
      bool pointSwapped = false;
      for (char& c : out) {
        if (c == ',') {
          c = '.';
        } else if (c == '.' && !pointSwapped) {
          c = ',';
          pointSwapped = true;
        }
      }
    }
    return out;
  }
  const bool insert = p.has('R');
  std::string out;
  std::size_t next = 0;  // next character of the text
  for (char m : p.mask) {
    // Without @R the output ends with the text. With it the template runs on, so "1234" through
    // "999-999" gives "123-4" and two blanks.
    if (next >= text.size()) {
      if (!insert) break;
      out += isTextPlaceholder(m) ? ' ' : m;
      continue;
    }
    const char c = text[next];
    if (m == 'y' || m == 'Y') {
      out += (c == 't' || c == 'T' || c == 'y' || c == 'Y') ? 'Y' : 'N';
    } else if (m == '!') {
      out += codepage::toUpper(c);
    } else if (isTextPlaceholder(m)) {
      out += upper ? codepage::toUpper(c) : c;
    } else {
      out += m;
      // Without @R the literal falls through and uses up a character: "1234567" through "999-999"
      // gives "123-567", the 4 being replaced. Text beyond the template's end is dropped.
      if (insert) continue;  // an inserted literal takes no character
    }
    ++next;
  }
  // A template of literals only inserts them in front of the whole text.
  if (insert && next == 0) out += upper ? codepage::upper(text) : std::string(text);
  return out;
}

std::string transformLogical(bool value, const Picture& p) {
  if (p.mask.empty()) return value ? "T" : "F";
  const bool insert = p.has('R');
  std::string out;
  bool shown = false;
  for (char m : p.mask) {
    if (m == 'y' || m == 'Y') {
      // The value appears once; later places turn blank, so true through "@R L-L" gives "T-" and a
      // blank.
      out += shown ? ' ' : value ? 'Y' : 'N';
      shown = true;
    } else if (m == 'l' || m == 'L' || m == '#') {
      out += shown ? ' ' : value ? 'T' : 'F';
      shown = true;
    } else {
      out += m;
    }
    if (!insert) return out;  // without @R only the first template character counts
  }
  // Reached only with @R or when a place was already filled by it: a template without a place gets
  // the letter appended, as in "[]T".
  if (!shown) out += value ? 'T' : 'F';
  return out;
}

std::string transformDate(Date d, const Picture& p) {
  const std::string& format = context().settings.dateFormat;
  // The template plays no part for dates; of the functions only E changes the format here.
  return formatDate(d, p.has('E') ? dayFirstFormat(format) : format);
}

// A template of blanks alone has no place for a character: it is no
// template (a picture kept in a fixed-width field, such as the barcode's
// "@X" padded to 20, ends in blanks).
std::string templateOf(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos ? std::string() : std::string(text);
}

}  // namespace

Picture parsePicture(std::string_view picture) {
  Picture p;
  if (picture.empty() || picture[0] != '@') {
    p.mask = templateOf(picture);
    return p;
  }
  std::size_t i = 1;
  while (i < picture.size() && picture[i] != ' ' && picture[i] != '\t') {
    const char f = static_cast<char>(std::toupper(static_cast<unsigned char>(picture[i++])));
    p.functions += f;
    if (f == 'S') {
      // A repeated S starts counting afresh. "@S12!" leaves "S!" in `functions` and 12 here.
      p.displayWidth = 0;
      while (i < picture.size() && std::isdigit(static_cast<unsigned char>(picture[i])))
        p.displayWidth = std::min(p.displayWidth * 10 + (picture[i++] - '0'), kLongestDisplayWidth);
    }
  }
  // Skips exactly one separator, so further blanks belong to the template: "@R  99" has the
  // template " 99". When the separator is the last character, substr() starts at the end and
  // yields an empty text.
  if (i < picture.size()) p.mask = templateOf(picture.substr(i + 1));
  return p;
}

std::optional<std::string> transform(const Value& value, const Picture& picture) {
  std::string out;
  if (value.isText()) {
    out = transformText(value.str(), picture);
  } else if (value.isNumber()) {
    out = transformNumber(value.number(), picture);
  } else if (value.isDate()) {
    out = transformDate(value.date(), picture);
  } else if (value.isLogical()) {
    out = transformLogical(value.logical(), picture);
  } else {
    return std::nullopt;
  }
  // The width only cuts and never pads, and it cuts numbers and dates as well as texts. "@S"
  // without digits leaves 0, which means no limit.
  if (picture.displayWidth > 0 && out.size() > static_cast<std::size_t>(picture.displayWidth))
    out.resize(static_cast<std::size_t>(picture.displayWidth));
  return out;
}

std::optional<std::string> transform(const Value& value, std::string_view picture) {
  return transform(value, parsePicture(picture));
}

}  // namespace gm::xbase
