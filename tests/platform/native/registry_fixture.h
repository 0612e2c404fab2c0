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
#include "support/settings_dir_scope.h"

namespace gm::native {

using gm::testing::SettingsDirScope;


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
