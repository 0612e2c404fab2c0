/*
 * Decides the fate of each system call announced to `before`: a result of 0 lets it pass, an error
 * number makes it fail. The order there is fixed: count and kill, record, then the failure rules,
 * then the disk limit, so a call failed by a rule changes nothing in the room left. The other
 * methods only arm these mechanisms or read the counts, all under one mutex.
 */
#include "support/fault_seam.h"

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace gm::testing {

void FaultSeam::failCall(native::IoCall call, int n, int error, std::string pathPart, bool andLater) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Stored as the calls to let through: n = 3 gives 2.
  rules_.push_back({call, n - 1, error, std::move(pathPart), andLater});
}

void FaultSeam::fillDiskAfter(std::uint64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  diskLimited_ = true;
  diskLeft_ = bytes;
}

void FaultSeam::killAt(std::uint64_t n) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted from now: after 10 calls, n = 1 means call 11.
  killAt_ = calls_ + n;
}

void FaultSeam::killAfter(native::IoCall call, std::string pathPart) {
  std::lock_guard<std::mutex> lock(mutex_);
  killAfter_ = Rule{call, 0, 0, std::move(pathPart), false};
}

std::uint64_t FaultSeam::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::uint64_t FaultSeam::calls(native::IoCall call, std::string_view pathPart) const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<std::uint64_t>(std::count_if(seen_.begin(), seen_.end(), [&](const auto& seen) {
    return seen.first == call && seen.second.find(pathPart) != std::string::npos;
  }));
}

void FaultSeam::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  rules_.clear();
  seen_.clear();
  calls_ = killAt_ = 0;
  killAfter_.reset();
  killNext_ = false;
  diskLimited_ = false;
}

int FaultSeam::before(const native::IoRequest& request, std::size_t& allowed) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counting starts at 1, so a `killAt_` of 0 never matches and means that no kill is set.
  if (++calls_ == killAt_ || killNext_) ::raise(SIGKILL);
  seen_.emplace_back(request.call, request.path);
  const auto names = [&](const Rule& rule) {
    return rule.call == request.call && (request.path.find(rule.pathPart) != std::string_view::npos ||
                                         request.target.find(rule.pathPart) != std::string_view::npos);
  };
  // Only noted here, because the matching call itself must still be carried out; the next one,
  // whatever its kind, is killed.
  killNext_ = killAfter_ && names(*killAfter_);
  for (Rule& rule : rules_) {
    if (!names(rule)) continue;
    if (rule.remaining > 0) {
      --rule.remaining;
      continue;
    }
    if (rule.remaining == 0 || rule.andLater) {
      // -1 marks a rule that has fired: a single failure is then passed over, while `andLater`
      // keeps failing. The first rule to fire returns, so rules after it do not count this call.
      rule.remaining = -1;
      return rule.error;
    }
  }
  if (request.call == native::IoCall::Truncate && diskLimited_) {
    // What a cut frees is room again.
    struct stat st {};
    const std::string path(request.path);
    if (::stat(path.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_size) > request.offset)
      diskLeft_ += static_cast<std::uint64_t>(st.st_size) - request.offset;
  }
  if (request.call == native::IoCall::Write && diskLimited_) {
    // Bytes over ones the file has take no room; the rest do.
    struct stat st {};
    const std::string path(request.path);
    const std::uint64_t size = ::stat(path.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    const std::uint64_t end = request.offset + request.length;
    // Only bytes past the present end take room. With a file of 100 bytes, 50 written at 80 end at
    // 130 and grow it by 30. A gap left before the offset costs nothing.
    const std::uint64_t growth = end > size ? end - std::max(size, request.offset) : 0;
    if (growth <= diskLeft_) {
      diskLeft_ -= growth;
      return 0;
    }
    // Continuing that example with 10 bytes of room, 50 - 30 + 10 = 30 bytes may be written: 20
    // over old ones and 10 new.
    allowed = static_cast<std::size_t>(request.length - growth + diskLeft_);
    diskLeft_ = 0;
    return ENOSPC;
  }
  return 0;
}

}  // namespace gm::testing
