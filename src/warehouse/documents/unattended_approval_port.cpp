/*
 * Stands in for the operator by recording each text and returning at once with 0 or false. The
 * constructor installs the object as the context's dialog port, so nested ports must end in
 * reverse order for the right one to come back.
 */
#include "warehouse/documents/unattended_approval_port.h"

namespace gm::documents {

UnattendedApprovalPort::UnattendedApprovalPort() : previous_(xbase::context().dialogPort()) {
  xbase::context().setDialogPort(this);
}

UnattendedApprovalPort::~UnattendedApprovalPort() { xbase::context().setDialogPort(previous_); }

int UnattendedApprovalPort::ask(std::string_view text, const std::vector<std::string>&, int) {
  shown_.emplace_back(text);
  return 0;
}

void UnattendedApprovalPort::notice(std::string_view text, double) { shown_.emplace_back(text); }

bool UnattendedApprovalPort::report(std::string_view text, bool) {
  shown_.emplace_back(text);
  return false;
}

int UnattendedApprovalPort::alert(std::string_view text, const std::vector<std::string>& options) {
  return ask(text, options, 1);
}

}  // namespace gm::documents
