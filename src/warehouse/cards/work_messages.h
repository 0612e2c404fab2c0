// The work-message table of the bulk functions on cards: "ROBTEKST.DBF"
// in the directory of class "05_BA2" (work area 502, alias ROB, one field
// TEKST C78), made empty by PRZYDRUK, written line by line by KOME (each
// line also shown on the next row of the scrolling area, rows 5 to 22),
// listed at the end and closed and erased by ZAMDRUK (the destructor).
// In the list "W" prints the lines through the output chooser (report
// suffix "WYDB": a 79-column page header with the list's titles, the
// column heading over a rule, one line per message).
//
// One table per data set directory (opened exclusively): a second
// workstation running a bulk function meanwhile is told the table did not
// open. Needs the console for the lines and the list; one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"
#include "warehouse/cards/work_table.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

// The titles of a message list (UTF-8): the page title of its printout,
// the list's own title (TYT1) and the column heading (TYT).
struct MessageListTitles {
  std::string title;
  std::string heading;
  std::string pageTitle = "KONTROLA KARTOTEK";
};

class WorkMessages {
 public:
  // PRZYDRUK; "Nie otwarto pomocniczego zbioru komunikatów" when the
  // table cannot be made (valid() false).
  WorkMessages();
  WorkMessages(const WorkMessages&) = delete;
  WorkMessages& operator=(const WorkMessages&) = delete;

  bool valid() const { return table_.valid(); }
  // KOME: false when the last key was Esc.
  bool add(std::string_view text);
  // The lines so far, in a list under the titles, rows 5 to 21.
  void showList(console::Console& console, const MessageListTitles& titles);
  // WYDR_BL: the lines through `device` (the output chooser when empty),
  // with the message table the current work area; the caller's work area
  // and the list's record as before afterwards.
  void print(const MessageListTitles& titles, const ReportDevice& device = {});

 private:
  WorkTable table_;
  int row_ = 5;
};

// PRZYDRUK, KOME, ZAMDRUK (the table of the session, opened by PRZYDRUK).
void registerWorkMessageFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
