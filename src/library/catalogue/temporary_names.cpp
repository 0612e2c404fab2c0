#include "library/catalogue/temporary_names.h"

#include "platform/native/os_error.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {

TemporaryFile createTemporary(const std::string& directory, const std::string& extension) {
  constexpr int kAttempts = 1000;
  TemporaryFile result;
  long number = xbase::localNow().secondsSinceMidnight();
  for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
    result.stem = directory + "$" + std::to_string(number);
    result.status = native::File::create(result.stem + extension, native::File::Share::Exclusive, true, result.file);
    if (result.status.osCode != native::kOsFileExists) return result;
  }
  return result;
}

}  // namespace gm::catalogue
