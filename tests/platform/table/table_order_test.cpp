// Orders of a table: creation by one scan, maintenance on append, replace,
// delete and recall, seeks and skips against a sorted reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <random>

#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "table_consistency.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Value;

struct Row {
  std::string name;
  double qty = 0;
  std::uint32_t recno = 0;
};

class TableOrders : public TableTest {
 protected:
  // A table of random names with Polish letters in both cases (PL852),
  // many duplicates, and its rows in record order.
  Table& makeNames(int count) {
    Table& t = create("names", {{"NAZWA", 'C', 6, 0}, {"ILE", 'N', 8, 2}});
    const std::vector<std::string> letters = {"a", "A", "ą", "Ą", "c", "ć", "Ć", "l", "ł", "Ł", "z", "ż", "Ż", "ź", "o", "ó"};
    std::mt19937 random(7);
    for (int i = 0; i < count; ++i) {
      std::string name;
      const int length = 1 + static_cast<int>(random() % 4);
      for (int k = 0; k < length; ++k) name += codepage::pl852(letters[random() % letters.size()]);
      const double qty = static_cast<double>(static_cast<int>(random() % 2000) - 1000) / 4;
      add(t, {Value(name), Value(qty)});
      rows_.push_back({name + std::string(6 - name.size(), ' '), qty, static_cast<std::uint32_t>(i + 1)});
    }
    return t;
  }
  std::vector<std::uint32_t> sortedBy(const std::function<bool(const Row&, const Row&)>& less) const {
    std::vector<Row> rows = rows_;
    std::stable_sort(rows.begin(), rows.end(), less);
    std::vector<std::uint32_t> out;
    for (const Row& r : rows) out.push_back(r.recno);
    return out;
  }
  static std::vector<std::uint32_t> walk(Table& t, bool backwards = false) {
    std::vector<std::uint32_t> out;
    if (backwards) {
      for (t.last(); !t.bof() && t.valid(); t.previous()) out.insert(out.begin(), t.recno());
    } else {
      for (t.first(); t.valid(); t.next()) out.push_back(t.recno());
    }
    return out;
  }
  static bool byName(const Row& a, const Row& b) { return codepage::compare(a.name, b.name) < 0; }
  std::string nameOf(std::uint32_t recno) const { return rows_[recno - 1].name; }

  std::vector<Row> rows_;
};

TEST_F(TableOrders, SkipBothWaysFollowsTheCollationWithPolishKeys) {
  Table& t = makeNames(500);
  t.createOrder({file("byname"), "NAZWA"});
  EXPECT_EQ(walk(t), sortedBy(byName));
  EXPECT_EQ(walk(t, true), sortedBy(byName));
  t.createOrder(order("byqty", "ILE", [](OrderSpec& s) { s.descending = true; }));
  EXPECT_EQ(walk(t), sortedBy([](const Row& a, const Row& b) { return a.qty > b.qty; }));
  t.setOrder(0);
  EXPECT_EQ(walk(t).size(), 500u);
  EXPECT_EQ(walk(t).front(), 1u);
}

TEST_F(TableOrders, SeekExactSoftPartialAndLast) {
  Table& t = makeNames(300);
  t.createOrder({file("byname"), "NAZWA"});
  const std::vector<std::uint32_t> order = sortedBy(byName);
  const std::string target = nameOf(order[150]);
  const auto firstWith = std::find_if(order.begin(), order.end(), [&](std::uint32_t r) { return nameOf(r) == target; });
  const auto lastWith = std::find_if(order.rbegin(), order.rend(), [&](std::uint32_t r) { return nameOf(r) == target; });

  EXPECT_TRUE(t.seek(Value(target)));
  EXPECT_EQ(t.recno(), *firstWith);
  EXPECT_TRUE(t.seek(Value(target), false, true));
  EXPECT_EQ(t.recno(), *lastWith);
  // A partial key finds the first name beginning with it.
  const std::string prefix = target.substr(0, 1);
  EXPECT_TRUE(t.seek(Value(prefix)));
  EXPECT_EQ(t.recno(), *std::find_if(order.begin(), order.end(), [&](std::uint32_t r) { return nameOf(r)[0] == prefix[0]; }));
  // A missing key: past the end, or on the next key with SOFTSEEK.
  const std::string missing = target.substr(0, target.find(' ')) + "\x7F";
  EXPECT_FALSE(t.seek(Value(missing)));
  EXPECT_TRUE(t.eof());
  areas().setSoftSeek(true);
  EXPECT_FALSE(t.seek(Value(missing)));
  const auto next = std::find_if(order.begin(), order.end(), [&](std::uint32_t r) { return codepage::compare(nameOf(r), missing) > 0; });
  if (next == order.end()) {
    EXPECT_TRUE(t.eof());
  } else {
    EXPECT_EQ(t.recno(), *next);
    EXPECT_FALSE(t.found());
  }
}

TEST_F(TableOrders, OpenOrdersFollowAppendReplaceAndForCondition) {
  Table& t = makeNames(50);
  t.createOrder({file("byname"), "UPPER(NAZWA)"});
  t.createOrder({file("positive"), "ILE", "ILE > 0"});
  // A unique order keeps the first record of each key.
  t.createOrder(order("unique", "LEFT(NAZWA, 1)", [](OrderSpec& s) { s.unique = true; }));
  std::map<char, std::uint32_t> firstOfInitial;
  for (const Row& r : rows_) firstOfInitial.emplace(r.name[0], r.recno);
  std::vector<std::uint32_t> unique;
  for (std::uint32_t r : walk(t)) unique.push_back(r);
  ASSERT_EQ(unique.size(), firstOfInitial.size());
  for (std::uint32_t r : unique) EXPECT_EQ(firstOfInitial[rows_[r - 1].name[0]], r);
  t.closeOrders();
  t.openOrder(file("byname"));
  t.openOrder(file("positive"));
  // Change keys: move records in and out of the FOR condition, append new ones.
  for (std::uint32_t r = 1; r <= 50; r += 3) {
    t.goTo(r);
    t.setField(1, Value(-rows_[r - 1].qty));
    rows_[r - 1].qty = -rows_[r - 1].qty;
    if (r % 2 != 0) {
      t.setField(0, Value(codepage::pl852("ŻÓŁW")));
      rows_[r - 1].name = codepage::pl852("ŻÓŁW  ");
    }
  }
  add(t, {Value("aaa"), Value(5)});
  rows_.push_back({"aaa   ", 5, 51});
  // Records appended in one batch get their entries too; the last is current.
  t.appendRecords({{{0, Value("bbb")}, {1, Value(7)}}, {{0, Value("ccc")}, {1, Value(-2)}}});
  rows_.push_back({"bbb   ", 7, 52});
  rows_.push_back({"ccc   ", -2, 53});
  EXPECT_EQ(t.recno(), 53u);
  EXPECT_EQ(t.field(0).str(), "ccc   ");
  t.goTo(2);
  t.deleteRecord();  // not a key change
  t.recall();

  t.setOrder(1);
  EXPECT_EQ(walk(t), sortedBy([](const Row& a, const Row& b) {
              return codepage::compare(codepage::upper(a.name), codepage::upper(b.name)) < 0;
            }));
  t.setOrder(2);
  std::vector<std::uint32_t> positive;
  for (std::uint32_t r : sortedBy([](const Row& a, const Row& b) { return a.qty < b.qty; })) {
    if (rows_[r - 1].qty > 0) positive.push_back(r);
  }
  EXPECT_EQ(walk(t), positive);
  t.setOrder(1);
  t.goTo(51);
  EXPECT_EQ(t.keyValue().str(), "AAA   ");
}

TEST_F(TableOrders, ScopedBuildTakesRecordsFromTheCurrentOneWhileTheConditionHolds) {
  Table& t = create("scope", {{"N", 'N', 4, 0}});
  for (int i = 1; i <= 20; ++i) add(t, {Value(i)});
  t.goTo(5);
  t.buildOrder(order("part", "N", [](OrderSpec& s) {
    s.forCondition = "N % 2 = 0";
    s.whileCondition = "N < 15";
  }));
  EXPECT_EQ(t.recno(), 5u);
  t.goTo(3);
  t.createOrder(order("next", "N", [](OrderSpec& s) {
    s.next = 4;
    s.descending = true;
  }));
  EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{6, 5, 4, 3}));
  t.closeOrders();
  t.openOrder(file("PART.ntx"));
  EXPECT_EQ(walk(t), (std::vector<std::uint32_t>{6, 8, 10, 12, 14}));
}

// Keys that only join fields are copied from the record's bytes: they equal
// their expression's value for every record - a date field holding bytes
// that are no date included - and the entries a change makes and removes
// follow them.
TEST_F(TableOrders, KeysJoinedFromFieldsEqualTheirExpressions) {
  constexpr std::uint32_t kRecords = 10;
  {
    Table& t = create("joined", {{"KOD", 'C', 3, 0}, {"OPIS", 'C', 20, 0}, {"DATA", 'C', 8, 0}, {"ILE", 'N', 5, 0}});
    const char* dates[] = {"20240115", "        ", "20240231", "2024011x", "19991231"};
    for (std::uint32_t r = 1; r <= kRecords; ++r)
      add(t, {Value("K" + std::to_string(r)), Value("opis \xA5\xBE\x9D " + std::to_string(r * 7 % 10)), Value(dates[r % 5]),
              Value(static_cast<double>(r))});
    areas().close(areas().current());
  }
  {  // DATA becomes a date field over the bytes written as text
    std::fstream dbf(file("joined.DBF"), std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(dbf.is_open());
    dbf.seekp(32 + 2 * 32 + 11);
    dbf.put('D');
  }
  Table& t = open("joined");
  const char* keys[] = {"KOD+OPIS", "FIELD->KOD + DTOS(FIELD->DATA)+OPIS", "SUBSTR(OPIS,3,4)+kod",
                        "DTOS(data)+SUBSTR(FIELD->OPIS, 1, 40)+KOD", "UPPER(OPIS)+KOD",
                        "upper( SUBSTR(FIELD->OPIS,4,3) )+KOD+UPPER(kod)"};
  int round = 0;
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    t.closeOrders();
    t.createOrder({file("joined" + std::to_string(round)), key});
    const xbase::ExpressionRef expression = xbase::compile(key);
    ++round;
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
      t.goTo(r);
      t.setField(0, Value(std::string(1, static_cast<char>('A' + round)) + std::to_string(r)));
    }
    for (std::uint32_t r = 1; r <= kRecords; ++r) {
      t.goTo(r);
      const Value value = t.evaluate(*expression);
      EXPECT_EQ(t.keyValue().str(), value.str());
      EXPECT_TRUE(t.seek(value));
      EXPECT_EQ(t.recno(), r);
    }
  }
}

// An index file whose key size is shorter than the fields its key joins
// (another engine's, or a key text changed after the build): each key is
// the joined parts cut to the file's key size - within a field, within the
// upper-cased part and within a date - as the evaluated key cut there, so
// seeks find every record and changes keep the order whole.
TEST_F(TableOrders, JoinedKeysAreCutToTheKeySizeOfTheFile) {
  struct Case {
    const char* built;  // the key the file is built with (its size stays)
    const char* read;   // the key text the file is given afterwards
  };
  const Case cases[] = {{"OPIS", "OPIS+KOD"},                     // cut after a whole field
                        {"KOD+SUBSTR(OPIS,1,9)", "KOD+UPPER(OPIS)"},  // within the upper-cased part
                        {"OPIS+KOD", "OPIS+DTOS(DATA)"}};           // within a date
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.read);
    const std::string name = "cut" + std::to_string(round++);
    const std::string order = file(name + ".ntx");
    {
      Table& t = create(name, {{"KOD", 'C', 3, 0}, {"OPIS", 'C', 12, 0}, {"DATA", 'D', 8, 0}});
      for (std::uint32_t r = 1; r <= 12; ++r)
        add(t, {Value("K" + std::to_string(r % 4)), Value("op\xA5s " + std::to_string(r * 5 % 12)),
                Value(xbase::Date::fromYmd(2024, 1 + static_cast<int>(r % 12), 10))});
      t.createOrder({order, c.built});
      areas().close(areas().current());
    }
    {  // the key text at offset 22 of the header, NUL-padded
      std::fstream ntx(order, std::ios::in | std::ios::out | std::ios::binary);
      ASSERT_TRUE(ntx.is_open());
      std::string text(256, '\0');
      text.replace(0, std::string(c.read).size(), c.read);
      ntx.seekp(22);
      ntx.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    Table& t = open(name);
    t.openOrder(order);
    t.reindex();
    const xbase::ExpressionRef expression = xbase::compile(c.read);
    for (std::uint32_t r = 1; r <= 12; ++r) {
      t.goTo(r);
      ASSERT_TRUE(t.lockRecord(r));
      t.setField(1, Value("x" + std::to_string(r * 7 % 12)));
      t.unlockRecord(r);
    }
    for (std::uint32_t r = 1; r <= 12; ++r) {
      t.goTo(r);
      const Value value = t.evaluate(*expression);
      EXPECT_TRUE(t.seek(value)) << r;
      EXPECT_EQ(t.recno(), r);
    }
    areas().close(areas().current());
    EXPECT_EQ(testing::tableProblem(areas(), file(name + ".DBF"), {order}), "");
  }
}

// A change moves a record's entry in the orders whose key bytes it
// reaches and only there: keys copied from the record (part of a field, in
// upper case) next to an evaluated one with a FOR condition.
TEST_F(TableOrders, ChangesMoveTheEntriesOfTheKeysTheyReach) {
  const std::vector<std::string> orders = {file("upper.ntx"), file("head.ntx"), file("qty.ntx")};
  {
    Table& t = create("moves", {{"KOD", 'C', 3, 0}, {"OPIS", 'C', 8, 0}, {"ILE", 'N', 5, 0}}, false);
    for (int r = 1; r <= 30; ++r)
      add(t, {Value("K" + std::to_string(r % 7)), Value("ab" + std::to_string(r)), Value(static_cast<double>(r % 3))});
    t.createOrder({orders[0], "UPPER(OPIS)+KOD"});
    t.createOrder({orders[1], "SUBSTR(OPIS,1,2)"});
    t.createOrder({orders[2], "ILE", "ILE > 0"});
    struct Change {
      std::uint32_t recno;
      int field;
      const char* text;  // else ILE becomes 5
    };
    const Change changes[] = {
        {4, 2, nullptr},          // reaches none of the copied keys
        {5, 1, "ab5xyz"},         // the upper-case key only
        {6, 1, "AB6"},            // bytes of both, keys of neither
        {7, 1, "zz7"},            // both
        {8, 0, "Q"},              // the upper-case key's second field
    };
    for (const Change& c : changes) {
      SCOPED_TRACE(c.recno);
      t.goTo(c.recno);
      ASSERT_TRUE(t.lockRecord(c.recno));
      t.setField(c.field, c.text ? Value(c.text) : Value(5.0));
      t.unlockAll();
    }
    t.setOrder(1);
    EXPECT_TRUE(t.seek(Value("AB5XYZ  K5")));
    EXPECT_EQ(t.recno(), 5u);
    EXPECT_FALSE(t.seek(Value("AB5     K5")));
    EXPECT_TRUE(t.seek(Value("AB8     Q")));
    EXPECT_EQ(t.recno(), 8u);
    t.setOrder(2);
    EXPECT_TRUE(t.seek(Value("zz")));
    EXPECT_EQ(t.recno(), 7u);
    areas().close(areas().current());
  }
  EXPECT_EQ(testing::tableProblem(areas(), file("moves.DBF"), orders), "");
  for (const std::string& copied : {orders[0], orders[1]}) {  // no entry left behind either
    NtxIndex index = NtxIndex::open(copied, native::File::Access::ReadOnly, native::File::Share::Exclusive);
    int entries = 0;
    for (bool on = index.goTop(); on; on = index.skip(1)) ++entries;
    EXPECT_EQ(entries, 30) << copied;
  }
}

}  // namespace
}  // namespace gm::table
