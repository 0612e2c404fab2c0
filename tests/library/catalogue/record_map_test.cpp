// Reading a table's records from their stored bytes, fresh or into one
// reused record, gives what reading each through field values gives,
// for every kind of field, stored forms that do not read as a number, a
// long text after a short one and fields the table lacks. The stored forms
// of a record's members, and the bytes its writes leave (also when they
// take the stored forms described for them), are those of the members'
// values, for texts cut to their fields, numbers rounded or too
// large and members over fields of another type; encoding a record into
// its stored bytes gives what appending its field values stores, and
// refuses a memo.
#include "library/catalogue/record_map.h"

#include <tuple>

#include "catalogue_fixture.h"
#include "platform/codepage/unicode.h"

namespace gm::catalogue {
namespace {

struct Sample {
  std::string code, note, memo, amountAsText;
  double amount = 0, codeAsNumber = 0;
  xbase::Date day;
  bool flag = false;
  std::string absent = "kept";

  auto tied() const { return std::tie(code, note, memo, amountAsText, amount, codeAsNumber, day, flag, absent); }

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("OPIS", r.note);
    f("NOTATKA", r.memo);
    f("KWOTA", r.amountAsText);  // a text member over a number field
    f("KWOTA", r.amount);
    f("KOD", r.codeAsNumber);  // a number member over a text field
    f("DATA", r.day);
    f("ZNAK", r.flag);
    f("BRAK", r.absent);
  }
};

class RecordMapTest : public testing::CatalogueTest {
 protected:
  table::Table& sampleTable() {
    const std::string path = dataFile("PROBA.DBF");
    table::WorkAreas::createTable(path, {{"KOD", 'C', 6, 0},
                                         {"OPIS", 'C', 30, 0},
                                         {"NOTATKA", 'M', 10, 0},
                                         {"KWOTA", 'N', 10, 2},
                                         {"DATA", 'D', 8, 0},
                                         {"ZNAK", 'L', 1, 0}});
    areas().select(1);
    EXPECT_TRUE(areas().use({path, "PROBA", true, false}));
    return *areas().currentTable();
  }
};

// The current record through the table's field values, by name.
Sample throughFieldValues(table::Table& t) {
  Sample record;
  Sample::fields(record, [&](std::string_view name, auto& member) {
    if (const int slot = t.layout().find(name); slot >= 0) record_fields::assign(member, t.field(slot));
  });
  return record;
}

TEST_F(RecordMapTest, ReadingIntoOneRecordGivesWhatFieldValuesGive) {
  table::Table& t = sampleTable();
  struct Row {
    const char* code;
    const char* note;
    const char* memo;
    xbase::Value amount;
    xbase::Date day;
    bool flag;
  };
  const Row rows[] = {
      {"A1", "a note longer than fifteen characters", "first memo", xbase::Value(-12.5),
       xbase::Date::fromYmd(2024, 2, 29), true},
      {"", "", "", xbase::Value(), xbase::Date(), false},
      // too large for the field: stored as asterisks
      {"12", "short", "", xbase::Value(1e12), xbase::Date::fromYmd(1999, 12, 31), true},
  };
  for (const Row& row : rows) {
    ASSERT_TRUE(t.appendBlank());
    t.setField(0, xbase::Value(row.code));
    t.setField(1, xbase::Value(row.note));
    if (*row.memo != '\0') t.setField(2, xbase::Value::memo(row.memo));
    if (!row.amount.isNil()) t.setField(3, row.amount);
    t.setField(4, xbase::Value(row.day));
    t.setField(5, xbase::Value(row.flag));
  }
  t.flush();
  const RecordMap<Sample> map(t.layout());
  Sample reused;
  for (std::uint32_t recno = 1; recno <= t.recordCount(); ++recno) {
    SCOPED_TRACE(recno);
    t.goTo(recno);
    map.readInto(t, reused);
    const Sample expected = throughFieldValues(t);
    EXPECT_EQ(reused.tied(), expected.tied());
    EXPECT_EQ(map.read(t).tied(), expected.tied());
  }
  EXPECT_EQ(reused.absent, "kept");
  EXPECT_EQ(reused.memo, "");
  EXPECT_EQ(reused.amountAsText, "");
  EXPECT_EQ(reused.codeAsNumber, 0);
}

// A field's name and stored forms, held.
struct Forms {
  std::string name, before, after;
  friend bool operator==(const Forms&, const Forms&) = default;
};

// Every field the table has, stored through the member's value.
std::vector<Forms> storedThroughValues(const table::RecordLayout& layout, const Sample& record) {
  std::vector<Forms> fields;
  Sample::fields(record, [&](std::string_view name, const auto& member) {
    if (const int slot = layout.find(name); slot >= 0)
      fields.push_back({std::string(name), {}, storedForm(layout.field(slot), xbase::Value(member))});
  });
  return fields;
}

// The fields of a list's only operation.
std::vector<Forms> formsOf(const ChangeList& list) {
  std::vector<Forms> forms;
  for (const FieldChange field : list.fields(list[0]))
    forms.push_back({std::string(field.name), std::string(field.before), std::string(field.after)});
  return forms;
}

// A list of one operation of that kind filled by `fill`.
template <class Fill>
ChangeList described(RecordOperation::Kind kind, Fill fill) {
  ChangeList list;
  list.add(kind, 1, 1, 0);
  fill(list);
  return list;
}

// The current record's bytes without its memo fields' block numbers.
std::string fieldsOtherThanMemos(table::Table& t) {
  std::string bytes;
  for (int f = 0; f < t.layout().fieldCount(); ++f)
    if (t.layout().field(f).type != 'M')
      bytes += t.recordBytes().substr(static_cast<std::size_t>(t.layout().offset(f)),
                                      static_cast<std::size_t>(t.layout().field(f).width));
  return bytes;
}

TEST_F(RecordMapTest, StoredFormsOfMembersAreThoseOfTheirValues) {
  table::Table& t = sampleTable();
  const RecordMap<Sample> map(t.layout());
  const xbase::Date day = xbase::Date::fromYmd(2024, 2, 29);
  const Sample samples[] = {
      {"A1", "a note longer than the thirty characters of its field", "memo", "12.50", -12.345, 7, day, true},
      {},
      {"ABCDEFGH", "short", "", "x", 1e12, -0.5, {}, false},  // a text cut, a number too large
      {"", "", "", "", 0.005, 123456.789, day, true},        // rounding half up, a number over a text field
      {"0", "", "", "", -0.001, 0, {}, false},                // rounds to zero
  };
  const Sample blank{};
  const std::vector<Forms> blankForms = storedThroughValues(t.layout(), blank);
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.note + "|" + sample.amountAsText);
    const std::vector<Forms> expected = storedThroughValues(t.layout(), sample);
    const ChangeList stored =
        described(RecordOperation::Kind::Append, [&](ChangeList& list) { map.storedFields(sample, list); });
    EXPECT_EQ(formsOf(stored), expected);
    std::vector<Forms> changes, identity;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      if (blankForms[i].after != expected[i].after)
        changes.push_back({expected[i].name, blankForms[i].after, expected[i].after});
      if (i < 2) identity.push_back({expected[i].name, expected[i].after, ""});
    }
    std::size_t added = 0;
    const ChangeList changed = described(RecordOperation::Kind::Update,
                                         [&](ChangeList& list) { added = map.changedFields(blank, sample, list); });
    EXPECT_EQ(added, changes.size());
    EXPECT_EQ(formsOf(changed), changes);
    // What identifies a removed record: its first fields, as they were.
    const ChangeList removed = described(RecordOperation::Kind::Remove,
                                         [&](ChangeList& list) { map.storedFields(sample, list, 2, true); });
    EXPECT_EQ(formsOf(removed), identity);
  }
}

// A record whose members match their fields' types, as the business
// layer's records do.
struct Written {
  std::string code, note, memo;
  double amount = 0;
  xbase::Date day;
  bool flag = false;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("OPIS", r.note);
    f("NOTATKA", r.memo);
    f("KWOTA", r.amount);
    f("DATA", r.day);
    f("ZNAK", r.flag);
  }
};

TEST_F(RecordMapTest, WritesOfMembersLeaveTheBytesOfTheirValues) {
  table::Table& t = sampleTable();
  const RecordMap<Written> map(t.layout());
  const xbase::Date day = xbase::Date::fromYmd(2024, 2, 29);
  const Written blank{};
  const Written samples[] = {
      {"A1", "a note longer than the thirty characters of its field", "memo", -12.345, day, true},
      {},
      {"ABCDEFGH", "short", "", 1e12, {}, false},
      {"", "", "", 0.005, day, true},
      {"0", "x", "", -0.001, {}, true},
  };
  for (const Written& sample : samples) {
    SCOPED_TRACE(sample.note);
    // Written by the map whole, by the map's changes over a blank one, and
    // through the members' values: alike but for their memo pointers.
    ASSERT_TRUE(t.appendBlank());
    map.write(t, sample);
    t.flush();
    const std::string whole = fieldsOtherThanMemos(t);
    ASSERT_TRUE(t.appendBlank());
    map.write(t, blank);
    map.writeChanged(t, blank, sample);
    t.flush();
    EXPECT_EQ(fieldsOtherThanMemos(t), whole);
    // The same two writes taking the stored forms described for them.
    ASSERT_TRUE(t.appendBlank());
    const ChangeList stored =
        described(RecordOperation::Kind::Append, [&](ChangeList& list) { map.storedFields(sample, list); });
    map.write(t, sample, DescribedForms(stored, stored[0]));
    t.flush();
    EXPECT_EQ(fieldsOtherThanMemos(t), whole);
    EXPECT_EQ(t.field(t.layout().find("NOTATKA")).strOr(""), sample.memo);
    ASSERT_TRUE(t.appendBlank());
    map.write(t, blank);
    const ChangeList changed =
        described(RecordOperation::Kind::Update, [&](ChangeList& list) { map.changedFields(blank, sample, list); });
    map.writeChanged(t, blank, sample, DescribedForms(changed, changed[0]));
    t.flush();
    EXPECT_EQ(fieldsOtherThanMemos(t), whole);
    EXPECT_EQ(t.field(t.layout().find("NOTATKA")).strOr(""), sample.memo);
    ASSERT_TRUE(t.appendBlank());
    Written::fields(sample, [&](std::string_view name, const auto& member) {
      t.setField(t.layout().find(name), xbase::Value(member));
    });
    t.flush();
    EXPECT_EQ(fieldsOtherThanMemos(t), whole);
  }
}

TEST_F(RecordMapTest, EncodingARecordStoresWhatAppendingItsValuesStoresOrRefusesANumberTooLarge) {
  const std::string path = dataFile("ZAPIS.DBF");
  table::WorkAreas::createTable(path, {{"KOD", 'C', 6, 0},
                                       {"OPIS", 'C', 20, 0},
                                       {"KWOTA", 'N', 10, 2},
                                       {"DATA", 'D', 8, 0},
                                       {"ZNAK", 'L', 1, 0}});  // no NOTATKA: a field it lacks
  areas().select(1);
  ASSERT_TRUE(areas().use({path, "ZAPIS", true, false}));
  table::Table& t = *areas().currentTable();
  const Written rows[] = {
      {"A1", codepage::pl852("Zażółć gęślą jaźń"), "", -12.5, xbase::Date::fromYmd(2024, 2, 29), true},
      {"", "", "", 0, xbase::Date(), false},
      {"TOO-LONG", "a text longer than the twenty places", "", 1234567.895, xbase::Date::fromYmd(1999, 12, 31), false},
      {"B", " lead", "", -0.004, xbase::Date::fromYmd(2000, 1, 1), true},
      {"C", "x", "", -9999999.99, xbase::Date(), true},
      {"D", "too wide", "", 1e12, xbase::Date(), false},  // stored as asterisks, not encoded
      {"E", "rounded half away", "", 2.675, xbase::Date(), false},
  };
  const RecordMap<Written> map(t.layout());
  const auto length = static_cast<std::size_t>(t.layout().recordLength());
  for (const Written& row : rows) {
    SCOPED_TRACE(row.code);
    ASSERT_TRUE(t.appendRecord(map.values(row)));
    std::string encoded(length, ' ');
    // a number too large for its field is left to the writers that clamp it
    const bool fits = !map.overflow(row);
    ASSERT_EQ(map.encode(row, encoded.data()), fits);
    if (fits) {
      EXPECT_EQ(encoded, t.recordBytes());
    }
  }
  table::Table& withMemo = sampleTable();
  std::string encoded(static_cast<std::size_t>(withMemo.layout().recordLength()), ' ');
  EXPECT_FALSE(RecordMap<Written>(withMemo.layout()).encode(Written{}, encoded.data()));
}

}  // namespace
}  // namespace gm::catalogue
