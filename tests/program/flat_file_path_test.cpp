// The real program gm in a terminal along the flat file's download: the
// administration menu's "P Pobranie Pliku Płaskiego" with the day's hash
// lists already in the installation's folder tells that the flat file is
// current (and asks no server).
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

TEST_F(ProgramTest, FlatFileOfTheDayIsReportedCurrentFromTheAdministrationMenu) {
  const std::string day = xbase::toDtos(xbase::today());
  std::filesystem::create_directories(installation_.file("QD/INSTAL/BL_PP"));
  for (const char* extension : {".spc", ".spz"}) writeFile(installation_.file("QD/INSTAL/BL_PP/" + day + extension), "[]");
  TerminalSession gm(inInstallation());
  logIn(gm, "ADMIN");
  for (const char* item : {"A", "P"}) {  // "A Administracja", "P Pobranie Pliku Płaskiego"
    gm.type(item);
    gm.press("Enter");
  }
  ASSERT_TRUE(gm.waitFor("Plik płaski jest aktualny."));
  gm.press("Enter");
  leaveAdministrationAndEndWork(gm);
}

}  // namespace
}  // namespace gm::testing
