// Keeps the process in a directory for a scope and goes back to the
// previous one at its end, for tests of code that works in the current
// folder (print files, INI files next to the program).
#pragma once

#include <filesystem>
#include <string>

namespace gm::testing {

class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~CurrentDirectory() { std::filesystem::current_path(saved_); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};

}  // namespace gm::testing
