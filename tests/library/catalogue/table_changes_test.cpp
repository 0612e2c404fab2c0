// The records a unit of work reads, looks up and locks are what the table
// holds at that moment: a record read again after its bytes changed - by a
// write of its own, of another work area or of its memo text - is read
// anew, also after more records were read than the unit keeps decoded.
// The first record seen is had by reference, and that reference holds while
// the unit locks, appends and changes more.
#include "library/catalogue/table_changes.h"

#include <functional>

#include "catalogue_fixture.h"

namespace gm::catalogue {
namespace {

struct Plain {
  std::string code;
  double amount = 0;
  xbase::Date day;
  bool operator==(const Plain&) const = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("KWOTA", r.amount);
    f("DATA", r.day);
  }
};

struct WithNote {
  std::string code, note;
  bool operator==(const WithNote&) const = default;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("NOTATKA", r.note);
  }
};

constexpr std::uint32_t kRecords = 40;  // more than a unit keeps decoded

std::string codeOf(std::uint32_t n) {
  std::string code = "K" + std::to_string(n);
  return code.append(6 - code.size(), ' ');
}

class TableChangesTest : public testing::CatalogueTest {
 protected:
  TableChangesTest() {
    path_ = dataFile("PROBA.DBF");
    table::WorkAreas::createTable(path_, {{"KOD", 'C', 6, 0},
                                          {"KWOTA", 'N', 10, 2},
                                          {"DATA", 'D', 8, 0},
                                          {"NOTATKA", 'M', 10, 0}});
    table_ = open(1);
    TableRecords<Plain> records(*table_);
    for (std::uint32_t n = 1; n <= kRecords; ++n)
      EXPECT_TRUE(records.append({codeOf(n), n * 1.5, xbase::Date::fromYmd(2024, 1, 1)}, false));
    table_->unlockAll();
  }

  table::Table* open(int area) {
    areas().select(area);
    EXPECT_TRUE(areas().use({path_, "PROBA" + std::to_string(area), false, false}));
    return areas().currentTable();
  }

  std::string path_;
  table::Table* table_ = nullptr;
};

TEST_F(TableChangesTest, RecordsReadAgainAfterTheirBytesChangedAreReadAnew) {
  TableRecords<Plain> records(*table_);
  TableChanges<Plain> changes(records, 1);
  table::Table* other = open(2);
  TableRecords<Plain> otherRecords(*other);
  struct Case {
    std::uint32_t recno;
    bool byOtherArea;
  };
  for (const Case c : {Case{1, false}, Case{2, true}, Case{kRecords, true}}) {
    SCOPED_TRACE(c.recno);
    for (std::uint32_t n = 1; n <= kRecords; ++n) EXPECT_EQ(changes.read(n).code, codeOf(n));
    EXPECT_EQ(changes.read(c.recno).amount, c.recno * 1.5);
    TableRecords<Plain>& writer = c.byOtherArea ? otherRecords : records;
    Plain changed = *writer.lock(c.recno, false);
    changed.amount = 7;
    writer.write(c.recno, changed);
    writer.table().unlockAll();
    EXPECT_EQ(changes.read(c.recno), changed);
    changed.amount = 9;
    otherRecords.lock(c.recno, false);
    otherRecords.write(c.recno, changed);
    other->unlockAll();
    EXPECT_EQ(changes.lock(c.recno, false), changed) << "read again under the lock";
    changes.releaseLocks();
  }
}

TEST_F(TableChangesTest, MemoTextsAreReadAnew) {
  TableRecords<WithNote> records(*table_);
  TableChanges<WithNote> changes(records, 1);
  for (const char* note : {"pierwsza", "druga", "trzecia"}) {
    WithNote record = *records.lock(3, false);
    record.note = note;
    records.write(3, record);
    table_->unlockAll();
    EXPECT_EQ(changes.read(3).note, note);
  }
}

TEST_F(TableChangesTest, AFirstSeenRecordStaysWhereItIsWhileTheUnitLocksAndAppendsMore) {
  TableRecords<Plain> records(*table_);
  TableChanges<Plain> changes(records, 1);
  const auto any = [](const Plain&) { return true; };
  ASSERT_TRUE(changes.lock(1, false));
  Plain changed = changes.read(1);
  changed.amount = 11;
  changes.update(1, changed);
  const std::vector<Held<Plain>> stored{{1, records.read(1)}};
  const auto locked = changes.seenFirst(stored, any);
  const std::uint32_t first = changes.append({"NOWY", 3, {}});
  const auto appended = changes.seenFirst(std::vector<Held<Plain>>{}, any);
  ASSERT_TRUE(locked && appended);
  for (std::uint32_t n = 2; n <= kRecords; ++n) {
    ASSERT_TRUE(changes.lock(n, false));
    changes.append({codeOf(n), 0, {}});
  }
  EXPECT_EQ(locked->recno, 1u);
  EXPECT_EQ(locked->record, changed);
  EXPECT_EQ(appended->recno, first);
  EXPECT_EQ(appended->record.code, "NOWY");
  changed.amount = 12;
  changes.update(1, changed);
  EXPECT_EQ(locked->record.amount, 12) << "the unit's later change shows";
  changes.releaseLocks();
}

// A unit's records are kept for the next units to reuse: a unit that
// follows sees and writes only its own. An appended record is written as
// the journal describes it, field by field as storedFields() gives them,
// a record with a memo through its fields.
TEST_F(TableChangesTest, UnitsThatFollowOneAnotherWriteOnlyTheirOwnRecords) {
  TableRecords<Plain> records(*table_);
  TableChanges<Plain> changes(records, 1);
  const auto unit = [&](const std::function<void()> steps) {
    steps();
    ChangeList list;
    changes.describe(list);
    changes.write(list, {});
    changes.releaseLocks();
    return list;
  };
  const Plain first{"A1    ", 2.25, xbase::Date::fromYmd(2024, 5, 6)};
  unit([&] {
    Plain changed = *changes.lock(1, false);
    changed.amount = 11;
    changes.update(1, changed);
    changes.append(first);
  });
  const Plain second{"B1    ", -7.5, {}};
  ChangeList list = unit([&] {
    ASSERT_TRUE(changes.lock(2, false));
    EXPECT_TRUE(changes.empty());
    changes.append(second);
  });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].kind, RecordOperation::Kind::Append);
  ChangeList expected;
  expected.add(RecordOperation::Kind::Append, 1, 0, kRecords + 1);
  records.map().storedFields(second, expected);
  EXPECT_EQ(list.entry(), expected.entry()) << "the journal keeps the same bytes";
  for (std::size_t n = 0; n < expected[0].fieldCount; ++n)
    EXPECT_EQ(list.field(list[0], n).slot, expected.field(expected[0], n).slot);
  ASSERT_EQ(table_->recordCount(), kRecords + 2);
  EXPECT_EQ(records.read(1).amount, 11);
  EXPECT_EQ(records.read(2), (Plain{codeOf(2), 3, xbase::Date::fromYmd(2024, 1, 1)}));
  EXPECT_EQ(records.read(kRecords + 1), first);
  EXPECT_EQ(records.read(kRecords + 2), second);
  EXPECT_EQ(table_->recordBytes().substr(static_cast<std::size_t>(table_->layout().offset(1)), 10), "     -7.50");

  TableRecords<WithNote> notes(*table_);
  TableChanges<WithNote> noteChanges(notes, 1);
  noteChanges.append({"C1    ", "notatka"});
  ChangeList noteList;
  noteChanges.describe(noteList);
  noteChanges.write(noteList, {});
  noteChanges.releaseLocks();
  EXPECT_EQ(notes.read(kRecords + 3), (WithNote{"C1    ", "notatka"}));
}

}  // namespace
}  // namespace gm::catalogue
