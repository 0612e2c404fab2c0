/*
 * Creates a uniquely named directory for the object's lifetime and removes it with its contents at
 * the end.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace gm::testing {
namespace {

// A new directory of a unique name under `root`.
std::string uniqueDirectory(const std::filesystem::path& root) {
  std::filesystem::create_directories(root);
  std::string pattern = (root / "gmtest-XXXXXX").string();
  // mkdtemp replaces the X's in place, so `pattern` then holds the real path.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed in " + root.string());
  return pattern;
}

void removeDirectory(const std::string& path) {
  // With an error code remove_all reports failures instead of throwing, which matters in a
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace

TempDir::TempDir(Place place) {
  // Unset and empty both fall back to the system's temporary directory.
  const char* base = std::getenv("GM_TEST_TMP");
  if (place == Place::ShortPath)
    path_ = uniqueDirectory("/tmp");
  else
    path_ = uniqueDirectory(base && *base ? base : std::filesystem::temp_directory_path().string());
}

TempDir::~TempDir() { removeDirectory(path_); }

}  // namespace gm::testing
