// The chooser of an account from the accounting module's chart of accounts
// (table 131 "KSO.DBF"), used when accounts are given to operation kinds:
// a list of each account, a blank and its name (cut with "..." to a line
// of 63 columns), with the balance at the accounting month when asked for
// (BOWN - BOMA + the debit less the credit turnovers of months 1 to m,
// every month when the month is not known), in the accounting module's
// value picture. The list starts at the field's text, typed characters
// seek in the order shown, and Tab switches between the account and the
// name order ("»Konto«" / "»Nazwa«").
//
// The accounting module's picture (MEMWAR) and month (MEMMM) come from its
// parameter file "fkmem.mem" (class "00_FIN"), read apart from the
// session's variables: nothing else of that file reaches the session, and
// the module's own picture and month are never replaced. Without the file
// the module's picture serves and balances run over 13 months.
//
// A chart that cannot be opened is told; nothing is then chosen. Needs the
// console and a data set; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "platform/table/table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

inline constexpr int kChartTable = 131;

struct AccountingParameters {
  std::string picture;  // the value picture of balances
  int month = 13;       // the months the balance takes in
};

// The accounting module's parameters as the chooser uses them.
AccountingParameters accountingParameters();

// STARTFK: the chart opened (and the parameters read) unless it is open
// already; ENDFK: the chart closed when STARTFK opened it.
bool startChart();
void endChart();

// The balance of the current chart record at the month.
double accountBalance(table::Table& chart, int month);

// KSOKONTO: the account chosen, starting at `start`; none after Esc or
// when the chart cannot be had.
std::optional<std::string> chooseAccount(console::Console& console, std::string_view start, bool withBalance);

// STARTFK, ENDFK, KSOKONTO(field object, with balance).
void registerAccountChooserFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
