/*
 * Checks the module's parameters from their defaults to their files. DKL_MEM declares them as
 * public variables, setSessionPictures turns the amount pictures into session ones, and three
 * parameter families tie groups of names to a file in a data class. Restoring reads such a file
 * into the variables of its own family, and VARSAVE writes one that another session can restore.
 */
#include "support/file_contents.h"
#include "warehouse/module/module_parameters.h"

#include <gtest/gtest.h>

#include <fstream>

#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/mem_file.h"
#include "platform/xbase/picture.h"
#include "warehouse/module/module_fixture.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

// The temporary stream closes at the end of the statement, so the file is complete when the next
// line reads it. Binary mode keeps the bytes from being translated.
void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

using gm::testing::readFile;

class ModuleParameters : public ::testing::Test, public ModuleSession {
 protected:
  ModuleParameters() {
    session::moduleIdentity().shortName = "GM";
    DKL_MEM();
  }
  // Goes through a function table, so the registration under this name is tested too. A case may
  // call it again to return to the defaults.
  void DKL_MEM() {
    xbase::FunctionTable table;
    registerModuleParameterFunctions(table);
    table.call("DKL_MEM", xbase::ValueList{});
  }
  // The result of find is dereferenced unchecked, so only a registered data class may be asked
  // for.
  const session::ParameterFamily& family(std::string_view dataClass) {
    return *session::ParameterFamilies::current().find(dataClass);
  }
  std::string classDirectory() const { return directory.path() + "/"; }
};

TEST_F(ModuleParameters, DefaultsOfEveryFamily) {
  struct Case {
    const char* name;
    Value expected;
  };
  const Case cases[] = {
      {"MEMDPZ", Value("N")},
      {"MEMNDPZ", Value(codepage::pl852("PZ Przychód Zewnętrzny "))},
      {"MEMNDIW", Value(codepage::pl852("IW Różnice inwentaryz. "))},
      {"MEMPZPATHI", Value("")},
      {"MEMSZBLPMW", Value("")},
      {"MKCCENA6", Value("MINIMALNA")},
      {"MKCSC3", Value("B")},
      {"MEMFWZC", Value("B")},
      {"MEMIL", Value(std::string(13, '9'))},
      {"MEMWAR1N", Value("99,999,999.99")},
      {"MKCPICKRES", Value("@X" + std::string(18, ' '))},
      {"MKCMC", Value("9100")},
      {"MKCDATAREZ", Value(30)},
      {"MKLKPK", Value(true)},
      {"MKLWAL", Value("ZLN")},
      {"MEMTABN", Value(40)},
      {"MEMPODSUME", Value(false)},
      {"MEMSERWM", Value("  4")},
      {"MEMZMCEN", Value("0000000000")},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(exists(c.name)) << c.name;
    EXPECT_TRUE(variable(c.name).sameAs(c.expected)) << c.name;
    // Private variables would vanish with the routine that declared them; public ones outlast
    // DKL_MEM.
    EXPECT_EQ(context.memvars.scopeOf(c.name), xbase::Scope::Public) << c.name;
  }
  // Kinds without an exchange have no such parameters.
  for (const char* absent : {"MEMRSPATHI", "MEMMWPATHE", "MEMSZBLNNK", "MEMSZBLPIW"}) EXPECT_FALSE(exists(absent)) << absent;
}

TEST_F(ModuleParameters, SessionPicturesGetTheCommaPrefixOnce) {
  setSessionPictures();
  // Without a check for an existing prefix this call would turn "@E 999" into "@E @E 999".
  setSessionPictures();  // a second data-set choice
  EXPECT_EQ(variable("MEMIL").str(), "@E " + std::string(13, '9'));
  EXPECT_EQ(variable("MEMGRN").str(), "@E 99,999,999.99");
  EXPECT_EQ(variable("MEMPICMAG").str(), "@K 999");  // not an amount picture
  // The pictures are set aside only in ZAP variables that already exist; the call does not create
  // them.
  EXPECT_FALSE(exists("ZAPMEMGR"));
  // The default new-currency picture holds millions.
  EXPECT_EQ(xbase::transform(Value(1234567.89), variable("MEMWARN").str()).value_or(""), " 1.234.567,89");
}

// The report-only and JPK-only modes keep the session's pictures and, with
// the base currency "ZLN", show prices and values through the N set.
TEST_F(ModuleParameters, ReportModesKeepThePicturesAndSwitchForTheNewCurrency) {
  for (const char* currency : {"ZLS", "ZLN"}) {
    // Declares the defaults again, so the pictures changed in the first round do not reach the
    // second.
    DKL_MEM();
    variable("MKCWAL0") = Value(currency);
    variable("MEMGR1N") = Value("9,999.9999");
    // The existence of these variables is what makes setSessionPictures keep the former pictures,
    // so they are declared before the call.
    for (const char* name : {"ZAPMEMGR", "ZAPMEMGR1", "ZAPMEMWAR", "ZAPMEMWAR1"}) context.memvars.declarePublic(name, Value(""));
    setSessionPictures();
    const bool zln = std::string(currency) == "ZLN";
    const std::string kept = "@E " + std::string(13, '9');
    EXPECT_EQ(variable("ZAPMEMGR1").str(), kept) << currency;
    // With "ZLN" the price picture comes from MEMGR1N, while ZAPMEMGR1 holds the one it replaced.
    // With "ZLS" both are the same.
    EXPECT_EQ(variable("MEMGR1").str(), zln ? "@E 9,999.9999" : kept) << currency;
    if (zln) {
      // The width follows the new picture: "9,999.9999" has 10 characters.
      EXPECT_EQ(variable("DL_C1").num(), 10);
    }
  }
}

TEST_F(ModuleParameters, FamiliesAreTheThreeFilesOfTheirClasses) {
  const auto& all = session::ParameterFamilies::current().all();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].file, "GMMEM.MEM");
  EXPECT_EQ(all[0].dataClass, "00_MAG");
  EXPECT_EQ(all[1].file, "kcmem.mem");
  EXPECT_EQ(all[1].dataClass, "05_BA1");
  EXPECT_EQ(all[2].file, "klmem.mem");
  EXPECT_EQ(all[2].dataClass, "04_BA0");
}

TEST_F(ModuleParameters, SharedFileSetsOnlyTheNamesOfItsOwnFamily) {
  // A file written by another program holding names of other families.
  writeBytes(directory.file("GMMEM.MEM"),
             xbase::encodeMemFile({{"DIRINST", Value("\\ELSEWHERE\\")},
                                   {"MEMKM", Value("N")},
                                   {"MEMTABN", Value::number(60, 10, 0)},
                                   {"MKCMC", Value("2401")}}));
  // MEMTABN goes from its default 40 to 60. MKCMC belongs to the family of kcmem.mem and stays at
  // 9100, and the unknown DIRINST is not created.
  EXPECT_EQ(session::restoreFamily(family("00_MAG"), classDirectory()), session::RestoreOutcome::Restored);
  EXPECT_EQ(variable("MEMKM").str(), "N");
  EXPECT_EQ(variable("MEMTABN").num(), 60);
  EXPECT_EQ(variable("MKCMC").str(), "9100");
  EXPECT_FALSE(exists("DIRINST"));
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ModuleParameters, DamagedFileGivesMessageAndTheWholeFamilyOnDefaults) {
  std::string bytes = xbase::encodeMemFile({{"MEMKM", Value("N")}, {"MEMTABN", Value::number(60, 10, 0)}});
  bytes.resize(bytes.size() - 6);  // cut inside the last value
  writeBytes(directory.file("GMMEM.MEM"), bytes);
  // "X" is neither the default nor the value in the file, so the "T" found later can only come
  // from resetting the family.
  variable("MEMKM") = Value("X");
  variable("MKCMC") = Value("2401");

  EXPECT_EQ(session::restoreFamily(family("00_MAG"), classDirectory()), session::RestoreOutcome::Damaged);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_NE(dialogs.shown[0].find("GMMEM.MEM"), std::string::npos);
  // MEMKM stood whole in the file before the cut, yet its "N" is not taken over: a damaged file is
  // refused as a whole.
  EXPECT_EQ(variable("MEMKM").str(), "T");
  EXPECT_EQ(variable("MEMTABN").num(), 40);
  EXPECT_EQ(variable("MKCMC").str(), "2401");  // another family keeps its value
}

TEST_F(ModuleParameters, MissingFileChangesNothing) {
  variable("MKCMC") = Value("2401");
  // Unlike a damaged file, a missing one does not bring back the defaults, so 2401 stays.
  EXPECT_EQ(session::restoreFamily(family("05_BA1"), classDirectory()), session::RestoreOutcome::Missing);
  EXPECT_EQ(variable("MKCMC").str(), "2401");
}

TEST_F(ModuleParameters, SavedFamilyIsAClassicMemoryFileAndRestoresInAnotherSession) {
  variable("MKCMC") = Value("2412");
  xbase::FunctionTable table;
  session::registerParameterFileFunctions(table);
  // The mask picks the variables to save, here the names starting with MKC.
  ASSERT_TRUE(table.call("VARSAVE", xbase::ValueList{Value(directory.file("kcmem.mem")), Value("MKC*")}).logical());

  const std::string bytes = readFile(directory.file("kcmem.mem"));
  // One variable's header takes 32 bytes; the checks below index into the first one.
  ASSERT_GT(bytes.size(), 32u);
  EXPECT_EQ(bytes.back(), '\x1A');
  // The length 11 is given because a plain literal would end at the first NUL; eight letters and
  // three NULs fill the name field.
  EXPECT_EQ(bytes.substr(0, 11), std::string("MKCAKTKC\0\0\0", 11));  // names in order, NUL-padded
  // The type letter follows the name with its high bit set.
  EXPECT_EQ(static_cast<unsigned char>(bytes[11]), 'L' + 128);
  const auto saved = xbase::decodeMemFile(bytes, "kcmem.mem");
  ASSERT_TRUE(saved);
  for (const xbase::MemVariable& v : *saved) EXPECT_EQ(v.name.substr(0, 3), "MKC") << v.name;

  // The second session's context becomes the current one, so the calls below work on its
  // variables, while classDirectory() still names the first session's directory. MKCMC starts at
  // 9100 there and becomes 2412.
  ModuleSession other;
  xbase::FunctionTable otherTable;
  registerModuleParameterFunctions(otherTable);
  otherTable.call("DKL_MEM", xbase::ValueList{});
  EXPECT_EQ(session::restoreFamily(*session::ParameterFamilies::current().find("05_BA1"), classDirectory()),
            session::RestoreOutcome::Restored);
  EXPECT_EQ(other.variable("MKCMC").str(), "2412");
}

}  // namespace
}  // namespace gm::warehouse
