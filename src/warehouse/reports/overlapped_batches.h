// Work on batches beside the caller's own: each batch handed over is worked
// on in a thread of its own while the caller goes on making the next, a
// few at once, and the results are handed to `Take` on the caller's thread
// in the order the batches went in. When as many batches as the machine
// has spare processors are in work, the caller waits for the oldest. The
// last batch of a run is worked on in the caller's thread (a run of one
// batch starts no thread).
//
// Used by the work-table writer (work_rows.h) to encode rows while the
// report computes and writes others. `Work` is called with a batch from
// any of the threads, from several at once: it must read nothing but its
// batch and what stays constant during the run. The destructor waits for
// the batches in work and drops their results (a run left by an
// exception).
#pragma once

#include <algorithm>
#include <deque>
#include <future>
#include <thread>
#include <type_traits>
#include <utility>

namespace gm::reports {

template <class Batch, class Work, class Take>
class OverlappedBatches {
 public:
  using Result = std::invoke_result_t<const Work&, Batch&&>;

  // At most `inWork` batches in work at once; none given: one a spare
  // processor (one at least, four at most).
  OverlappedBatches(Work work, Take take, std::size_t inWork = spareProcessors())
      : work_(std::move(work)), take_(std::move(take)), limit_(std::max<std::size_t>(inWork, 1)) {}
  OverlappedBatches(const OverlappedBatches&) = delete;
  OverlappedBatches& operator=(const OverlappedBatches&) = delete;

  // Starts work on the batch, once the oldest batch in work is taken when
  // as many as allowed are.
  void submit(Batch batch) {
    if (inWork_.size() == limit_) takeOldest();
    inWork_.push_back(std::async(std::launch::async,
                                 [this, batch = std::move(batch)]() mutable { return work_(std::move(batch)); }));
  }

  // Works on the last batch here while the others may still be in work;
  // takes them all, in order.
  void finish(Batch batch) {
    Result last = work_(std::move(batch));
    while (!inWork_.empty()) takeOldest();
    take_(last);
  }

 private:
  static std::size_t spareProcessors() {
    const unsigned processors = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(processors > 1 ? processors - 1 : 1, 1, 4);
  }

  void takeOldest() {
    std::future<Result> oldest = std::move(inWork_.front());
    inWork_.pop_front();
    Result done = oldest.get();
    take_(done);
  }

  const Work work_;
  Take take_;
  const std::size_t limit_;
  std::deque<std::future<Result>> inWork_;  // last: destroyed (waited for) first
};

}  // namespace gm::reports
