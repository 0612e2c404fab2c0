// Every test program keeps the settings store away from the user's own:
// run outside ctest (which points GM_SETTINGS_DIR into the build tree), a
// program gets a private settings directory for its run, removed at its
// end by the process that made it (forked children leave it alone).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedSettings {
 public:
  IsolatedSettings() {
    if (const char* set = std::getenv("GM_SETTINGS_DIR"); set && *set) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "gm-settings-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    owner_ = ::getpid();
    ::setenv("GM_SETTINGS_DIR", (directory_ + "/registry").c_str(), 1);
  }
  ~IsolatedSettings() {
    std::error_code ignored;
    if (!directory_.empty() && ::getpid() == owner_) std::filesystem::remove_all(directory_, ignored);
  }
  IsolatedSettings(const IsolatedSettings&) = delete;
  IsolatedSettings& operator=(const IsolatedSettings&) = delete;

 private:
  std::string directory_;
  pid_t owner_ = 0;
};

const IsolatedSettings isolatedSettings;

}  // namespace
