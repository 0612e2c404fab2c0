// The missing-rate form and the rate dialog on the headless console: the
// message with the hint, the proposed rates, the checks of the unit and
// the day, the rate stored from the form, the session's key handlers put
// back, and READKURS's recomputed rate.
#include <gtest/gtest.h>

#include <memory>

#include "app/program_functions.h"
#include "library/currencies/currency_service.h"
#include "library/currencies/rate_table.h"
#include "library/screen/colour_roles.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "support/data_set_builder.h"

namespace gm::currencies {
namespace {

namespace key = console::key;
using xbase::Date;
using xbase::Value;

// Runs the real missing-rate form and rate dialog on a console without a display, fed from a queue
// of keys. The whole queue has to be filled before the call under test, because that call returns
// only when the form is finished. This marker key stands in the queue like any other; on reaching
// it the backend runs the fixture's callback, which saves the screen while the form is still open.
// The tests then compare that picture, the returned rate and the stored records.
constexpr int kSnapshot = console::HeadlessBackend::kMarker;

class RateFormTest : public ::testing::Test {
 protected:
  RateFormTest() : console_(std::make_unique<console::HeadlessBackend>()) {
    app::registerProgramFunctions();
    screen::buildColourRoles(screen::kDefaultColourSlots);
    // The only stored rate is later than the days the tests ask for, so each lookup of USD opens
    // the form.
    set.rate({"USD", Date::fromYmd(2024, 1, 10), "1/A", 4.4, 4.6, 4.5, 100});
    script().onMarker([this] { snapshot = screenText(); });
  }

  void keys(std::initializer_list<int> codes) {
    for (int c : codes) script().push(c);
  }
  void type(const std::string& text) { script().pushText(text); }
  // The cast holds because the constructor always gives the console a HeadlessBackend.
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }
  std::string screenText() const {
    std::string text;
    for (int r = 0; r < console::Screen::kRows; ++r) text += console_.screen().rowUtf8(r) + "\n";
    return text;
  }
  // Searches the last saved picture and not the live screen, so a test must queue kSnapshot first.
  bool shows(const std::string& utf8) const { return snapshot.find(utf8) != std::string::npos; }

  testing::DataSetBuilder set;
  console::Console console_;
  console::ConsoleScope scope_{console_};
  std::string snapshot;
};

TEST_F(RateFormTest, TheFormProposesTheOldestRateAndStoresWhatIsTyped) {
  // The five Enters accept the date, the three rates and the unit as proposed. The proposal takes
  // its figures from 10 January but the requested day as its date, so 4.5 / 100 = 0.045 is stored
  // for 31 December.
  keys({kSnapshot, key::Enter, key::Enter, key::Enter, key::Enter, key::Enter});
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2023, 12, 31), RateKind::Average), 0.045);
  EXPECT_TRUE(shows("UWAGA - brak kursu waluty: USD")) << snapshot;
  EXPECT_TRUE(shows("na dzień: 23.12.31")) << snapshot;
  EXPECT_TRUE(shows("(podpowiedz kursów z dnia: 24.01.10)")) << snapshot;
  EXPECT_TRUE(shows("kurs sprzedaży:      4.6000")) << snapshot;
  EXPECT_TRUE(shows("jednostka:   100")) << snapshot;
  const auto rates = set.records<ExchangeRate>(kRateTable);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[1].date, Date::fromYmd(2023, 12, 31));
}

TEST_F(RateFormTest, AWrongUnitAndALaterDayAreRefused) {
  // 5 January 2024 is after the requested day and is refused with the first dialog; 1 December
  // 2023 is accepted, since a rate from an earlier day is still in force.
  type("240105");  // a typed-out date ends the field by itself
  keys({key::Home});
  type("231201");
  keys({key::Enter, key::Enter, key::Enter});
  // A unit of 5 brings the second dialog. Home and Ctrl+Y then empty the field, and 10 gives 4.5 /
  // 10 = 0.45.
  type("5");
  keys({key::Enter, key::Home, key::CtrlY});
  type("10");
  keys({key::Enter});
  EXPECT_DOUBLE_EQ(*fetchRate("USD", Date::fromYmd(2023, 12, 31), RateKind::Average), 0.45);
  const auto& shown = set.dialogs().shown;
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].rfind(codepage::pl852("Kurs musi obowiązywać na dzień 23.12.31"), 0), 0u);
  EXPECT_EQ(shown[1],
            codepage::pl852("Wprowadzono złą jednostkę! Jednostka może mieć wartość 1,10,100,1000,10000."));
  EXPECT_EQ(set.records<ExchangeRate>(kRateTable).at(1).date, Date::fromYmd(2023, 12, 1));
}

TEST_F(RateFormTest, TheSessionsKeyHandlersComeBack) {
  int pressed = 0;
  console_.keyboard().bind(key::f(5), [&](int) { ++pressed; });
  keys({key::f(5), key::Esc});
  // Esc leaves the form, and the second choice in the dialog that follows gives up instead of
  // showing the form again.
  set.dialogs().answers = {2};
  EXPECT_FALSE(fetchRate("USD", Date::fromYmd(2023, 12, 31), RateKind::Average));
  EXPECT_EQ(pressed, 0) << "not run inside the form";
  ASSERT_TRUE(console_.keyboard().binding(key::f(5)));
  // Calls the restored handler directly: the count going from 0 to 1 shows that it is the
  // session's own handler and not merely some binding.
  console_.keyboard().binding(key::f(5))(key::f(5));
  EXPECT_EQ(pressed, 1);
}

TEST_F(RateFormTest, TheRateDialogDividesByTheUnit) {
  // The second argument is the rate to start from and the first receives the result. With 100
  // typed as the unit, 4.5 / 100 = 0.045 is shown before the last Enter confirms it.
  std::vector<Value> args{Value(0.0), Value(4.5), Value(), Value()};
  type("100");
  keys({key::Enter, kSnapshot, key::Enter});
  EXPECT_TRUE(xbase::functions().call("READKURS", std::span<Value>(args)).logical());
  EXPECT_TRUE(shows("Po przeliczeniu:       0.04500000")) << snapshot;
  EXPECT_DOUBLE_EQ(args[0].num(), 0.045);
  keys({key::Esc});
  // After Esc the function returns false and leaves the caller's value alone; 7.0 differs from the
  // earlier result, so a stray write would show.
  args[0] = Value(7.0);
  EXPECT_FALSE(xbase::functions().call("READKURS", std::span<Value>(args)).logical());
  EXPECT_DOUBLE_EQ(args[0].num(), 7.0);
}

TEST_F(RateFormTest, ThePrintCurrencyIsShownBelowTheMenuRow) {
  xbase::functions().call("WALWYDRUKU", xbase::ValueList{Value("EUR")});
  xbase::functions().call("DISPWALWYDRUKU", xbase::ValueList{});
  const std::string row = console_.screen().rowUtf8(3);
  // The label fills columns 67 to 77 of row 3, counted from 0, and the two columns up to the right
  // edge stay blank.
  EXPECT_EQ(row.substr(67, 11), "Waluta: EUR");
  EXPECT_EQ(row.substr(78), "  ");
}

}  // namespace
}  // namespace gm::currencies
