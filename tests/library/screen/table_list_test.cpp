// The list windows on the goods table: ARVOBROWSE (choice, scope, search
// by value, the ends, cut columns), MYLISTCHOOSE (marks, the limit, every
// PL852 letter in the search) and ARVOABROWSE over an array.
#include <algorithm>

#include "platform/console/keys.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "register_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::RegisterTest;
using xbase::Value;

// Runs the list functions over the goods table with scripted keys and checks what they return.
// ARVOBROWSE gives a record number or 0, MYLISTCHOOSE an array of the marked record numbers, and
// ARVOABROWSE the number of an array row. The helpers build the long argument lists, and the tests
// queue their keys before the call, as it returns only when the list has ended. Record numbers
// follow from the fixture's order: A001 is 1, B001 is 11, C001 is 21, and added records start at
// 31.
class TableListTest : public RegisterTest {
 protected:
  TableListTest() {
    script().onMarker([this] {
      // Each mark replaces the copy before it, so the checks see the last snapshot of the test.
      seen.clear();
      for (int r = 0; r < 25; ++r) seen.push_back(row(r));
    });
    // The list calls over the table name no area, so the goods area has to be the selected one.
    areas().select(kArea);
  }

  static Value columns() {
    // A column is given as heading, field and, if wanted, picture and further settings. "@!" turns
    // letters typed for the code into capitals, while the name column has no picture.
    return Value::makeArray({Value::makeArray({Value("Kod"), Value("KOD"), Value("@!"), Value(true)}),
                             Value::makeArray({Value("Nazwa"), Value("NAZWA")})});
  }
  static Value spec(Value scopePrefix = Value(""), Value start = Value(), int searchColumn = 1) {
    return Value::makeArray({Value(""), start, Value(searchColumn), scopePrefix});
  }
  Value browse(Value scopePrefix = Value(""), Value start = Value(), Value condition = Value()) {
    return call("ARVOBROWSE", {Value(), Value(), Value(), Value(), columns(), spec(scopePrefix, start),
                               Value("Towary"), Value(0), Value(false), condition});
  }
  Value choose(Value noSearch = Value(false), int searchColumn = 1) {
    // Starts from the first record, so the keys of a test do not depend on where an earlier list
    // left the table.
    goods().first();
    return call("MYLISTCHOOSE", {Value(), Value(), Value(), Value(), columns(), spec(Value(""), Value(), searchColumn),
                                 Value("Towary"), Value(0), Value(false), noSearch});
  }
  // Adds a record with the code (PL852).
  void addGoods(const std::string& code) {
    goods().appendBlank();
    goods().setField(0, Value(code));
    goods().setField(1, Value("Dodany"));
    goods().unlockAll();
  }
  bool seenText(std::string_view text) const {
    for (const std::string& line : seen)
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<double> numbers(const Value& array) {
    std::vector<double> result;
    for (const Value& v : array.array()) result.push_back(v.num());
    return result;
  }

  std::vector<std::string> seen;
};

TEST_F(TableListTest, AScopeWithoutRecordsSaysSoWithoutAWindow) {
  keys({kSnapshot, key::Enter});
  EXPECT_EQ(browse(Value("Z")).num(), 0);
  EXPECT_TRUE(seenText("Brak rekordów spełniających warunki."));
  // The title is part of the window, so its absence shows that no window was drawn.
  EXPECT_FALSE(seenText("Towary"));
}

TEST_F(TableListTest, EnterChoosesEscLeavesAndTheEndsAreReached) {
  keys({key::Down, key::Down, key::Enter});
  EXPECT_EQ(browse().num(), 3);
  keys({key::CtrlPgDn, key::Enter});
  EXPECT_EQ(browse().num(), 30);
  keys({key::CtrlPgUp, key::Enter});
  EXPECT_EQ(browse().num(), 1);
  goods().goTo(5);
  keys({key::Down, key::Esc});
  EXPECT_EQ(browse().num(), 0);
  // Down had already moved the list to another record before Esc, so the table was put back on
  // record 5.
  EXPECT_EQ(goods().recno(), 5u);
}

TEST_F(TableListTest, AScopePrefixAndAConditionLimitTheRows) {
  keys({key::CtrlPgDn, key::Enter});
  // Ctrl+PgDn stops at B010, record 20, the last one in the scope and not the last in the table.
  EXPECT_EQ(browse(Value("B")).num(), 20);
  keys({key::CtrlPgDn, key::Enter});
  EXPECT_EQ(browse(Value(""), Value(), Value(xbase::compileBlock("{|| FIELD->KOD < 'B'}"))).num(), 10);
}

TEST_F(TableListTest, TypedTextIsSoughtAsAValueAndUpperCasedByThePicture) {
  keys({'b', '0', '0', '5', key::Enter});
  EXPECT_EQ(browse().num(), 15);
  keys({'c', 'x', kSnapshot, key::Enter});
  // "C" leads to C001, record 21. "CX" is not found, so the list stays there, and the single Enter
  // both follows the message and chooses.
  EXPECT_EQ(browse().num(), 21);
  EXPECT_TRUE(seenText("Brak szukanej wartości."));
  // The message has 23 characters: (80 - 23) / 2 gives column 28.
  EXPECT_EQ(seen[24].find("Brak szukanej wartości."), 28u);  // centred on the bottom row
}

TEST_F(TableListTest, AQuoteAndPolishLettersAreSoughtAsTheyAre) {
  addGoods("\"A$");
  addGoods(codepage::pl852("ŻUK"));
  goods().first();
  keys({'"', 'a', key::Enter});
  EXPECT_EQ(browse().num(), 31);
  // The cast through unsigned char keeps a PL852 letter above 127 from becoming a negative number,
  // the range in which function keys such as F2 (-1) lie.
  keys({static_cast<int>(static_cast<unsigned char>(codepage::pl852("Ż")[0])), key::Enter});
  EXPECT_EQ(browse().num(), 32);
}

TEST_F(TableListTest, StartValueAndCutColumns) {
  keys({key::Enter});
  EXPECT_EQ(browse(Value(""), Value("C003")).num(), 23);
  keys({key::Enter});
  // A start value of true opens the list on the last record instead of seeking a key.
  EXPECT_EQ(browse(Value(""), Value(true)).num(), 30);
  // The widths 40 and 45 together exceed the 80 columns of the screen, so the list has to show
  // that columns are cut off.
  const Value wide = Value::makeArray({Value::makeArray({Value("Kod"), Value("KOD"), Value(""), Value(true), Value(), Value(40)}),
                                       Value::makeArray({Value("Nazwa"), Value("NAZWA"), Value(""), Value(false), Value(), Value(45)})});
  keys({kSnapshot, key::Esc});
  call("ARVOBROWSE", {Value(), Value(), Value(), Value(), wide, spec(), Value("Towary")});
  EXPECT_TRUE(seenText(">>"));
}

TEST_F(TableListTest, SpaceMarksPlusMarksAllMinusUnmarksAndEscMarksNothing) {
  // Space does not move the pointer, so Down follows it each time. Records 1, 2 and 3 are marked,
  // then Up and a second Space take the mark off 2.
  keys({key::Space, key::Down, key::Space, key::Down, key::Space, key::Up, key::Space, kSnapshot, key::Enter});
  EXPECT_EQ(numbers(choose()), (std::vector<double>{1, 3}));
  EXPECT_TRUE(seenText(">│A001"));
  EXPECT_TRUE(seenText(" │A002"));
  keys({'+', key::Enter});
  EXPECT_EQ(choose().array().size(), 30u);
  keys({'+', '-', key::Space, key::Enter});
  EXPECT_EQ(numbers(choose()), (std::vector<double>{1}));
  // Record 1 is marked when Esc comes, yet the result is an empty array.
  keys({key::Space, key::Esc});
  EXPECT_TRUE(choose().array().empty());
}

TEST_F(TableListTest, MarkingSearchTakesEveryPolishLetter) {
  const std::string letters = codepage::pl852("ŻżÓŃń");
  for (const char letter : letters) addGoods(std::string(1, letter) + "X");
  goods().first();
  std::vector<double> expected;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    // Typed letters add up to one sought text, so Left comes between a mark and the next letter.
    // The added records all have the same name, so they can only be found by their codes, even
    // with search column 2.
    keys({static_cast<int>(static_cast<unsigned char>(letters[i])), key::Space, key::Left});
    expected.push_back(31.0 + static_cast<double>(i));
  }
  keys({key::Enter});
  std::vector<double> marked = numbers(choose(Value(false), 2));  // a column without "!": letters as typed
  // Sorted so that the comparison does not depend on the order in which the marks are returned.
  std::sort(marked.begin(), marked.end());
  EXPECT_EQ(marked, expected);
}

TEST_F(TableListTest, WithoutSearchATypedCharacterEndsKeepingTheMarks) {
  keys({key::Space, 'x'});
  EXPECT_EQ(numbers(choose(Value(true))), std::vector<double>{1});
}

TEST_F(TableListTest, MarksStopAtTheLimitWithAMessage) {
  // With the fixture's 30 records this makes 4100, four more than can be marked.
  for (int i = 0; i < 4070; ++i) addGoods("D" + std::to_string(1000 + i));
  goods().first();
  // The first Enter closes the message and the second ends the list, which keeps the 4096 marks
  // made so far.
  keys({'+', kSnapshot, key::Enter, key::Enter});
  EXPECT_EQ(choose().array().size(), 4096u);
  EXPECT_TRUE(seenText("Została przekroczona maksymalna liczba rekordów do zaznaczenia."));
}

TEST_F(TableListTest, TheOrderInForceIsPutBack) {
  goods().setOrder(0);
  keys({key::Enter});
  choose();
  EXPECT_EQ(goods().order(), 0);
}

TEST_F(TableListTest, ArrayBrowseChoosesEndsWithCtrlEnterAndRunsKeyHandlers) {
  const Value rows = Value::makeArray({Value::makeArray({Value("ALFA"), Value(1)}),
                                       Value::makeArray({Value("BETA"), Value(2)}),
                                       Value::makeArray({Value("GAMMA"), Value(3)})});
  const Value cols = Value::makeArray({Value::makeArray({Value("Nazwa"), Value(1), Value("@!")})});
  const Value arraySpec = Value::makeArray({Value(""), Value(), Value(1), Value("")});
  const auto browseRows = [&](Value handlers = Value()) {
    return call("ARVOABROWSE", {Value(), Value(), Value(), Value(), cols, arraySpec, Value("Lista"), rows, Value(0),
                                Value(false), handlers});
  };
  keys({key::Down, key::Enter});
  EXPECT_EQ(browseRows().num(), 2);
  keys({'g', key::Enter});
  EXPECT_EQ(browseRows().num(), 3);
  keys({'x', key::CtrlEnter});
  EXPECT_EQ(browseRows().num(), -1);
  // Ctrl+Enter returns -1 and leaves the row number in a fifth element of the spec, which began
  // with four. It is 1, as no row begins with "X".
  EXPECT_EQ(arraySpec.array()[4].num(), 1);
  int seenRow = 0;
  const Value handler = Value(xbase::nativeBlock([&](std::span<Value> args) {
    seenRow = static_cast<int>(args[0].num());
    // The handler answers through its arguments: the first brings the current row and takes the
    // new one, and true in the second ends the list. The call therefore returns 3 although the
    // pointer stood on row 2.
    args[0] = 3;
    args[1] = true;
    return Value();
  }));
  keys({key::Down, key::f(5)});
  EXPECT_EQ(browseRows(Value::makeArray({Value::makeArray({Value(key::f(5)), handler})})).num(), 3);
  EXPECT_EQ(seenRow, 2);
}

}  // namespace
}  // namespace gm::screen
