// Hostile or damaged files give a clear error - never wrong data, a hang,
// unbounded memory or a changed session: a memo file whose next free block
// lies inside the memos or far past its end, an index whose branches share
// their subtrees, and key and FOR texts in an index header that would
// assign, run a macro or build without bound.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/table/little_endian.h"
#include "platform/table/ntx_layout.h"
#include "support/file_contents.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::GenCode;
using xbase::Value;

void patch(const std::string& path, std::size_t offset, const std::string& bytes) {
  std::string content = gm::testing::readFile(path);
  content.replace(offset, bytes.size(), bytes);
  gm::testing::writeFile(path, content);
}

std::string le32(std::uint32_t v) {
  std::string out(4, '\0');
  putLe32(reinterpret_cast<unsigned char*>(out.data()), v);
  return out;
}

class TableHostile : public TableTest {
 protected:
  // HOSTILE: KOD C250 (two keys a page: a deep tree), OPIS M; 60 records.
  void SetUp() override {
    Table& t = create("hostile", {{"KOD", 'C', 250, 0}, {"OPIS", 'M', 10, 0}});
    for (int i = 1; i <= 60; ++i) add(t, {Value("K" + std::to_string(100 + i)), Value::memo("memo " + std::to_string(i))});
    t.buildOrder({file("HOSTILE"), "KOD"});
    areas().closeAll();
    ctx_.memvars.declarePublic("B", Value("KOD"));
  }
  std::string ntx() const { return file("HOSTILE.NTX"); }

  // The error of opening the table with its order and walking the order.
  std::optional<xbase::Error> walkError() {
    try {
      Table& t = open("hostile");
      t.openOrder(ntx());
      for (t.first(); t.valid(); t.next()) t.field(1);
      areas().closeAll();
    } catch (const xbase::RuntimeError& e) {
      areas().closeAll();
      return e.error();
    }
    return std::nullopt;
  }
};

TEST_F(TableHostile, MemoFileWhoseNextFreeBlockLiesInsideOrFarPastTheMemos) {
  const std::string dbt = file("hostile.DBT");
  const std::string original = gm::testing::readFile(dbt);
  for (const std::uint32_t nextFree : {1u, 30u, 0x7FFFFFFFu}) {
    SCOPED_TRACE(nextFree);
    patch(dbt, 0, le32(nextFree));
    const std::optional<xbase::Error> error = walkError();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->genCode, GenCode::Corruption);
    EXPECT_EQ(error->fileName, dbt);
    EXPECT_EQ(gm::testing::readFile(dbt).size(), original.size());
  }
}

TEST_F(TableHostile, IndexWhoseBranchesAllShareOneSubtreeIsDamageFoundAtOnce) {
  // Every branch page's children all lead to its first child's page: a walk
  // that followed them would visit the leaves exponentially often.
  std::string content = gm::testing::readFile(ntx());
  const PageGeometry geometry = PageGeometry::forKeyLength(250);
  for (std::size_t page = kNtxPageSize; page + kNtxPageSize <= content.size(); page += kNtxPageSize) {
    auto* p = reinterpret_cast<unsigned char*>(content.data() + page);
    const int count = getLe16(p);
    const auto child = [&](int i) { return p + getLe16(p + 2 + 2 * i); };
    if (count == 0 || getLe32(child(0)) == 0) continue;
    for (int i = 1; i <= count && i <= geometry.maxItems; ++i) putLe32(child(i), getLe32(child(0)));
  }
  gm::testing::writeFile(ntx(), content);
  const std::optional<xbase::Error> error = walkError();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->genCode, GenCode::Corruption);
  EXPECT_EQ(error->fileName, ntx());
}

TEST_F(TableHostile, KeyAndForTextsOfAnIndexHeaderCompileInThePureMode) {
  const std::string original = gm::testing::readFile(ntx());
  struct Case {
    const char* text;
    bool forText;
  };
  for (const Case c : {Case{"KOD := 'X'", false}, Case{"&(M->B)", false}, Case{"ARRAY(1000, 1000, 1000)", false},
                       Case{"TYPE('B := 1')", false}, Case{"EVAL({|| B := 2})", true}, Case{"(B := 3) = 3", true}}) {
    SCOPED_TRACE(c.text);
    gm::testing::writeFile(ntx(), original);
    std::string text(256, '\0');
    text.replace(0, std::strlen(c.text), c.text);
    patch(ntx(), c.forText ? ntx_header::kForExpression : ntx_header::kKeyExpression, text);
    if (c.forText) patch(ntx(), ntx_header::kSignature, std::string("\x07\x00", 2));
    EXPECT_TRUE(walkError());
    EXPECT_EQ(ctx_.memvars.find("B")->str(), "KOD");
  }
}

}  // namespace
}  // namespace gm::table
