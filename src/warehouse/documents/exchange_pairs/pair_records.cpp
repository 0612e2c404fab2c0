#include "warehouse/documents/exchange_pairs/pair_records.h"

#include "library/catalogue/paths.h"

namespace gm::documents {

table::FieldList externalHeaderFields() {
  return {{"DOSTAWCA", 'C', 15}, {"DATADOK", 'D', 8},  {"RODZDOK", 'C', 2},  {"PRZYROZ", 'C', 1},
          {"OPERACJA", 'C', 4},  {"NRDOK", 'C', 17},   {"NAZWA1", 'C', 35},  {"NAZWA2", 'C', 35},
          {"NAZWA3", 'C', 35},   {"KOD_POCZ", 'C', 10}, {"MIASTO", 'C', 20}, {"ULICA", 'C', 50},
          {"TELEFON", 'C', 20},  {"TELEX", 'C', 20},   {"FAX", 'C', 20},     {"NIP", 'C', 14},
          {"REGON", 'C', 11},    {"PESEL", 'C', 11},   {"ODBIORCA", 'C', 15}, {"NIP_ODB", 'C', 14},
          {"WART_DOK", 'N', 16, 2}, {"VAT_DOK", 'N', 16, 2}, {"UWAGI", 'C', 30}, {"NRZLEC", 'C', 10},
          {"ZNACZNIK", 'C', 1}};
}

table::FieldList externalPositionFields(const PairWidths& widths) {
  return {{"DOSTAWCA", 'C', 15},   {"DATADOK", 'D', 8},     {"RODZDOK", 'C', 2},     {"PRZYROZ", 'C', 1},
          {"OPERACJA", 'C', 4},    {"NRDOK", 'C', 17},      {"POZYCJA", 'C', 4},     {"TOWAR_DO", 'C', 25},
          {"ILOSC", 'N', 16, 3},   {"CENAZA", 'N', 16, 2},  {"CENASP", 'N', 16, 2},  {"WARTOSC", 'N', 16, 2},
          {"WART_VAT", 'N', 16, 2}, {"NAZWA", 'C', widths.productName}, {"NAZWA1", 'C', widths.productName},
          {"RODZT", 'C', 25},      {"UWAGI", 'C', 30},      {"UWAGIP", 'C', widths.positionRemarks},
          {"NAZWA_SKR", 'C', 16},  {"SWW_KU", 'C', 20},     {"TWOG", 'D', 8},        {"JEDNMIARY", 'C', 6},
          {"KOD_VAT", 'C', 2},     {"PR_VAT", 'N', 6, 1},   {"NR_UZYTK", 'C', 2},    {"KODPASKOWY", 'C', 50},
          {"ZNACZNIK", 'C', 1},    {"SIGP", 'C', 15}};
}

std::string pairName(std::string_view typed) { return catalogue::plainFileName(typed, 8); }

std::string defaultPairName(std::string_view documentNumber) {
  const std::size_t slash = documentNumber.find('/');
  if (slash != std::string_view::npos) {
    const std::string name = pairName(documentNumber.substr(slash + 1, 8));
    if (!name.empty()) return name;
  }
  return "TRANSFER";
}

}  // namespace gm::documents
