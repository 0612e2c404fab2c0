#include "warehouse/module/run_modes.h"

#include <cctype>

#include "library/catalogue/catalogue_state.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/frame.h"
#include "library/screen/register_windows.h"
#include "library/screen/screen_state.h"
#include "library/screen/text_box.h"
#include "library/session/data_set.h"
#include "library/session/error_session.h"
#include "library/session/parameter_store.h"
#include "library/session/trace_memory.h"
#include "library/session/module_identity.h"
#include "library/session/session_start.h"
#include "library/session/session_user.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/unattended_approval.h"
#include "platform/xbase/program_end.h"
#include "warehouse/module/data_set_list.h"
#include "warehouse/module/login_prompts.h"
#include "warehouse/module/card_menus.h"
#include "warehouse/module/module_menus.h"
#include "warehouse/module/module_parameters.h"
#include "warehouse/module/session_hot_keys.h"
#include "warehouse/module/warehouse_access.h"

namespace gm::warehouse {

namespace {

constexpr int kModuleNumber = 5;
constexpr int kFailure = 1;

RunMode modeOf(const std::string& first) {
  if (first.empty()) return RunMode::Full;
  switch (std::toupper(static_cast<unsigned char>(first[0]))) {
    case 'B': return RunMode::OpeningBalance;
    case 'K': return RunMode::Cards;
    case 'W': return RunMode::Reports;
    case 'J': return RunMode::Jpk;
    case 'A': return RunMode::Administration;
    case 'M': return RunMode::Approval;
    default: return RunMode::Unknown;
  }
}

// The session's screen parts for the life of the run.
class ScreenSession {
 public:
  ScreenSession(console::Console& console, const std::string& programFile)
      : dialogs_(console), chooser_(console), prompts_(console) {
    xbase::Context& context = xbase::context();
    previousPort_ = context.dialogPort();
    context.setDialogPort(&dialogs_);
    session::DataSetState::current().chooser = &chooser_;
    session::SessionRun::current().prompts = &prompts_;
    session::SessionRun::current().programFile = programFile;
  }
  ~ScreenSession() {
    session::SessionRun::current().prompts = nullptr;
    session::DataSetState::current().chooser = nullptr;
    xbase::context().setDialogPort(previousPort_);
  }
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

 private:
  screen::ScreenDialogPort dialogs_;
  ScreenDataSetChooser chooser_;
  ScreenLoginPrompts prompts_;
  xbase::DialogPort* previousPort_ = nullptr;
};

void setIdentity(RunMode mode) {
  session::ModuleIdentity& identity = session::moduleIdentity();
  identity.shortName = "GM";
  identity.longName = mode == RunMode::Reports ? "RAPORTY:MAGAZYN" : mode == RunMode::Jpk ? "JPK:MAGAZYN" : "MAGAZYN";
  identity.frameTitle = "MAGAZYN";
  identity.version = "850.011";
  identity.buildStamp = "23.11.21 12:32";
}

// The colours; the module's parameters come with the session start, whose
// settings call the module's start hook GMSTART.
void prepareScreen() {
  screen::ScreenState& state = screen::screenState();
  state.colourSlots = screen::readColourFile("COLOR.CFG", state.colourSlots);
  screen::buildColourRoles(state.colourSlots);
}

// The end after the login attempts are used up.
int intruderEnd(console::Console& console) {
  xbase::context().extension<table::WorkAreas>().closeAll();
  screen::showAlone(console, session::intruderMessage());
  session::SessionRun::current().closingMessage = session::intruderMessage();
  console.beep();
  console.refresh();
  return kFailure;
}

// The status of a session start that did not start a session.
int endWithoutSession(console::Console& console, session::StartOutcome outcome) {
  if (outcome == session::StartOutcome::TooManyAttempts) return intruderEnd(console);
  screen::clearScreen(console);
  console.refresh();
  return outcome == session::StartOutcome::NotAgain ? 0 : kFailure;
}

using MenuRoutine = int (*)(console::Console&, MenuCall);

// The start loop of the full module and of modes W and J: the session
// start succeeds once, so leaving the menu ends the program on the next
// pass; a data-set choice that fails ends it at once. Only the full module
// builds the warehouse access lists.
int startLoop(console::Console& console, const std::string& keystrokes, MenuRoutine menu) {
  const bool fullModule = menu == mainMenu;
  // The report-only and JPK-only modes keep the session's pictures of
  // prices and values while they show them in the base currency.
  if (!fullModule)
    for (const char* name : {"ZAPMEMGR", "ZAPMEMGR1", "ZAPMEMWAR", "ZAPMEMWAR1"})
      xbase::context().memvars.declarePrivate(name, xbase::Value(""));
  for (;;) {
    const session::StartOutcome outcome = session::startSession({kModuleNumber, keystrokes, true, false});
    if (outcome != session::StartOutcome::Started) return endWithoutSession(console, outcome);
    if (!chooseWarehouseDataSet(true)) return endWithoutDataSet();
    setStatusTextFromMonth();
    screen::drawFrame(console, session::moduleIdentity().frameTitle, session::moduleIdentity().statusText);
    if (fullModule) {
      // A warehouse month behind the calendar, or an opening balance still
      // open, is said before the menu.
      xbase::functions().call("U_KONMC", xbase::ValueList{});
      buildWarehouseAccess();
      // The invoicing and contract tables answer from now on.
      catalogue::catalogueState().fullModule = true;
    }
    menu(console, {true, -1, 0, 0});
  }
}

// Mode M: settings and the login with the rights test, no session log;
// then every working document of the warehouse is approved unattended. The
// status fails when anything stayed unapproved.
int approvalEntry(console::Console& console, const std::string& warehouse) {
  const session::StartOutcome outcome = session::startSession({kModuleNumber, {}, false, true});
  if (outcome != session::StartOutcome::Started) return endWithoutSession(console, outcome);
  if (!chooseWarehouseDataSet(true)) return endWithoutDataSet();
  setStatusTextFromMonth();
  const documents::UnattendedResult result = documents::approveWarehouseUnattended(console, warehouse);
  session::endOfWork(false);
  return result.approvedAll ? 0 : kFailure;
}

int dispatch(console::Console& console, const EntryArguments& arguments) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  memvars.declarePublic("WERSJA", xbase::Value(versionText()));
  auto setMode = [&memvars](const std::string& letter) { memvars.assign("WYBOR", xbase::Value(letter)); };
  switch (arguments.mode) {
    case RunMode::Full:
      return startLoop(console, arguments.keystrokeArgument, mainMenu);
    case RunMode::Reports:
      setMode(arguments.first);
      return startLoop(console, {}, reportMenu);
    case RunMode::Jpk:
      setMode(arguments.first);
      return startLoop(console, {}, jpkMenu);
    case RunMode::OpeningBalance:
      setMode("b");
      return cardEntry(console, {}, 'b');
    case RunMode::Cards:
      setMode("k");
      return cardEntry(console, arguments.keystrokeArgument, 'k');
    case RunMode::Administration:
      setMode("a");
      return administrationEntry(console);
    case RunMode::Approval:
      setMode("m");
      return approvalEntry(console, arguments.second);
    case RunMode::Unknown: break;
  }
  return 0;
}

// Register windows refuse a data-set change and the end of work while any
// is open, and start with copies of the session state.
void startRegisterWindows() {
  session::DataSetSite& site = session::DataSetState::current().site;
  site.openRegisterWindows = screen::openRegisterWindows;
  site.showRegisterWindow = screen::showRegisterWindow;
  screen::registerWindows().copyState = [](xbase::Context& from, xbase::Context& to) {
    to.extension<session::UserSession>() = from.extension<session::UserSession>();
    to.extension<session::ErrorSession>() = from.extension<session::ErrorSession>();
    to.extension<session::ModuleIdentity>() = from.extension<session::ModuleIdentity>();
    to.extension<session::ParameterStore>() = from.extension<session::ParameterStore>();
    to.extension<session::DataSetState>() = from.extension<session::DataSetState>();
    to.extension<session::TraceMemory>() = from.extension<session::TraceMemory>();
  };
}

// The run of a mode with its screen parts; a request to end the program
// from anywhere inside ends up here, with every scope on the way unwound.
int runMode(console::Console& console, const EntryArguments& arguments, const std::string& programFile) {
  try {
    ScreenSession screen(console, programFile);
    SessionHotKeys hotKeys(console);
    setIdentity(arguments.mode);
    startRegisterWindows();
    prepareScreen();
    return dispatch(console, arguments);
  } catch (const xbase::ProgramEnd& end) {
    xbase::clearPendingProgramEnd();
    // Ended from outside (a termination signal): the end of work without
    // its question, so that the user's entries and locks do not outlive
    // the process.
    if (end.cause == xbase::ProgramEnd::Cause::Signal && session::UserSession::current().loggedIn())
      session::endOfWork(false);
    return end.exitStatus;
  }
}

}  // namespace

EntryArguments readEntryArguments(const std::vector<std::string>& arguments) {
  std::vector<std::string> p = arguments;
  p.resize(3);
  EntryArguments read;
  if (session::isKeystrokeArgument(p[0])) {
    read.keystrokeArgument = p[0];
    p.erase(p.begin());
  } else if (session::isKeystrokeArgument(p[1])) {
    read.keystrokeArgument = p[1];
    p.erase(p.begin() + 1);
  } else {
    read.keystrokeArgument = p[2];
  }
  p.resize(3);
  read.first = p[0];
  read.second = p[1];
  read.mode = modeOf(read.first);
  return read;
}

int runEntry(console::Console& console, const EntryArguments& arguments, const std::string& programFile) {
  if (arguments.mode == RunMode::Unknown) return 0;
  xbase::MemvarStore::Frame frame(xbase::context().memvars);
  xbase::context().memvars.declarePrivate("WYBOR", xbase::Value(""));
  return runMode(console, arguments, programFile);
}

}  // namespace gm::warehouse
