// Text selection in form fields and the session's clipboard: Shift with a
// cursor move selects (from where the selection began to the cursor), Del
// or Backspace delete the selection, Ctrl+C copies it, Ctrl+V pastes the
// clipboard at the cursor, and a secondary click offers "Wytnij" (with a
// selection), "Kopiuj" (with a selection) and "Wklej" (when the clipboard
// holds text) below the mouse. A click on the field moves the cursor to the
// clicked column.
//
// The clipboard is kept per context (no system clipboard). Used by the
// field reader (form_reader.h) on the field that has the focus; needs the
// current console for the menu. One thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

struct Clipboard {
  explicit Clipboard(xbase::Context&) {}
  std::string text;
};
inline Clipboard& clipboard() { return xbase::context().extension<Clipboard>(); }

// Puts the cursor of a focused field on the input place at or after `place`.
void moveCursorTo(console::Get& get, int place);
// Types the clipboard's text at the cursor (inserting).
void pasteClipboard(console::Get& get);

// The selection of the focused field (buffer places from `begin` up to `end`).
class FieldSelection {
 public:
  bool empty() const { return anchor_ < 0 || anchor_ == end_; }
  // The selected places [begin, end), or nullopt.
  std::optional<std::pair<int, int>> places() const {
    if (empty()) return std::nullopt;
    return std::make_pair(begin(), end());
  }
  void clear() { anchor_ = end_ = -1; }
  // Applies a cursor move that extends the selection.
  void extend(console::Get& get, int code);
  std::string text(const console::Get& get) const;
  void copy(const console::Get& get) const;
  void erase(console::Get& get);
  void cut(console::Get& get);
  // The Cut/Copy/Paste menu at the mouse; true when it changed the field.
  bool offerMenu(console::Console& console, console::Get& get);

 private:
  int begin() const { return std::min(anchor_, end_); }
  int end() const { return std::max(anchor_, end_); }

  int anchor_ = -1;
  int end_ = -1;
};

// GPASTE: the clipboard into the active field of the innermost read.
void registerClipboardFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
