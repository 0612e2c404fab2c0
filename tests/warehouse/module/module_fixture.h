// A session context for the module's tests: a recording dialog port and a
// temporary directory standing for a data set's class directories.
#pragma once

#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "support/temp_dir.h"

namespace gm::warehouse {

class RecordingDialogs : public xbase::DialogPort {
 public:
  int alert(std::string_view text, const std::vector<std::string>&) override {
    shown.emplace_back(text);
    return answer;
  }
  std::vector<std::string> shown;
  int answer = 0;
};

class ModuleSession {
 public:
  ModuleSession() { context.setDialogPort(&dialogs); }

  xbase::Value& variable(std::string_view name) { return *context.memvars.find(name); }
  bool exists(std::string_view name) const { return context.memvars.exists(name); }

  xbase::Context context;
  xbase::ContextScope scope{context};
  RecordingDialogs dialogs;
  testing::TempDir directory;
};

}  // namespace gm::warehouse
