/*
 * Maps number 131 to a finance table and number 150 to a personnel table, and returns nothing for
 * other numbers. suiteTable assembles each descriptor from a header, a list of NTX orders and
 * field patterns parsed from text, after which the directory is set on the result. Defaults are
 * code blocks attached by field name: they are created with the descriptor but read the current
 * record only when they run.
 */
#include "library/catalogue/suite_tables_builder.h"

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

// The six-character insurance code of an employee: the old four characters,
// "1" for a pensioner or "0", then 4 - INWALIDA (0 without a disability).
xbase::BlockRef insuranceCodeDefault() {
  // With TYTUB 0110, EMERYT T and INWALIDA 1 the result is 011013; with neither EMERYT nor
  // INWALIDA set it is 011000.
  return nativeBlock([] {
    const xbase::Value old = currentFieldValue("TYTUB");
    std::string code = old.isText() ? old.str().substr(0, 4) : std::string();
    // Short or non-text values are padded with blanks, so that the two added digits land in
    // positions five and six.
    code.resize(4, ' ');
    const xbase::Value pensioner = currentFieldValue("EMERYT");
    code += pensioner.isText() && pensioner.str() == "T" ? '1' : '0';
    // The cast drops decimals, and a value that is not a number counts as 0.
    const int disability = static_cast<int>(currentFieldValue("INWALIDA").numOr(0));
    code += disability == 0 ? '0' : static_cast<char>('0' + 4 - disability);
    return xbase::Value(code);
  });
}

}  // namespace

std::optional<TableDescriptor> financeTable(int number) {
  switch (number) {
    case 131: {
      // The orders come in pairs, one by KONTO and one by upper-cased NAZWA: over all records,
      // over those whose POZABILANS is not T, and over those where it is T. A blank POZABILANS
      // puts a record in the second pair. A filter has to change in both orders of its pair, or
      // the two would list different records.
      TableDescriptor d = suiteTable(
          {131, "KSO", "KSO.DBF", "01_BA1", SuiteGroup::Finance},
          {ntx("KSO.NTX", "FIELD->KONTO"), ntx("KSON.NTX", "UPPER(FIELD->NAZWA)"),
           ntx("KSOB.NTX", "FIELD->KONTO", "FIELD->POZABILANS<>\"T\""),
           ntx("KSONB.NTX", "UPPER(FIELD->NAZWA)", "FIELD->POZABILANS<>\"T\""),
           ntx("KSOP.NTX", "FIELD->KONTO", "FIELD->POZABILANS=\"T\""),
           ntx("KSONP.NTX", "UPPER(FIELD->NAZWA)", "FIELD->POZABILANS=\"T\"")},
          fieldsFromText(
              "BOMA N17.2, BOWN N17.2, MA01 N17.2, MA02 N17.2, MA03 N17.2, MA04 N17.2, MA05 N17.2, MA06 N17.2, "
              "MA07 N17.2, MA08 N17.2, MA09 N17.2, MA10 N17.2, MA11 N17.2, MA12 N17.2, MA13 N17.2, WN01 N17.2, "
              "WN02 N17.2, WN03 N17.2, WN04 N17.2, WN05 N17.2, WN06 N17.2, WN07 N17.2, WN08 N17.2, WN09 N17.2, "
              "WN10 N17.2, WN11 N17.2, WN12 N17.2, WN13 N17.2, NAZWA1 C45, NAZWA2 C45, NAZWA3 C45, "
              "KOD_POCZ C10, MIASTO C20, ULICA C50, POZABILANS C1"));
      d.directory = "DIR_KSO";
      return d;
    }
    default: return std::nullopt;
  }
}

std::optional<TableDescriptor> personnelTable(int number) {
  switch (number) {
    case 150: {
      // ZWOLN or AKTYWNY leads the first seven keys, so records with the same flag value stand
      // together and a seek has to begin with that value. The last two orders run across all flag
      // values.
      TableDescriptor d = suiteTable(
          {150, "PRACOW", "PERSONEL.DBF", "00_ZA2", SuiteGroup::Personnel},
          {ntx("PRNREK.NTX", "FIELD->ZWOLN+FIELD->NREWID"),
           ntx("PRNAZK.NTX", "FIELD->ZWOLN+FIELD->NAZWISKO+FIELD->IMIE"),
           ntx("PRDNAZK.NTX", "FIELD->ZWOLN+FIELD->DZIAL+FIELD->NAZWISKO"),
           ntx("PRNREP.NTX", "FIELD->AKTYWNY+FIELD->NREWID"),
           ntx("PRNAZP.NTX", "FIELD->AKTYWNY+FIELD->NAZWISKO+FIELD->IMIE"),
           ntx("PRDNRP.NTX", "FIELD->AKTYWNY+FIELD->DZIAL+FIELD->NREWID"),
           ntx("PRDNAZP.NTX", "FIELD->AKTYWNY+FIELD->DZIAL+FIELD->NAZWISKO"), ntx("PRNREWID.NTX", "FIELD->NREWID"),
           ntx("PRNAZWIM.NTX", "FIELD->NAZWISKO+FIELD->IMIE")},
          withDefaults(
              fieldsFromText(
                  "NRRACH C40, BANK C40, URLDOD N2, POZOSTAJE N4, PROC3FILAR N5.2, KWOT3FILAR N13.2, PPE C1, "
                  "ROCZPODST C1, TYTUB C4, WOJEWOD C20, POWIAT C20, TYTUB C6, KALEN C3, PROPURL L1, KASACH C3, "
                  "NAZWISKO C31, NRDOM C7, NRMIE C4, URLOPZ N2, FP N5.2, FO N5.2, UBEZ N13.2, URLDOT N2, "
                  "POZOSTRBG N7.2, URLOPZRBG N6.2, PWPISOWE N13.2, PWLP C6, PSKLADKA N13.2, PSLP C6, PWKLAD N13.2, "
                  "DO_DWYD D8, DO_WA D8, KKOD C5, KMIASTO C20, KULICA C25, KNRDOM C7, KNRMIE C4, NR_UZYTK C2, "
                  "DATAPOCZ D8, ZGODA L1, URLDODRBG N7.2, NRDOK3 C15, NRDOK4 C15, ZKOD C5, ZGMINA C25, "
                  "ZMIASTO C20, ZULICA C25, ZNRDOM C7, ZNRMIE C4, WSPDOCH C1, EMEPRPL N5.2, EMEPRUB N5.2, "
                  "RENPRPL N5.2, RENPRUB N5.2, WYPPR N5.2, CHORPR N5.2, ZDROPPR N5.2, ZDROPR N5.2, FPMIN C1, "
                  "FPZWOD C6, FPZWDO C6, FPZWILMC N3, FPZWZLEC C1, FEP C1, FEPPR N5.2, CZYNIP C1, EMAIL C50, "
                  "FPZWOD2 C6, FPZWDO2 C6, FPZWOD3 C6, FPZWDO3 C6, FPZWOD4 C6, FPZWDO4 C6, FPZWOD5 C6, FPZWDO5 C6, "
                  "REZYDENT C1, PASPWZUS C1, AKRAJ C15, KKRAJ C15, ZKRAJ C15, CZYUM C1"),
              {{"POZOSTAJE", numberDefault(0)},
               {"PPE", textDefault("N")},
               {"TYTUB", insuranceCodeDefault()},
               {"KALEN", textDefault("S")},
               {"PROPURL", logicalDefault(false)}}));
      d.directory = "DIRSYS";
      d.memo = "PERSONEL.DBT";
      return d;
    }
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
