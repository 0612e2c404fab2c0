// The register engine driven through the headless console on the goods
// register of register_fixture.h: the menu and the rights, an action the
// start hook sends to another entry, paging at the scope's edges, the
// one-record form and the scope kinds.
#include <algorithm>

#include "library/screen/register_protocol.h"
#include "library/screen/register_run.h"
#include "platform/console/keys.h"
#include "platform/xbase/context.h"
#include "platform/xbase/expression.h"
#include "register_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::RegisterTest;
using xbase::Value;

// Reads the more-above and more-below marks in column 41, just right of the page. The cast to
// unsigned char matters, because the marks 0xAE and 0xAF would be negative in a signed char and
// never equal the expected numbers.
class RegisterEngineTest : public RegisterTest {
 protected:
  unsigned char markAbove() { return static_cast<unsigned char>(console().screen().at(kTop, 41).ch); }
  unsigned char markBelow() { return static_cast<unsigned char>(console().screen().at(kBottom, 41).ch); }
  static Value prefixBlock(std::string_view prefix) {
    return Value(xbase::compileBlock("{|| '" + std::string(prefix) + "'}"));
  }
};

TEST_F(RegisterEngineTest, FirstPageShowsTheScopeTheMarksAndTheMenu) {
  run();
  EXPECT_EQ(pageRow(0), "  A001 Towar A001");
  EXPECT_EQ(pageRow(9).substr(0, 17), "  A010 Towar A010");
  EXPECT_EQ(row(2), "Szukaj Następny Poprzedni Dopisz Aktualizuj Kasuj Grupa Wydrukuj F-spec Zakończ");
  EXPECT_EQ(markBelow(), 0xAF);
  EXPECT_NE(markAbove(), 0xAE);
  // STARTEWID runs before any other hook, so a context it sets is there for all of them.
  EXPECT_EQ(calls.front(), "STARTEWID");
  EXPECT_EQ(callsOf("STR_XX"), std::vector<std::string>{"STR_XX M"});
}

TEST_F(RegisterEngineTest, UsersWithoutTheRightToWriteSeeSevenEntriesAndMoveOverTheHiddenOnes) {
  accessLevel = 5;
  // Three Rights from Szukaj pass Następny and Poprzedni and land on Grupa, so the three hidden
  // entries take no key presses.
  run({key::Right, key::Right, key::Right, key::Enter});
  EXPECT_EQ(row(2), "Szukaj Następny Poprzedni Grupa Wydrukuj F-spec Zakończ");
  EXPECT_EQ(callsOf("GRUPXX").size(), 1u);
  EXPECT_EQ(callsOf("STARTFUN"), std::vector<std::string>{"STARTFUN G"});
}

TEST_F(RegisterEngineTest, UsersWithTheRightToWriteSeeTenEntries) {
  // This is the edge of the right to write: level 4 sees the three writing entries and level 5
  // does not.
  accessLevel = 4;
  run({'d', key::Enter, key::Esc, key::Esc});
  EXPECT_EQ(callsOf("US_XX"), std::vector<std::string>{"US_XX D"});
}

TEST_F(RegisterEngineTest, TheStartHookMaySendTheChosenActionToAnotherEntry) {
  accessLevel = 4;
  // This takes the place of the fixture's noting STARTFUN. It runs between the choice and the
  // action, and what it leaves in MW_K decides which entry is carried out.
  hooks.add("STARTFUN", [](xbase::Args& a) {
    if (a[0].strOr("") == "K") xbase::context().memvars.assign("MW_K", xbase::Value(screen::entry::Special));
    return xbase::Value();
  });
  run({'k', key::Enter, key::Esc});
  EXPECT_EQ(callsOf("FUNSPEC").size(), 1u);
  EXPECT_TRUE(callsOf("KAS_XX").empty()) << "the deletion did not run";
}

TEST_F(RegisterEngineTest, KeysPageThroughTheScopeAndStopAtItsEdges) {
  struct Case {
    std::vector<int> keys;
    std::string current, top, bottom;
    int beeps;
  };
  // The page has ten rows over 30 records, A001 to C010. PgDn first goes to the page's last row,
  // and the next one starts a page with that row on top, so A010 leads to A010 up to B009. Four of
  // them from A001 reach A010, B009, C008 and then C010, where the scope ends with one beep and
  // the page is filled backwards to C001. PgUp mirrors this: from C001 it shows B002 to C001.
  const std::vector<Case> cases = {
      {{key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down, key::Down}, "A010",
       "A001", "A010", 0},
      {std::vector<int>(10, key::Down), "B001", "A002", "B001", 0},
      {{key::End}, "C010", "C001", "C010", 0},
      {{key::Down, key::Down, key::Down, key::Down, key::Down, key::PgDn}, "A010", "A001", "A010", 0},
      {{key::Down, key::Down, key::Down, key::Down, key::Down, key::PgDn, key::PgDn}, "B009", "A010", "B009", 0},
      {{key::PgDn, key::PgDn, key::PgDn, key::PgDn}, "C010", "C001", "C010", 1},
      {{key::Up}, "A001", "A001", "A010", 1},
      {{key::End, key::Down}, "C010", "C001", "C010", 1},
      {{key::Down, key::Down, key::Down, key::Down, key::Down, key::PgUp}, "A001", "A001", "A010", 0},
      {{key::End, key::PgUp, key::PgUp}, "B002", "B002", "C001", 0},
      {{key::End, key::Home}, "A001", "A001", "A010", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.keys));
    goods().first();
    // The script counts beeps over all cases, so each case compares only its own share.
    const int beepsBefore = script().beeps();
    for (int code : c.keys) keys({code});
    run();
    EXPECT_EQ(code(), c.current);
    EXPECT_EQ(pageRow(0).substr(2, 4), c.top);
    EXPECT_EQ(pageRow(9).substr(2, 4), c.bottom);
    EXPECT_EQ(script().beeps() - beepsBefore, c.beeps);
  }
}

TEST_F(RegisterEngineTest, DownOnTheLastRowScrollsByOneAndShowsTheMoreAboveMark) {
  for (int i = 0; i < 10; ++i) keys({key::Down});
  run();
  EXPECT_EQ(markAbove(), 0xAE);
  EXPECT_EQ(pageRow(9).substr(0, 17), "  B001 Towar B001");
}

TEST_F(RegisterEngineTest, OneRecordFormMovesOneRecordAndJumpsFifteen) {
  // A page whose bottom is its top has a single row, and this switches the register to the
  // one-record form.
  params.bottom = kTop;
  struct Case {
    std::vector<int> keys;
    std::string current;
  };
  // The jumps show in record numbers: PgDn from 1 goes to 16, which is B006, and a third one stops
  // at 30. PgUp from 30 goes to 15, which is B005, and then stops at 1.
  const std::vector<Case> cases = {
      {{'n', key::Enter}, "A002"},
      {{'n', key::Enter, 'p', key::Enter}, "A001"},
      {{key::PgDn}, "B006"},
      {{key::PgDn, key::PgDn, key::PgDn}, "C010"},
      {{key::End, key::PgUp}, "B005"},
      {{key::End, key::PgUp, key::PgUp}, "A001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    goods().first();
    for (int code : c.keys) keys({code});
    run();
    EXPECT_EQ(code(), c.current);
    EXPECT_EQ(row(kTop).substr(0, 2), "  ");
    EXPECT_NE(markAbove(), 0xAE);
    EXPECT_NE(console().screen().at(kTop, 41).ch, 0xAF);
  }
}

TEST_F(RegisterEngineTest, ATextScopeKeyStartsAtTheSoughtKeyAndRunsToTheEndOfTheTable) {
  // The text is an expression that yields B. It only sets where the scope starts, so End runs on
  // through the C records.
  params.scopeKey = Value("'B'");
  run({key::End});
  EXPECT_EQ(code(), "C010");
  // The table stands on A001 here, yet the page begins at B001: the start comes from the key and
  // not from the current record.
  goods().first();
  run();
  EXPECT_EQ(pageRow(0).substr(2, 4), "B001");
}

TEST_F(RegisterEngineTest, ABlockScopeKeyLimitsThePageToItsKeys) {
  params.scopeKey = prefixBlock("B");
  run({key::End, key::Down});
  EXPECT_EQ(code(), "B010");
  EXPECT_EQ(pageRow(0).substr(2, 4), "B001");
  // The C records follow in the table but lie outside the block's key, so there is no mark and
  // Down beeps.
  EXPECT_NE(markBelow(), 0xAF);
  EXPECT_EQ(script().beeps(), 1);
}

TEST_F(RegisterEngineTest, AConditionEndsTheScope) {
  params.scopeKey = Value("'B'");
  // The key starts the scope at B001 and the condition ends it before B005, which leaves four
  // rows; the fifth must be blank.
  params.condition = Value("KOD < 'B005'");
  run({key::End});
  EXPECT_EQ(code(), "B004");
  EXPECT_EQ(pageRow(3).substr(2, 4), "B004");
  EXPECT_EQ(pageRow(4), "");
}

TEST_F(RegisterEngineTest, AnEmptyScopeShowsABlankPageAndOffersOnlyAdding) {
  params.scopeKey = prefixBlock("Z");
  // The letters for updating and deleting have no effect without a record. Only d gets through,
  // and the first Esc then leaves its form.
  run({'a', key::Enter, 'k', key::Enter, 'd', key::Enter, key::Esc, key::Esc});
  EXPECT_EQ(pageRow(0), "");
  EXPECT_FALSE(callsOf("NAGXX").empty());
  // A single D and no A shows that the update never reached its form.
  EXPECT_EQ(callsOf("US_XX"), std::vector<std::string>{"US_XX D"});
  EXPECT_TRUE(callsOf("KAS_XX").empty());
}

TEST_F(RegisterEngineTest, GoTopFalseStartsAtTheCurrentRecord) {
  // Without this variable the page would start at A001, the top of the scope, wherever the table
  // stood.
  xbase::context().memvars.declarePrivate("GO_TOP", false);
  goods().seek(Value("B005"), false, false);
  run();
  EXPECT_EQ(pageRow(0).substr(2, 4), "B005");
  EXPECT_EQ(code(), "B005");
}

}  // namespace
}  // namespace gm::screen
