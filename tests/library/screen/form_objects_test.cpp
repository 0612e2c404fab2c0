// Forms built from xBase code: field objects with value blocks, checks and
// buttons, read by READMODAL and by the form dialog of MYALERT.
#include "platform/console/keys.h"
#include "platform/xbase/expression.h"
#include "screen_fixture.h"
#include "platform/xbase/native_block.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using test::ScreenTest;
using xbase::Value;

// Builds forms the way xBase code does and reads them with scripted keys. Block texts compiled
// here get and set public variables by name, ALERTGET and the button functions turn them into
// field objects, and an array of these goes to READMODAL or MYALERT. The results are then read
// from the variables, the screen and the beep count. A variable has to be declared before a block
// that names it runs, and the keys queued before the call that reads them.
Value block(std::string_view text) { return Value(xbase::compileBlock(text)); }

// A block calling a function of the program with the block's arguments.
Value calling(std::string function) {
  // The name is captured by value because the block outlives this function's parameter. The
  // arguments go on unchanged, so a check such as NKONTRW receives what the reader passes to the
  // block.
  return Value(xbase::nativeBlock([function](std::span<Value> args) {
    return xbase::functions().call(function, args);
  }));
}

class FormObjectsTest : public ScreenTest {
 protected:
  FormObjectsTest() {
    xbase::MemvarStore& memvars = xbase::context().memvars;
    // The initial value sets the width of the field: five blanks here make a typed "abc" come back
    // as "ABC  ".
    memvars.declarePublic("CNAZWA", "     ");
    memvars.declarePublic("NCENA", Value::number(0, 8, 2));
    memvars.declarePublic("LAKT", false);
  }
  // One block both reads and writes: called without an argument it finds x NIL and gives the
  // variable, otherwise it assigns x. A NIL can therefore not be stored through it.
  Value field(std::string_view name, std::string_view picture, Value post, int row) {
    const std::string var(name);
    return call("ALERTGET", {block("{|x| IIF(x == NIL, " + var + ", " + var + " := x)}"), var, std::string(picture),
                             Value(), post, "Pole: ", "", Value(), Value(), row, 1});
  }
  // The result of find is dereferenced unchecked, so the variable must have been declared.
  Value memvar(std::string_view name) { return *xbase::context().memvars.find(name); }
};

TEST_F(FormObjectsTest, ReadModalEditsTheVariablesThroughTheirBlocks) {
  const Value fields = Value::makeArray(
      {field("CNAZWA", "@!", calling("NKONTRW"), 0), field("NCENA", "99999.99", Value(), 1),
       call("BUTTONNEW", {block("{|| IIF(LAKT, '[X]', '[ ]')}"), block("{|o| LAKT := !LAKT}"), Value(), 2, 1, 3})});
  // The first Enter runs the check and brings up the message, the second closes it. That is the
  // one beep counted at the end.
  keys({key::Enter, key::Enter});  // the empty name fails and says so
  script().pushText("abc");
  // Enter moves from the name to the price and on to the button, Space runs the button's action,
  // which flips LAKT, and PgDn ends the form.
  keys({key::Enter, '1', '2', '.', '5', key::Enter, key::Space, key::PgDn});
  EXPECT_TRUE(call("READMODAL", {fields}).logical());
  EXPECT_EQ(memvar("CNAZWA").str(), "ABC  ");
  EXPECT_DOUBLE_EQ(memvar("NCENA").num(), 12.5);
  EXPECT_TRUE(memvar("LAKT").logical());
  EXPECT_TRUE(call("UPDATED").logical());
  EXPECT_EQ(script().beeps(), 1);
}

TEST_F(FormObjectsTest, FormDialogGivesOneOrZeroOnEsc) {
  const Value fields = Value::makeArray({field("CNAZWA", "", Value(), 0), call("BUTTONOK", {Value(), Value(), 1, 1}),
                                         call("BUTTONCANCEL", {Value(), Value(), 1, 8})});
  std::vector<std::string> seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen.push_back(row(r));
  });
  script().pushText("xy");
  keys({kSnapshot, key::Enter, key::Enter});  // to OK, press it
  EXPECT_EQ(call("MYALERT", {"Dane", fields}).num(), 1);
  EXPECT_EQ(memvar("CNAZWA").str(), "xy   ");
  ASSERT_EQ(seen.size(), 25u);
  bool promptShown = false;
  // All rows are searched, so the test does not depend on where the dialog places its window.
  for (const std::string& r : seen) promptShown = promptShown || r.find("Pole: xy") != std::string::npos;
  EXPECT_TRUE(promptShown);
  // Enter leaves the field for OK, Right goes on to Cancel and Enter presses it. The same field
  // objects serve a second dialog.
  keys({key::Enter, key::Right, key::Enter});  // Cancel
  EXPECT_EQ(call("MYALERT", {"Dane", fields}).num(), 0);
}

TEST_F(FormObjectsTest, ForbiddenCharactersAreRefused) {
  xbase::context().memvars.assign("CNAZWA", "a?b  ");
  const Value f = field("CNAZWA", "", Value(), 0);
  keys({key::Enter});
  // The argument names only "#", so "?" is refused without being listed. The queued Enter closes
  // the message.
  EXPECT_FALSE(call("NKONTRS", {f, "#"}).logical());
  xbase::context().memvars.assign("CNAZWA", "a#b  ");
  keys({key::Enter});
  EXPECT_FALSE(call("NKONTRS", {f, "#"}).logical());
  xbase::context().memvars.assign("CNAZWA", "ab   ");
  // No key is queued, since a name that passes brings up no message.
  EXPECT_TRUE(call("NKONTRS", {f, "#"}).logical());
}

TEST_F(FormObjectsTest, DirectoryFieldCheckEndsTheNameWithTheHostsSeparator) {
  // The nine-letter name has one blank after it, which leaves room for the separator in the ten
  // columns.
  xbase::context().memvars.declarePublic("CKATALOG", "NIEMA_KAT ");
  const auto directoryCheck = [](bool check) {
    // Only the flag is handed on and the block's own arguments are dropped, so SPR_SC has to find
    // the field in hand by itself.
    return Value(xbase::nativeBlock([check](std::span<Value>) {
      return xbase::functions().call("SPR_SC", {check});
    }));
  };
  std::string shown;
  script().onMarker([&] { shown = row(0); });
  // The marker stands between the failed Enter and Esc, the one moment when the completed name is
  // visible and not yet undone.
  keys({key::Enter, kSnapshot, key::Esc});  // not accessible: the field is kept
  EXPECT_FALSE(call("READMODAL", {Value::makeArray({field("CKATALOG", "", directoryCheck(true), 0)})}).logical());
  EXPECT_EQ(shown, " Pole: NIEMA_KAT/");
  EXPECT_EQ(memvar("CKATALOG").str(), "NIEMA_KAT ");  // Esc put the value back
  xbase::context().memvars.assign("CKATALOG", Value("DANE      "));
  keys({key::Enter});  // without the check any name passes
  call("READMODAL", {Value::makeArray({field("CKATALOG", "", directoryCheck(false), 0)})});
  EXPECT_EQ(memvar("CKATALOG").str(), "DANE/     ");
  EXPECT_EQ(row(0), " Pole: DANE/");
}

TEST_F(FormObjectsTest, TheFormatBlockRunsAsEveryReadStarts) {
  // The block flips LAKT, which starts false, so one run leaves it true. After the block is taken
  // away a second run would flip it back to false, which the last check would catch.
  call("__SETFORMAT", {block("{|| LAKT := !LAKT}")});
  keys({key::Enter});
  call("READMODAL", {Value::makeArray({field("CNAZWA", "", Value(), 0)})});
  EXPECT_TRUE(memvar("LAKT").logical());
  call("__SETFORMAT", {Value()});
  keys({key::Enter});
  call("READMODAL", {Value::makeArray({field("CNAZWA", "", Value(), 0)})});
  EXPECT_TRUE(memvar("LAKT").logical());
}

TEST_F(FormObjectsTest, DropDownListsFromArrays) {
  xbase::context().memvars.declarePublic("JM", "xx");
  // The 1 makes the first entry the default, which is why "xx" is displayed as "sztuka".
  const Value list = call("DDARNEW", {1});
  call("DDARADD", {list, "sztuka", "szt"});
  call("DDARADD", {list, "metr", "m"});
  const Value unit = block("{|x| IIF(x == NIL, JM, JM := x)}");
  EXPECT_EQ(call("DDARDISPLAY", {list, unit}).str(), "[sztuka]v");  // not listed: the default label
  EXPECT_EQ(memvar("JM").str(), "xx");                               // but the value stays
  // The label follows one blank and is filled to the longest label: "metr" takes the six columns
  // of "sztuka", seven characters in all.
  EXPECT_EQ(call("DDARDESC", {list, "m"}).str(), " metr  ");
  EXPECT_EQ(call("DDARDESC", {list, "kg"}).str(), " ??????  ");
  // The value comes first and the list second here, the reverse of DDARDESC.
  EXPECT_EQ(call("DDARPOSITION", {"m", list}).num(), 2);
}

TEST_F(FormObjectsTest, ValueListCheckOffersTheLabelsForAnUnlistedValue) {
  // Each label begins with its one-letter value, which is cut off for display: "Ttowar" is shown
  // as "towar".
  const Value labels = Value::makeArray({"Ttowar", "Uusluga"});
  const Value values = Value::makeArray({"T", "U"});
  xbase::context().memvars.declarePublic("RODZ", "X");
  // The arrays are captured by reference, so the block must not be used after this test's locals
  // are gone.
  const Value check = Value(xbase::nativeBlock([&](std::span<Value>) {
    return xbase::functions().call("ISVALVALID", {"Rodzaj", labels, values, true});
  }));
  const Value fields = Value::makeArray({call("ALERTGET", {block("{|x| IIF(x == NIL, RODZ, RODZ := x)}"), "RODZ", "!",
                                                           Value(), check, "", "", Value(), Value(), 0, 0})});
  keys({key::Enter, key::Down, key::Enter});  // "X" is not listed: the choice offers "Uusluga"
  call("READMODAL", {fields});
  EXPECT_EQ(memvar("RODZ").str(), "U");
  // The check also writes the label next to the field, one blank after its value.
  EXPECT_EQ(row(0), "U usluga");
  EXPECT_EQ(call("RETVALVALID", {"", labels, values, "T"}).str(), "towar ");
}

TEST_F(FormObjectsTest, ReaderSwitchesJumpsAndFieldHelpers) {
  // READEXIT returns the former setting, false, while switching to the new one. It is switched
  // back below so that the form that follows runs without it.
  EXPECT_FALSE(call("READEXIT", {true}).logical());
  EXPECT_TRUE(console().editSettings().exitAtEdges);
  call("READEXIT", {false});

  xbase::context().memvars.declarePublic("NSKOK", Value::number(0, 5, 0));
  // Set inside the check and tested after the read; starting at false, it also fails the test if
  // the check is never run.
  bool activeIsSelf = false;
  const Value jump = Value(xbase::nativeBlock([&](std::span<Value> args) {
    activeIsSelf = call("GETACTIVE").sameAs(args[0]) && call("GETFROMLIST", {1}).sameAs(args[0]);
    // The jump takes effect once the check has passed. Positions count from 1, so 3 is NSKOK,
    // which then receives the 7 while NCENA keeps its 0.
    call("SETNEXTPOS", {3});
    return Value(true);
  }));
  const Value fields = Value::makeArray({field("CNAZWA", "", jump, 0), field("NCENA", "99999.99", Value(), 1),
                                         field("NSKOK", "99999", Value(), 2)});
  keys({key::Enter, '7', key::Enter});  // the first field's check jumps over the second
  call("READMODAL", {fields});
  EXPECT_EQ(memvar("NSKOK").num(), 7);
  EXPECT_EQ(memvar("NCENA").num(), 0);
  EXPECT_TRUE(activeIsSelf);

  xbase::context().memvars.assign("NSKOK", 250);
  // The array index counts from 0, so 2 is the NSKOK field. The check works on a field outside a
  // running form and replaces 250 by 1000, while 0 is refused.
  EXPECT_TRUE(call("ZAOKVALID", {fields.array()[2]}).logical());
  EXPECT_EQ(memvar("NSKOK").num(), 1000);
  xbase::context().memvars.assign("NSKOK", 0);
  EXPECT_FALSE(call("ZAOKVALID", {fields.array()[2]}).logical());
}

TEST_F(FormObjectsTest, ProvinceChoiceFillsTheField) {
  xbase::context().memvars.declarePublic("WOJ", std::string(20, ' '));
  const Value f = field("WOJ", "", Value(), 0);
  keys({key::Down, key::Enter});
  EXPECT_EQ(call("PODAJWOJEW", {f}).num(), 2);
  // The name has 18 letters and signs and is filled to the variable's 20 columns.
  EXPECT_EQ(memvar("WOJ").str(), "KUJAWSKO-POMORSKIE  ");
}

TEST_F(FormObjectsTest, CallersDialogWindowsStackAndKeepTheLastKey) {
  // Written where the window will lie, so that closing it can be seen to bring the text back.
  console().screen().write(10, 10, "pod spodem", {7, 0});
  // The inside begins at row 8, column 5 and is 30 columns wide, so the frame lies outside it, on
  // row 7 and in column 4.
  EXPECT_TRUE(call("DLGALERTPROLOG", {8, 5, 5, 30, Value(), true, "Okno"}).logical());
  EXPECT_EQ(console().overlayDepth(), 1u);
  EXPECT_NE(row(7).find(" Okno "), std::string::npos);
  EXPECT_EQ(row(10), std::string(4, ' ') + "║" + std::string(30, ' ') + "║");
  // Set before closing, so that the check below shows the caller can still ask which key ended the
  // dialog.
  console().keyboard().setLastKey(key::Esc);
  EXPECT_TRUE(call("DLGALERTEPILOG").logical());
  EXPECT_EQ(console().overlayDepth(), 0u);
  EXPECT_EQ(row(10), std::string(10, ' ') + "pod spodem");
  EXPECT_EQ(console().keyboard().lastKey(), key::Esc);
  // With no window left open, a further call gives false.
  EXPECT_FALSE(call("DLGALERTEPILOG").logical());
}

}  // namespace
}  // namespace gm::screen
