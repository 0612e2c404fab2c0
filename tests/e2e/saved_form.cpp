#include "saved_form.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "form_fill.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::e2e {
namespace {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits += c;
  return digits;
}

double numberOf(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return std::strtod(text.c_str(), nullptr);
}

// Whether the stored field holds the value typed, as a field of its type.
bool holds(const StoredField& field, const TypedValue& typed) {
  if (typed.kind == "date") return field.def.type == 'D' && field.stored == typed.value;
  if (typed.kind == "quantity" || typed.kind == "price" || typed.kind == "number")
    return field.def.type == 'N' && !trimmed(field.stored).empty() &&
           std::abs(numberOf(trimmed(field.stored)) - numberOf(typed.value)) < 0.0005;
  if (field.def.type == 'L' && (typed.value == "T" || typed.value == "N"))
    return (typed.value == "T") == (field.stored == "T" || field.stored == "Y");
  if (field.def.type != 'C') return false;
  if (typed.kind == "warehouse") {
    // Kept right-aligned, after the warehouse kind or not.
    const std::string stored = trimmed(field.stored);
    return stored.size() <= 4 && digitsOf(stored) == typed.value;
  }
  // Digits typed into a picture keep its literals between them ("##-###").
  if (!typed.value.empty() && digitsOf(typed.value) == typed.value) return digitsOf(field.stored) == typed.value;
  return codepage::upper(trimmed(field.stored)) == codepage::upper(typed.value);
}

int heldCount(const ChangedRecord& record, const std::vector<TypedValue>& typed) {
  return static_cast<int>(std::count_if(typed.begin(), typed.end(), [&](const TypedValue& t) {
    return std::any_of(record.fields.begin(), record.fields.end(), [&](const StoredField& f) { return holds(f, t); });
  }));
}

// Whether the stored field is the one the form's variable edits: "R_OPIS"
// edits OPIS.
bool edits(const std::string& variable, const StoredField& field) {
  return variable.ends_with(field.def.name) || variable.substr(variable.find('_') + 1) == field.def.name;
}

// How many values typed the record holds in the fields their variables
// edit: of two records holding as many values, the form's is the one
// whose fields they were typed into.
int heldInTheirFields(const ChangedRecord& record, const std::vector<TypedValue>& typed) {
  return static_cast<int>(std::count_if(typed.begin(), typed.end(), [&](const TypedValue& t) {
    return std::any_of(record.fields.begin(), record.fields.end(),
                       [&](const StoredField& f) { return edits(t.field, f) && holds(f, t); });
  }));
}

// The faults of one form that ended after typing.
std::string formFaults(const std::vector<TypedValue>& typed, const std::vector<ChangedRecord>& changed,
                       const TableImages& after) {
  const auto mostHeld = [&](const std::vector<ChangedRecord>& records) -> const ChangedRecord& {
    return *std::max_element(records.begin(), records.end(), [&](const auto& a, const auto& b) {
      return std::pair(heldCount(a, typed), heldInTheirFields(a, typed)) <
             std::pair(heldCount(b, typed), heldInTheirFields(b, typed));
    });
  };
  if (changed.empty()) {
    // Nothing to save where a record held every value already.
    const std::vector<ChangedRecord> every = TableImages().changedIn(after);
    if (every.empty() || heldCount(mostHeld(every), typed) < static_cast<int>(typed.size()))
      return "FAULT the form ended and nothing was saved\n";
    return {};
  }
  const ChangedRecord& record = mostHeld(changed);
  std::string faults;
  for (const TypedValue& t : typed) {
    if (std::any_of(record.fields.begin(), record.fields.end(), [&](const StoredField& f) { return holds(f, t); }))
      continue;
    std::string stored;
    for (const StoredField& f : record.fields)
      if (edits(t.field, f))
        stored = ", " + f.def.name + " holds \"" + codepage::utf8FromPl852(trimmed(f.stored)) + "\"";
    faults += "FAULT the saved record " + record.table + " #" + std::to_string(record.recno) + " does not hold " +
              t.kind + " \"" + codepage::utf8FromPl852(t.value) + "\" typed into " + t.field + stored + "\n";
  }
  return faults;
}

}  // namespace

std::string savedFormFaults(const std::string& report, const TableImages& before, const TableImages& after) {
  const std::vector<ChangedRecord> changed = before.changedIn(after);
  std::string faults;
  for (const FilledForm& form : filledForms(report))
    if (form.ended && !form.typed.empty()) faults += formFaults(form.typed, changed, after);
  return faults;
}

}  // namespace gm::e2e
