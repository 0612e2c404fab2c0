/*
 * Settles the class-4 account of a position against its product card. The form's account, the
 * card's account and the user's answer decide between three paths: fill silently, ask for an
 * account, or ask only whether to copy the typed one to the card. None of them refuses the field.
 */
#include "warehouse/documents/class_four_account.h"

#include <memory>
#include <optional>
#include <vector>

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/documents/record_change.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// The dialog of the text: the account field when `account` is given, and
// the check box "dopisać także do KP "; false on Esc.
bool askAccount(const std::string& text, Value* account, Value& alsoOnProduct) {
  console::Console* console = console::currentConsole();
  // Without a console the answer is the same as Esc.
  if (console == nullptr) return false;
  std::vector<std::unique_ptr<screen::FormField>> owned;
  if (account != nullptr) {
    owned.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(0, 0, console::bindTo(*account), "R_KCKONTO4", "@!")));
    owned.back()->prompt = polish("Konto rodz.:");
  }
  // The row is the number of fields already made: 1 below the account field, 0 when the check box
  // stands alone.
  owned.push_back(screen::makeCheckBox(console::bindTo(alsoOnProduct), static_cast<int>(owned.size()), 0));
  owned.back()->prompt = polish("dopisać także do KP ");
  std::vector<screen::FormField*> fields;
  // The dialog gets plain pointers; the fields stay owned here until it has returned.
  for (const auto& f : owned) fields.push_back(f.get());
  return screen::formDialog(*console, text, fields, screen::DialogOptions{}) != 0;
}

}  // namespace

bool checkClassFourAccount() {
  cards::CardStore store(false);
  const std::string index = textValue("R_SWW");
  const auto product = store.valid() ? store.findProduct(index) : std::nullopt;
  // An unknown product is not this check's concern, so the field is accepted unchanged.
  if (!product) return true;
  const std::string own = trimmed(product->record.classFourAccount);
  // A copy of the buffer: the dialog edits it, and Esc leaves R_KCKONTO4 untouched.
  Value account(textValue("R_KCKONTO4"));
  Value alsoOnProduct(false);
  const std::string typed = trimmed(account.strOr(""));
  // The card's account is taken without a question only into an empty field; a typed one is not
  // overwritten.
  if (typed.empty() && !own.empty()) {
    setValue("R_KCKONTO4", Value(product->record.classFourAccount));
    return true;
  }
  if (typed.empty()) {
    if (!askAccount(polish("Podaj konto rodzajowe dla indeksu:") + trimmed(index), &account, alsoOnProduct))
      return true;
    setValue("R_KCKONTO4", account);
  } else if (typed == own ||
             !askAccount(polish("Podano konto rodzajowe:") + typed + polish(" dla indeksu:") + trimmed(index), nullptr,
                         alsoOnProduct)) {
    return true;
  }
  // Reached after a confirmed dialog only. The account is then the one just entered or the one
  // typed in the form, and a blank one is not written to the card even with the box ticked.
  if (alsoOnProduct.logicalOr(false) && !trimmed(account.strOr("")).empty())
    changeRecord<cards::ProductCard>(store.products().records().table(), product->recno,
                                     [&](cards::ProductCard& p) { p.classFourAccount = account.strOr(""); });
  return true;
}

void registerClassFourAccount(xbase::FunctionTable& table) {
  table.add("F_KCKONTO4", [](xbase::Args&) { return Value(checkClassFourAccount()); }, xbase::Reach::Program);
}

}  // namespace gm::documents
