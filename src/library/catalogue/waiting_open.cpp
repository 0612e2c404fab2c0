/*
 * Repeats the open until it succeeds or an error ends it. Only a sharing violation that the error
 * allows to be defaulted is waited out; the other ways out of the loop throw OpenFailure carrying
 * the last error.
 */
#include "library/catalogue/waiting_open.h"

#include <chrono>
#include <thread>

#include "library/catalogue/open_failure.h"
#include "library/catalogue/status_line.h"
#include "platform/native/os_error.h"
#include "platform/xbase/context.h"

namespace gm::catalogue {
namespace {

constexpr double kRetryInterval = 0.5;
constexpr double kDefaultBudget = 5;

double waitBudget() {
  const xbase::Value* budget = xbase::context().memvars.find("PRNTF");
  return budget && budget->isNumber() ? budget->num() : kDefaultBudget;
}

}  // namespace

void openWaiting(table::WorkAreas& areas, const OpenJob& job, bool exclusive) {
  BottomRowGuard bottomRow;
  double budget = waitBudget();
  const table::OpenOptions options{job.tablePath, job.descriptor.alias, exclusive, false};
  while (true) {
    try {
      areas.use(options);
      return;
    } catch (const xbase::RuntimeError& failure) {
      const xbase::Error& error = failure.error();
      // Closing comes before the decision, so the next try and the receiver of OpenFailure alike
      // start from a closed area.
      areas.close(areas.current());
      if (error.osCode != native::kOsSharingViolation || !error.canDefault) throw OpenFailure("", error);
      showStatus(polish("Proszę czekać na dostęp do zbioru ") + job.tableName + " ...");
      std::this_thread::sleep_for(std::chrono::duration<double>(kRetryInterval));
      if (escapeTyped()) throw OpenFailure("", error);
      // The budget counts pauses, not the time spent opening: 5 reaches 0 after the tenth failure,
      // which is not yet below zero, so an eleventh try is made before giving up.
      budget -= kRetryInterval;
      if (budget < 0) throw OpenFailure("", error);
    }
  }
}

}  // namespace gm::catalogue
