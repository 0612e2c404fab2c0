/*
 * Lets an entitled user write, change or delete the help text of a form field. editHelp looks for
 * two records of the topic, one for the current module and one under module 0, offers what can be
 * done with them, and has the bottom line and then the full text edited. The seeks move the table,
 * so leaving the list of choices goes back to the starting record. Edits are written after both
 * steps are done, then committed and the lock given up.
 */
#include "library/screen/help_editor.h"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/help_texts.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/console/memo_editor.h"
#include "platform/native/system_info.h"
#include "platform/table/table.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Rect;
using console::Screen;
using xbase::Value;
namespace key = console::key;

constexpr int kHelpEditRight = 1;
// Field positions in the help table's record; they must follow the table's own layout.
constexpr int kTopicField = 0;
constexpr int kModuleField = 1;
constexpr int kLineField = 2;
constexpr int kTextField = 3;
constexpr int kLineWidth = 80;
constexpr int kEditorRows = 16;

// Callers go ahead on the result 2 alone, so anything but the second button counts as a no.
int ask(Console& console, std::string_view question, std::string_view first, std::string_view second) {
  return buttonDialog(console, question, {{std::string(first), true, 1}, {std::string(second), true, 2}}, 1,
                      DialogOptions{});
}

// Cuts or pads the topic to ten characters, so that the module number starts at the same place in
// the key: NAZWA and module 7 give NAZWA, five blanks, then a blank and 7, twelve characters in
// all.
std::string upperTopic(std::string_view topic) {
  std::string key = codepage::upper(topic);
  key.resize(10, ' ');
  return key;
}

// Whether the topic has its own record for that module (the table is then on it).
bool seekExact(table::Table& help, std::string_view topic, int module) {
  return help.seek(Value(upperTopic(topic) + xbase::formatNumber(module, 2, 0)), false, false);
}

// The full text in the memo editor; Esc asks before giving up the edits.
std::optional<std::string> editText(Console& console, std::string_view topic, std::string_view line,
                                    std::string_view text) {
  const console::ScreenRegionGuard screen(console.screen(), Screen::kFull);
  const console::ColorSpec saved = console.colors();
  const console::ColorSpec colours = roleColours(role::Message);
  const int top = Screen::kRows - kEditorRows;
  console.screen().box(Rect{top, 0, Screen::kRows - 1, Screen::kCols - 1}, std::string(console::kSingleFrame) + " ",
                       colours.standard);
  const std::string title = "P O M O C dla " + std::string(topic);
  console.screen().write(top + 1, (Screen::kCols - static_cast<int>(title.size())) / 2, title, colours.standard);
  console.screen().write(top + 2, std::max((Screen::kCols - static_cast<int>(line.size())) / 2, 1), line,
                         colours.standard);
  console.colors() = colours;
  console::Keyboard& keyboard = console.keyboard();
  // On "Tak" the handler takes itself off the key and puts Esc back into the keyboard, so the memo
  // editor receives it and ends. If it stayed bound, the same Esc would bring the question up
  // again.
  const console::ScopedKeyBinding esc(keyboard, key::Esc, [&](int) {
    if (ask(console, codepage::pl852("Wyjście bez zapisu ?"), "Nie", "Tak") != 2) return;
    keyboard.bind(key::Esc, {});
    keyboard.put(key::Esc);
  });
  auto edited = console::editMemo(console, Rect{top + 3, 1, Screen::kRows - 2, Screen::kCols - 2}, text);
  console.colors() = saved;
  return edited;
}

// The line and text of a help record as the user left them.
struct HelpEdit {
  Value line;
  std::string text;
};

// The line dialog and then the text, given as they are; nothing when the
// line dialog ended with Esc.
std::optional<HelpEdit> editRecord(Console& console, std::string_view topic, Value line, std::string_view text) {
  // Esc in the text leads back to the line dialog, where the line typed so far is kept because the
  // field is bound to this local value; the text starts again from what was passed in.
  while (true) {
    FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(line), "LINIA", "@S60"));
    DialogOptions options;
    const int answer = formDialog(console, codepage::pl852("Podaj dolną linię helpa: ") + std::string(topic), {&field},
                                  options);
    if (answer == 0) return std::nullopt;
    if (auto edited = editText(console, topic, line.strOr(""), text)) return HelpEdit{line, std::move(*edited)};
  }
}

void store(table::Table& help, const HelpEdit& edit) {
  help.setField(kLineField, edit.line);
  help.setField(kTextField, Value::memo(edit.text));
}

}  // namespace

// Needs a non-empty RMAKE variable and the user's right as well; without a USER_RIGHT function the
// answer is no.
bool mayEditHelp() {
  // Help texts are edited only on a workstation set up for it.
  const std::optional<std::string> switchedOn = native::environmentValue("RMAKE");
  if (!switchedOn || switchedOn->empty()) return false;
  const xbase::FunctionTable& table = xbase::functions();
  return table.find("USER_RIGHT") != nullptr && table.call("USER_RIGHT", {kHelpEditRight}).logicalOr(false);
}

void editHelp(Console& console, std::string_view topic) {
  if (!mayEditHelp()) return;
  if (topic.empty()) return showMessage(console, "Brak nazwy dla pozycji helpa");
  table::Table* help = helpTable();
  if (help == nullptr) return showMessage(console, codepage::pl852("Zbiór HELP'a nie jest dostępny"));
  const int module = helpState().module;
  const std::uint32_t position = help->recno();
  const bool ownExists = seekExact(*help, topic, module);
  const bool generalExists = seekExact(*help, topic, 0);
  const std::string forModule = codepage::pl852(" helpa dla systemu ") + std::to_string(module);
  const std::string general = codepage::pl852(" helpa ogólnego");
  struct Choice {
    std::string label;
    int module;
    bool remove;
    bool exists;
  };
  std::vector<Choice> choices;
  // Gives two to four entries. With a record for the module and no general one they are: change
  // it, delete it, create the general one.
  for (const auto& [target, exists, suffix] : {std::tuple{module, ownExists, forModule}, std::tuple{0, generalExists, general}}) {
    if (exists) {
      choices.push_back({"Modyfikacja" + suffix, target, false, true});
      choices.push_back({codepage::pl852("Usunięcie") + suffix, target, true, true});
    } else {
      choices.push_back({"Tworzenie" + suffix, target, false, false});
    }
  }
  std::vector<DialogItem> items;
  // Item numbers run from 1, so 0 stays free for Esc and chosen - 1 is the index into choices.
  for (const Choice& c : choices) items.push_back({c.label, true, static_cast<int>(items.size()) + 1});
  const int chosen = listDialog(console, "Help dla pola " + std::string(topic), items, 1, DialogOptions{});
  if (chosen == 0) {
    help->goTo(position);
    return;
  }
  const Choice& choice = choices[static_cast<std::size_t>(chosen - 1)];
  if (choice.exists) {
    // The last seek was for the general record, so the table must be put on the chosen one again.
    seekExact(*help, topic, choice.module);
    if (choice.remove &&
        ask(console, codepage::pl852("Usunąć help: ") + std::string(topic) + " ??????????", "Nie", "Tak") != 2) {
      help->goTo(position);
      return;
    }
    // Locked before the editing starts, so another user cannot change the record while the dialogs
    // are open.
    if (!help->lockRecord(help->recno())) return showMessage(console, codepage::pl852("Rekord chwilowo niedostępny"));
    if (choice.remove) {
      // Deletion in xBase just marks the record. With the topic and module emptied first, its key
      // no longer matches this help.
      for (int f : {kTopicField, kModuleField, kLineField}) help->setField(f, f == kModuleField ? Value(0) : Value(""));
      help->setField(kTextField, Value::memo(""));
      help->deleteRecord();
    } else if (const auto edit = editRecord(console, topic, help->field(kLineField), help->field(kTextField).strOr(""))) {
      store(*help, *edit);
    }
  } else {
    // A new record is added only for a text the user stored.
    const auto width = static_cast<std::size_t>(help->layout().fields()[kLineField].width);
    const auto edit = editRecord(console, topic, Value(std::string(width, ' ')), "");
    if (!edit) return;
    if (!help->appendBlank()) return showMessage(console, "Zapisanie danych chwilowo niemożliwe");
    help->setField(kTopicField, upperTopic(topic));
    help->setField(kModuleField, choice.module);
    store(*help, *edit);
  }
  // Also reached when the edit of an existing record was given up with Esc: nothing was stored
  // then, but its lock must still go.
  const std::uint32_t changed = help->recno();
  help->commit();
  help->unlockRecord(changed);
}

void registerHelpEditorFunctions(xbase::FunctionTable& table) {
  // Does nothing without a console, and returns an empty value either way.
  table.add("EDITHELP", [](xbase::Args& a) {
    if (Console* console = console::currentConsole()) editHelp(*console, a[0].strOr(""));
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
