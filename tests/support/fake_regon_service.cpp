/*
 * Answers SOAP requests of the REGON service from a script. The operation name taken from the
 * request's action selects the scripted text and also names the response elements wrapped around
 * it. Requests are searched as plain text rather than parsed as XML, so the tag prefixes must
 * match exactly. The functions keep no state, and neither the session nor the search criteria are
 * checked.
 */
#include "support/fake_regon_service.h"

namespace gm::testing {
namespace {

// The result is inserted unchanged, so XML inside it must already be escaped. For "GetValue" the
// elements are GetValueResponse and, within it, GetValueResult.
std::string envelope(std::string_view operation, std::string_view result) {
  return "--uuid\r\nContent-Type: application/xop+xml\r\n\r\n<s:Envelope><s:Body><" + std::string(operation) +
         "Response><" + std::string(operation) + "Result>" + std::string(result) + "</" + std::string(operation) +
         "Result></" + std::string(operation) + "Response></s:Body></s:Envelope>\r\n--uuid--";
}

std::string parameterOf(const HttpExchange& request) {
  const std::string open = "<ns:pNazwaParametru>";
  // A request without the parameter gives an empty string, which GetValue answers with the message
  // text.
  const std::size_t at = request.body.find(open);
  if (at == std::string::npos) return {};
  const std::size_t from = at + open.size();
  return request.body.substr(from, request.body.find('<', from) - from);
}

}  // namespace

// The inner document is escaped once as a whole, so an ampersand in its data is escaped twice:
// "&amp;amp;" becomes "&amp;" when the result is read, and "&" when the inner XML is parsed. The
// two bytes in "Mokot\xC3\xB3w" are the UTF-8 form of "ó".
const std::string kRegonSearchFound =
    "&lt;root&gt;&lt;dane&gt;&lt;Regon&gt;012345678&lt;/Regon&gt;&lt;Nazwa&gt;FIRMA &amp;amp; SYN SP. Z O.O."
    "&lt;/Nazwa&gt;&lt;Wojewodztwo&gt;MAZOWIECKIE&lt;/Wojewodztwo&gt;&lt;Powiat&gt;m. st. Warszawa&lt;/Powiat&gt;"
    "&lt;Gmina&gt;Mokot\xC3\xB3w&lt;/Gmina&gt;&lt;Miejscowosc&gt;Warszawa&lt;/Miejscowosc&gt;&lt;KodPocztowy&gt;"
    "02-001&lt;/KodPocztowy&gt;&lt;Ulica&gt;ul. Test&lt;/Ulica&gt;&lt;Typ&gt;P&lt;/Typ&gt;&lt;SilosID&gt;6"
    "&lt;/SilosID&gt;&lt;/dane&gt;&lt;/root&gt;";
// The building and flat numbers, 12 and 3, appear only here, not in the search result. The fax
// element is present but empty, which exercises a reader's handling of a blank field.
const std::string kRegonReport =
    "&lt;root&gt;&lt;dane&gt;&lt;praw_nazwaSkrocona&gt;FIRMA&lt;/praw_nazwaSkrocona&gt;"
    "&lt;praw_adSiedzKraj_Nazwa&gt;POLSKA&lt;/praw_adSiedzKraj_Nazwa&gt;&lt;praw_adSiedzMiejscowoscPoczty_Nazwa&gt;"
    "Warszawa&lt;/praw_adSiedzMiejscowoscPoczty_Nazwa&gt;&lt;praw_adSiedzNumerNieruchomosci&gt;12&lt;/"
    "praw_adSiedzNumerNieruchomosci&gt;&lt;praw_adSiedzNumerLokalu&gt;3&lt;/praw_adSiedzNumerLokalu&gt;"
    "&lt;praw_numerTelefonu&gt;221234567&lt;/praw_numerTelefonu&gt;&lt;praw_numerFaksu&gt;&lt;/praw_numerFaksu&gt;"
    "&lt;praw_adresEmail&gt;biuro@firma.pl&lt;/praw_adresEmail&gt;&lt;praw_adresStronyinternetowej&gt;firma.pl"
    "&lt;/praw_adresStronyinternetowej&gt;&lt;/dane&gt;&lt;/root&gt;";

std::string regonOperation(const HttpExchange& request) {
  const std::string open = "<wsa:Action>";
  const std::size_t at = request.body.find(open), close = request.body.find("</wsa:Action>");
  if (at == std::string::npos || close == std::string::npos) return {};
  const std::string action = request.body.substr(at + open.size(), close - at - open.size());
  // An action ending in "/Zaloguj" gives "Zaloguj". Without a slash rfind returns npos, and adding
  // 1 wraps it to 0, so the whole action is returned.
  return action.substr(action.rfind('/') + 1);
}

CannedReply answerAsRegon(const RegonScript& script, const HttpExchange& request) {
  const std::string operation = regonOperation(request);
  if (operation == "Zaloguj") return {200, envelope(operation, script.session)};
  if (operation == "DaneSzukaj") return {200, envelope(operation, script.search)};
  if (operation == "DanePobierzPelnyRaport") return {200, envelope(operation, script.report)};
  // Only "KomunikatKod" gets the code; any other parameter gets the text.
  if (operation == "GetValue")
    return {200, envelope(operation, parameterOf(request) == "KomunikatKod" ? script.code : script.text)};
  // Operations not named above are answered "true" with status 200, so an unexpected call does not
  // show up as an error.
  return {200, envelope(operation, "true")};
}

}  // namespace gm::testing
