/*
 * Builds two search dialogs on the screen kit's searchDialog. A SearchForm holds the values being
 * typed, their input fields and, at the same positions, descriptors that say which expression,
 * order or filter each value is sought by. searchCustomers and chooseCustomerRange fill such a
 * form, pass its fields on as bare pointers and return whether the dialog was confirmed. The form
 * therefore has to live until the dialog returns.
 */
#include "library/customers/customer_search.h"

#include <array>
#include <memory>
#include <vector>

#include "library/catalogue/key_functions.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "library/screen/buttons.h"
#include "library/screen/search_dialog.h"
#include "platform/codepage/pl852.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/native_block.h"

namespace gm::customers {
namespace {

using catalogue::padded;
using catalogue::polish;
using screen::FormField;
using screen::SearchDescriptor;
using xbase::Value;

// Width of an input whose name is not a field of the table, such as the one for the name fragment.
constexpr std::size_t kFragmentWidth = 50;

// What the dialog edits: its variables and fields, kept for its time.
class SearchForm {
 public:
  explicit SearchForm(table::Table& customers) : customers_(customers) {}

  // A text field of the width of the table's field, preset with `text`.
  FormField& text(int row, std::string_view prompt, std::string_view field, std::string_view preset,
                  std::string picture, SearchDescriptor descriptor) {
    const int index = customers_.layout().find(field);
    const std::size_t width = index < 0 ? kFragmentWidth : static_cast<std::size_t>(customers_.layout().field(index).width);
    // Each value gets its own heap allocation because the input is bound to its address; held
    // directly in the vector, the values would move when the vector grows and leave earlier fields
    // bound to dead memory.
    Value& variable = variables_.emplace_back(std::make_unique<Value>(padded(preset, width))).operator*();
    auto form = std::make_unique<FormField>(
        std::make_unique<console::Get>(row, 0, console::bindTo(variable), std::string(field), std::move(picture)));
    form->prompt = polish(prompt);
    return add(std::move(form), std::move(descriptor));
  }

  // The buttons of the group are all bound to the one variable who_, so choosing one releases the
  // others. The binding is to a member, so the form must stay where it was built.
  FormField& radio(int row, int col, int choice, std::string_view label, SearchDescriptor descriptor) {
    auto form = screen::makeRadioButton(console::bindTo(who_), choice, row, col);
    form->description = polish(label);
    return add(std::move(form), std::move(descriptor));
  }

  // Takes the number of one of the radio buttons; set it before the dialog runs so that this
  // button shows as chosen.
  void startWith(int choice) { who_ = choice; }
  std::vector<FormField*> fields() const {
    std::vector<FormField*> list;
    for (const auto& field : fields_) list.push_back(field.get());
    return list;
  }
  const std::vector<SearchDescriptor>& descriptors() const { return descriptors_; }

 private:
  // The only place that adds to the two lists, which keeps field and descriptor at the same index.
  FormField& add(std::unique_ptr<FormField> field, SearchDescriptor descriptor) {
    fields_.push_back(std::move(field));
    descriptors_.push_back(std::move(descriptor));
    return *fields_.back();
  }

  table::Table& customers_;
  std::vector<std::unique_ptr<Value>> variables_;
  std::vector<std::unique_ptr<FormField>> fields_;
  std::vector<SearchDescriptor> descriptors_;
  Value who_ = 1;
};

// Uses one expression both as key and as field. A positive order gives weight 1, none gives 0:
// sought("PESEL") has order 0 and weight 0. The expression is copied before it is moved, so those
// two lines must keep their sequence.
SearchDescriptor sought(std::string expression, int order = 0, Value filter = {}) {
  SearchDescriptor d;
  d.keyExpression = expression;
  d.fieldExpression = std::move(expression);
  d.order = order;
  d.weight = order > 0 ? 1 : 0;
  d.filter = std::move(filter);
  return d;
}

// A filter block over the current customer given the field's value.
Value filter(std::function<bool(const Value&)> test) {
  return Value(xbase::nativeBlock([test = std::move(test)](std::span<Value> args) {
    // Called without an argument, the test gets an empty value, which the filters here treat as
    // nothing chosen or typed and let every customer pass.
    return Value(test(args.empty() ? Value() : args[0]));
  }));
}

// A field the table does not have reads as false, so a filter that requires it lets no customer
// through.
bool logicalField(table::Table& customers, std::string_view name) {
  const int index = customers.layout().find(name);
  return index >= 0 && customers.field(index).logicalOr(false);
}

// The radio button of the who-group: chosen, its flags must be set.
Value whoFilter(table::Table& customers, bool suppliers, bool receivers) {
  // A button that is not chosen passes every customer, so the four filters can apply together and
  // only the chosen one restricts. Choice 4 asks for both flags, while choice 1 asks for neither
  // and passes all. The table is held by reference and must outlive the filter.
  return filter([&customers, suppliers, receivers](const Value& chosen) {
    if (!chosen.logicalOr(false)) return true;
    return (!suppliers || logicalField(customers, "DOSTAWCA")) && (!receivers || logicalField(customers, "ODBIORCA"));
  });
}

Value nameFragmentFilter(table::Table& customers) {
  // Both sides are put in upper case, so "jan" finds "Firma Jantar". Each name line is searched by
  // itself; a fragment that runs from the end of one line into the next is not found.
  return filter([&customers](const Value& typed) {
    const std::string fragment = codepage::upper(catalogue::trimmed(typed.strOr("")));
    if (fragment.empty()) return true;
    for (const char* line : {"NAZWA1", "NAZWA2", "NAZWA3"}) {
      const int index = customers.layout().find(line);
      if (index >= 0 && codepage::upper(customers.field(index).strOr("")).find(fragment) != std::string::npos) return true;
    }
    return false;
  });
}

// The numbers returned are the choices given to the radio buttons in searchCustomers: 2 suppliers,
// 3 receivers, 1 everyone. Renumbering the buttons means changing them here too.
int startingChoice(const table::Table& customers) {
  if (customers.order() == order::Suppliers) return 2;
  if (customers.order() == order::Receivers) return 3;
  return 1;
}

std::vector<screen::ListColumn> resultColumns() {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kColumns{{
      {"Klient", "KLIENT"}, {"Miasto", "MIASTO"}, {"NIP", "NIP"}, {"Pesel", "PESEL"}, {"Nazwa", "NAZWA1"},
      {"Konto", "NUMER_K"}, {"Branża", "BRANZA"}, {"Centrala", "CENTRALA"}, {"Zespół", "TEAM"},
      {"Nazwa2", "NAZWA2"}, {"Nazwa3", "NAZWA3"}, {"Gmina", "GMINA"}, {"Wojew.", "WOJEW"},
  }};
  std::vector<screen::ListColumn> columns;
  for (const auto& [heading, expression] : kColumns) columns.push_back({polish(heading), Value(expression), "", false, 0});
  return columns;
}

}  // namespace

// Fields with an order of their own come first, then the who-group, then fields sought without an
// order. Preset texts are padded to field width like typed ones. forReport changes only the
// dialog's report mode; fields and filters stay the same.
bool searchCustomers(console::Console& console, table::Table& customers, const CustomerSearchPreset& preset,
                     bool forReport) {
  SearchForm form(customers);
  form.text(0, "Klient        :", "KLIENT", preset.symbol, "@!", sought("KLIENT", order::Symbol));
  form.text(1, "Miasto        :", "MIASTO", "", "@!", sought("MIASTO", order::Town));
  FormField& nip = form.text(2, "NIP (tylko cyfry):", "NIP", "", "", sought("cyfry(FIELD->NIP)", order::TaxDigits));
  // Accepts every entry but rewrites it to its digits, because the key is built with cyfry():
  // "123-456-78-90" becomes "1234567890" and can match however the number is punctuated in the
  // table.
  nip.get->setValid([](console::Get& get) {
    get.setValue(Value(catalogue::digitsOf(get.value().strOr(""))));
    return true;
  });
  form.text(3, "Konto księgowe   :", "NUMER_K", "", "", sought("NUMER_K", order::Account));
  // The buttons share the KLIENT expression without an order; what tells them apart is the filter.
  form.radio(4, 0, 1, "Wszyscy klienci", sought("KLIENT", 0, whoFilter(customers, false, false)));
  form.radio(4, 24, 2, "Tylko dostawcy", sought("KLIENT", 0, whoFilter(customers, true, false)));
  form.radio(5, 0, 3, "Tylko odbiorcy", sought("KLIENT", 0, whoFilter(customers, false, true)));
  form.radio(5, 24, 4, "Dostawcy i odbiorcy", sought("KLIENT", 0, whoFilter(customers, true, true)));
  form.startWith(startingChoice(customers));
  form.text(6, "Rodzaj klienta ", "KLRODZAJ", "", "@!", sought("KLRODZAJ"));
  form.text(7, "Nazwa klienta zawiera:", "", "", "@!", sought("NAZWA1", 0, nameFragmentFilter(customers)));
  form.text(8, "Pesel    ", "PESEL", "", "", sought("PESEL"));
  form.text(9, "Branża   ", "BRANZA", "", "@!", sought("BRANZA"));
  form.text(10, "Centrala ", "CENTRALA", preset.headOffice, "@!", sought("CENTRALA"));
  form.text(11, "Zespół   ", "TEAM", preset.team, "@!", sought("TEAM"));
  form.text(12, "Wojew.   ", "WOJEW", "", "@!", sought("WOJEW"));

  screen::SearchDialogCall call;
  call.fields = form.fields();
  call.descriptors = form.descriptors();
  call.columns = resultColumns();
  call.area = Value(customers.area());
  call.reportMode = forReport;
  return screen::searchDialog(console, call).confirmed;
}

// Both fields are sought by KLIENT. The first is marked as the range's start and carries the
// symbol order; the second has no order and gives the upper end.
bool chooseCustomerRange(console::Console& console, table::Table& notes) {
  SearchForm form(notes);
  SearchDescriptor from = sought("KLIENT", order::Symbol);
  from.rangeStart = true;
  form.text(0, "Od klienta :", "KLIENT", "", "@!", std::move(from));
  form.text(1, "Do klienta :", "KLIENT", "", "@!", sought("KLIENT"));
  screen::SearchDialogCall call;
  call.fields = form.fields();
  call.descriptors = form.descriptors();
  call.area = Value(notes.area());
  call.reportMode = true;
  return screen::searchDialog(console, call).confirmed;
}

}  // namespace gm::customers
