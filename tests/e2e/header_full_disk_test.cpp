// A document header saved through its form on a disk that fills: the save
// fails with the disk-full error and ends the program, and every index of
// the installation holds exactly the entries of its records - the new
// header's entries made and the old ones of the deleted record it takes
// again removed, or neither.
#include <gtest/gtest.h>

#include <optional>

#include "entry_session.h"
#include "installation_tables.h"
#include "library/catalogue/catalogue_table.h"
#include "platform/console/keys.h"
#include "platform/native/io_seam.h"
#include "support/fault_seam.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::PgDn;

constexpr int kWorkingHeaders = 78;
constexpr int kDiskFills = console::key::ctrlF(12);

// Deleted blank headers, as deleted documents leave them: a new header
// takes the first of them again, which moves its entries in every order.
void addDeletedHeaders(const std::string& root, int count) {
  inDataSet(root, [&] {
    catalogue::TableUse use(kWorkingHeaders, "");
    ASSERT_TRUE(use);
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(use->appendBlank());
      use->deleteRecord();
      use->unlockAll();
    }
  });
}

TEST(HeaderOnAFullDisk, TheSaveFailsAndEveryIndexAgreesWithItsTable) {
  // Room for nothing, for one page, for three pages of an index.
  for (const std::uint64_t room : {0, 1024, 3072}) {
    SCOPED_TRACE(room);
    Installation installation{warehouse::DemoDataSize{3, 0, 1}};
    // Contractors are typed freely: the demo firm keeps no customer table.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    addDeletedHeaders(installation.root(), 40);
    gm::testing::FaultSeam faults;
    std::optional<native::ScopedIoSeam> diskFull;
    {
      ProgramRun run(installation);
      run.bindKey(kDiskFills, [&] {
        faults.fillDiskAfter(room);
        diskFull.emplace(faults);
      });
      run.login("ADMIN", installation.password("ADMIN"));
      // "3 Obsługa Dokumentów", "1 Dokumenty robocze", WZ, warehouse 1.
      for (const char* choice : {"3", "1", "4", "1"}) {
        run.type(choice);
        run.key(Enter);
      }
      run.type("D");
      run.key(Enter);
      for (int i = 0; i < 3; ++i) run.key(Enter);  // the number drawn, today, no consignment note
      run.type("KL1");
      run.key(PgDn);
      run.key(kDiskFills);
      run.key(Enter);  // "Czy poprawnie?" - Tak, on a full disk
      EXPECT_NE(run.run({}), 0) << run.screenText();
      diskFull.reset();
    }
    EXPECT_EQ(disagreeingTables(installation.root(), table::testing::Entries::Exact), "");
  }
}

}  // namespace
}  // namespace gm::e2e
