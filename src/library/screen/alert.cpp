/*
 * Shows modal dialogs and returns what the user chose. myAlert looks at the types of its arguments
 * and passes control to one of the dialog functions, which open a DialogWindow, run their own key
 * loop or hand over to a list or form reader, and close the window on return. Lists and buttons
 * work with 0-based positions inside and translate them to the items' callerIndex at the end. The
 * prologue and epilogue functions work apart from this, on a stack of windows kept in the xbase
 * context between calls.
 */
#include "library/screen/alert.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "library/screen/form_objects.h"
#include "library/screen/form_reader.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/multiple_choice.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/choice_list.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using xbase::Value;
namespace key = console::key;

// Blank columns between buttons. buttonsWidth and the column layout in buttonDialog both count
// with it and must agree, or the row would not fit its window.
constexpr int kButtonGap = 2;

// Each button adds its text and a gap, and the last gap is taken off: "Tak" and "Nie" need 5 + 5 -
// 2 = 8 columns. No buttons would give -2, hence the floor of 0.
int buttonsWidth(const std::vector<DialogItem>& buttons) {
  int width = 0;
  for (const DialogItem& b : buttons) width += static_cast<int>(b.text.size()) + kButtonGap;
  return std::max(width - kButtonGap, 0);
}

// Reads the arguments by their place in MYALERT's list, so the indexes are part of the interface
// to callers. Places 8 and 12, keep screen and on top, are not read here.
DialogOptions optionsFromArgs(const xbase::Args& a) {
  DialogOptions options;
  options.header = std::string(a[2].strOr(""));
  options.row = static_cast<int>(a[6].numOr(-1));
  options.col = static_cast<int>(a[7].numOr(-1));
  options.trim = a[9].logicalOr(true);
  // Clamped before the cast, so a caller's number outside 0 to 2 cannot become an undefined
  // alignment.
  options.alignment = static_cast<Alignment>(std::clamp(static_cast<int>(a[10].numOr(0)), 0, 2));
  options.title = std::string(a[11].strOr(""));
  options.help = std::string(a[5].strOr(""));
  return options;
}

// The windows of DLGALERTPROLOG, newest last, closed by DLGALERTEPILOG.
struct OpenDialogs {
  explicit OpenDialogs(xbase::Context&) {}
  // Owns the open windows. They are held by pointer, so growth of the vector does not move an
  // Overlay that is on the screen.
  std::vector<std::unique_ptr<console::Overlay>> windows;
};

Value dialogPrologue(xbase::Args& a) {
  Console* console = console::currentConsole();
  if (console == nullptr) return false;
  const int height = std::max(static_cast<int>(a[2].numOr(1)), 1);
  const int width = std::max(static_cast<int>(a[3].numOr(1)), 1);
  // A missing or negative position centres the window: with 25 rows, a height of 5 would give (25
  // - 5) / 2 = 10. The column follows the same rule.
  const int top = a[0].isNumber() && a[0].num() >= 0 ? static_cast<int>(a[0].num()) : (console::Screen::kRows - height) / 2;
  const int left = a[1].isNumber() && a[1].num() >= 0 ? static_cast<int>(a[1].num()) : (console::Screen::kCols - width) / 2;
  const console::ColorSpec colours = a[4].isText() ? console::parseColorString(a[4].str()) : roleColours(role::Message);
  std::string title(a[6].strOr(""));
  if (title.empty()) title = "Win ARVO";
  auto& windows = xbase::context().extension<OpenDialogs>().windows;
  // The rectangle includes its last row and column, hence the - 1: height 3 from row 10 covers
  // rows 10 to 12.
  windows.push_back(std::make_unique<console::Overlay>(*console, Rect{top, left, top + height - 1, left + width - 1},
                                                       colours.standard,
                                                       console::Overlay::Options{a[5].logicalOr(true), title}));
  console->colors() = colours;
  return true;
}

Value dialogEpilogue(xbase::Args&) {
  Console* console = console::currentConsole();
  auto& windows = xbase::context().extension<OpenDialogs>().windows;
  if (console == nullptr || windows.empty()) return false;
  // Saved before the window is destroyed and put back after, so the caller can still ask which key
  // ended its dialog.
  const int lastKey = console->keyboard().lastKey();
  windows.pop_back();
  console->keyboard().setLastKey(lastKey);
  return true;
}

// A help argument that is an array gives the topic of each item (by the
// caller's index).
std::vector<std::string> itemTopics(const std::vector<DialogItem>& items, const Value& help) {
  std::vector<std::string> topics;
  // An empty result means no topics per item, and listDialog then leaves F1 as it was.
  if (!help.isArray()) return topics;
  for (const DialogItem& item : items) {
    const auto i = static_cast<std::size_t>(item.callerIndex);
    // callerIndex counts from 1 and may differ from the item's place in the vector. An item
    // without a topic still gets "", which keeps both vectors the same length.
    topics.emplace_back(i >= 1 && i <= help.array().size() ? help.array()[i - 1].strOr("") : "");
  }
  return topics;
}

// The order of the tests decides the mode. A number as the second argument is a time in seconds,
// nil means a plain message, and an array starting with a form field is a form. For the rest the
// fifth argument decides: text makes a multiple choice, a number a list, and anything else a row
// of buttons. Without a console the answer is 0, the same as Esc.
Value myAlert(xbase::Args& a) {
  Console* console = console::currentConsole();
  if (console == nullptr) return 0;
  const std::string_view text = a[0].strOr("");
  const DialogOptions options = optionsFromArgs(a);
  if (a[1].isNumber()) return timedMessage(*console, text, a[1].num(), options);
  if (a[1].isNil()) return buttonDialog(*console, text, {{messageButton(), true, 1}}, 1, options);
  if (a[1].isArray() && !a[1].array().empty() && fieldOf(a[1].array().front()) != nullptr)
    return formDialog(*console, text, fieldsOf(a[1]), options);
  const std::vector<DialogItem> items = dialogItems(a[1]);
  if (a[4].isText() && a.size() > 4) {
    std::string selection = a[4].str();
    const int chosen = multipleChoice(*console, text, choiceItems(a[1]), selection, a[3].strOr(""), options);
    // The selection was edited in a copy, so the caller's variable changes only when the dialog is
    // accepted.
    if (chosen > 0) a.ref(4) = Value(selection);
    return chosen;
  }
  if (a[4].isNumber()) {
    DialogOptions listOptions = options;
    listOptions.itemHelp = itemTopics(items, a[5]);
    return listDialog(*console, text, items, static_cast<int>(a[4].num()), listOptions);
  }
  return buttonDialog(*console, text, items, static_cast<int>(a[3].numOr(1)), options);
}

}  // namespace

// Converted to PL852, where each letter is one byte, so that size() gives the columns on the
// screen; in UTF-8 the "ś" would count as two.
std::string messageButton() { return codepage::pl852("Naciśnij ENTER lub ESC"); }

void showMessage(Console& console, std::string_view text) {
  buttonDialog(console, text, {{messageButton(), true, 1}}, 1, DialogOptions{});
}

void showMessage(std::string_view text) {
  if (Console* console = console::currentConsole()) showMessage(*console, text);
}

int buttonDialog(Console& console, std::string_view text, const std::vector<DialogItem>& buttons, int initial,
                 const DialogOptions& options) {
  int current = itemPosition(buttons, initial);
  // With no item to stand on, the dialog ends before a window is opened.
  if (current < 0) return 0;
  DialogWindow dialog(console, dialogLines(text, options.trim), 1, buttonsWidth(buttons), options);
  const console::Window win = dialog.window();
  // A reference to the console's colours, not a copy, taken after the dialog window has been
  // opened.
  const console::ColorSpec& colours = console.colors();
  std::vector<int> columns;
  for (int col = dialog.itemArea().left; const DialogItem& b : buttons) {
    columns.push_back(col);
    col += static_cast<int>(b.text.size()) + kButtonGap;
  }
  const int row = dialog.itemArea().top;
  while (true) {
    // The whole row is painted again before every key, so a move needs no repainting of its own.
    for (std::size_t i = 0; i < buttons.size(); ++i)
      win.write(row, columns[i], buttons[i].text,
                static_cast<int>(i) == current ? colours.enhanced
                : buttons[i].enabled          ? colours.standard
                                              : colours.unselected);
    const int code = console.keyboard().waitKey();
    switch (code) {
      case key::Esc: return 0;
      case key::Enter: return buttons[static_cast<std::size_t>(current)].callerIndex;
      case key::Left: case key::Up: current = nextEnabledItem(buttons, current, -1); continue;
      case key::Right: case key::Down: current = nextEnabledItem(buttons, current, 1); continue;
      // Starts one place before the first button and steps forward, which finds the first enabled
      // one. End steps back from the first button and wraps around to the last enabled one.
      case key::Home: current = nextEnabledItem(buttons, -1, 1); continue;
      case key::End: current = nextEnabledItem(buttons, 0, -1); continue;
      case key::LeftDown: case key::LeftDouble: {
        // The mouse reports screen positions, while `row` and `columns` count from the window's
        // corner, so the corner is subtracted first.
        const int mouseRow = console.keyboard().mouseRow() - win.area().top;
        const int mouseCol = console.keyboard().mouseCol() - win.area().left;
        // A button covers only its text: "Tak" at column 2 takes 2 to 4, and a click in the gap at
        // 5 or 6 does nothing. Disabled buttons are passed over.
        for (std::size_t i = 0; i < buttons.size(); ++i)
          if (mouseRow == row && buttons[i].enabled && mouseCol >= columns[i] &&
              mouseCol < columns[i] + static_cast<int>(buttons[i].text.size()))
            return buttons[i].callerIndex;
        continue;
      }
      default: break;
    }
    // Reached only by keys that the switch leaves with break; the moves and clicks above go
    // straight back to the top of the loop.
    if (const int hot = itemWithLetter(buttons, code); hot >= 0) return buttons[static_cast<std::size_t>(hot)].callerIndex;
  }
}

int timedMessage(Console& console, std::string_view text, double seconds, const DialogOptions& options) {
  // The window stays open as long as this object lives, so it has to be named even though it is
  // not used again. It has no item area.
  const DialogWindow dialog(console, dialogLines(text, options.trim), 0, 0, options);
  console.keyboard().waitKey(seconds);  // the session's hot keys work meanwhile
  return 0;
}

int listDialog(Console& console, std::string_view text, const std::vector<DialogItem>& items, int initial,
               const DialogOptions& options) {
  const int start = itemPosition(items, initial);
  if (start < 0) return 0;
  int width = 0;
  std::vector<console::ChoiceItem> choices;
  for (const DialogItem& item : items) {
    width = std::max(width, static_cast<int>(item.text.size()));
    choices.push_back({item.text, item.enabled});
  }
  const int count = static_cast<int>(items.size());
  // Without a limit in the options, the dialog asks for a row for every item.
  const int rows = options.visibleRows > 0 ? std::min(count, options.visibleRows) : count;
  DialogWindow dialog(console, dialogLines(text, options.trim), rows, width, options);
  const Rect area = dialog.itemArea();
  const Rect onScreen = dialog.window().toScreen(area);
  // With help topics per item, F1 and Shift+F1 reach the highlighted
  // item's topic instead of the dialog's.
  const bool itemHelp = !options.itemHelp.empty();
  // Declared before the key bindings, whose handlers refer to `topics` and `highlighted`. Locals
  // are destroyed in reverse order, so the bindings go first and never outlive what they use.
  std::vector<TopicHelp> topics;
  for (std::size_t i = 0; i < items.size(); ++i) topics.emplace_back(i < options.itemHelp.size() ? options.itemHelp[i] : "");
  std::size_t highlighted = static_cast<std::size_t>(start);
  std::optional<console::ScopedKeyBinding> showKey;
  std::optional<console::ScopedKeyBinding> editKey;
  if (itemHelp) {
    // `highlighted` is caught by reference, so the key opens the topic of the item under the bar
    // at that moment.
    showKey.emplace(console.keyboard(), key::F1, [&](int) { topics[highlighted].showText(console); });
    editKey.emplace(console.keyboard(), key::shiftF(1), [&](int) { topics[highlighted].edit(console); });
  }
  console::ChoiceOptions choice;
  // The choice list counts items from 1, the code here from 0. onHighlight and the final return
  // convert back.
  choice.initial = start + 1;
  // The list opens with its initial item in the middle, or as near the top
  // as the items before it allow.
  choice.initialRow = std::min(count / 2, start);
  choice.onHighlight = [&](int item) {
    highlighted = static_cast<std::size_t>(item - 1);
    // The bar stands one column to the right of the items, in screen coordinates, and is drawn
    // only when some items do not fit.
    if (count > area.height()) drawScrollBar(console, onScreen.top, onScreen.right + 1, onScreen.bottom, count, item, 0);
  };
  const int chosen = console::chooseFromList(console, area, choices, choice);
  return chosen > 0 ? items[static_cast<std::size_t>(chosen - 1)].callerIndex : 0;
}

int formDialog(Console& console, std::string_view text, std::vector<FormField*> fields, const DialogOptions& options) {
  // One field off the origin is enough to leave all positions to the caller. When all stand at 0,0
  // they are put in rows 0, 1, 2 and so on, which moves the caller's own get objects.
  const bool placed = std::any_of(fields.begin(), fields.end(),
                                  [](const FormField* f) { return f->get->row() > 0 || f->get->col() > 0; });
  if (!placed)
    for (int row = 0; FormField* field : fields) field->get->moveTo(row++, 0);
  // The column just after the field's end: column 2, a prompt of 10, a description of 5 and a get
  // of 8 give 25.
  const auto extent = [](const FormField* f) {
    return f->get->col() + static_cast<int>(f->prompt.size() + f->description.size()) + f->get->width();
  };
  int rows = 0;
  int width = 0;
  for (const FormField* field : fields) {
    rows = std::max(rows, field->get->row() + 1);
    width = std::max(width, extent(field));
  }
  DialogWindow dialog(console, dialogLines(text, options.trim), rows, width, options);
  const Rect area = dialog.itemArea();
  // The window may have turned out smaller than asked for, so the fit is tested against the real
  // area. The vector is a copy, and the caller's list stays complete.
  std::erase_if(fields, [&](const FormField* f) { return f->get->row() >= area.height() || extent(f) > area.width(); });
  const FormResult result = readForm(console, fields, FormOptions{area.top, area.left, true});
  return result.escaped ? 0 : 1;
}

int ScreenDialogPort::alert(std::string_view text, const std::vector<std::string>& options) {
  std::vector<DialogItem> buttons;
  // Numbered from the size before the push, so the first option is 1. Without options, a single
  // message button lets the user close the dialog.
  for (const std::string& option : options) buttons.push_back({option, true, static_cast<int>(buttons.size()) + 1});
  if (buttons.empty()) buttons.push_back({messageButton(), true, 1});
  return buttonDialog(console_, text, buttons, 1, DialogOptions{});
}

void registerAlertFunctions(xbase::FunctionTable& table) {
  table.add("MYALERT", myAlert, xbase::Reach::Program);
  table.add("DLGALERTPROLOG", dialogPrologue, xbase::Reach::Program);
  table.add("DLGALERTEPILOG", dialogEpilogue, xbase::Reach::Program);
}

}  // namespace gm::screen
