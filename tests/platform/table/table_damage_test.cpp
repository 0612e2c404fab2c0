// Damaged files give clear errors naming the file, never a crash or wrong
// data: headers, record counts, field lists and memo pointers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::GenCode;
using xbase::Value;

// Overwrites bytes in place. Opening with both in and out keeps the rest of the file, where out
// alone would empty it; the stream's destructor flushes before the caller reopens the table.
void patch(const std::string& path, std::streamoff offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class TableDamage : public TableTest {
 protected:
  // DAMAGED: KOD C4, OPIS M; two records with memos. Header length 97,
  // records of 15 bytes from offset 97.
  void SetUp() override {
    Table& t = create("damaged", {{"KOD", 'C', 4, 0}, {"OPIS", 'M', 10, 0}});
    add(t, {Value("A"), Value::memo("first memo")});
    add(t, {Value("B"), Value::memo("second memo")});
    // The tests change the files on disk, so the table must be closed first.
    areas().closeAll();
  }
  std::string dbf() const { return file("damaged.DBF"); }
  // Returns the error raised by opening the table, or a default Error if it opens.
  xbase::Error openError() {
    try {
      open("damaged");
    } catch (const xbase::RuntimeError& e) {
      return e.error();
    }
    return {};
  }
};

TEST_F(TableDamage, DamagedHeadersAreCorruptionErrors) {
  struct Case {
    const char* what;
    std::streamoff offset;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {"version byte", 0, "\x42"},
      {"record count beyond the file", 4, std::string("\xFF\x00\x00\x00", 4)},
      {"header length beyond the file", 8, std::string("\xFF\x7F", 2)},
      {"field list without its end", 64 + 32, "X"},
      {"record length", 10, std::string("\x20\x00", 2)},
      {"field type", 32 + 11, "Q"},
  };
  const std::string original = [&] {
    std::ifstream in(dbf(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const Case& c : cases) {
    patch(dbf(), c.offset, c.bytes);
    const xbase::Error e = openError();
    EXPECT_EQ(e.genCode, GenCode::Corruption) << c.what;
    EXPECT_EQ(e.fileName, dbf()) << c.what;
    // Each patch keeps the file's length, so writing the original from offset 0 undoes it fully
    // before the next case.
    patch(dbf(), 0, original);
  }
  std::filesystem::resize_file(dbf(), 20);
  EXPECT_EQ(openError().genCode, GenCode::Corruption);
}

TEST_F(TableDamage, DamagedMemoPointersAndMemoFiles) {
  // OPIS starts 5 bytes into a record, after the deletion flag and the four bytes of KOD.
  patch(dbf(), 97 + 5, "      12x ");  // record 1: not a number
  patch(dbf(), 97 + 15 + 5, "     99999");  // record 2: beyond the memo file
  // Opening succeeds here; the bad pointers raise errors only when the field is read.
  Table& t = open("damaged");
  for (std::uint32_t r : {1u, 2u}) {
    t.goTo(r);
    try {
      t.field(1);
      ADD_FAILURE() << "record " << r;
    } catch (const xbase::RuntimeError& e) {
      EXPECT_EQ(e.error().genCode, GenCode::Corruption);
    }
  }
  areas().closeAll();
  std::filesystem::resize_file(file("damaged.DBT"), 100);
  EXPECT_EQ(openError().genCode, GenCode::Corruption);
  std::filesystem::remove(file("damaged.DBT"));
  EXPECT_EQ(openError().osCode, 2);
}

TEST_F(TableDamage, AMemoWithoutItsEndMarkerIsAnError) {
  // Overwrite the last memo's end bytes and everything after them.
  std::filesystem::resize_file(file("damaged.DBT"), 2 * 512 + 11);
  Table& t = open("damaged");
  t.goTo(2);
  try {
    t.field(1);
    ADD_FAILURE() << "read a memo without its end";
  } catch (const xbase::RuntimeError& e) {
    EXPECT_EQ(e.error().genCode, GenCode::Corruption);
    EXPECT_EQ(e.error().fileName, file("damaged.DBT"));
  }
}

}  // namespace
}  // namespace gm::table
