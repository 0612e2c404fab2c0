// The customer card's code fields and the keys around the card, through the
// customer register on the headless console: the country code checked
// against the countries (known, added through the country form, refused
// without the right), the postal code completing the place (known, added
// in its dialog, not looked up without the right, for a foreign customer or
// with MKLKPK off), the branch code added or refused when MKLKBR asks for
// known codes, the lists of the country and branch fields, the search
// by a fragment of any name line (Shift+F12) with its temporary index
// erased, and the personal-data consent switched and printed (Shift+F11).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "customer_fixture.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_register.h"
#include "library/output/print_target.h"
#include "library/session/session_user.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "support/current_directory.h"
#include "support/file_contents.h"
#include "support/form_files.h"

namespace gm::customers {
namespace {

namespace key = console::key;
using catalogue::trimmed;
using xbase::Value;

// The same field list serves to seed the table and to read it back through countries(), so a
// column name is written in one place.
struct CountryRow {
  std::string code, name;
  bool member = false;
  std::string citizenship;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODKRAJU", r.code), f("OPIS", r.name), f("UE", r.member), f("OBYW", r.citizenship);
  }
};

// The place fields are seeded in small letters and expected in capitals on the customer, which
// tells a completed place from a copied one.
struct PostalCodeRow {
  std::string code, town, voivodeship, district, commune;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD_POCZ", r.code), f("MIASTO", r.town), f("WOJEW", r.voivodeship), f("POWIAT", r.district);
    f("GMINA", r.commune);
  }
};

struct BranchRow {
  std::string code, description;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("BRANZA", r.code), f("OPIS", r.description);
  }
};

// Fields after the symbol, in the order of the add form.
constexpr int kBranch = 4, kCountryCode = 9, kPostalCode = 11;

class CustomerCodeFieldsTest : public test::CustomerTest {
 protected:
  // The counts in the case tables start from these rows: two countries, one postal code and one
  // branch.
  CustomerCodeFieldsTest() {
    set.append(kCountriesTable, CountryRow{"PL", "POLSKA", true, "POLSKIE"});
    set.append(kCountriesTable, CountryRow{"DE", "NIEMCY", true, "NIEMIECKIE"});
    set.append(kPostalCodesTable, PostalCodeRow{"30-001", "Krakow", "malopolskie", "krakowski", "Krakow"});
    set.append(kBranchesTable, BranchRow{"HAN", "HANDEL HURTOWY"});
  }

  bool run() { return runCustomerRegister(console()); }
  // Queues keys and runs nothing. The form is left on the first field after the symbol, from which
  // forward() and the field constants count.
  void addCustomer(std::string_view symbol) {
    keys({'d', key::Enter});
    type(symbol);
    keys({key::Enter});
  }
  // One Enter leaves one field, so the argument is the number of fields to pass and not the number
  // of the target.
  void forward(int fields) {
    for (int i = 0; i < fields; ++i) keys({key::Enter});
  }
  // From the country code (just left) on to the postal code.
  void toPostalCode() { forward(kPostalCode - kCountryCode - 1); }
  // A lower digit means more rights: in these tests 1 may add codes, 2 may not, and 5 may not
  // switch the consent. The level stays for the next run, so each case sets its own.
  void asUserOfLevel(char level) { session::UserSession::current().user.levels = std::string(25, level); }
  // Looks for a fragment in the messages collected since the test began, so an earlier case's
  // message would satisfy it too.
  bool said(std::string_view text) const {
    for (const std::string& message : messages())
      if (message.find(text) != std::string::npos) return true;
    return false;
  }
  // How many times the question was put so far.
  long asked(const std::string& question) const {
    // The vector is held in a variable because begin and end must come from the same one.
    const std::vector<std::string> told = messages();
    return std::count(told.begin(), told.end(), question);
  }
  long questions_ = 0;  // the postal-code questions expected so far
  std::vector<CountryRow> countries() { return set.records<CountryRow>(kCountriesTable); }
  std::vector<PostalCodeRow> postalCodes() { return set.records<PostalCodeRow>(kPostalCodesTable); }
};

TEST_F(CustomerCodeFieldsTest, CountryCodesAreCheckedAgainstTheCountries) {
  // The cases share one set of tables and build on each other: the countries stay at 2 until the
  // last case adds the third. A case that stores a customer gives its code; the others leave the
  // code empty.
  const struct {
    const char* name;
    char level;
    const char* typed;
    std::vector<int> after;  // keys after the code
    const char* code;        // the customer's, "" when it was not added
    const char* country;
    std::size_t countries;
    const char* message;
  } cases[] = {
      {"known", '1', "de", {}, "DE", "NIEMCY", 2, ""},
      {"refused without the right", '2', "xx", {key::Enter, key::Esc}, "", "", 2, "Brak takiego kodu kraju!"},
      {"not added when the user says no", '1', "fr", {key::Right, key::Enter, key::Esc}, "", "", 2,
       "Brak kodu kraju! Czy dopisać?"},
      {"added through the country form", '1', "cz", {key::Enter, key::Enter}, "CZ", "CZECHY", 3,
       "Brak kodu kraju! Czy dopisać?"},
  };
  // Customers written so far in the whole test: 1 after the known code, still 1 after the two
  // refusals, 2 after CZ.
  std::size_t added = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asUserOfLevel(c.level);
    addCustomer(std::string("K") + c.typed);
    forward(kCountryCode);
    type(c.typed);  // two letters fill the field, which is left then
    // In the refusal Enter closes the message. In the answer no, Right moves to the second button
    // before Enter. Esc then gives the card up without writing.
    for (const int k : c.after) script().push(k);
    if (std::string(c.code) == "CZ") {  // the country form: its name, then written
      type("CZECHY");
      keys({key::PgDn});
    }
    if (*c.code != '\0') keys({key::PgDn, key::Esc});  // written, no second customer
    // The last Esc leaves the register, without which run() would not return.
    keys({key::Esc});
    ASSERT_TRUE(run());
    const std::vector<Customer> all = customers();
    if (*c.code != '\0') ++added;
    // An assertion and not an expectation, since all.back() below needs a customer to be there.
    ASSERT_EQ(all.size(), added);
    if (*c.code != '\0') {
      EXPECT_EQ(all.back().countryCode, c.code);
      EXPECT_EQ(trimmed(all.back().country), c.country);
    }
    EXPECT_EQ(countries().size(), c.countries);
    // An empty message means that the case makes no claim about messages, not that none was shown.
    if (*c.message != '\0') {
      EXPECT_TRUE(said(c.message));
    }
  }
  EXPECT_EQ(trimmed(countries().back().name), "CZECHY");
}

TEST_F(CustomerCodeFieldsTest, APolishPostalCodeCompletesThePlace) {
  // The rows run in order on the same table. The code 26600 is unknown in the second case, the
  // third adds it, and the count stays at 2 from then on.
  const struct {
    const char* name;
    char level;
    const char* country;  // typed over "PL"; "" keeps it
    bool checked;         // MKLKPK
    const char* typed;
    bool added;           // through the dialog
    const char* town;
    const char* district;
    std::size_t codes;
  } cases[] = {
      {"known", '1', "", true, "30001", false, "KRAKOW", "KRAKOWSKI", 1},
      {"unknown without the right", '2', "", true, "26600", false, "", "", 1},
      {"added in the dialog", '1', "", true, "26600", true, "RADOM", "RADOMSKI", 2},
      {"of a foreign customer", '1', "de", true, "30001", false, "", "", 2},
      {"with the check off", '1', "", false, "30001", false, "", "", 2},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asUserOfLevel(c.level);
    set.parameter("MKLKPK", c.checked);
    addCustomer("K" + std::to_string(++number));
    forward(kCountryCode);
    // Keeping the code PL takes an Enter to leave the field, while a typed code leaves it by
    // itself. Both ways end on the next field, and toPostalCode() then needs 11 - 9 - 1 = 1 Enter.
    if (*c.country == '\0') keys({key::Enter});
    type(c.country);  // two letters fill the field, which is left then
    toPostalCode();
    type(c.typed);  // so do the five digits of a postal code
    // Between the town and the district one more field is passed, hence the two Enters; PgDn
    // writes the dialog.
    if (c.added) {  // "TAK", then the town and the district
      keys({key::Enter});
      type("radom");
      keys({key::Enter, key::Enter});
      type("radomski");
      keys({key::PgDn});
    }
    // The snapshot comes before PgDn, while the completed card is still on the screen. The first
    // Esc drops the next customer's card and the second leaves the register.
    keys({kSnapshot, key::PgDn, key::Esc, key::Esc});
    ASSERT_TRUE(run());
    ASSERT_EQ(customers().size(), static_cast<std::size_t>(number));
    const Customer added = customers().back();
    // The postal code is stored in each case, even when it is unknown or not looked up; what
    // differs is whether the place is filled.
    EXPECT_NE(trimmed(added.postalCode), "");
    EXPECT_EQ(trimmed(added.town), c.town);
    EXPECT_EQ(trimmed(added.district), c.district);
    EXPECT_EQ(postalCodes().size(), c.codes);
    if (std::string(c.town) == "KRAKOW") {
      EXPECT_EQ(trimmed(added.voivodeship), "MALOPOLSKIE");
      EXPECT_NE(snapshots().back().find("KRAKOWSKI"), std::string::npos) << snapshots().back();
    }
    // Messages pile up over the cases, so the expected count is a running total: 0, 0, 1, 1, 1.
    // The exact match also shows that the question is not put without the right, for a foreign
    // customer or with the check off.
    if (c.added) ++questions_;
    EXPECT_EQ(asked("Brak kodu pocztowego! Czy dopisać?"), questions_);
  }
  EXPECT_EQ(trimmed(postalCodes().back().town), "RADOM");
}

TEST_F(CustomerCodeFieldsTest, TheListsOfTheCountryAndBranchFieldsFillThem) {
  addCustomer("L");
  forward(kBranch);
  keys({key::Tab, kSnapshot, key::Enter, key::Enter});  // the branch list, HAN chosen and the field left
  // The branch field has been left already, so 9 - 4 - 1 = 4 Enters reach the country code.
  forward(kCountryCode - kBranch - 1);
  // Enter takes the row the list opens on, which is DE although PL was written first and is the
  // preset of a new card. The second Enter leaves the field, and the snapshot shows the card
  // again.
  keys({key::Tab, kSnapshot, key::Enter, key::Enter, kSnapshot, key::PgDn, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(customers().size(), 1u);
  EXPECT_EQ(trimmed(customers()[0].branch), "HAN");
  EXPECT_EQ(customers()[0].countryCode, "DE");
  EXPECT_EQ(trimmed(customers()[0].country), "NIEMCY");
  ASSERT_EQ(snapshots().size(), 3u);
  EXPECT_NE(snapshots()[0].find("HAN    HANDEL HURTOWY"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[1].find("DE  NIEMCY"), std::string::npos) << snapshots()[1];
  // The mark UE comes from the logical field of the country's row.
  EXPECT_NE(snapshots()[1].find(" UE"), std::string::npos) << snapshots()[1];
  // The third snapshot is of the card itself, so the branch's description is shown beside its code
  // and not just in the list.
  EXPECT_NE(snapshots()[2].find("HANDEL HURTOWY"), std::string::npos) << snapshots()[2];
}

TEST_F(CustomerCodeFieldsTest, CheckedBranchesAddAnUnknownCodeOrRefuseIt) {
  // With MKLKBR at N an unknown code is stored and the table keeps its one row. With T it is
  // refused or offered for adding, depending on the level, and the two messages differ in the
  // question at their end.
  const struct {
    const char* name;
    const char* checked;  // MKLKBR
    char level;
    const char* typed;
    std::vector<int> after;  // keys after the code
    const char* branch;      // the customer's, "" when it was not added
    std::size_t branches;
    const char* message;
  } cases[] = {
      {"known", "T", '2', "HAN", {}, "HAN", 1, ""},
      {"any code while unchecked", "N", '2', "XYZ", {}, "XYZ", 1, ""},
      {"refused without the right", "T", '2', "PRO", {key::Enter, key::Esc}, "", 1, "Brak symbolu PRO w tabeli BRANŻ"},
      {"not added when the user says no", "T", '1', "PRO", {key::Right, key::Enter, key::Esc}, "", 1,
       "Brak symbolu PRO w tabeli BRANŻ.;Dopisać ten symbol ?"},
      {"added with its description", "T", '1', "USL", {key::Enter}, "USL", 2,
       "Brak symbolu USL w tabeli BRANŻ.;Dopisać ten symbol ?"},
  };
  std::size_t added = 0;
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    asUserOfLevel(c.level);
    set.parameter("MKLKBR", std::string(c.checked));
    addCustomer("B" + std::to_string(++number));
    forward(kBranch);
    type(c.typed);
    // The branch code does not fill its field as a country code does, so Enter has to leave it and
    // set off the check.
    keys({key::Enter});
    for (const int k : c.after) script().push(k);
    // Adding a branch asks for the description alone, as the code is already known from the field.
    if (std::string(c.branch) == "USL") {  // the description asked
      type("USLUGI");
      keys({key::Enter});
    }
    if (*c.branch != '\0') keys({key::PgDn, key::Esc});  // written, no second customer
    keys({key::Esc});
    ASSERT_TRUE(run());
    if (*c.branch != '\0') ++added;
    ASSERT_EQ(customers().size(), added);
    if (*c.branch != '\0') {
      EXPECT_EQ(trimmed(customers().back().branch), c.branch);
    }
    // Read anew in each case, since the fifth one adds a row: the count goes from 1 to 2 there.
    const std::vector<BranchRow> branches = set.records<BranchRow>(kBranchesTable);
    ASSERT_EQ(branches.size(), c.branches);
    if (*c.message != '\0') {
      EXPECT_TRUE(said(c.message));
    }
  }
  EXPECT_EQ(trimmed(set.records<BranchRow>(kBranchesTable).back().description), "USLUGI");
}

TEST_F(CustomerCodeFieldsTest, ANameFragmentFindsTheCustomerByAnyNameLine) {
  customer("ALFA", [](Customer& c) { c.name1 = "Alfa sp. z o.o."; });
  // The word searched for stands in the second name line of this customer alone, so a search of
  // the first line would find nothing.
  customer("BETA", [](Customer& c) { c.name1 = "Beta"; c.name2 = "Zielona Dolina"; });
  customer("GAMMA", [](Customer& c) { c.name1 = "Gamma"; });
  keys({key::shiftF(12)});
  type("zielona");
  // Enter starts the search and the first snapshot takes the found list. The next Enter chooses
  // the row, and the second snapshot shows where the register stands.
  keys({key::Enter, kSnapshot, key::Enter, kSnapshot});
  keys({key::shiftF(12)});
  type("nikt");
  // Nothing matches, so the Enter after the snapshot has no row to choose. The register must stay
  // on BETA, where the first search left it.
  keys({key::Enter, kSnapshot, key::Enter, kSnapshot, key::Esc});
  ASSERT_TRUE(run());
  ASSERT_EQ(snapshots().size(), 4u);
  EXPECT_NE(snapshots()[0].find("Nazwa klienta zawiera: ZIELONA"), std::string::npos) << snapshots()[0];
  // The list shows the name lines joined by a blank, while the heading repeats the fragment in
  // capitals.
  EXPECT_NE(snapshots()[0].find("BETA            Beta Zielona Dolina"), std::string::npos) << snapshots()[0];
  EXPECT_EQ(snapshots()[0].find("ALFA            Alfa"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[1].find("Symbol: BETA"), std::string::npos) << snapshots()[1];
  EXPECT_NE(snapshots()[2].find("Brak pozycji."), std::string::npos) << snapshots()[2];
  EXPECT_NE(snapshots()[3].find("Symbol: BETA"), std::string::npos) << snapshots()[3];
  // Walked after the register has closed: no index whose name begins with klcz may be left in the
  // data directory by either search, the empty one included.
  for (const auto& entry : std::filesystem::directory_iterator(set.root(), std::filesystem::directory_options::none))
    EXPECT_EQ(entry.path().extension().string() == ".ntx" && entry.path().filename().string().rfind("klcz", 0) == 0,
              false)
        << entry.path();
}

TEST_F(CustomerCodeFieldsTest, TheConsentIsSwitchedWithItsDate) {
  customer("OS");
  // The dialog opens on its first button, so two Rights reach the third, which switches the
  // consent and returns to the register.
  keys({key::shiftF(11), kSnapshot, key::Right, key::Right, key::Enter});  // "Zgoda"
  // Opened again to see the changed text and button; one Esc closes the dialog and the other the
  // register.
  keys({key::shiftF(11), kSnapshot, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  EXPECT_TRUE(customers()[0].consent);
  EXPECT_EQ(customers()[0].consentDate, xbase::today());
  ASSERT_EQ(snapshots().size(), 2u);
  EXPECT_NE(snapshots()[0].find("Nie wyrażam zgody"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[0].find("na przetwarzanie danych osobowych"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[0].find("Powrót  Wydruk  Zgoda"), std::string::npos) << snapshots()[0];
  EXPECT_NE(snapshots()[1].find("Wyrażam zgodę"), std::string::npos) << snapshots()[1];
  EXPECT_NE(snapshots()[1].find("Powrót  Wydruk  Sprzeciw"), std::string::npos) << snapshots()[1];

  // The third button keeps its place and changes its meaning with the state, so the same keys now
  // withdraw the consent and clear its date.
  keys({key::shiftF(11), key::Right, key::Right, key::Enter, key::Esc});  // "Sprzeciw"
  ASSERT_TRUE(run());
  EXPECT_FALSE(customers()[0].consent);
  EXPECT_TRUE(customers()[0].consentDate.empty());

  asUserOfLevel('5');  // only "Powrót" and "Wydruk": the third button is not there
  keys({key::shiftF(11), kSnapshot, key::Esc, key::Esc});
  ASSERT_TRUE(run());
  // Snapshots of the earlier runs are still in the list, so the newest is taken from its end.
  EXPECT_NE(snapshots().back().find("Powrót  Wydruk"), std::string::npos) << snapshots().back();
  // The consent was withdrawn above, so the button that would stand here is Zgoda and not
  // Sprzeciw.
  EXPECT_EQ(snapshots().back().find("Wydruk  Zgoda"), std::string::npos) << snapshots().back();
}

TEST_F(CustomerCodeFieldsTest, TheConsentFormIsPrintedWithDatesOfFourDigitYears) {
  customer("OS", [](Customer& c) {
    c.consent = true;
    c.consentDate = xbase::Date::fromYmd(2024, 3, 5);
  });
  const std::string folder = set.root() + "/FORMY/";
  std::filesystem::create_directories(folder);
  // The form is looked up through the directory of its class, so the class must point at the
  // folder before the consent is printed.
  catalogue::catalogueState().classDirectories.set("ZR_FFA", folder);
  // The numbers are row and column. The label "Klient: " takes 8 characters, so the name starts at
  // column 9.
  testing::writeTestForm(folder, "ZGODA", 40, {{"Klient:", ""}, {"", ""}},
                         {{"KLIENT", "", 1, 9}, {"ZGODATXT", "", 2, 1}, {"DATZGO", "", 2, 25}});
  // The output file has a relative name; making the data directory current puts it where the test
  // reads it back.
  const testing::CurrentDirectory here(set.root());
  ASSERT_TRUE(output::directOutputToFile("ZGODA.PRN", false));
  keys({key::shiftF(11), key::Right, key::Enter, key::Esc});  // "Wydruk"
  ASSERT_TRUE(run());
  // The output has to be ended before the file is read, so that what was printed is in it.
  ASSERT_TRUE(output::endOutputToFile());
  const std::string printed = testing::readFile(set.root() + "/ZGODA.PRN");
  EXPECT_NE(printed.find("Klient: OS"), std::string::npos) << printed;
  // Four blanks, 13 characters of text and seven blanks make 24, which puts the date at column 25
  // as the form asks.
  EXPECT_NE(printed.find(catalogue::polish("    Wyrażam zgodę       2024.03.05")), std::string::npos) << printed;
  // The year is printed with four digits while the session's format still has two, so printing
  // must not leave a changed setting behind.
  EXPECT_EQ(xbase::context().settings.dateFormat, "yy.mm.dd");
}

}  // namespace
}  // namespace gm::customers
