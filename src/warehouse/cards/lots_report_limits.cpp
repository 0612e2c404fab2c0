/*
 * Turns the values typed in the lot reports' form into a table filter and a printable description.
 * A fixed list of limits drives everything: the defaults and filterLots() both walk it, so values
 * are matched to limits by position. filterLots() puts each value into its session variable and
 * joins the condition texts of the filled ones. Since those texts name the variables, the
 * variables must keep their values for as long as the filter is in use.
 */
#include "warehouse/cards/lots_report_limits.h"

#include "library/catalogue/text_utilities.h"
#include "platform/table/table.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/warehouse_code_check.h"

namespace gm::cards {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

bool filled(const Value& v) {
  if (v.isDate()) return !v.date().empty();
  return !trimmed(v.strOr("")).empty();
}

// The value as the condition compares it.
Value held(const LotReportLimit& limit, const Value& typed) {
  // A date limit without a date becomes an empty date, so its variable still has the type its
  // condition compares. A document kind keeps its blanks because == counts them. Index limits must
  // lose theirs, since their conditions cut the field to LEN() of the limit.
  switch (limit.kind) {
    case LotLimitKind::Date: return typed.isDate() ? typed : Value(xbase::Date());
    case LotLimitKind::Warehouse: return Value(alignedWarehouseCode(typed.strOr("")));
    case LotLimitKind::DocumentKind: return Value(std::string(typed.strOr("")));
    default: return Value(trimmed(typed.strOr("")));
  }
}

// The text a function of the session gives ("" when it has none).
std::string sessionFunctionText(const char* name) {
  // Looked up first, so a session without the function gives an empty text and no call is made.
  if (xbase::functions().find(name) == nullptr) return {};
  return std::string(xbase::functions().call(name, xbase::ValueList{}).strOr(""));
}

std::string described(const Value& v) {
  return v.isDate() ? xbase::formatDate(v.date(), xbase::context().settings.dateFormat) : std::string(v.strOr(""));
}

}  // namespace

const std::vector<LotReportLimit>& lotReportLimits() {
  using enum LotLimitKind;
  // The order is part of the contract, as values are matched by position. Index limits compare
  // prefixes: with an upper limit "AB" the index "ABC1" is cut to "AB" and passes. The "Ważny
  // przed" condition tests for an empty date because an empty date sorts before a real one and
  // would pass.
  static const std::vector<LotReportLimit> limits{
      {"KMP_MAGOD", "Mag.      od", Warehouse, "FIELD->MAGAZYN>=KMP_MAGOD", "Magazyn od:"},
      {"KMP_MAGDO", "          do", Warehouse, "FIELD->MAGAZYN<=KMP_MAGDO", " Magazyn do:"},
      {"KMP_INDOD", "Indeks    od", Index, "LEFT(FIELD->SWW,LEN(KMP_INDOD))>=KMP_INDOD", " Indeks od:"},
      {"KMP_INDDO", "          do", Index, "LEFT(FIELD->SWW,LEN(KMP_INDDO))<=KMP_INDDO", " Indeks do:"},
      {"KMP_DATOD", "Data dost.od", Date, "KMPDATA(FIELD->NRKOL)>=KMP_DATOD", " Data dost.od:"},
      {"KMP_DATDO", "          do", Date, "KMPDATA(FIELD->NRKOL)<=KMP_DATDO", " Data dost.do:"},
      {"KMP_WAZPRZ", "Ważny  przed", Date, "!EMPTY(FIELD->WAZNYDO).AND.FIELD->WAZNYDO<KMP_WAZPRZ",
       " Ważność mija przed:"},
      {"KMP_WAZPO", "          po", Date, "FIELD->WAZNYDO>KMP_WAZPO", " Ważny po:"},
      {"KMP_DOSTOD", "Dostawca  od", Supplier, "FIELD->DOSTAWCA>=KMP_DOSTOD", " Dostawca="},
      {"KMP_DOSTDO", "          do", Supplier, "FIELD->DOSTAWCA<=KMP_DOSTDO", " Dostawca="},
      {"KMP_RODZ", "Rodzaj dokumentu:", DocumentKind, "FIELD->RODZDOK==KMP_RODZ", " Rodz.dok.:"},
      {"KMP_INFO", "Info o zleceniu zawiera:", Text, "KMP_INFO$FIELD->NOWE1", " Info o zlec.:"},
  };
  return limits;
}

std::vector<Value> lotReportDefaults() {
  const auto blank = [](int width) { return Value(std::string(static_cast<std::size_t>(width), ' ')); };
  std::vector<Value> values;
  for (const LotReportLimit& limit : lotReportLimits()) {
    switch (limit.kind) {
      case LotLimitKind::Warehouse: values.push_back(blank(intValue("DL_MG", 3))); break;
      case LotLimitKind::Index: values.push_back(blank(intValue("DL_S", 20))); break;
      case LotLimitKind::Date: values.push_back(Value(xbase::Date())); break;
      case LotLimitKind::DocumentKind: values.push_back(blank(2)); break;
      case LotLimitKind::Supplier:
      case LotLimitKind::Text: values.push_back(blank(15)); break;
    }
  }
  return values;
}

std::string filterLots(table::Table& lots, std::span<const Value> values) {
  std::string condition, description;
  const std::vector<LotReportLimit>& limits = lotReportLimits();
  for (std::size_t i = 0; i < limits.size() && i < values.size(); ++i) {
    const Value value = held(limits[i], values[i]);
    // Set before the skip below, so an empty limit also overwrites what an earlier report left in
    // the variable.
    setValue(limits[i].variable, value);
    if (!filled(values[i])) continue;
    // Warehouse from and document kind alone give
    // "FIELD->MAGAZYN>=KMP_MAGOD.AND.FIELD->RODZDOK==KMP_RODZ".
    condition += (condition.empty() ? "" : ".AND.") + std::string(limits[i].condition);
    description += polish(limits[i].description) + described(value);
  }
  // A user restricted to some warehouses sees their lots only.
  if (const std::string own = sessionFunctionText("DAJFIKM"); !own.empty()) {
    // The brackets keep an .OR. inside the user's own condition from widening the result past the
    // typed limits, as .AND. binds tighter.
    condition += (condition.empty() ? "(" : ".AND.(") + own + ")";
    description += "Magazyny:" + sessionFunctionText("DAJFIW");
  }
  lots.setFilter(condition);
  // Setting a filter in xBase does not move the record pointer, so the table is put on the first
  // lot that passes.
  lots.first();
  return description;
}

}  // namespace gm::cards
