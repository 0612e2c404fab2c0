/*
 * Derives the display widths and roundings from the pattern table and publishes them as public
 * variables. Some widths come from a field's declared width, others from the length of the current
 * record's value once shown through a picture variable, so those pictures must be set beforehand.
 * The amounts are computed first, then the text fields, and last the month and the blank
 * warehouse, which needs a width found just before. A missing required field stops the work at
 * once, and variables set up to then keep their new values.
 */
#include "warehouse/module/display_widths.h"

#include <optional>
#include <string>
#include <string_view>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/open_api.h"
#include "platform/codepage/unicode.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

xbase::MemvarStore& memvars() { return xbase::context().memvars; }

// The value is taken by copy, so a caller may pass the content of another variable even though
// declaring may change the store.
void setPublic(std::string_view name, Value value) {
  memvars().declarePublic(name);
  memvars().assign(name, std::move(value));
}

// A variable that is missing or holds no text reads as empty text, so callers need no check of
// their own.
std::string textVariable(std::string_view name) {
  const Value* value = memvars().find(name);
  return value && value->isText() ? value->str() : std::string();
}

// The length of the value shown through the picture held in the variable.
int formattedLength(const Value& value, std::string_view pictureVariable) {
  // The length counts the shown characters, separators of the picture included, not the field's
  // width. A transform that yields no text counts as 0.
  return static_cast<int>(xbase::transform(value, textVariable(pictureVariable)).value_or("").size());
}

// Looks up structure and current-record values of the pattern table. It keeps only a reference, so
// the table must stay open while the object is used.
class PatternFields {
 public:
  explicit PatternFields(table::Table& pattern) : pattern_(pattern) {}

  // The field's index; none after reporting it missing (under `reported`,
  // its own name when empty).
  std::optional<int> require(std::string_view name, std::string_view reported = {}) {
    // find() answers with a negative number for an unknown field, hence the test for 0 or more.
    const int index = pattern_.layout().find(name);
    if (index >= 0) return index;
    catalogue::ask(codepage::pl852("Zła instalacja systemu-pole:") + std::string(reported.empty() ? name : reported),
                   {});
    return std::nullopt;
  }
  int width(int index) const { return pattern_.layout().field(index).width; }
  int decimals(int index) const { return pattern_.layout().field(index).decimals; }
  Value value(int index) { return pattern_.field(index); }
  // The width of an optional field, or `fallback` without it.
  int optionalWidth(std::string_view name, int fallback) const {
    const int index = pattern_.layout().find(name);
    return index >= 0 ? width(index) : fallback;
  }

 private:
  table::Table& pattern_;
};

// A field whose width is the one variable it sets.
struct WidthField {
  const char* field;
  const char* variable;
};

// Each field is required just before its variables are set, so a missing ILOSC still leaves DL_S
// and DL_SB set.
bool setAmountWidths(PatternFields& fields) {
  const auto index = fields.require("SWW");
  if (!index) return false;
  setPublic("DL_S", formattedLength(fields.value(*index), "MKCPICIND"));
  setPublic("DL_SB", fields.width(*index));

  const auto quantity = fields.require("ILOSC");
  if (!quantity) return false;
  setPublic("A_ROU1", fields.decimals(*quantity));
  setPublic("DL_I", formattedLength(fields.value(*quantity), "MEMIL"));
  setPublic("DL_I1", formattedLength(fields.value(*quantity), "MEMIL1"));

  const auto price = fields.require("CENAAKT");
  if (!price) return false;
  setPublic("A_ROU2", fields.decimals(*price));
  setPublic("DL_C", formattedLength(fields.value(*price), "MEMGR"));
  setPublic("DL_C1", formattedLength(fields.value(*price), "MEMGR1"));

  const auto amount = fields.require("WARTAKT");
  if (!amount) return false;
  const int width = fields.width(*amount);
  const int decimals = fields.decimals(*amount);
  setPublic("A_ROU", decimals);
  // Builds the largest value as text: a width of 5 with 2 decimals gives "99999.99".
  setPublic("PMAX", std::string(static_cast<std::size_t>(width), '9') + "." +
                        std::string(static_cast<std::size_t>(decimals), '9'));
  setPublic("CMAX", width);
  setPublic("DZMAX", decimals);
  setPublic("DL_W", formattedLength(fields.value(*amount), "MEMWAR"));
  setPublic("DL_W1", formattedLength(fields.value(*amount), "MEMWAR1"));
  return true;
}

bool setTextWidths(PatternFields& fields) {
  for (const WidthField& w : {WidthField{"KONTOMAT", "DL_KM"}, WidthField{"MAGAZYN", "DL_MG"}}) {
    const auto index = fields.require(w.field);
    if (!index) return false;
    setPublic(w.variable, fields.width(*index));
  }
  // JEDNMIARY only has to exist. Its width is not used: DL_JM is the length of the picture text in
  // MKCPICJM, or 0 without one.
  if (!fields.require("JEDNMIARY")) return false;
  setPublic("DL_JM", static_cast<int>(textVariable("MKCPICJM").size()));
  for (const WidthField& w : {WidthField{"KONTOPRZEC", "DL_KP"}, WidthField{"OPIS", "DL_O"}, WidthField{"NRZLEC", "DL_ZL"},
                              WidthField{"DODAT", "DL_D"}, WidthField{"NRZAM", "DL_ZM"}, WidthField{"NRFAKTURY", "DL_F"}}) {
    const auto index = fields.require(w.field);
    if (!index) return false;
    setPublic(w.variable, fields.width(*index));
  }
  // The loop above has just set DL_F, so the unchecked dereference finds it. Keep this line after
  // the loop.
  setPublic("DL_FAK", *memvars().find("DL_F"));
  const auto kind = fields.require("RODZT", "RODZAJ TOWARU");
  if (!kind) return false;
  setPublic("DL_RT", fields.width(*kind));
  // SIGP and UWAGIP may be absent from the pattern table; 15 and 0 then stand in and nothing is
  // reported.
  setPublic("DL_SIGP", fields.optionalWidth("SIGP", 15));
  const auto notes = fields.require("UWAGI");
  if (!notes) return false;
  setPublic("DL_U", fields.width(*notes));
  setPublic("DL_UP", fields.optionalWidth("UWAGIP", 0));
  return true;
}

}  // namespace

bool computeDisplayWidths(table::Table& pattern) {
  PatternFields fields(pattern);
  if (!setAmountWidths(fields) || !setTextWidths(fields)) return false;
  if (const Value* month = memvars().find("MKCMC")) setPublic("MC", *month);
  // DL_MG exists here because setTextWidths() succeeded. The variable is changed in place, and
  // only when it already holds text, so this never creates T_MAGAZYN.
  if (Value* warehouse = memvars().find("T_MAGAZYN"); warehouse && warehouse->isText())
    *warehouse = Value(std::string(static_cast<std::size_t>(memvars().find("DL_MG")->num()), ' '));
  return true;
}

bool computeDisplayWidthsFromPatternTable() {
  if (!catalogue::openTable(kPatternTable, "")) return false;
  table::Table* pattern = xbase::context().extension<table::WorkAreas>().table(kPatternTable);
  // A null table gives false instead of a crash, and the result is kept so that the table is
  // closed on success and failure alike.
  const bool computed = pattern && computeDisplayWidths(*pattern);
  catalogue::closeTable(kPatternTable);
  return computed;
}

void registerDisplayWidthFunctions(xbase::FunctionTable& table) {
  table.add("UST_DLUGE", [](xbase::Args&) { return Value(computeDisplayWidthsFromPatternTable()); },
            xbase::Reach::Program);
}

}  // namespace gm::warehouse
