// A session context for the module's tests: a recording dialog port and a
// temporary directory standing for a data set's class directories.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::warehouse {

using RecordingDialogs = gm::testing::ScriptedDialogs;

class ModuleSession {
 public:
  ModuleSession() {
    dialogs.whenEmpty = 0;
    context.setDialogPort(&dialogs);
  }

  xbase::Value& variable(std::string_view name) { return *context.memvars.find(name); }
  bool exists(std::string_view name) const { return context.memvars.exists(name); }

  xbase::Context context;
  xbase::ContextScope scope{context};
  RecordingDialogs dialogs;
  testing::TempDir directory;
};

}  // namespace gm::warehouse
