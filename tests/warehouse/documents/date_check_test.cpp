// The date check of documents against the warehouse month, for entry and
// approval, as a table of cases.
#include <gtest/gtest.h>

#include "library/catalogue/text_utilities.h"
#include "warehouse/documents/document_dates.h"

namespace gm::documents {
namespace {

using xbase::Date;

// Runs dateRefusal over a table of cases, with the warehouse month fixed at March 2024, and
// compares the refusal text. Each row joins a date and a stage with its own switches, so the cases
// do not depend on each other or on their order.
struct DateCase {
  const char* name;
  Date date;
  // The stage changes the result as well as the wording: 28 February with earlier months not
  // allowed is refused at approval but accepted at entry.
  DateCheckStage use;
  // `closedMonths` refuses an earlier month even where `earlierMonths` allows it. `blocked`
  // concerns the warehouse month itself: 5 March is refused, 5 April passes.
  bool laterMonths, earlierMonths, closedMonths, blocked;
  const char* refusal;  // "" when accepted
};

TEST(DateCheck, CasesAgainstTheWarehouseMonthMarch2024) {
  const DateCase cases[] = {
      {"InTheMonth", Date::fromYmd(2024, 3, 5), DateCheckStage::Approval, false, false, false, false, ""},
      {"LaterAllowed", Date::fromYmd(2024, 4, 1), DateCheckStage::Approval, true, true, false, false, ""},
      {"LaterRefused", Date::fromYmd(2024, 4, 1), DateCheckStage::Approval, false, true, false, false,
       "Data dokumentu jest z późniejszego miesiąca niż miesiąc magazynowy"},
      {"EarlierRefused", Date::fromYmd(2024, 2, 28), DateCheckStage::Approval, true, false, false, false,
       "Data dokumentu jest z wcześniejszego miesiąca niż miesiąc magazynowy"},
      {"EarlierAtEntry", Date::fromYmd(2024, 2, 28), DateCheckStage::Entry, true, false, false, false, ""},
      {"ClosedMonth", Date::fromYmd(2024, 2, 28), DateCheckStage::Entry, true, true, true, false,
       "Data dokumentu jest z zamkniętego miesiąca magazynowego"},
      {"AnotherYearAtApproval", Date::fromYmd(2023, 12, 30), DateCheckStage::Approval, true, true, false, false,
       "Nie można zatwierdzić dokumentu z roku       2023 w roku 2024;Zmień datę dokumentu"},
      {"ALaterYearAtApproval", Date::fromYmd(2025, 1, 2), DateCheckStage::Approval, true, true, false, false,
       "Nie można zatwierdzić dokumentu z roku       2025 w roku 2024"},
      {"AnEarlierYearAtEntry", Date::fromYmd(2023, 12, 30), DateCheckStage::Entry, true, true, false, false,
       "Nie można utworzyć dokumentu z roku       2023 w roku 2024;Zmień datę dokumentu"},
      {"1979CountsAs2079", Date::fromYmd(1979, 3, 5), DateCheckStage::Approval, true, true, false, false,
       "Nie można zatwierdzić dokumentu z roku       2079 w roku 2024"},
      {"BlockedWarehouse", Date::fromYmd(2024, 3, 5), DateCheckStage::Entry, true, true, false, true,
       "Magazyn zablokowany dla bieżącego m-ca"},
      {"BlockedButLater", Date::fromYmd(2024, 4, 5), DateCheckStage::Entry, true, true, false, true, ""},
  };
  for (const DateCase& c : cases) {
    // Filled by position, so the order must follow the fields of DateCheckSettings. The empty
    // optional means no last stocktaking, which keeps that check out of these cases.
    const DateCheckSettings rules{{2024, 3}, c.laterMonths, c.earlierMonths, c.closedMonths, std::nullopt, c.blocked};
    const auto refusal = dateRefusal({c.date, c.use, "  1", std::nullopt}, rules);
    // An accepted date gives no refusal and is compared as "", and the case's name tells which row
    // failed.
    EXPECT_EQ(refusal.value_or(""), catalogue::polish(c.refusal)) << c.name;
  }
}

}  // namespace
}  // namespace gm::documents
