// The session the demo maker approves its documents in, as the program's
// own approval run needs one: a context of its own (the caller's is left as
// it was and current again at the end) with the demo's data set current,
// the module parameters at their defaults but for the demo's own values,
// the display widths of the pattern table, the administrator logged in to
// the module, and every question answered by rule (approval_port.h, run
// mode M's port). The tables opened in it are closed when it ends.
//
// Needs the installation's data-set tables written; one thread.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/mem_file.h"
#include "warehouse/documents/unattended_approval_port.h"

namespace gm::warehouse {

// Makes the installation's first data set current in the current context
// (its directory classes read from the data-set tables); false when they
// cannot be read.
bool useDemoDataSet(const std::string& base);

class DemoSession {
 public:
  // `parameters`: the values the demo's parameter files hold apart from
  // the defaults.
  DemoSession(const std::string& base, const std::vector<xbase::MemVariable>& parameters);
  ~DemoSession();
  DemoSession(const DemoSession&) = delete;
  DemoSession& operator=(const DemoSession&) = delete;

  bool valid() const { return valid_; }
  documents::ApprovalPort& port() { return port_; }

 private:
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  documents::UnattendedApprovalPort port_;
  bool valid_ = false;
};

}  // namespace gm::warehouse
