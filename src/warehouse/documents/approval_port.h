// What an approval run asks and shows, apart from any screen: questions,
// timed notices, the position under way in the run's box, the user's wish
// to stop a whole-warehouse run, and the final report with its error list.
// The same run works from the document register, a list, a whole warehouse
// and unattended (run mode M) by the port it is given: the screen's
// (screen_approval_port.h), one that answers by rule
// (unattended_approval_port.h), or a test's script.
//
// Questions and messages of the layers below approval (the lock loop, the
// card ledger, numbering) go through the context's dialog port; a port that
// answers by rule installs itself there too for the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::documents {

class ApprovalPort {
 public:
  virtual ~ApprovalPort() = default;

  // The 1-based button chosen, 0 for Esc; `initial` is preselected.
  virtual int ask(std::string_view text, const std::vector<std::string>& buttons, int initial = 1) = 0;
  // A message shown for `seconds` or until a key.
  virtual void notice(std::string_view text, double seconds) = 0;

  // The box of a document or position run (rows 6 to 17) with its title,
  // the document and position lines shown in it, and its end.
  virtual void openBox(std::string_view title) = 0;
  virtual void showPosition(std::string_view documentLine, std::string_view positionLine) = 0;
  virtual void closeBox() = 0;

  // Whether Esc waits in the keyboard (read after each position of a
  // whole-warehouse run).
  virtual bool stopRequested() = 0;

  // The final report; with `offerErrorList` the buttons "Wyświetlić listę
  // błędów" and "Rezygnacja": true when the list is wanted.
  virtual bool report(std::string_view text, bool offerErrorList) = 0;
  // The working positions left with their errors, under the heading.
  virtual void errorList(std::string_view heading, const std::vector<std::string>& rows) = 0;
};

}  // namespace gm::documents
