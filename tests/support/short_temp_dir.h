// A unique temporary directory of a short absolute path, under /tmp, for a
// test that types the path into a field too narrow for the directories of
// TempDir; removed with its contents when the object ends.
#pragma once

#include <string>

namespace gm::testing {

class ShortTempDir {
 public:
  ShortTempDir();
  ~ShortTempDir();
  ShortTempDir(const ShortTempDir&) = delete;
  ShortTempDir& operator=(const ShortTempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace gm::testing
