// The approval port of run mode M: nobody answers, so every question gets
// Esc (the card-price question leaves the position unapproved, the lot
// question likewise, the lock loop's question gives up), notices and the
// report are kept rather than waited on, and the run is never asked to
// stop. While it lives it is also the context's dialog port, so the
// questions of the lower layers are answered the same way; the previous
// port comes back when it ends. One thread.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "warehouse/documents/approval_port.h"

namespace gm::documents {

class UnattendedApprovalPort final : public ApprovalPort, public xbase::DialogPort {
 public:
  UnattendedApprovalPort();
  ~UnattendedApprovalPort() override;
  UnattendedApprovalPort(const UnattendedApprovalPort&) = delete;
  UnattendedApprovalPort& operator=(const UnattendedApprovalPort&) = delete;

  int ask(std::string_view text, const std::vector<std::string>& buttons, int initial) override;
  void notice(std::string_view text, double seconds) override;
  void openBox(std::string_view) override {}
  void showPosition(std::string_view, std::string_view) override {}
  void closeBox() override {}
  bool stopRequested() override { return false; }
  bool report(std::string_view text, bool offerErrorList) override;
  void errorList(std::string_view, const std::vector<std::string>&) override {}
  int alert(std::string_view text, const std::vector<std::string>& options) override;

  // Every text shown or asked, in order.
  const std::vector<std::string>& shown() const { return shown_; }

 private:
  xbase::DialogPort* previous_;
  std::vector<std::string> shown_;
};

}  // namespace gm::documents
