// The REGON register's client against a local server playing the BIR
// service: the login session (its id sent with every later request, the
// logout always attempted), the search and the full report read into the
// company record, the service's message stopping a lookup, the test
// environment used without a user key, and the key masked in the copies.
#include <gtest/gtest.h>

#include "library/registers/register_clients.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/fake_regon_service.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

// The answers of one scenario and what the client should make of them.
struct Scenario {
  // Only labels the failed checks; the client never sees it.
  std::string name;
  testing::RegonScript script;
  // The expected problem: either the service's message or a negative number as text. Empty means
  // that a company record is expected.
  std::string problem;
  // The operations in the exact order in which the server must receive them, the closing logout
  // included.
  std::vector<std::string> operations;
};

class RegonClientTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  testing::CurrentDirectory inDir{dir.path()};
};

TEST_F(RegonClientTest, LooksTheCompanyUpInOneSession) {
  // When nothing is found, GetValue is asked twice and the message from the script becomes the
  // problem. A refused login gives "-3" with no search, yet the logout is still sent. A search
  // answer without a type, or one that cannot be read, gives "-4" and no report is requested.
  const Scenario scenarios[] = {
      {"found", {"sid-1", testing::kRegonSearchFound, testing::kRegonReport, "", ""}, "",
       {"Zaloguj", "DaneSzukaj", "GetValue", "DanePobierzPelnyRaport", "GetValue", "Wyloguj"}},
      {"not found", {"sid-1", "", testing::kRegonReport, "4", "Nie znaleziono podmiotu"}, "Nie znaleziono podmiotu",
       {"Zaloguj", "DaneSzukaj", "GetValue", "GetValue", "Wyloguj"}},
      {"login refused", {}, "-3", {"Zaloguj", "Wyloguj"}},
      {"no type", {"sid-1", "&lt;Regon&gt;1&lt;/Regon&gt;", "", "0", ""}, "-4",
       {"Zaloguj", "DaneSzukaj", "GetValue", "Wyloguj"}},
      {"malformed", {"sid-1", "garbage", "", "", ""}, "-4", {"Zaloguj", "DaneSzukaj", "GetValue", "Wyloguj"}},
  };
  for (const Scenario& s : scenarios) {
    // The script is captured by reference, which holds because the server is local to the loop
    // body and ends before the scenario does.
    const FakeHttpServer server([&s](const HttpExchange& request) { return testing::answerAsRegon(s.script, request); });
    RegisterEndpoints at;
    // No user key is set, so the client must use the test address. A request to this production
    // address would never reach the local server, and the list of operations would come out short.
    at.regon = "https://regon.invalid/never";
    at.regonTest = server.url() + "/wsBIR/UslugaBIRzewnPubl.svc";
    const RegonAnswer answer = regonCompany(at, "526<0001246");
    EXPECT_EQ(answer.problem, s.problem) << s.name;
    std::vector<std::string> operations;
    for (const HttpExchange& request : server.requests()) {
      operations.push_back(testing::regonOperation(request));
      EXPECT_EQ(request.target, "/wsBIR/UslugaBIRzewnPubl.svc");
      // The address inside the envelope must repeat the endpoint really used, not a fixed one.
      EXPECT_NE(request.body.find("<wsa:To>" + at.regonTest + "</wsa:To>"), std::string::npos) << s.name;
      EXPECT_EQ(request.header("Content-Type"), "application/soap+xml; charset=utf-8");
      // The operation was added just above, so a size of 1 means the login, which has no session
      // id yet. Every later request carries the id from the script; after a refused login that id
      // is empty, so the logout is expected without one.
      EXPECT_EQ(request.header("Sid"), operations.size() == 1 ? "" : s.script.session) << s.name << " " << operations.back();
    }
    EXPECT_EQ(operations, s.operations) << s.name;
    // A company and a problem exclude each other: exactly one of them is present.
    EXPECT_EQ(answer.company.has_value(), s.problem.empty()) << s.name;
  }
}

TEST_F(RegonClientTest, CompanyRecordTakesTheSearchAndTheReport) {
  const testing::RegonScript script{"sid-2", testing::kRegonSearchFound, testing::kRegonReport, "", ""};
  const FakeHttpServer server([&script](const HttpExchange& request) { return testing::answerAsRegon(script, request); });
  RegisterEndpoints at;
  at.regonTest = server.url();
  const RegonAnswer answer = regonCompany(at, "5260001246");
  ASSERT_TRUE(answer.company);
  // The values are given by position, so adding or moving a field of the record shifts everything
  // after it. The ampersand arrives decoded, \xA2 is the CP852 byte for "ó", and the one empty
  // string is a field left without a value.
  const CompanyRecord expected{"FIRMA & SYN SP. Z O.O.", "FIRMA", "02-001", "Warszawa", "Warszawa", "ul. Test",
                               "12", "3", "Mokot\xA2w", "m. st. Warszawa", "MAZOWIECKIE", "POLSKA", "221234567", "",
                               "biuro@firma.pl", "firma.pl", "012345678"};
  EXPECT_EQ(*answer.company, expected);
  const std::vector<HttpExchange> sent = server.requests();
  // The checks below index up to sent[3], so a shorter list must stop the test here. The order is
  // login, search, GetValue, report.
  ASSERT_GE(sent.size(), 4u);
  EXPECT_NE(sent[1].body.find("<!--Optional:-->\n\r<dat:Nip>5260001246</dat:Nip>\n\r"), std::string::npos);
  // The report request reuses the REGON number from the search answer, and its name is the one
  // regonReportName gives for type "P".
  EXPECT_NE(sent[3].body.find("<ns:pRegon>012345678</ns:pRegon>\n\r<ns:pNazwaRaportu>PublDaneRaportPrawna<"),
            std::string::npos);
  EXPECT_NE(sent[2].body.find("xmlns:ns=\"http://CIS/BIR/2014/07\""), std::string::npos) << "GetValue's namespace";
  EXPECT_EQ(sent.back().header("Sid"), "sid-2");
  // One copy comes from the login and the other from the logout request; the session id must not
  // be readable in either. The mask looked for has five stars, as many as "sid-2" has characters.
  for (const char* copy : {"login.txt", "SetWyloguj.txt"}) {
    const std::string text = testing::readFile(copy);
    EXPECT_EQ(text.find("sid-2"), std::string::npos) << copy << ": the session id is masked\n" << text;
    EXPECT_NE(text.find("*****"), std::string::npos) << copy;
  }
}

TEST_F(RegonClientTest, UserKeySelectsProductionAndIsMaskedInTheCopy) {
  // The empty script refuses the login, so no company comes back. That is enough here, since only
  // the address and the body of the first request matter.
  const FakeHttpServer server([](const HttpExchange& request) { return testing::answerAsRegon({}, request); });
  RegisterEndpoints at;
  at.regon = server.url() + "/prod";
  // With a key set this address must not be used; choosing it would leave the local server without
  // requests and stop the test at the ASSERT below.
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
  // The mask keeps the key's length: 20 characters give 20 stars.
  EXPECT_NE(copy.find("<ns:pKluczUzytkownika>********************</ns:pKluczUzytkownika>"), std::string::npos);
}

// For type "F" the silo chooses the report, and an empty silo gives the general one for a person.
// A type that is not known gives an empty name.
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
