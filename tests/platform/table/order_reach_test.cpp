// A change of a record looks only at the orders whose key or FOR condition
// reads a field the change reached: which orders' expressions run for which
// change, and - over random changes - that the index files come out
// entry for entry as those of the same orders whose reads are unknown (so
// always looked at) and as the same orders built anew.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/table/ntx_index.h"
#include "platform/xbase/functions.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

enum Field { kA, kB, kN, kD, kL, kM };
const FieldList kFields = {{"A", 'C', 6, 0}, {"B", 'C', 4, 0}, {"N", 'N', 6, 2},
                           {"D", 'D', 8, 0}, {"L", 'L', 1, 0}, {"M", 'M', 10, 0}};

// Every (key, record number) entry of an index file, in its order.
std::vector<std::pair<std::string, std::uint32_t>> entriesOf(const std::string& path) {
  NtxIndex index = NtxIndex::open(path, native::File::Access::ReadOnly, native::File::Share::Exclusive);
  std::vector<std::pair<std::string, std::uint32_t>> out;
  for (bool on = index.goTop(); on; on = index.skip(1)) out.emplace_back(index.key(), index.recno());
  index.close();
  return out;
}

class OrderReach : public TableTest {};

// LOWER() counts its calls by its argument here, so that each order's key
// names itself by a call LOWER('<order>').
TEST_F(OrderReach, OnlyTheOrdersAChangeReachesAreEvaluated) {
  std::multiset<std::string> calls;
  const xbase::FunctionOverride lower{"LOWER", [&](xbase::Args& a) {
                                        calls.insert(a[0].str());
                                        return a[0];
                                      },
                                      xbase::Reach::Pure};
  Table& t = create("reach", kFields);
  add(t, {Value("abc"), Value("x"), Value(5)});
  t.setField(kL, Value(true));
  struct Spec {
    const char* key;
    const char* forCondition;
  };
  const std::vector<Spec> orders = {
      {"LOWER('1') + A", ""},                   // A
      {"LOWER('2') + STR(N, 6, 2)", "!EMPTY(B)"},  // N and B
      {"LOWER('3') + A + DTOS(DATE())", ""},    // the clock: unknown
      {"LOWER('4') + LEFT(M, 2)", ""},          // a memo: unknown
      {"LOWER('5') + B", "LOWER('5') = '5' .AND. L"},  // B and L
  };
  for (std::size_t i = 0; i < orders.size(); ++i) {
    OrderSpec spec(file("reach" + std::to_string(i + 1)), orders[i].key, orders[i].forCondition);
    t.createOrder(spec);
  }
  struct Change {
    int field;
    Value value;
    std::set<std::string> evaluated;
  };
  const std::vector<Change> changes = {
      {kN, Value(7), {"2", "3", "4"}},
      {kN, Value(7), {"3", "4"}},  // the same bytes again
      {kA, Value("abd"), {"1", "3", "4"}},
      {kB, Value("y"), {"2", "3", "4", "5"}},
      {kL, Value(false), {"3", "4", "5"}},
      {kD, Value(xbase::Date::fromYmd(2024, 5, 6)), {"3", "4"}},
      {kM, Value::memo("memo"), {"3", "4"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.field);
    t.goTo(1);
    calls.clear();
    t.setField(change.field, change.value);
    t.flush();
    EXPECT_EQ(std::set<std::string>(calls.begin(), calls.end()), change.evaluated);
  }
}

// A write whose new key cannot be made (a division by zero) fails and
// leaves the change pending; the change taken back and written then leaves
// every order as it was - none keeps the old key of the failed attempt.
TEST_F(OrderReach, AChangeTakenBackAfterAFailedWriteLeavesTheOrdersWhole) {
  Table& t = create("back", kFields);
  add(t, {Value("abc"), Value("x"), Value(1)});
  t.createOrder(OrderSpec(file("back1"), "A"));
  t.createOrder(OrderSpec(file("back2"), "STR(10 / (N + 1), 6, 2)"));
  t.goTo(1);
  t.setField(kA, Value("abd"));
  t.setField(kN, Value(-1));
  EXPECT_THROW(t.flush(), xbase::RuntimeError);
  t.setField(kA, Value("abc"));
  t.setField(kN, Value(1));
  t.flush();
  for (const int order : {1, 2}) {
    SCOPED_TRACE(order);
    t.setOrder(order);
    std::vector<std::uint32_t> seen;
    for (t.first(); t.valid(); t.next()) seen.push_back(t.recno());
    EXPECT_EQ(seen, std::vector<std::uint32_t>{1});
  }
  areas().closeAll();
  EXPECT_EQ(entriesOf(file("back1.NTX")).size(), 1u);
  EXPECT_EQ(entriesOf(file("back2.NTX")).size(), 1u);
}

// Random appends, changes, deletions and recalls through orders of every
// kind, each beside a twin whose reads are unknown (the same value through
// IIF(EMPTY(DATE()), ...)): the files agree with their twins after the
// changes and (but for a unique order) with themselves rebuilt.
TEST_F(OrderReach, SkippedOrdersMatchOrdersAlwaysLookedAt) {
  struct Spec {
    std::string key, forCondition;
    bool unique = false;
  };
  const std::vector<Spec> known = {
      {"A + B", ""},
      {"UPPER(B) + A", "N > 10"},
      {"STR(N, 6, 2) + DTOS(D)", ""},
      {"IIF(L, B, LEFT(A, 4))", "!EMPTY(A)"},
      {"D", "L"},
      {"B", "", true},
      {"LEFT(M, 3) + A", ""},
      {"B + A", "B == \"k1\" .OR. N - 5 > 0"},
      {"A", "!L .AND. (N + 1) * 2 >= 3"},
  };
  Table& t = create("rand", kFields);
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < known.size(); ++i) {
    const Spec& s = known[i];
    for (const bool twin : {false, true}) {
      paths.push_back(file("r" + std::to_string(i) + (twin ? "u" : "k")));
      const std::string key = twin ? "IIF(EMPTY(DATE()), " + s.key + ", " + s.key + ")" : s.key;
      std::string condition = s.forCondition;
      if (twin && !condition.empty()) condition = "(" + condition + ") .AND. !EMPTY(DATE())";
      OrderSpec spec(paths.back(), key, condition);
      spec.unique = s.unique;
      t.createOrder(spec);
    }
  }
  std::mt19937 random(2024);
  const auto pick = [&](const std::vector<Value>& values) { return values[random() % values.size()]; };
  const std::map<int, std::vector<Value>> domains = {
      {kA, {Value("ab"), Value("AB"), Value("abc"), Value("x"), Value("")}},
      {kB, {Value("k1"), Value("K1"), Value("zz"), Value("")}},
      {kN, {Value(0), Value(5), Value(11), Value(20.5), Value(-3)}},
      {kD, {Value(xbase::Date()), Value(xbase::Date::fromYmd(2024, 1, 2)), Value(xbase::Date::fromYmd(2023, 12, 31))}},
      {kL, {Value(true), Value(false)}},
      {kM, {Value::memo("one"), Value::memo("two"), Value::memo("")}},
  };
  const auto changeSome = [&] {
    for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n) {
      const int field = static_cast<int>(random() % domains.size());
      t.setField(field, pick(domains.at(field)));
    }
  };
  for (int step = 0; step < 600; ++step) {
    const unsigned what = random() % 10;
    if (what == 0 || t.recordCount() < 5) {
      ASSERT_TRUE(t.appendBlank());
      changeSome();
    } else {
      t.goTo(1 + static_cast<std::uint32_t>(random() % t.recordCount()));
      if (what == 1) t.deleteRecord();
      else if (what == 2) t.recall();
      else changeSome();
    }
  }
  areas().closeAll();
  std::vector<std::vector<std::pair<std::string, std::uint32_t>>> maintained;
  for (const std::string& path : paths) maintained.push_back(entriesOf(path + ".NTX"));
  Table& again = open("rand");
  for (const std::string& path : paths) again.openOrder(path);
  again.reindex();
  areas().closeAll();
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    EXPECT_FALSE(maintained[i].empty());
    if (i % 2 == 1) {
      EXPECT_EQ(maintained[i], maintained[i - 1]);
    }
    // A unique order keeps the entry a key had first, which a rebuild
    // need not find again.
    if (!known[i / 2].unique) {
      EXPECT_EQ(entriesOf(paths[i] + ".NTX"), maintained[i]);
    }
  }
}

}  // namespace
}  // namespace gm::table
