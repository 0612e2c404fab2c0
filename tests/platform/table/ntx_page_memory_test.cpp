#include "platform/table/ntx_page_memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/table/ntx_page.h"

namespace gm::table {
namespace {

std::shared_ptr<NtxPage> makePage(const std::shared_ptr<NtxPageMemory>& memory, std::uint32_t offset) {
  static const PageGeometry geometry = PageGeometry::forKeyLength(10);
  auto page = std::allocate_shared<NtxPage>(NtxPageAllocator<NtxPage>(memory), geometry, offset);
  page->insert(0, 0, offset / kNtxPageSize, std::string(10, static_cast<char>('A' + offset / kNtxPageSize % 26)));
  return page;
}

bool holdsWhatWasPut(const NtxPage& page, std::uint32_t offset) {
  return page.offset() == offset && page.count() == 1 && page.recno(0) == offset / kNtxPageSize &&
         page.key(0) == std::string(10, static_cast<char>('A' + offset / kNtxPageSize % 26));
}

// Enough pages to reach the blocks of huge-page size; pages let go give
// their slots to the next ones, and no two live pages share memory.
TEST(NtxPageMemory, PagesKeepTheirBytesAndSlotsAreReused) {
  auto memory = std::make_shared<NtxPageMemory>();
  std::vector<std::shared_ptr<NtxPage>> pages;
  for (std::uint32_t i = 1; i <= 5000; ++i) pages.push_back(makePage(memory, i * kNtxPageSize));
  std::set<const NtxPage*> freed;
  for (std::size_t i = 0; i < pages.size(); i += 2) {
    freed.insert(pages[i].get());
    pages[i].reset();
  }
  std::size_t reused = 0;
  for (std::uint32_t i = 5001; i <= 7500; ++i) {
    pages.push_back(makePage(memory, i * kNtxPageSize));
    reused += freed.count(pages.back().get());
  }
  EXPECT_EQ(reused, 2500u);
  std::set<const NtxPage*> live;
  for (std::uint32_t i = 1; i <= 7500; ++i) {
    const std::shared_ptr<NtxPage>& page = pages[i - 1];
    if (!page) continue;
    EXPECT_TRUE(holdsWhatWasPut(*page, i * kNtxPageSize)) << i;
    EXPECT_TRUE(live.insert(page.get()).second) << i;
  }
}

// A page held after its store let its memory go keeps the memory alive.
TEST(NtxPageMemory, APageOutlivesItsStore) {
  auto memory = std::make_shared<NtxPageMemory>();
  std::shared_ptr<NtxPage> kept = makePage(memory, 3 * kNtxPageSize);
  memory.reset();
  EXPECT_TRUE(holdsWhatWasPut(*kept, 3 * kNtxPageSize));
}

}  // namespace
}  // namespace gm::table
