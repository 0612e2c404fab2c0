// The end hooks of the reports of the card-style registers (the card
// family of the session modes "B", "K" and "P"): KONWYDR_K after a
// complete printout and ENDWYDR_K after any output, each handing over to
// the end routine of the report in hand, found by the register's suffix
// (NT) and the report's (NZ): the card reports' KONWYDKA, the opening
// balance's WKONBO, the repricing's KONWPC; the reservations report's
// total is printed and its filter lifted, and the stocktaking reports'
// work table and filter cleared, here. A routine that prints totals
// runs after a complete printout or after the preview; one that only
// clears up runs after every output, so that a stopped printout leaves no
// work table or report filter behind; one that does both runs after every
// output, told whether to print. A routine not in this version is passed
// over.
//
// Reads the session values of the running report; one thread.
#pragma once

#include <optional>
#include <string>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::stocktaking {

struct ReportEndRoutine {
  // When it runs: after a complete printout or the preview (it prints
  // totals), after every output (it only clears up), or both - told by
  // its argument whether a complete printout has just ended.
  enum class Runs { AfterPrintout, AfterOutput, Both };
  std::string name;
  Runs runs = Runs::AfterOutput;
};

// The end routine of the report, if it has one.
std::optional<ReportEndRoutine> reportEndRoutine(const std::string& registerSuffix, const std::string& reportSuffix);

// KONWYDR_K and ENDWYDR_K.
void registerReportEndHooks(xbase::FunctionTable& table);

}  // namespace gm::stocktaking
