/*
 * Maps a field name, the key pressed and the document kind to a lookup identifier, without opening
 * anything or keeping state. Ctrl+Tab and Shift+Tab are settled by direct tests on the price
 * field, while Tab walks a constant table until the first match. The tax-code letter comes from a
 * second small table, which the caller consults once the first has answered TaxCodes. Comparison
 * is case-sensitive, so names must arrive in upper case, as openLookup passes them.
 */
#include "warehouse/documents/lookups/lookup_dispatch.h"

#include <array>

namespace gm::documents {
namespace {

// One row of the Tab table; `exact` asks for the whole name, otherwise the variable may go on
// after `name`.
struct Entry {
  std::string_view name;
  bool exact;
  LookupId lookup;
};

// Order matters wherever one open-ended name begins another, so a longer name must stand before
// its shorter form. R_CENAAKT is not caught by R_CENA1 and falls to R_CENA, giving the lot prices.
// Rows with None end the search with the same answer as finding no row.
constexpr std::array kTabEntries{
    Entry{"R_MAGAZYN", false, LookupId::Warehouses},    Entry{"A_MAG", false, LookupId::Warehouses},
    Entry{"R_MAG1", false, LookupId::Warehouses},       Entry{"A_MAGAZYN", false, LookupId::Warehouses},
    Entry{"MAGA", false, LookupId::Warehouses},         Entry{"N_MAGAZYN", false, LookupId::Warehouses},
    Entry{"N_MAG1", false, LookupId::Warehouses},       Entry{"P_MAGAZYN", false, LookupId::Warehouses},
    Entry{"F_MAG_O", false, LookupId::Warehouses},      Entry{"F_MAG_D", false, LookupId::Warehouses},
    Entry{"S_MAG", false, LookupId::Warehouses},        Entry{"WYB_MAG", false, LookupId::Warehouses},
    Entry{"F_MAG_P", false, LookupId::Warehouses},      Entry{"R_OPIS", false, LookupId::Customers},
    Entry{"F_KH", false, LookupId::Customers},          Entry{"R_DOSTAWCA", true, LookupId::Customers},
    Entry{"R_ODBIORCA", false, LookupId::Customers},    Entry{"F_ODBOD", false, LookupId::Customers},
    Entry{"F_ODBDO", false, LookupId::Customers},       Entry{"R_SWW", true, LookupId::Products},
    Entry{"R_NIND", false, LookupId::Products},         Entry{"F_SWW_O", false, LookupId::Products},
    Entry{"F_SWW_D", false, LookupId::Products},        Entry{"S_SWW", false, LookupId::Products},
    Entry{"R_CENA1", false, LookupId::SalePrices},      Entry{"R_CENA", false, LookupId::LotPrices},
    Entry{"R_NRKOL", false, LookupId::LotPrices},       Entry{"A_DOK", false, LookupId::Documents},
    Entry{"NROD", true, LookupId::DocumentNumbers},     Entry{"NRDO", true, LookupId::DocumentNumbers},
    Entry{"A_TYPD", false, LookupId::Kinds},            Entry{"N_RODZD", false, LookupId::Kinds},
    Entry{"R_RODZOP", false, LookupId::OperationKinds}, Entry{"F_ROP", false, LookupId::ReportOperations},
    Entry{"R_K_POB", false, LookupId::TaxCodes},        Entry{"R_K_VAT", false, LookupId::TaxCodes},
    Entry{"R_K_MAD", false, LookupId::TaxCodes},        Entry{"R_K_MAH", false, LookupId::TaxCodes},
    Entry{"R_K_MAM", true, LookupId::TaxCodes},         Entry{"F_RODZD", false, LookupId::KindValues},
    Entry{"S_DOK", false, LookupId::KindValues},        Entry{"P_RODZD", false, LookupId::KindValues},
    Entry{"F_NRKOL", false, LookupId::None},            Entry{"ADR", true, LookupId::None},
    Entry{"NAZ", true, LookupId::ExternalFiles},        Entry{"R_JEDNW", true, LookupId::EntryUnits},
    Entry{"F_DAT_O", true, LookupId::Today},            Entry{"F_DAT_D", true, LookupId::Today},
    Entry{"R_WAZNYDO", true, LookupId::Today},          Entry{"R_BR", true, LookupId::Branches},
    Entry{"R_BRANZA", true, LookupId::Branches},        Entry{"R_NRZLEC", true, LookupId::Orders},
    Entry{"A_NRZLEC", true, LookupId::WorkOrders},      Entry{"R_KPAS", true, LookupId::Barcodes},
    Entry{"R_LOKALIZ", true, LookupId::Location},       Entry{"R_ILOSC1", true, LookupId::ScaleReading},
    Entry{"R_ILOSC", true, LookupId::ScaleReading},     Entry{"TEAMKL", true, LookupId::Teams},
    Entry{"R_NRTECH", true, LookupId::TechnicalCodes},  Entry{"R_KONTOPRZEC", true, LookupId::CounterAccounts},
    Entry{"R_KONTO4", true, LookupId::ClassFourAccounts},
};

bool matches(std::string_view variable, const Entry& entry) {
  // The variable may be longer than the entry but not shorter: MAGAZYN matches MAGA, while MAG
  // does not.
  return entry.exact ? variable == entry.name : variable.starts_with(entry.name);
}

}  // namespace

LookupId lookupFor(std::string_view variable, char kind, std::string_view documentKind) {
  // Both shifted keys compare the whole name, so R_CENA1 gets nothing from them although Tab
  // serves it.
  if (kind == 'C') return variable == "R_CENA" ? LookupId::CardPrices : LookupId::None;
  if (kind == 'S') return variable == "R_CENA" && documentKind == "WZ" ? LookupId::ReturnPriceLevel : LookupId::None;
  if (kind != 'T') return LookupId::None;
  for (const Entry& entry : kTabEntries)
    if (matches(variable, entry)) {
      // The quantity fields read the scale only on a PZ. For other kinds the search ends here
      // rather than trying later rows.
      if (entry.lookup == LookupId::ScaleReading && documentKind != "PZ") return LookupId::None;
      return entry.lookup;
    }
  return LookupId::None;
}

// Its names repeat the tax-code rows of the Tab table, so a new tax field needs an entry in both;
// one missing here would pass ' ' to TAB_KOP. No name here begins another, so their order does not
// matter. Every name matches by its beginning: R_K_VAT1 gives V.
char taxCodeClass(std::string_view variable) {
  constexpr std::array<std::pair<std::string_view, char>, 5> kClasses{
      {{"R_K_POB", 'P'}, {"R_K_VAT", 'V'}, {"R_K_MAD", 'D'}, {"R_K_MAH", 'H'}, {"R_K_MAM", 'M'}}};
  for (const auto& [name, letter] : kClasses)
    if (variable.starts_with(name)) return letter;
  return ' ';
}

}  // namespace gm::documents
