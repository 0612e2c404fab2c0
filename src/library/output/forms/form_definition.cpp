/*
 * Turns the raw variables of a form definition into field records, and unpacks the control-code
 * slots of a form line. Field i takes part i of the joined texts and characters 3i to 3i+2 of the
 * fixed-width ones, so the packed strings must stay in step. In parseDefinition a missing or
 * unreadable value falls back to a default. slotCode interprets the code part of a slot that
 * codeSlots has cut out.
 */
#include "library/output/forms/form_definition.h"

#include <algorithm>
#include <charconv>

namespace gm::output::forms {
namespace {

// The match is case-sensitive and the first of two equal names wins. The pointer leads into the
// caller's vector, so it must not outlive it.
const xbase::Value* find(const std::vector<xbase::MemVariable>& variables, std::string_view name) {
  for (const xbase::MemVariable& variable : variables)
    if (variable.name == name) return &variable.value;
  return nullptr;
}

std::string text(const std::vector<xbase::MemVariable>& variables, std::string_view name) {
  const xbase::Value* value = find(variables, name);
  return value != nullptr && value->isText() ? value->str() : std::string();
}

// A number given as a number or as digits in a text.
std::optional<int> number(std::string_view digits) {
  // from_chars skips no blanks itself and stops at the first character that is no digit: " 12 "
  // gives 12. Blank, non-numeric or overflowing text gives none.
  const std::size_t first = digits.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  int result = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data() + first, end, result);
  if (error != std::errc()) return std::nullopt;
  return result;
}

std::optional<int> number(const std::vector<xbase::MemVariable>& variables, std::string_view name) {
  const xbase::Value* value = find(variables, name);
  if (value == nullptr) return std::nullopt;
  if (value->isNumber()) return static_cast<int>(value->num());
  return value->isText() ? number(value->str()) : std::nullopt;
}

// "A\x01\x01B\x01" gives "A", "" and "B": the empty part is kept so that later parts stay with
// their fields. A last part without its closing code counts too.
std::vector<std::string> splitAtCodeOne(const std::string& joined) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t stop = joined.find('\x01'); stop != std::string::npos; stop = joined.find('\x01', start)) {
    parts.push_back(joined.substr(start, stop - start));
    start = stop + 1;
  }
  if (start < joined.size()) parts.push_back(joined.substr(start));
  return parts;
}

// Index 2 with width 3 gives characters 6 to 8; past the end the result is empty, which number()
// reads as none.
std::string_view slice(const std::string& all, std::size_t index, std::size_t width) {
  const std::size_t from = index * width;
  return from < all.size() ? std::string_view(all).substr(from, width) : std::string_view();
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace

FormDefinition parseDefinition(const std::vector<xbase::MemVariable>& variables, const TextValueLookup& textValue) {
  FormDefinition form;
  const std::vector<std::string> expressions = splitAtCodeOne(text(variables, "F_ZM"));
  const std::vector<std::string> pictures = splitAtCodeOne(text(variables, "F_PI"));
  const std::string lines = text(variables, "F_WI"), columns = text(variables, "F_KO"), kinds = text(variables, "F_DR");
  const int count = std::max(0, number(variables, "F_ZMMAX").value_or(0));
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
    FormField field;
    if (i < expressions.size()) field.expression = expressions[i];
    if (i < pictures.size()) field.picture = pictures[i];
    if (const std::optional<std::string> named = textValue(trimmed(field.picture)); named && !trimmed(field.picture).empty())
      field.picture = *named;
    field.line = number(slice(lines, i, 3)).value_or(0);
    field.column = number(slice(columns, i, 3)).value_or(1);
    const std::string_view kind = slice(kinds, i, 3);
    field.kind = kind == "SPE" ? FieldKind::ItemList : kind == "EMP" ? FieldKind::DropWhenEmpty : FieldKind::Plain;
    form.fields.push_back(std::move(field));
  }
  form.margin = std::max(0, number(variables, "F_MAR").value_or(0));
  form.topFeed = std::max(0, number(variables, "F_WYS").value_or(0));
  form.linesPerPage = number(variables, "F_LW");
  return form;
}

std::vector<CodeSlot> codeSlots(std::string_view znaki) {
  std::vector<CodeSlot> slots;
  for (std::size_t slot = 0; slot < 6 && slot * 7 < znaki.size(); ++slot) {
    const std::string_view entry = znaki.substr(slot * 7, 7);
    const int column = number(entry.substr(0, 3)).value_or(0);
    // A blank or unreadable column counts as 0 and also ends the list.
    if (column <= 0) break;
    std::string code(entry.substr(3));
    // With nothing but blanks, npos + 1 is 0 and the whole code is erased.
    code.erase(code.find_last_not_of(' ') + 1);
    slots.push_back({column, std::move(code)});
  }
  return slots;
}

SlotCode slotCode(std::string_view code) {
  if (code.empty()) return {};
  if (code.size() >= 3 && code.substr(0, 2) == "\xFF\xFF") return {static_cast<unsigned char>(code[2]), {}};
  // The first character is never repeated in the tail: "Eab" gives position 69 and "ab", a lone
  // "E" gives no tail.
  const std::size_t tail = std::min<std::size_t>(3, code.size() - 1);
  return {static_cast<unsigned char>(code[0]), std::string(code.substr(code.size() - tail))};
}

}  // namespace gm::output::forms
