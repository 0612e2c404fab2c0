// An independent reader checks our files: Debian's libdbd-xbase-perl
// (perl module XBase with XBase::Index) reads the DBF, the DBT memos and an
// NTX order of a table we wrote; its view must equal ours. Skipped when
// perl or the module is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/codepage/unicode.h"
#include "support/perl_xbase.h"
#include "table_fixture.h"

namespace gm::table {
namespace {

using testing::TableTest;
using xbase::Date;
using xbase::Value;

// Prints each record as deleted|field|field... (C fields without trailing
// blanks, N with their decimals, D as yyyymmdd, L as 1/0, memos whole), then
// "K:" and the record number of each entry of the index in key order.
const char* kReader = R"PERL(
use strict;
use XBase;
use XBase::Index;
my $t = XBase->new($ARGV[0]) or die XBase->errstr;
my @types = $t->field_types;
my @decimals = $t->field_decimals;
for my $i (0 .. $t->last_record) {
  my ($deleted, @values) = $t->get_record($i);
  for my $f (0 .. $#values) {
    $values[$f] = sprintf('%.*f', $decimals[$f], $values[$f]) if $types[$f] eq 'N';
    $values[$f] = '' unless defined $values[$f];
  }
  print join('|', $deleted ? 1 : 0, @values), "\n";
}
my $index = XBase::Index->new($ARGV[1], type => 'C') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $recno) = $index->fetch) { print "K:$recno\n"; }
)PERL";

std::string rtrim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class PerlReader : public TableTest {};

TEST_F(PerlReader, ReadsOurTableMemosAndOrder) {
  if (!gm::testing::perlXBaseAvailable()) GTEST_SKIP() << "perl module XBase is not installed";
  Table& t = create("stock", {{"NAZWA", 'C', 12, 0}, {"OPIS", 'C', 300, 0}, {"STAN", 'N', 10, 3},
                              {"DATA", 'D', 8, 0}, {"AKT", 'L', 1, 0}, {"UWAGI", 'M', 10, 0}});
  const std::vector<std::string> names = {"żółw", "Łódź", "ala", "Ćma", "zebra", "ąb", "Alfa", "łza", "ćwierć"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    add(t, {Value(codepage::pl852(names[i])), Value(std::string(290, 'a' + static_cast<char>(i))),
            Value(static_cast<double>(i) * 1.25 - 3), Value(Date::fromYmd(2020 + static_cast<int>(i), 1, 31)),
            Value(i % 2 == 0), Value::memo(i % 3 == 0 ? std::string(700 + i, 'm') : "")});
  }
  t.goTo(4);
  t.deleteRecord();
  t.createOrder({file("stock"), "NAZWA"});
  t.commit();

  std::ostringstream expected;
  t.setOrder(0);
  for (t.first(); t.valid(); t.next()) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", t.field(2).num());
    expected << (t.deleted() ? 1 : 0) << '|' << rtrim(t.field(0).str()) << '|' << rtrim(t.field(1).str()) << '|'
             << number << '|' << xbase::toDtos(t.field(3).date()) << '|' << (t.field(4).logical() ? 1 : 0) << '|'
             << t.field(5).str() << '\n';
  }
  t.setOrder(1);
  for (t.first(); t.valid(); t.next()) expected << "K:" << t.recno() << '\n';

  EXPECT_EQ(gm::testing::runPerl(kReader, {t.path(), t.orderPath(1)}), expected.str());
}

}  // namespace
}  // namespace gm::table
