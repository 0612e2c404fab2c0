// The printout of the product history: the range dialog left empty prints
// the notes of every product, each with its full text wrapped, a line of
// "-" before the first note of each product; a range keeps to its indexes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/output/output_path.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/screen/colour_roles.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/console/keys.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/product_history.h"
#include "warehouse/cards/product_history_report.h"

namespace gm::cards {
namespace {

using xbase::Value;

// A record type of the test's own, holding just the columns it fills. The list in fields ties each
// column name to a member when a note is appended.
struct Note {
  std::string index;
  xbase::Date date;
  std::string brief, symbol, text;
  // Self may be deduced as a const type, so one list can serve both reading from and writing to a
  // record.
  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index), f("DATA", r.date), f("SKROT", r.brief), f("SYMB", r.symbol), f("TRESC", r.text);
  }
};

// "jeden dwa" takes 9 of the 10 places; "trzy cztery" would need 11 and is split. A word longer
// than the width is cut into pieces of that width. An empty line between two line ends is kept,
// but an empty memo gives no lines at all.
TEST(ProductHistory, AMemoIsWrappedAtItsBlanksWithinTheWidth) {
  const struct {
    const char* text;
    std::size_t width;
    std::vector<std::string> lines;
  } cases[] = {
      {"", 10, {}},
      {"krotki", 10, {"krotki"}},
      {"jeden dwa trzy cztery", 10, {"jeden dwa", "trzy", "cztery"}},
      {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
      {"raz\r\n\r\ndwa", 10, {"raz", "", "dwa"}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrappedLines(c.text, c.width), c.lines) << c.text;
}

// A note's changes go to the change register under the note's own names;
// the row of a deletion holds its short description.
TEST(ProductHistory, TheChangeRegisterRowsOfANote) {
  // Field names come out padded to six characters. A change of the index, SWW, gets no row of its
  // own. Operation 'K', the deletion, gives its single row even though its change list is empty,
  // while an empty 'A' gives none.
  const Value march1(xbase::Date::fromYmd(2024, 3, 1)), march2(xbase::Date::fromYmd(2024, 3, 2));
  const struct {
    changes::ChangeList changed;
    char operation;
    std::vector<std::string> fields;
  } cases[] = {
      {{{"DATA", march1, march2}, {"SKROT", Value("stary"), Value("nowy")}, {"SYMB", Value("A"), Value("B")}},
       'A',
       {"DATA  ", "SKROT ", "SYMB "}},
      {{{"SKROT", Value("stary"), Value("nowy")}, {"SWW", Value("A1"), Value("A2")}}, 'A', {"SKROT "}},
      {{}, 'A', {}},
      {{}, 'K', {"SKASOWANO"}},
  };
  for (const auto& c : cases) {
    const changes::ChangeList rows = historyChangeRows(c.changed, c.operation, "Reklamacja");
    std::vector<std::string> fields;
    for (const changes::FieldChange& row : rows) fields.push_back(row.field);
    // An ASSERT, because the checks below index into the rows and need their number to be right.
    ASSERT_EQ(fields, c.fields) << c.operation << c.changed.size();
    if (c.operation == 'K') {
      EXPECT_EQ(rows[0].before.str(), "Reklamacja");
    }
    // Only the case with three fields has SKROT as its second row.
    if (c.fields.size() == 3) {
      EXPECT_EQ(rows[1].after.str(), "nowy");
    }
  }
}

// Three notes of one day, two for A1 and one for B2, so a separator per product can be told from
// one per note. The second has no text; the third has 91 characters, more than an 80-column line
// holds, with a single blank where it can be wrapped.
class HistoryPrintTest : public ::testing::Test {
 protected:
  HistoryPrintTest() {
    screen::buildColourRoles(screen::kDefaultColourSlots);
    output::PrinterList::current().loaded = true;
    const xbase::Date day = xbase::Date::fromYmd(2024, 3, 5);
    for (const Note& note : {Note{"A1", day, "Pierwsza", "X", "opis pierwszy"}, Note{"A1", day, "Druga", "Y", ""},
                             Note{"B2", day, "Trzecia", "Z", std::string(30, 'a') + " " + std::string(60, 'b')}})
      set_.append(kProductHistoryTable, note);
  }

  // SWHP with the range typed, then the printout into a file; its lines.
  std::vector<std::string> printed(const std::string& from, const std::string& to) {
    const testing::CurrentDirectory here(set_.root());
    catalogue::TableUse notes(kProductHistoryTable, "");
    EXPECT_TRUE(notes);
    // The notes must be the current work area before SWHP is called, as the call passes no
    // arguments to name the table.
    xbase::context().extension<table::WorkAreas>().select(notes->area());
    notes->setOrder(1);
    // The keys are queued before the dialog opens, since the headless console answers from this
    // script: the lower index, Enter, the upper index, then PgDn to accept.
    script().pushText(from);
    script().push(console::key::Enter);
    script().pushText(to);
    script().push(console::key::PgDn);
    xbase::functions().call("SWHP", xbase::ValueList{});
    // A new file name for each call, so a test that prints several ranges never reads the lines of
    // an earlier one.
    const std::string file = "HIST" + std::to_string(++printouts_) + ".PRN";
    EXPECT_TRUE(output::directOutputToFile(file, false));
    output::printReport(output::ReportRequest{"HISTORIA", "HP", {}});
    EXPECT_TRUE(output::endOutputToFile());
    // Lifts the range set by SWHP once the printout is done, so it does not carry over to the next
    // call.
    liftProductHistoryFilter();
    return testing::printFileLines(set_.root() + "/" + file);
  }

  // The cast is valid because console_ below is always built with a HeadlessBackend.
  console::HeadlessBackend& script() { return static_cast<console::HeadlessBackend&>(console_.backend()); }

  testing::DataSetBuilder set_;
  // Declared before the scope that refers to it, so it is built first and destroyed last.
  console::Console console_{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope_{console_};
  int printouts_ = 0;
};

// Counts the lines that hold the text, not its occurrences: two in one line count once.
int count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines) n += line.find(text) != std::string::npos;
  return n;
}

// The indexes of the notes below a line of 80 "-" (not the page heading's).
std::vector<std::string> indexesAfterSeparators(const std::vector<std::string>& lines) {
  std::vector<std::string> indexes;
  // The test is i + 1 < size() rather than i < size() - 1, which would wrap round for an empty
  // printout. A separator in the last line has no note below it and is passed over.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == std::string(80, '-') && lines[i + 1].find("Indeks") != 0) indexes.push_back(lines[i + 1].substr(0, 2));
  return indexes;
}

TEST_F(HistoryPrintTest, AnEmptyRangePrintsEveryNoteWithASeparatorBeforeEachProduct) {
  const std::vector<std::string> lines = printed("", "");
  EXPECT_EQ(count(lines, "HISTORIA PRODUKTOW PEŁNA TREŚĆ"), 1);
  // The full text is looked for with its indent of four blanks, which sets it apart from the
  // note's own line.
  for (const char* brief : {"Pierwsza", "Druga", "Trzecia", "    opis pierwszy"}) EXPECT_EQ(count(lines, brief), 1) << brief;
  // A1 appears once although it has two notes: the second follows the first without a line of its
  // own.
  EXPECT_EQ(indexesAfterSeparators(lines), (std::vector<std::string>{"A1", "B2"}));
  EXPECT_EQ(count(lines, "    " + std::string(30, 'a')), 1);  // wrapped at its blank
  // The long word stays whole on a line of its own, with the same indent as the part before the
  // blank.
  EXPECT_EQ(count(lines, "    " + std::string(60, 'b')), 1);
}

// A note of the same product at the top of a new page has its line too.
TEST_F(HistoryPrintTest, TheFirstNoteOfAPageHasTheSeparator) {
  // Twelve lines a page are too few for both A1 notes, so "Druga" opens a new page and A1 gets a
  // second separator.
  output::OutputPath::current().printer().pageLength = 12;
  const std::vector<std::string> lines = printed("", "");
  EXPECT_EQ(indexesAfterSeparators(lines), (std::vector<std::string>{"A1", "A1", "B2"}));
  // Moving the note to the new page must not print it twice.
  EXPECT_EQ(count(lines, "Druga"), 1);
}

TEST_F(HistoryPrintTest, ARangeKeepsToItsIndexes) {
  // An empty bound leaves that side open, and both bounds are inclusive: "" to "A1" still prints
  // the A1 notes. "C" lies past the last index, so the printout must also cope with no notes.
  const struct {
    const char* from;
    const char* to;
    std::vector<int> printed;  // Pierwsza, Druga, Trzecia
  } cases[] = {{"B", "", {0, 0, 1}}, {"", "A1", {1, 1, 0}}, {"A1", "A1", {1, 1, 0}}, {"C", "", {0, 0, 0}}};
  // All ranges run on one fixture, so each round also shows that the previous range was lifted.
  for (const auto& c : cases) {
    const std::vector<std::string> lines = printed(c.from, c.to);
    const std::vector<int> found{count(lines, "Pierwsza"), count(lines, "Druga"), count(lines, "Trzecia")};
    EXPECT_EQ(found, c.printed) << c.from << "-" << c.to;
  }
}

}  // namespace
}  // namespace gm::cards
