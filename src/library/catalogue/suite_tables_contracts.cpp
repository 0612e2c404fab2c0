/*
 * Describes two pairs of tables, each made of a header table and its item table. contractTable
 * picks the pair by number and passes the alias and file names to one of two shared builders, so a
 * change to a field, key or default there reaches both pairs. Any other number gives no
 * descriptor, and the section then turns to its one-row list.
 */
#include <array>

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/suite_tables_builder.h"
#include "library/catalogue/table_pattern_text.h"

namespace gm::catalogue {
namespace {

// One data class for all four tables, so headers and items of a pair are looked for in the same
// class directory.
constexpr const char* kContracts = "03_BA4";

// Contracts (38) and pro-forma invoices (94) share their layout and keys;
// only the file names differ.
TableDescriptor contractHeaders(int number, std::string alias, std::string file,
                                const std::array<const char*, 7>& indexFiles) {
  // The position in indexFiles decides which key a file gets: entry 3 is the conditional index,
  // which leaves out rows whose ZREALIZ is Z or R, and entry 6 lists a client's rows from the
  // newest date down. Swapping two names would put a key into the wrong file. At the listed widths
  // the key KLIENT+UMOWA is 15 + 14 = 29 characters. ZAOKCN is N2, just enough for the sign and
  // digit of its default -2.
  return suiteTable(
      {number, std::move(alias), std::move(file), kContracts, SuiteGroup::Contracts},
      {ntx(indexFiles[0], "FIELD->UMOWA"), ntx(indexFiles[1], "FIELD->KLIENT+FIELD->UMOWA"),
       ntx(indexFiles[2], "DTOS(FIELD->DATAUM)+FIELD->UMOWA"),
       ntx(indexFiles[3], "FIELD->UMOWA", "FIELD->ZREALIZ<>\"Z\".and.FIELD->ZREALIZ<>\"R\""),
       ntx(indexFiles[4], "FIELD->ODBIORCA+FIELD->UMOWA"), ntx(indexFiles[5], "FIELD->KLIENT+FIELD->NRZAMOW"),
       ntx(indexFiles[6], "FIELD->KLIENT+descend(dtos(FIELD->DATAUM))")},
      withDefaults(
          fieldsFromText("IDENT C6, UMOWA C14, DATAUM D8, KLIENT C15, TRESC1 C50, TRESC2 C50, TERMIN D8, DATAREAL D8, "
                         "ZREALIZ C1, RODZCENY C1, FORMAZAP C3, SRTRAN C3, DNZWLOKI N3, CENAPOD C1, EXPORT C1, "
                         "WSK_RAB C1, UPUSTCE N9.4, UPUST N9.4, UPUSTKW N9.4, ZAOKCN N2, WARTOSC0 N17.2, W_POB N17.2, "
                         "WALUTA C3, KURS N15.8, PRECYZJA N2, NR_UZYTK C2, UWAGI C40, RODZFA C2, BLOKADA C1, "
                         "KOD_DOST C3, KOD_TRAN C2, UESRTRAN C1, KRAJWYS C2, NFAZALICZ N2, BANK C3, BL_UZ C2, "
                         "BL_DATA D8, BL_TIME C5, KONTOB C32, HKLIENT C10, NIP C14, UE_KRAJ C2, NRZAMOW C15, "
                         "DATAZAM D8, ODBIORCA C25, DANODB C50"),
          {{"IDENT", textDefault("v 5.00")},
           {"CENAPOD", textDefault("T")},
           {"EXPORT", textDefault("N")},
           {"WSK_RAB", textDefault("C")},
           {"ZAOKCN", numberDefault(-2)},
           {"WALUTA", textDefault("ZLS")},
           {"KURS", numberDefault(0.0001)},
           {"PRECYZJA", numberDefault(0)}}));
}

// Their items (39, 95).
TableDescriptor contractItems(int number, std::string alias, std::string file,
                              const std::array<const char*, 3>& indexFiles) {
  // UMOWA leads the first key, so the items of one contract stand together in POZYCJA order; the
  // key is 14 + 5 = 19 characters at the listed widths. RODZAJ and CENAJ, the sources for GRUPA
  // and CENA0, are not in this field list, so those two defaults carry a fallback value. WYSTWGTYP
  // leads the third key, so its default also decides where older rows with WYSTWG filled are
  // sorted.
  return suiteTable(
      {number, std::move(alias), std::move(file), kContracts, SuiteGroup::Contracts},
      {ntx(indexFiles[0], "FIELD->UMOWA+ FIELD->POZYCJA"), ntx(indexFiles[1], "FIELD->INDEKS+FIELD->UMOWA"),
       ntx(indexFiles[2], "FIELD->WYSTWGTYP+FIELD->WYSTWG")},
      withDefaults(
          fieldsFromText("GTU C2, IDENT C6, UMOWA C14, POZYCJA C5, GRUPA C3, MAGAZYN C3, JEDN C6, JEDNW C6, "
                         "PRZEL_JM N10.4, ILOSC N13, TERMIN D8, ILZREAL N13, DATAREAL D8, WARTOSC0 N17.2, WSK_REZ C1, "
                         "CENA0 N17.2, K_POB C2, POB N6.1, UPPOS N6.2, UPPOSKW N17.2, OPISPOZ C50, WYSTWG C14, "
                         "KODPASKOWY C13, UPUSTGL N17.2, W_POB N17.2, NRDOK C10, LASTUZ C2, DATZMIA D8, EXPORT C1, "
                         "UWAGI C40, TYPDOKMAG C3, WAZNYDO D8, NRSER C10, PARTIA C10, WYSTWGTYP C1, WSK_MPP L1, "
                         "NRZLECPROD C8"),
          {{"GRUPA", copyOr("RODZAJ", xbase::Value(""))},
           {"JEDNW", fieldDefault("JEDN")},
           {"WSK_REZ", textDefault("N")},
           {"CENA0", copyOr("CENAJ", xbase::Value(0.0))},
           {"TYPDOKMAG", whenFilled("NRDOK", xbase::Value("WZ-"))},
           {"WYSTWGTYP", whenFilled("WYSTWG", xbase::Value("Z"))}}));
}

}  // namespace

// The array sizes in the builders' signatures reject too many file names at compile time. Too few
// would still compile and leave null pointers at the end, so each list here must be complete:
// seven names for headers, three for items.
std::optional<TableDescriptor> contractTable(int number) {
  switch (number) {
    case 38:
      return contractHeaders(
          38, "UMOWY", "UMOWY.DBF",
          {"UMOWYU.NTX", "UMOWYK.NTX", "UMOWYD.NTX", "UMOWYR.NTX", "UMOWYO.NTX", "UMOWYZ.NTX", "UMOWYKD.NTX"});
    case 39: return contractItems(39, "UMOWYP", "UMOWYP.DBF", {"UMOWYPU.NTX", "UMOWYPI.NTX", "UMOWYPZ.NTX"});
    case 94:
      // Same layout as 38 under its own alias, which lets both header tables be open side by side.
      return contractHeaders(
          94, "PROFOR", "PROFOR.DBF",
          {"PROFORU.NTX", "PROFORK.NTX", "PROFORD.NTX", "PROFORR.NTX", "PROFORO.NTX", "PROFORZ.NTX", "PROFROKD.NTX"});
    case 95: return contractItems(95, "PROFORP", "PROFORP.DBF", {"PROFORPU.NTX", "PROFORPI.NTX", "PREFORPZ.NTX"});
    // No descriptor is an ordinary answer here, not an error.
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
