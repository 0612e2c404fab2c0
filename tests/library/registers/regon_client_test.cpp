// The REGON register's client against a local server playing the BIR
// service: the login session (its id sent with every later request, the
// logout always attempted), the search and the full report read into the
// company record, the service's message stopping a lookup, the test
// environment used without a user key, and the key masked in the copies.
#include <gtest/gtest.h>

#include <map>

#include "library/registers/register_clients.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

std::string operationOf(const HttpExchange& request) {
  const std::size_t open = request.body.find("<wsa:Action>"), close = request.body.find("</wsa:Action>");
  if (open == std::string::npos || close == std::string::npos) return {};
  const std::string action = request.body.substr(open + 12, close - open - 12);
  return action.substr(action.rfind('/') + 1);
}

std::string parameterOf(const HttpExchange& request) {
  const std::size_t open = request.body.find("<ns:pNazwaParametru>");
  return open == std::string::npos ? std::string() : request.body.substr(open + 20, request.body.find('<', open + 1) - open - 20);
}

std::string envelope(std::string_view operation, std::string_view result) {
  return "--uuid\r\nContent-Type: application/xop+xml\r\n\r\n<s:Envelope><s:Body><" + std::string(operation) +
         "Response><" + std::string(operation) + "Result>" + std::string(result) + "</" + std::string(operation) +
         "Result></" + std::string(operation) + "Response></s:Body></s:Envelope>\r\n--uuid--";
}

const std::string kSearchFound =
    "&lt;root&gt;&lt;dane&gt;&lt;Regon&gt;012345678&lt;/Regon&gt;&lt;Nazwa&gt;FIRMA &amp;amp; SYN SP. Z O.O."
    "&lt;/Nazwa&gt;&lt;Wojewodztwo&gt;MAZOWIECKIE&lt;/Wojewodztwo&gt;&lt;Powiat&gt;m. st. Warszawa&lt;/Powiat&gt;"
    "&lt;Gmina&gt;Mokot\xC3\xB3w&lt;/Gmina&gt;&lt;Miejscowosc&gt;Warszawa&lt;/Miejscowosc&gt;&lt;KodPocztowy&gt;"
    "02-001&lt;/KodPocztowy&gt;&lt;Ulica&gt;ul. Test&lt;/Ulica&gt;&lt;Typ&gt;P&lt;/Typ&gt;&lt;SilosID&gt;6"
    "&lt;/SilosID&gt;&lt;/dane&gt;&lt;/root&gt;";
const std::string kReport =
    "&lt;root&gt;&lt;dane&gt;&lt;praw_nazwaSkrocona&gt;FIRMA&lt;/praw_nazwaSkrocona&gt;"
    "&lt;praw_adSiedzKraj_Nazwa&gt;POLSKA&lt;/praw_adSiedzKraj_Nazwa&gt;&lt;praw_adSiedzMiejscowoscPoczty_Nazwa&gt;"
    "Warszawa&lt;/praw_adSiedzMiejscowoscPoczty_Nazwa&gt;&lt;praw_adSiedzNumerNieruchomosci&gt;12&lt;/"
    "praw_adSiedzNumerNieruchomosci&gt;&lt;praw_adSiedzNumerLokalu&gt;3&lt;/praw_adSiedzNumerLokalu&gt;"
    "&lt;praw_numerTelefonu&gt;221234567&lt;/praw_numerTelefonu&gt;&lt;praw_numerFaksu&gt;&lt;/praw_numerFaksu&gt;"
    "&lt;praw_adresEmail&gt;biuro@firma.pl&lt;/praw_adresEmail&gt;&lt;praw_adresStronyinternetowej&gt;firma.pl"
    "&lt;/praw_adresStronyinternetowej&gt;&lt;/dane&gt;&lt;/root&gt;";

// The service's answers by operation (GetValue by its parameter).
struct Scenario {
  std::string name, session, search, code, text;
  std::string problem;
  std::vector<std::string> operations;
};

class RegonClientTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::CurrentDirectory inDir{dir.path()};
};

TEST_F(RegonClientTest, LooksTheCompanyUpInOneSession) {
  const Scenario scenarios[] = {
      {"found", "sid-1", kSearchFound, "", "", "",
       {"Zaloguj", "DaneSzukaj", "GetValue", "DanePobierzPelnyRaport", "GetValue", "Wyloguj"}},
      {"not found", "sid-1", "", "4", "Nie znaleziono podmiotu", "Nie znaleziono podmiotu",
       {"Zaloguj", "DaneSzukaj", "GetValue", "GetValue", "Wyloguj"}},
      {"login refused", "", "", "", "", "-3", {"Zaloguj", "Wyloguj"}},
      {"no type", "sid-1", "&lt;Regon&gt;1&lt;/Regon&gt;", "0", "", "-4",
       {"Zaloguj", "DaneSzukaj", "GetValue", "Wyloguj"}},
      {"malformed", "sid-1", "garbage", "", "", "-4", {"Zaloguj", "DaneSzukaj", "GetValue", "Wyloguj"}},
  };
  for (const Scenario& s : scenarios) {
    const FakeHttpServer server([&s](const HttpExchange& request) {
      const std::string operation = operationOf(request);
      if (operation == "Zaloguj") return CannedReply{200, envelope(operation, s.session)};
      if (operation == "DaneSzukaj") return CannedReply{200, envelope(operation, s.search)};
      if (operation == "DanePobierzPelnyRaport") return CannedReply{200, envelope(operation, kReport)};
      if (operation == "GetValue")
        return CannedReply{200, envelope(operation, parameterOf(request) == "KomunikatKod" ? s.code : s.text)};
      return CannedReply{200, envelope(operation, "true")};
    });
    RegisterEndpoints at;
    at.regon = "https://regon.invalid/never";
    at.regonTest = server.url() + "/wsBIR/UslugaBIRzewnPubl.svc";
    const RegonAnswer answer = regonCompany(at, "526<0001246");
    EXPECT_EQ(answer.problem, s.problem) << s.name;
    std::vector<std::string> operations;
    for (const HttpExchange& request : server.requests()) {
      operations.push_back(operationOf(request));
      EXPECT_EQ(request.target, "/wsBIR/UslugaBIRzewnPubl.svc");
      EXPECT_NE(request.body.find("<wsa:To>" + at.regonTest + "</wsa:To>"), std::string::npos) << s.name;
      EXPECT_EQ(request.header("Content-Type"), "application/soap+xml; charset=utf-8");
      EXPECT_EQ(request.header("Sid"), operations.size() == 1 ? "" : s.session) << s.name << " " << operations.back();
    }
    EXPECT_EQ(operations, s.operations) << s.name;
    EXPECT_EQ(answer.company.has_value(), s.problem.empty()) << s.name;
  }
}

TEST_F(RegonClientTest, CompanyRecordTakesTheSearchAndTheReport) {
  const FakeHttpServer server([](const HttpExchange& request) {
    const std::string operation = operationOf(request);
    if (operation == "Zaloguj") return CannedReply{200, envelope(operation, "sid-2")};
    if (operation == "DaneSzukaj") return CannedReply{200, envelope(operation, kSearchFound)};
    if (operation == "DanePobierzPelnyRaport") return CannedReply{200, envelope(operation, kReport)};
    return CannedReply{200, envelope(operation, "")};
  });
  RegisterEndpoints at;
  at.regonTest = server.url();
  const RegonAnswer answer = regonCompany(at, "5260001246");
  ASSERT_TRUE(answer.company);
  const CompanyRecord expected{"FIRMA & SYN SP. Z O.O.", "FIRMA", "02-001", "Warszawa", "Warszawa", "ul. Test",
                               "12", "3", "Mokot\xA2w", "m. st. Warszawa", "MAZOWIECKIE", "POLSKA", "221234567", "",
                               "biuro@firma.pl", "firma.pl", "012345678"};
  EXPECT_EQ(*answer.company, expected);
  const std::vector<HttpExchange> sent = server.requests();
  ASSERT_GE(sent.size(), 4u);
  EXPECT_NE(sent[1].body.find("<!--Optional:-->\n\r<dat:Nip>5260001246</dat:Nip>\n\r"), std::string::npos);
  EXPECT_NE(sent[3].body.find("<ns:pRegon>012345678</ns:pRegon>\n\r<ns:pNazwaRaportu>PublDaneRaportPrawna<"),
            std::string::npos);
  EXPECT_NE(sent[2].body.find("xmlns:ns=\"http://CIS/BIR/2014/07\""), std::string::npos) << "GetValue's namespace";
}

TEST_F(RegonClientTest, UserKeySelectsProductionAndIsMaskedInTheCopy) {
  const FakeHttpServer server([](const HttpExchange& request) {
    return CannedReply{200, envelope(operationOf(request), "")};
  });
  RegisterEndpoints at;
  at.regon = server.url() + "/prod";
  at.regonTest = "https://regon.invalid/test";
  at.regonKey = "7c1d3f09e6b2a54d8f03";
  EXPECT_FALSE(regonCompany(at, "5260001246").company);
  const std::vector<HttpExchange> sent = server.requests();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].target, "/prod");
  EXPECT_NE(sent[0].body.find("<ns:pKluczUzytkownika>7c1d3f09e6b2a54d8f03</ns:pKluczUzytkownika>"),
            std::string::npos);
  const std::string copy = testing::readFile("SetZaloguj.txt");
  EXPECT_EQ(copy.find("7c1d3f09e6b2a54d8f03"), std::string::npos);
  EXPECT_NE(copy.find("<ns:pKluczUzytkownika>********************</ns:pKluczUzytkownika>"), std::string::npos);
}

TEST(RegonReport, NameFollowsTypeAndSilo) {
  const struct {
    std::string_view type, silo, name;
  } cases[] = {
      {"F", "", "PublDaneRaportFizycznaOsoba"},
      {"F", "1", "PublDaneRaportDzialalnoscFizycznejCeidg"},
      {"F", "4", "PublDaneRaportDzialalnoscFizycznejWKrupgn"},
      {"LF", "1", "PublDaneRaportLokalnaFizycznej"},
      {"P", "6", "PublDaneRaportPrawna"},
      {"LP", "6", "PublDaneRaportLokalnaPrawnej"},
      {"X", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(regonReportName(c.type, c.silo), c.name) << c.type << c.silo;
}

}  // namespace
}  // namespace gm::registers
