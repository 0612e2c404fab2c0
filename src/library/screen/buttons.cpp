/*
 * Builds form fields that behave as buttons. What a field shows comes from a display closure
 * behind a binding whose setter does nothing, and a variable changes only in the field's action.
 * Check boxes, radio buttons and drop-down lists therefore read their variable anew each time they
 * are shown, and their actions update both the variable and the field's current value. The
 * drop-down adds a list dialog placed relative to the field.
 */
#include "library/screen/buttons.h"

#include <algorithm>

#include "library/screen/alert.h"
#include "platform/console/console.h"

namespace gm::screen {

namespace {

using console::GetBinding;
using xbase::Value;

// Caps the rows counted when the list's height and position are worked out.
constexpr int kDropDownRows = 10;
constexpr int kLastRow = 24;

// The setter drops what it is given, so storing the field's text cannot overwrite the variable
// behind a button.
GetBinding displayOnly(std::function<std::string()> display) {
  return GetBinding{[display = std::move(display)] { return Value(display()); }, [](const Value&) {}};
}

std::size_t longest(const std::vector<std::string>& labels) {
  std::size_t width = 0;
  for (const std::string& l : labels) width = std::max(width, l.size());
  return width;
}

}  // namespace

void editDropDown(const DropDownList& list, const GetBinding& variable, FormField& field) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  if (list.labels.empty()) {
    console->beep();
    return;
  }
  const int rows = std::min(kDropDownRows, static_cast<int>(list.labels.size()));
  const console::Window window = console->window();
  // The field's position is relative to its window, so the window's origin is added before
  // comparing with the screen's last row.
  const int fieldRow = window.area().top + field.get->row();
  const int height = rows + 2;
  DialogOptions options;
  // With five labels the list takes 7 rows. Below a field on row 20 it would end on row 27, past
  // 24, so it opens on row 13 and ends on 19, just above the field; below a field on row 10 it
  // opens on 11.
  options.row = fieldRow + 1 + height - 1 > kLastRow ? fieldRow - rows - 2 : fieldRow + 1;
  options.col = window.area().left + field.get->col();
  options.alignment = Alignment::Left;
  options.fitted = true;
  std::vector<DialogItem> items;
  // The numbers start at 1 because the size is read before the item is added; 0 stays free for
  // leaving without a choice.
  for (const std::string& label : list.labels) items.push_back({label, true, static_cast<int>(items.size()) + 1});
  const int chosen = listDialog(*console, "", items, dropDownPosition(list, variable.get()), options);
  if (chosen == 0) return;
  // Labels and values are matched by position, so there must be a value for each label.
  variable.set(list.values[static_cast<std::size_t>(chosen - 1)]);
  field.current = list.values[static_cast<std::size_t>(chosen - 1)];
}

std::unique_ptr<FormField> makeButton(ButtonKind kind, std::function<std::string()> display, ButtonAction action,
                                      int row, int col) {
  auto field = std::make_unique<FormField>(std::make_unique<console::Get>(row, col, displayOnly(std::move(display)), ""));
  field->button = kind;
  field->action = std::move(action);
  // A label's entry condition is always false, so the reader passes over it.
  if (kind == ButtonKind::Label) field->when = [](FormField&) { return false; };
  return field;
}

std::unique_ptr<FormField> makeActionButton(std::string_view caption, ButtonAction action, int row, int col) {
  // The caption is copied into the closure because the caller's view may not outlive the field.
  return makeButton(ButtonKind::Action, [text = "[" + std::string(caption) + "]"] { return text; }, std::move(action),
                    row, col);
}

std::unique_ptr<FormField> makeOkButton(ButtonAction action, int row, int col) {
  return makeButton(ButtonKind::Ok, [] { return std::string("[OK]"); }, std::move(action), row, col);
}

std::unique_ptr<FormField> makeCancelButton(ButtonAction action, int row, int col) {
  return makeButton(ButtonKind::Cancel, [] { return std::string("[Przerwij]"); }, std::move(action), row, col);
}

std::unique_ptr<FormField> makeCheckBox(GetBinding variable, int row, int col) {
  auto display = [get = variable.get] { return std::string(get().logicalOr(false) ? "[X]" : "[ ]"); };
  auto field = makeButton(ButtonKind::CheckBox, display, [variable](FormField& f) {
    // A variable without a logical value counts as off, so the first press turns it on.
    const bool on = !variable.get().logicalOr(false);
    variable.set(on);
    f.current = on;
  }, row, col);
  // makeButton leaves the current value unset, so it is filled from the variable here.
  field->current = variable.get();
  return field;
}

std::unique_ptr<FormField> makeRadioButton(GetBinding variable, int choice, int row, int col) {
  auto display = [get = variable.get, choice] {
    // The buttons of a group share one variable. When it holds 2, only the button with choice 2
    // shows the mark, so choosing one clears the others the next time they are shown.
    return std::string(get().numOr(0) == choice ? "(\xFE)" : "( )");
  };
  auto field = makeButton(ButtonKind::Radio, display, [variable, choice](FormField& f) {
    variable.set(choice);
    f.current = choice;
  }, row, col);
  field->current = variable.get();
  return field;
}

std::unique_ptr<FormField> makeLabel(std::string text, int row, int col) {
  return makeButton(ButtonKind::Label, [text = std::move(text)] { return text; }, {}, row, col);
}

int dropDownPosition(const DropDownList& list, const Value& value) {
  // With duplicate values the first one wins.
  for (std::size_t i = 0; i < list.values.size(); ++i)
    if (list.values[i].sameAs(value)) return static_cast<int>(i) + 1;
  return 0;
}

std::string dropDownDisplay(const DropDownList& list, const GetBinding& variable) {
  int position = dropDownPosition(list, variable.get());
  // A default outside 1 to the number of values is ignored, which leaves the question marks.
  if (position == 0 && list.defaultPosition >= 1 && list.defaultPosition <= static_cast<int>(list.values.size()))
    position = list.defaultPosition;
  const std::size_t width = longest(list.labels);
  std::string label = position > 0 ? list.labels[static_cast<std::size_t>(position - 1)] : std::string(width, '?');
  // Pads without ever cutting, as the width is that of the longest label: "Tak" beside an
  // eight-character label shows as "[Tak     ]v".
  label.resize(width, ' ');
  return "[" + label + "]v";
}

std::unique_ptr<FormField> makeDropDown(DropDownList list, GetBinding variable, int row, int col) {
  // The display and the action share one list, which lives as long as either closure does.
  auto shared = std::make_shared<DropDownList>(std::move(list));
  auto field = makeButton(ButtonKind::DropDown, [shared, variable] { return dropDownDisplay(*shared, variable); },
                          [shared, variable](FormField& f) { editDropDown(*shared, variable, f); }, row, col);
  field->current = variable.get();
  return field;
}

}  // namespace gm::screen
