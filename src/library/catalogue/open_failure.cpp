/*
 * Carries a failed opening step from where it is thrown to the text the user reads. The table
 * engine's errors are put into the program's words, then joined from prefix, description and
 * operating-system part when the message is asked for.
 */
#include "library/catalogue/open_failure.h"

#include "library/catalogue/table_error_words.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {

OpenFailure::OpenFailure(std::string prefix, xbase::Error error)
    : prefix_(std::move(prefix)), error_(inUserWords(std::move(error))) {}

OpenFailure::OpenFailure(std::string prefix, std::string description) : prefix_(std::move(prefix)) {
  error_.description = std::move(description);
}

std::string OpenFailure::message() const { return prefix_ + shownError(error_); }

xbase::Error statusError(const native::IoStatus& status) {
  xbase::Error error;
  error.genCode = xbase::GenCode::Create;
  error.subSystem = "DBFNTX";
  error.description = status.message;
  error.osCode = status.osCode;
  return error;
}

std::string errorDescription(const xbase::Error& error) {
  std::string text = error.description;
  if (!error.fileName.empty()) text += " " + error.fileName;
  if (!error.operation.empty()) text += " " + error.operation;
  return text;
}

std::string shownError(const xbase::Error& error) {
  // The code is taken from the error passed in, not from the reworded copy.
  return errorDescription(inUserWords(error)) + operatingSystemPart(error.osCode);
}

std::string operatingSystemPart(int osCode) {
  if (osCode == 0) return {};
  std::string text;
  // If ERRDOSDESC is not registered the number is still shown: code 5 gives "; (DOS 5)".
  if (xbase::functions().find("ERRDOSDESC")) {
    xbase::Value described = xbase::functions().call("ERRDOSDESC", xbase::ValueList{xbase::Value(osCode)});
    text = std::string(described.strOr(""));
  }
  return ";" + text + " (DOS " + std::to_string(osCode) + ")";
}

}  // namespace gm::catalogue
