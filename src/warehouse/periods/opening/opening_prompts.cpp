/*
 * Supplies the console side of closing the opening balance. BOKON draws a frame if a console is
 * current, then passes a shared prompt object to closeOpeningBalance, which can ask it for the
 * first month; openingMonthProblem checks the month typed before the field accepts it. Registering
 * BOKON also registers the functions of the listings.
 */
#include <memory>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/form_reader.h"
#include "library/screen/frame.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"
#include "warehouse/periods/opening/opening_close.h"
#include "warehouse/periods/opening/opening_listing.h"

namespace gm::opening {

namespace {

// "Proszę podać rok i m-c rozpoczęcia eksploatacji - 4cyfry" at row 16,
// column 10, the field "@R 99/99" after it.
class ConsoleOpeningPrompts final : public OpeningPrompts {
 public:
  std::optional<std::string> firstMonth(std::string_view proposal) override {
    console::Console* console = console::currentConsole();
    if (!console) return std::nullopt;
    xbase::Value month{std::string(proposal)};
    const std::string prompt = catalogue::polish("Proszę podać rok i m-c rozpoczęcia eksploatacji - 4cyfry ");
    // With @R the slash is display only: 9704 shows as 97/04 and the value keeps its four digits.
    screen::FormField field(
        std::make_unique<console::Get>(16, 10, console::bindTo(month), "MKCMC", "@R 99/99"));
    field.prompt = prompt;
    // A refusal is shown and the check returns false, which keeps the user in the field.
    field.get->setValid([](console::Get& get) {
      const std::optional<std::string> refusal = openingMonthProblem(get.value().strOr(""));
      if (refusal) catalogue::ask(*refusal, {});
      return !refusal;
    });
    const screen::FormResult read = screen::readForm(*console, {&field});
    // Escape counts whether the form or the field reports it, so a proposal left on screen is not
    // taken as an answer.
    if (read.escaped || field.get->exit() == console::GetExit::Escape) return std::nullopt;
    return std::string(month.strOr(""));
  }
};

}  // namespace

OpeningPrompts& consoleOpeningPrompts() {
  static ConsoleOpeningPrompts prompts;
  return prompts;
}

void registerOpeningFunctions(xbase::FunctionTable& table) {
  table.add("BOKON", [](xbase::Args&) {
    if (console::Console* console = console::currentConsole())
      screen::drawFrame(*console, catalogue::polish("ZAKOŃCZENIE BILANSU OTWARCIA "), {});
    closeOpeningBalance(consoleOpeningPrompts());
    return xbase::Value();
  }, xbase::Reach::Program);
  registerOpeningListingFunctions(table);
}

}  // namespace gm::opening
