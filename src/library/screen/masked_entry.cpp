/*
 * Reads a password key by key in a small window, showing only stars, and hands the text back
 * without its blanks. One loop redraws the field, waits for a key and either ends the entry or
 * changes the buffer, which is wiped on each way out.
 */
#include "library/screen/masked_entry.h"

#include <algorithm>

#include "library/screen/colour_roles.h"
#include "library/screen/help_texts.h"
#include "platform/console/keys.h"
#include "platform/console/overlay.h"
#include "platform/native/secret_wipe.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

std::string withoutBlanks(const std::string& text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept), [](char c) { return c != ' '; });
  return kept;
}

bool typable(int key) { return key >= 32 && key <= 254 && key != 127; }

}  // namespace

std::optional<std::string> maskedEntry(console::Console& console, std::string_view prompt, std::string_view helpKey,
                                       int maxLength) {
  if (maxLength <= 0) maxLength = kDefaultPasswordLength;
  // The 2 extra columns are taken off again by the overlay's rectangle: a prompt of 20 characters
  // with a maximum of 11 gives width 22 and 20 columns inside.
  const int width = std::max(static_cast<int>(prompt.size()), maxLength) + 2;
  const int top = console::Screen::kRows / 2 - 4;
  const int left = (console::Screen::kCols - width) / 2;
  console::Overlay window(console, {top + 1, left + 1, top + 3, left + width - 2}, roleAttr("C_K"), {});
  const console::Window inside = window.window();
  showHelpLine(console, helpItem(helpKey));
  inside.write(0, 0, prompt, roleAttr("C_K"));
  std::string typed;
  // Reserving the maximum keeps the buffer from moving as it grows, which would leave typed
  // characters behind in freed memory. The length test in the loop keeps within this bound.
  typed.reserve(static_cast<std::size_t>(maxLength));
  const native::SecretWipe wipeTyped(typed);
  for (;;) {
    inside.write(2, 0, std::string(typed.size(), '*') + std::string(static_cast<std::size_t>(maxLength) - typed.size(), ' '),
                 roleAttr("C_I1", "N/W"));
    console.refresh();
    const int key = console.keyboard().waitKey();
    if (key == console::key::Esc) return std::nullopt;
    // Enter with nothing typed gives an empty text, which callers can tell from the missing value
    // of Esc.
    if (key == console::key::Enter) return withoutBlanks(typed);
    if (key == console::key::Backspace && !typed.empty()) typed.pop_back();
    else if (key == console::key::F1) showHelpText(console, helpItem(helpKey));
    else if (typable(key) && static_cast<int>(typed.size()) < maxLength) typed += static_cast<char>(key);
  }
}

void registerMaskedEntryFunctions(xbase::FunctionTable& table) {
  table.add("H_GETBOXED", [](xbase::Args& args) {
    console::Console* console = console::currentConsole();
    if (!console) return xbase::Value();
    // A missing length arrives as 0, which maskedEntry() turns into the default.
    auto typed = maskedEntry(*console, args[0].strOr(""), args[2].strOr(""), static_cast<int>(args[3].numOr(0)));
    if (!typed) return xbase::Value();
    xbase::Value result(*typed);
    native::wipeSecret(*typed);
    return result;
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
