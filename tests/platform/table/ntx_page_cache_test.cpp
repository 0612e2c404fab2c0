/*
 * Checks which pages a bounded NTX page cache keeps when new ones arrive. Pages are keyed by file
 * offset, and at capacity a clock hand passes over them, taking off use marks and letting an
 * unmarked page go. Pages with an outside owner, unwritten changes or an explicit hold are passed
 * over, and the cache grows if no page can go. Lookups count as use, so the order of find and add
 * calls decides each result.
 */
#include "platform/table/ntx_page_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace gm::table {
namespace {

const PageGeometry kGeometry = PageGeometry::forKeyLength(10);

std::uint32_t pageAt(int number) { return static_cast<std::uint32_t>(number) * kNtxPageSize; }

std::shared_ptr<NtxPage> fresh(int number) { return std::make_shared<NtxPage>(kGeometry, pageAt(number)); }

// Each successful find counts as a use, so calling this between two adds can change which page
// goes next.
std::vector<int> cachedAmong(NtxPageCache& cache, int last) {
  std::vector<int> numbers;
  for (int n = 1; n <= last; ++n)
    if (cache.find(pageAt(n))) numbers.push_back(n);
  return numbers;
}

TEST(NtxPageCache, FindsPagesByOffsetAnywhereInTheFile) {
  NtxPageCache cache(8);
  for (const int n : {1, 2, 511, 512, 513, 4'000'000}) cache.add(fresh(n));
  for (const int n : {1, 2, 511, 512, 513, 4'000'000}) {
    const std::shared_ptr<NtxPage>* found = cache.find(pageAt(n));
    ASSERT_TRUE(found) << n;
    EXPECT_EQ((*found)->offset(), pageAt(n));
  }
  // The numbers next to cached ones catch a lookup that lands one place off.
  for (const int n : {3, 510, 514, 3'999'999, 4'194'303}) EXPECT_FALSE(cache.find(pageAt(n))) << n;
  cache.clear();
  EXPECT_FALSE(cache.find(pageAt(1)));
  EXPECT_EQ(cache.size(), 0u);
}

TEST(NtxPageCache, LetsGoOfAPageNotUsedSinceTheHandLastPassed) {
  NtxPageCache cache(3);
  // The fourth page makes the hand take the marks off 1..3 and let 1 go.
  for (int n = 1; n <= 4; ++n) cache.add(fresh(n));
  ASSERT_TRUE(cache.find(pageAt(2)));  // used again
  // The hand stands at 2, takes off its new mark and moves on to 3, which has none and is let go.
  cache.add(fresh(5));
  EXPECT_EQ(cachedAmong(cache, 5), (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(cache.size(), 3u);
}

TEST(NtxPageCache, KeepsHeldAndChangedPagesAndGrowsWhenAllAre) {
  NtxPageCache cache(3);
  const std::shared_ptr<NtxPage> held = fresh(1);
  cache.add(held);
  cache.add(fresh(2));
  (*cache.find(pageAt(2)))->setChild(0, 0);  // changed, not written
  cache.add(fresh(3));
  // Page 1 has an owner outside the cache and page 2 is changed, which leaves 3 as the one that
  // can go.
  cache.add(fresh(4));
  EXPECT_EQ(cachedAmong(cache, 4), (std::vector<int>{1, 2, 4}));
  const std::shared_ptr<NtxPage> alsoHeld = *cache.find(pageAt(4));
  cache.add(fresh(5));
  EXPECT_EQ(cachedAmong(cache, 5), (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(cache.size(), 4u);
}

TEST(NtxPageCache, APageHeldForAChangeStaysUntilReleased) {
  NtxPageCache cache(2);
  cache.add(fresh(1));
  cache.add(fresh(2));
  EXPECT_TRUE(cache.hold(pageAt(1)));
  EXPECT_FALSE(cache.hold(pageAt(1)));  // already held: noted once
  cache.add(fresh(3));
  cache.add(fresh(4));
  EXPECT_EQ(cachedAmong(cache, 4), (std::vector<int>{1, 4}));
  EXPECT_EQ(cache.look(pageAt(1)), cache.find(pageAt(1))->get());
  // One release is enough although hold was called twice, because the second call added nothing.
  cache.release(pageAt(1));
  cache.add(fresh(5));
  EXPECT_EQ(cachedAmong(cache, 5), (std::vector<int>{4, 5}));
}

}  // namespace
}  // namespace gm::table
