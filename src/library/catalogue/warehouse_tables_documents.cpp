/*
 * Describes the document tables, with one builder for headers and one for items. Each set of
 * documents calls both with its own directory variable and file stem, and the stem also names the
 * index files. The sets differ further in the rule for the receiver and in a few fields. The
 * blocks defined first work out a value from the current record for a field that is added or
 * widened, and the builders attach them to the field lists.
 */
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/table_pattern_text.h"
#include "library/catalogue/text_utilities.h"
#include "library/catalogue/warehouse_tables.h"
#include "library/catalogue/warehouse_tables_builder.h"

namespace gm::catalogue {
namespace {

constexpr const char* kDocuments = "05_DO1";
constexpr const char* kArchive = "09_MAG";
// Names one document. The header indexes end with it, or consist of it, and two of the item
// indexes begin with it, so a header's key finds its items as a prefix; a change here touches both
// sides at once.
constexpr const char* kDocumentKey =
    "FIELD->WYR+FIELD->MAGAZYN+FIELD->RODZDOK+FIELD->PRZYROZ+FIELD->NRDOK+FIELD->WYR1+FIELD->MAG1";
constexpr int kReceiverWidth = 15;

// One rule for each header table, in the order 76, 78, 81. The last also tells headerTable that it
// is building the archive.
enum class ReceiverRule { Contractor, ContractorOnIssues, BlankAndContractor };

// ODBIORCA added to a header: taken from the contractor OPIS, by the rule
// of the document set.
xbase::BlockRef receiverDefault(ReceiverRule rule) {
  return nativeBlock([rule] {
    std::string contractor(currentFieldValue("OPIS").strOr(""));
    if (rule == ReceiverRule::ContractorOnIssues && currentFieldValue("RODZDOK").strOr("") != "WZ") contractor.clear();
    // The blank goes in before the cut and takes one of the 15 places: a contractor of 20
    // characters leaves a blank and its first 14.
    if (rule == ReceiverRule::BlankAndContractor) contractor.insert(0, 1, ' ');
    return xbase::Value(contractor.substr(0, std::min<std::size_t>(contractor.size(), kReceiverWidth)));
  });
}

// POZYCJA widened from three characters: the item number moves one place
// to the right.
xbase::BlockRef itemNumberDefault() {
  // Trailing blanks go first, so the added one cannot push the text past four places: "12 "
  // becomes " 12" and "001" becomes " 001".
  return nativeBlock([] { return xbase::Value(" " + rightTrimmed(currentFieldValue("POZYCJA").strOr(""))); });
}

// KOD of the warehouse table widened from three places: the unit letter
// and the code right-aligned in the three places of MAGAZYN, the form the
// documents and cards name a warehouse in ("M1 " and "M 1" become "M  1").
constexpr std::size_t kUnitCodeWidth = 3;
xbase::BlockRef unitKeyDefault() {
  return nativeBlock([] {
    const std::string key = trimmed(currentFieldValue("KOD").strOr(""));
    // An empty KOD has to leave here, because taking the text from position 1 of an empty string
    // would throw.
    if (key.empty()) return xbase::Value(std::string());
    const std::string code = trimmed(std::string_view(key).substr(1));
    // The comparison keeps the unsigned subtraction from wrapping round when the code is longer
    // than three characters; such a code gets no blanks and is kept whole.
    const std::size_t blanks = code.size() < kUnitCodeWidth ? kUnitCodeWidth - code.size() : 0;
    return xbase::Value(key.substr(0, 1) + std::string(blanks, ' ') + code);
  });
}

// The names are cut to 15 characters so that the document key always starts at the sixteenth place
// of the index key. The number 15 matches kReceiverWidth and the width of ODBIORCA.
std::vector<IndexEntry> headerIndexes(const std::string& stem) {
  const std::string key = kDocumentKey;
  return {ntx(stem + "N.NTX", key), ntx(stem + "NK.NTX", "SUBSTR(FIELD->OPIS,1,15)+" + key),
          ntx(stem + "NO.NTX", "SUBSTR(FIELD->ODBIORCA,1,15)+" + key)};
}

// P and PL list a document's items by POZYCJA and by LOKALIZ. P1 and P2 follow a product through
// time, from the warehouse or from the product; they put PRZYROZ before RODZDOK, the reverse of
// the document key, so their tail cannot be built from it.
std::vector<IndexEntry> itemIndexes(const std::string& stem) {
  const std::string key = kDocumentKey;
  return {ntx(stem + "P.NTX", key + "+FIELD->POZYCJA"),
          ntx(stem + "P1.NTX",
              "FIELD->WYR+FIELD->MAGAZYN+FIELD->SWW+DTOS(FIELD->DATAD)+FIELD->PRZYROZ+FIELD->RODZDOK+"
              "FIELD->NRDOK"),
          ntx(stem + "P2.NTX",
              "FIELD->SWW+FIELD->WYR+FIELD->MAGAZYN+DTOS(FIELD->DATAD)+FIELD->PRZYROZ+FIELD->RODZDOK+"
              "FIELD->NRDOK"),
          ntx(stem + "PL.NTX", key + "+FIELD->LOKALIZ")};
}

TableDescriptor headerTable(WarehouseFile file, const std::string& stem, ReceiverRule rule) {
  // The archive's list goes without WALUTA, NRZLEC and APSIONIE; a field added to one list has to
  // be added to the other by hand if both need it.
  const bool archive = rule == ReceiverRule::BlankAndContractor;
  std::vector<FieldPattern> minimum = fieldsFromText(
      archive ? "WARTFAKT N17.2, RODZOPN C4, KONTO4N C13, KONTOPRZEN C13, NRFAKTURY C14, NRZAM C15, NRPROF C14, "
                "NRDOK C10, LASTUZ C2, DATZMIA D8, ODBIORCA C15, NRFAKDOS C20, NRRAP C8, DRUK L1, NRDOKMM C10, "
                "DRUKIL N2, NROFER C14, DATEX D8, P4JPK C36, NRPRZEWOZ C35"
              : "WARTFAKT N17.2, KONTO4N C13, KONTOPRZEN C13, RODZOPN C4, WALUTA C3, NRFAKTURY C14, NRZAM C15, "
                "NRZLEC C14, NRPROF C14, NRDOK C10, LASTUZ C2, DATZMIA D8, ODBIORCA C15, NRFAKDOS C20, NRRAP C8, "
                "DRUK L1, APSIONIE C1, NRDOKMM C10, DRUKIL N2, NROFER C14, DATEX D8, P4JPK C36, NRPRZEWOZ C35");
  return warehouseTable(std::move(file), headerIndexes(stem),
                        {withDefaults(std::move(minimum), {{"ODBIORCA", receiverDefault(rule)}}), {"DATAD", "UWAGI"}});
}

// Positions of the approved (and archived) set carry the month they were
// posted into, the approving user and the accounting mark; working
// positions the error letter of their last failed approval.
std::vector<std::string_view> itemLayoutFields(bool approvedSet) {
  // The views point at string literals, so they stay valid after the return.
  std::vector<std::string_view> fields{"ILOSC", "DODAT", "KONTOMAT", "ZLOZONY", "NRTECH"};
  if (approvedSet) {
    fields.insert(fields.end(), {"DATAKS", "NR_UZYTK", "FK"});
  } else {
    fields.push_back("BLEDY");
  }
  return fields;
}

TableDescriptor itemTable(WarehouseFile file, const std::string& stem) {
  // The stem decides the layout as well as the index names: "OBR" covers tables 77 and 82, while
  // "DOK" gets the error letter instead. A new stem would be treated as a working set.
  const bool approvedSet = stem == "OBR";
  return warehouseTable(
      std::move(file), itemIndexes(stem),
      {withDefaults(fieldsFromText("NRKOL C6, DATA_AKT D8, WSK_REZ C1, CENA N17.2, CENA1 N17.2, UWAGIP C20, JEDNW C6, "
                                   "PRZEL_JM N10.4, CENAW N19.4, POZYCJA C4, KODPASKOWY C13, NRDOK C10, RODZOP C4, "
                                   "KONTOPRZEC C5, KONTO4 C(KONTOPRZEC), LASTUZ C2, DATZMIA D8, WAZNYDO D8, "
                                   "LOKALIZ C6, NRSER C10, PARTIA C10, KCKONTO4 C13, UPPOS N6.2, UPPOSKW N17.2, "
                                   "NOWE1 C15, NRFAKTURY C14, WAGA N12.3"),
                    {{"POZYCJA", itemNumberDefault()}}),
       itemLayoutFields(approvedSet),
       true});
}

}  // namespace

std::optional<TableDescriptor> documentTable(int number) {
  switch (number) {
    // Tables 76 and 81, like 77 and 82, share file and index names and are kept apart only by
    // their directory variables, so DIROB and DIRAR must not lead to the same directory.
    case 76: return headerTable({76, "OB", "OBRN.DBF", "DIROB", kDocuments}, "OBR", ReceiverRule::Contractor);
    case 77: return itemTable({77, "OBP", "OBRP.DBF", "DIROB", kDocuments}, "OBR");
    case 78: return headerTable({78, "DO", "DOKN.DBF", "DIRRO", kDocuments}, "DOK", ReceiverRule::ContractorOnIssues);
    case 79: return itemTable({79, "DOP", "DOKP.DBF", "DIRRO", kDocuments}, "DOK");
    case 80:
      // Only NUMER is written out; the five fields that say which numbering it belongs to come
      // from the key.
      return warehouseTable({80, "NR", "DOKNR.DBF", "DIRGM", kDocuments},
                            {ntx("DOKNR.NTX", "FIELD->WYR+FIELD->MAGAZYN+FIELD->RODZDOK+FIELD->PRZYROZ+FIELD->WSK")},
                            {fieldsFromText("NUMER C10")});
    case 81: return headerTable({81, "AR", "OBRN.DBF", "DIRAR", kArchive}, "OBR", ReceiverRule::BlankAndContractor);
    case 82: return itemTable({82, "ARP", "OBRP.DBF", "DIRAR", kArchive}, "OBR");
    case 83:
      // JORGS and JORGO hold only the records whose SPRZEDAZ or ZWROTOPAK is true. Both fields
      // therefore default to true: left false in a table that gains them, they would keep its
      // existing records out of these indexes.
      return warehouseTable(
          {83, "JORG", "JORG.DBF", "DIRJO", "08_KJO"},
          {ntx("JORG.NTX", "FIELD->KOD"), ntx("JORGN.NTX", "FIELD->NAZWA"),
           ntx("JORGS.NTX", "FIELD->KOD", "FIELD->SPRZEDAZ"), ntx("JORGO.NTX", "FIELD->KOD", "FIELD->ZWROTOPAK")},
          {withDefaults(fieldsFromText("KOD C4, UZYT C30, MAGOP C3, BLOK L1, SPRZEDAZ L1, ZWROTOPAK L1, "
                                       "APSION L1, UWAGI C50, DOMYSLNY L1"),
                        {{"KOD", unitKeyDefault()},
                         {"SPRZEDAZ", logicalDefault(true)},
                         {"ZWROTOPAK", logicalDefault(true)}})});
    case 108:
      // RODZOPD keeps the operations of one RODZDOK and PRZYROZ together, while RODZOP finds an
      // operation by its code alone.
      return warehouseTable(
          {108, "OP", "RODZOP.DBF", "DIROP", "08_KOP"},
          {ntx("RODZOP.NTX", "FIELD->RODZOP"), ntx("RODZOPD.NTX", "FIELD->RODZDOK+FIELD->PRZYROZ+FIELD->RODZOP")},
          {fieldsFromText("KONTO4 C(KONTOPRZEC), RODZOP C4, UWAGI C30, WSK C1")});
    default: return std::nullopt;
  }
}

}  // namespace gm::catalogue
