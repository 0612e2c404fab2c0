// Rates in force and conversions on a real rate table: the latest rate not
// after the day, the unit and the kinds, a missing rate asked for (hint,
// storing, declining), conversions that report a missing rate, the
// currency lists and names, the print currency, and the rate table left as
// the caller had it.
#include <gtest/gtest.h>

#include "platform/xbase/clock.h"

#include <deque>

#include "library/catalogue/catalogue_table.h"
#include "library/currencies/currency_service.h"
#include "library/currencies/rate_prompts.h"
#include "library/currencies/rate_table.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"

namespace gm::currencies {
namespace {

using testing::DataSetBuilder;
using xbase::Date;
using xbase::Value;

// Checks rate lookup and conversion through both the C++ interface and the functions registered by
// name, on a data set that starts with one USD rate quoted per 100 units. A lookup takes the
// latest rate not after the day; when there is none, fetchRate turns to the installed RatePrompts
// object. Here that is ScriptedRates, which logs the request and answers from a queue. A rate
// entered this way is stored in the table, so the next lookup finds it without asking.
const Date kJanuary10 = Date::fromYmd(2024, 1, 10);

struct ScriptedRates final : RatePrompts {
  RateAnswer missingRate(const RateRequest& request) override {
    requests.push_back(request);
    // With the queue empty the default answer is returned, so a test that expects no question
    // checks the requests list and not the answers.
    if (answers.empty()) return {};
    RateAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // The rate dialog is always declined; these tests only script the missing-rate question.
  std::optional<double> rateDialog(const RateDialog&) override { return std::nullopt; }

  std::vector<RateRequest> requests;
  std::deque<RateAnswer> answers;
};

class CurrencyTest : public ::testing::Test {
 protected:
  CurrencyTest() {
    // The three figures are buying 4.4, selling 4.6 and average 4.5, all for 100 units, so one
    // dollar is worth 0.045 on average.
    set.rate({"USD", kJanuary10, "1/A", 4.4, 4.6, 4.5, 100});
    setRatePrompts(&prompts);
  }
  // The service is given only a pointer to the fixture's member, so it has to be cleared before
  // that member is destroyed.
  ~CurrencyTest() override { setRatePrompts(nullptr); }

  // For functions whose result is the return value. Those that write into their arguments are
  // called with a span over a vector, so that the test can read the changed values.
  Value call(const char* name, xbase::ValueList args) { return xbase::functions().call(name, std::move(args)); }

  DataSetBuilder set;
  ScriptedRates prompts;
};

TEST_F(CurrencyTest, TheRateInForceIsTheLatestNotAfterTheDay) {
  set.rate({"USD", Date::fromYmd(2024, 1, 20), "2/A", 3.9, 4.1, 4.0, 1});
  set.rate({"EUR", Date::fromYmd(2024, 1, 12), "2/A", 4.3, 4.4, 4.35, 1});
  // 15 January lies between the two USD rates, so the one of the 10th applies: 4.5 / 100 = 0.045.
  // From the 20th on, that day included, the newer rate of 4.0 for one unit takes over.
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2024, 1, 15), RateKind::Average), 0.045);
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2024, 1, 15), RateKind::Selling), 0.046);
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2024, 1, 15), RateKind::Buying), 0.044);
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2024, 1, 20), RateKind::Average), 4.0);
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2024, 2, 1), RateKind::Average), 4.0);
  EXPECT_DOUBLE_EQ(*fetchRate("EUR", Date::fromYmd(2024, 1, 12), RateKind::Average), 4.35);
  EXPECT_TRUE(prompts.requests.empty());
  EXPECT_EQ(recordInForce("USD", Date::fromYmd(2024, 1, 19))->tableNumber.substr(0, 3), "1/A");
  EXPECT_FALSE(recordInForce("GBP", Date::fromYmd(2024, 1, 19)));
  EXPECT_DOUBLE_EQ(call("FRMKURS", {Value("USD"), Value(Date::fromYmd(2024, 1, 15))}).num(), 0.045);
  // 1 January is before the first USD rate, so there is no table number to give and the result is
  // nil.
  EXPECT_TRUE(call("FRMNRTBL", {Value("USD"), Value(Date::fromYmd(2024, 1, 1))}).isNil());
  EXPECT_EQ(call("FRMDATETBL", {Value("USD"), Value(Date::fromYmd(2024, 1, 15))}).date(), kJanuary10);

  Value rate;
  // KURSPOBIERZ writes the rate into the first argument and returns whether one was found. The nil
  // in fourth place selects the average rate.
  std::vector<Value> args{Value(), Value("USD"), Value(Date::fromYmd(2024, 1, 15)), Value()};
  EXPECT_TRUE(xbase::functions().call("KURSPOBIERZ", std::span<Value>(args)).logical());
  EXPECT_DOUBLE_EQ(args[0].num(), 0.045);
}

TEST_F(CurrencyTest, ConversionsReportAMissingRate) {
  // 100 × 0.0001 = 0.01, as 10,000 old zlotys make one new one. The dollar line below gives 100 ×
  // 0.045 = 4.5.
  EXPECT_DOUBLE_EQ(*convert("ZLS", 100, "ZLN", kJanuary10, RateKind::Average), 0.01);
  EXPECT_DOUBLE_EQ(*convert("USD", 100, "ZLN", kJanuary10, RateKind::Average), 4.5);
  EXPECT_DOUBLE_EQ(*convert("USD", 123, "USD", kJanuary10, RateKind::Average), 123);
  EXPECT_EQ(catalogue::openedTable(kRateTable), nullptr) << "the table is closed again";

  EXPECT_FALSE(convert("GBP", 100, "ZLN", kJanuary10, RateKind::Average));
  std::vector<Value> args{Value("GBP"), Value(100), Value("ZLN"), Value(7), Value(kJanuary10)};
  EXPECT_FALSE(xbase::functions().call("WALPOLICZ", std::span<Value>(args)).logical());
  // The 7 passed in is overwritten with 0, so a failed conversion does not leave an old amount
  // behind.
  EXPECT_DOUBLE_EQ(args[3].num(), 0);
  std::vector<Value> fetch{Value(), Value("GBP"), Value(kJanuary10)};
  EXPECT_FALSE(xbase::functions().call("KURSPOBIERZ", std::span<Value>(fetch)).logical());
  // The rate argument is 1.0 even on failure, so only the logical result tells a missing rate from
  // a real rate of 1.
  EXPECT_DOUBLE_EQ(fetch[0].num(), 1.0) << "callers read 1.0 with the false result";
}

TEST_F(CurrencyTest, TheReportsRateIsTodaysUnrounded) {
  set.rate({"EUR", xbase::today(), "3/A", 4.3, 4.5, 4.4, 1});
  EXPECT_DOUBLE_EQ(*todaysReportRate("ZLN", "EUR"), 1 / 4.4);
  // 0.0001 / 4.4 is about 0.0000227; rounding to money or rate decimals would lose most or all of
  // it.
  EXPECT_DOUBLE_EQ(*todaysReportRate("ZLS", "EUR"), 0.0001 / 4.4) << "well below a grosz";
  EXPECT_DOUBLE_EQ(*todaysReportRate("EUR", "ZLN"), 4.4);
  EXPECT_DOUBLE_EQ(*todaysReportRate("EUR", "EUR"), 1);
  EXPECT_FALSE(todaysReportRate("GBP", "ZLN"));
}

TEST_F(CurrencyTest, AMissingRateIsAskedForAndStored) {
  const Date requested = Date::fromYmd(2023, 12, 31);
  // The only stored rate is later than the requested day, so it cannot answer the lookup and the
  // question is asked. The answer has unit 1, which makes the fetched average 4.1.
  prompts.answers.push_back({RateAnswer::Kind::Entered, {"USD", requested, "", 4.0, 4.2, 4.1, 1}});
  EXPECT_DOUBLE_EQ(*fetchRate("USD", requested, RateKind::Average), 4.1);
  ASSERT_EQ(prompts.requests.size(), 1u);
  EXPECT_EQ(prompts.requests[0].text,
            codepage::pl852("UWAGA - brak kursu waluty: USD;na dzień: 23.12.31;;Podaj kursy tej waluty;w stosunku do "
                            "nowego złotego!;(podpowiedz kursów z dnia: 24.01.10)"));
  // The form is still offered the figures of 10 January as a hint, together with their unit of
  // 100.
  EXPECT_DOUBLE_EQ(prompts.requests[0].proposal.average, 4.5);
  EXPECT_DOUBLE_EQ(prompts.requests[0].proposal.unit, 100);
  EXPECT_EQ(set.records<ExchangeRate>(kRateTable).size(), 2u);
  EXPECT_DOUBLE_EQ(*fetchRate("USD", requested, RateKind::Average), 4.1) << "asked once";
  EXPECT_EQ(prompts.requests.size(), 1u);
}

TEST_F(CurrencyTest, AStoredRateReusesADeletedRecord) {
  // Adds a blank second record, which the block below deletes. The entered GBP rate must then take
  // its place, leaving two records with GBP in the second.
  set.rate({});
  {
    // The table is released at the end of the block, before askMissingRate() needs it; the record
    // is locked for the deletion.
    catalogue::TableUse rates(kRateTable, "");
    rates->goTo(2);
    ASSERT_TRUE(rates->lockRecord(2));
    rates->deleteRecord();
    rates->unlockAll();
  }
  prompts.answers.push_back({RateAnswer::Kind::Entered, {"GBP", kJanuary10, "", 5.0, 5.2, 5.1, 1}});
  EXPECT_TRUE(askMissingRate("GBP", kJanuary10));
  const auto all = set.records<ExchangeRate>(kRateTable);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].currency, "GBP");
}

TEST_F(CurrencyTest, DecliningARateRepeatsOrGivesUp) {
  prompts.answers = {{RateAnswer::Kind::Escaped, {}}, {RateAnswer::Kind::Escaped, {}}};
  // Answer 1 is "Powtórz" and 2 is "Zaniechaj". The first Esc leads to a second form and the
  // second one gives up, so there are two requests, two dialogs and no new record.
  set.dialogs().answers = {1, 2};
  EXPECT_FALSE(fetchRate("USD", Date::fromYmd(2023, 12, 31), RateKind::Average));
  EXPECT_EQ(prompts.requests.size(), 2u) << "\"Powtórz\" shows the form again";
  ASSERT_EQ(set.dialogs().shown.size(), 2u);
  EXPECT_EQ(set.dialogs().shown[0].rfind(codepage::pl852("UWAGA - brak kursu spowoduje;przeliczenie na nowe złote"), 0),
            0u);
  EXPECT_EQ(set.dialogs().offered[0], (std::vector<std::string>{codepage::pl852("Powtórz"), "Zaniechaj"}));
  EXPECT_EQ(set.records<ExchangeRate>(kRateTable).size(), 1u);
}

TEST_F(CurrencyTest, TheRateTableIsLeftAsTheCallerHadIt) {
  catalogue::TableUse rates(kRateTable, "");
  ASSERT_TRUE(rates);
  table::WorkAreas& areas = set.context().extension<table::WorkAreas>();
  // The caller has the table open and selected. A lookup must neither close it nor select another
  // area, unlike the case where the service opens the table itself and closes it afterwards.
  areas.select(rates->area());
  EXPECT_TRUE(fetchRate("USD", Date::fromYmd(2024, 1, 15), RateKind::Average));
  EXPECT_EQ(catalogue::openedTable(kRateTable), rates.get());
  EXPECT_EQ(areas.current(), rates->area());
}

TEST_F(CurrencyTest, NamesListsAndThePrintCurrency) {
  // Without currency records the list falls back on the two home currencies. A requested code that
  // is not listed is added at the end with a question mark.
  EXPECT_EQ(currencyList(std::string("XYZ"), false).items,
            (std::vector<std::string>{codepage::pl852("ZLS Stary złoty"), codepage::pl852("ZLN Nowy złoty"), "XYZ ?"}));
  set.currency("EUR", "Euro", "euro").currency("USD", "Dolar USA", "dolar");
  const CurrencyList list = currencyList(std::string("XYZ"), false);
  EXPECT_EQ(list.items, (std::vector<std::string>{"EUR Euro", "USD Dolar USA", "XYZ ?"}));
  EXPECT_EQ(list.codes.back(), "XYZ");
  EXPECT_EQ(list.initial, 1) << "the default currency ZLN is not listed";
  EXPECT_EQ(currencyList(std::nullopt, true).codes, (std::vector<std::string>{"ZLS", "ZLN"}));
  // The initial position counts from 1: ZLN is second in this list of home currencies, which
  // leaves out the stored EUR and USD.
  EXPECT_EQ(currencyList(std::nullopt, true).initial, 2);
  EXPECT_EQ(currencyName("USD"), "dolar");
  EXPECT_EQ(currencyName("QQQ"), "QQQ");

  // Setting the print currency returns the previous one, hence ZLN here; the call without
  // arguments then reads back EUR.
  EXPECT_EQ(call("WALWYDRUKU", {Value("EUR")}).str(), "ZLN");
  EXPECT_EQ(call("WALWYDRUKU", {}).str(), "EUR");
  EXPECT_EQ(call("WALDOKUMENTU", {Value(Date::fromYmd(1994, 12, 31))}).str(), "ZLS");
  EXPECT_EQ(call("WALDOKUMENTU", {}).str(), "ZLN");
  set.rate({"EUR", kJanuary10, "", 4.3, 4.5, 4.4, 1});
  // EUR is still the print currency from the calls above, and the 4.4 passed in equals its stored
  // average, so the amount stays 100. The fourth argument comes back true.
  std::vector<Value> args{Value(100), Value(4.4), Value(kJanuary10), Value()};
  EXPECT_DOUBLE_EQ(xbase::functions().call("WARTDOKUMENTU", std::span<Value>(args)).num(), 100);
  EXPECT_TRUE(args[3].logical());
}

}  // namespace
}  // namespace gm::currencies
