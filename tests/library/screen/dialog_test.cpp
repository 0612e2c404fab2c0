// The dialogs of MYALERT and the dialog port, driven by scripted keys.
#include "library/screen/alert.h"
#include "library/screen/multiple_choice.h"
#include "platform/console/keys.h"
#include "screen_fixture.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using xbase::Value;

// Runs the message box, the button row, the choice list and the multiple choice to their end on
// keys queued beforehand, then compares the returned number and what was on the screen. Keys have
// to be scripted before the call, since the call returns when the dialog closes. Closing puts the
// old screen back, so a test that looks at the drawing queues kSnapshot among the keys; the marker
// handler then fills the shared snapshot, which the helpers search afterwards.
class DialogTest : public test::ScreenTest {
 protected:
  // The snapshot mark takes a copy of the screen rows while a dialog waits.
  DialogTest() {
    // Clearing first means that a later marker replaces the earlier copy, so a test with two
    // markers sees the last dialog.
    script().onMarker([this] {
      snapshot.clear();
      for (int r = 0; r < console::Screen::kRows; ++r) snapshot.push_back(row(r));
    });
  }
  // The snapshot rows that hold something.
  std::vector<std::string> shown() const {
    // Indexes into the result count from the top edge of the box, not from screen row 0. Blank
    // lines inside the box stay, because their side edges make them non-empty.
    std::vector<std::string> out;
    for (const std::string& r : snapshot)
      if (!r.empty()) out.push_back(r);
    return out;
  }
  // Matches any part of a row, and gives false when no marker was reached, as the snapshot is then
  // empty.
  bool showsLine(std::string_view text) const {
    for (const std::string& r : snapshot)
      if (r.find(text) != std::string::npos) return true;
    return false;
  }
  static constexpr int kSnapshot = console::HeadlessBackend::kMarker;
  std::vector<std::string> snapshot;
};

Value items(xbase::ValueList list) { return Value::makeArray(std::move(list)); }

TEST_F(DialogTest, MessageShowsOneLinePerPartAndTheSingleButton) {
  keys({kSnapshot, key::Enter});
  EXPECT_EQ(call("MYALERT", {"Pierwsza;Druga"}).num(), 1);
  // The inside is 26 columns: the button text takes 22 and has two blanks on either side. "Druga"
  // leaves 21 over, split into 10 before and 11 after.
  EXPECT_EQ(shown(), (std::vector<std::string>{
                         "                          ╔════════ Win ARVO ════════╗",
                         "                          ║         Pierwsza         ║",
                         "                          ║          Druga           ║",
                         "                          ║                          ║",
                         "                          ║  Naciśnij ENTER lub ESC  ║",
                         "                          ║                          ║",
                         "                          ╚══════════════════════════╝",
                     }));
  EXPECT_EQ(row(10), "");  // the screen is put back
  keys({key::Esc});
  EXPECT_EQ(call("MYALERT", {"x"}).num(), 0);
}

TEST_F(DialogTest, ButtonsAreChosenByArrowsHotLettersAndSkipEmptyLabels) {
  // The empty label is not offered but keeps its number, so "Nie" is 3 and "Anuluj" is 4.
  const Value buttons = items({"Tak", "", "Nie", "Anuluj"});
  struct Case {
    std::vector<int> keys;
    int result;
  };
  // Right from button 1 passes the empty 2 and lands on 3, Left from 1 wraps round to 4, and the
  // letter n answers at once without Enter.
  const Case cases[] = {
      {{key::Enter}, 1},          {{key::Right, key::Enter}, 3}, {{key::Left, key::Enter}, 4},
      {{'n'}, 3},                 {{key::End, key::Enter}, 4},   {{key::Esc}, 0},
  };
  for (const Case& c : cases) {
    for (int k : c.keys) script().push(k);
    EXPECT_EQ(call("MYALERT", {"Pytanie", buttons}).num(), c.result);
  }
  keys({key::Enter});
  EXPECT_EQ(call("MYALERT", {"Pytanie", buttons, Value(), 3}).num(), 3);  // initial button
}

TEST_F(DialogTest, LongLinesAreWrappedAtTheDialogWidth) {
  keys({kSnapshot, key::Enter});
  call("MYALERT", {std::string(80, 'x')});
  const auto rows = shown();
  // The 80 characters split into 71 and 9, so two text lines give the same seven rows as the
  // two-part message. The count is asserted first because the rows are indexed next.
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_NE(rows[1].find(std::string(71, 'x')), std::string::npos);
  EXPECT_NE(rows[2].find(std::string(9, 'x') + " "), std::string::npos);
}

TEST_F(DialogTest, TimedMessageWaitsForAKeyAndGivesZero) {
  keys({'x'});
  EXPECT_EQ(call("MYALERT", {"Chwileczkę", 0}).num(), 0);
  // An empty script proves that the dialog took the key, and did not return 0 without waiting.
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(DialogTest, ChoiceListGivesTheCallersIndexAndPassesDisabledItems) {
  // Positions count every entry: the disabled B is 2, the empty label 3 and C 4. Down from 1
  // therefore reaches 4, and the last argument is the starting position in the same numbering.
  const Value list = items({"A", items({"B", false}), "", "C"});
  keys({key::Down, key::Enter});
  EXPECT_EQ(call("MYALERT", {"", list, Value(), Value(), 1}).num(), 4);
  keys({key::Enter});
  EXPECT_EQ(call("MYALERT", {"", list, Value(), Value(), 4}).num(), 4);
  keys({key::Esc});
  EXPECT_EQ(call("MYALERT", {"", list, Value(), Value(), 1}).num(), 0);
  // With nothing that can be chosen the answer is 0, and no key is queued for this call.
  EXPECT_EQ(call("MYALERT", {"", items({items({"B", false})}), Value(), Value(), 1}).num(), 0);
}

TEST_F(DialogTest, MultipleChoiceStoresTheMarkedValues) {
  const Value list = items({items({"Jeden", 1}), items({"Dwa", 2}), items({"Trzy", 3})});
  // The list is kept in a variable and passed as a span, because the dialog writes the marked
  // values back into the fifth element. That text starts with 2 marked and is nine characters
  // wide, a width the result keeps.
  xbase::ValueList args = {"", list, Value(), "Wszystkie", "2        "};
  // The cursor starts on "Wszystkie", so the three Space keys mark Jeden, unmark Dwa and mark
  // Trzy. Enter on the fourth row gives 4, with "Wszystkie" counted as row 1.
  keys({key::Down, key::Space, key::Down, key::Space, key::Down, key::Space, kSnapshot, key::Enter});
  EXPECT_EQ(xbase::functions().call("MYALERT", std::span<Value>(args)).num(), 4);
  EXPECT_EQ(args[4].str(), "1 3      ");
  EXPECT_TRUE(showsLine("  »Wszystkie"));
  EXPECT_TRUE(showsLine("> Jeden"));
  EXPECT_TRUE(showsLine("  Dwa"));

  keys({key::Space, key::Enter});  // "all" first
  EXPECT_EQ(xbase::functions().call("MYALERT", std::span<Value>(args)).num(), 1);
  EXPECT_EQ(args[4].str().substr(0, 7), std::string(kAllValue) + " 1 3");
  // The value for "all" makes 2 count as chosen although only 1 and 3 are listed after it; a nil
  // value is still not chosen.
  EXPECT_TRUE(chosen(args[4].str(), 2));
  EXPECT_FALSE(chosen(args[4].str(), Value()));

  args[4] = "  ";
  // Two marks are made before Esc, so the unchanged text shows that marks are written back on
  // acceptance and not as they are set.
  keys({key::Down, key::Space, key::Down, key::Space, key::Esc});
  EXPECT_EQ(xbase::functions().call("MYALERT", std::span<Value>(args)).num(), 0);
  EXPECT_EQ(args[4].str(), "  ");
}

TEST_F(DialogTest, SelectionTestsMatchWholeValues) {
  EXPECT_TRUE(purelyChosen(" 12 5 ", 5));
  // The 1 inside 12 must not match, as values are compared between blanks.
  EXPECT_FALSE(purelyChosen("12 5", 1));
  EXPECT_TRUE(call("PURECHOOSED", {"A B", "B"}).logical());
  EXPECT_TRUE(call("PURECHOOSED", {"A B"}).isNil());
}

TEST_F(DialogTest, DialogPortShowsTheLowerLayersQuestions) {
  ScreenDialogPort port(console());
  keys({key::Right, key::Enter});
  EXPECT_EQ(port.alert("Rekord zablokowany;Ponowić?", {"Tak", "Nie"}), 2);
  keys({kSnapshot, key::Esc});
  // An empty button list gives the single-button message, where Esc answers 0 as it does in
  // MYALERT.
  EXPECT_EQ(port.alert("Brak pliku", {}), 0);
  EXPECT_TRUE(showsLine("Naciśnij ENTER lub ESC"));
}

}  // namespace
}  // namespace gm::screen
