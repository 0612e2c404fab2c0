/*
 * Gives xBase programs drop-down lists and value lists by turning their arrays into the native
 * list structures on each call. A drop-down list stays with the program as a three-element array
 * that some functions build up and others read through dropDownOf. A value list has no array of
 * its own: valueListOf gathers it from the call's first three arguments.
 */
#include "library/screen/list_functions.h"

#include "library/screen/buttons.h"
#include "library/screen/field_checks.h"
#include "library/screen/form_objects.h"
#include "library/screen/form_reader.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr std::size_t kLabels = 0;
constexpr std::size_t kValues = 1;
constexpr std::size_t kDefault = 2;

// The default position is not checked here; dropDownOf reads anything but a number as 0.
bool isList(const Value& v) {
  return v.isArray() && v.array().size() == 3 && v.array()[kLabels].isArray() && v.array()[kValues].isArray();
}

DropDownList dropDownOf(const Value& v) {
  DropDownList list;
  // A value of another shape becomes an empty list instead of an error.
  if (!isList(v)) return list;
  for (const Value& label : v.array()[kLabels].array()) list.labels.push_back(std::string(label.strOr("")));
  list.values = v.array()[kValues].array();
  // Values are cut or padded to the number of labels, so a position valid for one is valid for the
  // other.
  list.values.resize(list.labels.size());
  list.defaultPosition = static_cast<int>(v.array()[kDefault].numOr(0));
  return list;
}

ValueList valueListOf(const xbase::Args& a) {
  ValueList list;
  list.title = std::string(a[0].strOr(""));
  if (a[1].isArray())
    for (const Value& label : a[1].array()) list.labels.push_back(std::string(label.strOr("")));
  if (a[2].isArray()) list.values = a[2].array();
  list.values.resize(list.labels.size());
  return list;
}

}  // namespace

void registerListFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("DDARNEW", [](xbase::Args& a) {
    return Value::makeArray({Value::makeArray(), Value::makeArray(), a[0].isNumber() ? a[0] : Value(0)});
  }, Reach::Program);
  table.add("DDARADD", [](xbase::Args& a) {
    // Label and value are added together, which keeps them paired by position.
    if (isList(a[0])) {
      a[0].array()[kLabels].array().push_back(a[1]);
      a[0].array()[kValues].array().push_back(a[2]);
    }
    return a[0];
  }, Reach::Program);
  table.add("DDARDEFAULT", [](xbase::Args& a) {
    if (isList(a[0])) a[0].array()[kDefault] = a[1];
    return a[0];
  }, Reach::Program);
  table.add("DDARDISPLAY", [](xbase::Args& a) { return Value(dropDownDisplay(dropDownOf(a[0]), blockBinding(a[1]))); },
            Reach::Program);
  table.add("DDAREDIT", [](xbase::Args& a) {
    if (FormField* field = fieldOf(a[0])) editDropDown(dropDownOf(a[1]), blockBinding(a[2]), *field);
    return Value();
  }, Reach::Program);
  table.add("DDARDESC", [](xbase::Args& a) {
    const DropDownList list = dropDownOf(a[0]);
    const int position = dropDownPosition(list, a[1]);
    std::size_t width = 0;
    for (const std::string& label : list.labels) width = std::max(width, label.size());
    return Value(" " + (position > 0 ? list.labels[static_cast<std::size_t>(position - 1)] : std::string(width, '?')) + "  ");
  }, Reach::Program);
  table.add("DDARPOSITION", [](xbase::Args& a) { return Value(dropDownPosition(dropDownOf(a[1]), a[0])); },
            Reach::Program);
  table.add("ISVALVALID", [](xbase::Args& a) {
    console::Console* console = console::currentConsole();
    FormField* field = activeField();
    // With no console or no active field there is nothing to check, so the answer is true.
    if (console == nullptr || field == nullptr) return Value(true);
    return Value(checkValueListed(*console, *field, valueListOf(a), a[3].logicalOr(false)));
  }, Reach::Program);
  table.add("RETVALVALID", [](xbase::Args& a) { return Value(valueLabel(valueListOf(a), a[3])); }, Reach::Program);
}

}  // namespace gm::screen
