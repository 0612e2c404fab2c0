// The failures of the open engine and their one message. Each step of
// DBFOPEN that fails throws an OpenFailure (inside the catalogue only;
// DBFOPEN catches it at its error exit): the step's prefix ("Błąd tworzenia
// zbioru X;") and the error - description, file name, operation and the
// operating-system code.
//
// The message is the prefix, the description with the file name and the
// operation, then ";" + the operating-system text + " (DOS n)" when there is
// a code. The text of a code comes from ERRDOSDESC in the function table
// when the error handler's layer has registered it.
#pragma once

#include <exception>
#include <string>

#include "platform/native/file.h"
#include "platform/xbase/error.h"

namespace gm::catalogue {

class OpenFailure : public std::exception {
 public:
  // An error of the table engine is described in the program's own words
  // (table_error_words.h).
  OpenFailure(std::string prefix, xbase::Error error);
  // A failure described by a text alone.
  OpenFailure(std::string prefix, std::string description);
  const char* what() const noexcept override { return prefix_.c_str(); }
  const xbase::Error& error() const { return error_; }
  // The message shown at the error exit.
  std::string message() const;

 private:
  std::string prefix_;
  xbase::Error error_;
};

// The error of a failed creation of a file: its message and code.
xbase::Error statusError(const native::IoStatus& status);

// The description, file name and operation of an error, blank-separated.
std::string errorDescription(const xbase::Error& error);
// What the user is shown of an error: the description (in the program's
// words for the table layer's), file name and operation, then the
// operating-system part.
std::string shownError(const xbase::Error& error);
// ";" + the operating-system text + " (DOS n)", or empty without a code.
std::string operatingSystemPart(int osCode);

}  // namespace gm::catalogue
