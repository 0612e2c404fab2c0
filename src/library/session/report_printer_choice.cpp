/*
 * Keeps one printer record per report as text, made by a2s and read back by parseTypedText.
 * keyPaths sets the order of places for all three operations: writing takes the first path, while
 * reading and clearing walk the list and then turn to the INI file. Parameter store settings are
 * read on each call, so a changed data set takes effect at once.
 */
#include "library/session/report_printer_choice.h"

#include <vector>

#include "library/session/ini_file.h"
#include "library/session/parameter_store.h"
#include "platform/native/registry.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/serialise.h"

namespace gm::session {
namespace {

constexpr std::string_view kFallbackFile = "WPRNRAP.INI";
constexpr std::string_view kSection = "ZESTAWIENIE-DRUKARKA";
constexpr std::size_t kMaxKeyName = 255;

std::string keyPath(std::string name) {
  // Cutting at the front preserves the end, where the data-set number stands: a name of 260
  // characters loses its first 5.
  if (name.size() > kMaxKeyName) name.erase(0, name.size() - kMaxKeyName);
  return std::string(kUserSettingsRoot) + name + "\\";
}

// PRNRAP's level as defined, or as built in before the definitions are read.
bool choicePerDataSet(const ParameterStore& store) {
  if (const ParameterDefinition* definition = store.find(kReportPrinterParameter)) return definition->perDataSet();
  // The built-in entry is used without a null test, so this parameter must stay in the built-in
  // list.
  return findBuiltIn(kReportPrinterParameter)->level.find('H') != std::string_view::npos;
}

// The settings-store keys to look in: with the data-set number (when PRNRAP
// is per data set), then without it.
std::vector<std::string> keyPaths(std::string_view report) {
  const ParameterStore& store = ParameterStore::current();
  std::vector<std::string> paths{keyPath(std::string(report))};
  if (choicePerDataSet(store) && !store.site.dataSet.empty()) {
    // The numbered key goes first because writing uses only the front. Report "ST1" with data set
    // "07" gives the names "ST107", then "ST1".
    paths.insert(paths.begin(), keyPath(std::string(report) + std::string(trim(store.site.dataSet))));
  }
  return paths;
}

IniFile fallbackFile() { return IniFile(ParameterStore::current().filePath(kFallbackFile)); }

bool readRecord(const std::string& text, xbase::Value& printer) {
  bool damaged = false;
  xbase::Value record = parseTypedText(text, damaged);
  if (damaged || !record.isArray()) return false;
  // Assigned only after both tests pass, which is what leaves the caller's value unchanged on
  // damaged text.
  printer = record;
  return true;
}

}  // namespace

bool writeReportPrinter(std::string_view report, const xbase::Value& printer) {
  const std::string text = xbase::a2s(printer);
  // An older choice under the plain key is left in place; reading tries the numbered key first, so
  // the new one takes effect.
  if (native::registry::write(keyPaths(report).front(), xbase::Value(text))) return true;
  IniFile ini = fallbackFile();
  ini.writeString(kSection, report, text);
  if (ini.updateFile()) return true;
  reportIniFileError(ini, true);
  return false;
}

bool readReportPrinter(std::string_view report, xbase::Value& printer) {
  for (const std::string& path : keyPaths(report)) {
    const xbase::Value stored = native::registry::read(path);
    // The first non-empty text decides. If it cannot be parsed the result is false, and later
    // places are not tried.
    if (stored.isText() && !stored.str().empty()) return readRecord(stored.str(), printer);
  }
  const IniFile ini = fallbackFile();
  const std::string* text = ini.contents().find(kSection, report);
  return text && readRecord(*text, printer);
}

bool clearReportPrinter(std::string_view report) {
  for (const std::string& path : keyPaths(report)) {
    // One call clears one place, so a choice kept further down the order can be what the next read
    // finds.
    if (native::registry::keyExists(path)) return native::registry::clearKey(path);
  }
  IniFile ini = fallbackFile();
  // Leaves before updateFile, so the file is not rewritten when there is nothing to delete.
  if (!ini.contents().find(kSection, report)) return false;
  ini.deleteKey(kSection, report);
  if (ini.updateFile()) return true;
  reportIniFileError(ini, true);
  return false;
}

void registerReportPrinterFunctions(xbase::FunctionTable& table) {
  table.add("WRITEPRNTORAP", [](xbase::Args& args) {
    return xbase::Value(writeReportPrinter(args[0].strOr(""), args[1]));
  }, xbase::Reach::Program);
  table.add("READPRNTORAP", [](xbase::Args& args) {
    xbase::Value printer;
    const bool found = readReportPrinter(args[0].strOr(""), printer);
    // The second argument is written only when a record was found and the caller passed one; with
    // one argument the call just tests for a choice.
    if (found && args.size() > 1) args.ref(1) = printer;
    return xbase::Value(found);
  }, xbase::Reach::Program);
  table.add("CLEARPRNTORAP", [](xbase::Args& args) {
    return xbase::Value(clearReportPrinter(args[0].strOr("")));
  }, xbase::Reach::Program);
}

}  // namespace gm::session
