/*
 * Draws the frame and key bindings of a selection function and runs the form that asks for one
 * round of it. SelectionScreen is created first and stays alive while rounds are asked:
 * startRound() clears the body and writes the headings, then typedStocktakingRound() puts its
 * fields below them and returns the answers. The two share no data; the F2 binding reaches the
 * form through the keyboard and the read in progress.
 */
#include "warehouse/periods/stocktaking/selection_screen.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/screen_state.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/warehouses.h"
#include "warehouse/periods/stocktaking/period_form.h"

namespace gm::stocktaking {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kLeft = 5;
// Shared by index and name: an index of 20 characters leaves 31 for the name.
constexpr int kNameWidth = 51;  // the index and the product's name beside it

console::Attr normal() { return screen::roleAttr(screen::role::Normal); }

void write(console::Console& console, int row, int col, const std::string& text) {
  console.screen().write(row, col, text, normal());
}

// The field edits `value` in place through the binding, so `value` has to outlive the field.
std::unique_ptr<screen::FormField> textField(int row, const char* prompt, Value& value, std::string picture) {
  auto field = std::make_unique<screen::FormField>(
      std::make_unique<console::Get>(row, kLeft, console::bindTo(value), "", std::move(picture)));
  field->prompt = polish(prompt);
  return field;
}

// FNAZ: the product's name beside an index field, as much as the line
// leaves (blank for an index no product has).
void showProductName(console::Console& console, int row, int col, std::size_t indexWidth, const std::string& index) {
  // Compared before subtracting, because the unsigned difference would wrap round to a huge width
  // for an index longer than 51.
  const std::size_t width = kNameWidth > static_cast<int>(indexWidth) ? kNameWidth - indexWidth : 0;
  std::string name;
  if (!trimmed(index).empty()) {
    cards::CardStore store(false);
    if (store.valid())
      if (const auto product = store.findProduct(index)) name = product->record.name;
  }
  // Written even when blank, padded to the full width, so the name of an index typed earlier is
  // wiped.
  write(console, row, col, catalogue::padded(name, width));
}

}  // namespace

// Without a console nothing is drawn and no key is bound. The bindings are scoped objects declared
// after the frame, so they are released before the frame is taken down.
SelectionScreen::SelectionScreen(const char* utf8Title, Keys keys) : frame_(polish(utf8Title)) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const int row = screen::screenState().menuRow;
  console->screen().fill(console::Rect{row, 0, row, console::Screen::kCols - 1}, ' ', normal());
  write(*console, row, 0, polish(keys.legend));
  console::Keyboard& keyboard = console->keyboard();
  if (keys.list)
    keys_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, console::key::f(10),
                                                                [list = std::move(keys.list)](int) { list(); }));
  if (keys.globalCancel)
    keys_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, console::key::f(2), [this, &keyboard](int) {
      // The flag outlasts the form that is being ended, so the caller can tell this Esc from one
      // the user pressed. The binding holds `this`, which is one reason the class cannot be
      // copied.
      globalCancel_ = true;
      screen::killRead();
      keyboard.put(console::key::Esc);  // the read ends now, not at the next key
    }));
}

SelectionScreen::~SelectionScreen() = default;

// Both texts are written as they come, without the conversion the legend gets, so they must
// already be in the screen's code page. The centring counts their bytes: 20 characters on an
// 80-column screen start at column 30.
void SelectionScreen::startRound(const std::string& heading, const std::string& operation) const {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  console->screen().fill(console::Rect{4, 1, 22, console::Screen::kCols - 2}, ' ', normal());
  write(*console, 4, static_cast<int>(console::Screen::kCols - heading.size()) / 2, heading);
  write(*console, 6, kLeft, operation);
}

bool allowedWarehouse(std::string& code) {
  if (trimmed(code).empty()) {
    askUser(polish("Proszę podać numer magazynu"));
    return false;
  }
  // Aligned before the lookups, so a code typed with other blanks is compared in its stored form;
  // the caller receives the aligned code even when it is refused.
  code = cards::alignedWarehouseCode(code);
  return cards::warehouseKnown(code) && documents::userMayUseWarehouse(std::string(cards::kWarehouseUnit) + code);
}

// Builds the fields over local values, reads the form and copies the answers into the round. The
// values are declared before the fields and therefore outlive the bindings and the lambdas that
// refer to them.
std::optional<StocktakingRound> typedStocktakingRound(bool withConditions) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  const std::size_t indexWidth = static_cast<std::size_t>(documents::numberValue("DL_S", 20));
  Value whole(1.0), warehouse(std::string(cards::kWarehouseCodeWidth, ' ')), from(std::string(indexWidth, ' ')),
      to(std::string(indexWidth, ' ')), kind(std::string(10, ' ')), remarks(std::string(30, ' ')), nonZero(false),
      zero(false);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  // Both buttons are bound to the same value, which makes them exclusive: 1 is the whole warehouse
  // and the starting choice, 2 the chosen indexes.
  for (const auto& [choice, col, label] : {std::tuple{1, kLeft, " Cały magazyn    "}, {2, 30, " Wybrane indeksy "}}) {
    fields.push_back(screen::makeRadioButton(console::bindTo(whole), choice, 8, col));
    fields.back()->description = polish(label);
  }
  fields.push_back(textField(10, "Nr magazynu:", warehouse, "@!"));
  fields.back()->get->setValid([](console::Get& get) {
    std::string code(get.value().strOr(""));
    const bool allowed = allowedWarehouse(code);
    // Puts the aligned code back into the field, so the user sees the code that was checked.
    get.setValue(Value(code));
    return allowed;
  });
  fields.back()->valueRoutine = cards::lookupAs("R_MAGAZYN");
  int row = 11;
  for (Value* bound : {&from, &to}) {
    fields.push_back(textField(row, bound == &from ? "Indeks   od:" : "         do:", *bound,
                               documents::textValue("MKCPICIND")));
    screen::FormField& field = *fields.back();
    // Looks at the choice each time it is called, so the range opens or closes as the user
    // switches buttons.
    field.when = [&whole](screen::FormField&) { return whole.numOr(1) == 2; };
    field.valueRoutine = cards::lookupAs("R_SWW");
    // With a 12-character prompt and an index width of 20 the name starts at column 5 + 12 + 20 +
    // 1 = 38.
    const int nameCol = kLeft + static_cast<int>(field.prompt.size() + indexWidth) + 1;
    field.get->setValid([console, row, nameCol, indexWidth](console::Get& get) {
      showProductName(*console, row, nameCol, indexWidth, std::string(get.value().strOr("")));
      // An index that no product has is accepted, since it serves as a limit of a range and need
      // not exist.
      return true;
    });
    ++row;
  }
  if (withConditions) {
    fields.push_back(textField(14, "Rodzaj towaru zawiera:", kind, "@!"));
    fields.push_back(textField(15, "Pole uwagi zawiera:   ", remarks, ""));
    for (const auto& [box, boxRow, label] : {std::tuple{&nonZero, 16, " Tylko Kartoteki ze stanem niezerowym"},
                                             {&zero, 17, " Zerowanie stanu inwentaryzacji"}}) {
      fields.push_back(screen::makeCheckBox(console::bindTo(*box), boxRow, kLeft));
      fields.back()->description = polish(label);
    }
  }
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::readForm(*console, pointers).escaped) return std::nullopt;
  StocktakingRound round;
  round.cards.warehouse = cards::warehouseLimit(warehouse.strOr(""));
  // A range typed before the user went back to the whole warehouse is left out here.
  if (whole.numOr(1) == 2) {
    round.cards.from = trimmed(from.strOr(""));
    round.cards.to = trimmed(to.strOr(""));
  }
  // When the conditions were not asked, these values still hold their starting blanks and unticked
  // boxes, so they set no condition.
  round.kindContains = trimmed(kind.strOr(""));
  round.remarksContains = trimmed(remarks.strOr(""));
  round.nonZeroOnly = nonZero.logicalOr(false);
  round.zeroCounts = zero.logicalOr(false);
  return round;
}

}  // namespace gm::stocktaking
