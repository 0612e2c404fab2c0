/*
 * Looks up, lists and adds the coded rates of five classes, each class described by one row of a
 * constant table. The code and its rate travel through named session values, not arguments: the
 * product form, the list and the add form share the same code buffer. A check reads that buffer,
 * looks the code up, offers the add form when it is missing, then looks it up again and leaves the
 * rate in the rate buffer. The list fills in the code alone, so the rate follows when the code is
 * next checked.
 */
#include "warehouse/admin/tax_codes.h"

#include <array>
#include <memory>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/pick_list.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using cards::textValue;
using xbase::Value;

// The two buffer members hold names of session values, read and written through the cards
// functions, not the values themselves.
struct TaxClass {
  char kind;
  const char* listTitle;  // UTF-8
  const char* addTitle;
  const char* codeBuffer;
  const char* rateBuffer;
  // Zero here also switches off the display elsewhere, because checkTaxCode tests this row alone
  // before it looks at the other one.
  int cardRow;   // the rate's row on the product card (0: not shown)
  int otherRow;  // the rate's row elsewhere
};

constexpr std::array kClasses = std::to_array<TaxClass>({
    {'P', "KODY GRUP PODATKU OBROTOWEGO", "GRUPY PODATKU OBROTOWEGO", "R_K_POB", "R_STOPAO", 0, 0},
    {'V', "KODY GRUP PODATKU VAT", "GRUPY PODATKU VAT", "R_K_VAT", "R_STOPAV", 4, 19},
    {'D', "KODY MARŻY DETALICZNEJ", "MARŻY DETALICZNEJ", "R_K_MAD", "R_STOPAM", 5, 20},
    {'H', "KODY MARŻY HURTOWEJ", "MARŻY HURTOWEJ", "R_K_MAH", "R_STOPAH", 6, 21},
    {'M', "KODY MARŻY MINIMALNEJ", "MARŻY MINIMALNEJ", "R_K_MAM", "R_STOPAMI", 7, 22},
});

// Matches the letter exactly, so a lower-case "v" finds nothing; callers must be ready for a null
// result. The pointer leads into the constant table and stays valid.
const TaxClass* classOf(char kind) {
  for (const TaxClass& c : kClasses)
    if (c.kind == kind) return &c;
  return nullptr;
}

// The class letter leads the key, so the same two characters can serve in several classes, and a
// one-letter prefix is enough to pick out one class.
std::string fullCode(char kind, const std::string& code) { return std::string(1, kind) + catalogue::padded(code, 2); }

// DOPIS_KP: the form of a new code of the class; true when one was added.
bool addTaxCode(const TaxClass& c) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse codes(cards::kRateCodesTable, "");
  if (console == nullptr || !codes) return false;
  const console::ScreenRegionGuard saved(console->screen(), console::Rect{11, 2, 15, 77});
  const console::Attr attr = console->colors().standard;
  console->screen().box(console::Rect{11, 2, 15, 77}, std::string(console::kSingleFrame) + " ", attr);
  console->screen().write(12, 10, polish(std::string("DOPISANIE NOWEGO KODU ") + c.addTitle), attr);
  console->screen().write(13, 5, "Kod     Stopa     Opis", attr);
  console->screen().write(14, 18, "%", attr);
  cards::setValue("R_KP_STOPA", Value(0.0));
  cards::setValue("R_KP_OPIS", Value(std::string(30, ' ')));
  // The code already in the buffer is kept, unlike the rate and the description, so a code that
  // has just failed the check stands ready in the form.
  cards::setValue(c.codeBuffer, Value(catalogue::padded(textValue(c.codeBuffer), 2)));
  cards::CardForm form;
  // Tests the code together with its class letter: "22" may be added to class "V" although "D22"
  // exists, but not when "V22" does.
  form.field(14, 6, c.codeBuffer, "99", [&c, &codes] {
    const cards::KeptPosition kept(*codes);
    codes->setOrder(1);
    if (!codes->seek(Value(fullCode(c.kind, textValue(c.codeBuffer))), false, false)) return true;
    return cards::refuseWith("Taki kod już istnieje");
  });
  form.field(14, 14, "R_KP_STOPA", "@E 999.9");
  form.field(14, 23, "R_KP_OPIS");
  if (!form.read(*console)) return false;
  // The append call names no table and works on the selected work area, so the codes table has to
  // be selected before it.
  const table::AreaSelection in(cards::workAreas(), codes->area());
  if (!catalogue::appendLockedRecord(true, true)) return false;
  table::Table& t = *codes;
  // The new record comes back locked; its fields are filled before the lock is released.
  t.setField(t.layout().find("KOD"), Value(fullCode(c.kind, textValue(c.codeBuffer))));
  t.setField(t.layout().find("PROCENT"), Value(cards::numberValue("R_KP_STOPA")));
  t.setField(t.layout().find("OPIS"), Value(cards::paddedTo(t, "OPIS", textValue("R_KP_OPIS"))));
  t.unlockRecord(t.recno());
  t.commit();
  return true;
}

// SPRKPOD: the code in the class's buffer exists (or is added); its rate
// goes into the rate buffer and is shown.
bool checkTaxCode(char kind, bool cardForm, int row) {
  const TaxClass* c = classOf(kind);
  // A letter without a class passes the check and touches no buffer, so it cannot hold the user in
  // the field.
  if (c == nullptr) return true;
  std::optional<double> rate = taxCodeRate(kind, textValue(c->codeBuffer));
  if (!rate) {
    if (catalogue::ask(polish("Podany kod nie istnieje. Czy dopisać nowy kod?"), {"TAK", "NIE"}) != 1) return false;
    // Even an added code fails the check when the last key was Esc.
    if (!addTaxCode(*c) || cards::lastKeyWasEsc()) return false;
    // The buffer is read again because the add form edits it: the code saved may differ from the
    // one first typed.
    rate = taxCodeRate(kind, textValue(c->codeBuffer));
  }
  cards::setValue(c->rateBuffer, Value(rate.value_or(0)));
  if (c->cardRow == 0) return true;
  // The card form has its own row and column 72. Elsewhere the class's other row and column 71
  // apply, except for VAT with a row passed in: row 12 and a DL_SWWKU of 14 put the rate at row
  // 12, column 49 + 14 = 63.
  int showRow = c->otherRow, showCol = 71;
  if (cardForm) {
    showRow = c->cardRow;
    showCol = 72;
  } else if (row > 0 && kind == 'V') {
    showRow = row;
    showCol = 49 + cards::intValue("DL_SWWKU", 14);
  }
  if (console::Console* console = console::currentConsole())
    console->screen().write(showRow, showCol, xbase::transform(Value(rate.value_or(0)), "@E 9999.9").value_or(""),
                            screen::roleAttr(screen::role::Highlighted));
  return true;
}

// TAB_KOP: the codes of the class; the chosen code into its buffer.
void taxCodeList(char kind) {
  console::Console* console = console::currentConsole();
  const TaxClass* c = classOf(kind);
  catalogue::TableUse codes(cards::kRateCodesTable, "");
  if (console == nullptr || c == nullptr || !codes) return;
  const console::ScreenRegionGuard saved(console->screen(), console::Rect{5, 1, 23, 79});
  const console::Attr attr = console->colors().standard;
  console->screen().box(console::Rect{6, 2, 22, 76}, std::string(console::kSingleFrame) + " ", attr);
  console->screen().write(7, 23, polish(c->listTitle), attr);
  console->screen().write(8, 6, "Kod", attr);
  console->screen().write(8, 15, "Stopa", attr);
  console->screen().write(8, 24, "Opis", attr);
  codes->setOrder(1);
  // The one-letter scope keeps the list within the class; it relies on order 1, set just above,
  // whose keys begin with that letter.
  screen::RecordScope scope(*codes, std::string(1, kind));
  screen::PickListOptions options;
  options.rect = console::Rect{9, 4, 21, 75};
  options.framed = false;
  options.paint = [&](int row, char, bool highlighted) {
    table::Table& t = *codes;
    // Drops the class letter: "V22" is shown, and below stored, as "22".
    const std::string code = cards::fieldText(t, "KOD").substr(1, 2);
    const std::string text = code + "  " + xbase::transform(t.field(t.layout().find("PROCENT")), "@E 999.9").value_or("") +
                             " % " + cards::fieldText(t, "OPIS");
    console->screen().write(row, 6, text, screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  // Any result but 1 leaves the buffers as they were; after a choice the table stands on the
  // chosen record, which the next line reads.
  if (screen::pickList(*console, scope, options) != 1) return;
  const std::string chosen = cards::fieldText(*codes, "KOD").substr(1, 2);
  const screen::FormField* active = screen::activeField();
  // When the list is called from a field named KOD_VAT, the code must go to that variable, not to
  // the class's usual R_K_VAT.
  const bool repricing = kind == 'V' && active != nullptr && active->get->name() == "KOD_VAT";
  cards::setValue(repricing ? "KOD_VAT" : c->codeBuffer, Value(chosen));
}

}  // namespace

std::optional<double> taxCodeRate(char kind, const std::string& code) {
  cards::RateCodes rates;
  return rates.percent(kind, code);
}

void registerTaxCodeFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // A missing or empty argument means VAT, and of a longer text only the first character counts.
  const auto kindOf = [](const Value& v) {
    const std::string text(v.strOr("V"));
    return text.empty() ? 'V' : text[0];
  };
  table.add("TAB_KOP", [kindOf](Args& a) {
    taxCodeList(kindOf(a[0]));
    return Value();
  }, Reach::Program);
  table.add("SPRKPOD", [kindOf](Args& a) {
    return Value(checkTaxCode(kindOf(a[0]), a[1].logicalOr(false), static_cast<int>(a[2].numOr(0))));
  }, Reach::Program);
  table.add("DOPIS_KP", [kindOf](Args& a) {
    const TaxClass* c = classOf(kindOf(a[0]));
    return Value(c != nullptr && addTaxCode(*c));
  }, Reach::Program);
}

}  // namespace gm::admin
