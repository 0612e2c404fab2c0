// Saving a parameter family's file leaves a row in the change register
// when the installation has one.
#include "library/session/parameter_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "library/catalogue/catalogue_state.h"
#include "library/changes/change_register.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "support/temp_dir.h"

namespace gm::session {
namespace {

using xbase::Value;

// Sets up an installation directory and the public variables that saveVariables() works with,
// without a change register at first.
class ParameterFilesTest : public ::testing::Test {
 protected:
  ParameterFilesTest() {
    catalogue::catalogueState().pathRoot = root_.path();
    std::filesystem::create_directory(root_.file("INSTAL"));
    context_.memvars.declarePublic("DIRINST", Value("\\INSTAL\\"));
    // Matches the mask "MEM*" used below, so the saved file has a variable to hold.
    context_.memvars.declarePublic("MEMTEST", Value("wartosc"));
  }
  // Tables are closed while context_ still exists and before root_ is destroyed with the files in
  // it.
  ~ParameterFilesTest() override { context_.extension<table::WorkAreas>().closeAll(); }

  // The POLE and NAZWAZB of every row of the change register.
  std::vector<std::string> changeRows() {
    table::WorkAreas& areas = context_.extension<table::WorkAreas>();
    const table::AreaSelection in(areas, 300);
    std::vector<std::string> rows;
    // A register that cannot be opened gives an empty list, the same as one without rows.
    if (!areas.use({root_.file("INSTAL/REJZMIA.dbf"), "READ", false, true})) return rows;
    table::Table& t = *areas.currentTable();
    for (t.first(); !t.eof(); t.skip()) {
      std::string text = t.field(t.layout().find("POLE")).str() + "|" + t.field(t.layout().find("NAZWAZB")).str();
      // Only the blanks at the end are cut. Those that pad POLE stand before the "|" and remain,
      // hence the two blanks after "parametry" in the expected row.
      rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    areas.close(300);
    return rows;
  }

  gm::testing::TempDir root_;
  xbase::Context context_;
  xbase::ContextScope scope_{context_};
};

TEST_F(ParameterFilesTest, ASavedFileIsRecordedOnlyWhenTheChangeRegisterExists) {
  ASSERT_TRUE(saveVariables("\\INSTAL\\GMMEM.MEM", "MEM*"));
  EXPECT_FALSE(std::filesystem::exists(root_.file("INSTAL/REJZMIA.dbf")));
  ASSERT_TRUE(changes::createChangeTable());
  ASSERT_TRUE(saveVariables("\\INSTAL\\GMMEM.MEM", "MEM*"));
  // One row for two saves: the first save succeeded without a register and was not entered later.
  // The name is stored without directory and extension.
  EXPECT_EQ(changeRows(), std::vector<std::string>{"Zapisano parametry  |GMMEM"});
}

}  // namespace
}  // namespace gm::session
