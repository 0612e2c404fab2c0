#include "platform/native/read_lease.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <vector>

namespace gm::native {

using Clock = std::chrono::steady_clock;

// The process's reaper: a thread that ends the leases whose time is up.
// It lives as long as the process (leases may end during static
// destruction); a forked child forgets the parent's thread and leases.
class LeaseReaper {
 public:
  static LeaseReaper& instance() {
    static LeaseReaper* const reaper = [] {
      auto* created = new LeaseReaper;
      ::pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                       [] { instance().forgetAfterFork(); });
      return created;
    }();
    return *reaper;
  }

  // Called by the owner, with the lease's mutex held.
  void add(ReadLease* lease, Clock::time_point expires) {
    std::unique_lock<std::mutex> lock(mutex_);
    entries_.push_back({lease, expires});
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
      // A fork must not come while the new thread is still starting: what
      // its start holds (the allocator's locks) would stay held in the child.
      wake_->wait(lock, [this] { return running_; });
    }
    wake_->notify_one();
  }

  void remove(ReadLease* lease) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [lease](const Entry& e) { return e.lease == lease; });
  }

  void releaseIdle() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [](const Entry& e) { return endIfIdle(*e.lease, Clock::time_point::max()); });
  }

 private:
  struct Entry {
    ReadLease* lease;
    Clock::time_point expires;
  };

  LeaseReaper() : wake_(new std::condition_variable) {}

  // Ends the lease when no operation uses it and its time is up (`now`
  // max: whatever its time); true when it no longer needs watching.
  static bool endIfIdle(ReadLease& lease, Clock::time_point now) {
    std::unique_lock<std::mutex> guard(lease.mutex_, std::try_to_lock);
    if (!guard.owns_lock()) return false;
    if (lease.held_ && (now == Clock::time_point::max() || lease.expires_ <= now))
      lease.endLocked(std::min(now, Clock::now()));
    return !lease.held_;
  }

  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    running_ = true;
    wake_->notify_all();
    for (;;) {
      if (entries_.empty()) {
        wake_->wait(lock);
        continue;
      }
      const auto earliest = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                              return a.expires < b.expires;
                            })->expires;
      if (wake_->wait_until(lock, earliest) != std::cv_status::timeout && Clock::now() < earliest) continue;
      const Clock::time_point now = Clock::now();
      for (Entry& e : entries_) {
        // A lease in use is looked at again a little later.
        if (e.expires <= now && !endIfIdle(*e.lease, now)) e.expires = now + std::chrono::milliseconds(1);
      }
      std::erase_if(entries_, [now](const Entry& e) { return e.expires <= now; });
    }
  }

  void forgetAfterFork() {
    mutex_.unlock();
    entries_.clear();
    started_ = false;
    running_ = false;
    // The parent's thread may have been waiting on the condition: the child
    // takes a new one (the old stays behind, unused).
    wake_ = new std::condition_variable;
  }

  std::mutex mutex_;
  std::condition_variable* wake_;
  std::vector<Entry> entries_;
  bool started_ = false;
  bool running_ = false;
};

ReadLease::ReadLease(File& file, std::uint64_t offset) : file_(file), offset_(offset) {}

ReadLease::~ReadLease() { release(); }

void ReadLease::endLocked(Clock::time_point now) {
  if (held_) file_.unlock(offset_, 1);
  held_ = false;
  coolUntil_ = now + kCoolDown;
}

void ReadLease::release() {
  LeaseReaper::instance().remove(this);
  std::lock_guard<std::mutex> guard(mutex_);
  if (held_) endLocked(Clock::now());
}

ReadLease::Hold::Hold(ReadLease& lease) : lease_(lease), guard_(lease.mutex_) {
  const Clock::time_point now = Clock::now();
  if (lease.held_ && now < lease.expires_) return;
  if (lease.held_) {
    lease.endLocked(now);
    LeaseReaper::instance().remove(&lease);
  }
  status_ = lease.file_.lock(lease.offset_, 1, File::LockKind::Read);
  if (!status_.ok()) return;
  fresh_ = true;
  if (now < lease.coolUntil_) {
    single_ = true;
    return;
  }
  lease.held_ = true;
  lease.expires_ = now + kLeaseTime;
  LeaseReaper::instance().add(&lease, lease.expires_);
}

ReadLease::Hold::~Hold() {
  if (single_) lease_.file_.unlock(lease_.offset_, 1);
}

void releaseIdleLeases() { LeaseReaper::instance().releaseIdle(); }

}  // namespace gm::native
