// A registry test fixture: the settings store in a fresh temporary
// directory (GM_SETTINGS_DIR points at "registry" inside it for the test's
// life) and a context whose dialog port records the alerts shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/context.h"
#include "support/temp_dir.h"
#include "support/scripted_dialogs.h"

namespace gm::native {

// Sets GM_SETTINGS_DIR for a scope and restores the previous value after.
class SettingsDirScope {
 public:
  explicit SettingsDirScope(const std::string& dir) {
    if (const char* old = std::getenv(kVariable)) saved_ = old;
    ::setenv(kVariable, dir.c_str(), 1);
  }
  ~SettingsDirScope() {
    if (saved_) {
      ::setenv(kVariable, saved_->c_str(), 1);
    } else {
      ::unsetenv(kVariable);
    }
  }
  SettingsDirScope(const SettingsDirScope&) = delete;
  SettingsDirScope& operator=(const SettingsDirScope&) = delete;

 private:
  static constexpr const char* kVariable = "GM_SETTINGS_DIR";
  std::optional<std::string> saved_;
};

using RecordingDialogs = gm::testing::ScriptedDialogs;

class RegistryTest : public ::testing::Test {
 protected:
  RegistryTest() {
    dialogs_.whenEmpty = 0;
    context_.setDialogPort(&dialogs_);
  }

  gm::testing::TempDir dir_;
  SettingsDirScope settings_{dir_.file("registry")};
  RecordingDialogs dialogs_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
};

}  // namespace gm::native
