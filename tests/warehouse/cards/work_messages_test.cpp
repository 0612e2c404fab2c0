// The work-message list printed: the page header with the list's titles,
// the column heading over a rule of 79 dashes, then one line per message
// as it was written; the caller's work area is current again afterwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/text_utilities.h"
#include "library/output/print_target.h"
#include "library/output/report_driver.h"
#include "platform/table/work_areas.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/print_file_lines.h"
#include "warehouse/cards/work_messages.h"

namespace gm::cards {
namespace {

// Takes the messages from adding to the printed file and gives back that file's lines. The file is
// named without a path when output is directed to it, so the data set's root must be the current
// directory by then for the last line to find it there.
std::vector<std::string> printedList(testing::DataSetBuilder& set, const std::vector<std::string>& lines,
                                     const MessageListTitles& titles) {
  const testing::CurrentDirectory here(set.root());
  WorkMessages messages;
  // EXPECT rather than ASSERT, since a function that returns a value cannot hold a fatal
  // assertion.
  EXPECT_TRUE(messages.valid());
  for (const std::string& line : lines) messages.add(catalogue::polish(line));
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // Noted after the messages are added, so the comparison below covers the printing alone.
  const int caller = areas.current();
  // The list hands its report to this callback, which must end the file output before the lines
  // are read back.
  messages.print(titles, [](const output::ReportRequest& report) {
    EXPECT_TRUE(output::directOutputToFile("LISTA.PRN", false));
    output::printReport(report);
    EXPECT_TRUE(output::endOutputToFile());
  });
  EXPECT_EQ(areas.current(), caller);
  return testing::printFileLines(set.root() + "/LISTA.PRN");
}

bool holds(const std::vector<std::string>& lines, std::string_view text) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

TEST(WorkMessagesPrint, TitlesHeadingRuleThenEveryMessage) {
  struct Case {
    MessageListTitles titles;
    std::string pageTitle;
  };
  // The first case gives no third title and expects KONTROLA KARTOTEK at the page's top; the
  // second gives its own, and an empty heading besides.
  const Case cases[] = {
      {{"Kontrola stanów KC wg KM", "Indeks       Rodzaj niezgodności"}, "KONTROLA KARTOTEK"},
      {{"Skasowane kartoteki", "", "SKASOWANE KARTOTEKI"}, "SKASOWANE KARTOTEKI"},
  };
  for (const Case& c : cases) {
    testing::DataSetBuilder set;
    const std::vector<std::string> messages{"A1          NIEZGODNE STANY AKTUALNE", "Poprawiono!",
                                            "B2 KC        BRAK INDEKSU "};
    const std::vector<std::string> printed = printedList(set, messages, c.titles);
    EXPECT_TRUE(holds(printed, c.pageTitle)) << c.pageTitle;
    EXPECT_TRUE(holds(printed, c.titles.title)) << c.titles.title;
    // The heading over a rule of 79 dashes, then the messages as written.
    std::vector<std::string> body{catalogue::rightTrimmed(c.titles.heading), std::string(79, '-')};
    for (const std::string& m : messages) body.push_back(catalogue::rightTrimmed(m));
    std::vector<std::string> trimmed;
    for (const std::string& line : printed) trimmed.push_back(catalogue::rightTrimmed(line));
    // The search wants one unbroken run: in the second case an empty line, the dashes and three
    // messages, with the page header free to stand before them.
    EXPECT_NE(std::search(trimmed.begin(), trimmed.end(), body.begin(), body.end()), trimmed.end()) << c.pageTitle;
  }
}

}  // namespace
}  // namespace gm::cards
