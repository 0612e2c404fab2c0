// The fixture of the error handler tests: a session context of its own with
// the handler installed, a temporary directory standing for the root of
// Windows-form paths with the installation directory "\QD\INSTAL\" in it, a
// dialog port that records every message (and the colour role C_K seen
// meanwhile) and answers from a queue (1 when empty), and a terminate that
// records the exit status instead of ending the test program. The settings
// store (the registry) lives in the temporary directory too.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_state.h"
#include "library/session/error_handler.h"
#include "library/session/error_session.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "support/settings_dir_scope.h"
#include "support/temp_dir.h"

namespace gm::session::testing {

class QueuedDialogs : public xbase::DialogPort {
 public:
  int alert(std::string_view text, const std::vector<std::string>& options) override {
    shown.emplace_back(text);
    offered.push_back(options);
    const xbase::Value* role = xbase::context().memvars.find("C_K");
    colourRoles.push_back(role && role->isText() ? role->str() : "");
    if (answers.empty()) return 1;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }
  bool showed(std::string_view part) const {
    for (const std::string& text : shown)
      if (text.find(part) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> shown;
  std::vector<std::vector<std::string>> offered;
  std::vector<std::string> colourRoles;
  std::deque<int> answers;
};

class ErrorHandlerTest : public ::testing::Test {
 protected:
  ErrorHandlerTest() {
    context_.setDialogPort(&dialogs_);
    catalogue::catalogueState().pathRoot = root_.path();
    std::filesystem::create_directories(root_.file("QD/INSTAL"));
    errorSession().terminate = [this](int status) { exitStatus_ = status; };
    installErrorHandler();
  }

  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }
  std::string logFile() const { return root_.file("QD/INSTAL/ERRORLOG.DBF"); }

  gm::testing::TempDir root_;
  gm::testing::SettingsDirScope settings_{root_.file("registry")};
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
  QueuedDialogs dialogs_;
  std::optional<int> exitStatus_;
};

}  // namespace gm::session::testing
