/*
 * Describes the customer group's tables: files, index keys, minimum fields and defaults for fields
 * that a table lacks. customerTable builds a fresh descriptor for the number asked, and section()
 * turns to the one-row list when it returns none. Two defaults are computed by native blocks that
 * run later, when a value is needed: one reads a parameter file, the other the current record's
 * country code. Index expressions may name fields outside the minimum list; such a table must
 * already have them, or get them as base fields through createSuiteTable.
 */
#include "library/catalogue/suite_tables_builder.h"

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/system_tables.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::catalogue {
namespace {

// MKLWAL read afresh from the customer parameter file of the data set; none
// when the file is missing or does not hold it.
xbase::BlockRef customerCurrencyDefault() {
  // The file is read when the block runs, not when the descriptor is built, so asking for table 33
  // does not touch the disk.
  return nativeBlock([] {
    xbase::Routine routine("KLMEM");
    xbase::MemvarStore& vars = xbase::context().memvars;
    // Declared before the restore, so the value read lands in a private of this routine. In xBase
    // a private hides a variable of the same name in the callers, whose own MKLWAL thus keeps its
    // value.
    vars.declarePrivate("MKLWAL", xbase::Value());
    const std::string directory = catalogueState().classDirectories.directoryOf("04_BA0");
    try {
      // Additive mode matters: a plain xBase restore first releases the variables already in
      // memory. The name list limits the restore to the one variable needed.
      native::restoreMemFile(hostFile(directory, "klmem.mem"), xbase::RestoreMode::Additive, {"MKLWAL"});
    } catch (const xbase::RuntimeError&) {
      // A file that cannot be restored counts as having no currency, so the error does not stop
      // the work that asked for the default.
      return xbase::Value();
    }
    const xbase::Value* currency = vars.find("MKLWAL");
    return currency ? *currency : xbase::Value();
  });
}

// True for the codes of the European Union's member states. Greece is
// admitted both as GR and as EL, the prefix of its VAT numbers; the United
// Kingdom left the Union and is not a member.
xbase::BlockRef unionCountryDefault() {
  return nativeBlock([] {
    static constexpr std::string_view kUnion =
        "AT BE BG HR CY CZ DK EE FI FR GR EL ES IE LT LU LV MT NL DE PL PT RO SK SI SE HU IT";
    // The search below looks for a substring, so the code must be two characters without a space.
    // Otherwise "T " would match inside "AT BE". With this test a match can only be a whole entry:
    // "PL" gives true, "GB" false, and lower-case "pl" also false.
    const xbase::Value code = currentFieldValue("KODKRAJU");
    if (!code.isText() || code.str().size() != 2 || code.str().find(' ') != std::string::npos)
      return xbase::Value(false);
    return xbase::Value(kUnion.find(code.str()) != std::string_view::npos);
  });
}

}  // namespace

// The case label and the number inside the descriptor must agree, since the descriptor carries its
// own number onward.
std::optional<TableDescriptor> customerTable(int number) {
  switch (number) {
    case 17: {
      // The key holds the surname in upper case, so a search has to convert its text the same way.
      TableDescriptor d = suiteTable(
          {17, "KLOS", "KLOSOBY.DBF", "04_BA0", SuiteGroup::Customers},
          {ntx("KLOSOBY.NTX", "FIELD->KLIENT+upper(FIELD->NAZWISKO)")},
          fieldsFromText("KLIENT C15, NAZWISKO C30, STANOW C15, UWAGI C30, TELEFON C40, TELEX C50, TEMAT C15"));
      return d;
    }
    case 19: {
      // The two keys mirror each other: one finds the users of a team, the other the teams of a
      // user.
      TableDescriptor d = suiteTable(
          {19, "TEAM", "KLTEAM.DBF", "04_BA0", SuiteGroup::Customers},
          {ntx("KLTEAM.NTX", "FIELD->TEAM+FIELD->NR_UZYTK"), ntx("KLTEAMU.NTX", "FIELD->NR_UZYTK+FIELD->TEAM")},
          fieldsFromText("TEAM C10, NR_UZYTK C2, PROCENT N5.2, WOJEW C16"));
      return d;
    }
    case 29: {
      // KIERUNEK leads the key, so its default also places older rows: with N they sort under that
      // letter instead of under a blank. The key is 1 + 15 + 3 = 19 characters at the listed
      // widths.
      TableDescriptor d =
          suiteTable({29, "KLIMIT", "KLIMIT.DBF", "06_DO1", SuiteGroup::Customers},
                     {ntx("KLIMIT.NTX", "FIELD->KIERUNEK+FIELD->KLIENT+FIELD->FORMAZAP")},
                     withDefaults(fieldsFromText("KIERUNEK C1, KLIENT C15, FORMAZAP C3, LIMIT N17.2, DNZWLOKI N3"),
                                  {{"KIERUNEK", textDefault("N")}}));
      return d;
    }
    case 33: {
      // Several indexes share the key KLIENT and differ only in their condition, so each lists a
      // subset such as the rows with DOSTAWCA true. Searches by NIP or by bank account must pass
      // their text through cyfry, as the keys do. KLIENT itself is in no field of this list
      // although most keys use it. The defaults for NRRACHBANK and DNDLUGK draw on KONTO and
      // DNDLUG of the same record, and the one for WALUTA on the parameter file.
      TableDescriptor d = suiteTable(
          {33, "KL", "KLIENCI.DBF", "04_BA0", SuiteGroup::Customers},
          {ntx("KLIENCIK.NTX", "FIELD->KLIENT"), ntx("KLIENCIM.NTX", "FIELD->MIASTO+FIELD->KLIENT"),
           ntx("KLDOSTAW.NTX", "FIELD->KLIENT", "FIELD->DOSTAWCA"),
           ntx("KLODBIOR.NTX", "FIELD->KLIENT", "FIELD->ODBIORCA"),
           ntx("KLRODZAJ.NTX", "FIELD->KLRODZAJ+FIELD->KLIENT", "!EMPTY(FIELD->KLRODZAJ)"),
           ntx("KLNIP.NTX", "cyfry(FIELD->NIP)"), ntx("KLNRKONT.NTX", "FIELD->NUMER_K"),
           ntx("KLIROZR.NTX", "FIELD->KLIENT", "FIELD->DOROZRACH"),
           ntx("KLFILIE.NTX", "FIELD->CENTRALA+FIELD->TEAM+FIELD->KLIENT", "!EMPTY(FIELD->CENTRALA)"),
           ntx("KLOPIEKUN.NTX", "FIELD->TEAM+FIELD->KLIENT"), ntx("KLNRRB1.NTX", "cyfry(FIELD->NRRACHBANK)")},
          withDefaults(
              fieldsFromText(
                  "PESEL C11, REGON C9, NIP C14, ROZRACH C1, UWAGI C30, NUMER_K C13, KREDYTNA N17.2, "
                  "KREDYTZO N17.2, DOSTAWCA L1, ODBIORCA L1, KLRODZAJ C1, TELEFON C40, NRRACHBANK C80, KONTO C80, "
                  "KOD_RAB C2, BEZFAK C1, GMINA C20, POWIAT C30, TELEX C50, WWW C40, OSWODB L1, OSWDATA D8, "
                  "OSWDATADO D8, PFRON L1, PFRDATA D8, PFRDATADO D8, PCHRON L1, FORMAZAP C3, DOROZRACH L1, "
                  "CENTRALA C15, TEAM C10, MIASTO C25, AW_KODPOCZ C10, AW_MIASTO C25, AW_ULICA C50, KRAJ C20, "
                  "WALUTA C3, UWAGI_SK C53, DNDLUG N3, UE_KRAJ C2, DNDLUGK N3, DATAPOCZ D8, ZGODA L1, "
                  "NR_UZYTK1 C2, CENANAWZ L1, RODZCENY C1, BANKFA C3, FORMFA C12, NKOPIE N2, KONC1OD D8, "
                  "KONC1DO D8, KONC2OD D8, KONC2DO D8, KONC3OD D8, KONC3DO D8, KONC4OD D8, KONC4DO D8, ILN C13, "
                  "SPRZAM C1, DOD C1, OPKWP C2, OPKWY C2, OPBWP C2, OPBWY C2, RODZFA C2, RODZDO C2, CENAPOD C1, "
                  "EXPORT C1, CENAM N2, FAKELOD D8, FAKELDO D8, DOAKCW L1, ZWAKCW C1, NAZWA1 C45, NAZWA2 C45, "
                  "NAZWA3 C45, KONC1 C10, KONC2 C10, KONC3 C10, KONC4 C10, SRTRAN C3, MKASOWA L1, DATZGO D8, "
                  "NRDOWOS C10, OSWUWAGI C14, JPK_TP L1"),
              {{"NRRACHBANK", calledDefault("SEEKACCOUNT", {"KONTO"}, xbase::Value(""), 1)},
               {"DOROZRACH", logicalDefault(true)},
               {"KRAJ", textDefault("POLSKA")},
               {"WALUTA", customerCurrencyDefault()},
               {"DNDLUGK", fieldDefault("DNDLUG")},
               {"CENANAWZ", logicalDefault(true)},
               {"CENAPOD", textDefault("T")},
               {"EXPORT", textDefault("N")},
               {"CENAM", numberDefault(0)}}));
      return d;
    }
    case 34: {
      // DESCEND covers date and time together, so a client's latest entry comes first. A search
      // for a given moment must apply DESCEND to its text as well.
      TableDescriptor d = suiteTable({34, "RO", "ROZMOW1.DBF", "04_BA1", SuiteGroup::Customers},
                                     {ntx("ROZMOW1.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA)+FIELD->CZAS)")},
                                     fieldsFromText("NAZWISKO C30, NR_UZYTK C2, ZMIENIL C2, CZAS C4"));
      return d;
    }
    case 35: {
      // The key ends with the date alone, so the order among entries of one client on one day is
      // not fixed by time.
      TableDescriptor d = suiteTable({35, "HI", "HISTOR1.DBF", "04_BA1", SuiteGroup::Customers},
                                     {ntx("HISTOR1.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA))")},
                                     fieldsFromText("NAZWISKO C30, NR_UZYTK C2, ZMIENIL C2"));
      return d;
    }
    case 50: {
      // With an empty field list compareStructure has nothing to compare and never asks for a
      // rebuild; the field BRANZA used by the key has to be there already.
      TableDescriptor d = suiteTable({50, "BRANZE", "BRANZE.DBF", "08_KBR", SuiteGroup::Customers},
                                     {ntx("BRANZE.NTX", "FIELD->BRANZA")}, {});
      return d;
    }
    case 51: {
      // The keys use KLIENT and SWW, which the field list leaves out. Only WALUTA and KURS have
      // defaults; the other listed fields stay blank or zero when they are added.
      TableDescriptor d =
          suiteTable({51, "KC_KLI", "KC_KLI.DBF", "06_DO1", SuiteGroup::Customers},
                     {ntx("KC_KLIK.NTX", "FIELD->KLIENT+FIELD->SWW"), ntx("KC_KLII.NTX", "FIELD->SWW+FIELD->KLIENT")},
                     withDefaults(fieldsFromText("WALUTA C3, KURS N15.8, CENA N17.2, SIGP C25, NAZWA C40, TERMIN N3"),
                                  {{"WALUTA", textDefault("ZLS")}, {"KURS", numberDefault(0.0001)}}));
      return d;
    }
    case 63: {
      // KLRODZAJ is a single character here and in table 33, so widening the code means changing
      // both lists.
      TableDescriptor d = suiteTable({63, "KLR", "KLRODZAJ.DBF", "04_BA0", SuiteGroup::Customers},
                                     {ntx("KLRRODZA.NTX", "FIELD->KLRODZAJ"), ntx("KLRNAZWA.NTX", "FIELD->NAZWA")},
                                     fieldsFromText("KLRODZAJ C1, NAZWA C10"));
      return d;
    }
    case 216: {
      // One index finds the prices of a client, the other the clients of an item; each key is 15 +
      // 5 = 20 characters at the listed widths.
      TableDescriptor d = suiteTable(
          {216, "KL_CEN", "KL_CEN.DBF", "06_DO1", SuiteGroup::Customers},
          {ntx("KL_CENK.NTX", "FIELD->KLIENT+FIELD->INDEKS"), ntx("KL_CENI.NTX", "FIELD->INDEKS+FIELD->KLIENT")},
          fieldsFromText("WALUTA C3, KLIENT C15, INDEKS C5, CENA N17.2, INDEKS_KL C12"));
      return d;
    }
    case 225: {
      // The default for UE is worked out from KODKRAJU of the same record, and only where the
      // field has to be added; flags already stored are not recomputed. The country test accepts
      // text of exactly two characters, so a wider KODKRAJU would make it answer false.
      TableDescriptor d = suiteTable(
          {225, "KRAJP", "KRAJP.DBF", "04_BA0", SuiteGroup::Customers}, {ntx("KRAJP.NTX", "FIELD->KODKRAJU")},
          withDefaults(fieldsFromText("KODKRAJU C2, OPIS C30, UE L1, OBYW C25"), {{"UE", unionCountryDefault()}}));
      return d;
    }
    case 244: {
      // The town is part of the key because one postal code can cover several towns.
      TableDescriptor d = suiteTable({244, "KODP", "KODP.DBF", "04_BA0", SuiteGroup::Customers},
                                     {ntx("KODP.NTX", "FIELD->KOD_POCZ+FIELD->MIASTO")},
                                     fieldsFromText("KOD_POCZ C10, MIASTO C25, GMINA C20, POWIAT C30, WOJEW C20"));
      return d;
    }
    case 259: {
      // This table has no data class, so the group's default directory would apply. The two
      // assignments after the build replace it with the installation directory, both as the
      // directory and as its default.
      TableDescriptor d = suiteTable(
          {259, "IMPKL", "IMPKL.DBF", std::nullopt, SuiteGroup::Customers},
          {ntx("IMPKLR.NTX", "FIELD->RACHUNEK+FIELD->KLIENT"), ntx("IMPKL.NTX", "FIELD->KLIENT+FIELD->RACHUNEK")},
          fieldsFromText("KLIENT C15, RACHUNEK C80, OPER_WPL C2, OPER_WYPL C2"));
      d.directory = kInstallDirectory;
      d.defaultDirectory = kInstallDirectory;
      return d;
    }
    case 302: {
      // Both indexes have the same key, newest date first within a client; the first holds only
      // rows with AKTYWNY true. TRESC is a memo field, whose 10 characters in the record point
      // into a separate memo file.
      TableDescriptor d = suiteTable(
          {302, "PROJ", "PROJEKTY.DBF", "04_BA1", SuiteGroup::Customers},
          {ntx("PROJEKTY.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA))", "FIELD->AKTYWNY"),
           ntx("PROJEKTW.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA))")},
          fieldsFromText(
              "KLIENT C15, DATA D8, DATAA D8, DATAR D8, SKROT C40, STATUS C1, WART N7, SYMB C3, NR_UZYTK C2, "
              "ZMIENIL C2, AKTYWNY L1, TRESC M10"));
      return d;
    }
    case 303: {
      // Date and time are each passed through DESCEND, so the latest check of a client is the
      // first row found for it. Rows that predate BAZA get true.
      TableDescriptor d =
          suiteTable({303, "SNIP", "SNIP.DBF", "04_BA1", SuiteGroup::Customers},
                     {ntx("SNIP.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA))+DESCEND(FIELD->CZAS)")},
                     withDefaults(fieldsFromText("KLIENT C15, DATA D8, CZAS C8, WYNIK N1, NR_UZYTK C2, BAZA L1"),
                                  {{"BAZA", logicalDefault(true)}}));
      return d;
    }
    case 305: {
      // Same key as table 303, but WYNIK is a character field here and a number there, so code for
      // one cannot compare results of the other unchanged.
      TableDescriptor d = suiteTable(
          {305, "SBL", "SBL.DBF", "04_BA1", SuiteGroup::Customers},
          {ntx("SBL.NTX", "FIELD->KLIENT+DESCEND(DTOS(FIELD->DATA))+DESCEND(FIELD->CZAS)")},
          fieldsFromText("KLIENT C15, DATA D8, CZAS C8, WYNIK C1, WERYF C15, NIP C10, NRRACH C26, NR_UZYTK C2"));
      return d;
    }
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
