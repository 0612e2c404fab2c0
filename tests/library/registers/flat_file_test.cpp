// The white list's flat file: a pair is on the list when its hash (the day,
// the NIP and the account hashed 5000 times with SHA-512) is among the
// active or the exempt payers' hashes of the day; missing lists give no
// verdict.
#include <gtest/gtest.h>

#include <fstream>

#include "library/registers/register_clients.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::registers {
namespace {

// Checks the hash of a day, NIP and account, the search for it in the day's two lists, and the
// making of those lists from the unpacked JSON file. Each test writes its own small files into a
// temporary directory, named after the day, with .spc for active and .spz for exempt payers.
constexpr std::string_view kDay = "20261215", kNip = "5260001246", kAccount = "12345678901234567890123456";

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(FlatFile, HashIsTheDayNipAndAccountHashedFiveThousandTimes) {
  // Computed independently (Python hashlib).
  EXPECT_EQ(flatFileHash(kDay, kNip, kAccount),
            "a30f12b1ef57e1693602c215b63b9bc6bd258cd426277d67a336bbe647960b88361b46213218b9212b1a6dd4c0d9eb5ee11ef3c2681e"
            "70f9ac11295ceb65a2ba");
}

TEST(FlatFile, PairIsFoundInEitherListOfTheDay) {
  const std::string hash = flatFileHash(kDay, kNip, kAccount);
  const std::string other = flatFileHash(kDay, kNip, "99999999999999999999999999");
  const struct {
    std::string active, exempt;
    bool listed;
  } cases[] = {
      {"\"" + other + "\",\"" + hash + "\"", "", true},
      {"\"" + other + "\"", "\"" + hash + "\"", true},
      {"\"" + other + "\"", "\"" + other + "\"", false},
  };
  for (const auto& c : cases) {
    const testing::TempDir dir;
    write(dir.file("20261215.spc"), c.active);
    write(dir.file("20261215.spz"), c.exempt);
    const std::optional<FlatFileVerdict> verdict = flatFileCheck(dir.path(), kDay, kNip, kAccount);
    ASSERT_TRUE(verdict);
    EXPECT_EQ(verdict->hash, hash);
    EXPECT_EQ(verdict->verification, "PP-20261215");
    EXPECT_EQ(verdict->message, c.listed ? "" : "Rachunek nie jest poprawny") << c.active << " / " << c.exempt;
    // The NIP and the day are filled in only for a listed pair, the hash and the verification mark
    // in both cases.
    EXPECT_EQ(verdict->nip, c.listed ? kNip : "");
    EXPECT_EQ(verdict->day, c.listed ? kDay : "");
  }
}

// No verdict is different from a pair that is not listed, which gets a verdict with a message.
// Both files of the asked day must be there, even if empty.
TEST(FlatFile, MissingListsGiveNoVerdict) {
  const testing::TempDir dir;
  EXPECT_FALSE(flatFileCheck(dir.path(), kDay, kNip, kAccount));
  write(dir.file("20261215.spc"), "");
  EXPECT_FALSE(flatFileCheck(dir.path(), kDay, kNip, kAccount)) << "the exempt list is missing";
  write(dir.file("20261214.spz"), "");
  EXPECT_FALSE(flatFileCheck(dir.path(), kDay, kNip, kAccount)) << "another day's list";
}

TEST(FlatFile, ListsArePreparedFromTheUnpackedFile) {
  const std::string active = flatFileHash(kDay, kNip, kAccount);
  const std::string exempt = flatFileHash(kDay, "1234563218", kAccount);
  const testing::TempDir dir;
  write(dir.file("20261215.json"), "{\"naglowek\": {\"dataGenerowaniaDanych\": \"20261215\"},\r\n"
                                   "\"skrotyPodatnikowCzynnych\": [\r\n  \"" + active + "\",\r\n  \"abc\"\r\n],\r\n"
                                   "\"skrotyPodatnikowZwolnionych\": [\r\n  \"" + exempt + "\"\r\n],\r\n"
                                   "\"maski\": [\"XXXXXXXXXXYYYYXXXXXXXXXXXX\"]}");
  ASSERT_TRUE(prepareFlatFileLists(dir.path(), kDay));
  // The line breaks go, but the two blanks before "abc" stay. The masks that follow the lists in
  // the JSON end up in neither file.
  EXPECT_EQ(testing::readFile(dir.file("20261215.spc")), "\"" + active + "\",  \"abc\"");
  EXPECT_EQ(testing::readFile(dir.file("20261215.spz")), "\"" + exempt + "\"");
  EXPECT_EQ(flatFileCheck(dir.path(), kDay, "1234563218", kAccount)->message, "") << "found among the exempt";

  write(dir.file("20261216.json"), "{\"skrotyPodatnikowCzynnych\": []}");
  EXPECT_FALSE(prepareFlatFileLists(dir.path(), "20261216")) << "no exempt list";
  EXPECT_FALSE(prepareFlatFileLists(dir.path(), "20261217")) << "no file";
}

}  // namespace
}  // namespace gm::registers
