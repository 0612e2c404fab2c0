// The fixture of the locking tests: the catalogue fixture with an
// installation directory (DIRINST, where "LOCKS.DBF" lives), a stock table
// "KC.DBF" of three records in the data directory, short waiting budgets
// a headless console whose bottom row shows the countdown, and the
// dialogs answering "Rezygnacja" to the waiting loop's question.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "catalogue_fixture.h"
#include "library/catalogue/lock_registry.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"

namespace gm::catalogue::testing {

class LockTest : public CatalogueTest {
 protected:
  static constexpr int kStockArea = 71;

  LockTest() {
    std::filesystem::create_directory(root_.file("INSTAL"));
    context_.memvars.declarePublic("DIRINST", xbase::Value("\\INSTAL\\"));
    context_.memvars.declarePublic("PRNTR", xbase::Value(1));
    context_.memvars.declarePublic("PRNTF", xbase::Value(1));
    // The waiting loop's question is answered "Rezygnacja" unless a test
    // queues other answers.
    dialogs_.answers.assign(16, 2);
    table::WorkAreas::createTable(stockPath(), {{"SWW", 'C', 6, 0}, {"STAN", 'N', 10, 2}, {"DATA", 'D', 8, 0},
                                               {"ZNAK", 'L', 1, 0}, {"OPIS", 'M', 10, 0}});
    openStock(kStockArea, "KC");
    table::Table& kc = *areas().currentTable();
    for (const char* code : {"A1", "B2", "C3"}) {
      kc.appendBlank();
      kc.setField(0, xbase::Value(code));
      kc.setField(1, xbase::Value(7));
    }
    kc.unlockAll();
    kc.goTo(1);
  }
  ~LockTest() override {
    lockRegistry().close();
    areas().closeAll();
  }

  std::string stockPath() const { return dataFile("KC.DBF"); }
  // Opens KC (shared) in the area under the alias and selects it.
  void openStock(int area, const std::string& alias) {
    areas().select(area);
    ASSERT_TRUE(areas().use({stockPath(), alias, false, false}));
  }
  table::Table& stock() { return *areas().table(kStockArea); }

  // A headless console for the rest of the test, with keys waiting.
  console::Console& useConsole(std::initializer_list<int> keys = {}) {
    auto backend = std::make_unique<console::HeadlessBackend>();
    for (int key : keys) backend->push(key);
    console_ = std::make_unique<console::Console>(std::move(backend));
    consoleScope_ = std::make_unique<console::ConsoleScope>(*console_);
    return *console_;
  }

  // Opens the registry as this process (or under another process id) under
  // the user; the dialogs shown so far are forgotten.
  void openRegistry(const std::string& user, long processId = ::getpid()) {
    lockRegistry().setHolder({processId, user});
    // The open engine asks before it creates the missing registry.
    if (!std::filesystem::exists(root_.file("INSTAL/LOCKS.DBF"))) dialogs_.answers.push_front(1);
    ASSERT_TRUE(lockRegistry().open("")) << ::testing::PrintToString(dialogs_.shown);
    dialogs_.shown.clear();
  }

  std::unique_ptr<console::Console> console_;
  std::unique_ptr<console::ConsoleScope> consoleScope_;
};

}  // namespace gm::catalogue::testing
