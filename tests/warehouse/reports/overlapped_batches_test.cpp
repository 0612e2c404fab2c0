/*
 * Runs small batches through OverlappedBatches and checks the order of results, the bound on work
 * running at once and the way a failure travels. A batch goes in by submit, the last one by
 * finish; work turns it into a result, and take receives the results in the order of submission.
 * What work counts is atomic, since its calls may overlap.
 */
#include "warehouse/reports/overlapped_batches.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace gm::reports {
namespace {

// A batch's result: the batch, its numbers doubled.
struct Worked {
  std::vector<int> batch;
};

TEST(OverlappedBatches, ResultsComeInTheOrderTheBatchesWentInWhateverTheLimit) {
  for (const std::size_t limit : {1u, 2u, 3u}) {
    for (const int batches : {1, 2, 7}) {
      std::atomic<int> working{0}, mostAtOnce{0};
      std::vector<int> taken;
      const auto work = [&](std::vector<int>&& batch) {
        const int now = ++working;
        // Raises the recorded peak to now without a lock: a failed exchange reloads seen, and the
        // loop ends once the peak is at least now.
        for (int seen = mostAtOnce.load(); now > seen && !mostAtOnce.compare_exchange_weak(seen, now);) {
        }
        for (int& value : batch) value *= 2;
        --working;
        return Worked{std::move(batch)};
      };
      const auto take = [&](Worked& done) { taken.insert(taken.end(), done.batch.begin(), done.batch.end()); };
      {
        OverlappedBatches<std::vector<int>, decltype(work), decltype(take)> overlapped(work, take, limit);
        for (int b = 0; b + 1 < batches; ++b) overlapped.submit({b * 10, b * 10 + 1});
        overlapped.finish({(batches - 1) * 10, (batches - 1) * 10 + 1});
      }
      std::vector<int> expected;
      // Batch 3 goes in as 30, 31 and comes out doubled as 60, 62.
      for (int b = 0; b < batches; ++b) expected.insert(expected.end(), {b * 20, b * 20 + 2});
      EXPECT_EQ(taken, expected) << limit << " " << batches;
      EXPECT_LE(mostAtOnce.load(), static_cast<int>(limit) + 1) << limit << " " << batches;
    }
  }
}

TEST(OverlappedBatches, AFailedBatchReachesTheCallerAndTheOthersAreWaitedFor) {
  std::atomic<int> worked{0};
  const auto work = [&](int&& batch) {
    ++worked;
    if (batch == 1) throw std::runtime_error("batch 1");
    return batch;
  };
  std::vector<int> taken;
  const auto take = [&](int& done) { taken.push_back(done); };
  {
    OverlappedBatches<int, decltype(work), decltype(take)> overlapped(work, take, 1);
    overlapped.submit(0);
    overlapped.submit(1);
    EXPECT_THROW(overlapped.submit(2), std::runtime_error);  // batch 1 is taken first
    overlapped.submit(3);
  }  // batch 3 waited for, its result dropped
  EXPECT_EQ(taken, std::vector<int>{0});
  // Batches 0, 1 and 3 were worked; batch 2 was not, because its submit threw.
  EXPECT_EQ(worked.load(), 3);
}

}  // namespace
}  // namespace gm::reports
