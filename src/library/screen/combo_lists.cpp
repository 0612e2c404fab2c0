#include "library/screen/combo_lists.h"

#include "library/screen/combo_field.h"
#include "library/screen/combo_sources.h"
#include "library/screen/field_checks.h"
#include "library/screen/form_objects.h"
#include "library/screen/form_reader.h"
#include "library/screen/kit_support.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using console::GetExit;
using xbase::Value;

std::string blanks(std::size_t count) { return std::string(count, ' '); }

// The code and description of a value the source does not hold: the value
// itself trimmed (blanks when empty), padded to the first entry's code
// width, and a blank description as wide as the first entry's.
ComboText unlistedText(ComboSource& source, const Value& value) {
  std::string code;
  std::size_t descriptionWidth = 0;
  if (const auto first = source.firstValue()) {
    code = blanks(source.codeOf(*first).value_or("").size());
    descriptionWidth = source.describe(*first).size();
  }
  const std::string shown(trimmed(value.strOr("")));
  code = shown.size() < code.size() ? shown + code.substr(shown.size()) : shown;
  return {code, " " + blanks(descriptionWidth)};
}

// Puts a chosen or found value into the variable and the field.
void take(FormField& field, ComboSource& source, const console::GetBinding& variable, const Value& value) {
  variable.set(value);
  field.current = value;
  setComboText(field, comboDisplay(source, variable));
}

// A typed code that is not listed but may stand: the variable keeps it
// (padded to a text variable's length).
void keepTyped(FormField& field, const console::GetBinding& variable, const std::string& typed) {
  field.current = Value(typed);
  const Value before = variable.get();
  if (!before.isText() && !before.isNil()) return;
  std::string text = typed;
  if (before.isText() && text.size() < before.str().size()) text.resize(before.str().size(), ' ');
  variable.set(Value(text));
}

// CBDBDISPLAY and CBARDISPLAY: the field named by the last argument of the
// innermost read follows the variable.
Value displayFor(ComboSource& source, const Value& variableBlock, const Value& fieldName) {
  const console::GetBinding variable = blockBinding(variableBlock);
  std::string text = comboDisplay(source, variable);
  if (FormField* field = readFieldNamed(fieldName.strOr(""))) field->current = variable.get();
  return Value(std::move(text));
}

Value editFor(ComboSource& source, xbase::Args& a, const Value& variableBlock, bool mustExist,
              const Value& notInListBlock) {
  console::Console* console = console::currentConsole();
  FormField* field = fieldOf(a[0]);
  if (console == nullptr || field == nullptr) return Value(true);
  ComboRules rules{mustExist, {}};
  if (notInListBlock.isBlock()) {
    const Value owner = a[0];
    rules.notInList = [notInListBlock, owner](FormField&) {
      xbase::ValueList args{owner};
      return xbase::evalBlock(notInListBlock, std::span<Value>(args)).logicalOr(false);
    };
  }
  return Value(editCombo(*console, *field, source, blockBinding(variableBlock), rules));
}

std::optional<TableComboSource> tableSource(const Value& key, const Value& code, const Value& description,
                                            int displayOrder, int listOrder, const Value& prefix, bool prefixInSeek) {
  table::Table* table = xbase::context().extension<table::WorkAreas>().currentTable();
  if (table == nullptr) return std::nullopt;
  return std::optional<TableComboSource>(std::in_place, *table, TableComboBlocks{key, code, description}, displayOrder,
                                         listOrder, std::string(prefix.strOr("")), prefixInSeek);
}

// A key column number, or a separate array of values.
ArrayComboColumns arrayColumns(const Value& valueColumn, const Value& codeColumn, const Value& browseColumns) {
  ArrayComboColumns columns;
  if (valueColumn.isArray()) columns.values = valueColumn;
  else columns.valueColumn = static_cast<int>(valueColumn.numOr(1));
  columns.codeColumn = static_cast<int>(codeColumn.numOr(1));
  if (browseColumns.isArray())
    for (const Value& column : browseColumns.array())
      if (column.isNumber()) columns.browseColumns.push_back(static_cast<int>(column.num()));
  return columns;
}

const xbase::ValueList& rowsOf(const Value& rows) {
  static const xbase::ValueList none;
  return rows.isArray() ? rows.array() : none;
}

}  // namespace

std::string comboDisplay(ComboSource& source, const console::GetBinding& variable) {
  const Value value = variable.get();
  if (const auto code = source.codeOf(value)) return joinComboText({*code, " " + source.describe(value)});
  return joinComboText(unlistedText(source, value));
}

bool editCombo(console::Console& console, FormField& field, ComboSource& source, const console::GetBinding& variable,
               const ComboRules& rules) {
  const GetExit exit = field.get->exit();
  const std::string typed(trimmed(splitComboText(comboText(field)).code));
  if (exit == GetExit::None) {
    if (const auto chosen = source.choose(console, field, typed)) take(field, source, variable, *chosen);
    return true;
  }
  if (exit > GetExit::Write) return true;  // escaped or passed over
  if (!typed.empty()) {
    if (const auto found = source.valueOfCode(typed)) {
      take(field, source, variable, *found);
      return true;
    }
    if (rules.mustExist) return rules.notInList ? rules.notInList(field) : notInList(console);
  }
  keepTyped(field, variable, typed);
  return true;
}

void registerComboFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("CBDBDISPLAY", [](xbase::Args& a) {
    auto source = tableSource(a[1], a[2], a[7], static_cast<int>(a[3].numOr(0)), static_cast<int>(a[4].numOr(0)), a[5],
                              true);
    if (!source) return Value(joinComboText({}));
    return displayFor(*source, a[0], a[8]);
  }, Reach::Program);
  table.add("CBDBEDIT", [](xbase::Args& a) {
    const int order = static_cast<int>(a[6].numOr(0));
    auto source = tableSource(a[2], a[3], a[10], order, order, a[7], a[11].logicalOr(true));
    if (!source) return Value(true);
    return editFor(*source, a, a[1], a[8].logicalOr(false), a[9]);
  }, Reach::Program);
  table.add("CBARDISPLAY", [](xbase::Args& a) {
    ArrayComboSource source(rowsOf(a[1]), arrayColumns(a[3], a[4], Value()), a[7], "");
    return displayFor(source, a[0], a[8]);
  }, Reach::Program);
  table.add("CBAREDIT", [](xbase::Args& a) {
    ArrayComboSource source(rowsOf(a[2]), arrayColumns(a[5], a[6], a[4]), a[10], std::string(a[7].strOr("")));
    return editFor(source, a, a[1], a[8].logicalOr(false), a[9]);
  }, Reach::Program);
}

}  // namespace gm::screen
