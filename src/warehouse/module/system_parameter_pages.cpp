/*
 * Supplies the form with its page routines, the list of fields to convert and the rules between
 * them, with small readers of parameter values beside them. The readers answer a missing or
 * wrongly typed value with a fallback instead of failing.
 */
#include "warehouse/module/system_parameter_pages.h"

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "warehouse/module/parameter_page_parts.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

// A box is stored either as a logical or as the text "T"; a missing name, another type or any
// other text counts as unchecked.
bool checked(const ParameterMap& copies, const char* name) {
  const auto found = copies.find(name);
  if (found == copies.end()) return false;
  return found->second.isLogical() ? found->second.logical() : textIn(copies, name) == "T";
}

// An unchecked box in the type the parameter has.
Value unchecked(const ParameterMap& copies, const char* name) {
  const auto found = copies.find(name);
  return found != copies.end() && found->second.isLogical() ? Value(false) : Value("N");
}

}  // namespace

std::string textIn(const ParameterMap& values, const std::string& name) {
  const auto found = values.find(name);
  return found != values.end() && found->second.isText() ? std::string(found->second.str()) : std::string();
}

std::string levelName(const ParameterMap& values, const std::string& level) {
  return catalogue::trimmed(textIn(values, "MKCCENA" + level));
}

// A fraction is cut off by the conversion; a missing or non-numeric variable gives the fallback.
int sessionWidth(const char* name, int fallback) {
  const Value* width = xbase::context().memvars.find(name);
  return width != nullptr && width->isNumber() ? static_cast<int>(width->num()) : fallback;
}

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// The order here is the order of paging.
const std::vector<PageRoutine>& systemParameterPages() {
  static const std::vector<PageRoutine> pages{formatsPage,   priceLevelsPage,     accountsPage,
                                              dataEntryPage, monthPage,           printingPage,
                                              otherParametersPage, documentPricesPage, skippedFieldsPage,
                                              directoriesPage, priceFlagsPage};
  return pages;
}

// Assigning through the index adds a missing parameter. MEMLOKAL keeps its type: a logical becomes
// false, anything else, or a missing one, "N".
void applyPageRules(ParameterMap& copies) {
  if (!checked(copies, "MKC_JM")) copies["MKC_DJM"] = Value(1.0);
  if (checked(copies, "MEMKOLLOK")) copies["MEMLOKAL"] = unchecked(copies, "MEMLOKAL");
}

std::vector<ShownParameter> systemParameterFields() {
  std::vector<ShownParameter> fields = generalPageFields();
  for (auto more : {pricePageFields(), documentPageFields()}) fields.insert(fields.end(), more.begin(), more.end());
  return fields;
}

}  // namespace gm::warehouse
