// Stand-ins for the CUPS client programs, for tests of printing: `lp`
// records its arguments and the bytes it is given (or fails with a message
// when asked to), `lpstat` lists the queues it was given, names the first
// as the default, reports the queues marked disabled and fails to describe
// a queue it does not know. The scripts live
// in a temporary directory put first on PATH for the object's life.
#pragma once

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace gm::testing {

class FakeCups {
 public:
  explicit FakeCups(std::vector<std::string> queues = {"TESTQ"}, std::vector<std::string> disabled = {});
  ~FakeCups();
  FakeCups(const FakeCups&) = delete;
  FakeCups& operator=(const FakeCups&) = delete;

  // Makes every later `lp` fail with this message on its error output.
  void failWith(const std::string& message);
  // The arguments of the last `lp` call, one per element.
  std::vector<std::string> lastArguments() const;
  // The bytes the last `lp` call received.
  std::string lastJob() const;
  // How many jobs `lp` received.
  int jobCount() const;

 private:
  TempDir dir_;
  std::string savedPath_;
};

}  // namespace gm::testing
