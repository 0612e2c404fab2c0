// Which entries of the document register's menu a user sees, by level,
// set, kinds shown and print rights.
#include <gtest/gtest.h>

#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/screen/register_protocol.h"
#include "support/data_set_builder.h"
#include "user_level.h"
#include "warehouse/documents/menu_state.h"

namespace gm::documents {
namespace {

using xbase::Value;
namespace entry = screen::entry;

// Entries 4, 5, 6, 8 and 9 as "label|label|...", "-" for an entry off.
std::string shown(const MenuLabels& labels) {
  std::string line;
  for (int e : {entry::Add, entry::Update, entry::Delete, entry::Print, entry::Special}) {
    // The entries are numbered from 1 and the labels stored from 0, hence the subtraction.
    const std::optional<std::string>& label = labels[static_cast<std::size_t>(e - 1)];
    line += (line.empty() ? "" : "|") + (label ? *label : std::string("-"));
  }
  return line;
}

// A lower digit means more rights: Blokuj appears in the working set at '3' but not at '4', and in
// the approved set '1' may update and delete where '2' may only print. With all kinds shown, "**",
// even level '0' keeps printing alone. Missing print rights remove just the print entry.
TEST(HeaderMenuState, EntriesByLevelSetKindsAndPrintRights) {
  struct Case {
    char level;
    const char* set;    // RODZ_DOK: "D" working, "O" approved
    const char* kinds;  // WYB_DOK
    bool mayPrint;
    const char* expected;
  };
  const Case cases[] = {
      {'4', "D", "WZ", true, "Dopisz|Aktualizuj|Usuń|Wydruki|-"},
      {'3', "D", "WZ", true, "Dopisz|Aktualizuj|Usuń|Wydruki|Blokuj"},
      {'2', "O", "WZ", true, "-|-|-|Wydruki|-"},
      {'1', "O", "WZ", true, "-|Aktualizuj|Kasuj|Wydruki|-"},
      {'0', "D", "**", true, "-|-|-|Wydruki|-"},
      {'0', "D", "WZ", false, "Dopisz|Aktualizuj|Usuń|-|Blokuj"},
  };
  for (const Case& c : cases) {
    // A fresh data set for each case, so the parameters of one case do not carry over to the next.
    testing::DataSetBuilder set;
    set.parameter("RODZ_DOK", Value(c.set)).parameter("WYB_DOK", Value(c.kinds)).parameter("MEMKSIE", Value("T"));
    logInWithLevel(c.level);
    session::UserSession::current().user.printRights = std::string(26, c.mayPrint ? '1' : '0');
    EXPECT_EQ(shown(headerMenuState(true)), catalogue::polish(c.expected)) << c.level << c.set << c.kinds << c.mayPrint;
  }
  // The session outlives this test, and the last case leaves it without print rights; they are
  // given back for the tests that run afterwards.
  session::UserSession::current().user.printRights = std::string(26, '1');
}

}  // namespace
}  // namespace gm::documents
