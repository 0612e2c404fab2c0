/*
 * Carries out selection, clipboard and the edit menu for a focused field. Changes go through the
 * field's own edit keys instead of its buffer, so the field handles them as if typed. A selection
 * is only a pair of buffer places, which erase clears once they no longer fit the text.
 */
#include "library/screen/field_clipboard.h"

#include <algorithm>

#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace key = console::key;

void moveCursorTo(console::Get& get, int place) {
  if (!get.hasFocus()) return;
  get.applyEditKey(key::Home, false);
  // Two limits end the walk when `place` cannot be reached: the buffer's size and a Right that no
  // longer moves the cursor.
  for (int moves = 0; get.buffer().pos() < place && moves < get.buffer().size(); ++moves) {
    const int before = get.buffer().pos();
    get.applyEditKey(key::Right, false);
    if (get.buffer().pos() == before) break;
  }
}

void pasteClipboard(console::Get& get) {
  // Without the cast, letters above 127 would become negative key codes where char is signed.
  for (const char c : clipboard().text) get.applyEditKey(static_cast<unsigned char>(c), true);
}

void FieldSelection::extend(console::Get& get, int code) {
  // The anchor is set before the first move and then stays. From 5, three moves left give the
  // selection 2 up to 5.
  if (anchor_ < 0) anchor_ = get.buffer().pos();
  get.applyEditKey(code, false);
  end_ = get.buffer().pos();
}

std::string FieldSelection::text(const console::Get& get) const {
  if (empty() || !get.hasFocus()) return {};
  const std::string& buffer = get.buffer().text();
  // The places are held within the buffer, which may have become shorter since they were taken.
  const auto from = static_cast<std::size_t>(std::clamp(begin(), 0, static_cast<int>(buffer.size())));
  const auto to = static_cast<std::size_t>(std::clamp(end(), 0, static_cast<int>(buffer.size())));
  return buffer.substr(from, to - from);
}

void FieldSelection::copy(const console::Get& get) const {
  if (!empty()) clipboard().text = text(get);
}

void FieldSelection::erase(console::Get& get) {
  if (empty()) return;
  const int count = end() - begin();
  moveCursorTo(get, begin());
  // Each Del draws the rest of the text to the cursor, so the cursor stays put and one key per
  // selected place is enough.
  for (int i = 0; i < count; ++i) get.applyEditKey(key::Del, false);
  clear();
}

void FieldSelection::cut(console::Get& get) {
  // The copy must come first, because erase clears the selection.
  copy(get);
  erase(get);
}

bool FieldSelection::offerMenu(console::Console& console, console::Get& get) {
  const std::vector<DialogItem> items{{"Wytnij", !empty(), 1},
                                      {"Kopiuj", !empty(), 2},
                                      {"Wklej", !clipboard().text.empty(), 3}};
  DialogOptions options;
  options.row = console.keyboard().mouseRow() + 1;
  options.col = console.keyboard().mouseCol();
  options.alignment = Alignment::Left;
  switch (listDialog(console, "", items, 1, options)) {
    case 1: cut(get); return true;
    // Copying leaves the field as it was, hence false.
    case 2: copy(get); return false;
    case 3: pasteClipboard(get); return true;
    default: return false;
  }
}

void registerClipboardFunctions(xbase::FunctionTable& table) {
  table.add("GPASTE", [](xbase::Args&) {
    if (FormField* field = activeField()) pasteClipboard(*field->get);
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
