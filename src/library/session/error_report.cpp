/*
 * Joins the report's sections in a fixed order and masks the joined text as a whole, so that
 * sections built without the mask are covered as well.
 */
#include "library/session/error_report.h"

#include "library/session/error_session.h"

namespace gm::session {

std::string errorReport(const xbase::Error& error, const Moment& moment, const SecretMask& mask) {
  const ErrorSession& session = errorSession();
  std::string report = informationSection(session) + errorSection(error, moment) +
                       argumentsSection(error.args, mask) + usersSection(session) + callStackSection() +
                       tablesSection() + environmentSection() + screenSection() + registrySection();
  return mask.apply(std::move(report));
}

}  // namespace gm::session
