/*
 * Recognises a report run whose condition and chosen values equal those of the remembered run, and
 * asks before storing its key again. conditionKey builds the key, and rememberConditions compares
 * it with the report's public variable. The keys in the file must be restored before storeKey
 * runs, because the save writes the masked variables from memory and would drop keys of other
 * reports not yet loaded.
 */
#include "library/session/remembered_conditions.h"

#include <cstdio>

#include "library/catalogue/dialogs.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/context.h"
#include "platform/xbase/date.h"

namespace gm::session {

namespace {

constexpr const char* kKeyMask = "Z_FIL*";

// A value's contents as the key holds them, its kind first.
std::string contentsOf(const xbase::Value* value) {
  // An undeclared variable and a nil one give the same contents. The leading letter keeps text "5"
  // ("C5") apart from the number 5 ("N5").
  if (value == nullptr || value->isNil()) return "U";
  if (value->isText()) return "C" + value->str();
  if (value->isDate()) return "D" + xbase::toDtos(value->date());
  if (value->isLogical()) return value->logical() ? "LT" : "LF";
  if (value->isNumber()) {
    char text[40];
    // Seventeen significant digits tell any two different doubles apart; 0.1 becomes
    // "N0.10000000000000001".
    std::snprintf(text, sizeof text, "N%.17g", value->num());
    return text;
  }
  return std::string(1, value->typeLetter());
}

// Each part with its length in front, so no contents can pass for a name.
void appendPart(std::string& key, std::string_view part) {
  key += std::to_string(part.size());
  key += ':';
  key += part;
}

// The keys of the file made the session's own, as a restore adds them.
void restoreKeys() {
  const auto kept = native::readMemFile(kRememberedConditionsFile);
  if (!kept) return;
  xbase::MemvarStore& memvars = xbase::context().memvars;
  const xbase::NameFilter keys{kKeyMask};
  for (const xbase::MemVariable& variable : *kept) {
    if (!keys.accepts(variable.name)) continue;
    // The file wins over a value already in the session, so the comparison that follows uses the
    // saved key.
    if (xbase::Value* held = memvars.find(variable.name))
      *held = variable.value;
    else
      memvars.declarePublic(variable.name, variable.value);
  }
}

void storeKey(const std::string& name, const std::string& key) {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  if (xbase::Value* held = memvars.find(name))
    *held = xbase::Value(key);
  else
    memvars.declarePublic(name, xbase::Value(key));
  native::saveMemFile(kRememberedConditionsFile, xbase::NameFilter{kKeyMask});
}

}  // namespace

// The order of valueNames is part of the key, so a report must pass its names in the same order on
// each run. Condition "X" with D1 holding the text "7" gives "1:X2:D12:C7".
std::string conditionKey(std::string_view condition, const std::vector<std::string>& valueNames) {
  std::string key;
  appendPart(key, condition);
  const xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const std::string& name : valueNames) {
    appendPart(key, name);
    appendPart(key, contentsOf(memvars.find(name)));
  }
  return key;
}

void rememberConditions(std::string_view reportCode, const std::string& key, bool workTableLeft) {
  if (!workTableLeft) return;
  const std::string name = "Z_FIL" + std::string(reportCode);
  if (native::fileExists(native::memFileName(kRememberedConditionsFile))) restoreKeys();
  const xbase::Value* remembered = xbase::context().memvars.find(name);
  if (remembered != nullptr && remembered->isText() && remembered->str() == key) {
    const int answer = catalogue::ask(
        codepage::pl852("To zestawienie było już dla takich warunków;Naliczyć od nowa?"), {"TAK", "NIE"});
    // Any answer but the first leaves the file alone. Nothing is lost by that, since the
    // remembered key already equals this one.
    if (answer == 1) storeKey(name, key);
    return;
  }
  storeKey(name, key);
}

}  // namespace gm::session
