/*
 * Compares a table's field list with a pattern and yields a changed copy, nothing, or an error
 * text; it also turns a pattern into the field list of a new table. Both paths look up names with
 * findField and turn sizes into numbers with resolveSize, since a size may be the name of another
 * field. compareStructure edits a copy and hands it out only when something changed, while
 * patternFields starts from an empty list and merges repeated fields.
 */
#include "library/catalogue/structure_check.h"

#include <algorithm>

#include "library/catalogue/text_utilities.h"

namespace gm::catalogue {
namespace {

using table::FieldDef;
using table::FieldList;

int findField(const FieldList& fields, std::string_view name) {
  // The first match wins and letter case does not count; callers test for a negative index before
  // using it.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (equalIgnoringCase(fields[i].name, name)) return static_cast<int>(i);
  return -1;
}

// A width or decimals: the number, or the named field's in `fields`.
std::optional<int> resolveSize(const FieldSize& size, const FieldList& fields, bool decimals) {
  // A plain number cannot fail, so a failed lookup means the size holds a name. badReference
  // relies on this when it reads the string.
  if (const int* n = std::get_if<int>(&size)) return *n;
  int index = findField(fields, std::get<std::string>(size));
  if (index < 0) return std::nullopt;
  const FieldDef& field = fields[static_cast<std::size_t>(index)];
  return decimals ? field.decimals : field.width;
}

std::string badReference(const FieldSize& size, const char* which) {
  return polish("Błędne odwołanie do pola ") + std::get<std::string>(size) + which;
}

// A numeric field keeps room for the integer digits it holds on disk.
int keptWidth(const FieldDef& onDisk, int width, int decimals) {
  if (onDisk.type != 'N') return width;
  // The decimal point takes a place too: N17.2 holds 14 integer digits. If the pattern asks for
  // N10.4, those 14 digits with the point and 4 decimals need 19, so the width becomes 19 and not
  // 10.
  const int integerDigits = onDisk.width - (onDisk.decimals > 0 ? onDisk.decimals + 1 : 0);
  return std::max(width, integerDigits + (decimals > 0 ? decimals + 1 : 0));
}

}  // namespace

StructureResult compareStructure(const FieldList& current, const std::vector<FieldPattern>& pattern, bool strict) {
  StructureResult result;
  // Edits go to this copy. Sizes given by name are still looked up in the untouched list, so an
  // earlier widening does not alter what a later entry refers to.
  StructureChange change{current, {}};
  bool changed = false;
  for (const FieldPattern& p : pattern) {
    const auto width = resolveSize(p.width, current, false);
    if (!width) return {std::nullopt, badReference(p.width, " (LEN)")};
    const auto decimals = resolveSize(p.decimals, current, true);
    if (!decimals) return {std::nullopt, badReference(p.decimals, " (DEC)")};
    // Searched in the copy, so a missing field that the pattern lists twice is added once and then
    // only compared.
    const int index = findField(change.fields, p.name);
    if (index < 0) {
      change.fields.push_back({codepage::upper(p.name), p.type, *width, *decimals});
      if (p.defaultValue) change.defaults.emplace_back(static_cast<int>(change.fields.size()) - 1, p.defaultValue);
      changed = true;
      continue;
    }
    FieldDef& field = change.fields[static_cast<std::size_t>(index)];
    if (field.type != p.type) return {std::nullopt, polish("Niezgodność typu pola ") + p.name + polish(" z wzorcem")};
    // Strict mode acts on each difference in size; otherwise a field is touched only when its
    // width or its decimals fall short.
    const bool differs = field.width != *width || field.decimals != *decimals;
    const bool narrower = field.width < *width || field.decimals < *decimals;
    if (!(strict ? differs : narrower)) continue;
    const int newWidth = keptWidth(field, *width, *decimals);
    // keptWidth can cancel the change: in strict mode N17.2 on disk against N10.2 in the pattern
    // comes back as 17 wide, and no rebuild is asked for.
    if (newWidth == field.width && *decimals == field.decimals) continue;
    field.width = newWidth;
    field.decimals = *decimals;
    // The index stays valid because fields are only appended to the copy, never removed or
    // reordered.
    if (!strict && p.defaultValue) change.defaults.emplace_back(index, p.defaultValue);
    changed = true;
  }
  if (changed) result.change = std::move(change);
  return result;
}

FieldList patternFields(const std::vector<FieldPattern>& pattern, std::string& error) {
  // Numeric sizes of the whole pattern are gathered first, so a size may name a field that is
  // listed further down.
  FieldList own;
  for (const FieldPattern& p : pattern)
    own.push_back({p.name, p.type, std::holds_alternative<int>(p.width) ? std::get<int>(p.width) : 0,
                   std::holds_alternative<int>(p.decimals) ? std::get<int>(p.decimals) : 0});
  FieldList fields;
  for (const FieldPattern& p : pattern) {
    const auto width = resolveSize(p.width, own, false);
    const auto decimals = resolveSize(p.decimals, own, true);
    if (!width || !decimals) {
      // The width is reported first when both references fail. On success the error text is left
      // as the caller passed it.
      error = badReference(width ? p.decimals : p.width, width ? " (DEC)" : " (LEN)");
      return {};
    }
    // A field listed twice is made once, where it is first listed, at the
    // wider size - what opening a table with it gives.
    const int listed = findField(fields, p.name);
    if (listed < 0) {
      fields.push_back({codepage::upper(p.name), p.type, *width, *decimals});
      continue;
    }
    // Only the sizes are merged; the type comes from the first listing.
    FieldDef& field = fields[static_cast<std::size_t>(listed)];
    field.width = std::max(field.width, *width);
    field.decimals = std::max(field.decimals, *decimals);
  }
  return fields;
}

}  // namespace gm::catalogue
