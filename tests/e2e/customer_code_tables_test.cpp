// The customer code tables of the code-table menu as the user meets them:
// "2 Ewidencja kodów klientów", where a kind is added, an empty or
// repeated code is refused and deleting a kind clears it in the customers
// that have it; "7 Tabela kodów krajów", where a country is added with its
// code in upper case and changed; "8 Tabela kodów pocztowych", where a
// postal code is typed in the parameters' picture, needs its town, takes
// its voivodeship from a list, and the special function takes the codes of
// the customers.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/customer_record.h"
#include "platform/console/keys.h"
#include "support/data_set_builder.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using catalogue::trimmed;
using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

struct KindRow {
  std::string kind, name;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLRODZAJ", r.kind);
    f("NAZWA", r.name);
  }
};

struct CountryRow {
  std::string code, name;
  bool union_ = false;
  std::string citizenship;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KODKRAJU", r.code);
    f("OPIS", r.name);
    f("UE", r.union_);
    f("OBYW", r.citizenship);
  }
};

struct PostalCodeRow {
  std::string code, town, voivodeship, district, commune;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD_POCZ", r.code);
    f("MIASTO", r.town);
    f("WOJEW", r.voivodeship);
    f("POWIAT", r.district);
    f("GMINA", r.commune);
  }
};

void choose(ProgramRun& run, const char* letter) {
  run.type(letter);
  run.key(Enter);
}

customers::Customer customer(const char* symbol, const char* kind, const char* postalCode = "") {
  customers::Customer c;
  c.symbol = symbol;
  c.name1 = std::string("KLIENT ") + symbol;
  c.kind = kind;
  c.postalCode = postalCode;
  c.town = "KRAKOW";
  c.voivodeship = "MALOPOLSKIE";
  c.district = "KRAKOWSKI";
  c.commune = "KRAKOW";
  return c;
}

class CustomerCodeTablesTest : public ::testing::Test {
 protected:
  // Mode "a" as the administrator: "7 Obsługa kodów", the entry, the keys,
  // then the register, the menus and the work ended.
  std::vector<std::string> inCodeTable(const char* entry, const std::function<void(ProgramRun&)>& keys) {
    ProgramRun run(installation_);
    run.login("ADMIN", installation_.password("ADMIN"));
    for (const char* choice : {"7", entry}) choose(run, choice);
    keys(run);
    for (int i = 0; i < 3; ++i) run.key(Esc);
    run.key(Enter);
    EXPECT_EQ(run.run({"a"}), 0) << run.screenText();
    return run.snapshots();
  }

  template <class Row>
  std::vector<Row> rows(int table) {
    return liveRecords<Row>(installation_.root(), table);
  }

  Installation installation_;
};

TEST_F(CustomerCodeTablesTest, AKindIsAddedAndAnEmptyOrRepeatedCodeIsRefused) {
  inDataSet(installation_.root(), [] { testing::appendRecord(customers::kCustomerKindsTable, KindRow{"H", "HURT"}); });
  const struct {
    const char* typed;
    const char* message;
  } refusals[] = {{"", "Pole nie może być puste"}, {"H", "Duplikat"}};
  for (const auto& c : refusals) {
    const auto shots = inCodeTable("2", [&c](ProgramRun& run) {
      choose(run, "D");
      run.type(c.typed);
      run.key(Enter);
      run.key(kSnapshot);
      run.key(Enter);  // the message
      run.key(Esc);    // the form
    });
    ASSERT_EQ(shots.size(), 1u) << c.typed;
    EXPECT_TRUE(holds(shots[0], c.message)) << shots[0];
    EXPECT_EQ(rows<KindRow>(customers::kCustomerKindsTable).size(), 1u) << c.typed;
  }
  const auto shots = inCodeTable("2", [](ProgramRun& run) {
    run.key(kSnapshot);
    choose(run, "D");
    run.type("d");
    run.key(Enter);
    run.type("DETAL");
    run.key(Enter);
    run.key(Esc);  // no second kind
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "KARTOTEKA KODÓW RODZAJÓW KLIENTÓW")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "KOD KLIENTA    OPIS")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "DETAL")) << shots[1];
  const auto kinds = rows<KindRow>(customers::kCustomerKindsTable);
  ASSERT_EQ(kinds.size(), 2u);
  const auto added = std::find_if(kinds.begin(), kinds.end(), [](const KindRow& k) { return k.kind == "D"; });
  ASSERT_NE(added, kinds.end());
  EXPECT_EQ(trimmed(added->name), "DETAL");
}

TEST_F(CustomerCodeTablesTest, DeletingAKindClearsItInTheCustomersThatHaveIt) {
  inDataSet(installation_.root(), [] {
    testing::appendRecord(customers::kCustomerKindsTable, KindRow{"H", "HURT"});
    for (const char* symbol : {"A1", "A2", "A3"}) testing::appendRecord(customers::kCustomersTable, customer(symbol, "H"));
    testing::appendRecord(customers::kCustomersTable, customer("B1", "D"));
  });
  inCodeTable("2", [](ProgramRun& run) {
    choose(run, "K");
    choose(run, "K");  // "Kasowanie"
  });
  EXPECT_TRUE(rows<KindRow>(customers::kCustomerKindsTable).empty());
  const auto all = rows<customers::Customer>(customers::kCustomersTable);
  ASSERT_EQ(all.size(), 4u);
  for (const auto& c : all) EXPECT_EQ(trimmed(c.kind), trimmed(c.symbol) == "B1" ? "D" : "") << c.symbol;
}

TEST_F(CustomerCodeTablesTest, ACountryIsAddedInUpperCaseAndChanged) {
  const auto shots = inCodeTable("7", [](ProgramRun& run) {
    choose(run, "D");
    run.type("de");
    run.key(Enter);
    run.type("NIEMCY");
    run.key(Enter);
    run.key(PgDn);
    run.key(Esc);  // no second country
    run.key(kSnapshot);
    choose(run, "A");
    run.key(Enter);
    run.type("REPUBLIKA FEDERALNA NIEMIEC");
    run.key(PgDn);
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "TABELA KODÓW KRAJÓW")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "Kod Nazwa")) << shots[0];
  EXPECT_TRUE(holds(shots[0], "DE  NIEMCY")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "REPUBLIKA FEDERALNA NIEMIEC")) << shots[1];
  const auto countries = rows<CountryRow>(customers::kCountriesTable);
  ASSERT_EQ(countries.size(), 1u);
  EXPECT_EQ(countries[0].code, "DE");
  EXPECT_EQ(trimmed(countries[0].name), "REPUBLIKA FEDERALNA NIEMIEC");
}

// A country is typed in its box under the fields' prompts, its UE box
// checked; the search asks the code, the description and the UE box.
TEST_F(CustomerCodeTablesTest, ACountrysFormAndSearchNameTheirFields) {
  const auto shots = inCodeTable("7", [](ProgramRun& run) {
    choose(run, "D");
    run.key(kSnapshot);
    run.type("pl");
    run.key(Enter);
    run.type("POLSKA");
    run.key(Enter);
    run.key(console::key::Space);  // "Kraj UE:"
    run.key(PgDn);
    run.key(Esc);  // no second country
    choose(run, "S");
    run.key(kSnapshot);
    run.key(Esc);
  });
  ASSERT_EQ(shots.size(), 2u);
  for (const char* prompt : {"    Kod:", "  Nazwa:", "Kraj UE:[ ]", "Obywatelstwo:"})
    EXPECT_TRUE(holds(shots[0], prompt)) << prompt << "\n" << shots[0];
  for (const char* prompt : {"Kod kraju:", "Opis:", "  Kraj UE:[ ]"})
    EXPECT_TRUE(holds(shots[1], prompt)) << prompt << "\n" << shots[1];
  const auto countries = rows<CountryRow>(customers::kCountriesTable);
  ASSERT_EQ(countries.size(), 1u);
  EXPECT_EQ(countries[0].code, "PL");
  EXPECT_TRUE(countries[0].union_);
}

TEST_F(CustomerCodeTablesTest, APostalCodeNeedsItsTown) {
  const auto shots = inCodeTable("8", [](ProgramRun& run) {
    choose(run, "D");
    run.type("30001");
    run.key(Enter);
    run.key(Enter);  // no town
    run.key(kSnapshot);
    run.key(Enter);  // the message
    run.type("KRAKOW");
    run.key(PgDn);
    run.key(Esc);  // no second code
    run.key(kSnapshot);
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "Pole nie może być puste")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "Kod        Miasto               Wojew          Powiat         Gmina")) << shots[1];
  const auto codes = rows<PostalCodeRow>(customers::kPostalCodesTable);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(trimmed(codes[0].code), "30-001");
  EXPECT_EQ(trimmed(codes[0].town), "KRAKOW");
}

TEST_F(CustomerCodeTablesTest, APostalCodeIsTypedInThePictureOfTheParametersAndItsVoivodeshipChosen) {
  const auto shots = inCodeTable("8", [](ProgramRun& run) {
    choose(run, "D");
    run.type("31500");  // the picture "##-###" puts the dash
    run.key(Enter);
    run.type("KRAKOW");
    run.key(Enter);
    run.key(console::key::Tab);  // the list of the voivodeships
    run.key(kSnapshot);
    run.key(console::key::Down);
    run.key(console::key::Down);
    run.key(Enter);  // LUBELSKIE
    run.key(kSnapshot);
    run.key(PgDn);
    run.key(Esc);  // no second code
  });
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(holds(shots[0], "KUJAWSKO-POMORSKIE")) << shots[0];
  EXPECT_TRUE(holds(shots[1], "31-500")) << shots[1];
  const auto codes = rows<PostalCodeRow>(customers::kPostalCodesTable);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(trimmed(codes[0].code), "31-500");
  EXPECT_EQ(trimmed(codes[0].town), "KRAKOW");
  EXPECT_EQ(trimmed(codes[0].voivodeship), "LUBELSKIE");
}

TEST_F(CustomerCodeTablesTest, TheSpecialFunctionTakesTheCustomersPostalCodes) {
  inDataSet(installation_.root(), [] {
    // A known code: its district stays, its empty fields are filled.
    testing::appendRecord(customers::kPostalCodesTable, PostalCodeRow{"30-001", "KRAKOW", "", "PODGORSKI", ""});
    testing::appendRecord(customers::kCustomersTable, customer("A1", "", "30-001"));
    testing::appendRecord(customers::kCustomersTable, customer("A2", "", "31-500"));
    testing::appendRecord(customers::kCustomersTable, customer("A3", "", ""));
  });
  const auto shots = inCodeTable("8", [](ProgramRun& run) {
    choose(run, "F");
    run.key(kSnapshot);  // the list shown again
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "31-500")) << "the code taken is listed at once: " << shots[0];
  const auto codes = rows<PostalCodeRow>(customers::kPostalCodesTable);
  ASSERT_EQ(codes.size(), 2u);
  for (const auto& c : codes) {
    EXPECT_EQ(trimmed(c.town), "KRAKOW") << c.code;
    EXPECT_EQ(trimmed(c.voivodeship), "MALOPOLSKIE") << c.code;
    EXPECT_EQ(trimmed(c.district), trimmed(c.code) == "30-001" ? "PODGORSKI" : "KRAKOWSKI") << c.code;
  }
  EXPECT_TRUE(std::any_of(codes.begin(), codes.end(), [](const PostalCodeRow& c) { return trimmed(c.code) == "31-500"; }));
}

}  // namespace
}  // namespace gm::e2e
