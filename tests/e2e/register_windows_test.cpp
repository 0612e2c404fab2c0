// Customer registers in windows, as the user meets them with "Ewidencje
// wielowątkowe" on: the customer register driven by its menu bar, another
// register of the customer group opened from F-Spec in a window of its own,
// focus passed back with Ctrl+Tab, the end of work refused while the window
// is open (CHECKMTEWID lists it; the refusal lists its title, and choosing
// it brings the window to the front), the window brought to the front
// from F-Spec again and closed with Esc before the work ends.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/customers/customer_record.h"
#include "platform/codepage/unicode.h"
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
  const int listWindows = console::key::alt('j');
  std::vector<std::vector<std::string>> listed;
  run.bindKey(listWindows, [&] { listed.push_back(screen::openRegisterWindows()); });
  run.login("ADMIN", installation.password("ADMIN"));
  const auto customerRegister = [&] {
    for (const char* choice : {"2", "3"}) {  // "2 Obsługa Kartotek", "3 Kartoteka Klientów"
      run.type(choice);
      run.key(Enter);
    }
  };
  const auto openConversationsWindow = [&] {
    run.type("f");
    run.type("E");  // "Ewidencja rozmów z klientami [F8]", the first item with E
    run.key(kSnapshot);
    run.key(Enter);
  };
  customerRegister();
  run.key(kSnapshot);  // 0: the menu bar
  openConversationsWindow();  // 1: F-Spec
  run.key(kSnapshot);  // 2: the window
  run.key(screen::kNextWindowKey);
  run.key(listWindows);
  run.key(kSnapshot);  // 3: the first register again
  for (int i = 0; i < 3; ++i) run.key(Esc);  // the register, the card menu, the main menu's end of work
  run.key(kSnapshot);  // 4: refused, the open windows listed
  run.key(Enter);      // the window chosen
  run.key(kSnapshot);  // 5: the window in front
  run.key(screen::kNextWindowKey);  // back to the main menu
  customerRegister();
  openConversationsWindow();  // 6: F-Spec
  run.key(kSnapshot);  // 7: the window in front again
  run.key(Esc);  // closes it
  run.key(listWindows);
  for (int i = 0; i < 3; ++i) run.key(Esc);
  run.key(Enter);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto shots = run.snapshots();
  ASSERT_EQ(shots.size(), 8u) << run.screenText();
  for (const char* item : {"Szukaj", "Następny", "Dopisz", "Aktualizuj", "Wydrukuj", "F-Spec"})
    EXPECT_TRUE(holds(shots[0], item)) << item << "\n" << shots[0];
  EXPECT_TRUE(holds(shots[1], "Ewidencja rozmów z klientami [F8]")) << shots[1];
  EXPECT_TRUE(holds(shots[2], "═ Ewidencja rozmów z klientami ═")) << shots[2];
  EXPECT_TRUE(holds(shots[2], "ALFA")) << shots[2];
  EXPECT_FALSE(holds(shots[3], "═ Ewidencja rozmów z klientami ═")) << shots[3];
  EXPECT_TRUE(holds(shots[4], "Przed wyjściem z programu należy zamknąć nastepujące ewidencje:")) << shots[4];
  EXPECT_TRUE(holds(shots[4], "Ewidencja rozmów z klientami")) << shots[4];
  for (std::size_t shot : {5u, 7u}) EXPECT_TRUE(holds(shots[shot], "═ Ewidencja rozmów z klientami ═")) << shots[shot];
  const std::string title = codepage::pl852("Ewidencja rozmów z klientami");
  EXPECT_EQ(listed, (std::vector<std::vector<std::string>>{{title}, {}}));
}

}  // namespace
}  // namespace gm::e2e
