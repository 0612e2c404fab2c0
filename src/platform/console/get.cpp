/*
 * Carries one input field's value between its variable and the screen. setFocus saves the
 * variable's value and builds an edit buffer, and applyEditKey then works on that buffer, except
 * that Ctrl+U writes the saved value back to the variable. assign stores the typed text, while
 * killFocus drops the buffer without storing it, so input to be kept needs assign first. The
 * buffer's presence is the focus itself, and most methods here branch on it.
 */
#include "platform/console/get.h"

#include <algorithm>

#include "platform/codepage/pl852.h"
#include "platform/console/edit_format.h"
#include "platform/console/keys.h"
#include "platform/console/window.h"

namespace gm::console {
namespace {

// The picture function "@H" conceals a field (a price the user may not
// see): the value it was given shows as blanks, and only what the user
// types into it shows while he types. A concealed value is replaced, never
// edited in part.
constexpr char kConcealed = 'H';

// killFocus() leaves changed_ as it was, so the focus is tested too; otherwise a typed value would
// stay readable after the field is left.
bool concealed(const Get& get) { return get.picture().has(kConcealed) && !(get.hasFocus() && get.changed()); }

}  // namespace

GetBinding bindTo(xbase::Value& variable) {
  return GetBinding{[&variable] { return variable; }, [&variable](const xbase::Value& v) { variable = v; }};
}

Get::Get(int row, int col, GetBinding binding, std::string name, std::string picture)
    : row_(row),
      col_(col),
      binding_(std::move(binding)),
      name_(codepage::upper(name)),
      picture_(xbase::parsePicture(picture)) {}

void Get::setPicture(std::string_view picture) { picture_ = xbase::parsePicture(picture); }

GetColors Get::colors(const ColorSpec& spec) const {
  return colors_ ? *colors_ : GetColors{spec.unselected, spec.enhanced};
}

void Get::setFocus() {
  // Saved only here, so undo() returns to the value at entry even after assign() has written
  // others.
  original_ = value();
  reset();
  exit_ = GetExit::None;
  offset_ = 0;
}

void Get::killFocus() {
  buffer_.reset();
  clearOnType_ = false;
  selection_.reset();
}

// The first character typed after a reset clears a number or an @K field
// again, as when the focus came: a value refused is typed anew, not over.
void Get::reset() {
  const xbase::Value current = value();
  // A kind that cannot be edited gets no buffer, so on entry the field stays without focus and
  // takes no keys.
  if (isEditable(current)) buffer_ = makeEditBuffer(current, picture_);
  changed_ = false;
  // Must follow the making of the buffer, since hasFocus() is false until then and the flag would
  // not be set on entry.
  clearOnType_ = hasFocus() && (picture_.has('K') || current.isNumber());
}

bool Get::badInput() const { return hasFocus() && !readEditBuffer(*buffer_, value(), picture_); }

bool Get::assign() {
  if (!hasFocus()) return true;
  const auto typed = readEditBuffer(*buffer_, value(), picture_);
  // A bad date leaves both variable and buffer untouched, so the user can go on correcting it.
  if (!typed) return false;
  setValue(*typed);
  return true;
}

void Get::undo() {
  setValue(original_);
  reset();
}

bool Get::applyEditKey(int key, bool insert) {
  if (!hasFocus()) return false;
  EditBuffer& b = *buffer_;
  // Taken before concealed text is wiped, so that the wiping itself counts as a change.
  const std::string before = b.text();
  const bool typing = key >= 32 && key <= 255;
  const bool deleting = key == key::Backspace || key == key::Del || key == key::CtrlBackspace ||
                        key == key::CtrlDel || key == key::CtrlY;
  // The hidden text has to go before the key acts: the change ends the concealment, and whatever
  // was left of the old value would show.
  if (concealed(*this) && (typing || deleting)) {
    b.clearAll();
    clearOnType_ = false;
  }
  if (typing && original_.isNumber() && (key == '.' || key == ',')) {
    // The decimal point: the integer part is laid out again and the cursor
    // goes behind the point.
    clearOnType_ = false;
    const std::size_t point = b.mask().find('.');
    if (point == std::string::npos) return true;
    if (const auto typed = readEditBuffer(b, value(), picture_)) {
      const int pos = b.pos();
      b = makeEditBuffer(*typed, picture_);
      // Under 99999.99 the point is place 5: after typing 12 from place 0 the cursor goes from 2
      // to 6, the first decimal. A cursor already behind the point, on 7 say, keeps its place.
      b.moveTo(pos > static_cast<int>(point) ? pos : static_cast<int>(point) + 1);
    }
  } else if (typing) {
    if (clearOnType_) b.clearAll();
    clearOnType_ = false;
    // The result is ignored: a character the place refuses still counts as a handled key.
    b.type(static_cast<unsigned char>(key), insert);
  } else {
    switch (key) {
      case key::Home: b.home(); break;
      case key::End: b.end(); break;
      case key::Left: b.left(); break;
      case key::Right: b.right(); break;
      case key::CtrlLeft: b.wordLeft(); break;
      case key::CtrlRight: b.wordRight(); break;
      case key::Backspace: b.backspace(); break;
      case key::Del: b.deleteAtCursor(); break;
      case key::CtrlBackspace: b.deleteWordLeft(); break;
      case key::CtrlDel: b.deleteWordRight(); break;
      case key::CtrlY: b.clearToEnd(); break;
      // Returns at once because reset() has just cleared changed_ and set clearOnType_ where it
      // applies; the lines below could reverse both.
      case key::CtrlU: undo(); return true;
      default: return false;
    }
    // A cursor move or deletion as first key keeps the old text for editing, so the next character
    // no longer clears it.
    clearOnType_ = false;
  }
  if (b.text() != before) changed_ = true;
  return true;
}

int Get::width() const {
  if (picture_.displayWidth > 0) return picture_.displayWidth;
  if (hasFocus()) return buffer_->size();
  const auto shown = xbase::transform(value(), picture_);
  return shown ? static_cast<int>(shown->size()) : 0;
}

int Get::scrollOffset() const {
  const int shown = picture_.displayWidth;
  if (shown <= 0 || !hasFocus()) return 0;
  const int pos = buffer_->pos();
  if (pos < offset_) offset_ = pos;
  // Scrolls just far enough: with 10 columns shown from place 0, a cursor on 12 gives 12 - 10 + 1
  // = 3 and stands in the last column.
  if (pos >= offset_ + shown) offset_ = pos - shown + 1;
  return offset_;
}

void Get::display(const Window& window, const ColorSpec& spec) const {
  const GetColors c = colors(spec);
  // Comes first because the focused path would write the buffer, which holds the hidden value
  // until something is typed.
  if (concealed(*this)) {
    window.write(row_, col_, std::string(static_cast<std::size_t>(std::max(width(), 0)), ' '),
                 hasFocus() ? c.selected : c.unselected);
    placeCursor(window);
    return;
  }
  if (hasFocus()) {
    const int offset = scrollOffset();
    std::string text = buffer_->text().substr(static_cast<std::size_t>(offset));
    if (picture_.displayWidth > 0) text.resize(static_cast<std::size_t>(picture_.displayWidth), ' ');
    window.write(row_, col_, text, c.selected);
    if (selection_) {
      // Buffer places become columns and are clipped to the visible part: places 1 to 6 at offset
      // 3 leave columns 0 to 3, end excluded.
      const int from = std::max(selection_->first - offset, 0);
      const int to = std::min(selection_->second - offset, static_cast<int>(text.size()));
      if (from < to)
        window.write(row_, col_ + from, text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)),
                     c.unselected);
    }
    placeCursor(window);
    return;
  }
  // Without the focus the variable is shown, so typed text that was never assigned is gone from
  // the screen.
  const auto shown = xbase::transform(value(), picture_);
  if (shown) window.write(row_, col_, *shown, c.unselected);
}

void Get::placeCursor(const Window& window) const {
  if (hasFocus()) window.setCursor(row_, col_ + buffer_->pos() - scrollOffset());
}

}  // namespace gm::console
