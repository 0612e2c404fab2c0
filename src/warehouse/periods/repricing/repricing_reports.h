// The reports of a repricing, started from the new prices' register's
// print action (STARTPC, the report start hook of suffix "PC"): the range
// of warehouses and indexes (OKGRPC), then "1.Przecena w/g magazynów",
// "2.Przecena w/g indeksu" or "3.Podsumowanie przeceny".
//
// 1 and 2 print the lines of the repricing (NRREM) in the range as
// positions (suffix "PC1": per warehouse, with its totals and "OGÓŁEM") or
// as sums (suffix "PC2", over the work table ROBPC.DBF in the current
// directory that PCSUM fills: a row per warehouse, or per index over the
// whole firm, then a rule row "*" and the totals row "RAZEM"). 3 shows the
// summary in a message on screen, or prints it on one page. The range is
// bound as session values (A_MAG1, A_MAG2, A_SWW1, A_SWW2), never spliced
// into the filter text; an upper index bound compares only as many
// characters as it has. Esc at any step cancels the report (TWYB "R").
//
// Every total is summed from the values its lines show: the value at
// selection, and after the repricing the new value when the price changed
// (repricing_rules.h, valueAfter). KONWPC closes and erases the work
// table and takes the range filter off the lines.
//
// Needs the console and the register's open tables; one thread.
#pragma once

#include <string>

#include "platform/xbase/context.h"
#include "warehouse/periods/repricing/repricing_records.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::repricing {

// A value and the value after the repricing, summed.
struct RepricingSums {
  double value = 0, newValue = 0;
  double difference() const { return newValue - value; }
  RepricingSums& operator+=(const RepricingSums& other);
};

// The sums of one line.
RepricingSums sumsOf(const RepricingLine& line);

// A row of ROBPC: the sums of a warehouse (MAGAZYN) or of an index (SWW);
// the rule row and the totals row carry their marks in NR_REMAN.
struct SumsRow {
  std::string warehouse, index;
  double value = 0, newValue = 0;
  std::string number;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.warehouse); f("SWW", r.index); f("WARTAKT", r.value); f("NOWA_WAR", r.newValue);
    f("NR_REMAN", r.number);
  }
};
inline constexpr const char* kRuleRow = "*";
inline constexpr const char* kTotalRow = "RAZEM";

struct RepricingReportState {
  explicit RepricingReportState(xbase::Context&) {}

  int report = 1;          // 1 by warehouse, 2 by index, 3 the summary
  bool sums = false;       // PC2: the sums of the work table
  std::string warehouse;   // PC1: the warehouse of the group in hand
  RepricingSums warehouseSums, reportSums;

  void reset() { *this = RepricingReportState(xbase::context()); }
};

RepricingReportState& repricingReportState();

// Whether the report may run: false cancels it (TWYB "R" is set).
bool startRepricingReport();

// KONWPC: the work table closed and erased, the lines unfiltered.
void endRepricingReport();

// STARTPC, KONWPC and the layout hooks of "PC1" and "PC2".
void registerRepricingReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::repricing
