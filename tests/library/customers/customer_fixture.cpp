/*
 * Sets up the session a customer test runs in, then carries its scripted input and its recorded
 * output. The constructor prepares the user, the class directories and the tables, and installs
 * the snapshot handler; a test then adds records, queues keys and text, runs the code under it,
 * and reads the snapshots and dialog texts afterwards. Text enters as UTF-8 and is queued in code
 * page 852, and comes back as UTF-8, so tests can compare plain literals.
 */
#include "customer_fixture.h"

#include <memory>

#include "library/catalogue/catalogue_state.h"
#include "library/customers/customer_tables.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/xbase/functions.h"

namespace gm::customers::test {

namespace {

// Classes the test data set does not name: put in its directory.
constexpr const char* kUnnamedClasses[] = {"04_BA1", "06_DO1", "06_BA6", "06_KAS", "01_BA1", "00_FIN", "08_KBR"};

}  // namespace

CustomerTest::CustomerTest() : console_(std::make_unique<console::HeadlessBackend>()) {
  screen::buildColourRoles(screen::kDefaultColourSlots);
  set.context().setDialogPort(&port_);
  catalogue::ClassDirectories& classes = catalogue::catalogueState().classDirectories;
  const std::string directory = classes.directoryOf("04_BA0");
  for (const char* dataClass : kUnnamedClasses) classes.set(dataClass, directory);
  session::UserSession& user = session::UserSession::current();
  user.user.number = " 1";
  user.user.levels = std::string(25, '1');
  user.user.stage = session::kLoggedInStage;
  user.moduleNumber = 5;
  set.parameter("PRNTR", 1.0);
  // Throws because gtest's fatal assertions cannot be used in a constructor.
  if (!createCustomerTables()) throw std::runtime_error("the customer tables were not made");
  // Runs when the script reaches a marker, so a snapshot holds the screen as it stood between the
  // keys queued around it.
  script().onMarker([this] { snapshots_.push_back(screenText()); });
}

// Members die in reverse order, port_ before set, so the context must let go of port_ while both
// still live.
CustomerTest::~CustomerTest() { set.context().setDialogPort(&set.dialogs()); }

void CustomerTest::customer(std::string symbol, const std::function<void(Customer&)>& fill) {
  Customer record;
  record.symbol = std::move(symbol);
  if (fill) fill(record);
  // Appending makes record numbers follow the order of the calls: the third customer added is
  // record 3.
  set.append(kCustomersTable, record);
}

void CustomerTest::keys(std::initializer_list<int> codes) {
  for (const int code : codes) script().push(code);
}

void CustomerTest::type(std::string_view utf8) { script().pushText(codepage::pl852(utf8)); }

std::string CustomerTest::screenText() const {
  std::string text;
  for (int row = 0; row < console::Screen::kRows; ++row) text += console_.screen().rowUtf8(row) + "\n";
  return text;
}

bool CustomerTest::shown(std::string_view utf8) const {
  for (const std::string& snapshot : snapshots_)
    if (snapshot.find(utf8) != std::string::npos) return true;
  return false;
}

std::vector<std::string> CustomerTest::messages() const {
  std::vector<std::string> texts;
  for (const std::string& text : port_.shown) texts.push_back(codepage::utf8FromPl852(text));
  return texts;
}

}  // namespace gm::customers::test
