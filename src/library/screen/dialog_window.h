// The modal dialog window that every dialog of the system opens: a framed
// window over the main screen (titled "Win ARVO" unless the caller names
// another), holding the dialog's text lines (";" breaks a line; lines are
// wrapped at 71 columns and trimmed unless asked not to), an optional
// header line and an item area for buttons, list rows or fields.
//
// While the window is open the colour is C_K, the cursor is off and the
// bottom row is blank; the cursor, colour and covered cells come back when
// it ends; F1 shows the help text of the dialog's topic, Shift+F1 edits it.
// Windows nest (a dialog opened from a dialog). Scope object; needs
// the console, which must outlive it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/help_texts.h"
#include "platform/console/overlay.h"
#include "platform/xbase/value.h"

namespace gm::screen {

inline constexpr int kDialogLineWidth = 71;
// Rows the text and items of a dialog may take together.
inline constexpr int kDialogUsableRows = 21;

enum class Alignment { Centred = 0, Right = 1, Left = 2 };

struct DialogOptions {
  std::string title;       // PL852; empty: "Win ARVO"
  std::string header;      // a line directly above the items
  bool headerAtItems = false;  // the header starts where the items do: a column line
  int visibleRows = 0;     // lists: at most so many rows at once (0: as many as fit)
  int row = -1;            // top-left of the window; negative: centred
  int col = -1;
  bool trim = true;
  Alignment alignment = Alignment::Centred;
  std::string help;        // help topic: F1 shows its text while the dialog is open
  // Choice lists: the help topic of each item, by position ("": none).
  std::vector<std::string> itemHelp;
  // A window just the size of its items with a blank column either side
  // (the list of a drop-down field), instead of the dialog's margins.
  bool fitted = false;
};

// A button or list item: its label, whether it may be chosen, and its
// 1-based index in the caller's array.
struct DialogItem {
  std::string text;
  bool enabled = true;
  int callerIndex = 0;
};

// Items from an xBase array whose elements are texts, {text, enabled} or
// {block} (the block's value is the label); empty texts and other values
// are skipped but keep their place in the caller's numbering.
std::vector<DialogItem> dialogItems(const xbase::Value& array);

// Moving over items (positions are 0-based in the vector): the item of the
// caller's index, or else the first enabled one (-1 when none is enabled);
// the next enabled item from `from` in `direction`, wrapping (`from` may be
// -1 or the size to start at an end); the first enabled item whose label
// starts with the typed character, case ignored (-1 when none).
int itemPosition(const std::vector<DialogItem>& items, int callerIndex);
int nextEnabledItem(const std::vector<DialogItem>& items, int from, int direction);
int itemWithLetter(const std::vector<DialogItem>& items, int code);

// The dialog's text as lines: split at ";", trimmed when asked, wrapped.
std::vector<std::string> dialogLines(std::string_view text, bool trim);

class DialogWindow {
 public:
  // A window for the lines, the header and an item area of `itemRows` rows
  // by `itemWidth` columns.
  DialogWindow(console::Console& console, std::vector<std::string> lines, int itemRows, int itemWidth,
               const DialogOptions& options);
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  console::Window window() const { return overlay_->window(); }
  // The item area in the window's coordinates.
  const console::Rect& itemArea() const { return itemArea_; }
  // The column where a line of `width` starts by the dialog's alignment.
  int alignedColumn(int width) const;

 private:
  console::Console& console_;
  console::ScreenRegionGuard bottomRow_;
  console::CursorGuard cursor_;
  std::optional<console::Overlay> overlay_;
  console::Rect itemArea_;
  Alignment alignment_;
  int margin_;
  TopicHelp help_;
  std::optional<console::ScopedKeyBinding> helpKey_;
  std::optional<console::ScopedKeyBinding> editKey_;
};

}  // namespace gm::screen
