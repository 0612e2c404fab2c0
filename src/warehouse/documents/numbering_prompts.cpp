/*
 * Asks the user for a new starting number when a counter overflows, in a one-field box on the
 * console. Callers reach it through numberingPrompts, which prefers an implementation set for the
 * current context and otherwise uses the console one.
 */
#include "warehouse/documents/numbering_prompts.h"

#include <memory>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/number_text.h"

namespace gm::documents {
namespace {

// The box of rows 21 to 23 (its frame included) with the prompt and the field.
constexpr int kRow = 22, kLeft = 20, kRight = 59;

class ConsolePrompts final : public NumberingPrompts {
 public:
  std::optional<std::string> startingNumber(std::string_view proposal) override {
    console::Console* console = console::currentConsole();
    // With no console there is nobody to ask, and the caller keeps its old number.
    if (!console) return std::nullopt;
    const std::string prompt = catalogue::polish("Nowy numer początkowy: ");
    console::Overlay box(*console, {kRow, kLeft, kRow, kRight}, screen::roleAttr("C_K"), {});
    // Padded to full width so that the field has room for a longer number. The field edits this
    // variable directly, so it must outlive the form.
    xbase::Value number(paddedNumber(proposal));
    // In the box's own row and columns, one column in.
    screen::FormField field(std::make_unique<console::Get>(0, 1, console::bindTo(number), "NRDOK"));
    field.prompt = prompt;
    field.get->setValid([](console::Get& get) {
      const std::optional<std::string> refusal = numberRefusal(get.value().strOr(""));
      if (refusal) catalogue::ask(*refusal, {});
      return !refusal;
    });
    const screen::FormResult read = screen::readForm(*console, {&field});
    // Only Enter accepts; leaving the field in another way counts as giving up.
    if (read.escaped || field.get->exit() != console::GetExit::Enter) return std::nullopt;
    return catalogue::rightTrimmed(number.strOr(""));
  }
};

struct InstalledPrompts {
  explicit InstalledPrompts(xbase::Context&) {}
  NumberingPrompts* prompts = nullptr;
  ConsolePrompts console;
};

}  // namespace

NumberingPrompts& numberingPrompts() {
  InstalledPrompts& installed = xbase::context().extension<InstalledPrompts>();
  return installed.prompts ? *installed.prompts : installed.console;
}

// Null brings the console prompts back. The pointer is not owned, so the object must live as long
// as it is set.
void setNumberingPrompts(NumberingPrompts* prompts) {
  xbase::context().extension<InstalledPrompts>().prompts = prompts;
}

}  // namespace gm::documents
