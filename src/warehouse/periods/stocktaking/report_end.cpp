/*
 * Hands the end of a printout or of a report's output to whatever closes that report. KONWYDR_K
 * and ENDWYDR_K both lead to callEnd and differ only in the flag they pass. Reservation, product
 * history and stocktaking reports are closed by direct calls; the rest are looked up through
 * reportEndRoutine and called by name in the function table.
 */
#include "warehouse/periods/stocktaking/report_end.h"

#include "library/catalogue/text_utilities.h"
#include "library/output/report_state.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/product_history_report.h"
#include "warehouse/cards/reservation_report.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/periods/stocktaking/report_support.h"

namespace gm::stocktaking {

namespace {

void callEnd(bool afterPrintout) {
  const std::string reportSuffix = catalogue::trimmed(documents::textValue("NZ"));
  if (reportSuffix == "KMR") {
    if (afterPrintout)
      cards::printReservationTotal();
    else
      cards::liftReservationFilter();
    return;
  }
  if (reportSuffix == "HP") {
    if (!afterPrintout) cards::liftProductHistoryFilter();
    return;
  }
  // The work table and filters go after the output, not after the printout, so ENDWYDR_K alone
  // clears them.
  if (reportSuffix == "IW" || reportSuffix == "1IW" || reportSuffix == "AZN") {
    if (!afterPrintout) endStocktakingReport();
    return;
  }
  const std::optional<ReportEndRoutine> routine =
      reportEndRoutine(catalogue::trimmed(documents::textValue("NT")), reportSuffix);
  if (!routine || xbase::functions().find(routine->name) == nullptr) return;
  using Runs = ReportEndRoutine::Runs;
  switch (routine->runs) {
    case Runs::AfterPrintout:
      // A preview satisfies this without the printout flag, so the totals routine can also run
      // from ENDWYDR_K.
      if (afterPrintout || output::ReportVariables::onScreen()) xbase::functions().call(routine->name, xbase::ValueList{});
      return;
    case Runs::AfterOutput:
      if (!afterPrintout) xbase::functions().call(routine->name, xbase::ValueList{});
      return;
    case Runs::Both:
      xbase::functions().call(routine->name, xbase::ValueList{xbase::Value(afterPrintout)});
      return;
  }
}

}  // namespace

std::optional<ReportEndRoutine> reportEndRoutine(const std::string& registerSuffix, const std::string& reportSuffix) {
  using Runs = ReportEndRoutine::Runs;
  // The report's suffix is tested before the register's: a PC report in register KA gets KONWPC,
  // not KONWYDKA.
  if (reportSuffix == "BO" || reportSuffix == "1BO") return ReportEndRoutine{"WKONBO", Runs::Both};
  if (reportSuffix.starts_with("PC")) return ReportEndRoutine{"KONWPC", Runs::AfterOutput};
  if (reportSuffix.starts_with("KMP")) return ReportEndRoutine{"KONWKMP", Runs::AfterOutput};
  if (registerSuffix == "KA") return ReportEndRoutine{"KONWYDKA", Runs::AfterPrintout};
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
