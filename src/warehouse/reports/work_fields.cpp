/*
 * Decides which fields a report's work table has, from the report's code. A code is looked up
 * first among lists written out by hand, and otherwise leads to a row type whose named members are
 * turned into fields by their C++ type and, for widths and decimals, by their name. Both ways use
 * one set of session widths read at the start of the call, so the fields of a table agree with
 * each other. A code known to neither way gives an empty list.
 */
#include "warehouse/reports/work_fields.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "library/catalogue/field_pattern_builders.h"
#include "warehouse/reports/detail_rows.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using catalogue::charField;
using catalogue::dateField;
using catalogue::FieldPattern;
using catalogue::numField;

// The session is read when an object is made, not when a member is used; later changes to the
// session do not reach an existing Widths.
struct Widths {
  int warehouse = sessionNumber("DL_MG", 3);
  int index = sessionNumber("DL_S", 15);
  int contractor = sessionNumber("DL_O", 15);
  int invoice = sessionNumber("DL_FAK", 14);
  int unit = sessionNumber("DL_JM", 6);
  int quantityDecimals = sessionNumber("A_ROU1", 3);
  int valueDecimals = sessionNumber("A_ROU", 2);
};

// In a DBF number the width counts the point and the decimals too: 13 with three decimals leaves
// nine places before the point, one of them taken by a minus.
FieldPattern quantity(std::string name, const Widths& w) { return numField(std::move(name), 13, w.quantityDecimals); }
// Width 17 with two decimals leaves 14 places before the point; the lists that pass 13 leave ten.
// Larger sums end in storeClamped, so narrowing a field makes clamping likelier.
FieldPattern amount(std::string name, const Widths& w, int width = 17) {
  return numField(std::move(name), width, w.valueDecimals);
}

// An empty result means that the code is not listed, and workFieldsOf depends on that to go on to
// the row types.
std::vector<FieldPattern> listedFields(std::string_view report, const Widths& w) {
  // 11 and 21 share one structure, though only 21 prints the gross column.
  if (report == "11" || report == "21")
    return {charField("MAGAZYN", w.warehouse), amount("ROZR_WAR", w), amount("PRZYR_WAR", w), quantity("ROZR_IL", w),
            quantity("PRZYR_IL", w), amount("ROZM_WAR", w)};
  if (report == "22" || report == "23")
    return {charField("SWW", w.index),           charField("NAZWA", 40),        charField("NAZWA1", 40),
            charField("JEDNMIARY", w.unit),      amount("CENAAKT", w),          quantity("PRZYM_IL", w),
            quantity("ROZM_IL", w),              dateField("DATAROZ"),          charField("KONTOMAT", w.warehouse),
            amount("WART_P", w, 13),             amount("WART_R", w, 13),       quantity("PRZY_IL2", w),
            quantity("PRZY_IL3", w),             quantity("ROZ_IL2", w),        quantity("ROZ_IL3", w),
            charField("JEDNMIARY2", w.unit),     charField("JEDNMIARY3", w.unit)};
  if (report == "31")
    return {charField("SWW", w.index), amount("ROZR_WAR", w), amount("PRZYR_WAR", w), quantity("ROZR_IL", w),
            quantity("PRZYR_IL", w)};
  if (report == "32")
    return {charField("SWW", w.index),   charField("MAGAZYN", w.warehouse), amount("CENAAKT", w),
            quantity("PRZYM_IL", w),     quantity("ROZM_IL", w),            amount("PRZYM_WAR", w),
            amount("ROZM_WAR", w)};
  if (report == "71")
    return {charField("MAGAZYN", w.warehouse), charField("NRDOK", 10),     dateField("DATAD"),
            charField("OPIS", w.contractor),   amount("WARTS", w, 13),    amount("WARTK", w, 13),
            charField("NRFAKTURY", w.invoice), charField("ODBIORCA", 15), amount("WARTF", w, 13)};
  if (report == "73" || report == "75")
    return {charField("OPIS", w.contractor), amount("WARTS", w, 13), amount("WARTK", w, 13),
            charField("ODBIORCA", 15)};
  return {};
}

// Widths for the derived fields only; the listed ones carry their own. The first matching line
// decides, so a narrower rule has to stand above a broader one.
int textWidth(std::string_view name, const Widths& w) {
  if (name == "MAGAZYN" || name == "MAG") return w.warehouse;
  if (name == "SWW") return w.index;
  // DL_O can widen these fields but not narrow them below 15: 20 gives 20, 10 gives 15.
  if (name == "KONTRAHENT" || name == "OPIS" || name == "ODBIORCA") return std::max(15, w.contractor);
  if (name == "NRFAKTURY" || name == "FAKTURA") return w.invoice;
  if (name == "JM") return w.unit;
  if (name == "RODZDOK") return 2;
  if (name == "PRZYROZ") return 1;
  if (name == "NRDOK") return 10;
  if (name == "MIES" || name == "RODZOP" || name == "NRTECH") return 5;
  // The prefix test takes in every name beginning with KONTO; KCKONTO4 begins otherwise and needs
  // its own test.
  if (name == "NRZLEC" || name == "KONTO" || name.starts_with("KONTO") || name == "KCKONTO4") return 14;
  if (name == "UWAGI") return 30;
  if (name == "NAZWA") return 81;
  if (name == "DOKUMENT") return 40;
  if (name == "POZYCJA") return 4;
  if (name == "BLEDY") return 1;
  // A new text member without a line above gets 20 characters, so a longer text needs its own
  // entry.
  return 20;
}

// Sorts the numbers of a row type into quantities and values by name, which decides between the
// decimals of A_ROU1 and A_ROU. IL counts at the start only: ROZR_IL would be taken for a value.
bool quantityField(std::string_view name) {
  return name.starts_with("IL") || name == "PRZYI" || name == "ROZI";
}

// The fields a row type names, typed by its members.
template <class Row>
std::vector<FieldPattern> derivedFields(const Widths& w) {
  std::vector<FieldPattern> fields;
  Row row;
  // The row is empty and its values are never read; visiting it yields the names and member types,
  // in the order in which fields() gives them.
  Row::fields(row, [&](std::string_view name, const auto& member) {
    using Member = std::decay_t<decltype(member)>;
    const std::string field(name);
    // Chosen at compile time: a string becomes text, a double a number, and any other type a date.
    // A row type with an int or bool member would thus get a date field for it without an error.
    // WAGA and KUBATURA keep three decimals whatever the session says.
    if constexpr (std::is_same_v<Member, std::string>) fields.push_back(charField(field, textWidth(name, w)));
    else if constexpr (std::is_same_v<Member, double>)
      fields.push_back(quantityField(name) ? quantity(field, w)
                       : name == "WAGA" || name == "KUBATURA" ? numField(field, 15, 3)
                                                               : amount(field, w));
    else fields.push_back(dateField(field));
  });
  return fields;
}

}  // namespace

std::vector<FieldPattern> workFieldsOf(std::string_view report) {
  const Widths w;
  // The lists come first, so a code that stands in one never reaches the row types below.
  if (std::vector<FieldPattern> listed = listedFields(report, w); !listed.empty()) return listed;
  const std::string r(report);
  // Codes on one line share the structure but, apart from B1 and B2, not the table: 12 and 51 are
  // kept in ROB12 and ROB51.
  if (r == "12" || r == "51" || r == "61") return derivedFields<DocumentSumRow>(w);
  if (r == "52" || r == "53" || r == "62" || r == "63") return derivedFields<PartyIndexRow>(w);
  if (r == "91" || r == "92" || r == "93") return derivedFields<OrderRow>(w);
  if (r == "A1" || r == "A2") return derivedFields<OperationRow>(w);
  if (r == "72" || r == "74" || r == "76" || r == "77") return derivedFields<SalesDetailRow>(w);
  if (r == "80") return derivedFields<UndeliveredRow>(w);
  // These two must have equal fields, since workTableCode sends both to the table of "B".
  if (r == "B1" || r == "B2") return derivedFields<IssuedDeliveryRow>(w);
  if (r == "C") return derivedFields<IdleCustomerRow>(w);
  if (r == "D") return derivedFields<ValidityRow>(w);
  if (r == "42" || r == "43") return derivedFields<MonthRow>(w);
  if (r == "13" || r == "81" || r == "24" || r == "82" || r == "33") return derivedFields<PositionDetailRow>(w);
  return {};
}

}  // namespace gm::reports
