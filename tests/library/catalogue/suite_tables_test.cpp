// The suite sections: which descriptor a number yields with the OPUM switch
// off and on, fields listed twice (compared twice, made once), the defaults of widened tables, the key
// functions and the user-defined payment kinds in condition texts.
#include <gtest/gtest.h>

#include <algorithm>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/structure_check.h"
#include "library/catalogue/system_tables.h"
#include "platform/native/mem_file_io.h"
#include "warehouse_fixture.h"

namespace gm::catalogue {
namespace {

using testing::WarehouseTablesTest;
using xbase::Value;

// An unknown file gives a text in angle brackets, never an empty string. An unconditional index
// has an empty condition, so a misspelt file name could otherwise pass for one.
std::string forConditionOf(const TableDescriptor& d, std::string_view file) {
  for (const IndexEntry& index : d.indexes)
    if (index.file == file) return index.forCondition;
  return "<no index " + std::string(file) + ">";
}

// The switch is set before each findTable() call, because the lookup reads it at that moment. A
// number can name two unrelated tables (94 is STDOW with the switch off and PROFOR with it on),
// exist only with it on (36, 213), or ignore it (113).
TEST_F(WarehouseTablesTest, TheSwitchDecidesBetweenContractsAndFixedAssets) {
  struct Case {
    int number;
    bool on;
    const char* alias;  // empty: no descriptor
    const char* file;
  };
  const Case cases[] = {{94, false, "STDOW", "STDOW.DBF"},
                        {95, false, "STDEKR", "STDEKR.DBF"},
                        {94, true, "PROFOR", "PROFOR.DBF"},
                        {95, true, "PROFORP", "PROFORP.DBF"},
                        {36, false, "", ""},
                        {36, true, "FA", "FAKTURY.DBF"},
                        {213, false, "", ""},
                        {213, true, "KODYXX", "KODYXX.DBF"},
                        {113, false, "ST", "EPPST.DBF"},
                        {113, true, "ST", "EPPST.DBF"},
                        {33, false, "KL", "KLIENCI.DBF"},
                        {91, true, "OFERTY", "OFERTY.DBF"},
                        {91, false, "DOKRUCH", "DOKRUCH.DBF"},
                        {92, true, "OFERTYP", "OFERTYP.DBF"},
                        {92, false, "AMORT", "AMORT.DBF"},
                        {251, true, "IWKMP", "IWKMP.DBF"},
                        {259, false, "IMPKL", "IMPKL.DBF"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.number) + (c.on ? " on" : " off"));
    catalogueState().fullModule = c.on;
    const std::optional<TableDescriptor> d = findTable(c.number);
    // The continue keeps an expected gap away from the dereferences below. For the other rows
    // ASSERT_TRUE ends the test first if the optional is empty.
    if (*c.alias == '\0') {
      EXPECT_FALSE(d.has_value());
      continue;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->alias, c.alias);
    EXPECT_EQ(d->file, c.file);
  }
  // The last row left the switch off, and 94 would then be STDOW. The data class checked next
  // belongs to PROFOR.
  catalogueState().fullModule = true;
  EXPECT_EQ(findTable(94)->dataClass, "03_BA4");
  EXPECT_EQ(findTable(259)->directory, "\\QD\\INSTAL\\");
  EXPECT_EQ(findTable(150)->memo, "PERSONEL.DBT");
}

// Walks the numbers from 1 up to, but not including, kCatalogueLimit in both switch states. A
// number without a descriptor is a permitted gap, but a lookup that throws ends the test.
TEST_F(WarehouseTablesTest, EveryNumberBuildsWithEitherSwitchState) {
  for (bool on : {false, true}) {
    catalogueState().fullModule = on;
    int described = 0;
    for (int number = 1; number < kCatalogueLimit; ++number) {
      std::optional<TableDescriptor> d;
      ASSERT_NO_THROW(d = findTable(number)) << number;
      if (!d) continue;
      ++described;
      // Numbers known to systemTable() are exempt from this comparison. Any other descriptor must
      // carry the number it was asked for by.
      if (!systemTable(number)) {
        EXPECT_EQ(d->number, number);
      }
      // The text is fresh for each number, so one table's complaint cannot be blamed on the next.
      // A descriptor without fields skips patternFields() and passes with the text still empty.
      std::string problem;
      if (!d->fields.empty()) patternFields(d->fields, problem);
      EXPECT_EQ(problem, "") << number;
    }
    // Without a lower bound the loop would also pass if a whole family of sections were not
    // registered and the lookups found nothing.
    EXPECT_GT(described, on ? 200 : 190);
  }
}

// The old table has only KLIENT and DNDLUG, so the other columns read here are filled in by the
// upgrade. DNDLUGK takes the 14 of DNDLUG, and KRAJ is POLSKA padded with 14 blanks to 20 places.
TEST_F(WarehouseTablesTest, CustomersGainTheirDefaultsWhenWidened) {
  // The order matters: EUR goes into klmem.mem first, then the live variable becomes XXX. WALUTA
  // can then show EUR only if the upgrade read the file, and the last check shows that reading it
  // left the live variable alone.
  context_.memvars.declarePrivate("MKLWAL", Value("EUR"));
  ASSERT_TRUE(native::saveMemFile(dataFile("klmem.mem"), {"MKLWAL"}));
  context_.memvars.declarePrivate("MKLWAL", Value("XXX"));
  makeTable("KLIENCI.DBF", {{"KLIENT", 'C', 15, 0}, {"DNDLUG", 'N', 3, 0}}, {{Value("K1"), Value(14.0)}});
  ASSERT_TRUE(openTable(33, "P"));
  EXPECT_EQ(column(33, "DNDLUGK").at(0).num(), 14);
  EXPECT_EQ(column(33, "KRAJ").at(0).str(), "POLSKA" + std::string(14, ' '));
  EXPECT_TRUE(column(33, "CENANAWZ").at(0).logical());
  EXPECT_EQ(column(33, "WALUTA").at(0).str(), "EUR");
  EXPECT_EQ(context_.memvars.find("MKLWAL")->str(), "XXX");
}

// The blanks are cut before the extension is added: "BILANS  " gives BILANS.RIF, not a name with
// two blanks before the dot.
TEST_F(WarehouseTablesTest, FilesNamedByVariablesTakeTheirTrimmedValue) {
  context_.memvars.declarePrivate("NAZWADBF", Value("BILANS  "));
  EXPECT_EQ(findTable(140)->file, "BILANS.RIF");
  EXPECT_EQ(findTable(144)->file, "BILANS.EDY");
}

// The file holds UWAGI at 30 places and the upgrade takes it to 42. The old text survives, padded:
// 5 letters and 37 blanks. Table 36 exists only with the switch on.
TEST_F(WarehouseTablesTest, AFieldListedTwiceTakesTheWiderWidth) {
  catalogueState().fullModule = true;
  makeTable("FAKTURY.DBF",
            {{"FAKTURA", 'C', 14, 0}, {"KLIENT", 'C', 15, 0}, {"DATAFAK", 'D', 8, 0}, {"UWAGI", 'C', 30, 0}},
            {{Value("F1"), Value("K1"), Value(xbase::Date()), Value("UWAGA")}});
  ASSERT_TRUE(openTable(36, "P"));
  EXPECT_EQ(fieldOf(36, "UWAGI")->width, 42);
  EXPECT_EQ(column(36, "UWAGI").at(0).str(), "UWAGA" + std::string(37, ' '));
}

// Where the test before widens an existing file, this one looks at the field list from which a new
// file is made. patternFields() must merge the two entries into one and report no problem.
TEST_F(WarehouseTablesTest, ANewTableHasAFieldListedTwiceOnceAtTheWiderWidth) {
  catalogueState().fullModule = true;
  const struct {
    int number;
    const char* field;
    int width;
  } cases[] = {{36, "UWAGI", 42}, {150, "TYTUB", 6}};
  for (const auto& c : cases) {
    std::string problem;
    const table::FieldList fields = patternFields(findTable(c.number)->fields, problem);
    EXPECT_EQ(problem, "");
    const auto named = [&](const table::FieldDef& f) { return f.name == c.field; };
    // The count is needed besides the search below, since find_if stops at the first match and
    // would not notice a second UWAGI.
    EXPECT_EQ(std::count_if(fields.begin(), fields.end(), named), 1) << c.number;
    const auto field = std::find_if(fields.begin(), fields.end(), named);
    ASSERT_NE(field, fields.end());
    EXPECT_EQ(field->width, c.width) << c.number;
  }
}

// TYTUB grows from 4 to 6 places and the two new ones are filled from EMERYT and INWALIDA of the
// same record: T with 1 turns ABCD into ABCD13, N with 0 into ABCD00. KALEN is missing from the
// old file and gets its default, S in three places.
TEST_F(WarehouseTablesTest, PersonnelInsuranceCodesGainPensionAndDisabilityDigits) {
  makeTable(
      "PERSONEL.DBF",
      {{"ZWOLN", 'C', 1, 0},
       {"NREWID", 'C', 5, 0},
       {"NAZWISKO", 'C', 31, 0},
       {"IMIE", 'C', 15, 0},
       {"DZIAL", 'C', 5, 0},
       {"AKTYWNY", 'C', 1, 0},
       {"TYTUB", 'C', 4, 0},
       {"EMERYT", 'C', 1, 0},
       {"INWALIDA", 'N', 1, 0}},
      {{Value("N"), Value("1"), Value("A"), Value("B"), Value("D"), Value("T"), Value("ABCD"), Value("T"), Value(1.0)},
       {Value("N"), Value("2"), Value("C"), Value("D"), Value("D"), Value("T"), Value("ABCD"), Value("N"),
        Value(0.0)}});
  ASSERT_TRUE(openTable(150, "P"));
  std::vector<std::string> codes;
  for (const Value& v : column(150, "TYTUB")) codes.push_back(v.str());
  EXPECT_EQ(codes, (std::vector<std::string>{"ABCD13", "ABCD00"}));
  EXPECT_EQ(column(150, "KALEN").at(0).str(), "S  ");
}

// The old file has no UE, so each value comes from the upgrade's look at KODKRAJU. EL and GR are
// both marked. The one-letter "E " must not be, which rules out matching by the start of a code.
TEST_F(WarehouseTablesTest, CountriesOfTheUnionAreMarkedWhenTheFieldIsAdded) {
  makeTable("KRAJP.DBF", {{"KODKRAJU", 'C', 2, 0}},
            {{Value("PL")}, {Value("DE")}, {Value("GB")}, {Value("NO")}, {Value("CH")}, {Value("EL")}, {Value("GR")},
             {Value("E ")}});
  ASSERT_TRUE(openTable(225, "P"));
  std::vector<bool> union_;
  for (const Value& v : column(225, "UE")) union_.push_back(v.logical());
  EXPECT_EQ(union_, (std::vector<bool>{true, true, false, false, false, true, true, false}));
}

TEST_F(WarehouseTablesTest, KeyFunctionsBuildTaxNumberAndCashReportKeys) {
  // CYFRY keeps the digits and pads the result to the length of its argument: 14 characters in
  // give 7 digits and 7 blanks, 9 in give 5 digits and 4 blanks. Index keys need such a constant
  // length.
  EXPECT_EQ(xbase::functions().call("CYFRY", xbase::ValueList{Value("PL 123-45-67  ")}).str(),
            "1234567" + std::string(7, ' '));
  EXPECT_EQ(xbase::functions().call("CYFRY", xbase::ValueList{Value("PL 123-45")}).str(), "12345    ");
  // Only the year of the date enters the key; the month and day of 1 March leave no trace in it.
  EXPECT_EQ(xbase::functions()
                .call("RK1DOBR", xbase::ValueList{Value(xbase::Date::fromYmd(2024, 3, 1)), Value("K1"), Value("KP")})
                .str(),
            "2024K1 KP");
}

TEST_F(WarehouseTablesTest, UserKindsJoinTheConditionsOnlyWhenTheyAreSafe) {
  // The closing quote is left off so that the expected texts below can put the user's codes in
  // front of it.
  const std::string fixedExpense = "FIELD->RODZAJ$\"FA.KF.KW.IW.PP.NW.AW.BW.FW.RD.PF.PM.SP.VP";
  const std::string unsettled = ".and.!EQ(FIELD->WARTOSC,FIELD->ROZLICZONE)";
  TableDescriptor before = *findTable(65);
  EXPECT_EQ(forConditionOf(before, "DOKOMA.NTX"), fixedExpense + "\"");
  EXPECT_EQ(forConditionOf(before, "DOKOWNN.NTX"),
            "FIELD->RODZAJ$\"FU.FO.DO.KD.KP.IP.PO.NO.AM.BM.FP.RF.PD.PW.SO.VO\"" + unsettled);

  // Kinds marked true join the expense list, the others the opposite one. A quote would end the
  // quoted text early and & starts a macro in xBase, so those codes are dropped, as is the
  // one-character "+". The byte above ASCII in the third code is accepted.
  setPaymentKinds({{"X1", true}, {"A\"", true}, {"Z\x8e", true}, {"Y2", false}, {"&A", false}, {"+", false}});
  const TableDescriptor after = *findTable(65);
  EXPECT_EQ(forConditionOf(after, "DOKOMA.NTX"), fixedExpense + "X1.Z\x8e.\"");
  EXPECT_EQ(forConditionOf(after, "DOKOMAN.NTX"), fixedExpense + "X1.Z\x8e.\"" + unsettled);
  EXPECT_EQ(forConditionOf(after, "DOKOWN.NTX"),
            "FIELD->RODZAJ$\"FU.FO.DO.KD.KP.IP.PO.NO.AM.BM.FP.RF.PD.PW.SO.VOY2.\"");
}

// A code passes when it has exactly two characters and a closing dot. "ABC." is too long, "AB"
// lacks the dot and "  ." is blank, so they yield nothing. A bad code does not spoil its
// neighbours: of "A+.B-." the second stays.
TEST(KindCodes, OnlyCodesThatCannotLeaveTheQuotedTextPass) {
  struct Case {
    const char* list;
    const char* checked;
  };
  const Case cases[] = {{"", ""},
                        {"AB.", "AB."},
                        {"AB.C .", "AB.C ."},
                        {"A\".B1.", "B1."},
                        {"ABC.", ""},
                        {"A&.", ""},
                        {"  .", ""},
                        {"AB", ""},
                        {"A+.B-.", "B-."},
                        {"..", ""},
                        {"\x8f\x9d.", "\x8f\x9d."}};
  for (const Case& c : cases) EXPECT_EQ(checkedKindCodes(c.list), c.checked) << c.list;
}

}  // namespace
}  // namespace gm::catalogue
