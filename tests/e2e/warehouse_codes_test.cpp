// A warehouse code typed in a report's filter form from the report menu:
// "7" names the warehouse "  7" as the tables keep it (and the warehouse
// register keys it, "M  7"). Tab on the typed number starts the warehouse
// list at that warehouse, a report filtered by "1" is the report filtered
// by "  1", and the bounds stand and compare as codes.
#include <gtest/gtest.h>

#include "entry_session.h"
#include "platform/xbase/clock.h"
#include "support/data_set_builder.h"
#include "support/settings_dir_scope.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/warehouses.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;
using console::key::Tab;

// Warehouses 5, 7 and 8, and a receipt of AB01 in warehouse 1 and one of
// XY01 in 7.
void addWarehousesWithReceipts(const Installation& installation) {
  inDataSet(installation.root(), [] {
    for (const char* number : {"5", "7", "8"}) {
      testing::appendRecord(documents::kWarehousesTable,
                            documents::WarehouseRecord{cards::warehouseKey(number), "", false,
                                                       number[0] == '7' ? "Magazyn boczny" : "Magazyn"});
    }
  });
  for (const auto& [warehouse, index] : {std::pair{"  1", "AB01"}, std::pair{"  7", "XY01"}}) {
    documents::DocumentHeader h;
    h.key = documents::DocumentKey{"M", warehouse, "PZ", "+", std::string("25/") + index, "", ""};
    h.date = xbase::today();
    addDocument(installation.root(), documents::DocumentSet::Approved, h, index, 4);
  }
}

// Report 13's filter form from the report menu with `typed` in "Magazyn
// od", then `keys`, which end in the form (or, after a preview, in the
// output chooser); the snapshots they took, the program run to its end.
std::vector<std::string> filterForm(const std::string& typed, const std::function<void(ProgramRun&)>& keys) {
  Installation installation;
  const testing::SettingsDirScope settings(installation.root() + "/registry");
  addWarehousesWithReceipts(installation);
  ProgramRun run(installation);
  run.login("ADMIN", installation.password("ADMIN"));
  for (const char* choice : {"2", "", "", "1", "3"}) {  // no printers installed; "Ekran"
    run.type(choice);
    run.key(Enter);
  }
  run.key(console::key::CtrlY);  // the field emptied
  run.type(typed);
  keys(run);
  for (int i = 0; i < 4; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({"w"}), 0) << run.screenText();
  return run.snapshots();
}

TEST(WarehouseCodes, ATypedNumberAndTabFindTheWarehouseHoweverTyped) {
  for (const char* typed : {"7", "  7", " 7"}) {
    const std::vector<std::string> shots = filterForm(typed, [](ProgramRun& run) {
      run.key(Tab);
      run.key(kSnapshot);  // the warehouse list
      run.key(Enter);
      run.key(kSnapshot);  // the form
    });
    ASSERT_EQ(shots.size(), 2u) << " '" << typed << "'";
    EXPECT_TRUE(holds(shots[0], "MAGAZYNY")) << shots[0];
    EXPECT_TRUE(holds(shots[1], "Magazyn od  7  do")) << " '" << typed << "'\n" << shots[1];
  }
}

TEST(WarehouseCodes, AReportFilteredByATypedNumberIsTheReportFilteredByTheCodeAsKept) {
  const auto preview = [](const char* typed) {
    const std::vector<std::string> shots = filterForm(typed, [](ProgramRun& run) {
      run.key(PgDn);
      run.key(kSnapshot);  // the preview
      run.key(Esc);        // the chooser
    });
    return shots.empty() ? std::string() : shots.back();
  };
  const std::string kept = preview("  1");
  EXPECT_TRUE(holds(kept, "25/AB01")) << kept;
  EXPECT_FALSE(holds(kept, "25/XY01")) << kept;
  for (const char* typed : {"1", " 1"}) EXPECT_EQ(preview(typed), kept) << " '" << typed << "'";
}

// The bounds compare as the codes they are: warehouse 10 is above warehouse
// 2, and the typed codes stand in the form right-aligned.
TEST(WarehouseCodes, TheUpperBoundIsComparedAsACodeAndShownAsKept) {
  const std::vector<std::string> shots = filterForm("2", [](ProgramRun& run) {
    run.key(Enter);
    run.key(console::key::CtrlY);
    run.type("10");
    run.key(Enter);
    run.key(kSnapshot);  // the form, past the bounds
  });
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(holds(shots[0], "Magazyn od  2  do 10")) << shots[0];
}

}  // namespace
}  // namespace gm::e2e
