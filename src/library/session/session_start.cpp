#include "library/session/session_start.h"

#include <cctype>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/lock_registry.h"
#include "library/catalogue/lock_registry_functions.h"
#include "library/session/session_registry.h"
#include "platform/xbase/clock.h"
#include "library/catalogue/system_tables.h"
#include "library/changes/change_register.h"
#include "library/session/error_log.h"
#include "library/session/error_report.h"
#include "library/session/data_set.h"
#include "library/session/error_session.h"
#include "library/session/logged_in_users.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_store.h"
#include "library/session/password_policy.h"
#include "library/session/session_user.h"
#include "library/session/trace_memory.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/native/secret_wipe.h"
#include "platform/native/system_info.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::session {

namespace {

constexpr const char* kCompanyName = "Kelvamor";

// The comparison, date, editing and deleted-records settings of the
// session; made again whenever work returns to where the session began.
// Deleted records are hidden: blanked when deleted, they would otherwise
// head every register whose scope is the whole order.
void applyWorkSettings() {
  xbase::Settings& settings = xbase::context().settings;
  settings.exact = false;
  xbase::context().extension<table::WorkAreas>().setHideDeleted(true);
  settings.dateFormat = "yyyy.mm.dd";
  settings.epoch = 1940;
  if (console::Console* console = console::currentConsole()) {
    console->editSettings().confirm = true;
    console->editSettings().insert = false;
  }
}

// The settings every session starts with.
void applySessionSettings() {
  applyWorkSettings();
  // The company name shown at the right of every screen's top row.
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (memvars.find("S") == nullptr) memvars.declarePublic("S", xbase::Value(kCompanyName));
  ParameterStore& store = ParameterStore::current();
  store.site.installDirectory = installDirectory();
  store.initDefinitions();
  loadPasswordPolicy(false);
  const xbase::Value logLocks = store.value("LOGLOCKS");
  catalogue::setLockFlag(logLocks.isText() ? logLocks.str() : std::string());
  // The workstation's additional parameters (beeps, waits, printer warnings).
  if (xbase::functions().find("CZYT_DOD_PAR")) xbase::functions().call("CZYT_DOD_PAR", xbase::ValueList{});
  // The module's own start hook, found by its short name ("GMSTART" for the
  // warehouse module): it declares the module's parameters and its family's
  // work variables before anyone logs in.
  const std::string moduleStart = moduleIdentity().shortName + "START";
  if (xbase::functions().find(moduleStart)) xbase::functions().call(moduleStart, xbase::ValueList{});
}

// What the rest of the session learns of the logged-in user.
void announceUser(int moduleNumber) {
  const SessionUserRecord& user = UserSession::current().user;
  ErrorSession& errors = errorSession();
  errors.user = SessionUser{static_cast<int>(std::strtol(user.number.c_str(), nullptr, 10)), user.identifier,
                            user.name, std::to_string(UserSession::current().level()), user.passwordCheck};
  errors.releaseLockRows = [] { catalogue::lockRegistry().close(); };
  errors.signOutUser = [identifier = user.identifier, moduleNumber] { clearLoggedUser(identifier, moduleNumber); };
  errors.loggedInUsers = [] {
    std::vector<SessionUser> users;
    for (const LoggedInUser& user : loggedInUsers())
      users.push_back({static_cast<int>(std::strtol(user.number.c_str(), nullptr, 10)), user.identifier, user.name, {}, 0});
    return users;
  };
  catalogue::lockRegistry().setHolder({static_cast<long>(native::processId()), user.identifier});
  changes::ChangeRegister& changeRegister = changes::changeRegister();
  changeRegister.setUser(user.number);
  // A change row that cannot be written goes to the error log: the change
  // it describes stands, so the gap in the audit trail must leave a trace.
  changeRegister.setFailureReport([](const std::string& what) {
    const xbase::Error error = xbase::makeError(xbase::GenCode::Write, what, changes::kChangeTable);
    const Moment moment = currentMoment();
    const SecretMask mask = SecretMask::ofCurrentSession();
    writeErrorLog(error, errorReport(error, moment, mask), moment, mask);
  });
  changeRegister.initialise();
  DataSetState::current().site.moduleNumber = moduleNumber;
  DataSetState::current().site.userNumber = user.number;
  ParameterStore::current().initValues(user.identifier);
}

}  // namespace

bool isKeystrokeArgument(std::string_view text) {
  if (text.size() < 5) return false;
  std::string head(text.substr(0, 5));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "KEYB=";
}

SessionRun& SessionRun::current() { return xbase::context().extension<SessionRun>(); }

std::string installDirectory() { return catalogue::installDirectory(); }

StartOutcome startSession(const StartRequest& request) {
  SessionRun& run = SessionRun::current();
  if (run.startCalled) return StartOutcome::NotAgain;
  run.startCalled = true;
  UserSession::current().moduleNumber = request.moduleNumber;
  applySessionSettings();
  if (!run.prompts) return StartOutcome::LoginFailed;
  LoginRequest login;
  login.moduleNumber = request.moduleNumber;
  login.skipRightsTest = !request.rightsTest;
  LoginOutcome outcome = LoginOutcome::Failed;
  if (run.handOver) {
    LoginRequest handedOver = login;
    handedOver.identifier = run.handOver->identifier;
    handedOver.password = run.handOver->password;
    native::wipeSecret(run.handOver->password);
    run.handOver.reset();
    outcome = logIn(handedOver, *run.prompts);
    native::wipeSecret(*handedOver.password);
  }
  if (outcome != LoginOutcome::LoggedIn) outcome = logIn(login, *run.prompts);
  switch (outcome) {
    case LoginOutcome::LoggedIn: break;
    case LoginOutcome::Failed: return StartOutcome::LoginFailed;
    case LoginOutcome::TooManyAttempts: return StartOutcome::TooManyAttempts;
  }
  // The login holds only with its logged-in entry written.
  if (!addLoggedUser(UserSession::current().user.identifier, request.moduleNumber)) return StartOutcome::LoginFailed;
  announceUser(request.moduleNumber);
  // The user's mail settings, held for the session (the mail dialogs of
  // the output library read them),
  // and the user's function-key macros, bound at once.
  for (const char* routine : {"READMAILPARAMS", "READTKLAW", "CZYT_DEF_KLAW"})
    if (xbase::functions().find(routine) != nullptr) xbase::functions().call(routine, xbase::ValueList{});
  if (isKeystrokeArgument(request.keystrokeArgument))
    if (console::Console* console = console::currentConsole())
      console->keyboard().putText(request.keystrokeArgument.substr(5));
  if (request.writeSessionLog) {
    run.log.emplace(SessionLogSite{installDirectory(), run.programFile, moduleIdentity().longName,
                                   static_cast<long>(native::processId()), xbase::localTimeText("%Y.%m.%d %H:%M:%S")});
    run.log->start(UserSession::current().user.identifier, xbase::localTimeText("%Y%m"));
  }
  // The lock registry, when asked for: other workstations then learn who
  // holds what they wait for.
  if (const xbase::Value* flag = xbase::context().memvars.find("FLAGLOCKS"); flag && flag->logicalOr(false))
    catalogue::lockRegistry().open("");
  return StartOutcome::Started;
}

bool endOfWork(bool ask) {
  if (ask) {
    const DataSetSite& site = DataSetState::current().site;
    if (const std::vector<std::string> windows = site.openRegisterWindows ? site.openRegisterWindows()
                                                                           : std::vector<std::string>{};
        !windows.empty()) {
      const int chosen =
          catalogue::ask(codepage::pl852("Przed wyjściem z programu należy zamknąć nastepujące ewidencje:"), windows);
      if (chosen > 0 && site.showRegisterWindow) site.showRegisterWindow(windows[static_cast<std::size_t>(chosen - 1)]);
      return false;
    }
    xbase::DialogPort* port = xbase::context().dialogPort();
    const std::string question = codepage::pl852("Koniec pracy modułu ") + moduleIdentity().longName + " ?";
    if (!port || port->alert(question, {"Tak", "Nie"}) != 1) return false;
  }
  clearLoggedUser(UserSession::current().user.identifier, UserSession::current().moduleNumber);
  catalogue::lockRegistry().close();
  SessionRun& run = SessionRun::current();
  if (run.log) run.log->end(UserSession::current().user.identifier, xbase::localTimeText("%Y.%m.%d %H:%M:%S"));
  run.log.reset();
  saveTraceMemory();
  return true;
}

void registerSessionStartFunctions(xbase::FunctionTable& table) {
  table.add("STARTER", [](xbase::Args& args) {
    StartRequest request;
    request.moduleNumber = static_cast<int>(args[0].numOr(5));
    request.keystrokeArgument = std::string(args[2].strOr(""));
    return xbase::Value(startSession(request) == StartOutcome::Started);
  }, xbase::Reach::Program);
  // SAMBA: the session's settings made again once it has started, and the
  // header's company label drawn again.
  table.add("SAMBA", [](xbase::Args&) {
    applyWorkSettings();
    if (xbase::functions().find("DISPMEMO") != nullptr) xbase::functions().call("DISPMEMO", xbase::ValueList{});
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("KONIECPRACY", [](xbase::Args&) { return xbase::Value(endOfWork()); }, xbase::Reach::Program);
}

}  // namespace gm::session
