// The workstation's additional parameters in "DODPAR.MEM": defaults, the
// file's values, their dialog and the export settings' dialog.
#include "library/catalogue/text_utilities.h"
#include "library/output/additional_parameters.h"
#include "library/output/mail_settings.h"
#include "output_fixture.h"
#include "platform/native/mem_file_io.h"

namespace gm::output {
namespace {

using xbase::Value;
namespace key = console::key;

class AdditionalParameters : public test::OutputTest {
 protected:
  static Value valueOf(const char* name) {
    const Value* found = xbase::context().memvars.find(name);
    return found != nullptr ? *found : Value();
  }
  static void set(const char* name, Value value) {
    if (Value* found = xbase::context().memvars.find(name)) *found = std::move(value);
    else xbase::context().memvars.declarePublic(name, std::move(value));
  }
  // A stored variable of the file, NIL when it holds none.
  Value stored(const char* name) {
    const auto variables = native::readMemFile(kAdditionalParametersFile);
    if (variables)
      for (const xbase::MemVariable& variable : *variables)
        if (variable.name == name) return variable.value;
    return Value();
  }
};

TEST_F(AdditionalParameters, WithoutTheFileTheSessionKeepsItsWaitsAndTheRestTakeDefaults) {
  set("PRNTF", Value(12));
  set("VATKL", Value(true));
  set("FLAGPRNDFLT", Value(false));
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("PRNTF").num(), 12);
  EXPECT_EQ(valueOf("PRNBELL").num(), 1);
  EXPECT_FALSE(valueOf("VATKL").logical());
  EXPECT_TRUE(valueOf("FLAGPRNDFLT").logical());
  EXPECT_EQ(valueOf("DODMOUSEBTN").num(), 1002);
  EXPECT_EQ(valueOf("DODCALCFRM").str(), "yy-mm-dd");
}

TEST_F(AdditionalParameters, TheFileSetsTheSession) {
  loadAdditionalParameters();
  set("PRNTR", Value(9));
  set("GUSKL", Value(true));
  ASSERT_TRUE(saveAdditionalParameters());
  EXPECT_EQ(stored("DODTR").num(), 9);
  EXPECT_EQ(stored("DODCALCFRM").str(), "yy-mm-dd");

  set("PRNTR", Value(5));
  set("GUSKL", Value(false));
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("PRNTR").num(), 9);
  EXPECT_TRUE(valueOf("GUSKL").logical());
}

TEST_F(AdditionalParameters, TheDialogSetsTheSessionAndSavesEscChangesNothing) {
  loadAdditionalParameters();
  keys({kSnapshot, key::Down, key::Down, key::Down, key::Down, key::Space, key::Up, key::Up, key::Up, key::Up});
  type("3");
  keys({key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  ASSERT_EQ(snapshots.size(), 1u);
  EXPECT_FALSE(rowWith(0, "Podaj parametry dodatkowe").empty());
  EXPECT_FALSE(rowWith(0, "Drukować wynik kontroli NIP [ ]").empty());
  EXPECT_TRUE(rowWith(0, "Ewidencje wielowątkowe").empty());  // not a module of threaded registers
  EXPECT_EQ(valueOf("PRNBELL").num(), 3);
  EXPECT_EQ(valueOf("PRNNIP").num(), 1);
  EXPECT_EQ(stored("DODBELL").num(), 3);
  EXPECT_EQ(stored("DODPRNNIP").num(), 1);

  keys({key::Down, key::Down, key::Down, key::Down, key::Space, key::Esc});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  EXPECT_EQ(valueOf("PRNNIP").num(), 1);
}

TEST_F(AdditionalParameters, ShopLoginIsSavedAndItsPasswordScrambled) {
  loadAdditionalParameters();
  EXPECT_EQ(valueOf("IDOLOG").str(), std::string(20, ' '));
  for (int field = 0; field < 10; ++field) keys({key::Down});
  type("sklep");
  keys({key::Down, key::Enter});
  type("tajne");
  keys({key::Enter, key::PgDn});
  xbase::functions().call("SETUPN", xbase::ValueList{});
  EXPECT_EQ(valueOf("IDOLOG").str().substr(0, 5), "sklep");
  EXPECT_EQ(stored("DODIDOLOG").str().substr(0, 5), "sklep");
  const std::string password(stored("DODIDOPSW").strOr(""));
  ASSERT_FALSE(password.empty());
  EXPECT_EQ(password.find("tajne"), std::string::npos) << "never stored in the clear";
  const std::optional<std::string> key = mailKey();
  ASSERT_TRUE(key);
  EXPECT_EQ(catalogue::trimmed(codePassword(password, *key)), "tajne");
}

TEST_F(AdditionalParameters, ExportSettingsAreTrimmedAndSaved) {
  loadAdditionalParameters();
  keys({key::Down, key::Down, key::Space, key::Down, key::CtrlY});
  type("xmlviewer");
  keys({key::Down, key::Down, key::Down, key::CtrlY});
  type("dd.mm.yyyy");
  keys({key::PgDn});
  xbase::functions().call("ARVOPARSEXC", xbase::ValueList{});
  EXPECT_TRUE(valueOf("DODXMLOPEN").logical());
  EXPECT_EQ(valueOf("DODXMLEXE").str(), "xmlviewer");
  EXPECT_EQ(valueOf("DODXMLPAR").str(), "%F%");
  EXPECT_EQ(valueOf("DODCALCFRM").str(), "dd.mm.yyyy");
  EXPECT_EQ(stored("DODXMLEXE").str(), "xmlviewer");
  EXPECT_EQ(stored("DODBELL").num(), 1);
}

}  // namespace
}  // namespace gm::output
