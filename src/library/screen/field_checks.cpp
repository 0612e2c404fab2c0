/*
 * Validates form fields after editing and reports failures to the user. The simple checks end in
 * refuse, whose constant false becomes their own result. The value-list check instead opens a
 * choice and writes the pick back into the field, and the directory check rewrites the field's
 * text whether or not it is accepted. Labels and values of a list are parallel: a position found
 * in one indexes the other, so both must have the same length.
 */
#include "library/screen/field_checks.h"

#include <algorithm>

#include "library/catalogue/paths.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/utility.h"

namespace gm::screen {

namespace {

using console::Console;
using xbase::Value;

constexpr std::string_view kAlwaysForbidden = "@?\"'";

std::size_t labelWidth(const ValueList& list) {
  std::size_t width = 0;
  for (const std::string& label : list.labels) width = std::max(width, label.size());
  // The code character in front is not shown and so not counted. The test keeps an empty list from
  // wrapping the unsigned width round.
  return width > 0 ? width - 1 : 0;
}

int positionOf(const ValueList& list, const Value& value) {
  // The result is 1-based so that 0 can mean not listed; of equal values the first wins.
  for (std::size_t i = 0; i < list.values.size(); ++i)
    if (list.values[i].sameAs(value)) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace

bool refuse(Console& console, std::string_view message) {
  console.beep();
  showMessage(console, message);
  return false;
}

bool checkFilled(Console& console, const Value& value, std::string_view message) {
  if (!xbase::isEmpty(value)) return true;
  return refuse(console, message.empty() ? codepage::pl852("Pole musi być wypełnione!") : std::string(message));
}

bool checkCharacters(Console& console, std::string_view text, std::string_view forbidden) {
  const auto first = text.find_first_not_of(' ');
  // A text of blanks only becomes empty here and passes.
  text = first == std::string_view::npos ? std::string_view() : text.substr(first, text.find_last_not_of(' ') - first + 1);
  const std::string all = std::string(forbidden) + std::string(kAlwaysForbidden);
  const auto bad = text.find_first_of(all);
  if (bad == std::string_view::npos) return true;
  return refuse(console, "Niedozwolony znak: \"" + std::string(1, text[bad]) + "\"");
}

bool notInList(Console& console) { return refuse(console, codepage::pl852("Wartość spoza listy")); }

std::string valueLabel(const ValueList& list, const Value& value) {
  const int position = positionOf(list, value);
  // With labels "1Yes" and "2Never" the width is 5, so the first value shows as "Yes" and two
  // blanks, which wipe a longer label written there before.
  std::string label = position > 0 ? list.labels[static_cast<std::size_t>(position - 1)].substr(1) : std::string();
  label.resize(labelWidth(list), ' ');
  return label;
}

bool checkValueListed(Console& console, FormField& field, const ValueList& list, bool show) {
  console::Get& get = *field.get;
  // Reads the field's value at the time of the call, so it has to follow setValue to show the new
  // label.
  const auto showLabel = [&] {
    if (!show) return;
    console.window().write(get.row(), get.col() + get.width() + 1, valueLabel(list, get.value()),
                           roleAttr(role::Highlighted, "w+/n"));
  };
  const int position = positionOf(list, get.value());
  // While the field has not been left, the list opens even for a listed value.
  if (position > 0 && get.exit() != console::GetExit::None) {
    showLabel();
    return true;
  }
  std::vector<DialogItem> items;
  for (const std::string& label : list.labels) items.push_back({label, true, static_cast<int>(items.size()) + 1});
  // The list starts on the current value, or on the first label when the value is not listed.
  const int chosen = listDialog(console, list.title, items, std::max(position, 1), DialogOptions{});
  if (chosen > 0) {
    get.setValue(list.values[static_cast<std::size_t>(chosen - 1)]);
    // A focused field also has an edit buffer, so it is reset once the value behind it has been
    // replaced.
    if (get.hasFocus()) get.reset();
  }
  showLabel();
  return chosen > 0;
}

bool checkDirectoryField(FormField& field, bool check) {
  console::Get& get = *field.get;
  const std::string text(get.value().strOr(""));
  // The text's own length is passed as the field width, so the value is expected to fill the
  // field.
  const catalogue::DirectoryEntryCheck result = catalogue::checkDirectoryEntry(text, text.size(), check);
  get.setValue(Value(result.text));
  if (get.hasFocus()) get.reset();
  if (Console* console = console::currentConsole()) get.display(console->window(), console->colors());
  return result.accepted;
}

void registerFieldCheckFunctions(xbase::FunctionTable& table) {
  table.add("NOTINLIST", [](xbase::Args&) {
    if (Console* console = console::currentConsole()) notInList(*console);
    return Value(false);
  }, xbase::Reach::Program);
  table.add("SPR_SC", [](xbase::Args& a) {
    FormField* field = activeField();
    // Outside a read there is nothing to check, and the function passes.
    if (field == nullptr) return Value(true);
    return Value(checkDirectoryField(*field, !xbase::isEmpty(a[0])));
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
