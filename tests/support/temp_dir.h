// A unique temporary directory for one test, under $GM_TEST_TMP (set by
// CTest) or the system's temporary directory - or, for a test that types the
// path into a field too narrow for those, of a short path under /tmp;
// removed with its contents when the object ends.
#pragma once

#include <string>

namespace gm::testing {

class TempDir {
 public:
  enum class Place { TestTemporaries, ShortPath };
  explicit TempDir(Place place = Place::TestTemporaries);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace gm::testing
