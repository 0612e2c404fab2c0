// The customer's checks against the public registers through the customer
// register's keys, with the services played by a local HTTP server: the
// VAT status (Ctrl+F12), VIES (Alt+F12), the account on the white list by
// the service (Alt+R) and by the day's flat file (Alt+P), each with its
// message and its check-log record, a foreign NIP asking nothing, and a
// failed transfer shown and logged as no result.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "customer_fixture.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_register.h"
#include "library/customers/nip_check_print.h"
#include "library/output/print_target.h"
#include "platform/codepage/unicode.h"
#include "library/registers/register_clients.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/fake_regon_service.h"
#include "support/file_contents.h"
#include "support/form_files.h"
#include "support/temp_dir.h"

namespace gm::customers {
namespace {

namespace key = console::key;
using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

// Strips blanks only, as table fields come back padded to their width. For "  A " both the first
// and the last non-blank are at 2, giving length 1; a text of blanks alone gives an empty string.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A record of the log shared by the VAT status and VIES checks; BAZA tells them apart, true for
// the first and false for the second. The -1 is no code expected here, so a result that was not
// read cannot pass for one.
struct NipCheck {
  std::string symbol, user;
  double result = -1;
  bool national = false;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol), f("NR_UZYTK", r.user), f("WYNIK", r.result), f("BAZA", r.national);
  }
};

// A record of the account checks, where the result is the letter T or N instead of a number. WERYF
// holds the service's request id, or "PP-" and the day when the flat file gave the answer.
struct AccountCheck {
  std::string symbol, result, verification, nip, account;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol), f("WYNIK", r.result), f("WERYF", r.verification), f("NIP", r.nip);
    f("NRRACH", r.account);
  }
};

constexpr int kNipLog = 303, kAccountLog = 305;
// The card carries the account with blanks; the request, the flat-file hash and the log use the
// digits alone, so both spellings must stay the same account.
constexpr std::string_view kAccount = "12 3456 7890 1234 5678 9012 3456";
constexpr std::string_view kAccountDigits = "12345678901234567890123456";

class RegisterChecksTest : public test::CustomerTest {
 protected:
  // The customer the keys act on.
  void customerWithNip(std::string nip) {
    // The number is moved out of the captured parameter, so this function serves for one card
    // only.
    customer("A", [&nip](Customer& c) {
      c.nip = std::move(nip);
      c.bankAccount = std::string(kAccount);
    });
  }
  // Every service at a server answering `body`.
  FakeHttpServer& serve(std::string body) {
    // Each call replaces the server, and with it the list of requests. That is why the loops below
    // can expect exactly one request in every pass.
    server_.emplace([body](const HttpExchange&) { return CannedReply{200, body}; });
    // All the services share one address, so the body must suit the service whose key the test
    // presses.
    for (const char* setting : {"WSURLWL", "WSURLVAT", "WSURLVIES"}) set.parameter(setting, xbase::Value(server_->url()));
    return *server_;
  }
  // Runs the register with the key pressed on the first customer.
  void press(int hotKey) {
    // The keys are queued in the order the register takes them: the check itself, Enter for its
    // message, Esc to leave. An ASSERT here ends only this helper, and the calling test goes on.
    keys({hotKey, key::Enter, key::Esc});
    ASSERT_TRUE(runCustomerRegister(console()));
  }
  // Part of a message is enough, and all the messages gathered so far are searched, not only the
  // last one.
  bool said(std::string_view text) const {
    for (const std::string& message : messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<NipCheck> nipChecks() { return set.records<NipCheck>(kNipLog); }
  std::vector<AccountCheck> accountChecks() { return set.records<AccountCheck>(kAccountLog); }

  testing::TempDir work;
  // It must stand after the folder: it is built from the folder's path and is destroyed first,
  // before the folder itself goes.
  testing::CurrentDirectory inWork{work.path()};

 private:
  std::optional<FakeHttpServer> server_;
};

TEST_F(RegisterChecksTest, VatStatusIsShownAndLogged) {
  customerWithNip("526-000-12-46");
  const struct {
    std::string code;
    double logged;
  } cases[] = {{"C", 0}, {"N", 1}, {"I", 2}, {"Z", 7}, {"", 9}};
  for (const auto& c : cases) {
    FakeHttpServer& server =
        serve("<s:Envelope><s:Body><Kod>" + c.code + "</Kod><Komunikat>Odpowied\xC5\xBA</Komunikat></s:Body></s:Envelope>");
    press(key::ctrlF(12));
    EXPECT_TRUE(said(c.code + ";Odpowiedź"));
    ASSERT_EQ(server.requests().size(), 1u);
    // The hyphens of the card's 526-000-12-46 must be gone from the request.
    EXPECT_NE(server.requests()[0].body.find("<ns:NIP>5260001246</ns:NIP>"), std::string::npos);
    ASSERT_FALSE(nipChecks().empty());
    // Every pass adds a record to the same log, so the newest is the last.
    const NipCheck last = nipChecks().back();
    EXPECT_EQ(trimmed(last.symbol), "A");
    EXPECT_EQ(last.result, c.logged) << c.code;
    EXPECT_TRUE(last.national);
    // Compared untrimmed on purpose: the leading blank is part of the stored user number.
    EXPECT_EQ(last.user, " 1");
  }
}

// The blank used for the cut must itself lie within the first 70 characters. After sixty letters,
// " 12345678" puts the next blank at index 69, so 69 characters stay on the first line. One digit
// more moves it to index 70, and the cut falls back to index 60. A text of 75 letters without a
// blank is cut hard, 70 and 5, and one of exactly 70 stays whole. Outer blanks are dropped, and so
// is the blank at the cut.
TEST(NipCheckPrint, LongMessagesAreCutAtTheLastBlankWithinSeventyColumns) {
  const std::string sixty(60, 'a');
  const struct {
    std::string message, first, rest;
  } cases[] = {
      {"  Podmiot jest czynny  ", "Podmiot jest czynny", ""},
      {std::string(70, 'x'), std::string(70, 'x'), ""},
      {sixty + " 12345678 tail", sixty + " 12345678", "tail"},
      {sixty + " 123456789 tail", sixty, "123456789 tail"},
      {sixty + " 1234567890tail", sixty, "1234567890tail"},
      {std::string(75, 'y'), std::string(70, 'y'), "yyyyy"},
  };
  for (const auto& c : cases) {
    const auto [first, rest] = splitCheckMessage(c.message);
    EXPECT_EQ(first, c.first) << c.message;
    EXPECT_EQ(rest, c.rest) << c.message;
  }
}

TEST_F(RegisterChecksTest, VatStatusResultIsPrintedOnTheInstallationsForm) {
  customerWithNip("526-000-12-46");
  set.parameter("DIRINST", xbase::Value(work.path() + "/"));
  // The form is written where DIRINST points. Its fields CWYNIK and CWYNIKCD take the two parts of
  // the split message on rows 2 and 3, between the number on row 1 and the date on row 4.
  testing::writeTestForm(work.path() + "/", "wenip", 80, {{"NIP:", ""}, {"", ""}, {"", ""}, {"Data:", ""}},
                         {{"CPNIP", "", 1, 6}, {"CWYNIK", "", 2, 1}, {"CWYNIKCD", "", 3, 1}, {"DTOS(DDATA)", "", 4, 7}});
  // Long enough to be split: the text up to "zarejestrowany" has 68 characters, and "jako" would
  // run from column 70 to 73, so it opens the second line.
  const std::string message = "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany jako podatnik VAT czynny";
  serve("<Envelope><Body><Kod>C</Kod><Komunikat>" + message + "</Komunikat></Body></Envelope>");
  for (const double print : {0.0, 1.0}) {
    set.parameter("PRNNIP", xbase::Value(print));
    // Each setting prints to a file of its own, NIP0.PRN and NIP1.PRN, so the empty result and the
    // full one cannot mix.
    const std::string printFile = "NIP" + std::to_string(static_cast<int>(print)) + ".PRN";
    ASSERT_TRUE(output::directOutputToFile(printFile, false));
    press(key::ctrlF(12));
    // The output is ended before the file is read, so that everything printed is in it.
    ASSERT_TRUE(output::endOutputToFile());
    // The file is in code page 852, while the expected text is UTF-8.
    const std::string printed = codepage::utf8FromPl852(testing::readFile(work.file(printFile)));
    if (print == 0) {
      EXPECT_EQ(printed, "") << "PRNNIP off prints nothing";
      continue;
    }
    EXPECT_EQ(printed, "\r\nNIP: 5260001246\r\n"
                       "Podmiot o podanym identyfikatorze podatkowym NIP jest zarejestrowany\r\n"
                       "jako podatnik VAT czynny\r\n"
                       "Data: " + xbase::toDtos(xbase::today()) + "\r\n");
  }
}

// The country prefix alone decides: the user is told, no request leaves, and no record is written,
// since nothing was checked.
TEST_F(RegisterChecksTest, ForeignNipIsNotAskedAboutVatStatus) {
  customerWithNip("DE123");
  FakeHttpServer& server = serve("");
  press(key::ctrlF(12));
  EXPECT_TRUE(said("NIP zagraniczny"));
  EXPECT_TRUE(server.requests().empty());
  EXPECT_TRUE(nipChecks().empty());
}

TEST_F(RegisterChecksTest, ViesIsAskedForTheNormalisedNumberAndItsAnswerShownAndLogged) {
  const struct {
    std::string nip, country, number;
  } cases[] = {{"DE123", "DE", "123"}, {"526-000-12-46", "PL", "5260001246"}};
  // The position in the table gives the symbols A0 and A1, so the customers stand in the order of
  // the cases.
  for (const auto& c : cases) customer("A" + std::to_string(&c - cases), [&c](Customer& card) { card.nip = c.nip; });
  for (const auto& c : cases) {
    FakeHttpServer& server = serve("<env:Envelope><env:Body><ns2:valid>false</ns2:valid></env:Body></env:Envelope>");
    // The register opens on the first customer each time, so the case at index n needs n Down
    // keys, queued before those of press(): none for A0, one for A1.
    for (auto down = cases; down != &c; ++down) keys({key::Down});
    press(key::altF(12));
    // The message repeats the number as it stands on the card, hyphens included; only the request
    // carries the normalised form, with PL supplied when the number has no country prefix.
    EXPECT_TRUE(said("NIP w UE: " + c.nip + " jest Niepoprawny")) << c.nip;
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_NE(server.requests()[0].body.find("<urn:countryCode>" + c.country + "</urn:countryCode><urn:vatNumber>" +
                                             c.number + "</urn:vatNumber>"),
              std::string::npos)
        << server.requests()[0].body;
  }
  ASSERT_EQ(nipChecks().size(), std::size(cases));
  // An invalid number is logged as 4, with the flag for the national check off.
  EXPECT_EQ(nipChecks()[0].result, 4);
  EXPECT_FALSE(nipChecks()[0].national);
}

// The account being on the list is not enough: the subject found must have the customer's own NIP.
// The customer is 5260001246 in both cases, and only the NIP in the answer changes.
TEST_F(RegisterChecksTest, AccountOfAnotherNipOnTheWhiteListIsNotTheCustomers) {
  customerWithNip("526-000-12-46");
  const struct {
    std::string nip, message, logged;
  } cases[] = {
      {"5260001246", "Rachunek poprawny", "T"},
      {"1234563218", "Rachunek NIE jest poprawny;", "N"},
  };
  for (const auto& c : cases) {
    FakeHttpServer& server = serve(R"({"result": {"subjects": [{"nip": ")" + c.nip +
                                   R"("}], "requestDateTime": "14-12-2026 10:11:12", "requestId": "req-1"}})");
    press(key::alt('r'));
    EXPECT_TRUE(said(c.message)) << c.nip;
    ASSERT_EQ(server.requests().size(), 1u);
    // The account goes into the path as digits, and the day into the query as yyyy-mm-dd.
    EXPECT_EQ(server.requests()[0].target, "/api/search/bank-account/" + std::string(kAccountDigits) +
                                               "?date=" + xbase::formatDate(xbase::today(), "yyyy-mm-dd"));
    const AccountCheck last = accountChecks().back();
    EXPECT_EQ(last.result, c.logged);
    // The log records the NIP that the service returned, not the card's; in the second case it is
    // 1234563218.
    EXPECT_EQ(trimmed(last.nip), c.nip);
    EXPECT_EQ(trimmed(last.verification), "req-1");
    EXPECT_EQ(trimmed(last.account), kAccountDigits);
  }
}

// GETFROMBL takes the account and, optionally, a day; without the second argument it asks about
// today. One server serves both calls, so the requests pile up and the latest is the one to look
// at.
TEST_F(RegisterChecksTest, WhiteListIsAskedForTheGivenDayOrToday) {
  FakeHttpServer& server = serve(R"({"result": {"subjects": [{"nip": "5260001246"}], "requestId": "req-2"}})");
  const struct {
    xbase::ValueList arguments;
    std::string day;
  } cases[] = {{{xbase::Value(std::string(kAccount)), xbase::Value(xbase::fromDtos("20261201"))}, "2026-12-01"},
               {{xbase::Value(std::string(kAccount))}, xbase::formatDate(xbase::today(), "yyyy-mm-dd")}};
  for (const auto& c : cases) {
    const xbase::Value answer = xbase::functions().call("GETFROMBL", c.arguments);
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().target, "/api/search/bank-account/" + std::string(kAccountDigits) + "?date=" + c.day);
    ASSERT_TRUE(answer.isArray());
    EXPECT_EQ(answer.array().at(0).strOr(""), "5260001246");
  }
}

TEST_F(RegisterChecksTest, AccountIsFoundInTheDaysFlatFile) {
  customerWithNip("526-000-12-46");
  set.parameter("DIRINST", xbase::Value(work.path() + "/"));
  // With no lists for today the check ends in a message and leaves no record, because there was no
  // result to log.
  press(key::alt('p'));
  EXPECT_TRUE(said("Nie znaleziono Pliku Płaskiego"));
  EXPECT_TRUE(accountChecks().empty());

  const std::string day = xbase::toDtos(xbase::today());
  const std::filesystem::path lists = std::filesystem::path(work.path()) / "BL_PP";
  std::filesystem::create_directories(lists);
  testing::writeFile((lists / (day + ".spc")).string(), "[]");
  // The hash is put only in the .spz list while .spc stays empty, so the account is found only if
  // both lists are searched. The hash is made of the day, the NIP and the digits of the account; a
  // list made for another day would not match.
  testing::writeFile((lists / (day + ".spz")).string(),
                     "[\"" + registers::flatFileHash(day, "5260001246", kAccountDigits) + "\"]");
  press(key::alt('p'));
  EXPECT_TRUE(said("Rachunek jest poprawny"));
  ASSERT_EQ(accountChecks().size(), 1u);
  EXPECT_EQ(accountChecks()[0].result, "T");
  EXPECT_EQ(trimmed(accountChecks()[0].verification), "PP-" + day);
}

TEST_F(RegisterChecksTest, FailedTransferIsShownAndLoggedAsNoResult) {
  customerWithNip("526-000-12-46");
  std::string closed;
  {
    // The server lives just long enough to give an address. Once the block ends nobody listens
    // there, so the connection is refused.
    const FakeHttpServer gone([](const HttpExchange&) { return CannedReply{}; });
    closed = gone.url();
  }
  set.parameter("WSURLVAT", xbase::Value(closed));
  // One Enter more than press() queues, which is why that helper is not used here.
  keys({key::ctrlF(12), key::Enter, key::Enter, key::Esc});
  ASSERT_TRUE(runCustomerRegister(console()));
  // Either wording of the connection error is accepted, so the test does not hang on one spelling
  // by the transfer library.
  EXPECT_TRUE(said("Could not connect") || said("Couldn't connect")) << messages().front();
  ASSERT_EQ(nipChecks().size(), 1u);
  // The same 9 as for an answer without a code: the attempt is logged, but as no result.
  EXPECT_EQ(nipChecks()[0].result, 9);
}

// A second view of the customer table, reading the two columns apart from the Customer card used
// elsewhere in the test.
struct HouseAndFlat {
  std::string house, flat;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NRDOMU", r.house), f("NRLOKALU", r.flat);
  }
};

// The card of a customer as the register's company (fake_regon_service.h)
// gives it, without house and flat numbers.
void registerCard(Customer& c) {
  c.nip = "526-000-12-46";
  c.name1 = "FIRMA & SYN SP. Z O.O.";
  c.postalCode = "02-001";
  c.town = "WARSZAWA";
  c.street = "ul. Test";
  // This is the one value with a Polish letter outside ASCII, so it goes through polish(), as does
  // the value it is compared with later.
  c.commune = catalogue::polish("MOKOTÓW");
  c.district = "M. ST. WARSZAWA";
  c.voivodeship = "MAZOWIECKIE";
}

TEST_F(RegisterChecksTest, CardIsComparedWithTheRegon) {
  // The report travels as escaped XML inside the reply, hence &lt; and &gt;. It names the town of
  // the post office but no house or flat, so a card without those numbers agrees with it.
  const std::string reportWithoutNumbers =
      "&lt;praw_adSiedzMiejscowoscPoczty_Nazwa&gt;Warszawa&lt;/praw_adSiedzMiejscowoscPoczty_Nazwa&gt;";
  // The number ending in 47 fails its check digit: the weighted sum of 526000124 is 127, which
  // leaves 6 modulo 11, not 7. Its script can therefore stay empty. The last two cases share one
  // script because the same refusal must show both the service's own text and the BRAK line with
  // the number.
  const struct {
    std::string nip;
    testing::RegonScript script;
    std::string said;
  } cases[] = {
      {"526-000-12-46", {"sid", testing::kRegonSearchFound, reportWithoutNumbers, "", ""},
       "Werfikacja danych klienta w bazie GUS;Dane są zgodne"},
      {"526-000-12-47", {}, "Werfikacja danych klienta w bazie GUS;Niepoprawny NIP:526-000-12-47"},
      {"526-000-12-46", {"sid", "", "", "4", "Nie znaleziono podmiotu"}, "Nie znaleziono podmiotu"},
      {"526-000-12-46", {"sid", "", "", "4", "Nie znaleziono podmiotu"},
       "Werfikacja danych klienta w bazie GUS;BRAK:526-000-12-46"},
  };
  set.parameter("GUSLOG", xbase::Value(""));
  for (const auto& c : cases)
    customer("A" + std::to_string(&c - cases), [&c](Customer& card) {
      registerCard(card);
      card.nip = c.nip;
    });
  for (const auto& c : cases) {
    const FakeHttpServer server([&c](const HttpExchange& r) { return testing::answerAsRegon(c.script, r); });
    set.parameter("WSURLBIRT", xbase::Value(server.url()));
    // All the cards exist from the start, and the Down keys lead to the one at this case's index.
    for (auto down = cases; down != &c; ++down) keys({key::Down});
    keys({key::alt('w'), key::Enter, key::Enter, key::Enter, key::Esc});
    ASSERT_TRUE(runCustomerRegister(console()));
    EXPECT_TRUE(said(c.said)) << c.said;
  }
}

// Only the name on the card differs, and the report adds house 12 and flat 3. Accepting the data
// must write the numbers twice: joined to the street as "12/3", and separately into their own
// columns.
TEST_F(RegisterChecksTest, DifferencesAreInsertedWithTheHouseAndFlatNumbers) {
  const testing::RegonScript script{"sid", testing::kRegonSearchFound, testing::kRegonReport, "", ""};
  const FakeHttpServer server([&script](const HttpExchange& r) { return testing::answerAsRegon(script, r); });
  set.parameter("GUSLOG", xbase::Value(""));
  set.parameter("WSURLBIRT", xbase::Value(server.url()));
  customer("A", [](Customer& card) {
    registerCard(card);
    card.name1 = "INNA NAZWA";
  });
  const std::string differences =
      "Występują różnice; Dane z bazy GUS:;;FIRMA & SYN SP. Z O.O.;;;02-001;Miasto: WARSZAWA;"
      "Ul.: ul. Test 12/3;Gmina: MOKOTÓW;Powiat: M. ST. WARSZAWA;Woj.: MAZOWIECKIE;;Czy wstawić do bazy pobrane dane?";
  // The second Alt+W runs on the card just updated, so its "Dane są zgodne" proves that what was
  // inserted compares equal to the register.
  keys({key::alt('w'), key::Enter, key::Enter, key::alt('w'), key::Enter, key::Esc, key::Esc});
  ASSERT_TRUE(runCustomerRegister(console()));
  const std::vector<std::string> shown = messages();
  // Exactly one, since the second comparison must not find the same differences again.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), differences), 1);
  EXPECT_TRUE(said("Werfikacja danych klienta w bazie GUS;Dane są zgodne")) << "the same as the register after Wstawić";
  const Customer card = customers()[0];
  EXPECT_EQ(trimmed(card.name1), "FIRMA & SYN SP. Z O.O.");
  EXPECT_EQ(trimmed(card.street), "ul. Test 12/3");
  EXPECT_EQ(trimmed(card.commune), catalogue::polish("MOKOTÓW"));
  const std::vector<HouseAndFlat> numbers = set.records<HouseAndFlat>(kCustomersTable);
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(trimmed(numbers[0].house), "12");
  EXPECT_EQ(trimmed(numbers[0].flat), "3");
}

}  // namespace
}  // namespace gm::customers
