/*
 * Edits a customer's card in place: the values live in the caller's buffer, and the fields on the
 * screen read and write their slots there through bindings. CardForm first builds the fields in
 * the order the user walks them, choosing for each slot its kind of control and its checks, and
 * then runs the form until it is escaped or the account is accepted. Checks and lookups may write
 * slots other than their own, and those that do draw the other fields again.
 */
#include "library/customers/customer_form.h"

#include <array>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/customers/customer_card.h"
#include "library/customers/customer_code_fields.h"
#include "library/customers/customer_numbers.h"
#include "library/customers/customer_record.h"
#include "library/customers/customer_search.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/field_checks.h"
#include "library/screen/form_reader.h"
#include "library/screen/kit_support.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/messages.h"
#include "library/screen/table_drop_down.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/native_block.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using screen::FormField;
using xbase::Value;

// In this module the settlements and invoices boxes are left off the card.
constexpr int kWarehouseModule = 5;

// The order of the fields in the form, part by part.
constexpr std::array kTopSlots{Slot::Supplier, Slot::Receiver, Slot::Kind, Slot::Nip, Slot::Branch, Slot::HeadOffice,
                               Slot::Name1, Slot::Name2, Slot::Name3, Slot::CountryCode, Slot::Country,
                               Slot::PostalCode, Slot::Town, Slot::Street, Slot::Commune, Slot::District,
                               Slot::Voivodeship, Slot::Phones, Slot::Fax, Slot::Email, Slot::Web};
constexpr std::array kBankSlots{Slot::Bank, Slot::BankAccount, Slot::Pesel, Slot::IdentityDocument, Slot::Regon,
                                Slot::Iln, Slot::Account, Slot::Settlements, Slot::Invoices, Slot::PricesOnIssues,
                                Slot::Consent, Slot::Complaints, Slot::Currency, Slot::Remarks, Slot::Mark};
constexpr std::array kOtherSlots{Slot::Declaration, Slot::DeclarationFrom, Slot::DeclarationTo, Slot::Pfron,
                                 Slot::PfronFrom, Slot::PfronTo, Slot::Sheltered, Slot::DeliveryPostalCode,
                                 Slot::DeliveryTown, Slot::DeliveryStreet, Slot::Notes};

std::string repeated(char c, std::size_t n) { return std::string(n, c); }

// Owns the fields for one run of the form. The callbacks capture this object and reach the
// caller's buffer through it, so the object must stay where it is until read() returns.
class CardForm {
 public:
  // A new customer has no record yet, so self_ is 0 when adding; otherwise it is the number of the
  // record being edited.
  CardForm(console::Console& console, table::Table& customers, Value& buffer, CardMode mode)
      : console_(console), customers_(customers), buffer_(buffer), mode_(mode), self_(mode == CardMode::Adding ? 0 : customers.recno()) {}

  // Builds the fields once and runs the same form again after a refused account, so what was typed
  // is kept. Returns false on Esc without undoing what the bindings have already put in the
  // buffer.
  bool read() {
    build();
    std::vector<FormField*> form;
    for (const auto& field : fields_) form.push_back(field.get());
    while (true) {
      const screen::FormResult result = screen::readForm(console_, form, screen::FormOptions{0, 0, true});
      if (result.escaped) return false;
      if (accountAccepted(customers_, buffer_, self_)) return true;
    }
  }

 private:
  // Holds the slot's name rather than a reference into the buffer, so the slot is looked up anew
  // at each read and write.
  console::GetBinding binding(Slot which) {
    return {[this, which] { return slotValue(buffer_, which); },
            [this, which](const Value& v) { slot(buffer_, which) = v; }};
  }

  // The width the customer table gives the slot's field (the card's
  // width when it has no such field).
  std::size_t widthOf(const CardField& field) const {
    const int index = customers_.layout().find(fieldOfSlot(field.slot));
    return index < 0 ? static_cast<std::size_t>(field.width) : static_cast<std::size_t>(customers_.layout().field(index).width);
  }

  // Chooses the input picture: capitals for codes, digits as wide as the table's field for
  // numbers, and scrolling where the table's field is wider than its place on the card. A text
  // field 60 wide in a place of 40 gets "@S40"; an account 5 wide gets "99999".
  std::string pictureOf(const CardField& field) const {
    const std::size_t width = widthOf(field);
    switch (field.slot) {
      case Slot::Symbol: case Slot::Voivodeship: case Slot::Mark: case Slot::CountryCode: return "@!";
      case Slot::Account: case Slot::Iln: return repeated('9', width);
      case Slot::Complaints: return "9999";
      case Slot::PostalCode: case Slot::DeliveryPostalCode: return postalCodePicture();
      case Slot::Branch: {
        // The card shows as much of a wider code as its place holds.
        std::string picture = branchPicture();
        // The S function can be added just to a picture made of functions alone: after a blank
        // comes the template, and text added there would become part of it. So "@!" in a place of
        // 25 columns becomes "@!S25".
        if (width > static_cast<std::size_t>(field.width) && picture.starts_with('@') && picture.find(' ') == std::string::npos)
          picture += "S" + std::to_string(field.width);
        return picture;
      }
      default: break;
    }
    return width > static_cast<std::size_t>(field.width) ? "@S" + std::to_string(field.width) : "";
  }

  // Shows every field again but the one being edited (a check may have
  // changed other slots: the derived account, the register's company data).
  void showFields() {
    for (const auto& field : fields_)
      if (!field->get->hasFocus()) field->get->display(console_.window(), console_.colors());
  }

  FormField& add(std::unique_ptr<FormField> field) {
    fields_.push_back(std::move(field));
    return *fields_.back();
  }

  // A text, number or date field with the required-field test.
  FormField& plain(const CardField& field) {
    // Text is padded in the buffer to the table's width before the Get is made, so that there is
    // room to type up to the full width. With a width of 8, "Opole" is held with three blanks
    // after it.
    if (field.type == 'C') {
      Value& held = slot(buffer_, field.slot);
      held = Value(catalogue::padded(held.strOr(""), widthOf(field)));
    }
    const std::string name(fieldOfSlot(field.slot));
    FormField& added = add(std::make_unique<FormField>(
        std::make_unique<console::Get>(field.row, field.col, binding(field.slot), name, pictureOf(field))));
    if (fieldRequired(name))
      added.get->setValid([this](console::Get& get) { return screen::checkFilled(console_, get.value()); });
    return added;
  }

  // A check box; `changed` runs after every change.
  FormField& box(const CardField& field, std::function<void()> changed = {}) {
    FormField& added = add(screen::makeCheckBox(binding(field.slot), field.row, field.col));
    if (changed) {
      // The box's own action is copied before it is replaced and runs first, so `changed` sees the
      // new value in the buffer.
      added.action = [toggle = added.action, changed](FormField& f) {
        toggle(f);
        changed();
      };
    }
    return added;
  }

  // A drop-down over a code table that is open and holds codes; a plain
  // field otherwise.
  FormField& codeList(const CardField& field, int number, std::string_view codeField, std::string_view nameField) {
    table::Table* codes = catalogue::openedTable(number);
    // A closed table, a missing code field or an empty table leaves nothing to choose from, so the
    // code is typed instead.
    if (codes == nullptr || codes->layout().find(codeField) < 0 || codes->recordCount() == 0) return plain(field);
    const int code = codes->layout().find(codeField);
    const int name = nameField.empty() ? -1 : codes->layout().find(nameField);
    // Shared by the display and edit callbacks, which keep it alive as long as the button holds
    // them.
    auto list = std::make_shared<screen::TableDropDown>();
    list->variable = binding(field.slot);
    list->keyBlock = Value(xbase::nativeBlock([codes, code](std::span<Value>) { return codes->field(code); }));
    list->textBlock = Value(xbase::nativeBlock([codes, code, name](std::span<Value>) {
      std::string text(codes->field(code).strOr(""));
      if (name >= 0) text += " " + std::string(codes->field(name).strOr(""));
      return Value(text);
    }));
    list->displayOrder = list->listOrder = 1;
    return add(screen::makeButton(
        screen::ButtonKind::DropDown, [codes, list] { return screen::tableDropDownDisplay(*codes, *list); },
        [this, codes, list](FormField& f) { screen::editTableDropDown(console_, *codes, *list, f); }, field.row,
        field.col - 1));
  }

  // The currencies of the currency table (the home codes when it has
  // none, and the customer's own when it is not among them).
  void currencyList(const CardField& field) {
    const currencies::CurrencyList currencies =
        currencies::currencyList(trimmed(slotValue(buffer_, Slot::Currency).strOr("")), false);
    screen::DropDownList list;
    // Labels are padded to the card's width and values to the table's, as a stored code carries
    // its blanks: with widths 3 and 5 the label is "EUR" and the value "EUR" with two blanks.
    for (const std::string& code : currencies.codes) {
      list.labels.push_back(catalogue::padded(code, static_cast<std::size_t>(field.width)));
      list.values.emplace_back(catalogue::padded(code, widthOf(field)));
    }
    add(screen::makeDropDown(std::move(list), binding(field.slot), field.row, field.col - 1));
  }

  // Creates the fields in the order the form walks them, since read() passes them on as they lie
  // in fields_. Adding uses the bank page whatever page is shown.
  void build() {
    const CardPage page = mode_ == CardMode::Adding ? CardPage::Bank : shownPage();
    if (mode_ == CardMode::Adding) symbolField();
    for (const Slot which : kTopSlots) field(*cardField(which));
    if (page == CardPage::Bank)
      for (const Slot which : kBankSlots) field(*cardField(which));
    else
      for (const Slot which : kOtherSlots) field(*cardField(which));
  }

  void symbolField() {
    FormField& symbol = plain(*cardField(Slot::Symbol));
    // The tests stop at the first failure, so an empty symbol or one with bad characters is
    // refused before symbolTaken is asked. An account already in the buffer is kept, so changing
    // the symbol later does not give a new number.
    symbol.get->setValid([this](console::Get& get) {
      const std::string text = trimmed(get.value().strOr(""));
      if (!screen::checkFilled(console_, get.value()) || !screen::checkCharacters(console_, text, "") ||
          symbolTaken(customers_, text))
        return false;
      if (trimmed(slotValue(buffer_, Slot::Account).strOr("")).empty()) {
        {
          const console::ScreenRegionGuard bottom(console_.screen(), console::Rect{24, 0, 24, console::Screen::kCols - 1});
          screen::comment(console_, polish("Obliczanie numeru klienta ") + text);
          slot(buffer_, Slot::Account) = nextCustomerAccount(customers_, text);
        }
        showFields();
      }
      return true;
    });
  }

  // Turns a slot into its control and attaches the slot's checks; slots without a case become a
  // box for logical values and a plain field for the rest. A box that is left out leaves its value
  // in the buffer untouched.
  void field(const CardField& card) {
    const bool beyondWarehouse = session::UserSession::current().moduleNumber != kWarehouseModule;
    switch (card.slot) {
      case Slot::Kind: codeList(card, kCustomerKindsTable, "KLRODZAJ", "NAZWA"); return;
      case Slot::Currency: currencyList(card); return;
      case Slot::Nip: taxNumberField(plain(card)); return;
      case Slot::HeadOffice: headOfficeField(plain(card)); return;
      case Slot::Email: emailField(plain(card)); return;
      case Slot::CountryCode: countryField(plain(card)); return;
      case Slot::PostalCode: postalCodeField(plain(card)); return;
      case Slot::Branch: branchField(plain(card)); return;
      case Slot::Voivodeship: voivodeshipField(plain(card)); return;
      case Slot::Settlements: if (beyondWarehouse) box(card); return;
      case Slot::Invoices:
        // Unticking also clears the second-mode slot, which has no field of its own on the form.
        if (beyondWarehouse && session::UserSession::current().right(1))
          box(card, [this] { if (!slotValue(buffer_, Slot::Invoices).logicalOr(false)) slot(buffer_, Slot::SecondMode) = false; });
        return;
      case Slot::Declaration: datedBox(card, Slot::DeclarationFrom, Slot::DeclarationTo); return;
      case Slot::Pfron: datedBox(card, Slot::PfronFrom, Slot::PfronTo); return;
      case Slot::DeclarationFrom: case Slot::DeclarationTo: dateField(card, Slot::Declaration); return;
      case Slot::PfronFrom: case Slot::PfronTo: dateField(card, Slot::Pfron); return;
      default: break;
    }
    if (card.type == 'L') box(card);
    else plain(card);
  }

  void taxNumberField(FormField& nip) {
    checkedOnChange(nip, [this](const Value& value) {
      if (!taxNumberAccepted(customers_, value.strOr(""), mode_, self_, buffer_)) return false;
      showFields();
      return true;
    });
  }

  void headOfficeField(FormField& headOffice) {
    headOffice.get->setValid([this](console::Get& get) {
      if (fieldRequired("CENTRALA") && !screen::checkFilled(console_, get.value())) return false;
      return headOfficeExists(customers_, get.value().strOr(""));
    });
    headOffice.valueRoutine = [this](FormField& f, bool asDefault) {
      if (asDefault) return;
      // The search moves the table, so both guards are needed to make the edited customer current
      // again. They last until the routine ends, which lets the symbol be read from the customer
      // just chosen.
      const screen::OrderGuard order(customers_);
      const screen::RecordGuard record(customers_);
      if (searchCustomers(console_, customers_))
        f.get->setValue(customers_.field(customers_.layout().find("KLIENT")));
    };
  }

  // The warning comes once for each address typed, not again as the card
  // is saved.
  void emailField(FormField& email) {
    // Shared so that copies of the validator remember the same address. A malformed address brings
    // the warning but is still accepted.
    auto warned = std::make_shared<std::string>();
    email.get->setValid([this, warned](console::Get& get) {
      if (fieldRequired("TELEX") && !screen::checkFilled(console_, get.value())) return false;
      const std::string address(get.value().strOr(""));
      if (!emailAddressValid(address) && address != *warned) {
        *warned = address;
        catalogue::ask(polish("Błędny adres mailowy"), {});
      }
      return true;
    });
  }

  // The required-field test of the field, then the field's own check.
  void checked(FormField& field, std::function<bool(const Value&)> check) {
    // Takes the place of the validator plain() set, so the required-field test is repeated here.
    // The name is copied out of the Get because the callback outlives this call.
    field.get->setValid([this, name = std::string(field.get->name()), check = std::move(check)](console::Get& get) {
      if (fieldRequired(name) && !screen::checkFilled(console_, get.value())) return false;
      return check(get.value());
    });
  }

  // The check runs on a value other than the one the field held when it was
  // last entered or accepted: a stored or preset value, or one checked
  // already, is not asked about again as the card is saved.
  void checkedOnChange(FormField& field, std::function<bool(const Value&)> check) {
    // One value shared by the entry and validation callbacks. A card stored with "PL" passes
    // unasked; typing "DE" runs the check, and once accepted "DE" is the value that passes. A
    // refusal does not record the value, so trying to leave with it runs the check again.
    auto entered = std::make_shared<Value>(field.get->value());
    field.when = [entered](FormField& f) {
      *entered = f.get->value();
      return true;
    };
    checked(field, [entered, check = std::move(check)](const Value& value) {
      if (value.strOr("") == entered->strOr("")) return true;
      if (!check(value)) return false;
      *entered = value;
      return true;
    });
  }

  // A lookup of the field: the value chosen replaces the field's.
  void lookup(FormField& field, std::function<std::string()> choose) {
    field.valueRoutine = [this, choose = std::move(choose)](FormField& f, bool asDefault) {
      if (asDefault) return;
      const std::string chosen = choose();
      if (chosen.empty()) return;
      // The chosen text is padded to the length the field holds now, so a two-letter code in a
      // field of 5 gets three blanks.
      f.get->setValue(Value(catalogue::padded(chosen, f.get->value().strOr("").size())));
      showFields();
    };
  }

  // The country name follows a known code.
  void countryField(FormField& country) {
    checkedOnChange(country, [this](const Value& code) {
      if (!countryAccepted(code.strOr(""), buffer_)) return false;
      showFields();
      return true;
    });
    lookup(country, [this] { return chooseCountry(console_); });
  }

  // The town and the rest of the place follow a known code.
  void postalCodeField(FormField& code) {
    // Unlike a country code, a postal code is not refused by its check; the card is redrawn when
    // postalCodeChecked reports true.
    checkedOnChange(code, [this](const Value& typed) {
      if (postalCodeChecked(typed.strOr(""), buffer_)) showFields();
      return true;
    });
    lookup(code, [this] { return choosePostalCode(console_, buffer_); });
  }

  // Uses checked() and not checkedOnChange(), so the code is tested at each validation, even when
  // it has not changed.
  void branchField(FormField& branch) {
    checked(branch, [this](const Value& code) { return branchAccepted(console_, code.strOr("")); });
    lookup(branch, [this] { return chooseBranch(console_); });
  }

  void voivodeshipField(FormField& voivodeship) {
    voivodeship.valueRoutine = [this](FormField& f, bool asDefault) {
      if (asDefault) return;
      const std::string chosen = chooseVoivodeship(console_);
      if (!chosen.empty()) f.get->setValue(Value(catalogue::padded(chosen, f.get->value().strOr("").size())));
    };
  }

  // A box that enables two dates and clears them when it is unticked.
  void datedBox(const CardField& card, Slot from, Slot to) {
    // Ticking the box returns at once and leaves the dates alone; unticking empties both and
    // redraws the card, since their fields have changed.
    box(card, [this, which = card.slot, from, to] {
      if (slotValue(buffer_, which).logicalOr(false)) return;
      slot(buffer_, from) = xbase::Date();
      slot(buffer_, to) = xbase::Date();
      showFields();
    });
  }

  // The date can be entered while its box is ticked. The value routine ignores asDefault, so
  // today's date serves as the default as well as the lookup.
  void dateField(const CardField& card, Slot enabledBy) {
    FormField& date = plain(card);
    date.when = [this, enabledBy](FormField&) { return slotValue(buffer_, enabledBy).logicalOr(false); };
    date.valueRoutine = [](FormField& f, bool) { f.get->setValue(xbase::today()); };
  }

  console::Console& console_;
  table::Table& customers_;
  Value& buffer_;
  CardMode mode_;
  std::uint32_t self_;
  // Kept in the order the form walks them. read() passes raw pointers to these objects, so the
  // list must not shrink while the form runs.
  std::vector<std::unique_ptr<FormField>> fields_;
};

}  // namespace

bool readCustomerForm(console::Console& console, table::Table& customers, Value& buffer, CardMode mode) {
  // The lookups belong to the card's own fields while it is read.
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> ownLookups;
  for (const int lookup : screen::kLookupKeys)
    ownLookups.push_back(std::make_unique<console::ScopedKeyBinding>(console.keyboard(), lookup, console::KeyHandler{}));
  return CardForm(console, customers, buffer, mode).read();
}

}  // namespace gm::customers
