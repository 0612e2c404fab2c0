/*
 * Opens a list over a table, sought by what the user has typed in a form field. Both entry points
 * share lookUp, which builds the key and the title, and differ in what follows: one puts a value
 * into the field, the other changes how the field is left. The registered functions add the
 * current console, work area and field.
 */
#include "library/screen/field_lookup.h"

#include "library/screen/alert.h"
#include "library/screen/form_objects.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;

// What the field shows: the edit buffer while it has the focus (the typed
// text assigned first), else its value through its picture.
std::string fieldText(console::Get& get) {
  if (get.hasFocus()) {
    // Assigning first brings the field's value in line with the typed text before the buffer is
    // read.
    if (get.changed()) get.assign();
    return get.buffer().text();
  }
  const Value value = get.value();
  return value.isText() ? value.str() : xbase::transform(value, get.picture()).value_or(std::string());
}

// For a text of blanks only the search gives npos, and adding 1 wraps it to 0, so the result is
// empty.
std::string withoutTrailingBlanks(const std::string& text) { return text.substr(0, text.find_last_not_of(' ') + 1); }

// The list over the key prefix and the field's text (as `sought` makes it),
// titled `title` + prompt + " " + text unless the caller titled it.
int lookUp(console::Console& console, table::Table& table, FormField& field, LookupOptions list,
           std::string_view title, const std::function<std::string(std::string_view)>& sought = {}) {
  const std::string text = withoutTrailingBlanks(fieldText(*field.get));
  // The options are a copy, so the caller's key prefix stays as it was: prefix "01" and text "Kow"
  // seek "01Kow".
  list.key += sought ? sought(text) : text;
  // Only the title is converted, as the prompt is joined as it stands. The trim removes the blank
  // left at the end when the field is empty.
  if (list.title.empty()) list.title = withoutTrailingBlanks(codepage::pl852(title) + field.prompt + " " + text);
  return lookupList(console, table, list);
}

bool taken(int result) { return result == 1 || result == 2; }

}  // namespace

bool lookUpFieldValue(console::Console& console, table::Table& table, FormField& field, const FieldLookup& lookup) {
  const int result = lookUp(console, table, field, lookup.list, "Podpowiedź dla ", lookup.sought);
  // Result 3, reported as missing data by searchFromField, gives only a beep here and leaves the
  // field's value alone.
  if (result == 3) console.beep();
  if (!taken(result)) return false;
  // The value function is called after the list has closed, and only if something was taken.
  // Without one the field receives an empty value.
  field.get->setValue(lookup.value ? lookup.value() : Value());
  if (field.get->hasFocus()) field.get->reset();
  return true;
}

bool searchFromField(console::Console& console, table::Table& table, FormField& field, const LookupOptions& list) {
  console::Get& get = *field.get;
  if (get.exit() != console::GetExit::Enter) return true;
  // Enter is withdrawn before the list opens. It stays withdrawn unless something is taken, and
  // then the field is left as if by Esc.
  get.setExit(console::GetExit::None);
  const std::string text = withoutTrailingBlanks(fieldText(get));
  const int result = lookUp(console, table, field, list, "Rezultat wyszukiwania dla ");
  if (taken(result)) get.setExit(console::GetExit::Escape);
  if (result == 3)
    showMessage(console, withoutTrailingBlanks(codepage::pl852("Brak danych dla podanego zakresu ") + field.prompt + " " + text));
  // The outcome travels in the field's exit state; the result is true in every case.
  return true;
}

void registerFieldLookupFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // The field's lookup on the current work area; `act` gets the console,
  // the table and the field.
  const auto onField = [](Args& a, const auto& act) {
    console::Console* console = console::currentConsole();
    table::Table* current = xbase::context().extension<table::WorkAreas>().currentTable();
    FormField* field = fieldOf(a[0]);
    // The tests run left to right, so `act` gets its three references only when none of the
    // pointers is null; otherwise the function yields false.
    return Value(console != nullptr && current != nullptr && field != nullptr && act(*console, *current, *field));
  };
  // onField is captured by value because the registered function outlives this call.
  table.add("MYDBDEFAULT", [onField](Args& a) {
    return onField(a, [&a](console::Console& console, table::Table& t, FormField& field) {
      const Value block = a[1];
      // The options start at the third argument here, after the block, and at the second for
      // MYDBSEARCH, which takes no block.
      FieldLookup lookup{lookupOptionsOf(a, 2), [block] { return xbase::evalBlock(block); }};
      return lookUpFieldValue(console, t, field, lookup);
    });
  }, Reach::Program);
  table.add("MYDBSEARCH", [onField](Args& a) {
    return onField(a, [&a](console::Console& console, table::Table& t, FormField& field) {
      return searchFromField(console, t, field, lookupOptionsOf(a, 1));
    });
  }, Reach::Program);
}

}  // namespace gm::screen
