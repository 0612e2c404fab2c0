#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "entry_session.h"
#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/open_api.h"
#include "library/session/data_set.h"
#include "library/session/data_set_tables.h"
#include "platform/console/keys.h"
#include "platform/table/table.h"
#include "platform/xbase/mem_file.h"

namespace gm::e2e {
namespace {

using console::key::Enter;
using console::key::Esc;
using console::key::PgDn;

constexpr int kWorkingHeaders = 78;
constexpr const char* kParameters = "DANE/F01/GMMEM.MEM";

class DocumentEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Contractors are typed freely: the demo firm keeps no customer table.
    setParameters({{"MEMKH", xbase::Value("N")}, {"MEMKL", xbase::Value("N")}});
  }

  static void setParameters(const std::vector<xbase::MemVariable>& changed) {
    std::ifstream in(kParameters, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<xbase::MemVariable> variables = xbase::decodeMemFile(bytes, kParameters).value();
    for (const xbase::MemVariable& c : changed)
      for (xbase::MemVariable& v : variables)
        if (v.name == c.name) v.value = c.value;
    std::ofstream(kParameters, std::ios::binary | std::ios::trunc) << xbase::encodeMemFile(variables);
  }

  // The working headers as "kind|number|contractor", read in a context of their own.
  std::vector<std::string> headers() {
    xbase::Context context;
    xbase::ContextScope scope(context);
    catalogue::catalogueState().pathRoot = installation_.root();
    EXPECT_TRUE(catalogue::openTables({20, 21, 22, 23}, ""));
    auto reading = session::readDataSet(1, 1, nullptr);
    for (int n : {20, 21, 22, 23}) catalogue::closeTable(n);
    if (!reading) return {};
    session::DataSetState::current().makeCurrent(reading->record);
    std::vector<std::string> lines;
    catalogue::TableUse use(kWorkingHeaders, "");
    if (!use) return {};
    table::Table& t = *use;
    const auto text = [&t](const char* field) {
      std::string value(t.field(t.layout().find(field)).strOr(""));
      value.erase(value.find_last_not_of(' ') + 1);
      return value;
    };
    for (t.first(); !t.eof(); t.skip(1))
      if (!t.deleted()) lines.push_back(text("RODZDOK") + "|" + text("NRDOK") + "|" + text("OPIS"));
    return lines;
  }

  // Main menu "3 Obsługa Dokumentów", "1 Dokumenty robocze", the kind's
  // line, then warehouse 1 in the warehouse box.
  static void openRegister(ProgramRun& run, const char* kindLine) {
    for (const char* choice : {"3", "1", kindLine, "1"}) {
      run.type(choice);
      run.key(Enter);
    }
  }

  static void add(ProgramRun& run) {
    run.type("D");
    run.key(Enter);
  }

  // From the register: the register, the kind menu, the document menu and
  // the main menu closed, the end of work confirmed.
  static void leave(ProgramRun& run) {
    for (int i = 0; i < 4; ++i) run.key(Esc);
    run.key(Enter);
  }

  Installation installation_;
};

TEST_F(DocumentEntryTest, IssueWithoutCustomerIsNotSaved) {
  ProgramRun run(installation_);
  run.login("ADMIN", installation_.password("ADMIN"));
  openRegister(run, "4");
  add(run);
  run.key(Enter);  // the number drawn
  run.key(PgDn);   // saved from the date, the customer left empty
  run.key(kSnapshotKey);
  run.key(Enter);
  leave(run);
  EXPECT_EQ(run.run({}), 0) << run.screenText();
  ASSERT_EQ(run.snapshots().size(), 1u) << run.screenText();
  EXPECT_TRUE(holds(run.snapshots()[0], "Nie wypełnione pole klient")) << run.snapshots()[0];
  EXPECT_TRUE(headers().empty());
}

}  // namespace
}  // namespace gm::e2e
