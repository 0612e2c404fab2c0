#include "platform/native/read_lease.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <thread>
#include <utility>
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

  // Called by the owner, with the lease's mutex held: the lease ends at
  // `expires`. A lease watched already keeps its entry: its time only moves
  // later, so the reaper, which looks at every entry when it wakes, need
  // not be woken. Nor for a new entry whose time comes after the one the
  // reaper sleeps until: every lease lasts as long, so only the first
  // lease after the reaper ran out of entries wakes it.
  void watch(ReadLease* lease, Clock::time_point expires) {
    std::unique_lock<std::mutex> lock(mutex_);
    for (Entry& e : entries_) {
      if (e.lease == lease) {
        e.expires = expires;
        return;
      }
    }
    entries_.push_back({lease, expires});
    if (!started_) {
      started_ = true;
      std::thread([this] { run(); }).detach();
      // A fork must not come while the new thread is still starting: what
      // its start holds (the allocator's locks) would stay held in the child.
      wake_->wait(lock, [this] { return running_; });
    }
    if (expires < sleepsUntil_) {
      sleepsUntil_ = expires;
      wake_->notify_one();
    }
  }

  void remove(ReadLease* lease) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [lease](const Entry& e) { return e.lease == lease; });
  }

  // Ends every idle lease but `except` (whose mutex the caller holds).
  void releaseIdle(const ReadLease* except = nullptr) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [except](const Entry& e) {
      return e.lease != except && endIfIdle(*e.lease, Clock::time_point::max());
    });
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
        sleepsUntil_ = Clock::time_point::max();
        wake_->wait(lock);
        continue;
      }
      const auto earliest = std::min_element(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
                              return a.expires < b.expires;
                            })->expires;
      sleepsUntil_ = earliest;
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
    sleepsUntil_ = Clock::time_point::max();
    // The parent's thread may have been waiting on the condition: the child
    // takes a new one (the old stays behind, unused).
    wake_ = new std::condition_variable;
  }

  std::mutex mutex_;
  std::condition_variable* wake_;
  std::vector<Entry> entries_;
  // The time the reaper waits until (max: until it is woken). While it
  // looks at the entries it holds the mutex, so no watch() comes between.
  Clock::time_point sleepsUntil_ = Clock::time_point::max();
  bool started_ = false;
  bool running_ = false;
};

ReadLease::ReadLease(File& file, std::uint64_t offset, std::optional<std::uint64_t> waiterMark,
                     std::function<void()> beforeRelease)
    : file_(file), offset_(offset), waiterMark_(waiterMark), beforeRelease_(std::move(beforeRelease)) {}

ReadLease::~ReadLease() { release(); }

// The waiter mark is asked before the unlock, while a waiter still waits;
// a failed question cools down as a waiter would.
void ReadLease::endLocked(Clock::time_point now, bool coolDown) {
  if (held_) {
    if (beforeRelease_) beforeRelease_();
    if (coolDown && waiterMark_) {
      bool waiting = true;
      file_.lockedElsewhere(*waiterMark_, 1, waiting);
      coolDown = waiting;
    }
    file_.unlock(offset_, 1);
  }
  held_ = false;
  if (coolDown) coolUntil_ = now + kCoolDown;
}

void ReadLease::renew(File::LockKind kind, Clock::time_point now) {
  kind_ = kind;
  expires_ = now + kLeaseTime;
  LeaseReaper::instance().watch(this, expires_);
}

IoStatus ReadLease::take(File::LockKind kind) { return lockAsWaiter(file_, offset_, waiterMark_, kind, this); }

void ReadLease::release() {
  LeaseReaper::instance().remove(this);
  std::lock_guard<std::mutex> guard(mutex_);
  if (held_) endLocked(Clock::now());
}

ReadLease::Hold::Hold(ReadLease& lease, File::LockKind kind) : lease_(lease), guard_(lease.mutex_) {
  const Clock::time_point now = Clock::now();
  const bool write = kind == File::LockKind::Write;
  if (lease.held_ && now < lease.expires_) {
    if (!write || lease.kind_ == File::LockKind::Write) return;
    // A read lease becomes a write one at once when nobody else reads.
    if (lease.file_.tryLock(lease.offset_, 1, kind).ok()) {
      firstWrite_ = true;
      lease.renew(kind, now);
      return;
    }
  }
  if (lease.held_) {
    // A read lease given up for a write is no turn given up: no cool-down.
    lease.endLocked(now, now >= lease.expires_);
    LeaseReaper::instance().remove(&lease);
  }
  status_ = lease.take(kind);
  if (!status_.ok()) return;
  fresh_ = true;
  firstWrite_ = write;
  if (now < lease.coolUntil_) {
    single_ = true;
    return;
  }
  lease.held_ = true;
  lease.renew(kind, now);
}

ReadLease::Hold::~Hold() {
  if (single_) lease_.file_.unlock(lease_.offset_, 1);
}

void releaseIdleLeases() { LeaseReaper::instance().releaseIdle(); }

// A mark that cannot be taken (a failed call) leaves the wait without the
// turn, not without the lock.
IoStatus lockAsWaiter(File& file, std::uint64_t offset, std::optional<std::uint64_t> waiterMark, File::LockKind kind,
                      const ReadLease* except) {
  if (file.tryLock(offset, 1, kind).ok()) return {};
  const bool marked = waiterMark && file.tryLock(*waiterMark, 1, File::LockKind::Read).ok();
  LeaseReaper::instance().releaseIdle(except);
  const IoStatus taken = file.lock(offset, 1, kind);
  if (marked) file.unlock(*waiterMark, 1);
  return taken;
}

}  // namespace gm::native
