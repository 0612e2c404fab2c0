// The work-message table of the bulk functions on cards: "ROBTEKST.DBF"
// in the directory of class "05_BA2" (work area 502, alias ROB, one field
// TEKST C78), made empty by PRZYDRUK, written line by line by KOME (each
// line also shown on the next row of the scrolling area, rows 5 to 22),
// listed at the end and closed and erased by ZAMDRUK (the destructor).
//
// One table per data set directory (opened exclusively): a second
// workstation running a bulk function meanwhile is told the table did not
// open. Needs the console for the lines and the list; one thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/console/console.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::cards {

class WorkMessages {
 public:
  // PRZYDRUK; "Nie otwarto pomocniczego zbioru komunikatów" when the
  // table cannot be made (valid() false).
  WorkMessages();
  ~WorkMessages();
  WorkMessages(const WorkMessages&) = delete;
  WorkMessages& operator=(const WorkMessages&) = delete;

  bool valid() const { return valid_; }
  // KOME: false when the last key was Esc.
  bool add(std::string_view text);
  // The lines so far, in a list titled `title` (PL852).
  void showList(console::Console& console, std::string_view title);

 private:
  bool valid_ = false;
  std::string path_;
  int row_ = 5;
};

// PRZYDRUK, KOME, ZAMDRUK (the table of the session, opened by PRZYDRUK).
void registerWorkMessageFunctions(xbase::FunctionTable& table);

}  // namespace gm::cards
