// The approval port of an interactive session: questions and reports as the
// screen kit's dialogs, notices as timed messages, the run's double box on
// the main screen (saved and put back), Esc read from the keyboard. Used by
// the document register and the approval menus. Needs a console for its
// life; one thread.
#pragma once

#include <optional>

#include "library/screen/dialog_window.h"
#include "platform/console/console.h"
#include "warehouse/documents/approval_port.h"

namespace gm::documents {

class ScreenApprovalPort final : public ApprovalPort {
 public:
  explicit ScreenApprovalPort(console::Console& console) : console_(console) {}

  int ask(std::string_view text, const std::vector<std::string>& buttons, int initial) override;
  void notice(std::string_view text, double seconds) override;
  void openBox(std::string_view title) override;
  void showPosition(std::string_view documentLine, std::string_view positionLine) override;
  void closeBox() override;
  bool stopRequested() override;
  bool report(std::string_view text, bool offerErrorList) override;
  void errorList(std::string_view heading, const std::vector<std::string>& rows) override;

 private:
  console::Console& console_;
  std::optional<console::SavedRegion> saved_;
};

}  // namespace gm::documents
