/*
 * Prints the outcome of a NIP check by passing it to a user form through private variables. The
 * message is first split in two, since the form takes it as two values, and the variables must be
 * declared before the form is printed because it reads them by name.
 */
#include "library/customers/nip_check_print.h"

#include "library/catalogue/paths.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/forms/form_print.h"
#include "platform/xbase/context.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"

namespace gm::customers {

namespace {
constexpr std::size_t kLineWidth = 70;
}  // namespace

std::pair<std::string, std::string> splitCheckMessage(std::string_view message) {
  const std::string text = catalogue::trimmed(message);
  if (text.size() <= kLineWidth) return {text, {}};
  // The search starts at index 69 and goes back. In an 80-character message with its last such
  // blank at index 64, the first part is 64 characters and the rest 15; the blank itself is
  // dropped.
  const std::size_t blank = text.rfind(' ', kLineWidth - 1);
  // One unbroken run of 70 characters or more is cut hard at 70, and no character is lost.
  if (blank == std::string::npos) return {text.substr(0, kLineWidth), text.substr(kLineWidth)};
  return {text.substr(0, blank), text.substr(blank + 1)};
}

void printNipCheck(std::string_view nip, std::string_view message) {
  const xbase::Routine routine("WENIP");
  xbase::MemvarStore& vars = xbase::context().memvars;
  const auto [first, rest] = splitCheckMessage(message);
  vars.declarePrivate("CPNIP", xbase::Value(std::string(nip)));
  vars.declarePrivate("DDATA", xbase::Value(xbase::today()));
  vars.declarePrivate("CWYNIK", xbase::Value(first));
  vars.declarePrivate("CWYNIKCD", xbase::Value(rest));
  output::forms::printForm({catalogue::pathSlash(catalogue::installDirectory()), "wenip", false, catalogue::polish("Weryfikacja NIP"), {}});
}

}  // namespace gm::customers
