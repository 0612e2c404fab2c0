// Our index files read by an independent NTX reader: the Perl XBase::Index
// module (Debian's libdbd-xbase-perl) walks the tree and must find our
// order, for character keys and for numeric keys with negatives.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "ntx_test_support.h"
#include "platform/table/ntx_index.h"
#include "platform/table/ntx_key.h"
#include "support/perl_xbase.h"
#include "support/temp_dir.h"

namespace gm::table {
namespace {

using native::File;
using namespace testing;

// Lines "recno|key" in the reader's tree order; key as the reader shows it
// (numbers decoded for type N).
std::vector<std::pair<std::uint32_t, std::string>> perlWalk(const std::string& path, char type) {
  // The path and key type reach the script as arguments, so neither needs quoting inside the Perl
  // text. A file the module cannot open ends the script with the module's own message.
  const std::string script =
      "use XBase::Index; my $i = XBase::ntx->new($ARGV[0], type => $ARGV[1]) or die XBase::Index->errstr;"
      "$i->prepare_select; while (my ($k, $v) = $i->fetch) { print \"$v|$k\\n\"; }";
  std::vector<std::pair<std::uint32_t, std::string>> rows;
  std::istringstream lines(gm::testing::runPerl(script, {path, std::string(1, type)}));
  for (std::string text; std::getline(lines, text);) {
    // Cut at the first bar. The record number before it has digits only, so a bar inside the key
    // stays part of the key.
    const std::size_t bar = text.find('|');
    rows.emplace_back(static_cast<std::uint32_t>(std::stoul(text.substr(0, bar))), text.substr(bar + 1));
  }
  return rows;
}


TEST(NtxForeignReader, CharacterKeysInOurOrder) {
  if (!gm::testing::perlXBaseAvailable()) GTEST_SKIP() << "XBase::Index not installed";
  gm::testing::TempDir dir;
  std::mt19937 random(21);
  const std::vector<IndexEntry> entries = randomEntries(random, 1500, 10);
  const std::string path = dir.file("names.ntx");
  NtxIndex index = NtxIndex::create(path, characterDefinition(10), entries, File::Share::Shared);
  // Inserts into the finished index make pages split, so the reader also meets pages that the
  // initial build did not lay out.
  for (std::uint32_t i = 0; i < 300; ++i) index.insert(randomKey(random, 10), 5000 + i);
  // Closed before the other process reads the file.
  index.close();

  const std::vector<IndexEntry> ours = walkNtx(path).entries;
  const auto theirs = perlWalk(path, 'C');
  ASSERT_EQ(theirs.size(), ours.size());
  for (std::size_t i = 0; i < ours.size(); ++i) {
    ASSERT_EQ(theirs[i].first, ours[i].recno) << "entry " << i;
    ASSERT_EQ(theirs[i].second, ours[i].key) << "entry " << i;
  }
}

TEST(NtxForeignReader, NumericKeysDecodeToOurNumbersInOrder) {
  if (!gm::testing::perlXBaseAvailable()) GTEST_SKIP() << "XBase::Index not installed";
  gm::testing::TempDir dir;
  IndexDefinition d;
  d.keyExpression = "AMOUNT";
  // The sample value's width of 10 and its 2 decimals set the form of the keys. The largest
  // amount, 50,000 either way, fits with its sign.
  describeKey(xbase::Value::number(0, 10, 2), d);
  std::mt19937 random(4);
  std::uniform_int_distribution<int> cents(-5'000'000, 5'000'000);
  std::vector<IndexEntry> entries;
  std::vector<double> amounts;
  for (std::uint32_t i = 1; i <= 800; ++i) {
    // Record i has its amount at index i - 1, which the check below uses to find it.
    amounts.push_back(cents(random) / 100.0);
    entries.push_back({makeKey(xbase::Value(amounts.back()), d), i});
  }
  const std::string path = dir.file("amounts.ntx");
  NtxIndex::create(path, d, entries, File::Share::Shared).close();

  const auto theirs = perlWalk(path, 'N');
  ASSERT_EQ(theirs.size(), entries.size());
  double previous = -1e18;
  for (const auto& [recno, shown] : theirs) {
    const double value = std::stod(shown);
    // The tolerance is far below one cent, so a neighbouring amount cannot pass for the right one.
    EXPECT_NEAR(value, amounts[recno - 1], 0.001) << shown;
    // Equal amounts may occur, so the order need not be strict.
    EXPECT_LE(previous, value);
    previous = value;
  }
}

}  // namespace
}  // namespace gm::table
