/*
 * Claims a name by creating the file rather than checking first, so the caller gets an open file
 * under the returned stem, or the status of the create that failed.
 */
#include "library/catalogue/temporary_names.h"

#include "platform/native/os_error.h"
#include "platform/xbase/clock.h"

namespace gm::catalogue {

TemporaryFile createTemporary(const std::string& directory, const std::string& extension, const std::string& prefix,
                              int digits) {
  constexpr int kAttempts = 1000;
  TemporaryFile result;
  long number = xbase::localNow().secondsSinceMidnight();
  for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
    std::string text = std::to_string(number);
    // A longer number is kept whole: with digits 6, 41234 becomes 041234.
    if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
    result.stem = directory + prefix + text;
    result.status = native::File::create(result.stem + extension, native::File::Share::Exclusive, true, result.file);
    // Only a taken name leads to another try; success and any other error both end here.
    if (result.status.osCode != native::kOsFileExists) return result;
  }
  return result;
}

}  // namespace gm::catalogue
