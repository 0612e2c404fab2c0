// A document header saved through its form on a disk that fills: the save
// fails, the program tells the write error in its words and ends, and every
// index of the installation holds exactly the entries of its records - the
// new header's entries made, or none. A header appended to an empty table
// grows the table and each index (a deleted record taken again and the
// spare pages an index keeps need no room at all).
#include <gtest/gtest.h>

#include <optional>

#include "entry_session.h"
#include "installation_tables.h"
#include "library/session/error_handler.h"
#include "platform/console/keys.h"
#include "platform/native/io_seam.h"
#include "support/fault_seam.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::PgDn;

constexpr int kDiskFills = console::key::ctrlF(12);

TEST(HeaderOnAFullDisk, TheSaveFailsAndEveryIndexAgreesWithItsTable) {
  // Room for nothing, for one page, for three pages of an index.
  for (const std::uint64_t room : {0, 1024, 3072}) {
    SCOPED_TRACE(room);
    Installation installation{warehouse::DemoDataSize{3, 0, 1}};
    // Contractors are typed freely: the demo firm keeps no customer table.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
    gm::testing::FaultSeam faults;
    std::optional<native::ScopedIoSeam> diskFull;
    {
      ProgramRun run(installation);
      session::installErrorHandler();  // as the program's entry does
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
      run.key(Enter);  // the error log, which finds no room either
      run.key(kSnapshot);
      run.key(Enter);  // "Koniec"
      EXPECT_NE(run.run({}), 0) << run.screenText();
      ASSERT_EQ(run.snapshots().size(), 1u);
      EXPECT_TRUE(holds(run.snapshots()[0], "Błąd zapisu zbioru DOKN.")) << run.snapshots()[0];
      diskFull.reset();
    }
    EXPECT_EQ(disagreeingTables(installation.root(), table::testing::Entries::Exact), "");
  }
}

}  // namespace
}  // namespace gm::e2e
