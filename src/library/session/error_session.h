// What the error handler needs from the rest of the session, kept per
// context as an extension (context().extension<ErrorSession>()): the
// logged-in user and the data set's company lines for the report, the
// users list, the actions that sign the user out and release the process's
// lock-registry rows, the printer fallback, extra secrets to keep out of the
// log, the way the program ends, and the handler's own state (the network
// error flag, the guard against errors raised while it handles one).
//
// The session start fills it in (the log-in, the data-set choice, the lock
// registry and the screen kit connect their parts); until then the parts are
// empty and the handler leaves them out. Not thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/xbase/context.h"

namespace gm::session {

// The exit status of a program ended by an error.
inline constexpr int kErrorExitStatus = 1;

struct SessionUser {
  int number = 0;
  std::string identifier;
  std::string name;
  std::string accessLevel;
  double passwordCheck = 0;  // the stored check number of the password; never written out
};

// The question of the printer error's "Do zbioru" answer: a one-field form
// in a small double-framed window. The screen kit implements it.
struct PrintFileForm {
  int top = 5, left = 40, bottom = 7, right = 71;
  std::string colourRole = "C_R1";
  std::string prompt;        // "Podaj nazwę zbioru:"
  std::string fieldName = "newPrn";
  std::string picture = "@! NNNNNNNN";
  std::string initial = "NUL     ";
  std::string helpKey = "_ERRPRFILE";
  bool required = true;      // not empty
};

class PrinterFallback {
 public:
  virtual ~PrinterFallback() = default;
  // The file name typed into the form, or none for Esc.
  virtual std::optional<std::string> askFileName(const PrintFileForm& form) = 0;
  // Sends further printing into the file.
  virtual void printToFile(const std::string& fileName) = 0;
};

struct ErrorSession {
  explicit ErrorSession(xbase::Context&);

  std::optional<SessionUser> user;          // the logged-in user
  std::vector<std::string> companyLines;    // the data set's company lines (its elements 7 to 9)
  std::function<std::vector<SessionUser>()> loggedInUsers;
  std::function<void()> signOutUser;        // removes the user's logged-in entry for this module
  std::function<void()> releaseLockRows;    // releases the process's lock-registry rows
  PrinterFallback* printer = nullptr;
  std::vector<std::string> secrets;         // further texts never to be written out (keys, tokens)
  // Ends the program with the status; the default throws xbase::ProgramEnd
  // to the program's entry (program_end.h), so that every scope unwinds and
  // the terminal is restored. Tests replace it (the handler then answers by
  // throwing the error).
  std::function<void(int status)> terminate;

  bool networkError = false;  // set when an open or append failed for a lock held elsewhere
  bool handling = false;      // an error is being handled (errors raised meanwhile are thrown)
};

ErrorSession& errorSession();

}  // namespace gm::session
