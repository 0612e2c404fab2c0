// The chooser of an account from the accounting module's chart through the
// headless console: the list with names and balances at the accounting
// month, the search in account and in name order, the accounting
// module's parameter file read apart from the session's variables, and a
// chart that is not there.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "library/customers/account_chooser.h"
#include "library/session/module_identity.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/native/mem_file_io.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::customers {
namespace {

namespace key = console::key;
using xbase::Value;

// One row of the chart as the tests write it. It holds just the amounts the balance tests use,
// while chart() declares all the month columns. The columns WN are added to a balance and the
// columns MA are taken from it.
struct ChartAccount {
  std::string account, name;
  double openingDebit = 0, openingCredit = 0, debit1 = 0, credit1 = 0, debit3 = 0, debit4 = 0, debit13 = 0;
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KONTO", r.account);
    f("NAZWA", r.name);
    f("BOWN", r.openingDebit);
    f("BOMA", r.openingCredit);
    f("WN01", r.debit1);
    f("MA01", r.credit1);
    f("WN03", r.debit3);
    f("WN04", r.debit4);
    f("WN13", r.debit13);
  }
};

class AccountChooserTest : public test::CustomerTest {
 protected:
  // The session starts with a picture and a month that differ from those accountingFile() is given
  // (12 against 3), so a test can tell which of the two sources was read.
  AccountChooserTest() {
    set.parameter("MEMWAR", "99999.99");
    set.parameter("MEMMM", 12.0);
  }

  // The chart, with the fields the accounting module gives it.
  void chart(std::initializer_list<ChartAccount> accounts) {
    table::FieldList fields{{"KONTO", 'C', 13, 0}, {"NAZWA", 'C', 80, 0}, {"BOWN", 'N', 17, 2}, {"BOMA", 'N', 17, 2}};
    // Adds WN01 to WN13 and then MA01 to MA13, 26 columns. The zero before a one-digit month is
    // needed for the names to match those in ChartAccount::fields.
    for (const char* side : {"WN", "MA"})
      for (int month = 1; month <= 13; ++month)
        fields.push_back({side + std::string(month < 10 ? "0" : "") + std::to_string(month), 'N', 17, 2});
    // The table comes into being here and not in the constructor, so a test that never calls
    // chart() runs without one; NoChartNoChoice depends on that.
    table::WorkAreas::createTable(fileOf("01_BA1", "KSO.DBF"), fields);
    for (ChartAccount account : accounts) {
      // The literals in this source are UTF-8 and the table holds code page 852, so the name is
      // converted on the loop's own copy before it is stored.
      account.name = codepage::pl852(account.name);
      set.append(kChartTable, account);
    }
  }

  static std::string fileOf(std::string_view dataClass, std::string_view name) {
    return catalogue::hostFile(catalogue::catalogueState().classDirectories.directoryOf(dataClass), name);
  }

  // The accounting module's parameter file: its picture and month, and a
  // parameter the warehouse module holds too.
  void accountingFile(std::string_view picture, double month) {
    xbase::MemvarStore& memvars = xbase::context().memvars;
    // Copies of the session's values are taken first, because the declarations below put the
    // accounting values under the same names.
    const Value picture0 = *memvars.find("MEMWAR"), month0 = *memvars.find("MEMMM");
    memvars.declarePrivate("MEMWAR", Value(picture));
    memvars.declarePrivate("MEMMM", Value(month));
    memvars.declarePrivate("MEMOMC", Value(6.0));
    // The mask MEM* picks the variables by name, so the accounting values must be in place at this
    // moment. They go back to the session's values just after.
    ASSERT_TRUE(native::saveMemFile(fileOf("00_FIN", "fkmem.mem"), {"MEM*"}));
    memvars.declarePrivate("MEMWAR", picture0);
    memvars.declarePrivate("MEMMM", month0);
    // Left at 2 while the file holds 6, so a reader that let the file's variables into the session
    // would be seen.
    memvars.declarePrivate("MEMOMC", Value(2.0));
  }

  std::optional<std::string> choose(std::string_view start = "") {
    return chooseAccount(console(), start, true);
  }
};

TEST_F(AccountChooserTest, BalancesAtTheAccountingMonthInItsPicture) {
  // Kasa has 1000 in WN04 and in WN13, both after month 3. Counting either would show 1019 or 2019
  // instead of 19.00.
  chart({{"100", "Kasa", 10, 2, 5, 1, 7, 1000, 1000},
         {"201-01", "Rozrachunki z odbiorcami krajowymi - należności bieżące i przeterminowane"}});
  accountingFile("@Z 999,999.99", 3);
  // The keys are queued before choose() runs and are consumed in order, so the snapshot shows the
  // list before the search moves it.
  keys({kSnapshot});
  type("20");
  keys({key::Enter});
  EXPECT_EQ(choose(), "201-01");
  ASSERT_EQ(snapshots().size(), 1u);
  const std::string& screen = snapshots()[0];
  EXPECT_NE(screen.find("Kolumna       Nazwa"), std::string::npos) << screen;
  EXPECT_NE(screen.find("100           Kasa"), std::string::npos) << screen;
  EXPECT_NE(screen.find("         19.00"), std::string::npos) << screen;  // 10 - 2 + 5 - 1 + 7
  // The name is longer than its column and ends in three dots. The account has no amounts, and the
  // @Z picture prints a zero as blanks, so nothing stands before the frame.
  EXPECT_NE(screen.find("Rozrachunki z odbiorcami krajowymi - należnośc...           │"), std::string::npos) << screen;
  // The guillemets mark the column being searched, the account at first; TabSearchesByName expects
  // them on the name.
  EXPECT_NE(screen.find("»Konto«"), std::string::npos);
  // The session keeps the warehouse module's own values.
  EXPECT_EQ(xbase::context().memvars.find("MEMWAR")->str(), "99999.99");
  EXPECT_EQ(xbase::context().memvars.find("MEMMM")->num(), 12);
  EXPECT_EQ(xbase::context().memvars.find("MEMOMC")->num(), 2);
}

TEST_F(AccountChooserTest, WithoutTheAccountingParametersEveryMonthCounts) {
  chart({{"100", "Kasa", 10, 2, 5, 1, 7, 1000, 1000}});
  // No accountingFile() call here, so the month falls back to 13 and the picture to the session's
  // own. The session's month 12 is not used.
  const AccountingParameters parameters = accountingParameters();
  EXPECT_EQ(parameters.month, 13);
  EXPECT_EQ(parameters.picture, "99999.99");
  keys({kSnapshot, key::Esc});
  EXPECT_FALSE(choose());
  // With month 13 both thousands count: 10 - 2 + 5 - 1 + 7 + 1000 + 1000 = 2019.
  EXPECT_NE(snapshots()[0].find("2019.00"), std::string::npos) << snapshots()[0];
}

TEST_F(AccountChooserTest, TabSearchesByName) {
  chart({{"100", "Kasa"}, {"130", "Bank"}, {"200", "Odbiorcy"}});
  keys({key::Tab, kSnapshot});
  type("od");
  keys({key::Enter});
  // The list starts at 130, yet "od" reaches Odbiorcy: the search is not bound to the rows after
  // the start, nor to the case of the letters.
  EXPECT_EQ(choose("130"), "200");
  EXPECT_NE(snapshots()[0].find("»Nazwa«"), std::string::npos) << snapshots()[0];
}

TEST_F(AccountChooserTest, TheListStartsAtTheFieldsAccount) {
  chart({{"100", "Kasa"}, {"130", "Bank"}});
  keys({key::Enter});
  EXPECT_EQ(choose("130"), "130");
}

TEST_F(AccountChooserTest, NoChartNoChoice) {
  keys({key::Enter, key::Enter, key::Esc});
  EXPECT_FALSE(choose());
  EXPECT_FALSE(messages().empty());
}

TEST_F(AccountChooserTest, TheAccountingModuleIsInstalledWhenItsParameterFileIsThere) {
  EXPECT_FALSE(session::moduleInstalled(session::kAccountingModule));
  accountingFile("999.99", 3);
  EXPECT_TRUE(session::moduleInstalled(session::kAccountingModule));
  // The fallback is the opposite of the expected answer here and in the next check, so a result
  // that is no logical value fails either way.
  EXPECT_TRUE(xbase::functions().call("GCFGINSTALLED", {Value(4)}).logicalOr(false));
  EXPECT_FALSE(xbase::functions().call("GCFGINSTALLED", {Value(5)}).logicalOr(true));
}

}  // namespace
}  // namespace gm::customers
