#include "warehouse/periods/stocktaking/report_end.h"

#include "library/catalogue/text_utilities.h"
#include "library/output/report_state.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::stocktaking {

namespace {

void callEnd(bool afterPrintout) {
  const std::string reportSuffix = catalogue::trimmed(documents::textValue("NZ"));
  if (reportSuffix == "IW" || reportSuffix == "1IW" || reportSuffix == "AZN") {
    if (!afterPrintout) endStocktakingReport();
    return;
  }
  const std::optional<ReportEndRoutine> routine =
      reportEndRoutine(catalogue::trimmed(documents::textValue("NT")), reportSuffix);
  if (!routine || xbase::functions().find(routine->name) == nullptr) return;
  const bool runs = routine->printsTotals ? afterPrintout || output::ReportVariables::onScreen() : !afterPrintout;
  if (runs) xbase::functions().call(routine->name, xbase::ValueList{});
}

}  // namespace

std::optional<ReportEndRoutine> reportEndRoutine(const std::string& registerSuffix, const std::string& reportSuffix) {
  if (reportSuffix == "BO" || reportSuffix == "1BO") return ReportEndRoutine{"WKONBO", true};
  if (reportSuffix.starts_with("PC")) return ReportEndRoutine{"KONWPC", false};
  if (registerSuffix == "KA") return ReportEndRoutine{"KONWYDKA", true};
  return std::nullopt;
}

void registerReportEndHooks(xbase::FunctionTable& table) {
  table.add("KONWYDR_K", [](xbase::Args&) {
    callEnd(true);
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("ENDWYDR_K", [](xbase::Args&) {
    callEnd(false);
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::stocktaking
