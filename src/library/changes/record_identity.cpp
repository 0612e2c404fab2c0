#include "library/changes/record_identity.h"

#include <algorithm>
#include <initializer_list>

#include "platform/codepage/pl852.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"

namespace gm::changes {

namespace {

bool oneOf(std::string_view name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A field's value as text: characters as stored, numbers in the field's
// width, dates as DTOS; empty when the table has no such field.
std::string fieldText(table::Table& table, std::string_view name) {
  const int index = table.layout().find(name);
  if (index < 0) return {};
  const xbase::Value value = table.field(index);
  if (value.isText()) return value.str();
  if (value.isNumber()) {
    const table::FieldDef& def = table.layout().field(index);
    return xbase::formatNumber(value.num(), def.width, def.decimals);
  }
  if (value.isDate()) return xbase::toDtos(value.date());
  if (value.isLogical()) return value.logical() ? "T" : "F";
  return {};
}

std::string numberText(table::Table& table, std::string_view name, int width, int decimals = 0) {
  const int index = table.layout().find(name);
  if (index < 0) return {};
  return xbase::formatNumber(table.field(index).numOr(0), width, decimals);
}

std::string memvarText(std::string_view name) {
  const xbase::Value* value = xbase::context().memvars.find(name);
  if (value == nullptr) return {};
  if (value->isText()) return value->str();
  return value->isNumber() ? xbase::formatNumber(value->num(), 0, 0) : std::string();
}

}  // namespace

RecordIdentity identifyRecord(table::Table& table, std::string_view tableName) {
  const std::string alias = codepage::upper(table.alias());
  const auto f = [&](std::string_view name) { return fieldText(table, name); };
  RecordIdentity id;
  if (oneOf(alias, {"KC", "HP"})) {
    id.symbol = f("SWW");
    if (alias == "KC") id.info = numberText(table, "STANAKT", 10, 4);
  } else if (oneOf(alias, {"KM", "KMR"})) {
    id.symbol = f("SWW");
    id.warehouse = f("MAGAZYN");
  } else if (alias == "SUBI") {
    id.symbol = f("SWW") + " " + f("SUBSTYTUT");
  } else if (oneOf(alias, {"OB", "DO", "OBP", "DOP"})) {
    id.symbol = f("RODZDOK") + f("PRZYROZ") + " " + f("NRDOK");
    id.warehouse = f("MAGAZYN");
    if (alias == "OBP" || alias == "DOP") id.position = f("POZYCJA");
  } else if (oneOf(alias, {"KL", "RO", "HI", "KLIMIT"})) {
    id.symbol = f("KLIENT");
  } else if (alias == "KLOS") {
    id.symbol = f("KLIENT") + " " + f("NAZWISKO");
  } else if (oneOf(alias, {"ZP", "ZPP"})) {
    id.symbol = f("NRZP");
  } else if (oneOf(tableName, {"faktury", "fakturyp", "dostawy", "dostawyp"})) {
    const bool invoices = tableName.starts_with("faktury");
    id.symbol = f(invoices ? "FAKTURA" : "DOSTAWA");
    if (alias == "FP") {
      id.position = f("POZYCJA");
      id.secondKey = f(invoices ? "INDEKS" : "SWW");
    }
  } else if (oneOf(tableName, {"umowy", "umowyp", "zamow", "zamowp", "profor", "proforp"})) {
    id.symbol = f("UMOWA");
    if (alias == "UMOWYP" || alias == "PROFORP") {
      id.position = f("POZYCJA");
      id.secondKey = f("INDEKS");
    }
  } else if (oneOf(alias, {"PRACOW", "RODZINA", "POPS", "POPI", "POPZ", "KZP", "ABSENC", "URLOP", "PLASUM"})) {
    id.symbol = f("NREWID");
  } else if (alias == "PLKARTAP") {
    id.symbol = f("NRRAP") + " " + f("NREWID");
    id.info = f("DATAW") + " " + f("NRNAP") + " " + f("NRKAWY");
  } else if (tableName == "kasy" && alias == "KA") {
    id.symbol = f("KASA");
  } else if (oneOf(tableName, {"rapp", "rapn", "rapm", "rape"}) &&
             oneOf(alias, {"PRORAPS", "PRORAP", "PRORAPM", "PRORAPE"})) {
    id.symbol = f("NRRAP");
    if (tableName == "rapp") id.secondKey = f("NRMAG") + " " + f("SYMBOL");
    if (tableName == "rape") id.secondKey = f("SYMBOL");
    if (tableName == "rapm") {
      id.secondKey = f("NRMAG") + " " + f("NRDOK");
      id.position = f("NRPOZ");
    }
  } else if (oneOf(tableName, {"techn", "technp", "techncz"})) {
    id.symbol = f("NRTECH") + " " + f("SWW");
    if (tableName == "technp") {
      id.warehouse = f("MAGW");
      id.position = numberText(table, "POZYCJA", 4);
      id.secondKey = f("SWWE");
    }
    if (tableName == "techncz") id.secondKey = f("SYMBOLCZ");
  } else if (alias == "DOBR") {
    id.symbol = f("IDENT") + f("DOKUMENT");
    id.warehouse = f("RODZAJ");
  } else if (alias == "DEKR") {
    id.symbol = f("NRDOW") + " " + numberText(table, "NR_POZ", 6) + "/" + numberText(table, "KOL_POZ", 4);
  } else if (alias == "KL_CEN") {
    id.symbol = f("INDEKS");
    id.secondKey = f("KLIENT");
  } else if (alias == "SNA") {
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    if (table::Table* orders = areas.table(areas.areaOf("NA"))) id.symbol = fieldText(*orders, "NRNAP");
    id.position = memvarText("R_NRPOZ");
  } else if (alias == "NA") {
    id.symbol = memvarText("R_NRNAP");
  } else if (alias == "KUK") {
    id.symbol = f("SYMBKUK");
    id.secondKey = f("NAZWA");
    id.info = f("NRSERKUK");
  }
  return id;
}

}  // namespace gm::changes
