/*
 * Ends the opening-balance mode by replacing a month whose last digits are "00" with a real first
 * month. closeOpeningBalance checks the mode in the session, the user's right and two
 * confirmations, then leaves the saving to saveFirstMonth. That function checks the mode again on
 * disk under the store's lock, and its answer decides. The session's current month and status text
 * change only after a successful save.
 */
#include "warehouse/periods/opening/opening_close.h"

#include <cstdio>

#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/data_set.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "library/session/parameter_store_lock.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/context.h"
#include "platform/xbase/clock.h"
#include "warehouse/documents/session_values.h"

namespace gm::opening {

namespace {

using catalogue::polish;

constexpr const char* kCardParameters = "kcmem.mem";

// Without a dialog port the answer is 0, which matches no option, so confirmations that expect 1
// count as refused.
int ask(const std::string& text, const std::vector<std::string>& options) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port ? port->alert(text, options) : 0;
}

bool inOpeningMode(const std::string& month) { return month.size() >= 4 && month.substr(2, 2) == "00"; }

// MKCMC as the data set's file holds it now.
std::string monthOnDisk(const std::string& directory) {
  // The session's value stands in when the file cannot be read or does not hold MKCMC.
  const auto variables = native::readMemFile(catalogue::hostFile(directory, kCardParameters));
  if (variables)
    for (const xbase::MemVariable& v : *variables)
      if (v.name == "MKCMC") return std::string(v.value.strOr(""));
  return documents::textValue("MKCMC");
}

// The first month saved as MKCMC, the parameter store held from the check
// of the month on disk to the write, so that no other writer comes between.
OpeningCloseOutcome saveFirstMonth(const std::string& directory, const std::string& month) {
  const session::ParameterStoreLock lock({directory}, session::ParameterStoreLock::Wait::Yes);
  if (!lock.held()) return OpeningCloseOutcome::NotSaved;
  if (!inOpeningMode(monthOnDisk(directory))) return OpeningCloseOutcome::InOperation;
  // saveVariables writes the session's variables, so the new month has to be set before the save.
  // The old value is kept to put back if the save fails, which leaves the session in opening mode
  // and lets the close be tried again.
  const std::string before = documents::textValue("MKCMC");
  documents::setValue("MKCMC", xbase::Value(month.substr(0, 4)));
  if (!session::saveVariables(directory + kCardParameters, "MKC*")) {
    documents::setValue("MKCMC", xbase::Value(before));
    return OpeningCloseOutcome::NotSaved;
  }
  return OpeningCloseOutcome::Closed;
}

}  // namespace

// 71 gives 1971, while 70 gives 2070.
int fullYear(int twoDigits) { return twoDigits > 70 ? 1900 + twoDigits : 2000 + twoDigits; }

std::optional<std::string> openingMonthProblem(std::string_view entered) {
  if (entered.size() < 4 || entered.substr(0, 4).find(' ') != std::string_view::npos)
    return polish("Proszę wypełnić wszystkie znaki!");
  // The last two of the four characters are the month: "2512" gives 12 and passes, "2500" and
  // "2513" are refused. Blanks have been turned away above.
  const int month = (entered[2] - '0') * 10 + (entered[3] - '0');
  if (month < 1 || month > 12) return polish("Błędny m-c!");
  return std::nullopt;
}

OpeningCloseOutcome closeOpeningBalance(OpeningPrompts& prompts) {
  const std::string inOperation = polish("W trakcie eksploatacji nie można wykonać funkcji ZAKOŃCZENIE B.O.");
  // An early check on the session's value that spares the user the questions; the file may already
  // hold another month, which is found out at the save.
  if (!inOpeningMode(documents::textValue("MKCMC"))) {
    ask(inOperation, {});
    return OpeningCloseOutcome::InOperation;
  }
  if (!documents::userHasRight(2)) {
    ask(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
    return OpeningCloseOutcome::NoRights;
  }
  if (ask(polish("Uwaga:Po wykonaniu tej funkcji już nie będzie można ;dopisać ani aktualizować bilansu otwarcia "
                 ";Proszę potwierdzić zamknięcie bilansu otwarcia"),
          {"TAK", "NIE"}) != 1)
    return OpeningCloseOutcome::Cancelled;
  const std::string today = xbase::localTimeText("%y%m");
  const std::optional<std::string> month = prompts.firstMonth(today);
  if (!month) return OpeningCloseOutcome::Cancelled;
  char confirmation[128];
  // "2501" is shown as "01.2025", so a wrong century can be noticed before confirming. Text longer
  // than the buffer is cut off.
  std::snprintf(confirmation, sizeof confirmation, "%s%s.%d;%s", polish("Pierwszy miesiąc pracy magazynu: ").c_str(),
                month->substr(2, 2).c_str(), fullYear(std::stoi(month->substr(0, 2))),
                polish("Proszę potwierdzić").c_str());
  if (ask(confirmation, {"TAK", "NIE"}) != 1) return OpeningCloseOutcome::Cancelled;

  const std::string directory = session::DataSetState::current().record().directoryOf("05_BA1");
  const OpeningCloseOutcome outcome = saveFirstMonth(directory, *month);
  // Another station closed the balance while the questions were open, so the user gets the same
  // message as in the first check. NotSaved is returned without a message here.
  if (outcome == OpeningCloseOutcome::InOperation) ask(inOperation, {});
  if (outcome != OpeningCloseOutcome::Closed) return outcome;
  documents::setValue("MC", xbase::Value(month->substr(0, 4)));
  session::moduleIdentity().statusText = "M-C " + month->substr(0, 2) + "." + month->substr(2, 2);
  return OpeningCloseOutcome::Closed;
}

}  // namespace gm::opening
