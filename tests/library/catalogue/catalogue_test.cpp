/*
 * Checks how a table number becomes a descriptor that is ready to open. findTable asks the
 * registered sections, prepare then settles the directory, file names and alias, and ARVOFILE and
 * its companions hand descriptors to programs as values. Some tests register small sections of
 * their own in the catalogue state; it belongs to the fixture's session context, so a section set
 * in one test is gone in the next.
 */
#include "library/catalogue/catalogue.h"

#include "app/program_functions.h"
#include "catalogue_fixture.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/system_tables.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

using testing::CatalogueTest;
using xbase::Value;

// The file name is built from d.alias because the parameter has already been moved from by then;
// "FA" gives "FA.DBF".
TableDescriptor sectionTable(int number, std::string alias, std::string dataClass) {
  TableDescriptor d;
  d.number = number;
  d.alias = std::move(alias);
  d.file = d.alias + ".DBF";
  d.dataClass = std::move(dataClass);
  return d;
}

// Numbers 94 and 100 are each claimed by QK_ST and by one of the other two sections, so the data
// class in the answer tells which section replied. 36 belongs to QK_FAKTURY alone.
class Sections : public CatalogueTest {
 protected:
  Sections() {
    CatalogueState& state = catalogueState();
    state.setSection("QK_FAKTURY", [](int n) -> std::optional<TableDescriptor> {
      if (n == 36 || n == 100) return sectionTable(n, "FA", "03_BA1");
      return std::nullopt;
    });
    state.setSection("QK_UMOWY", [](int n) -> std::optional<TableDescriptor> {
      if (n == 94) return sectionTable(n, "PROF", "03_BA4");
      return std::nullopt;
    });
    state.setSection("QK_ST", [](int n) -> std::optional<TableDescriptor> {
      if (n == 94 || n == 100) return sectionTable(n, "ST", "ST_DAT");
      return std::nullopt;
    });
  }
};

TEST_F(Sections, SwitchDecidesWhichSectionAnswers) {
  struct Case {
    bool fullModule;
    int number;
    const char* dataClass;  // nullptr: unknown
  };
  // With the switch on, 94 comes from QK_UMOWY and 100 from QK_FAKTURY; with it off, both come
  // from QK_ST. Number 36 with the switch off must be unknown and not fall back to QK_FAKTURY.
  for (const Case& c : {Case{true, 94, "03_BA4"}, Case{false, 94, "ST_DAT"}, Case{true, 100, "03_BA1"},
                        Case{false, 100, "ST_DAT"}, Case{true, 36, "03_BA1"}, Case{false, 36, nullptr},
                        Case{false, 999, nullptr}}) {
    catalogueState().fullModule = c.fullModule;
    auto d = findTable(c.number);
    ASSERT_EQ(d.has_value(), c.dataClass != nullptr) << c.number;
    if (d) {
      EXPECT_EQ(d->dataClass, std::optional<std::string>(c.dataClass)) << c.number;
    }
  }
}

// The switch starts off, so the first call returns false and turns it on, and the second returns
// true and turns it off again.
TEST_F(Sections, OpumSetsTheSwitchAndReturnsThePreviousValue) {
  app::registerProgramFunctions();
  EXPECT_FALSE(xbase::functions().call("OPUM", {Value(true)}).logical());
  EXPECT_TRUE(xbase::functions().call("OPUM", {Value(false)}).logical());
  EXPECT_FALSE(catalogueState().fullModule);
}

// During a lookup the section sees FIFO as a logical false although a public FIFO holds text, and
// MEMKMCENA as "R". Once findTable returns, MEMKMCENA is gone and the public FIFO shows its text
// again.
TEST_F(CatalogueTest, SectionsSeeDefaultPrivatesThatVanishAfterwards) {
  context_.memvars.declarePublic("FIFO", Value("not logical"));
  Value seenFifo, seenPrice;
  catalogueState().setSection("QK_MAGAZYN", [&](int) -> std::optional<TableDescriptor> {
    seenFifo = *context_.memvars.find("FIFO");
    seenPrice = *context_.memvars.find("MEMKMCENA");
    return std::nullopt;
  });
  EXPECT_FALSE(findTable(71));
  EXPECT_TRUE(seenFifo.isLogical() && !seenFifo.logical());
  EXPECT_EQ(seenPrice.str(), "R");
  EXPECT_FALSE(context_.memvars.exists("MEMKMCENA"));
  EXPECT_EQ(context_.memvars.find("FIFO")->str(), "not logical");
}

TEST_F(CatalogueTest, HelpTableTwoOpensInAreaOneWithFourIndexes) {
  auto help = findTable(2);
  ASSERT_TRUE(help);
  // Asking for table 2 yields a descriptor numbered 1, so tables 1 and 2 share an area and differ
  // in their index lists.
  EXPECT_EQ(help->number, 1);
  EXPECT_EQ(help->alias, "ARVOHELP");
  EXPECT_EQ(help->indexes.size(), 4u);
  EXPECT_EQ(findTable(1)->indexes.size(), 1u);
}

// The order of preference is a given path, the data class, the variable, the default directory and
// last ".\". A data class without a directory ends the search with an empty result, even though
// DIRINST and a default could supply one.
TEST_F(CatalogueTest, DirectoryPrecedence) {
  // The lower case and the trailing blank must not survive: the fourth case expects "\INST\".
  context_.memvars.declarePublic("DIRINST", Value("\\inst\\ "));
  catalogueState().classDirectories.set("05_BA1", "\\dane\\firma1\\");
  TableDescriptor base;
  base.file = "kc.dbf";
  struct Case {
    std::optional<std::string> variable, defaultDirectory, dataClass, path;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"DIRINST", "\\DEF\\", "05_BA1", "\\given\\", "\\GIVEN\\"},
      {"DIRINST", "\\DEF\\", "05_BA1", std::nullopt, "\\DANE\\FIRMA1\\"},
      {"DIRINST", "\\DEF\\", "99_NONE", std::nullopt, ""},  // no directory: the open refuses it
      {"DIRINST", "\\DEF\\", std::nullopt, std::nullopt, "\\INST\\"},
      {"NO_SUCH", "\\DEF\\", std::nullopt, std::nullopt, "\\DEF\\"},
      {std::nullopt, std::nullopt, std::nullopt, std::nullopt, ".\\"},
  };
  for (const Case& c : cases) {
    TableDescriptor d = base;
    d.directory = c.variable;
    d.defaultDirectory = c.defaultDirectory;
    d.dataClass = c.dataClass;
    PrepareOptions options;
    options.path = c.path;
    EXPECT_EQ(prepare(d, options).directory, c.expected);
  }
}

// Names given by the caller are trimmed and put in upper case. The override lists one index file,
// so only the first index is renamed and the second keeps the catalogue's KURS_DAT.NTX.
TEST_F(CatalogueTest, PrepareAppliesOverrideAndAlias) {
  TableDescriptor d = *findTable(16);
  PrepareOptions options;
  options.alias = " kursy2 ";
  options.files = FileOverride{" K2.DBF ", {" K2A.NTX "}};
  TableDescriptor ready = prepare(d, options);
  EXPECT_EQ(ready.alias, "KURSY2");
  EXPECT_EQ(ready.file, "K2.DBF");
  EXPECT_EQ(ready.indexes[0].file, "K2A.NTX");
  EXPECT_EQ(ready.indexes[1].file, "KURS_DAT.NTX");
}

TEST_F(CatalogueTest, ArvoFileGivesAdHocDescriptorsAboveTheCatalogue) {
  app::registerProgramFunctions();
  auto& f = xbase::functions();
  // The nil arguments leave parts of the descriptor to their defaults; with no directory given the
  // result has ".\". The field type "c" comes back as 'C'.
  Value adHoc = f.call("ARVOFILE", {Value(600), Value("TMP"), Value(), Value("ROB.DBF"), Value(), Value(),
                                     Value::makeArray({Value::makeArray({Value("ROB.NTX"), Value("POLE")})}),
                                     Value::makeArray({Value::makeArray({Value("POLE"), Value("c"), Value(5), Value(0)})})});
  auto d = descriptorFromValue(adHoc);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->directory, ".\\");
  EXPECT_EQ(d->indexes[0].key, "POLE");
  EXPECT_EQ(d->fields[0].type, 'C');
  // For 450 with nothing else given the answer is nil, not an empty descriptor.
  EXPECT_TRUE(f.call("ARVOFILE", {Value(450)}).isNil());
  EXPECT_EQ(f.call("ARVODBF", {Value(3)}).str(), "UZYTK.DBF");
  EXPECT_EQ(f.call("ARVOCLASS", {Value(15)}).str(), "05_WAL");
  EXPECT_EQ(f.call("ARVONTX", {Value(16)}).array().size(), 2u);
}

// The decimals are the name CENA and not a number, and must come back as that text. The absent
// data class must stay absent and not turn into an empty string. A plain number such as 3 gives no
// descriptor.
TEST(TableDescriptorValue, RoundTripKeepsEveryElement) {
  TableDescriptor d;
  d.number = 23;
  d.alias = "GROUP";
  d.directory = "DIRINST";
  d.file = "SETGROUP.DBF";
  d.memo = "SETGROUP.DBT";
  d.indexes = {{"A.NTX", "KEY", true, "FOR"}};
  d.fields = {numField("KWOTA", 17, "CENA", constantDefault(Value(1)))};
  auto back = descriptorFromValue(toValue(d));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->memo, d.memo);
  EXPECT_FALSE(back->dataClass);
  EXPECT_EQ(back->indexes[0].unique, std::optional<bool>(true));
  EXPECT_EQ(back->indexes[0].forCondition, "FOR");
  EXPECT_EQ(std::get<std::string>(back->fields[0].decimals), "CENA");
  EXPECT_TRUE(back->fields[0].defaultValue);
  EXPECT_FALSE(descriptorFromValue(Value(3)));
}

// Shorter numbers are padded on the left; longer ones lose their leading digits, so 1234567 and
// 234567 give the same text.
TEST(SystemTables, SssPutsTheNumberInSixCharacters) {
  EXPECT_EQ(sss(12), "    12");
  EXPECT_EQ(sss(1234567), "234567");
}

}  // namespace
}  // namespace gm::catalogue
