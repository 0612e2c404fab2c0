/*
 * Checks how the fields a table has on disk are reconciled with the pattern the program expects.
 * compareStructure gives an error text, a change with the new field list and the defaults to fill
 * in, or neither when the table will do as it is. patternFields builds the list for a new table,
 * where only the pattern can supply widths. The lists are built in memory, so no table is opened.
 */
#include "library/catalogue/structure_check.h"

#include <gtest/gtest.h>

#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/text_utilities.h"

namespace gm::catalogue {
namespace {

using table::FieldDef;
using table::FieldList;

TEST(StructureCheck, WidthChangesByCase) {
  struct Case {
    FieldDef onDisk;
    FieldPattern pattern;
    bool strict;
    std::optional<FieldDef> expected;  // none: no change
  };
  // Numbers keep their integer digits: 13 on disk, the decimal point and 2 new decimals make a
  // width of 16. The strict flag narrows a text from 30 to 20, but a number wider than its pattern
  // stays as it is.
  const std::vector<Case> cases{
      {{"KWOTA", 'N', 13, 2}, numField("KWOTA", 17, 3), false, FieldDef{"KWOTA", 'N', 17, 3}},
      {{"KWOTA", 'N', 17, 3}, numField("KWOTA", 13, 2), false, std::nullopt},
      // Wider on disk but fewer decimals: the integer digits on disk are kept.
      {{"KWOTA", 'N', 13, 0}, numField("KWOTA", 10, 2), false, FieldDef{"KWOTA", 'N', 16, 2}},
      {{"NAZWA", 'C', 10, 0}, charField("NAZWA", 20), false, FieldDef{"NAZWA", 'C', 20, 0}},
      {{"NAZWA", 'C', 30, 0}, charField("NAZWA", 20), true, FieldDef{"NAZWA", 'C', 20, 0}},
      {{"KWOTA", 'N', 12, 2}, numField("KWOTA", 10, 2), true, std::nullopt},
  };
  for (const Case& c : cases) {
    StructureResult result = compareStructure({c.onDisk}, {c.pattern}, c.strict);
    ASSERT_TRUE(result.error.empty());
    ASSERT_EQ(result.change.has_value(), c.expected.has_value()) << c.onDisk.name << c.onDisk.width;
    if (c.expected) {
      EXPECT_EQ(result.change->fields[0], *c.expected);
    }
  }
}

TEST(StructureCheck, AddsMissingFieldsKeepsExtraOnesAndRecordsDefaults) {
  FieldList onDisk{{"EXTRA", 'C', 5, 0}, {"KOD", 'C', 4, 0}};
  StructureResult result = compareStructure(
      onDisk, {charField("KOD", 6, constantDefault(xbase::Value("X"))), numField("ILE", 5, 0, constantDefault(1))},
      false);
  ASSERT_TRUE(result.change);
  const FieldList expected{{"EXTRA", 'C', 5, 0}, {"KOD", 'C', 6, 0}, {"ILE", 'N', 5, 0}};
  EXPECT_EQ(result.change->fields, expected);
  // Defaults are keyed by position in the new list, where EXTRA keeps place 0. The widened KOD is
  // listed as well as the added ILE.
  ASSERT_EQ(result.change->defaults.size(), 2u);
  EXPECT_EQ(result.change->defaults[0].first, 1);
  EXPECT_EQ(result.change->defaults[1].first, 2);
}

TEST(StructureCheck, WidthsByFieldNameComeFromTheDisk) {
  FieldList onDisk{{"CENA", 'N', 15, 4}};
  // The second and third arguments name the field that lends its width and its decimals. If it is
  // not on disk, the error tells which of the two was asked for.
  StructureResult result = compareStructure(onDisk, {numField("CENA2", "CENA", "CENA")}, false);
  ASSERT_TRUE(result.change);
  EXPECT_EQ(result.change->fields[1], (FieldDef{"CENA2", 'N', 15, 4}));
  EXPECT_EQ(compareStructure(onDisk, {numField("X", "BRAK", 0)}, false).error,
            polish("Błędne odwołanie do pola ") + "BRAK (LEN)");
  EXPECT_EQ(compareStructure(onDisk, {numField("X", 5, "BRAK")}, false).error,
            polish("Błędne odwołanie do pola ") + "BRAK (DEC)");
}

TEST(StructureCheck, TypeMismatchFails) {
  StructureResult result = compareStructure({{"ILOSC", 'C', 10, 0}}, {numField("ILOSC", 10, 2)}, false);
  EXPECT_EQ(result.error, polish("Niezgodność typu pola ILOSC z wzorcem"));
  EXPECT_FALSE(result.change);
}

TEST(StructureCheck, NewTablesResolveNamedWidthsAgainstThePattern) {
  std::string error;
  // With no disk to look at, CENA2 takes its 12 and 3 from CENA in the same pattern.
  FieldList fields = patternFields({numField("CENA", 12, 3), numField("CENA2", "CENA", "CENA"), dateField("D")}, error);
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(fields[1], (FieldDef{"CENA2", 'N', 12, 3}));
}

}  // namespace
}  // namespace gm::catalogue
