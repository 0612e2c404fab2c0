// ZAMROK: the year close. Keeps copies of the card tables in the folder
// "pamietaj/<year>" of the stock-card parameters' directory, deletes the
// empty cards when asked (DKDEL2), rolls the year sums of every product
// card and stock card into January of the next year ("0001" after year
// 99), resets the document number counters when asked and saves the new
// warehouse month.
//
// Every question is asked before anything changes; then the card tables
// are opened exclusively and locked, the copies taken under the lock (a
// failed copy stops the close), the empty cards deleted, the counters
// emptied and refilled in one step, and the cards rolled under the close
// journal exactly as the month close does (close_run.h). The new month is
// saved after the stock-card parameters were read again.
//
// NUMDM appends one counter. Acts on the current context; one thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::periods {

// The two questions of the counter reset beyond the dialog port's alerts;
// none: cancelled.
class CounterPrompts {
 public:
  virtual ~CounterPrompts() = default;
  // "Podaj długość numeru dokumentu" (picture "99").
  virtual std::optional<int> numberLength(int proposal) = 0;
  // "Proponowana numeracja" (picture "@X").
  virtual std::optional<std::string> firstNumber(std::string_view proposal) = 0;
};

// The prompts read on the current console (none without one).
CounterPrompts& consoleCounterPrompts();

// The first number of the new year: its two year digits, "/" and zeros up
// to `length` characters ("25/0000000" for length 10).
std::string firstNumberOfYear(std::string_view newMonth, int length);

void closeYear(CounterPrompts& prompts);

// NUMDM: appends a counter (unit "M", flag "N"); false when the append failed.
bool appendCounter(std::string_view warehouse, std::string_view kind, std::string_view sign,
                   std::string_view number);

// ZAMROK, NUMDM.
void registerYearCloseFunctions(xbase::FunctionTable& table);

}  // namespace gm::periods
