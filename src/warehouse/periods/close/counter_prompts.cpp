/*
 * Asks the user at the console for the length of a document number and for the first number,
 * behind the CounterPrompts interface. Both questions pass through one helper that draws a box,
 * edits a local value in a one-field form and hands it back. Escape or a missing console comes
 * back as no value, which both methods pass on.
 */
#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/screen/form_reader.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "warehouse/periods/close/year_close.h"

namespace gm::periods {
namespace {

// A box of one field over a value, read on the current console; the value
// when it was accepted, none after Esc or without a console.
std::optional<xbase::Value> readOneField(std::string_view utf8Prompt, xbase::Value value, const char* picture) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const std::string prompt = catalogue::polish(utf8Prompt);
  console->screen().fill(console::Rect{10, 10, 14, 70}, ' ', console->colors().standard);
  console->screen().write(12, 12, prompt, console->colors().standard);
  // The column counts the bytes of the converted prompt: 30 of them from column 12 end at 41, so
  // the field starts at 13 + 30 = 43 with one blank between.
  screen::FormField field(std::make_unique<console::Get>(12, 13 + static_cast<int>(prompt.size()),
                                                         console::bindTo(value), "ZR_POLE", picture));
  if (screen::readForm(*console, {&field}).escaped) return std::nullopt;
  return value;
}

class ConsoleCounterPrompts final : public CounterPrompts {
 public:
  std::optional<int> numberLength(int proposal) override {
    const auto value = readOneField("Podaj długość numeru dokumentu", xbase::Value(double(proposal)), "99");
    if (!value) return std::nullopt;
    return static_cast<int>(value->numOr(proposal));
  }
  std::optional<std::string> firstNumber(std::string_view proposal) override {
    const auto value = readOneField("Proponowana numeracja", xbase::Value(std::string(proposal)), "@X");
    if (!value) return std::nullopt;
    return std::string(value->strOr(""));
  }
};

}  // namespace

CounterPrompts& consoleCounterPrompts() {
  static ConsoleCounterPrompts prompts;
  return prompts;
}

}  // namespace gm::periods
