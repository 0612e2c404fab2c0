// Two workstations (real processes) adding customers of one letter at once:
// each card proposes the first free account without any lock, as the form
// does, and the write takes it again under the numbering lock when the
// other took it meanwhile, so no two customers share an account.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "customer_fixture.h"
#include "library/catalogue/open_api.h"
#include "library/customers/customer_numbers.h"
#include "library/customers/customer_store.h"
#include "library/screen/register_run.h"
#include "platform/table/work_areas.h"

namespace gm::customers {
namespace {

constexpr int kWorkstations = 2, kCustomersEach = 12;

// One workstation's additions; true when every one was written.
bool addCustomers(int workstation) {
  if (!catalogue::openTable(kCustomersTable, "")) return false;
  table::Table& customers = *xbase::context().extension<table::WorkAreas>().table(kCustomersTable);
  for (int i = 0; i < kCustomersEach; ++i) {
    const std::string symbol = "A" + std::to_string(workstation) + "-" + std::to_string(i);
    xbase::Value buffer = preparedBuffer(customers, CardMode::Adding);
    slot(buffer, Slot::Symbol) = xbase::Value(symbol);
    slot(buffer, Slot::Account) = xbase::Value(nextCustomerAccount(customers, symbol));
    ::usleep(1000);  // the user fills the card
    if (!screen::addRegisterRecord(false)) return false;
    writeCustomerCard(customers, buffer, CardMode::Adding, CreditLimit::NotGiven);
    customers.unlockAll();
    customers.commit();
  }
  catalogue::closeTable(kCustomersTable);
  return true;
}

class AccountRaceTest : public test::CustomerTest {};

TEST_F(AccountRaceTest, CustomersAddedAtOnceGetDistinctAccounts) {
  std::vector<pid_t> children;
  for (int w = 0; w < kWorkstations; ++w) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ::_exit(addCustomers(w) ? 0 : 1);
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> accounts;
  for (const Customer& c : customers()) accounts.insert(catalogue::trimmed(c.account));
  EXPECT_EQ(accounts.size(), static_cast<std::size_t>(kWorkstations * kCustomersEach));
  EXPECT_EQ(*accounts.begin(), "01001");
  EXPECT_EQ(*accounts.rbegin(), "01024");
}

}  // namespace
}  // namespace gm::customers
