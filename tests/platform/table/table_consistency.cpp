/*
 * Checks a table file and its orders after a disturbed write and describes the first fault found,
 * an empty string meaning none. The table is opened first, then its size is compared with its
 * header, each order is walked against keys computed afresh from the records, and finally every
 * field is read. In the exact mode an index file's raw entries are compared as well, which shows
 * stale entries that the table's own walk passes over. Each step runs only while no problem has
 * been found, and a runtime error thrown on the way becomes the problem text.
 */
#include "table_consistency.h"

#include <algorithm>
#include <map>

#include "platform/codepage/pl852.h"
#include "platform/table/little_endian.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_key.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/operators.h"
#include "support/file_contents.h"

namespace gm::table::testing {
namespace {

std::string sizeProblem(const std::string& table) {
  const std::string bytes = gm::testing::readFile(table);
  if (bytes.size() < 32) return "the table file is cut short";
  const auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
  // Header length plus count times record length, in 64 bits so that a large table does not wrap.
  // With a 100-byte header and 3 records of 20 bytes the end is 160, and 161 is accepted too, for
  // the end-of-file marker.
  const std::uint64_t end = getLe16(header + 8) + std::uint64_t{getLe32(header + 4)} * getLe16(header + 10);
  if (bytes.size() != end && bytes.size() != end + 1) return "the size does not hold exactly the counted records";
  return {};
}

// The records the open order should reach, by number, with its key.
std::map<std::uint32_t, std::string> expectedEntries(Table& t) {
  const IndexDefinition& d = t.orderDefinition(t.order());
  const xbase::ExpressionRef key = xbase::compilePure(d.keyExpression);
  const xbase::ExpressionRef condition = d.forExpression.empty() ? nullptr : xbase::compilePure(d.forExpression);
  std::map<std::uint32_t, std::string> expected;
  for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
    t.goTo(recno);
    if (condition && !xbase::truth(t.evaluate(*condition), "FOR")) continue;
    expected[recno] = makeKey(t.evaluate(*key), d);
  }
  return expected;
}

// Every entry of the index file, as (record, key), read before the table
// opens it (the file is then free to open a second time).
std::multimap<std::uint32_t, std::string> entriesOf(const std::string& order) {
  NtxIndex index = NtxIndex::open(order, native::File::Access::ReadOnly, native::File::Share::Shared);
  std::multimap<std::uint32_t, std::string> entries;
  for (bool on = index.goTop(); on; on = index.skip(1)) entries.emplace(index.recno(), index.key());
  index.close();
  return entries;
}

std::string exactProblem(const std::string& order, const std::multimap<std::uint32_t, std::string>& entries,
                         const std::map<std::uint32_t, std::string>& expected) {
  for (const auto& [recno, key] : entries) {
    const auto own = expected.find(recno);
    if (own == expected.end() || own->second != key || entries.count(recno) != 1)
      return order + ": an entry of record " + std::to_string(recno) + " that is not its own key";
  }
  // The loop has shown each entry to be a distinct expected record, so a different size can only
  // mean that records are missing.
  if (entries.size() != expected.size()) return order + ": records without their entry";
  return {};
}

std::string orderProblem(Table& t, const std::string& order, Entries kind) {
  std::multimap<std::uint32_t, std::string> entries;
  if (kind == Entries::Exact) entries = entriesOf(order);
  const int number = t.openOrder(order);
  t.setOrder(0);
  t.setOrder(number);
  const std::map<std::uint32_t, std::string> expected = expectedEntries(t);
  if (kind == Entries::Exact) {
    if (std::string problem = exactProblem(order, entries, expected); !problem.empty()) return problem;
  }
  std::map<std::uint32_t, int> reached;
  std::string previous;
  for (t.first(); t.valid(); t.next()) {
    ++reached[t.recno()];
    const std::string key = expected.count(t.recno()) ? expected.at(t.recno()) : std::string();
    // Keys are compared by collation, not by byte value, and equal neighbours pass.
    if (!previous.empty() && codepage::compare(key, previous) < 0) return order + ": out of key order";
    previous = key;
  }
  // Looking up an unreached record inserts a zero, but that returns at once, so the size compared
  // below still counts only records the walk met.
  for (const auto& [recno, key] : expected)
    if (reached[recno] != 1) return order + ": record " + std::to_string(recno) + " reached " +
                                   std::to_string(reached[recno]) + " times";
  if (reached.size() != expected.size()) return order + ": reaches a record it should not";
  return {};
}

}  // namespace

std::string tableProblem(WorkAreas& areas, const std::string& table, const std::vector<std::string>& orders,
                         Entries entries) {
  const int previous = areas.current();
  areas.select(0);
  const int area = areas.current();
  std::string problem;
  try {
    if (!areas.use({table, "CHECKED", true, false})) return "the table does not open";
    // Measured after the open, which may complete or mend what a kill left, so the mended file is
    // what gets judged.
    problem = sizeProblem(table);
    Table& t = areas.requireCurrent();
    for (const std::string& order : orders)
      if (problem.empty()) problem = orderProblem(t, order, entries);
    // The values are dropped: a field or memo that cannot be read shows itself by throwing into
    // the handler below.
    for (std::uint32_t recno = 1; problem.empty() && recno <= t.recordCount(); ++recno) {
      t.goTo(recno);
      for (int i = 0; i < t.layout().fieldCount(); ++i) t.field(i);  // memos read back too
    }
  } catch (const xbase::RuntimeError& e) {
    problem = "error: " + e.error().description;
  }
  areas.close(area);
  areas.select(previous);
  return problem;
}

}  // namespace gm::table::testing
