// Reading a table's records into one reused record from their stored bytes
// gives what reading each into a fresh record through field values gives,
// for every kind of field, stored forms that do not read as a number, a
// long text after a short one and fields the table lacks; encoding a
// record into its stored bytes gives what appending its field values
// stores, and refuses a memo.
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

class RecordMapTest : public testing::CatalogueTest {};

TEST_F(RecordMapTest, ReadingIntoOneRecordGivesWhatFieldValuesGive) {
  const std::string path = dataFile("PROBA.DBF");
  table::WorkAreas::createTable(path, {{"KOD", 'C', 6, 0},
                                       {"OPIS", 'C', 30, 0},
                                       {"NOTATKA", 'M', 10, 0},
                                       {"KWOTA", 'N', 10, 2},
                                       {"DATA", 'D', 8, 0},
                                       {"ZNAK", 'L', 1, 0}});
  areas().select(1);
  ASSERT_TRUE(areas().use({path, "PROBA", true, false}));
  table::Table& t = *areas().currentTable();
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
    EXPECT_EQ(reused.tied(), map.read(t).tied());
  }
  EXPECT_EQ(reused.absent, "kept");
  EXPECT_EQ(reused.memo, "");
  EXPECT_EQ(reused.amountAsText, "");
  EXPECT_EQ(reused.codeAsNumber, 0);
}

struct Written {
  std::string code, note;
  double amount = 0;
  xbase::Date day;
  bool flag = false;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KOD", r.code);
    f("OPIS", r.note);
    f("KWOTA", r.amount);
    f("DATA", r.day);
    f("ZNAK", r.flag);
    f("BRAK", r.note);
  }
};

TEST_F(RecordMapTest, EncodingARecordStoresWhatAppendingItsValuesStores) {
  const std::string path = dataFile("ZAPIS.DBF");
  table::WorkAreas::createTable(path, {{"KOD", 'C', 6, 0},
                                       {"OPIS", 'C', 20, 0},
                                       {"KWOTA", 'N', 10, 2},
                                       {"DATA", 'D', 8, 0},
                                       {"ZNAK", 'L', 1, 0},
                                       {"NOTATKA", 'M', 10, 0}});
  areas().select(1);
  ASSERT_TRUE(areas().use({path, "ZAPIS", true, false}));
  table::Table& t = *areas().currentTable();
  const Written rows[] = {
      {"A1", codepage::pl852("Zażółć gęślą jaźń"), -12.5, xbase::Date::fromYmd(2024, 2, 29), true},
      {"", "", 0, xbase::Date(), false},
      {"TOO-LONG", "a text longer than the twenty places", 1234567.895, xbase::Date::fromYmd(1999, 12, 31), false},
      {"B", " lead", -0.004, xbase::Date::fromYmd(2000, 1, 1), true},
      {"C", "x", -9999999.99, xbase::Date(), true},
      {"D", "too wide", 1e12, xbase::Date(), false},  // asterisks
      {"E", "rounded half away", 2.675, xbase::Date(), false},
  };
  const RecordMap<Written> map(t.layout());
  const auto length = static_cast<std::size_t>(t.layout().recordLength());
  for (const Written& row : rows) {
    SCOPED_TRACE(row.code);
    ASSERT_TRUE(t.appendRecord(map.values(row)));
    std::string encoded(length, ' ');
    ASSERT_TRUE(map.encode(row, encoded.data()));
    EXPECT_EQ(encoded, t.recordBytes());
  }
  std::string encoded(length, ' ');
  EXPECT_FALSE(RecordMap<Sample>(t.layout()).encode(Sample{}, encoded.data()));
}

}  // namespace
}  // namespace gm::catalogue
