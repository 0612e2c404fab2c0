// The REGON register's BIR service as a test server plays it (with
// fake_http_server.h): each request's operation read from its WS-Addressing
// action, and answered from a script (the session id of the login, the
// escaped results of the search and the full report, the message code and
// text GetValue gives), each answer in a multipart envelope as the service
// sends it.
#pragma once

#include <string>

#include "support/fake_http_server.h"

namespace gm::testing {

struct RegonScript {
  std::string session, search, report, code, text;
};

// The last segment of the request's wsa:Action ("Zaloguj", "GetValue" ...).
std::string regonOperation(const HttpExchange& request);

CannedReply answerAsRegon(const RegonScript& script, const HttpExchange& request);

// A search result and a full report of one legal person, escaped as the
// service gives them: REGON 012345678, "FIRMA &amp; SYN SP. Z O.O.",
// 02-001 Warszawa, "ul. Test" 12/3, Mokotów, m. st. Warszawa, MAZOWIECKIE.
extern const std::string kRegonSearchFound;
extern const std::string kRegonReport;

}  // namespace gm::testing
