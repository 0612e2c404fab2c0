/*
 * Maps payment table numbers to descriptors made of a header, NTX orders, field patterns and
 * default blocks. Nearly everything is fixed text, but table 65 gets part of four filters from
 * functions called while its descriptor is built, so those functions must be registered before
 * that table is requested. The filter text is settled at that moment; user-defined codes changed
 * later appear only in a descriptor built afterwards.
 */
#include "library/catalogue/suite_tables_builder.h"

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/catalogue/key_functions.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

// The xBase $ operator tests RODZAJ against this text as a substring. The dots keep neighbours
// apart: without them FA and KF would run together and AK would match too. No code stands both
// here and in kIncomeKinds.
constexpr const char* kExpenseKinds = "FA.KF.KW.IW.PP.NW.AW.BW.FW.RD.PF.PM.SP.VP";
constexpr const char* kIncomeKinds = "FU.FO.DO.KD.KP.IP.PO.NO.AM.BM.FP.RF.PD.PW.SO.VO";

// A customer-and-date order over the fixed kinds and the user-defined ones
// (checked codes only), optionally only for unsettled documents.
IndexEntry kindIndex(std::string file, std::string fixedKinds, std::string_view listFunction, bool unsettledOnly) {
  // A result that is not text counts as an empty string. The checked codes follow the last fixed
  // code directly, with no separator added here, and become part of a quoted literal, where a
  // stray quote would break the expression.
  const xbase::Value userKinds = xbase::functions().call(listFunction, xbase::ValueList{});
  std::string condition = "FIELD->RODZAJ$\"" + fixedKinds + checkedKindCodes(userKinds.strOr("")) + "\"";
  // A document with WARTOSC 100.00 and ROZLICZONE 40.00 passes; once ROZLICZONE reaches 100.00 it
  // drops out of the order.
  if (unsettledOnly) condition += ".and.!EQ(FIELD->WARTOSC,FIELD->ROZLICZONE)";
  return ntx(std::move(file), "FIELD->KLIENT+DTOS(FIELD->DATA)", std::move(condition));
}

// ORYG_NR: the identifier without its three-character cash-desk prefix.
xbase::BlockRef reportNumberDefault() {
  // IDENT KAS012 gives 012. The size is tested first because substr(3) throws on a text shorter
  // than three characters; such a text, or a value that is not text, gives an empty string.
  return nativeBlock([] {
    const xbase::Value ident = currentFieldValue("IDENT");
    return xbase::Value(ident.isText() && ident.str().size() > 3 ? ident.str().substr(3) : std::string());
  });
}

}  // namespace

std::optional<TableDescriptor> paymentTable(int number) {
  switch (number) {
    case 58: {
      // Both branches of the if yield one letter, so the key keeps a constant width of four, and
      // entries with CZYBANK true sort first. A seek must put the letter in front: K001 for KASA
      // 001 with CZYBANK false.
      TableDescriptor d = suiteTable(
          {58, "KA", "KASY.DBF", "06_KAS", SuiteGroup::Payments},
          {ntx("KASABANK.NTX", "if(FIELD->CZYBANK,\"B\",\"K\")+FIELD->KASA")},
          withDefaults(
              fieldsFromText(
                  "WALUTA C3, CZYBANK L1, KONTO C13, NRRACHB C40, NAZWA C40, KASA C3, DOMYSLNE L1, AUTORAPORT N1, "
                  "KREDYTOWY L1, AKTYWNY L1, RS_VAT C3, VAT L1"),
              {{"WALUTA", textDefault("ZLN")},
               {"CZYBANK", logicalDefault(false)},
               {"AUTORAPORT", numberDefault(0)},
               {"KREDYTOWY", logicalDefault(false)},
               {"AKTYWNY", logicalDefault(true)},
               {"VAT", logicalDefault(false)}}));
      return d;
    }
    case 64: {
      TableDescriptor d = suiteTable({64, "IDOBR", "IDOBROT.DBF", "06_BA6", SuiteGroup::Payments},
                                     {ntx("ID.NTX", "FIELD->DOKID")}, fieldsFromText("DOKID C5"));
      return d;
    }
    // The twelve codes from KP to VO divide the documents: DOKODOK and DOKDRD take those outside
    // the list, DOKORKAS, DOKORKAD, DOKOKASA and DOKOKDAT those inside, so the copies of the list
    // must change together. DTOS writes yyyymmdd, so its first four characters are the year, and
    // STR pads on the left so that 9 sorts before 10. IDENT KAS012, a date in 2024 and RAPORTLP 7
    // give KAS2024012, four blanks and 7 in DOKOKASA.
    case 65: {
      // DOKIDZAL and DOKIDMPP start as five blanks, their full width, and the default calls for
      // NDOKIDZAL and NDOKIDMPP are given the same five blanks. A new start value therefore has to
      // go into both halves of a pair.
      TableDescriptor d = suiteTable(
          {65, "DOBR", "DOKOBROT.DBF", "06_BA6", SuiteGroup::Payments},
          {ntx("DOKOID.NTX", "FIELD->DOKID"), ntx("DOKOKLI.NTX", "FIELD->KLIENT+DTOS(FIELD->DATA)"),
           ntx("DOKOKLIN.NTX", "FIELD->KLIENT+DTOS(FIELD->DATA)", "!EQ(FIELD->WARTOSC,FIELD->ROZLICZONE)"),
           ntx("DOKORKAS.NTX", "LEFT(DTOS(FIELD->DATA),4)+FIELD->IDENT+STR(FIELD->RAPORTLP,5)",
               "FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           ntx("DOKODOK.NTX", "LEFT(DTOS(FIELD->DATA),4)+FIELD->IDENT+FIELD->RODZAJ+FIELD->DOKUMENT",
               ".not.FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           ntx("DOKORKAD.NTX", "RK1DOBR(FIELD->DATA,FIELD->IDENT,FIELD->RODZAJ)+FIELD->DOKUMENT",
               "FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           ntx("DOKOKASA.NTX",
               "LEFT(FIELD->IDENT,3)+LEFT(DTOS(FIELD->DATA),4)+RIGHT(FIELD->IDENT,3)+STR(FIELD->RAPORTLP,5)",
               "FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           ntx("DOKOKDAT.NTX", "LEFT(FIELD->IDENT,3)+LEFT(DTOS(FIELD->DATA),4)+RIGHT(FIELD->IDENT,3)+DTOS(FIELD->DATA)",
               "FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           ntx("DOKRODZ.NTX", "FIELD->KLIENT+FIELD->RODZAJ"),
           ntx("DOKDRD.NTX", "FIELD->RODZAJ+FIELD->DOKUMENT",
               ".not.FIELD->RODZAJ$\"KP.KW.PP.PO.IP.IW.PW.PM.SP.SO.VP.VO\""),
           kindIndex("DOKOMA.NTX", kExpenseKinds, "GETDRDMALIST", false),
           kindIndex("DOKOMAN.NTX", kExpenseKinds, "GETDRDMALIST", true),
           kindIndex("DOKOWN.NTX", kIncomeKinds, "GETDRDWNLIST", false),
           kindIndex("DOKOWNN.NTX", kIncomeKinds, "GETDRDWNLIST", true),
           ntx("DOKODA.NTX", "LEFT(FIELD->IDENT,3)+DTOS(FIELD->DATA)",
               "FIELD->RODZAJ$\"KP.PO.IP.SO.VO\".and.!EQ(FIELD->WARTOSC,FIELD->DOFIFO)")},
          withDefaults(
              fieldsFromText(
                  "DOKID C5, IDENT C6, RAPORTLP N5, DOKUMENT C14, ORYGINAL C40, ORYGDATA D8, KLIENT C15, "
                  "RODZAJ C2, DATA D8, TERMIN D8, TRESC C40, NAZWA C40, WARTOSC N17.2, ROZLICZONE N17.2, "
                  "WALUTA C3, KURS N15.8, RODZOP C2, UZ_ZMIANA C2, UZ_EMISJA C2, UZ_ZAMYK C2, KSIE C4, "
                  "KONTO_P C13, KONTO_4 C13, DATA_WPL D8, DOKIDZAL C5, NDOKID N13, NDOKIDZAL N13, UMOWA C14, "
                  "NRZAMOW C15, ZALICZKA N17.2, R_ODS C1, D_CARGO C5, KAUCJA_B N17.2, DAT_ZMIANA D8, PLATNIK C15, "
                  "DOFIFO N17.2, VAT N17.2, VAT_MPP N17.2, NIP C14, DOKIDMPP C5, NDOKIDMPP N13"),
              {{"WALUTA", textDefault("ZLS")},
               {"KURS", numberDefault(0.0001)},
               {"DOKIDZAL", textDefault("     ")},
               {"NDOKID", calledDefault("KONWERTID", {"DOKID"}, xbase::Value(0.0))},
               {"NDOKIDZAL", calledDefault("KONWERTID", {"     "}, xbase::Value(0.0))},
               {"DOKIDMPP", textDefault("     ")},
               {"NDOKIDMPP", calledDefault("KONWERTID", {"     "}, xbase::Value(0.0))}}));
      return d;
    }
    case 66: {
      // KURS_ROZOD and KURS_ROZDO start from KURSOD and KURSDO, and the shared N15.8 format loses
      // no decimals in the copy. DOKIDNOTY starts as blanks, which EMPTY treats as empty, so such
      // a record stays out of DOKOIDNO until the field is filled.
      TableDescriptor d = suiteTable(
          {66, "DZAP", "DOKZAPLA.DBF", "06_BA6", SuiteGroup::Payments},
          {ntx("DOKOIDOD.NTX", "FIELD->DOKIDOD"), ntx("DOKOIDDO.NTX", "FIELD->DOKIDDO"),
           ntx("DOKOIDNO.NTX", "FIELD->DOKIDNOTY", "!EMPTY(FIELD->DOKIDNOTY)"),
           ntx("DOKIDODK.NTX", "DTOS(FIELD->DATA)+FIELD->DOKIDOD", "RODZAJ=\"K\""),
           ntx("DOKIDDOK.NTX", "DTOS(FIELD->DATA)+FIELD->DOKIDDO", "RODZAJ=\"K\""),
           ntx("DOKMPRAP.NTX", "FIELD->KOMPRAP+str(FIELD->KOMPRAPLP,5)", "RODZAJ=\"K\"")},
          withDefaults(
              fieldsFromText(
                  "DOKIDOD C5, DOKIDDO C5, DATA D8, WARTOSC N17.2, WARTOSCDO N17.2, KURSOD N15.8, KURSDO N15.8, "
                  "DOKIDNOTY C5, NRDOW C6, NR_POZ C6, RODZAJ C1, UZ_ZMIANA C2, RODZOP C2, ROZNICAKUR N17.2, "
                  "NDOKIDOD N13, NDOKIDDO N13, NDOKIDNOTY N13, KURS_ROZOD N15.8, KURS_ROZDO N15.8, KOMPRAP C6, "
                  "KOMPRAPLP N5, DOKIDZAPL C5, NDOKIDZAPL N13, DAT_ZMIANA D8"),
              {{"KURSOD", numberDefault(0.0001)},
               {"KURSDO", numberDefault(0.0001)},
               {"DOKIDNOTY", textDefault("     ")},
               {"ROZNICAKUR", numberDefault(0)},
               {"NDOKIDOD", calledDefault("KONWERTID", {"DOKIDOD"}, xbase::Value(0.0))},
               {"NDOKIDDO", calledDefault("KONWERTID", {"DOKIDDO"}, xbase::Value(0.0))},
               {"NDOKIDNOTY", calledDefault("KONWERTID", {"DOKIDNOTY"}, xbase::Value(0.0))},
               {"KURS_ROZOD", fieldDefault("KURSOD")},
               {"KURS_ROZDO", fieldDefault("KURSDO")},
               {"DOKIDZAPL", textDefault("     ")},
               {"NDOKIDZAPL", calledDefault("KONWERTID", {"     "}, xbase::Value(0.0))}}));
      return d;
    }
    case 67: {
      // With IDENT KAS012 and ODDATY 5 March 2024, RKASRAPO holds 2024KAS012, RKASKASA KAS2024012
      // and RKASKAS1 KAS20240305012. RKASDATN repeats the key of RKASDATA for records whose
      // UZ_ZAMYK is empty. The default ORYG_NR has no prefix, so in RKASORY equal numbers from
      // different cash desks in one year share a key.
      TableDescriptor d = suiteTable(
          {67, "RKASOWY", "RKASOWY.DBF", "06_BA6", SuiteGroup::Payments},
          {ntx("RKASRAPO.NTX", "LEFT(DTOS(FIELD->ODDATY),4)+FIELD->IDENT"),
           ntx("RKASDATA.NTX", "LEFT(DTOS(FIELD->ODDATY),4)+LEFT(FIELD->IDENT,3)+DTOS(FIELD->ODDATY)"),
           ntx("RKASDATN.NTX", "LEFT(DTOS(FIELD->ODDATY),4)+LEFT(FIELD->IDENT,3)+DTOS(FIELD->ODDATY)",
               "EMPTY(FIELD->UZ_ZAMYK)"),
           ntx("RKASKASA.NTX", "LEFT(FIELD->IDENT,3)+LEFT(DTOS(FIELD->ODDATY),4)+RIGHT(FIELD->IDENT,3)"),
           ntx("RKASORY.NTX", "LEFT(DTOS(FIELD->ODDATY),4)+FIELD->ORYG_NR"),
           ntx("RKASKAS1.NTX", "LEFT(FIELD->IDENT,3)+DTOS(FIELD->ODDATY)+RIGHT(FIELD->IDENT,3)")},
          withDefaults(
              fieldsFromText(
                  "IDENT C6, ODDATY D8, DODATY D8, BILANS N17.2, WINIEN N17.2, MA N17.2, BILANSS N17.2, "
                  "WINIENS N17.2, MAS N17.2, UZ_ZAMYK C2, UZ_KSIE C2, DATA_K D8, DZIENNIK C3, KURS_WYPL N16.8, "
                  "UZ_ZMIANA C2, DAT_ZMIANA D8, ORYG_NR C10"),
              {{"KURS_WYPL", calledDefault("SETRKKURS", {}, xbase::Value(0.0))}, {"ORYG_NR", reportNumberDefault()}}));
      return d;
    }
    case 245: {
      TableDescriptor d =
          suiteTable({245, "DEROD", "DEROD.DBF", "06_BA6", SuiteGroup::Payments},
                     {ntx("DERODR.NTX", "FIELD->RODZAJ+FIELD->STRONA")},
                     fieldsFromText("RODZAJ C2, NAZWA C40, STRONA C1, TRESC C40, KASA_BANK C1, OPERACJA C2"));
      return d;
    }
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
