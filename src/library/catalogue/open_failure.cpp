#include "library/catalogue/open_failure.h"

#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"

namespace gm::catalogue {
namespace {

// A failed file operation of the table engine carries the system's own
// text (English, naming the path): the message says instead, in the
// program's words, which operation failed on which table - by its file's
// name, not the machine's path to it; the cause follows in the
// operating-system part.
xbase::Error inOwnWords(xbase::Error error) {
  if (error.osCode == 0 || error.subSystem != "DBFNTX") return error;
  error.fileName = error.fileName.substr(error.fileName.find_last_of('/') + 1);
  switch (error.genCode) {
    case xbase::GenCode::Open: error.description = polish("Błąd otwarcia zbioru"); break;
    case xbase::GenCode::Create: error.description = polish("Błąd tworzenia zbioru"); break;
    case xbase::GenCode::Read: error.description = polish("Błąd odczytu zbioru"); break;
    case xbase::GenCode::Write: error.description = polish("Błąd zapisu zbioru"); break;
    default: error.description = polish("Błąd operacji na zbiorze"); break;
  }
  return error;
}

}  // namespace

OpenFailure::OpenFailure(std::string prefix, xbase::Error error)
    : prefix_(std::move(prefix)), error_(inOwnWords(std::move(error))) {}

OpenFailure::OpenFailure(std::string prefix, std::string description) : prefix_(std::move(prefix)) {
  error_.description = std::move(description);
}

std::string OpenFailure::message() const {
  return prefix_ + errorDescription(error_) + operatingSystemPart(error_.osCode);
}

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

std::string operatingSystemPart(int osCode) {
  if (osCode == 0) return {};
  std::string text;
  if (xbase::functions().find("ERRDOSDESC")) {
    xbase::Value described = xbase::functions().call("ERRDOSDESC", xbase::ValueList{xbase::Value(osCode)});
    text = std::string(described.strOr(""));
  }
  return ";" + text + " (DOS " + std::to_string(osCode) + ")";
}

}  // namespace gm::catalogue
