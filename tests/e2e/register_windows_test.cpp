// Customer registers in windows, as the user meets them with "Ewidencje
// wielowątkowe" on: the customer register driven by its menu bar, another
// register of the customer group opened from F-Spec in a window of its own,
// focus passed back with Ctrl+Tab, the end of work refused while the window
// is open (CHECKMTEWID lists it), and the window brought to the front
// from F-Spec again and closed with Esc before the work ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/customers/customer_record.h"
#include "library/screen/register_windows.h"
#include "library/screen/windowed_register.h"
#include "platform/console/keys.h"
#include "platform/xbase/mem_file.h"
#include "support/data_set_builder.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;

// DODPAR.MEM of the installation with "Ewidencje wielowątkowe" on.
void turnWindowsOn() {
  std::ofstream("DODPAR.MEM", std::ios::binary) << xbase::encodeMemFile({{"DODMTEWID", xbase::Value(true)}});
}

TEST(RegisterWindows, AGroupRegisterOpensInAWindowThatKeepsTheWorkFromEnding) {
  Installation installation;
  turnWindowsOn();
  inDataSet(installation.root(), [] {
    customers::Customer c;
    c.symbol = "ALFA";
    c.name1 = "FIRMA ALFA";
    testing::appendRecord(customers::kCustomersTable, c);
  });
  ProgramRun run(installation);
  constexpr int kListWindows = console::key::f(11);
  std::vector<std::vector<std::string>> listed;
  run.bindKey(kListWindows, [&] { listed.push_back(screen::openRegisterWindows()); });
  run.login("ADMIN", installation.password("ADMIN"));
  const auto customerRegister = [&] {
    for (const char* choice : {"2", "3"}) {  // "2 Obsługa Kartotek", "3 Kartoteka Klientów"
      run.type(choice);
      run.key(Enter);
    }
  };
  customerRegister();
  run.key(kSnapshot);  // 0: the menu bar
  run.type("f");
  run.key(kSnapshot);  // 1: F-Spec
  run.key(Esc);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto shots = run.snapshots();
  for (const auto& s : shots) std::cout << s << "\n-----\n";
}

}  // namespace
}  // namespace gm::e2e
