// Every test program keeps the settings store away from the user's own and
// from every other test's: each run gets a private settings directory (in
// GM_TEST_TMP where ctest names one), removed at its end by the process
// that made it (forked children leave it alone). A store shared between
// tests would let a printer one test added decide what another shows.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

class IsolatedSettings {
 public:
  IsolatedSettings() {
    const char* tmp = std::getenv("GM_TEST_TMP");
    const std::filesystem::path base = tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path();
    std::error_code ignored;
    std::filesystem::create_directories(base, ignored);
    std::string pattern = (base / "gm-settings-XXXXXX").string();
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
