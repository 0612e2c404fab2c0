// Points the settings store (GM_SETTINGS_DIR) at a test's directory for a
// scope and restores the previous value after.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace gm::testing {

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

}  // namespace gm::testing
