// A damaged index met while a user works, in the real program, with an
// error log that an earlier full disk left empty: the error screen says
// what is damaged in the program's words and by the file's name, the
// empty log is set aside and a new one takes the error with the engine's
// own detail.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "program_fixture.h"
#include "support/file_contents.h"

namespace gm::testing {
namespace {

std::uint32_t le(const std::string& bytes, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Fills the right-most page below the index's root with garbage: the index
// opens, its first keys read, and the damage is met at its end.
void damageTheLastPageOf(const std::string& index) {
  std::string bytes = readFile(index);
  const std::uint32_t root = le(bytes, 4, 4);
  const std::uint32_t count = le(bytes, root, 2);
  const std::uint32_t lastItem = le(bytes, root + 2 + 2 * count, 2);
  const std::uint32_t lastChild = le(bytes, root + lastItem, 4);
  ASSERT_NE(lastChild, 0u) << "the index has one page";
  bytes.replace(lastChild, 1024, std::string(1024, '\x7f'));
  std::ofstream(index, std::ios::binary | std::ios::trunc) << bytes;
}

// The OPERATION field of each record of the error log.
std::vector<std::string> loggedOperations(const std::string& log) {
  xbase::Context context;
  xbase::ContextScope scope(context);
  auto& areas = context.extension<table::WorkAreas>();
  std::vector<std::string> operations;
  if (!areas.use({log, "READER", false, true})) return operations;
  table::Table& t = *areas.currentTable();
  for (t.first(); !t.eof(); t.skip()) operations.push_back(t.field(t.layout().find("OPERATION")).str());
  areas.closeAll();
  return operations;
}

TEST_F(ProgramTest, ADamagedIndexIsNamedInTheProgramsWordsAndLoggedInAFreshLog) {
  const DemoInstallation installation("--products 200");
  damageTheLastPageOf(installation.file("DANE/F01/KC.NTX"));
  std::ofstream(installation.file("QD/INSTAL/ERRORLOG.DBF"), std::ios::trunc);  // left empty by a full disk

  TerminalSession gm(in(installation));
  logIn(gm, "ADMIN", installation);
  openCardRegister(gm, "1", "1 Kartoteka Produktów", "KARTOTEKA PRODUKTÓW");
  ASSERT_TRUE(gm.waitFor("INDEKS  000001")) << gm.screen();  // the first keys read
  gm.press("End");
  ASSERT_TRUE(gm.waitFor("Opis błędu zapisany w ERRORLOG")) << gm.screen();
  gm.press("Enter");
  ASSERT_TRUE(gm.waitFor("Uszkodzony zbiór indeksowy KC.NTX (Błąd DBFNTX/1012)")) << gm.screen();
  const std::string screen = gm.screen();
  EXPECT_EQ(screen.find(installation.root()), std::string::npos) << screen;
  EXPECT_EQ(screen.find("Corruption"), std::string::npos) << screen;
  EXPECT_EQ(gm.drawnPastEdges(), "");
  gm.press("Enter");  // "Koniec"
  EXPECT_EQ(gm.waitForExit(), 1);

  EXPECT_EQ(std::filesystem::file_size(installation.file("QD/INSTAL/ERRORLOG_1.DBF")), 0u);
  const std::vector<std::string> logged = loggedOperations(installation.file("QD/INSTAL/ERRORLOG.DBF"));
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Corruption detected in index"), std::string::npos) << logged[0];
}

}  // namespace
}  // namespace gm::testing
