#include "warehouse/reports/report_run.h"

#include <algorithm>
#include <array>
#include <string>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "warehouse/reports/print_width.h"
#include "warehouse/reports/product_facts.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/work_table.h"

namespace gm::reports {

namespace {

using catalogue::charField;
using catalogue::dateField;
using catalogue::FieldPattern;
using catalogue::numField;

constexpr std::array<std::string_view, 10> kBuiltReports{"11", "21", "41", "22", "23", "31", "32", "71", "73", "75"};

struct Widths {
  int warehouse = sessionNumber("DL_MG", 3);
  int index = sessionNumber("DL_S", 15);
  int contractor = sessionNumber("DL_O", 15);
  int invoice = sessionNumber("DL_FAK", 14);
  int unit = sessionNumber("DL_JM", 6);
  int quantityDecimals = sessionNumber("A_ROU1", 3);
  int valueDecimals = sessionNumber("A_ROU", 2);
};

FieldPattern quantity(std::string name, const Widths& w) { return numField(std::move(name), 13, w.quantityDecimals); }
FieldPattern amount(std::string name, const Widths& w, int width = 17) {
  return numField(std::move(name), width, w.valueDecimals);
}

std::vector<FieldPattern> fieldsOf(std::string_view report, const Widths& w) {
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
  return {charField("OPIS", w.contractor), amount("WARTS", w, 13), amount("WARTK", w, 13), charField("ODBIORCA", 15)};
}

table::Table* aliasTable(std::string_view alias) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const int area = areas.areaOf(alias);
  return area > 0 ? areas.table(area) : nullptr;
}

ComputationOptions optionsFromSession() {
  ComputationOptions options;
  const ReportChoices& choices = ReportChoices::current();
  options.priceKind = choices.priceKind;
  options.withDiscount = choices.withDiscount;
  options.unitOfMeasure = sessionNumber("NUMJM", 1);
  options.groupLength = sessionNumber("LEN_GR", 0);
  options.valueDecimals = sessionNumber("A_ROU", 2);
  return options;
}

// Writes the rows; asks about an overflow. False: cancelled.
template <class Row>
bool fill(table::Table& work, const Computed<Row>& computed) {
  publishTotals(computed.totals);
  if (appendRows(work, computed.rows)) return true;
  return catalogue::ask(codepage::pl852("Uwaga!!! Zestawienie zawiera błędne dane z powodu przekroczenia zakresu pól"),
                        {"Kontynuacja", "Rezygnacja"}) == 1;
}

// Computes the report into its work table; false when cancelled.
bool compute(std::string_view report, table::Table& headers, table::Table& positions) {
  const ReportFilter filter = ReportFilter::fromSession();
  const DocumentConditions conditions(filter, std::string(report), warehouseAdmission());
  const DocumentWalk walk = tableWalk(headers, positions, conditions);
  const ComputationOptions options = optionsFromSession();
  ProductFactsCache products;
  if (report == "41") {
    publishTotals(warehouseSums(walk, options, products.lookup(), false).totals);
    return true;
  }
  const Widths widths;
  table::Table* work = openWorkTable(workTableCode(report), fieldsOf(report, widths));
  if (work == nullptr) return false;
  if (report == "11" || report == "21")
    return fill(*work, warehouseSums(walk, options, products.lookup(), report == "21",
                                     text_rule::warehouseCode(filter.warehouse.from)));
  if (report == "22" || report == "23") return fill(*work, indexSums(walk, options, products.lookup(), report == "23"));
  if (report == "31") return fill(*work, indexGroups(walk, options));
  if (report == "32") return fill(*work, indexWarehouseSums(walk, options));
  if (report == "71") return fill(*work, salesByDocument(walk, options));
  return fill(*work, salesByParty(walk, options, report == "73" ? SalesParty::Contractor : SalesParty::Receiver));
}

}  // namespace

bool reportBuilt(std::string_view report) {
  return std::find(kBuiltReports.begin(), kBuiltReports.end(), report) != kBuiltReports.end();
}

bool runReport(std::string_view report) {
  publishTotals({});
  const bool printed = sessionText("T") != "E";
  assignPublic("NZ", xbase::Value(std::string(report)));
  assignPublic("WYDLEN", xbase::Value(printWidth(report, printed, ReportWidths::fromSession())));
  table::Table* headers = aliasTable("DO");
  table::Table* positions = aliasTable("DOP");
  if (headers == nullptr || positions == nullptr || !reportBuilt(report)) return false;
  if (!compute(report, *headers, *positions)) return false;
  // The driver reads the work table from its first row.
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  if (table::Table* work = areas.table(kWorkTableArea); work != nullptr && report != "41") {
    areas.select(kWorkTableArea);
    work->first();
  }
  return true;
}

}  // namespace gm::reports
