/*
 * Reads small forms of prompted fields and asks the questions shared by the stocktaking and
 * repricing menus. A PromptedField describes one field; PromptedForm turns a list of them into the
 * screen kit's fields, which are read either at given places or inside a dialog box. Typed values
 * go straight into the variables the fields point to, so these must live until the reading ends.
 * Messages go through askUser, and the functions that need a console return false or 0 without
 * one.
 */
#include "warehouse/periods/stocktaking/period_form.h"

#include <memory>

#include "library/screen/alert.h"
#include "library/screen/form_reader.h"
#include "library/screen/light_bar_menu.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/field_lookups.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/cards/warehouse_code_check.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/selection_screen.h"

namespace gm::stocktaking {

using catalogue::polish;
using xbase::Value;

namespace {


bool openingModeMonth() {
  const std::string month = documents::textValue("MKCMC");
  // The third and fourth characters are the month, so "2400" matches and "2401" does not. A
  // shorter text is never the opening month; the length test also keeps substr within the text.
  return month.size() >= 4 && month.substr(2, 2) == "00";
}


}  // namespace

int askUser(const std::string& text, const std::vector<std::string>& options) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  // Without a dialog port the answer is 0, the same as Esc, and the text is not shown.
  return port ? port->alert(text, options) : 0;
}

int chooseOne(const std::string& text, const std::vector<std::string>& options, int initial) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return askUser(text, options);
  std::vector<screen::DialogItem> buttons;
  // The button's number is its place counted from 1, so the answer means the same as that of
  // askUser.
  for (const std::string& option : options) buttons.push_back({option, true, static_cast<int>(buttons.size()) + 1});
  return screen::buttonDialog(*console, text, buttons, initial, {});
}

namespace {

// The screen kit's fields of the prompted fields, owned by the form.
struct PromptedForm {
  // The form owns the fields here, while `fields` holds plain pointers to them for the reader. The
  // pointers stay good as the vector grows, because the fields themselves do not move, but the
  // form must outlive the reading.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  std::vector<screen::FormField*> fields;

  PromptedForm(std::vector<PromptedField>& prompted, bool placed) {
    for (int line = 0; PromptedField& f : prompted) {
      // Placed, the prompt starts at the column given and the form reader
      // puts the field right of it; in a dialog box the fields go one per
      // line, each right of its prompt.
      const int row = placed ? f.row : line++;
      const int col = placed ? f.col : 0;
      // A field editing the very variable its lookup is of carries its
      // name, so that the lookup keys bound by the register reach it too.
      const bool ownVariable = !f.lookup.empty() && xbase::context().memvars.find(f.lookup) == f.value;
      auto field = std::make_unique<screen::FormField>(
          std::make_unique<console::Get>(row, col, console::bindTo(*f.value), ownVariable ? f.lookup : "", f.picture));
      field->prompt = f.prompt;
      if (f.check || f.normalise)
        field->get->setValid([check = f.check, normalise = f.normalise](console::Get& get) {
          // The normalised value goes into the field before the check, so the check and the
          // variable both see that form of it.
          if (normalise) get.setValue(normalise(get.value()));
          const std::optional<std::string> refusal = check ? check(get.value()) : std::nullopt;
          // An empty refusal still keeps the cursor on the field but shows no message.
          if (refusal && !refusal->empty()) askUser(*refusal);
          return !refusal;
        });
      if (f.when) field->when = [when = f.when](screen::FormField&) { return when(); };
      if (!f.lookup.empty()) field->valueRoutine = cards::lookupAs(f.lookup);
      fields.push_back(field.get());
      owned.push_back(std::move(field));
    }
  }
};

}  // namespace

void drawFormBox(const console::Rect& box, std::string_view frame) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The area is cleared before the frame is drawn, as the fill covers the border too.
  console->screen().fill(box, ' ', console->colors().standard);
  console->screen().box(box, frame, console->colors().standard);
}

bool readPromptedFields(std::vector<PromptedField> fields) {
  console::Console* console = console::currentConsole();
  if (!console) return false;
  const PromptedForm form(fields, true);
  return !screen::readForm(*console, form.fields).escaped;
}

bool readPromptedDialog(const std::string& text, std::vector<PromptedField> fields) {
  console::Console* console = console::currentConsole();
  if (!console) return false;
  const PromptedForm form(fields, false);
  // Only the dialog's answer 1 counts as accepted.
  return screen::formDialog(*console, text, form.fields, {}) == 1;
}

bool userRights(int level) {
  const session::UserSession& user = session::UserSession::current();
  return user.isAdministrator() || user.right(level);
}

bool refusedEntry(int level) {
  // The month is tested before the rights, so an administrator is turned away in it as well.
  if (openingModeMonth()) {
    askUser(polish("Nie rozpoczęta eksploatacja !!!"));
    return true;
  }
  if (!userRights(level)) {
    askUser(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"));
    return true;
  }
  return false;
}

std::optional<std::string> numberCheck(const Value& v) {
  // A value that is not a number reads as 0 and is refused too.
  if (v.numOr(0) <= 0) return polish("Proszę podać numer");
  return std::nullopt;
}


PromptedField warehouseField(int row, int col, std::string prompt, Value* value, bool usersOwn) {
  PromptedField field{row, col, std::move(prompt), value, "@!", [usersOwn](const Value& v) -> std::optional<std::string> {
                        std::string code(v.strOr(""));
                        // Both ways of checking refuse with an empty text, so the form adds no
                        // message of its own. With `usersOwn` an empty code also goes to
                        // allowedWarehouse, while otherwise it is accepted at once.
                        if (usersOwn) return allowedWarehouse(code) ? std::nullopt : std::optional(std::string());
                        if (catalogue::trimmed(code).empty() || cards::warehouseKnown(code)) return std::nullopt;
                        return std::string();
                      }};
  field.lookup = "R_MAGAZYN";
  field.normalise = [](const Value& v) { return Value(cards::alignedWarehouseCode(v.strOr(""))); };
  return field;
}

std::optional<CardRange> typedRange(int row, bool warehouseRequired) {
  // The blank strings set how many characters can be typed: the width of a warehouse code, and 20
  // for the index bounds. They are locals, which is enough because the form is read before this
  // function returns.
  Value warehouse(std::string(cards::kWarehouseCodeWidth, ' ')), from(std::string(20, ' ')), to(std::string(20, ' '));
  std::vector<PromptedField> fields{
      warehouseField(row, 5, polish("Nr magazynu         "), &warehouse, warehouseRequired),
      {row + 1, 5, polish("Indeks od           "), &from, "@!", nullptr},
      {row + 2, 5, polish("       do           "), &to, "@!", nullptr}};
  fields[1].lookup = fields[2].lookup = "R_SWW";
  if (!readPromptedFields(std::move(fields))) return std::nullopt;
  // Index bounds are returned without padding, so a field left blank gives an empty bound.
  return CardRange{cards::warehouseLimit(warehouse.strOr("")), catalogue::trimmed(from.strOr("")), catalogue::trimmed(to.strOr(""))};
}

bool confirmedChoice() {
  Value answer(std::string(" "));
  // The picture "!" turns a typed "t" into "T", which `yes` expects. Esc counts as a no, whatever
  // was typed.
  return readPromptedFields({{20, 5, polish("Proszę potwierdzić wybór kartotek (t,n) "), &answer, "!", nullptr}}) &&
         yes(answer);
}
warehouse::MenuItem periodItem(const char* utf8Text, const char* help, void (*run)(), int level) {
  warehouse::MenuItem item = warehouse::menuItem(
      utf8Text, help,
      warehouse::MenuAction([run](bool&, std::string&, int) { run(); }), false);
  // The rights are read when the item is built, so a menu kept across a change of user would still
  // hide or show the item for the earlier one.
  item.hidden = !userRights(level);
  return item;
}

bool yes(const Value& v) { return catalogue::trimmed(v.strOr("")) == "T"; }

int menuChoice(int row, int col, const std::vector<std::string>& texts, int initial) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 0;
  xbase::ValueList items;
  // The menu takes an xBase array, so the texts are converted first, in the same order; the answer
  // is thus a place in `texts` counted from 1.
  for (const std::string& t : texts) items.emplace_back(t);
  return screen::verticalMenu(*console, row, col, Value::makeArray(std::move(items)), initial, "");
}

}  // namespace gm::stocktaking
