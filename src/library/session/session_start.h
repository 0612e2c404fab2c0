// The session start (STARTER) and the end of work (KONIECPRACY): the
// session's settings and parameter store, the module's start hook (its
// short name + "START", when registered), the login (login.h) with the
// five-attempt limit, the keystroke replay of a "KEYB=" argument, the
// error handler's view of the user, the lock registry's holder and the
// session log (session_log.h); at the end the question, the lock registry's
// rows and the logout in the log.
//
// One session per process: the start succeeds once; every later call
// answers NotAgain, so a start loop that calls it again ends. State lives
// in the context (SessionRun); the caller supplies the login's prompts.
// Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "library/session/hand_over.h"
#include "library/session/login.h"
#include "library/session/session_log.h"
#include "platform/xbase/context.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

struct StartRequest {
  int moduleNumber = 5;
  std::string keystrokeArgument;  // "KEYB=..." replays the rest after login
  bool writeSessionLog = true;
  bool rightsTest = false;        // refuse a user without access to the module
};

enum class StartOutcome { Started, NotAgain, LoginFailed, TooManyAttempts };

struct SessionRun {
  explicit SessionRun(xbase::Context&) {}
  static SessionRun& current();

  LoginPrompts* prompts = nullptr;  // set by the caller before the start
  std::string programFile;          // the program's full file name
  std::optional<HandOver> handOver; // from a launcher: tried before the ordinary login
  std::string launcherInstance;      // names the session's registry key; empty without a launcher
  std::string closingMessage;       // PL852; shown by the program after the screen is closed
  bool startCalled = false;
  std::optional<SessionLog> log;
};

// Whether the argument is a keystroke replay: "KEYB=" in any case.
bool isKeystrokeArgument(std::string_view text);

// The installation directory on this host (of "\QD\INSTAL\" or DIRINST).
std::string installDirectory();

StartOutcome startSession(const StartRequest& request);

// KONIECPRACY: asks "Koniec pracy modułu ... ?" (unless `ask` is false);
// on yes releases the lock registry's rows, writes the logout and the
// session memory (LAST_TRC.CFG) and answers
// true: the caller ends the program.
bool endOfWork(bool ask = true);

// STARTER, SAMBA and KONIECPRACY for program code.
void registerSessionStartFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
