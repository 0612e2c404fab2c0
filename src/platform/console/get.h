// The field editor (GET): edits a value of kind C, N, D or L at a place of
// the current window through a picture, reading and writing it through a
// binding (a memory variable, a field, any variable of the caller).
//
// A Get keeps the variable's name (upper case) for the validation routines
// and help; `when` runs before the field is entered (false skips it),
// `valid` before it is left (false keeps the cursor in it). While the field
// has the focus it holds an edit buffer (edit_buffer.h) shown in the
// selected colour; otherwise it shows the value through TRANSFORM in the
// unselected colour. "@K" and numbers clear the field when the first key
// typed is a character; "@S<n>" shows n columns that scroll with the cursor;
// "@H" conceals the field: its value shows as blanks, what is typed replaces it.
//
// Reading several Gets is read_loop.h; the screen kit builds its field
// reader on the operations here. One thread; the target must outlive the Get.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <string>

#include "platform/console/color.h"
#include "platform/console/edit_buffer.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"

namespace gm::console {

class Window;

// How a Get reaches its variable.
struct GetBinding {
  std::function<xbase::Value()> get;
  std::function<void(const xbase::Value&)> set;
};
// A binding to a Value the caller keeps.
GetBinding bindTo(xbase::Value& variable);

// Why a field was left; the numbers are the classic exit states.
enum class GetExit { None = 0, Up = 1, Down = 2, Top = 3, Bottom = 4, Enter = 5, Write = 6, Escape = 7, Refused = 8 };

struct GetColors {
  Attr unselected;  // without the focus
  Attr selected;    // with the focus
};

class Get {
 public:
  using Check = std::function<bool(Get&)>;

  Get(int row, int col, GetBinding binding, std::string name, std::string picture = {});

  int row() const { return row_; }
  int col() const { return col_; }
  void moveTo(int row, int col) { row_ = row; col_ = col; }
  const std::string& name() const { return name_; }
  const xbase::Picture& picture() const { return picture_; }
  void setPicture(std::string_view picture);
  void setWhen(Check when) { when_ = std::move(when); }
  void setValid(Check valid) { valid_ = std::move(valid); }
  void setColors(GetColors colors) { colors_ = colors; }
  // The colours given, or else the unselected and enhanced colours of `spec`.
  GetColors colors(const ColorSpec& spec) const;

  xbase::Value value() const { return binding_.get(); }
  void setValue(const xbase::Value& value) { binding_.set(value); }

  // Runs `when`; true when the field may be entered.
  bool allowsEntry() { return !when_ || when_(*this); }
  // Runs `valid`; true when the field may be left.
  bool acceptsExit() { return !valid_ || valid_(*this); }

  GetExit exit() const { return exit_; }
  void setExit(GetExit exit) { exit_ = exit; }

  // Focus: the buffer is made from the variable, and dropped again.
  void setFocus();
  void killFocus();
  bool hasFocus() const { return buffer_.has_value(); }
  const EditBuffer& buffer() const { return *buffer_; }
  // Whether editing changed the buffer since the focus came or the last reset.
  bool changed() const { return changed_; }
  bool typedOut() const { return hasFocus() && buffer_->typedOut(); }
  // Whether the typed text is not a valid value (a bad date).
  bool badInput() const;

  // Writes the typed value to the variable; false for a bad date.
  bool assign();
  // Makes the buffer again from the variable.
  void reset();
  // Puts back the value the field had when it got the focus.
  void undo();

  // Applies an editing key (characters, cursor moves, deletes, Ctrl+Y,
  // Ctrl+U); false when the key is not an editing key.
  bool applyEditKey(int key, bool insert);

  // Columns the field takes on screen.
  int width() const;
  // Buffer places [begin, end) marked as selected while the field has the
  // focus; shown in the field's other colour. nullopt: no selection.
  void setSelection(std::optional<std::pair<int, int>> places) { selection_ = places; }
  void display(const Window& window, const ColorSpec& spec) const;
  // Puts the window's cursor on the edit position.
  void placeCursor(const Window& window) const;

 private:
  int scrollOffset() const;

  int row_;
  int col_;
  GetBinding binding_;
  std::string name_;
  xbase::Picture picture_;
  Check when_;
  Check valid_;
  std::optional<GetColors> colors_;
  GetExit exit_ = GetExit::None;
  std::optional<EditBuffer> buffer_;
  xbase::Value original_;
  bool changed_ = false;
  bool clearOnType_ = false;
  mutable int offset_ = 0;  // first buffer place shown under @S
  std::optional<std::pair<int, int>> selection_;
};

}  // namespace gm::console
