/*
 * Shows the current customer's consent and lets the user print or reverse it. ZGODA is read once,
 * and that value settles the dialog's text, the third button and what the chosen action does. Both
 * actions select the customer table's work area while they run. Only a reversal that was really
 * written yields true; printing and leaving yield false.
 */
#include "library/customers/personal_data_consent.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_store.h"
#include "library/output/forms/form_print.h"
#include "library/session/session_user.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using xbase::Value;

constexpr int kConsentRight = 4;

// The session's date format with four-digit years.
std::string withCentury(std::string format) {
  // "dd-mm-yy" becomes "dd-mm-yyyy". The four-digit form is tested first, because its own "yy"
  // would otherwise be widened to six letters.
  if (format.find("yyyy") == std::string::npos)
    if (const std::size_t at = format.find("yy"); at != std::string::npos) format.replace(at, 2, "yyyy");
  return format;
}

void printConsent(table::Table& customers, bool given) {
  const xbase::Routine routine("STDANEOSOB");
  xbase::context().memvars.declarePrivate("ZGODATXT", Value(polish(given ? "    Wyrażam zgodę" : "Nie wyrażam zgody")));
  xbase::Settings& settings = xbase::context().settings;
  // The saver must stay alive until the form is printed, since it holds the changed date format
  // only for its scope.
  const xbase::SettingSaver<std::string> century(settings.dateFormat, withCentury(settings.dateFormat));
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), customers.area());
  const std::string folder =
      xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf("ZR_FFA");
  output::forms::printForm({folder, "ZGODA", false, "ZGODA", {}});
}

bool reverseConsent(table::Table& customers, bool given) {
  const table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), customers.area());
  // The result is that of the locked write: false when the lock was not obtained, in which case
  // neither field changes.
  return rewriteCurrentCustomer(customers, [&] {
    customers.setField(customers.layout().find("ZGODA"), Value(!given));
    // `given` is the state before the change, so true here means a withdrawal: ZGODA turns false
    // and the date is emptied.
    customers.setField(customers.layout().find("DATZGO"), Value(given ? xbase::Date() : xbase::today()));
  });
}

}  // namespace

bool personalDataConsent(table::Table& customers) {
  const int consent = customers.layout().find("ZGODA");
  // With no current record, or in a table that lacks either field, it returns before any dialog.
  if (customers.eof() || consent < 0 || customers.layout().find("DATZGO") < 0) return false;
  const bool given = customers.field(consent).logicalOr(false);
  std::vector<std::string> buttons{polish("Powrót"), "Wydruk"};
  // Answer 3 can only come from a user who has the right, as the button is missing otherwise; the
  // switch below relies on that.
  if (session::UserSession::current().right(kConsentRight)) buttons.emplace_back(given ? "Sprzeciw" : "Zgoda");
  const std::string text = polish(given ? "Wyrażam zgodę" : "Nie wyrażam zgody") + polish(";na przetwarzanie danych osobowych");
  switch (catalogue::ask(text, buttons)) {
    case 2: printConsent(customers, given); return false;
    case 3: return reverseConsent(customers, given);
    default: return false;
  }
}

}  // namespace gm::customers
