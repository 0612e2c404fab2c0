/*
 * Looks up one company by its NIP in the BIR service as a chain of blocking SOAP exchanges: log
 * in, search, fetch the full report, log out. A session object carries the address, the key and,
 * after login, the session id that later exchanges send along. Search and report are each followed
 * by a question for the service's own message, so a refusal is noticed although the transfer
 * succeeded. A failed step ends the lookup with its reason in one shared text, and the record is
 * handed out only after both answers were read.
 */
#include <optional>
#include <vector>

#include "library/registers/exchange_text.h"
#include "library/registers/http_client.h"
#include "library/registers/register_clients.h"
#include "library/registers/soap_text.h"

namespace gm::registers {
namespace {

constexpr std::string_view kRegonTestKey = "pqrst67890pqrst67890";
constexpr std::string_view kPublicNamespace = "http://CIS/BIR/PUBL/2014/07";
constexpr std::string_view kCommonNamespace = "http://CIS/BIR/2014/07";

// One login session of the BIR service; every request is a new transfer
// carrying the session id once there is one.
class RegonSession {
 public:
  // An empty key switches address and key together, so the test key goes only to the test address
  // and the installation's own key to the regular one.
  explicit RegonSession(const RegisterEndpoints& at)
      : url_(at.regonKey.empty() ? at.regonTest : at.regon),
        key_(at.regonKey.empty() ? std::string(kRegonTestKey) : at.regonKey) {}

  bool login() {
    const std::optional<std::string> answer =
        execute("Zaloguj", "<ns:Zaloguj>\n\r<ns:pKluczUzytkownika>" + xmlEscaped(key_) +
                               "</ns:pKluczUzytkownika>\n\r</ns:Zaloguj>",
                "SetZaloguj.txt", "login.txt");
    if (!answer) return false;
    // execute() reads session_ to decide on the Sid header, so the login itself goes without one.
    // An answer lacking the id counts as a failed login.
    session_ = textBetween(*answer, "<ZalogujResult>", "</ZalogujResult>");
    if (session_.empty()) problem = "-3";
    return !session_.empty();
  }

  void logout() {
    execute("Wyloguj", "<ns:Wyloguj>\n\r<ns:pIdentyfikatorSesji>" + xmlEscaped(session_) +
                           "</ns:pIdentyfikatorSesji>\n\r</ns:Wyloguj>",
            "SetWyloguj.txt", "logout.txt");
  }

  // DaneSzukaj and the full report into `company`.
  bool lookUp(std::string_view nip, CompanyRecord& company) {
    std::string search = "<ns:DaneSzukaj>\n\r<ns:pParametryWyszukiwania>\n\r";
    for (std::string_view tag : {"Krs", "Krsy", "Nip", "Nipy", "Regon", "Regony14zn", "Regony9zn"}) {
      const std::string value = tag == "Nip" ? xmlEscaped(nip) : std::string();
      search += "<!--Optional:-->\n\r<dat:" + std::string(tag) + ">" + value + "</dat:" + std::string(tag) + ">\n\r";
    }
    search += "</ns:pParametryWyszukiwania>\n\r</ns:DaneSzukaj>";
    const std::optional<std::string> found = dataRequest("DaneSzukaj", search, "SetDaneSzukaj.txt", "DaneSzukaj.txt");
    if (!found) return false;
    // Slots count from 0, so Regon at 16 is value 17 of the record. This table and kReport fill
    // the 17 slots between them, none twice.
    static constexpr std::pair<std::string_view, int> kFound[] = {
        {"Regon", 16}, {"Nazwa", 0}, {"Wojewodztwo", 10}, {"Powiat", 9},
        {"Gmina", 8},  {"Miejscowosc", 4}, {"KodPocztowy", 2}, {"Ulica", 5}};
    // The found data is XML escaped inside the XML answer, hence marks spelled with entities in
    // place of angle brackets.
    for (const auto& [tag, slot] : kFound) company[static_cast<std::size_t>(slot)] = escapedText(*found, std::string(tag) + "&gt;", "&lt;/" + std::string(tag));
    const std::string type = textBetween(*found, "Typ&gt;", "&lt;/Typ");
    if (type.empty()) return fail("-4");
    // An absent silo element is an error, an empty one is not: regonReportName() reads it as 0 for
    // a type beginning with F.
    if (found->find("SilosID&gt;") == std::string::npos) return fail("-5");
    const std::string silo = textBetween(*found, "SilosID&gt;", "&lt;/SilosID");
    // Needs the REGON number that the search has just put into slot 16.
    const std::optional<std::string> report = dataRequest(
        "DanePobierzPelnyRaport",
        "<ns:DanePobierzPelnyRaport>\n\r<ns:pRegon>" + xmlEscaped(company[16]) + "</ns:pRegon>\n\r<ns:pNazwaRaportu>" +
            regonReportName(type, silo) + "</ns:pNazwaRaportu>\n\r</ns:DanePobierzPelnyRaport>",
        "SetPelnyRaport.txt", "PelnyRaport.txt");
    if (!report) return false;
    static constexpr std::pair<std::string_view, int> kReport[] = {
        {"nazwaSkrocona", 1}, {"adSiedzKraj_Nazwa", 11}, {"adSiedzMiejscowoscPoczty_Nazwa", 3},
        {"adSiedzNumerNieruchomosci", 6}, {"adSiedzNumerLokalu", 7}, {"numerTelefonu", 12}, {"numerFaksu", 13},
        {"adresEmail", 14}, {"adresStronyinternetowej", 15}};
    for (const auto& [tag, slot] : kReport) company[static_cast<std::size_t>(slot)] = escapedElementText(*report, tag);
    return true;
  }

  std::string problem;  // a transfer's text, the service's message or a code

 private:
  bool fail(std::string code) {
    problem = std::move(code);
    return false;
  }

  // A data request followed by the service's message about it; the
  // answer when the service had nothing to say.
  std::optional<std::string> dataRequest(std::string_view operation, const std::string& body,
                                         const std::string& requestCopy, const std::string& answerCopy) {
    std::optional<std::string> answer = execute(operation, body, requestCopy, answerCopy);
    if (!answer) return std::nullopt;
    // Asked directly after the request it concerns. When this exchange itself fails, the answer
    // already in hand is dropped and problem holds the transfer's text.
    const std::optional<std::string> code = value("KomunikatKod");
    if (!code) return std::nullopt;
    if (!code->empty() && *code != "0") {
      const std::optional<std::string> text = value("KomunikatTresc");
      // The message text is preferred; the code stands in when the text is empty or could not be
      // fetched, and then also replaces the transfer's text.
      problem = text && !text->empty() ? *text : *code;
      return std::nullopt;
    }
    return answer;
  }

  std::optional<std::string> value(std::string_view parameter) {
    const std::optional<std::string> answer =
        execute("GetValue", "<ns:GetValue>\n\r<ns:pNazwaParametru>" + std::string(parameter) +
                                "</ns:pNazwaParametru>\n\r</ns:GetValue>",
                "SetGetValue.txt", "GetValue.txt", kCommonNamespace);
    if (!answer) return std::nullopt;
    return elementText(*answer, "GetValueResult");
  }

  std::optional<std::string> execute(std::string_view operation, const std::string& body,
                                     const std::string& requestCopy, const std::string& answerCopy,
                                     std::string_view ns = kPublicNamespace) {
    // Zaloguj becomes kPublicNamespace followed by "/IUslugaBIRzewnPubl/Zaloguj"; GetValue, which
    // passes kCommonNamespace, gets "/IUslugaBIR/GetValue" after that one.
    const std::string action = std::string(ns) + (ns == kPublicNamespace ? "/IUslugaBIRzewnPubl/" : "/IUslugaBIR/") +
                               std::string(operation);
    const std::string envelope =
        "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\" xmlns:ns=\"" + std::string(ns) +
        "\" xmlns:dat=\"" + std::string(kPublicNamespace) + "/DataContract\">\n\r"
        "<soap:Header xmlns:wsa=\"http://www.w3.org/2005/08/addressing\">\n\r<wsa:To>" + xmlEscaped(url_) +
        "</wsa:To>\n\r<wsa:Action>" + action + "</wsa:Action>\n\r</soap:Header>\n\r<soap:Body>\n\r" + body +
        "\n\r</soap:Body>\n\r</soap:Envelope>\n\r";
    // Written before the transfer, so the request is copied even when no answer comes.
    writeExchangeCopy(requestCopy, envelope, {key_, session_});
    std::vector<std::string> headers{"Content-Type: application/soap+xml; charset=utf-8"};
    if (!session_.empty()) headers.push_back("Sid: " + session_);
    const HttpReply reply = httpTransfer({url_, std::move(headers), envelope, true});
    if (!reply.ok()) {
      problem = reply.problem;
      return std::nullopt;
    }
    // The session id is a secret as the key is, from the login's answer on.
    const std::string session = session_.empty() ? textBetween(reply.body, "<ZalogujResult>", "</ZalogujResult>") : session_;
    writeExchangeCopy(answerCopy, reply.body, {key_, session});
    return reply.body;
  }

  std::string url_, key_, session_;
};

}  // namespace

std::string regonReportName(std::string_view type, std::string_view silo) {
  if (type.starts_with("F")) {
    static constexpr std::string_view kNatural[] = {
        "PublDaneRaportFizycznaOsoba", "PublDaneRaportDzialalnoscFizycznejCeidg",
        "PublDaneRaportDzialalnoscFizycznejRolnicza", "PublDaneRaportDzialalnoscFizycznejPozostala",
        "PublDaneRaportDzialalnoscFizycznejWKrupgn"};
    // The silo digit is the index, an empty silo counting as 0: "1" gives the Ceidg report. A
    // character below "0" wraps to a huge unsigned value and fails the bound, and "12" fails the
    // length test though its first digit would fit; both give an empty name.
    const std::size_t index = silo.empty() ? 0 : static_cast<std::size_t>(silo.front() - '0');
    return silo.size() <= 1 && index < std::size(kNatural) ? std::string(kNatural[index]) : std::string();
  }
  if (type == "LF") return "PublDaneRaportLokalnaFizycznej";
  if (type == "P") return "PublDaneRaportPrawna";
  if (type == "LP") return "PublDaneRaportLokalnaPrawnej";
  return {};
}

RegonAnswer regonCompany(const RegisterEndpoints& at, std::string_view nip) {
  RegonSession session(at);
  RegonAnswer answer;
  CompanyRecord company;
  // The record is copied out only when both steps succeed; a lookup that fails midway may already
  // have filled some slots.
  if (session.login() && session.lookUp(nip, company)) answer.company = company;
  // Taken before logging out, since a failed logout writes its own text into problem and would
  // spoil a good answer.
  answer.problem = session.problem;
  session.logout();
  return answer;
}

}  // namespace gm::registers
