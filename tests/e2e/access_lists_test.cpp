/*
 * Checks that a level-3 user opens the warehouse table filtered to the warehouses whose user list
 * names him, while level 2 sees every row. The fixture makes a data set of a fresh installation
 * current and adds four warehouses. Each test then keeps one order: log in, build the access from
 * that login, open the warehouses, read the rows that pass the filter.
 */
#include <gtest/gtest.h>

#include "entry_session.h"
#include "platform/codepage/unicode.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "library/session/session_user.h"
#include "platform/table/table.h"
#include "platform/table/work_areas.h"
#include "warehouse/module/warehouse_access.h"

namespace gm::e2e {
namespace {

using xbase::Value;

class AccessListsTest : public ::testing::Test {
 protected:
  AccessListsTest() {
    catalogue::catalogueState().pathRoot = installation_.root();
    dialogs_.answer = 1;
    context_.setDialogPort(&dialogs_);
    // Not ASSERT_TRUE: a fatal assertion returns from its function, which gtest does not support
    // in a constructor.
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    session::DataSetState::current().makeCurrent(reading->record);
    // Warehouses 1, 12 and 2; user 1 is listed only for warehouse 1, user 11
    // only for warehouse 2.
    addWarehouse("M  1", "1 3");
    addWarehouse("M 12", "2");
    addWarehouse("M  2", "11");
    addWarehouse("M  3", "");
  }

  void addWarehouse(const char* code, const char* users) {
    ASSERT_TRUE(catalogue::openTable(warehouse::kWarehouseTable, "O"));
    table::Table& t = *areas().table(warehouse::kWarehouseTable);
    ASSERT_TRUE(t.appendBlank());
    t.setField(t.layout().find("KOD"), Value(code));
    t.setField(t.layout().find("UZYT"), Value(users));
    t.commit();
    t.unlockAll();
  }

  // The level is the fifth character of the levels, in line with module number 5: level '3' gives
  // "66663".
  void logInAs(const char* number, char level) {
    session::UserSession& s = session::UserSession::current();
    s.moduleNumber = 5;
    s.user.number = number;
    s.user.levels = std::string("6666") + level;
    s.user.stage = session::kLoggedInStage;
  }

  // Needs the warehouse table already open; rows come in the order the table is walked.
  std::vector<std::string> visibleCodes() {
    std::vector<std::string> codes;
    table::Table& t = *areas().table(warehouse::kWarehouseTable);
    for (t.first(); !t.eof(); t.skip()) codes.emplace_back(t.field(t.layout().find("KOD")).str());
    return codes;
  }
  table::WorkAreas& areas() { return context_.extension<table::WorkAreas>(); }

  Installation installation_;
  xbase::Context context_;
  // Declared after the context it enters, so it is destroyed first and leaves the context while
  // that still exists.
  xbase::ContextScope scope_{context_};
  struct : xbase::DialogPort {
    // Keeps the text and answers at once, so a message never waits for a key.
    int alert(std::string_view text, const std::vector<std::string>&) override {
      shown.emplace_back(text);
      return answer;
    }
    std::vector<std::string> shown;
    int answer = 0;
  } dialogs_;
};

TEST_F(AccessListsTest, FilterAdmitsOnlyTheListedWarehousesComparedWhole) {
  logInAs(" 1", '3');
  warehouse::buildWarehouseAccess();
  const warehouse::WarehouseAccess& access = warehouse::WarehouseAccess::current();
  EXPECT_EQ(access.codes, (std::vector<std::string>{"M  1"}));
  EXPECT_EQ(access.warehouseNumbers(), " 1");
  EXPECT_EQ(access.warehouseFilter().find("M  1"), std::string::npos);  // no code in the filter text
  ASSERT_TRUE(warehouse::openWarehouses());
  EXPECT_EQ(visibleCodes(), (std::vector<std::string>{"M  1"}));
  EXPECT_TRUE(access.admitsWarehouseNumber("  1"));
  // " 12" contains the digit of the admitted "  1", so a match on part of the number would let it
  // through.
  EXPECT_FALSE(access.admitsWarehouseNumber(" 12"));
}

TEST_F(AccessListsTest, UserOfNoWarehouseIsRefusedAndLevelTwoIsNotRestricted) {
  logInAs(" 7", '3');
  warehouse::buildWarehouseAccess();
  EXPECT_FALSE(warehouse::WarehouseAccess::current().hasWarehouse);
  EXPECT_FALSE(warehouse::openWarehouses());
  // Fatal, because the next line indexes the first message.
  ASSERT_EQ(dialogs_.shown.size(), 1u);
  EXPECT_EQ(dialogs_.shown[0], codepage::pl852("Brak uprawnień do magazynów"));

  logInAs(" 7", '2');
  // Built again, since the access above came from the level-3 login.
  warehouse::buildWarehouseAccess();
  ASSERT_TRUE(warehouse::openWarehouses());
  // All four rows, even "M  3" with its empty user list, though no list names user 7.
  EXPECT_EQ(visibleCodes().size(), 4u);
}

}  // namespace
}  // namespace gm::e2e
