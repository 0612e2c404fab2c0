// The keys of the document register from the main menu: Ctrl+F1 carrying
// the previous header's and position's values into the next.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "entry_session.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "working_documents.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kWorkingHeaders = 78, kWorkingPositions = 79;
constexpr int kCarry = console::key::ctrlF(1);

class DocumentRegisterKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Contractors are typed freely: the demo firm keeps no customer table.
    setModuleParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
  }

  // Main menu "3 Obsługa Dokumentów", "1 Dokumenty robocze", the kind's
  // line, then warehouse 1 in the warehouse box.
  static void openRegister(ProgramRun& run, const char* kindLine) {
    for (const char* choice : {"3", "1", kindLine, "1"}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  // The register, the kind menu, the document menu and the main menu
  // closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  // Keys typed into a field (none: the field passed as it is), then Enter.
  static void field(ProgramRun& run, const std::vector<int>& keys) {
    for (int k : keys) run.key(k);
    run.key(Enter);
  }
  static std::vector<int> text(const std::string& typed) { return {typed.begin(), typed.end()}; }

  // The last field reached: saved with PgDn and "Czy poprawnie?" - Tak.
  static void save(ProgramRun& run, const std::vector<int>& keys) {
    for (int k : keys) run.key(k);
    run.key(PgDn);
    run.key(Enter);
  }

  Installation installation_{warehouse::DemoDataSize{3, 0, 1}};
};

// Two receipts, each header and position after the first taking the
// previous one's date, counter account and prices with Ctrl+F1 alone.
TEST_F(DocumentRegisterKeysTest, CtrlF1CarriesThePreviousEntrysValuesIntoTheNext) {
  const xbase::Date today = xbase::today();
  const xbase::Date dated = xbase::Date::fromYmd(today.year(), today.month(), today.day() == 1 ? 2 : 1);
  char typedDate[12];
  std::snprintf(typedDate, sizeof typedDate, "%04d%02d%02d", dated.year(), dated.month(), dated.day());
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "2");
  const auto header = [&](const std::vector<int>& date, const char* supplier) {
    run.type("D");
    run.key(Enter);
    field(run, {});  // the number drawn
    field(run, date);
    save(run, text(supplier));
  };
  const auto position = [&](const char* index, const char* quantity, const std::vector<int>& account,
                            const std::vector<int>& price, const std::vector<int>& salePrice) {
    field(run, {});  // the position number proposed
    field(run, {});  // no barcode
    field(run, text(index));
    field(run, {});  // operation kind
    field(run, account);
    field(run, {});  // class-4 account
    field(run, text(quantity));
    field(run, price);
    save(run, salePrice);
  };
  header(text(typedDate), "DOST1");
  position("000001", "10", text("KP1"), text("5"), text("7"));
  position("000002", "3", {kCarry}, {kCarry}, {kCarry});
  run.key(Esc);  // no third position
  run.key(Esc);  // the header register
  header({kCarry}, "DOST2");
  run.key(Esc);
  run.key(Esc);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  const auto headers = liveRecords<documents::DocumentHeader>(installation_.root(), kWorkingHeaders);
  ASSERT_EQ(headers.size(), 2u) << run.screenText();
  for (const documents::DocumentHeader& h : headers) EXPECT_EQ(h.date, dated) << h.contractor;
  const auto positions = liveRecords<documents::DocumentPosition>(installation_.root(), kWorkingPositions);
  ASSERT_EQ(positions.size(), 2u) << run.screenText();
  for (const documents::DocumentPosition& p : positions) {
    SCOPED_TRACE(p.index);
    EXPECT_EQ(p.counterAccount.substr(0, 3), "KP1");
    EXPECT_DOUBLE_EQ(p.price, 5);
    EXPECT_DOUBLE_EQ(p.salePrice, 7);
  }
  EXPECT_EQ(positions[1].index.substr(0, 6), "000002");
  EXPECT_DOUBLE_EQ(positions[1].quantity, 3);
}

}  // namespace
}  // namespace gm::e2e
