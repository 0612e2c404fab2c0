/*
 * Builds table descriptors by number for the products, the cards and their side tables. A lookup
 * picks a builder, which states the file, the index keys and the minimum fields; all but the
 * pattern table then go through one shared function that sets the directory and completes the
 * field list from the index keys and further named pattern fields. Fields that hold a product's
 * index follow the width of the products table, asked for while the descriptor is built. Some
 * fields also carry default blocks, which take their value from the current record when they are
 * run, not when the descriptor is built.
 */
#include "library/catalogue/warehouse_tables.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/catalogue/text_utilities.h"
#include "library/catalogue/warehouse_tables_builder.h"
#include "platform/xbase/rounding.h"

namespace gm::catalogue {
namespace {

// Data class of the cards and of the side tables below, except KODYPR, which has its own, and KS,
// which has none.
constexpr const char* kCards = "05_BA2";

// The width of the products' index in the side tables keyed by it; the
// width they were first given when the products cannot be opened.
constexpr int kSideTableIndexWidth = 6;
// Table 18 counts on the shortest index the products ever had.
constexpr int kNamesIndexWidth = 5;

// ZMCEN widened: its first five flags, then "00000".
xbase::BlockRef priceFlagsDefault() {
  return nativeBlock([] {
    std::string flags(currentFieldValue("ZMCEN").strOr(""));
    // Both cuts and pads, so the zeros start at the sixth place whatever the old length: "TN"
    // becomes "TN", three blanks and "00000", which fills the ten places of ZMCEN.
    flags.resize(5, ' ');
    return xbase::Value(flags + "00000");
  });
}

// DOMYSLNY added: true for the 23 per cent rate.
xbase::BlockRef standardRateDefault() {
  // PROCENT is compared with a tolerance because it arrives as a floating-point number; a value
  // that is not a number counts as 0 and gives false.
  return nativeBlock([] { return xbase::Value(xbase::tolerantEqual(currentFieldValue("PROCENT").numOr(0), 23)); });
}

// The widths written in the text for SWW and SUBSTYTUT are placeholders and are replaced here:
// with products indexed on 20 characters "SWW C6" becomes 20 wide, and without the products it
// takes the fallback. Other fields keep the width they were written with.
std::vector<FieldPattern> productIndexed(std::string_view text, int fallback) {
  std::vector<FieldPattern> fields = fieldsFromText(text);
  const int width = productWidthOr(fallback);
  for (FieldPattern& field : fields)
    if (field.name == "SWW" || field.name == "SUBSTYTUT") field.width = width;
  return fields;
}

// No directory variable is given, so the descriptor carries neither a directory nor a default one.
// productIndexed stays false, since the width it would ask for is read from the products table
// itself.
TableDescriptor productsTable() {
  // Three of the six indexes have a FOR condition and hold only part of the products: KCO those
  // with WSK_OP set, KC5 and KC6 those with TOWAR "N" or a positive STANAKT. A product not found
  // through them may still be in the table.
  return warehouseTable(
      {71, "KC", "KC.DBF", std::nullopt, "05_BA1"},
      {ntx("KC.NTX", "FIELD->SWW"), ntx("KCN.NTX", "UPPER(FIELD->NAZWA)"), ntx("KCS.NTX", "FIELD->SIGP"),
       ntx("KCO.NTX", "FIELD->SWW", "!EMPTY(FIELD->WSK_OP)"),
       ntx("KC5.NTX", "FIELD->SWW", "FIELD->TOWAR==\"N\".OR.FIELD->STANAKT>0"),
       ntx("KC6.NTX", "UPPER(FIELD->NAZWA)", "FIELD->TOWAR==\"N\".OR.FIELD->STANAKT>0")},
      {withDefaults(
           fieldsFromText(
               "RODZT C10, KONTOMAT C3, NAZWA C40, NAZWA1 C40, DATAPOCZ D8, DATAROZ D8, DATAPRZY D8, CENAZA N17.2, "
               "CENAHB N17.2, CENAH N17.2, CENAD N17.2, CENAAKT N17.2, CENA_ZL N17.2, K_POB C2, K_VAT C2, UWAGI C30, "
               "CENA_WAL N13.2, WALUTA C3, TOWAR C1, SWW_KU C14, K_MAD C2, K_MAH C2, SIGP C25, DOSTAWCA C15, "
               "JEDNMIARY C6, JEDNMIARY2 C6, JEDNMIARY3 C6, PRZEL_JM2 N10.4, PRZEL_JM3 N10.4, WSK_MIG L1, "
               "CENAM N17.2, DATZMCEN D8, ZMCEN C10, K_MAM C2, WSK_OP L1, OPAK C(SWW), IL_OPAK N4, WAGA N12.3, "
               "KUBATURA N12.3, AKTYWNY L1, KODCN C8, KRAJPOCH C2, JMUE C1, KCKONTO4 C13, DOD C5, BEZRAB N6.2, "
               "K_FUN C2, P_AKCW N9.4, P_TONA N9.4, VATOO L1, KONCES L1, TOWARUE L1, LASTUZ C2, DATZMIA D8, "
               "VATOOLIM L1, CENAJP N17.2, ILOSCJP N13.3, SKROTJP C6, UWAGI_SK C53, WAGAT N9.4, WAGAA N9.4, "
               "WAGAP N9.4, WSK_MPP L1, GTU C2"),
           {{"ZMCEN", priceFlagsDefault()}, {"P_TONA", numberDefault(1)}}),
       {"STANPOCZ", "STANMIN", "STANMAX", "STANR_IL", "PRZYR_IL", "ROZR_IL", "STANM_IL", "PRZYM_IL", "ROZM_IL",
        "WYCOFANY", "ZLOZONY", "GRUPAUP"}});
}

TableDescriptor cardsTable() {
  // Stock less four reservations plus two amounts counted back in. With STANAKT 10, REZFA 4 and
  // REZWZ 6 the sum is 0 and the card stays out of the index; a REZPZ of 1 brings it in. REZPROD
  // is a field of the table but takes no part.
  const std::string available =
      "(FIELD->STANAKT-FIELD->REZFA-FIELD->REZUM-FIELD->REZWZ-FIELD->REZIN+FIELD->REZPZ+FIELD->REZFD)>0";
  // KM and KMI hold the same two key parts in opposite order, so a seek can start from the
  // warehouse or from the product; KM3 and KM4 repeat the pair for available cards only. SWW
  // stands in neither field list: it comes from the keys and takes the products' width.
  return warehouseTable(
      {72, "KM", "KM.DBF", std::nullopt, kCards},
      {ntx("KM.NTX", "FIELD->MAGAZYN+FIELD->SWW"), ntx("KMI.NTX", "FIELD->SWW+FIELD->MAGAZYN"),
       ntx("KM3.NTX", "FIELD->MAGAZYN+FIELD->SWW", available), ntx("KM4.NTX", "FIELD->SWW+FIELD->MAGAZYN", available)},
      {fieldsFromText(
           "WYR C1, MAGAZYN C3, STANMIN N(STANAKT), STANMAX N(STANAKT), DATAROZ D8, DATAPRZY D8, "
           "STANM_IL N(STANAKT), PRZYM_IL N(STANAKT), ROZM_IL N(STANAKT), DATAPOCZ D8, STANPOCZ N(STANAKT), "
           "STANFAKT N(STANAKT), INWENT L1, STANR_IL N(STANAKT), PRZYR_IL N(STANAKT), ROZR_IL N(STANAKT), PRZEC L1, "
           "WSK_OBR C1, CENAAKT N17.2, CENA_NOWA N17.2, WARTAKT N17.2, WARTPOCZ N17.2, STANM_WAR N17.2, "
           "STANR_WAR N17.2, PRZYM_WAR N17.2, ROZM_WAR N17.2, PRZYR_WAR N17.2, ROZR_WAR N17.2, JEDNMIARY C6, "
           "LOKALIZ C6, MINDOK N13.2, MAXDOK N13.2, REALCZAS N3, ZAMOWCZAS N2, POZUF N1, UWAGI C30, "
           "REZFA N(STANAKT), REZWZ N(STANAKT), REZIN N(STANAKT), REZPROD N(STANAKT), REZUM N(STANAKT), "
           "REZFD N(STANAKT), REZPZ N(STANAKT), LASTUZ C2, DATZMIA D8"),
       {},
       true});
}

// Starts from the descriptor of the pattern file and replaces only its fields, so the number,
// alias and place stay those that patternTableFile gives. No indexes are handed to the completion,
// which is why key fields such as SWW and MAGAZYN are named outright, and no product width is
// passed either.
TableDescriptor patternTable() {
  TableDescriptor d = patternTableFile();
  d.fields = completedFields(
      fieldsFromText(
          "K_MAD C2, SWW_KU C14, SIGP C25, DOSTAWCA C15, UWAGIP C20, CENAZA N17.2, CENAHB N17.2, CENAH N17.2, "
          "CENAD N17.2, CENAAKT N17.2, CENA_NOWA N17.2, CENA N17.2, CENA1 N17.2, WARTAKT N17.2, WARTPOCZ N17.2, "
          "STANM_WAR N17.2, STANR_WAR N17.2, PRZYM_WAR N17.2, ROZM_WAR N17.2, PRZYR_WAR N17.2, ROZR_WAR N17.2, "
          "WARTFAKT N17.2, CENA_ZL N17.2, RODZOP C4, LOKALIZ C6, MINDOK N13.2, MAXDOK N13.2, REALCZAS N3, "
          "ZAMOWCZAS N2, POZUF N1, NRFAKTURY C14, NRZAM C15, POZYCJA C4, NRDOK C10, REZPROD N(STANAKT), WSK_OP L1, "
          "WAGA N12.3, KUBATURA N12.3, NRZLEC C14, K_FUN C2"),
      {},
      {"SWW", "MAGAZYN", "STANAKT", "ILOSC", "OPIS", "RODZT", "KONTOMAT", "JEDNMIARY", "KONTOPRZEC", "DODAT", "UWAGI"});
  return d;
}

// A number without a case gives none. In the cases below, fields used in a key may be absent from
// the written list, because the completion adds them from the key expressions; changing a key can
// therefore change the table's fields too.
std::optional<TableDescriptor> stockSideTable(int number) {
  switch (number) {
    case 18:
      // Both indexes have the same key, but KCNAZWY holds only the records whose NR is CHR(1),
      // while KCNAZW2 holds all of them. The zero width of SWW never reaches the table, as the
      // products' width or the fallback of 5 replaces it.
      return warehouseTable(
          {18, "KCNAZWY", "KCNAZWY.DBF", std::nullopt, kCards},
          {ntx("KCNAZWY.NTX", "FIELD->SWW+KRAJP+NR", "FIELD->NR==CHR(1)"), ntx("KCNAZW2.NTX", "FIELD->SWW+KRAJP+NR")},
          {productIndexed("SWW C0, KRAJP C2, NR C1, OPISPOZ C50", kNamesIndexWidth)});
    case 48:
      // SWW and SUBSTYTUT both hold a product's index and must be equally wide, so that a value
      // from one can be sought in the other; productIndexed gives both the same width.
      return warehouseTable(
          {48, "SUBI", "SUBSTYT.DBF", "DIRKM", kCards},
          {ntx("SUBSTYT.NTX", "FIELD->SWW+FIELD->SUBSTYTUT"), ntx("SUBSTY1.NTX", "FIELD->SUBSTYTUT+FIELD->SWW")},
          {productIndexed("SUBSTYTUT C6, SWW C6", kSideTableIndexWidth)});
    case 54:
      return warehouseTable({54, "SWWKU", "SWWKU.DBF", "DIRKM", kCards}, {ntx("SWWKU.NTX", "FIELD->SWW_KU")},
                            {fieldsFromText("SWW_KU C14, OPIS C40, K_VAT C2")});
    case 57:
      return warehouseTable({57, "KODYUE", "KODYUE.DBF", "DIRKM", kCards}, {ntx("KODYUE.NTX", "FIELD->KODCN")},
                            {fieldsFromText("KODCN C8, OPIS C255, MASA L1, JM L1")});
    case 73:
      // WYR, MAGAZYN, SWW and NRKOL come from the key alone. NRKOL closes it, so the records of
      // one product in one warehouse lie together in NRKOL order.
      return warehouseTable(
          {73, "KMP", "KMP.DBF", "DIRKM", kCards},
          {ntx("KMP.NTX", "FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW+FIELD->NRKOL")},
          {fieldsFromText("CENAZA N17.2, CENAD N17.2, JEDNW C6, PRZEL_JM N10.4, NRDOK C10, WAZNYDO D8, "
                          "LOKALIZ C6, NRSER C10, PARTIA C10, NOWE1 C15, NRFAKTURY C14, LASTUZ C2, "
                          "DATZMIA D8"),
           {"STANAKT", "DOSTAWCA", "RODZDOK", "POZYCJA"},
           true});
    case 74:
      // The minimum list is empty: the fields are those of the two keys plus WYR and STANAKT, all
      // taken from the pattern.
      return warehouseTable({74, "KS", "KS.DBF", "DIRKS", std::nullopt},
                            {ntx("KS.NTX", "FIELD->MAGAZYN+FIELD->SWW"), ntx("KSI.NTX", "FIELD->SWW+FIELD->MAGAZYN")},
                            {{}, {"WYR", "STANAKT"}, true});
    case 75:
      return warehouseTable({75, "KODYPR", "KODYPR.DBF", "DIRKP", "08_KPR"}, {ntx("KODYPR.NTX", "FIELD->KOD")},
                            {withDefaults(fieldsFromText("PROCENT N9.2, DOMYSLNY L1, KLIENT C15, OPIS C30"),
                                          {{"DOMYSLNY", standardRateDefault()}})});
    case 84:
      // The same four parts in three orders, so that a seek can start from the product, from
      // KLIENT or from WYR and the warehouse without reading the whole table.
      return warehouseTable({84, "KMR", "KMR.DBF", "DIRKM", kCards},
                            {ntx("KMRI.NTX", "FIELD->SWW+FIELD->WYR+FIELD->MAGAZYN+FIELD->KLIENT"),
                             ntx("KMRK.NTX", "FIELD->KLIENT+FIELD->SWW+FIELD->WYR+FIELD->MAGAZYN"),
                             ntx("KMRM.NTX", "FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW+FIELD->KLIENT")},
                            {fieldsFromText("IL_REZ N13.3, JEDNW C6, PRZEL_JM N10.4, LASTUZ C2, DATZMIA D8"),
                             {"DATAREZ", "REZDO", "NR_UZYTK", "UWAGI"},
                             true});
    case 85:
      // INWENTL puts LOKALIZ before SWW, so within one NR_REMAN and warehouse the records run by
      // LOKALIZ first and by product after it.
      return warehouseTable(
          {85, "IM", "INWENT.DBF", "DIRKM", kCards},
          {ntx("INWENT.NTX", "FIELD->NR_REMAN+FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW"),
           ntx("INWENTL.NTX", "FIELD->NR_REMAN+FIELD->WYR+FIELD->MAGAZYN+FIELD->LOKALIZ+FIELD->SWW")},
          {fieldsFromText("NR_REMAN C5, CENAAKT N17.2, CENAPLUS N17.2, WARTAKT N17.2, WARTFAKT N17.2, "
                          "STANFAKT N(STANAKT), NAZWA C80"),
           {"STANAKT", "RODZT"},
           true});
    case 86:
      return warehouseTable({86, "PM", "PRZECENY.DBF", "DIRKM", kCards},
                            {ntx("PRZECENY.NTX", "FIELD->NR_REMAN+FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW")},
                            {fieldsFromText("NR_REMAN C5, CENAAKT N17.2, WARTAKT N17.2, CENA_NOWA N17.2, CENASP N17.2"),
                             {"STANAKT"},
                             true});
    case 87:
      // This table and the next have no index, so their records are met in file order and a
      // NR_REMAN has to be searched for.
      return warehouseTable({87, "LISTIW", "LISTIW.DBF", "DIRKM", kCards}, {},
                            {fieldsFromText("NR_REMAN C5, OPISEK C25, IWFIFO L1, LKODP L1")});
    case 88:
      return warehouseTable({88, "LISTPRZE", "LISTPRZE.DBF", "DIRKM", kCards}, {},
                            {fieldsFromText("NR_REMAN C5, OPISEK C25")});
    case 89:
      // DTOS writes the date as year, month and day digits, so the text key sorts the entries of
      // one product by time.
      return warehouseTable({89, "HP", "HIPRO.DBF", "DIRKM", kCards},
                            {ntx("HIPRO.NTX", "FIELD->SWW+DTOS(FIELD->DATA)")},
                            {productIndexed("SWW C6, DATA D8, SKROT C40, TRESC M10, SYMB C3", kSideTableIndexWidth)});
    case 90:
      // The pair of keys serves both directions, from a product to its KODPASKOWY values and from
      // a KODPASKOWY to its product.
      return warehouseTable(
          {90, "KKRES", "KODYKRES.DBF", "DIRKM", kCards},
          {ntx("KKRES.NTX", "FIELD->SWW+FIELD->KODPASKOWY"), ntx("KKRES1.NTX", "FIELD->KODPASKOWY+FIELD->SWW")},
          {productIndexed("KODPASKOWY C13, SWW C6, JMK C6", kSideTableIndexWidth)});
    case 251:
      // The key begins like that of KMP but ends with NR_REMAN in place of NRKOL, so NRKOL has to
      // be named among the pattern fields here.
      return warehouseTable(
          {251, "IWKMP", "IWKMP.DBF", "DIRKM", kCards},
          {ntx("IWKMP.NTX", "FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW+FIELD->NR_REMAN")},
          {fieldsFromText("NR_REMAN C5, CENAAKT N17.2, STANFAKT N(STANAKT), PRZEL_JM N9.4, JEDNW C6, WAZNYDO D8, "
                          "PARTIA C10, NRSER C10, NAZWA C80"),
           {"NRKOL", "STANAKT", "DOSTAWCA", "LOKALIZ", "RODZT"},
           true});
    case 247:
      return warehouseTable({247, "RTOW", "RTOW.DBF", "DIRKM", kCards}, {ntx("RTOW.NTX", "FIELD->RODZT")},
                            {fieldsFromText("RODZT C10")});
    default: return std::nullopt;
  }
}

}  // namespace

// Takes its arguments by value and moves their parts into the descriptor. The names in
// layoutFields are views and must outlive the call, as the string literals passed here do.
TableDescriptor warehouseTable(WarehouseFile file, std::vector<IndexEntry> indexes, WarehouseLayout layout) {
  TableDescriptor d;
  d.number = file.number;
  d.alias = std::move(file.alias);
  // The directory and its default are set together or not at all; a file without a variable leaves
  // both unset.
  if (file.variable) {
    d.directory = std::move(file.variable);
    d.defaultDirectory = kWarehouseDirectory;
  }
  d.file = std::move(file.file);
  d.dataClass = std::move(file.dataClass);
  std::optional<int> productWidth;
  // Asked for only when the layout needs it, because finding the width may mean opening the
  // products table. When that fails the width stays empty and is passed on so, with no fallback.
  if (layout.productIndexed) productWidth = productIndexWidth();
  // Must come before the indexes are moved on the next line, since the completion reads the key
  // expressions from them.
  d.fields = completedFields(std::move(layout.minimum), indexes, layout.layoutFields, productWidth);
  d.indexes = std::move(indexes);
  return d;
}

int productWidthOr(int fallback) { return productIndexWidth().value_or(fallback); }

// Numbers 70 to 72 have builders of their own; the rest, unknown numbers included, are left to
// stockSideTable.
std::optional<TableDescriptor> stockTable(int number) {
  switch (number) {
    case 70: return patternTable();
    case 71: return productsTable();
    case 72: return cardsTable();
    default: return stockSideTable(number);
  }
}

// Hands over the two lookup functions themselves, so no descriptor is built and the products table
// is not opened at this point.
void registerWarehouseSections(CatalogueState& state) {
  state.setSection("QK_MAGAZYN", stockTable);
  state.setSection("QK_OBROTY", documentTable);
}

}  // namespace gm::catalogue
