/*
 * Turns a value into an edit buffer and the typed text back into a value of the same kind.
 * makeEditBuffer chooses a mask from the picture, the value or the session's date format and lays
 * the text out under it. readEditBuffer uses the buffer's mask to tell input from literals, and
 * takes width, decimals, length and memo kind from the original value. Dates consult the current
 * context on both ways, so the date format must not change while a field is being edited.
 */
#include "platform/console/edit_format.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"

namespace gm::console {

namespace {

using xbase::Picture;
using xbase::Value;

// The template of a date in the session's format: its y, m and d become 9.
std::string dateMask() {
  std::string mask = xbase::context().settings.dateFormat;
  for (char& c : mask)
    if (std::strchr("yYmMdD", c) != nullptr) c = '9';
  return mask;
}

// The width includes the point: width 8 with 2 decimals gives 8 - 2 - 1 = 5 nines, the point and 2
// nines. One integer place is kept at the least, so width 2 with 2 decimals still gives 9.99.
std::string numberMask(const xbase::Number& n) {
  const int decimals = n.decimals;
  const int width = n.width > 0 ? n.width : xbase::defaultWidth(n.value, decimals);
  if (decimals <= 0) return std::string(static_cast<std::size_t>(width), '9');
  return std::string(static_cast<std::size_t>(std::max(width - decimals - 1, 1)), '9') + '.' +
         std::string(static_cast<std::size_t>(decimals), '9');
}

// The picture used while editing: only the functions that shape the typed
// text (no blank zero, left justification or sign texts).
Picture editPicture(const Picture& picture, std::string mask) {
  Picture edit;
  for (char f : picture.functions)
    if (f == 'E' || f == 'R' || f == '!') edit.functions += f;
  edit.mask = std::move(mask);
  return edit;
}

// Drops the literals: 12-34 under the mask 99-99 gives 1234.
std::string placesOf(const EditBuffer& buffer) {
  std::string out;
  for (int i = 0; i < buffer.size(); ++i)
    if (buffer.editable(i)) out += buffer.text()[i];
  return out;
}

}  // namespace

bool isEditable(const Value& value) {
  return value.isText() || value.isNumber() || value.isDate() || value.isLogical();
}

EditBuffer makeEditBuffer(const Value& value, const Picture& picture) {
  const bool upper = picture.has('!');
  if (value.isNumber()) {
    const std::string mask = picture.mask.empty() ? numberMask(value.number()) : picture.mask;
    const Picture edit = editPicture(picture, mask);
    return EditBuffer('N', mask, false, xbase::transformNumber(value.number(), edit));
  }
  if (value.isDate()) {
    const std::string mask = dateMask();
    // Text and mask come from the same format string, which is what makes them match place by
    // place.
    return EditBuffer('D', mask, false, xbase::formatDate(value.date(), xbase::context().settings.dateFormat));
  }
  if (value.isLogical()) {
    // Only the first mask character counts: Y shows the value as Y or N, anything else as T or F.
    const char m = picture.mask.empty() ? 'L' : static_cast<char>(std::toupper(static_cast<unsigned char>(picture.mask[0])));
    const bool yesNo = m == 'Y';
    return EditBuffer('L', std::string(1, yesNo ? 'Y' : 'L'), false,
                      std::string(1, value.logical() ? (yesNo ? 'Y' : 'T') : (yesNo ? 'N' : 'F')));
  }
  const std::string text = value.isText() ? value.str() : std::string();
  // The empty mask makes EditBuffer open one place for each character of the transformed text.
  if (picture.mask.empty()) return EditBuffer('C', {}, upper, *xbase::transform(Value(text), editPicture(picture, {})));
  const Picture edit = editPicture(picture, picture.mask);
  std::string shown = *xbase::transform(Value(text), edit);
  // Without @R the template's literals are part of the value: keep the
  // mask as the text's own places.
  return EditBuffer('C', picture.mask, upper, std::move(shown));
}

std::optional<Value> readEditBuffer(const EditBuffer& buffer, const Value& original, const Picture& picture) {
  if (original.isNumber()) {
    std::string digits;
    bool negative = false;
    // Blanks and thousands separators fall out, the point is taken from the mask, and a minus at
    // any input place makes the whole number negative: 1,234.50 under 9,999.99 is read as 1234.50.
    for (int i = 0; i < buffer.size(); ++i) {
      const char c = buffer.text()[i];
      if (buffer.editable(i)) {
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
        if (c == '-') negative = true;
      } else if (buffer.mask()[i] == '.') {
        digits += '.';
      }
    }
    const double magnitude = xbase::parseNumber(digits).value;
    const xbase::Number& own = original.number();
    // The original's width and decimals go back with the new value, so the next edit builds the
    // same mask.
    return Value(xbase::Number{negative ? -magnitude : magnitude, own.width, own.decimals});
  }
  if (original.isDate()) {
    const std::string places = placesOf(buffer);
    // A date blanked out is a valid answer, the empty date. It has to be caught before parsing,
    // where an empty result means a mistyped date.
    if (places.find_first_not_of(' ') == std::string::npos) return Value(xbase::Date{});
    const auto& settings = xbase::context().settings;
    const xbase::Date d = xbase::parseDate(buffer.text(), settings.dateFormat, settings.epoch);
    if (d.empty()) return std::nullopt;
    return Value(d);
  }
  if (original.isLogical()) {
    const char c = buffer.text().empty() ? 'F' : buffer.text()[0];
    return Value(c == 'T' || c == 'Y');
  }
  // Under @R the literals are left out of the value; otherwise they are part of it. A result
  // shorter than the original text is padded to its length, a longer one is not cut.
  std::string text = picture.has('R') ? placesOf(buffer) : buffer.text();
  const std::size_t length = original.isText() ? original.str().size() : 0;
  if (text.size() < length) text.resize(length, ' ');
  return original.isMemo() ? Value::memo(std::move(text)) : Value(std::move(text));
}

}  // namespace gm::console
