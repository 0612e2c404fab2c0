// Two workstations on one data folder in the real program, with the lock
// registry on: the first runs in namespaces of its own - another host
// name, and process ids that do not run on the second - as a workstation
// on another machine would. A user of the second who waits for the
// product the first holds is told who holds it, and the first's registry
// rows stay while it works.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/command.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

// A shell command line that runs gm as a workstation named `host` whose
// process ids are far above those of this one.
const char* const kOtherMachine =
    "unshare --user --map-root-user --pid --fork --mount-proc --uts sh -c "
    "'hostname STANOWISKO2 && echo 4000000 > /proc/sys/kernel/ns_last_pid && \"$0\"'";

bool otherMachinesCanBeMade() { return runCommand(std::string(kOtherMachine) + " true").status == 0; }

void turnOnTheLockRegistry(const DemoInstallation& installation) {
  const std::string values = installation.file("QD/INSTAL/WPARVAL.INI");
  std::string ini = std::filesystem::exists(values) ? readFile(values) : std::string();
  const std::string system = "[SYSTEM]\r\n";
  if (const std::size_t at = ini.find(system); at != std::string::npos)
    ini.insert(at + system.size(), "LOGLOCKS=T\r\n");
  else
    ini += system + "LOGLOCKS=T\r\n";
  std::ofstream(values, std::ios::binary | std::ios::trunc) << ini;
}

struct RegistryRow {
  long processId;
  std::string userId;
};

// The live rows of the lock registry, read as a plain table.
std::vector<RegistryRow> liveRegistryRows(const DemoInstallation& installation) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  auto& areas = context.extension<table::WorkAreas>();
  std::vector<RegistryRow> rows;
  if (!areas.use({installation.file("QD/INSTAL/LOCKS.DBF"), "READER", false, true})) return rows;
  table::Table& t = *areas.currentTable();
  for (t.first(); !t.eof(); t.skip())
    if (!t.deleted()) rows.push_back({static_cast<long>(t.field(0).num()), t.field(3).str()});
  areas.closeAll();
  return rows;
}

class WorkstationsPathTest : public ProgramTest {
 protected:
  // "2 Obsługa Kartotek", "1 Kartoteka Produktów", "Aktualizuj": the
  // first product's form, its record locked.
  static void updateTheFirstProduct(TerminalSession& gm) {
    openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
    gm.type("A");
    gm.press("Enter");
  }
};

TEST_F(WorkstationsPathTest, AUserWhoWaitsIsToldWhoHoldsTheRecordOnAnotherMachine) {
  if (!otherMachinesCanBeMade()) GTEST_SKIP() << "namespaces cannot be made here";
  const DemoInstallation installation("--products 3");
  turnOnTheLockRegistry(installation);

  TerminalSession::Options elsewhere = in(installation);
  elsewhere.prelude = std::string("exec ") + kOtherMachine + " " + shellQuoted(programFile());
  TerminalSession first(elsewhere);
  logIn(first, "ADMIN", installation, "LOCKS.DBF");  // "Stworzyć brakujący zbiór ...": Tak
  first.press("Enter");
  updateTheFirstProduct(first);
  ASSERT_TRUE(first.waitFor("rezygnacja z aktualizacji")) << first.screen();
  const std::vector<RegistryRow> held = liveRegistryRows(installation);
  ASSERT_EQ(held.size(), 1u);
  ASSERT_EQ(held[0].userId, "ADMIN   ");
  ASSERT_FALSE(std::filesystem::exists("/proc/" + std::to_string(held[0].processId)))
      << "the first workstation's process id runs here too";

  TerminalSession second(in(installation));
  logIn(second, "OPERATOR", installation);
  updateTheFirstProduct(second);
  ASSERT_TRUE(second.waitFor("jest blokowany przez ADMIN")) << second.screen();
  EXPECT_FALSE(second.screen().find("chwilowo niedostępny") != std::string::npos) << second.screen();
  const std::vector<RegistryRow> afterTheWait = liveRegistryRows(installation);
  ASSERT_EQ(afterTheWait.size(), 1u) << "the second workstation removed the first one's row";
  EXPECT_EQ(afterTheWait[0].processId, held[0].processId);
  EXPECT_EQ(second.drawnPastEdges(), "");

  second.press("Escape");  // "Rezygnacja"
  ASSERT_TRUE(second.waitFor("KARTOTEKA PRODUKTÓW")) << second.screen();
  for (int i = 0; i < 3; ++i) second.press("Escape");
  endWork(second);
  first.press("Escape");  // the form
  for (int i = 0; i < 3; ++i) first.press("Escape");
  endWork(first);
  EXPECT_TRUE(liveRegistryRows(installation).empty()) << "the first workstation's rows stayed after its end";
}

}  // namespace
}  // namespace gm::testing
