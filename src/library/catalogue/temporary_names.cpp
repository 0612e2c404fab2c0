#include "library/catalogue/temporary_names.h"

#include <chrono>
#include <ctime>

#include "platform/native/os_error.h"

namespace gm::catalogue {

long secondsSinceMidnight() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec;
}

TemporaryFile createTemporary(const std::string& directory, const std::string& extension) {
  constexpr int kAttempts = 1000;
  TemporaryFile result;
  long number = secondsSinceMidnight();
  for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
    result.stem = directory + "$" + std::to_string(number);
    result.status = native::File::create(result.stem + extension, native::File::Share::Exclusive, true, result.file);
    if (result.status.osCode != native::kOsFileExists) return result;
  }
  return result;
}

}  // namespace gm::catalogue
