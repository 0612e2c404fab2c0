// Screens over a table of goods on disk: the pick list (scopes, paging,
// the frame that follows the records, incremental search, mouse choice)
// and the field checks that look into the table; the Tab block of the pick
// list given its variables by reference.
#include "library/screen/lookup_list.h"
#include "library/screen/pick_list.h"
#include "library/screen/table_checks.h"
#include "library/screen/table_drop_down.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using xbase::Value;

// Each test gets a fresh table of twelve goods with an order on the code, and runs lists and field
// checks over it with queued keys. The pick helper narrows the table to a scope, runs the list and
// returns its result, while the choice itself is read from the table's current record. A snapshot
// marker among the keys copies the screen into a vector while a list is still open, because the
// lists put the screen back when they end. Tests that run several lists move the table back to its
// first record in between, as a choice leaves it elsewhere.
class GoodsTableTest : public test::ScreenTest {
 protected:
  GoodsTableTest() : areas(xbase::context().extension<table::WorkAreas>()) {
    const std::string path = dir.file("TOWARY.DBF");
    // The widths matter to the expected values: a code reads back padded to four characters, as
    // "A1  ", and a name to ten.
    table::WorkAreas::createTable(path, {{"KOD", 'C', 4, 0}, {"NAZWA", 'C', 10, 0}});
    areas.use({path, "", false, false});
    table::Table& t = *areas.currentTable();
    // The codes are added in ascending order, so record numbers and key order agree: B1 is record
    // 3 and D1 is record 12. Several expected results rest on this.
    for (const char* code : {"A1", "A2", "B1", "B2", "B3", "C1", "C2", "C3", "C4", "C5", "C6", "D1"}) {
      t.appendBlank();
      t.setField(0, code);
      t.setField(1, std::string("Towar ") + code);
    }
    t.flush();
    // This is the table's only order; the checks below refer to it by the number 1.
    t.createOrder({dir.file("TOWKOD"), "KOD"});
    // Rows 5 to 9 make a page of five records, the number behind the paging results. The frame is
    // drawn outside this rectangle.
    options.rect = console::Rect{5, 10, 9, 30};
    // The text starts one column in, because the list puts its ">" mark in the first. The
    // rectangle is read at paint time, so a test may change it after construction.
    options.paint = [this](int row, char, bool) {
      console().window().write(row, options.rect.left + 1, table().field(0).str() + table().field(1).str(),
                               console().colors().standard);
    };
    script().onMarker([this] {
      // Clearing first keeps just the latest snapshot, so the row indexes stay valid in tests that
      // take more than one.
      seen.clear();
      for (int r = 0; r < 25; ++r) seen.push_back(row(r));
    });
  }
  table::Table& table() { return *areas.currentTable(); }
  std::string current() { return table().field(0).str(); }
  // With neither key nor condition the scope is the whole table.
  int pick(const Value& scopeKey = Value(), std::string_view condition = "") {
    RecordScope scope(table(), scopeKey, condition);
    return pickList(console(), scope, options);
  }
  // Builds the source of a block that returns the text, for example {|| 'B'}, which limits a scope
  // to B1, B2 and B3. The text must not contain a single quote, as that would end the literal
  // early.
  static Value prefix(std::string_view text) { return Value(xbase::compileBlock("{|| '" + std::string(text) + "'}")); }

  gm::testing::TempDir dir;
  table::WorkAreas& areas;
  PickListOptions options;
  std::vector<std::string> seen;
};

TEST_F(GoodsTableTest, EmptyScopeSaysSoAndDrawsNothing) {
  // The key answers the message about the empty scope; no list opens to read it.
  keys({'x'});
  EXPECT_EQ(pick(prefix("Z")), 0);
  EXPECT_EQ(row(5), "");
  EXPECT_EQ(script().beeps(), 1);
}

TEST_F(GoodsTableTest, FramedListShrinksToItsRecords) {
  // Ten rows are offered for three records, so the bottom edge moves up to row 8, right under B3.
  options.rect = console::Rect{5, 10, 14, 30};
  keys({kSnapshot, key::Down, key::Enter});
  EXPECT_EQ(pick(prefix("B")), 1);
  EXPECT_EQ(current(), "B2  ");
  ASSERT_EQ(seen.size(), 25u);
  EXPECT_EQ(seen[4].substr(0, 12), std::string(9, ' ') + "┌");
  EXPECT_EQ(seen[5], std::string(9, ' ') + "│>B1  Towar B1        │");
  EXPECT_EQ(seen[7], std::string(9, ' ') + "│ B3  Towar B3        │");
  EXPECT_EQ(seen[8].substr(0, 12), std::string(9, ' ') + "└");
  EXPECT_EQ(row(5), "");  // the screen is put back
}

TEST_F(GoodsTableTest, KeysPageThroughTheScope) {
  struct Case {
    std::vector<int> keys;
    const char* chosen;
  };
  // Pages share one record. From A1 to B3 the next page is B3 to C4. End shows C3 to D1; the first
  // PgUp goes to its top row, C3, and the second shows the page that ends with C3, whose top is
  // B2.
  const Case cases[] = {
      {{key::Enter}, "A1  "},
      {{key::End, key::Enter}, "D1  "},
      {{key::PgDn, key::Enter}, "B3  "},                 // to the page's last row
      {{key::PgDn, key::PgDn, key::Enter}, "C4  "},      // a page on, one record of overlap
      {{key::End, key::PgUp, key::PgUp, key::Enter}, "B2  "},
      {{key::Up, 'x', key::Enter}, "A1  "},              // "Początek zbioru."
  };
  for (const Case& c : cases) {
    table().first();
    for (int k : c.keys) script().push(k);
    EXPECT_EQ(pick(), 1);
    EXPECT_EQ(current(), c.chosen);
  }
  keys({key::Esc});
  EXPECT_EQ(pick(), 0);
}

TEST_F(GoodsTableTest, IncrementalSearchSeeksAsTheTextGrows) {
  options.search = true;
  options.searchLength = 4;
  options.searchColumn = 10;
  // Typed letters match the upper-case codes: "c3" finds C3 and is shown in capitals.
  keys({'c', '3', kSnapshot, key::Enter});
  EXPECT_EQ(pick(), 1);
  EXPECT_EQ(current(), "C3  ");
  EXPECT_NE(seen[10].find("└─C3  ─"), std::string::npos);  // on the frame's bottom edge

  table().first();
  keys({'b', '9', kSnapshot, key::Enter});  // no "B9": a beep, the text loses the "9"
  EXPECT_EQ(pick(), 1);
  EXPECT_EQ(current(), "B1  ");
  EXPECT_NE(seen[10].find("└─B   ─"), std::string::npos);
  // The count covers both searches so far, so the successful one made no sound.
  EXPECT_EQ(script().beeps(), 1);

  table().first();
  keys({'\xA5', key::Enter});  // above 228: ignored
  EXPECT_EQ(pick(), 1);
  EXPECT_EQ(current(), "A1  ");
}

TEST_F(GoodsTableTest, DoubleClickChoosesAndAClickOnTheMarkOnlyMoves) {
  script().push(console::InputEvent::mouse(key::LeftDown, 9, 31));  // the more-below mark
  // Row 7 is the third of the page and gives B1 only if the page still starts at A1. Had the click
  // on the mark scrolled it, another record would be chosen.
  script().push(console::InputEvent::mouse(key::LeftDouble, 7, 15));
  EXPECT_EQ(pick(), 1);
  EXPECT_EQ(current(), "B1  ");
}

TEST_F(GoodsTableTest, RepeatedValuesAreFoundByOrderOrByKeyBlock) {
  const Value byCode = Value(xbase::compileBlock("{|| KOD}"));
  // A value may be looked up through an order number or through a block that computes the key;
  // both must give the same answers.
  for (const Value& finder : {Value(1), byCode}) {
    table().first();
    table().skip(2);  // B1
    EXPECT_TRUE(checkUnique(console(), table(), "B1  ", false, finder));  // the record keeps its own key
    // Enter is queued just before the checks that fail, since those show a message that waits for
    // a key.
    keys({key::Enter});
    EXPECT_FALSE(checkUnique(console(), table(), "B1  ", true, finder));  // a new record may not
    keys({key::Enter});
    EXPECT_FALSE(checkUnique(console(), table(), "C1  ", false, finder));
    EXPECT_TRUE(checkUnique(console(), table(), "E1  ", true, finder));
    // The search visits other records, but the table must come back to the one being edited.
    EXPECT_EQ(current(), "B1  ");
  }
}

TEST_F(GoodsTableTest, ValueMustExistAndStaysCurrent) {
  table().first();
  EXPECT_TRUE(checkExists(console(), table(), "C2  ", 1, Value()));
  EXPECT_EQ(current(), "C2  ");
  std::string shown;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) shown += row(r);
  });
  keys({kSnapshot, key::Enter});
  // The failed search leaves the table on C2 from the check before, and the message shows the
  // value without its outer blanks.
  EXPECT_FALSE(checkExists(console(), table(), " X9 ", 1, Value()));
  EXPECT_NE(shown.find("Brak X9"), std::string::npos);
  EXPECT_EQ(current(), "C2  ");
}

TEST_F(GoodsTableTest, EwidtabPaintsThroughTheRowHookOfItsSuffix) {
  // The list finds its row painter by name, "DS_" plus the suffix given in the call. The override
  // holds until the end of the test.
  const xbase::FunctionOverride rowHook("DS_TOW", [this](xbase::Args& a) {
    const int row = static_cast<int>(a[0].num());
    // The list publishes its left column in this variable while it runs; the hook may rely on it
    // only during the call.
    const int left = static_cast<int>(xbase::context().memvars.find("X_KP")->num());
    console().screen().write(row, left + 1, table().field(1).str(), console().colors().standard);
    return Value();
  });
  keys({kSnapshot, 'c', '4', key::Enter});
  EXPECT_EQ(call("EWIDTAB", {5, 10, 14, 30, prefix("C"), ".T.", "TOW", "", 0, true, "Nazwa", false, true, 3, 10, 1})
                .num(),
            1);
  EXPECT_EQ(current(), "C4  ");
  ASSERT_EQ(seen.size(), 25u);
  // The heading takes row 4, so the frame's top edge moves up one row to 3.
  EXPECT_EQ(seen[3].substr(0, 12), std::string(9, ' ') + "┌");  // above the heading
  EXPECT_EQ(seen[4], std::string(9, ' ') + "│Nazwa" + std::string(16, ' ') + "│");
  EXPECT_EQ(seen[5], std::string(9, ' ') + "│>Towar C1" + std::string(12, ' ') + "│");
  EXPECT_EQ(seen[10], std::string(9, ' ') + "│ Towar C6" + std::string(12, ' ') + "│");  // six records
  EXPECT_FALSE(xbase::context().memvars.exists("X_KP"));  // the list's variables are gone
}

TEST_F(GoodsTableTest, EwidtabKeyFunctionDecidesAfterEveryKey) {
  const xbase::FunctionOverride rowHook("DS_TOW", [](xbase::Args&) { return Value(); });
  std::vector<int> rows;
  const xbase::FunctionOverride keyHook("KLAW_TOW", [&rows, this](xbase::Args& a) {
    rows.push_back(static_cast<int>(a[0].num()));
    // Answer 2 keeps the list open; the 7 given on F2 closes it and becomes the result of the
    // whole call.
    return Value(console().keyboard().lastKey() == key::f(2) ? 7 : 2);
  });
  keys({key::Down, key::Enter, 'x', key::f(2)});  // Enter no longer chooses
  EXPECT_EQ(call("EWIDTAB", {5, 10, 14, 30, prefix("C"), ".T.", "TOW", "KLAW_TOW", 0, true, "", false, true, 3, 10, 1})
                .num(),
            7);
  // Four keys give four calls. The first argument stays 1 even after Down has moved to C2, so it
  // does not follow the cursor.
  EXPECT_EQ(rows, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(current(), "C2  ");
}

TEST_F(GoodsTableTest, EwidtabTabBlockGetsTheListsVariablesByReference) {
  const xbase::FunctionOverride rowHook("DS_TOW", [](xbase::Args&) { return Value(); });
  std::vector<std::vector<Value>> given;
  const Value tab(xbase::nativeBlock([&given](std::span<Value> args) {
    // The values are copied before the change below; otherwise the first entry would already show
    // 7 instead of 3.
    given.emplace_back(args.begin(), args.end());
    args[10] = Value(7);  // LEN_S changed: the next Tab sees it
    return Value();
  }));
  keys({key::Tab, key::Tab, key::Esc});
  call("EWIDTAB", {5, 10, 14, 30, prefix("C"), ".T.", "TOW", "", 0, true, "", false, true, 3, 10, 1, Value(), tab});
  ASSERT_EQ(given.size(), 2u);
  ASSERT_EQ(given[0].size(), 15u);
  EXPECT_EQ(given[0][0].num(), 5);    // X_WP
  EXPECT_EQ(given[0][3].num(), 30);   // X_KK
  EXPECT_EQ(given[0][6].str(), "TOW");  // NT
  EXPECT_EQ(given[0][10].num(), 3);   // LEN_S as given
  EXPECT_EQ(given[1][10].num(), 7);   // as the first Tab left it
}

TEST_F(GoodsTableTest, LookupListsTheRecordsOfAKeyInADialog) {
  // The result tells how the lookup ended: 1 for a choice, 2 when a single record matched and was
  // taken without a list, 3 when nothing matched, 0 for Esc. The last two leave the current record
  // alone.
  const auto lookup = [this](const char* key, int searchWidth = 0) {
    return call("MYDBLIST", {Value(xbase::compileBlock("{|| KOD + NAZWA}")), "Kod Nazwa", 1, key, "Towary", Value(),
                             Value(), searchWidth, 2});
  };
  table().first();
  keys({kSnapshot, key::Down, key::Enter});
  EXPECT_EQ(lookup("C").num(), 1);
  EXPECT_EQ(current(), "C2  ");
  bool titled = false;
  bool headed = false;
  for (const std::string& r : seen) {
    titled = titled || r.find(" Towary ") != std::string::npos;
    headed = headed || r.find("Kod Nazwa") != std::string::npos;
  }
  EXPECT_TRUE(titled);
  EXPECT_TRUE(headed);
  EXPECT_EQ(lookup("D").num(), 2);  // one record: no list
  EXPECT_EQ(current(), "D1  ");
  table().first();
  EXPECT_EQ(lookup("X").num(), 3);
  EXPECT_EQ(current(), "A1  ");
  keys({key::Down, key::Esc});
  EXPECT_EQ(lookup("C").num(), 0);
  EXPECT_EQ(current(), "A1  ");
  // With a search width the typed text continues the key: "C" and "5" lead to C5.
  keys({'5', key::Enter});
  EXPECT_EQ(lookup("C", 4).num(), 1);
  EXPECT_EQ(current(), "C5  ");
  keys({key::Enter});
  // This call answers with the record number itself, not with a code for how the list ended.
  EXPECT_EQ(call("MYDBCHOOSE", {Value(xbase::compileBlock("{|| NAZWA}")), "", 1, "B"}).num(), 3);  // B1 is record 3
}

TEST_F(GoodsTableTest, TableDropDownShowsAndChoosesARecordsKey) {
  Value code = "C3  ";
  const TableDropDown list{console::bindTo(code), Value(xbase::compileBlock("{|| KOD}")),
                           Value(xbase::compileBlock("{|| NAZWA}")), 1, 1, ""};
  table().first();
  EXPECT_EQ(tableDropDownDisplay(table(), list), "[Towar C3  ]v");
  // No record has this key, so the display falls back to the first record, yet neither the
  // variable nor the table's position changes.
  code = "Z9";
  EXPECT_EQ(tableDropDownDisplay(table(), list), "[Towar A1  ]v");  // the range's first; the value stays
  EXPECT_EQ(code.str(), "Z9");
  EXPECT_EQ(current(), "A1  ");

  code = "C3  ";
  FormField field(std::make_unique<console::Get>(20, 10, console::bindTo(code), "KOD"));
  // The list opens on the value held, C3, so one Down gives C4. The choice goes into the bound
  // variable, and the table returns to A1.
  keys({kSnapshot, key::Down, key::Enter});
  editTableDropDown(console(), table(), list, field);
  EXPECT_EQ(code.str(), "C4  ");
  EXPECT_EQ(current(), "A1  ");
  bool above = false;
  // Only rows above the field's row 20 are searched, so a list opened below it would not count.
  for (int r = 0; r < 20; ++r) above = above || seen[static_cast<std::size_t>(r)].find("Towar C3") != std::string::npos;
  EXPECT_TRUE(above);  // near the bottom row the list opens above the field
}

}  // namespace
}  // namespace gm::screen
