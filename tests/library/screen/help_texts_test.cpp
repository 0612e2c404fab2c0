// Help topics from the help table: per-module and general records, lines
// that refer to another topic, included texts and the help box.
#include <cstdlib>
#include <filesystem>

#include "library/catalogue/catalogue_state.h"
#include "library/screen/form_reader.h"
#include "library/screen/help_editor.h"
#include "library/screen/help_texts.h"
#include "library/screen/light_bar_menu.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "screen_fixture.h"
#include "support/temp_dir.h"

namespace gm::screen {
namespace {

namespace key = console::key;
using xbase::Value;

// Builds a small help table in a temporary directory and points the library's installation path at
// it, so lookups by topic run against known records. A lookup picks a record by topic and current
// module and gives its one-line help plus the number of its full text, which is then expanded for
// the help box. The tests follow that path from lookup and help line to the box, the F1 key in
// menus and fields, and the editor.
class HelpTest : public test::ScreenTest {
 protected:
  HelpTest() {
    // The help table lives in the installation directory, here the root of
    // the Windows-form paths.
    catalogue::catalogueState().pathRoot = dir.path();
    xbase::context().memvars.declarePublic("DIRINST", Value("\\"));
    const std::string path = dir.file("ARVOHELP.DBF");
    table::WorkAreas::createTable(path, {{"POLE", 'C', 10, 0}, {"SYSTEM", 'N', 2, 0}, {"LINIA", 'C', 80, 0},
                                         {"TEKST", 'M', 10, 0}});
    table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
    areas.use({path, "", true, false});
    table::Table& t = *areas.currentTable();
    // The fields are set by position, in the order of the columns above: topic, module, line, full
    // text.
    const auto add = [&t](const char* topic, int module, std::string line, std::string text) {
      t.appendBlank();
      t.setField(0, topic);
      t.setField(1, module);
      t.setField(2, std::move(line));
      t.setField(3, Value::memo(std::move(text)));
    };
    // Module 0 marks a general record. KARTA exists both for module 0 and for module 5, so a
    // lookup has to choose between them.
    add("KARTA", 0, pl("Karta ogólna"), "Tekst ogólny\r\n");
    // A text line of "#" and a topic is replaced by that topic's text; the blanks after the name
    // must not spoil the match.
    add("KARTA", 5, "Karta magazynu", "Pierwsza linia\r\n#INNY      \r\nOstatnia\r\n");
    // Here the reference stands in the line field, so the whole record gives way to KARTA.
    add("ODSYLACZ", 0, "#KARTA", "");
    add("INNY", 0, "Inny", "Tekst innego");
    // A "$" line takes in a text stored by name with HLPPUT, not a topic of this table.
    add("KLAW", 0, "Klawisze", "Klawisze pola:\r\n$KLAWISZEGETA");
    add("BEZTEKSTU", 0, "Tylko linia", "");
    // The area is closed because the help functions are not handed a table; they work from the
    // installation path.
    areas.close(areas.current());
    helpState().module = 5;
  }
  gm::testing::TempDir dir;
};

TEST_F(HelpTest, TopicsAreFoundForTheModuleOrInGeneral) {
  struct Case {
    int module;
    const char* topic;
    std::string line;
  };
  // Lower case and a "M->" prefix do not hinder the match. Module 3 has no KARTA of its own and
  // gets the general one, and a reference ends at the record for the current module.
  const Case cases[] = {
      {5, "karta", "Karta magazynu"},
      {3, "KARTA", pl("Karta ogólna")},
      {5, "M->KARTA", "Karta magazynu"},
      {5, "ODSYLACZ", "Karta magazynu"},
  };
  for (const Case& c : cases) {
    helpState().module = c.module;
    const auto record = helpItem(c.topic);
    ASSERT_TRUE(record.has_value()) << c.topic;
    EXPECT_EQ(record->line, c.line);
    EXPECT_NE(record->textRecord, 0u);
  }
  EXPECT_FALSE(helpItem("NIEMA").has_value());
  // Zero stands for a record without a full text; the help line and the box both depend on it.
  EXPECT_EQ(helpItem("BEZTEKSTU")->textRecord, 0u);
}

TEST_F(HelpTest, HelpLineIsCentredWithTheF1Suffix) {
  // The suffix takes 10 of the 80 columns when there is a full text, so "abc" is centred in 70: 33
  // before, 34 after. Without one it is centred in all 80.
  EXPECT_EQ(helpLine({"abc", 3}), std::string(33, ' ') + "abc" + std::string(34, ' ') + " F1-POMOC ");
  EXPECT_EQ(helpLine({"abc", 0}), std::string(38, ' ') + "abc" + std::string(39, ' '));
  showHelpLine(console(), helpItem("BEZTEKSTU"));
  EXPECT_EQ(row(24), std::string(34, ' ') + "Tylko linia");
}

TEST_F(HelpTest, FullTextsIncludeOtherTopicsAndNamedTexts) {
  // The included text has no line end of its own; the one after the "#INNY" line is kept.
  EXPECT_EQ(expandedHelpText(*helpItem("KARTA")), "Pierwsza linia\r\nTekst innego\r\nOstatnia\r\n");
  call("HLPPUT", {"KLAWISZEGETA", "Strzałki"});
  EXPECT_EQ(expandedHelpText(*helpItem("KLAW")), "Klawisze pola:\r\nStrzałki");
  call("HLPDEL", {"KLAWISZEGETA"});
  EXPECT_TRUE(call("HLPGET", {"KLAWISZEGETA"}).isNil());
}

TEST_F(HelpTest, HelpBoxShowsTheTextAndPutsTheScreenBack) {
  std::vector<std::string> seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen.push_back(row(r));
  });
  keys({kSnapshot, key::Esc});
  EXPECT_TRUE(showHelpText(console(), helpItem("KARTA")));
  ASSERT_EQ(seen.size(), 25u);
  // The text has three lines, and the line end after the last one opens a fourth, empty row.
  EXPECT_EQ(seen[17].substr(0, 3), "┌");  // 24 - 4 rows - 3
  EXPECT_EQ(seen[18], "│" + std::string(34, ' ') + "P O M O C" + std::string(35, ' ') + "│");
  EXPECT_EQ(seen[19].substr(0, 17), "│Pierwsza linia");
  EXPECT_EQ(seen[20].substr(0, 15), "│Tekst innego");
  EXPECT_EQ(seen[24], "Strzałki - przewijanie, Esc - wyjście");
  EXPECT_EQ(row(18), "");
  EXPECT_FALSE(showHelpText(console(), helpItem("BEZTEKSTU")));
}

TEST_F(HelpTest, MissingTableTurnsHelpOffForTheSession) {
  std::filesystem::remove(dir.file("ARVOHELP.DBF"));
  // The failed lookup is what switches help off, so it has to come before the question about the
  // state.
  EXPECT_FALSE(helpItem("KARTA").has_value());
  EXPECT_FALSE(call("SETHELPING").logical());
}

TEST_F(HelpTest, HelpLineWaitsUntilNoKeyIsTypedAhead) {
  TopicHelp help("KARTA");
  keys({'x'});
  help.showLine(console());
  EXPECT_EQ(row(24), "");
  // Taking the waiting key empties the queue, and the same call now draws the line.
  console().keyboard().poll();
  help.showLine(console());
  EXPECT_EQ(row(24), std::string(28, ' ') + "Karta magazynu" + std::string(28, ' ') + " F1-POMOC");
}

TEST_F(HelpTest, F1InMenusAndFieldsShowsTheHelpText) {
  std::vector<std::string> seen;
  script().onMarker([&] { seen.push_back(row(24)); });
  const Value menu = Value::makeArray({"Karta", "Inne"});
  keys({key::F1, kSnapshot, key::Esc, key::Enter});
  // The topics run parallel to the menu items, so F1 on the first item opens KARTA. In the field
  // below, the topic is the field's name.
  EXPECT_EQ(verticalMenu(console(), 3, 3, menu, 1, "", Value::makeArray({"KARTA", "INNY"})), 1);
  Value text = "     ";
  FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(text), "KARTA"));
  keys({key::F1, kSnapshot, key::Esc, key::Enter});
  readForm(console(), {&field});
  // Two equal snapshots show that the box was open both times, before its Esc.
  EXPECT_EQ(seen, std::vector<std::string>(2, "Strzałki - przewijanie, Esc - wyjście"));
}

// The workstation's RMAKE switch set for a scope (unset before and after).
struct RmakeScope {
  RmakeScope() { ::setenv("RMAKE", "1", 1); }
  ~RmakeScope() { ::unsetenv("RMAKE"); }
  // A copy would unset the variable in its own destructor while the first object still needs it.
  RmakeScope(const RmakeScope&) = delete;
  RmakeScope& operator=(const RmakeScope&) = delete;
};

// Editing needs both the right and the workstation switch. They are turned on one after the other,
// so that each is seen to be insufficient alone.
TEST_F(HelpTest, EditingNeedsTheRightAndCreatesChangesAndDeletesTopics) {
  ::unsetenv("RMAKE");
  // The help editing right: USER_RIGHT is true while a variable HELP_EDITOR exists.
  const xbase::FunctionOverride right("USER_RIGHT", [](xbase::Args&) {
    return Value(xbase::context().memvars.exists("HELP_EDITOR"));
  });
  call("EDITHELP", {"NOWY"});  // without the right nothing happens
  EXPECT_FALSE(mayEditHelp());

  xbase::context().memvars.declarePublic("HELP_EDITOR");
  EXPECT_FALSE(mayEditHelp());  // nor with it, on a workstation without RMAKE
  // The switch holds from here to the end of the test, so the edits below all run with it on.
  const RmakeScope rmake;
  EXPECT_TRUE(mayEditHelp());
  keys({key::Enter, key::Esc});  // "Tworzenie helpa dla systemu 5", given up at the line
  call("EDITHELP", {"nowy"});
  EXPECT_FALSE(helpItem("NOWY").has_value());  // no blank record left behind

  keys({key::Enter});  // "Tworzenie helpa dla systemu 5"
  script().pushText("Nowa linia");
  keys({key::Enter});
  script().pushText("Tekst");
  // Ctrl-W stores the text and closes the editor; the Esc used further down leaves it without
  // storing.
  keys({key::ctrl('w')});
  call("EDITHELP", {"nowy"});
  ASSERT_TRUE(helpItem("NOWY").has_value());
  EXPECT_EQ(helpItem("NOWY")->line, "Nowa linia");
  EXPECT_EQ(expandedHelpText(*helpItem("NOWY")), "Tekst");

  keys({key::Down, key::Enter});  // "Usunięcie helpa dla systemu 5"
  // The question starts on the other answer, so Enter alone would not delete the topic.
  keys({key::Right, key::Enter});  // "Tak"
  call("EDITHELP", {"NOWY"});
  EXPECT_FALSE(helpItem("NOWY").has_value());

  keys({key::Enter, key::Enter});  // "Modyfikacja helpa dla systemu 5", the line as it is
  script().pushText("Zmiana");
  keys({key::Esc, key::Right, key::Enter, key::Esc});  // leave without storing, then leave the line
  call("EDITHELP", {"KARTA"});
  EXPECT_EQ(expandedHelpText(*helpItem("KARTA")), "Pierwsza linia\r\nTekst innego\r\nOstatnia\r\n");
  EXPECT_TRUE(script().scriptEmpty());
}

TEST_F(HelpTest, ChoiceListItemsHaveTheirOwnHelpTexts) {
  std::vector<std::string> seen;
  script().onMarker([&] {
    for (int r = 0; r < 25; ++r) seen.push_back(row(r));
  });
  // Down comes before F1 because only the second item's topic has a full text. The Esc closes the
  // help box, and Enter then chooses item 2.
  keys({key::Down, key::F1, kSnapshot, key::Esc, key::Enter});
  EXPECT_EQ(call("MYALERT", {"", Value::makeArray({"A", "B"}), Value(), Value(), 1,
                             Value::makeArray({"BEZTEKSTU", "KARTA"})}).num(), 2);
  bool shown = false;
  for (const std::string& r : seen) shown = shown || r.find("Pierwsza linia") != std::string::npos;
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace gm::screen
