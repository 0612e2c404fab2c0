/*
 * Describes the invoice and delivery headers, their item tables and two code tables.
 * invoicingTable returns a descriptor for the number asked or none, in which case section() tries
 * the one-row list. Defaults fill fields that older tables lack, mostly from other fields of the
 * same record; two of them are small calculations in native blocks that read the current record
 * through amount(). The header and item tables of invoices and deliveries mirror each other
 * closely, so a change to one usually has to be checked against its counterpart.
 */
#include "library/catalogue/suite_tables_builder.h"

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/xbase/rounding.h"

namespace gm::catalogue {
namespace {

// A value that is not a number counts as 0, so the sums below need no test of their own.
double amount(std::string_view field) { return currentFieldValue(field).numOr(0); }

// The deductible part of a purchase item: KOSZT per cent of its net value,
// tax and non-deductible VAT, rounded to grosze.
xbase::BlockRef costShareDefault() {
  // With KOSZT 60, WARTOSC 100.00, W_POB 23.00 and ODLVAT 11.50 the base is 111.50 and the result
  // 66.90. The order matters: KOSZT must hold its value first, because a zero there makes the
  // whole share zero.
  return nativeBlock([] {
    return xbase::Value(
        xbase::xround(amount("KOSZT") / 100 * (amount("WARTOSC") + amount("W_POB") - amount("ODLVAT")), 2));
  });
}

// Takes the remainder and not a percentage of its own, so the two parts add up to the base to the
// last grosz: 111.50 - 66.90 = 44.60 in the example above. It reads WKOSZT, which therefore has to
// be filled before this runs; the field list of table 41 keeps the order KOSZT, WKOSZT, NIEKOSZT.
xbase::BlockRef nonCostShareDefault() {
  return nativeBlock(
      [] { return xbase::Value(amount("WARTOSC") + amount("W_POB") - amount("ODLVAT") - amount("WKOSZT")); });
}

}  // namespace

// Aliases repeat across the cases: 36 and 40 are both FA, 37 and 41 both FP. The number tells them
// apart, not the alias.
std::optional<TableDescriptor> invoicingTable(int number) {
  switch (number) {
    case 36: {
      // UWAGI stands in the list twice, as C42 and as C30; patternFields makes one field of it, in
      // the first place and 42 wide. UMOWATYP leads the contract key, so a search there starts
      // with the type letter, and the default U gives older rows with a contract that letter. The
      // default time 12:00 fills the five characters of TIMEFIS and is set only where DATAFIS has
      // a date. The last index lists a client's invoices from the newest down.
      TableDescriptor d = suiteTable(
          {36, "FA", "FAKTURY.DBF", "03_BA1", SuiteGroup::Invoicing},
          {ntx("FAKTURYF.NTX", "FIELD->FAKTURA"), ntx("FAKTURYD.NTX", "DTOS(FIELD->DATAFAK)+FIELD->FAKTURA"),
           ntx("FAKTURYP.NTX", "FIELD->KLIENT+FIELD->FAKTURA"),
           ntx("FAKTURYU.NTX", "FIELD->UMOWATYP+FIELD->UMOWA +FIELD->FAKTURA"), ntx("FAKTURYW.NTX", "FIELD->AKCW_DD"),
           ntx("FAKTURYO.NTX", "FIELD->ODBIORCA+FIELD->FAKTURA"),
           ntx("FAKTURYK.NTX", "FIELD->KLIENT+descend(dtos(FIELD->DATAFAK))")},
          withDefaults(
              fieldsFromText(
                  "RODZFA C2, WARTOSC N17.2, WALUTA C3, KURS N15.8, PRECYZJA N2, UPUSTKW N17.2, W_POB N17.2, "
                  "W_ZAOK N17.2, DATASP D8, DATAUM D8, NRZAMOW C15, ROZL L1, KSIE C4, CENAPOD C1, EXPORT C1, "
                  "VAT C1, UWAGI C42, KOREKTA C1, WKOR C1, FAKTURA C14, WSK_RAB C1, UPUST N6.2, UPUSTCE N6.2, "
                  "ZAOKCN N2, FISKUS L1, WARTOSC0 N17.2, NR_UZYTK C2, IDENT C6, MIEJWYST C15, MDATASP L1, "
                  "UMOWA C14, ODEBRAL C30, DATAVAT D8, DATAFIS D8, TIMEFIS C5, BANK C3, NR_OPAK C14, NKOPIE N2, "
                  "WSK_SKONTO C1, SKONTO N6.2, W_SKONTO N17.2, KOD_DOST C3, KOD_TRAN C2, UESRTRAN C1, DANODB C50, "
                  "UWAGI C30, WYDWG C30, WYSWG C30, BLOKADA C1, ODBIORCA C25, FORMAZAP C3, SRTRAN C3, KRAJWYS C2, "
                  "ZALICZ N17.2, R_ODS C1, ZAL_POB N17.2, FAKCOFF C14, DATCOFF D8, NIP C14, UE_KRAJ C2, FAKEL L1, "
                  "AKCW N17.2, AKCW_DD C14, OSTKOR C14, OSTKORID C6, KL_KODPOCZ C10, KL_MIASTO C20, KL_ULICA C50, "
                  "KL_NAZWA1 C45, KL_NAZWA2 C45, KL_NAZWA3 C45, INFDATAVAT C30, UMOWATYP C1, OOTRAN C14, "
                  "RODZCENY C1, DNZWLOKI N3, VAT_MPP N17.2, P4JPK C36, D4JPK C3, UWAGIZAP C180, FADOPAR C14, "
                  "TAXFREE L1, DATATAX D8"),
              {{"TIMEFIS", whenFilled("DATAFIS", xbase::Value("12:00"))},
               {"OSTKORID", copyWhenFilled("OSTKOR", "IDENT")},
               {"UMOWATYP", whenFilled("UMOWA", xbase::Value("U"))}}));
      // suiteTable leaves the directory variable unset, so it is named here, after the build. Of
      // the tables in this function only the two header tables have one; the item tables go by
      // their data class.
      d.directory = "DIRFA";
      return d;
    }
    case 37: {
      // Two of the keys cover only rows with INDEKS filled, so items without one are absent from
      // those orders but still found by invoice. UMOWATYP must get the same letter as in table 36,
      // because the contract keys of both begin with it. W_POBPLN and NETTOPLN take their starting
      // values from W_POB and WARTOSC, which have the same size, N17.2.
      TableDescriptor d = suiteTable(
          {37, "FP", "FAKTURYP.DBF", "03_BA1", SuiteGroup::Invoicing},
          {ntx("FAKTURPF.NTX", "FIELD->FAKTURA+FIELD->POZYCJA"), ntx("FAKTURPI.NTX", "FIELD->INDEKS+FIELD->FAKTURA"),
           ntx("FAKTURPK.NTX", "FIELD->KLIENT+FIELD->INDEKS+DTOS(FIELD->DATAFAK)", "!EMPTY( FIELD->INDEKS)"),
           ntx("FAKTURPU.NTX", "FIELD->UMOWATYP+FIELD->UMOWA+FIELD->FAKTURA"),
           ntx("FAKTURPD.NTX", "FIELD->INDEKS+DTOS(FIELD->DATAFAK)+FIELD->FAKTURA", "!EMPTY( FIELD->INDEKS)")},
          withDefaults(
              fieldsFromText(
                  "FAKTURA C14, INDEKS C6, UMOWA C14, WARTOSC N17.2, CENAJ N17.2, CENAE N17.2, CENA0 N17.2, "
                  "UPPOSKW N17.2, W_POB N17.2, UPUSTGL N17.2, ZAOK N17.2, DATAFAK D8, WYR C1, MAGAZYN C3, "
                  "NRDOK C10, KSIE C4, KLIENT C15, K_POB C2, POB N6.1, UPPOS N6.2, KONTOPRZEC C13, WSK_REZ C1, "
                  "WARTOSC0 N17.2, JEDN C6, JEDNW C6, PRZEL_JM N10.4, IDENT C6, POZYCJA C5, KODPASKOWY C13, "
                  "OPAK L1, SKONTO N6.2, LASTUZ C2, DATZMIA D8, WAZNYDO D8, NRSER C10, PARTIA C10, "
                  "WARTOSCST N17.2, WAGA N12.3, EXPORT C1, NRKOL C6, AKCW N17.2, AKCW_DD C14, ZWAKCW C1, "
                  "DATASP D8, UMOWATYP C1, WSK_MPP L1, GTU C2, W_POBPLN N17.2, NETTOPLN N17.2, P4JPK C14"),
              {{"UMOWATYP", whenFilled("UMOWA", xbase::Value("U"))},
               {"W_POBPLN", fieldDefault("W_POB")},
               {"NETTOPLN", fieldDefault("WARTOSC")}}));
      return d;
    }
    case 40: {
      // The supplier's invoice number is indexed in upper case, so a search must convert its text
      // too. Unlike table 36, the contract key here has no type letter in front: it is UMOWA and
      // DOSTAWA, 14 + 14 = 28 characters at the listed widths. DATAKL and DATAWPD start from
      // DATAZAK, and DATAUM from DATAZAM; neither source is in this list, so both belong to the
      // fields the table must have already. SRTRAN is listed twice at the same size, which changes
      // nothing.
      TableDescriptor d = suiteTable(
          {40, "FA", "DOSTAWY.DBF", "03_BA2", SuiteGroup::Invoicing},
          {ntx("DOSTAWY.NTX", "FIELD->DOSTAWA"), ntx("DOSTAWYD.NTX", "DTOS(FIELD->DATAZAK)+FIELD->DOSTAWA"),
           ntx("DOSTAWYK.NTX", "FIELD->KLIENT+FIELD->DOSTAWA"),
           ntx("DOSTAWYF.NTX", "upper(FIELD->NRFAKTURY)+FIELD->KLIENT"), ntx("DOSTAWYW.NTX", "FIELD->AKCW_DD"),
           ntx("DOSTAWYU.NTX", "FIELD->UMOWA +FIELD->DOSTAWA"),
           ntx("DOSTAWYL.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATAZAK))")},
          withDefaults(
              fieldsFromText(
                  "WALUTA C3, KURS N15.8, PRECYZJA N2, WARTOSC N17.2, UPUSTKW N17.2, W_POB N17.2, W_ZAOK N17.2, "
                  "DATZFAK D8, DATAFAKDOS D8, ROZL L1, NRZAMOW C15, KSIE C4, RODZCENY C1, VAT C1, CENAPOD C1, "
                  "UWAGI C42, KOREKTA C1, WKOR C1, DOSTAWA C14, EXPORT C1, DNZWLOKI N3, UPUST N6.2, "
                  "WARTOSC0 N17.2, NR_UZYTK C2, WSK_RAB C1, UPUSTCE N6.2, ZAOKCN N2, RODZFA C2, IDENT C6, "
                  "DATAVAT D8, NR_OPAK C14, KOD_DOST C3, KOD_TRAN C2, UESRTRAN C1, FORMAZAP C3, SRTRAN C3, "
                  "KRAJWYS C2, ZALICZ N17.2, FAKWNT C14, AW_KODPOCZ C10, AW_MIASTO C20, AW_ULICA C50, R_ODS C1, "
                  "ZAL_POB N17.2, DATAKL D8, W_FUN N17.2, FAKWNT0 C1, UE_KRAJ C2, NRFAKTURY C40, W_FUN0 N17.2, "
                  "AKCW N17.2, AKCW_DD C14, OSTKOR C14, OSTKORID C6, NIP C14, KL_KODPOCZ C10, KL_MIASTO C20, "
                  "KL_ULICA C50, KL_NAZWA1 C45, KL_NAZWA2 C45, KL_NAZWA3 C45, INFDATAVAT C30, DATAKAU D8, "
                  "UWAGIKAU C42, OOTRAN C14, SRTRAN C3, VAT_MPP N17.2, D4JPK C6, P4JPK C36, UMOWA C14, DATAUM D8, "
                  "DATAWPD D8"),
              {{"DATAKL", fieldDefault("DATAZAK")},
               {"FAKWNT0", textDefault("")},
               {"W_FUN0", fieldDefault("W_FUN")},
               {"OSTKORID", copyWhenFilled("OSTKOR", "IDENT")},
               {"UMOWA", fieldDefault("NRZAMOW")},
               {"DATAUM", fieldDefault("DATAZAM")},
               {"DATAWPD", fieldDefault("DATAZAK")}}));
      // The counterpart of DIRFA in table 36: deliveries can be directed to a directory apart from
      // the invoices.
      d.directory = "DIRDO";
      return d;
    }
    case 41: {
      // Items are keyed by SWW where table 37 uses INDEKS, and rows with an empty SWW are left out
      // of the two orders that end in or contain the date. The type letter defaults to Z here,
      // against U in table 37, so a contract search needs the letter that fits its table. KOSZT
      // defaults to 100, which makes the whole base deductible: for a base of 111.50, WKOSZT
      // becomes 111.50 and NIEKOSZT 0.
      TableDescriptor d = suiteTable(
          {41, "FP", "DOSTAWYP.DBF", "03_BA2", SuiteGroup::Invoicing},
          {ntx("DOSTAWPD.NTX", "FIELD->DOSTAWA+FIELD->POZYCJA"), ntx("DOSTAWPI.NTX", "FIELD->SWW+FIELD->DOSTAWA"),
           ntx("DOSTAWPK.NTX", "FIELD->KLIENT+FIELD->SWW+DTOS(FIELD->DATAZAK)", "!EMPTY( FIELD->SWW)"),
           ntx("DOSTAWPU.NTX", "FIELD->UMOWATYP+FIELD->UMOWA+FIELD->DOSTAWA"),
           ntx("DOSTAWP5.NTX", "FIELD->SWW+DTOS(FIELD->DATAZAK)+FIELD->DOSTAWA", "!EMPTY( FIELD->SWW)")},
          withDefaults(
              fieldsFromText(
                  "UMOWA C14, WARTOSC N17.2, CENA1 N17.2, CENAJ N17.2, UPPOSKW N17.2, W_POB N17.2, ZAOK N17.2, "
                  "UPUSTGL N17.2, K_POB C2, RODZAJ C1, CEL C3, KSIE C4, POB N6.1, UPPOS N6.2, KONTOPRZEC C13, "
                  "KONTO4 C13, OPISPOZ C50, WARTOSC0 N17.2, CENA0 N17.2, JEDN C6, JEDNW C6, PRZEL_JM N10.4, "
                  "IDENT C6, POZYCJA C5, DOSTAWA C14, NRDOK C10, KODPASKOWY C13, OPAK L1, LASTUZ C2, DATZMIA D8, "
                  "WAZNYDO D8, NRSER C10, PARTIA C10, WARTOSCST N17.2, WAGA N12.3, KRAJPOCH C2, EXPORT C1, "
                  "DATAFAKDOS D8, DATAVAT D8, NOWE1 C15, K_FUN C2, FUN N6.1, W_FUN N17.2, DATAKL D8, W_FUN0 N17.2, "
                  "AKCW N17.2, AKCW_DD C14, ZWAKCW C1, WSK_REZ C1, UMOWATYP C1, ODLVAT N17.2, K_KOSZT C2, "
                  "KOSZT N6.2, WKOSZT N17.2, NIEKOSZT N17.2, KONTOP_A C13, KONTO4_A C13, WSK_MPP L1, "
                  "W_POBPLN N17.2, NETTOPLN N17.2, P4JPK C14"),
              {{"W_FUN0", fieldDefault("W_FUN")},
               {"UMOWATYP", whenFilled("UMOWA", xbase::Value("Z"))},
               {"KOSZT", numberDefault(100)},
               {"WKOSZT", costShareDefault()},
               {"NIEKOSZT", nonCostShareDefault()},
               {"W_POBPLN", fieldDefault("W_POB")},
               {"NETTOPLN", fieldDefault("WARTOSC")}}));
      return d;
    }
    case 62: {
      // KIERUNEK comes first in both keys, so one code letter can be used once per direction. The
      // first key is only 2 characters long at the listed widths, the second 1 + 10 + 1 = 12 with
      // the team in between.
      TableDescriptor d = suiteTable(
          {62, "KODYGR", "KODYGR.DBF", "04_KOD", SuiteGroup::Invoicing},
          {ntx("KODYGR.NTX", "FIELD->KIERUNEK+FIELD->KOD"),
           ntx("KODYGRT.NTX", "FIELD->KIERUNEK+FIELD->TEAM+FIELD->KOD")},
          withDefaults(
              fieldsFromText("KIERUNEK C1, KOD C1, OPIS C30, KONTOPRZEC C13, KONTO4 C13, WSK C1, RODZOP C4, TEAM C10, "
                             "MAGAZYN C3, KONTOP_A C13, KONTO4_A C13"),
              {{"WSK", textDefault("N")}}));
      return d;
    }
    case 213: {
      // Several code lists share this table and TYP separates them, so a search always needs the
      // type in front of the code: 1 + 3 = 4 characters at the listed widths.
      TableDescriptor d = suiteTable(
          {213, "KODYXX", "KODYXX.DBF", "04_KOD", SuiteGroup::Invoicing}, {ntx("KODYXX.NTX", "FIELD->TYP+FIELD->KOD")},
          withDefaults(
              fieldsFromText("TYP C1, KOD C3, OPIS C80, WSK C1, DNZWLOKI N3, WAGA N12.3, KUBATURA N12.3, KODUE C1"),
              {{"WSK", textDefault("N")}}));
      return d;
    }
    // Numbers of this group without a full description end here and are left to listedTable.
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
