// Combo fields built from xBase code: a code with its description over a
// table of goods (CBDBDISPLAY, CBDBEDIT) and over rows of an array
// (CBARDISPLAY, CBAREDIT), read by READMODAL.
#include "library/screen/combo_field.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"
#include "platform/xbase/native_block.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using xbase::Value;

Value block(std::string_view text) { return Value(xbase::compileBlock(text)); }

// A block calling `function` with the block's first argument (if any) and then `args`.
Value calling(std::string function, xbase::ValueList args, bool passFirst) {
  // Everything is captured by copy, because the block is called from the form long after this
  // function has returned.
  return Value(xbase::nativeBlock([function, args, passFirst](std::span<Value> given) {
    xbase::ValueList all;
    // A missing argument is passed on as NIL, not dropped, so the fixed arguments keep their
    // positions.
    if (passFirst) all.push_back(given.empty() ? Value() : given[0]);
    all.insert(all.end(), args.begin(), args.end());
    return xbase::functions().call(function, std::move(all));
  }));
}

// One block both reads and writes: called with NIL it returns CKOD, with another value it assigns
// it. NIL itself can therefore never be stored through it.
constexpr std::string_view kVariable = "{|x| IIF(x == NIL, CKOD, CKOD := x)}";

class ComboTest : public test::ScreenTest {
 protected:
  ComboTest() {
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    const std::string path = dir.file("TOWARY.DBF");
    table::WorkAreas::createTable(path, {{"KOD", 'C', 4, 0}, {"NAZWA", 'C', 10, 0}});
    areas.use({path, "", false, false});
    table::Table& t = *areas.currentTable();
    // The codes are shorter than the field of four characters, so they read back padded, as "B1
    // ".
    for (const char* code : {"A1", "A2", "B1", "C1", "C2"}) {
      t.appendBlank();
      t.setField(0, code);
      t.setField(1, std::string("Towar ") + code);
    }
    t.flush();
    t.createOrder({dir.file("TOWKOD"), "KOD"});
    // Padded to the width of KOD so that it matches the stored "B1  ".
    xbase::context().memvars.declarePublic("CKOD", "B1  ");
    xbase::context().memvars.declarePublic("CNAZWA", "     ");
    script().onMarker([this] {
      // Each snapshot replaces the previous one, so seen holds the last marked screen only.
      seen.clear();
      for (int r = 0; r < 25; ++r) seen.push_back(row(r));
    });
  }
  static std::string kod() { return xbase::context().memvars.find("CKOD")->str(); }
  // Stores the text as given, without padding, so the tests over the table pass all four
  // characters themselves.
  static void setKod(std::string value) { xbase::context().memvars.assign("CKOD", Value(std::move(value))); }

  // Calls the display function directly, without a form, so its text can be compared byte by byte.
  Value tableDisplay(bool mustExist) {
    return call("CBDBDISPLAY", {block(kVariable), block("{|| KOD}"), block("{|| KOD}"), 1, 1, "", mustExist,
                                block("{|| NAZWA}"), "CKOD"});
  }
  // The combo over the table, then a plain field.
  Value tableForm(bool mustExist) {
    // The field gets two blocks: one gives the text to display and ignores its arguments, the
    // other edits and hands the block's first argument on to CBDBEDIT.
    const Value combo = call("BUTTONNEW",
        {calling("CBDBDISPLAY", {block(kVariable), block("{|| KOD}"), block("{|| KOD}"), 1, 1, "", mustExist,
                                 block("{|| NAZWA}"), "CKOD"}, false),
         calling("CBDBEDIT", {block(kVariable), block("{|| KOD}"), block("{|| KOD}"), Value(), Value(), 1, "",
                              mustExist, Value(), block("{|| NAZWA}")}, true),
         "", 3, 0, 6});
    // A second field gives Enter and Down somewhere to go, so that leaving the combo can be
    // tested.
    const Value name = call("ALERTGET", {block("{|x| IIF(x == NIL, CNAZWA, CNAZWA := x)}"), "CNAZWA", "", Value(),
                                         Value(), "", "", Value(), Value(), 4, 0});
    return Value::makeArray({combo, name});
  }

  gm::testing::TempDir dir;
  std::vector<std::string> seen;
};

TEST_F(ComboTest, TableDisplayShowsTheCodeTheSeparatorAndTheDescription) {
  EXPECT_EQ(tableDisplay(true).str(), "B1  \xAF Towar B1  ");
  setKod("Z9  ");  // not listed: shown as it is, required or not, and never replaced
  // The 11 blanks stand for the space after the separator and the 10 characters of NAZWA, so the
  // text keeps its width when no description is found.
  EXPECT_EQ(tableDisplay(true).str(), "Z9  \xAF" + std::string(11, ' '));
  EXPECT_EQ(kod(), "Z9  ");
  EXPECT_EQ(tableDisplay(false).str(), "Z9  \xAF" + std::string(11, ' '));
  EXPECT_EQ(kod(), "Z9  ");
  setKod("    ");
  EXPECT_EQ(tableDisplay(true).str(), "    \xAF" + std::string(11, ' '));
  EXPECT_EQ(kod(), "    ");
}

TEST_F(ComboTest, AnUnlistedRequiredCodeIsRefusedAtEveryMoveUntilAListedOneIsTyped) {
  // Ctrl+Y empties the field and "q" is not in the list. Enter, Down and PgDn each try to leave
  // and are refused, and the Enter after each closes the message. Backspace then removes the
  // letter, C2 is accepted, and the last PgDn ends the form.
  keys({key::CtrlY, 'q', key::Enter, kSnapshot, key::Enter, key::Down, key::Enter, key::PgDn, key::Enter,
        key::Backspace, 'C', '2', key::Enter, key::PgDn});
  call("READMODAL", {tableForm(true)});
  EXPECT_EQ(kod(), "C2  ");
  // One beep for each refused move: Enter, Down and PgDn.
  EXPECT_EQ(script().beeps(), 3);
  bool told = false;
  // The message is searched for in the snapshot, since it is closed long before the form ends.
  for (const std::string& r : seen) told = told || r.find("Wartość spoza listy") != std::string::npos;
  EXPECT_TRUE(told);
  EXPECT_EQ(row(3), "C2  » Towar C2");
}

TEST_F(ComboTest, TabOpensTheListFromTheTypedCodeAndAChoiceFillsTheField) {
  // Typing "C" before Tab opens the list at C1, so one Down reaches C2. The snapshot is taken
  // before PgDn, to show the field filled while the form is still open.
  keys({key::CtrlY, 'C', key::Tab, key::Down, key::Enter, kSnapshot, key::PgDn});
  call("READMODAL", {tableForm(true)});
  EXPECT_EQ(kod(), "C2  ");
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen[3].find("C2  » Towar C2"), std::string::npos);
}

TEST_F(ComboTest, AFreeCodeIsKeptWhenNotRequiredAndEscLeavesTheVariable) {
  keys({key::CtrlY, 'Z', '7', key::Enter, key::PgDn});
  call("READMODAL", {tableForm(false)});
  EXPECT_EQ(kod(), "Z7  ");
  // "A2" is a listed code, so only Esc can explain why CKOD keeps "Z7  " from the first form.
  keys({key::CtrlY, 'A', '2', key::Esc});
  call("READMODAL", {tableForm(false)});
  EXPECT_EQ(kod(), "Z7  ");
}

TEST_F(ComboTest, ArrayCombosMatchValuesAndCodesOfTheRows) {
  // In each row the first column is the value stored in CKOD, the second the code shown and typed,
  // and the third the description. The arguments 1 and 2 below name the first two.
  const Value rows = Value::makeArray({Value::makeArray({"S", "szt", "sztuka  "}),
                                       Value::makeArray({"K", "kg ", "kilogram"})});
  setKod("K");
  const Value description = block("{|v| IIF(v == 'K', 'kilogram', 'sztuka  ')}");
  // CKOD holds "K", but the field shows the code "kg " from the same row.
  EXPECT_EQ(call("CBARDISPLAY", {block(kVariable), rows, Value(), 1, 2, Value(), true, description, "CKOD"}).str(),
            "kg \xAF kilogram");
  const Value combo = call("BUTTONNEW",
      {calling("CBARDISPLAY", {block(kVariable), rows, Value(), 1, 2, Value(), true, description, "CKOD"}, false),
       calling("CBAREDIT", {block(kVariable), rows, Value(), Value::makeArray({2, 3}), 1, 2, "", true, Value(),
                            description}, true),
       "", 3, 0, 6});
  // The typed "szt" is looked up among the codes, and the variable receives the value "S" of that
  // row.
  keys({key::CtrlY, 's', 'z', 't', key::Enter});  // typed code found: its value
  call("READMODAL", {Value::makeArray({combo})});
  EXPECT_EQ(kod(), "S");
  // Tab opens the list, End goes to the last row and Enter takes it. The second Enter leaves the
  // only field, which ends the form.
  keys({key::Tab, key::End, key::Enter, key::Enter});  // the list: the last row
  call("READMODAL", {Value::makeArray({combo})});
  EXPECT_EQ(kod(), "K");
  // The screen row is compared as UTF-8, where the separator byte AF appears as "»".
  EXPECT_EQ(row(3), "kg » kilogram");
}

TEST(ComboTextTest, SplitsAtTheSeparator) {
  // The split removes only the separator byte, so the blanks on both sides stay with their parts.
  // Without a separator the whole text is the code and the description is empty.
  EXPECT_EQ(splitComboText("AB \xAF desc").code, "AB ");
  EXPECT_EQ(splitComboText("AB \xAF desc").description, " desc");
  EXPECT_EQ(splitComboText("AB").description, "");
  // Joining adds no blanks of its own; the space before the description has to be part of it.
  EXPECT_EQ(joinComboText({"X", " y"}), "X\xAF y");
}

}  // namespace
}  // namespace gm::screen
