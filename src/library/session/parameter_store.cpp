/*
 * Keeps parameter definitions in a map keyed by trimmed upper-case name and overlays values on
 * them in layers: type default, system section, then user section or settings store.
 * initDefinitions has to come first, because reading, migration and saving work only on names
 * already in the map; it ends by loading the values through initValues. Lookups and changes go
 * through find and setValue in memory, while save gathers the changed texts in one ExtIniFile and
 * commits them with a single updateFile. The paths, data-set suffix and password scramble come
 * from site, so site must be filled before the first load.
 */
#include "library/session/parameter_store.h"

#include <filesystem>

#include "library/session/ini_file.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/native/registry.h"
#include "platform/xbase/context.h"
#include "platform/xbase/utility.h"

namespace gm::session {
namespace {

// Map keys have this form, so a lookup of " mail " finds "MAIL"; a key inserted in any other form
// would never be found again.
std::string parameterName(std::string_view name) { return codepage::upper(trim(name)); }

void writeDefinition(IniFile& ini, std::string_view name, const ParameterDefinition& definition) {
  ini.writeString(name, "POZIOM", definition.level);
  ini.writeString(name, "UPRAWNIENIA", definition.right);
  ini.writeString(name, "TYP_DANYCH", std::string(1, definition.type));
  ini.writeString(name, "WARTOSC", "");
}

// The name is the section as spelled in the file, not the upper-cased map key. A type of "n" is
// taken as 'N', while "NUM" or an empty text gives a message and becomes 'C'. WARTOSC is not read:
// the value starts as the type's default until readValues runs.
ParameterDefinition readDefinition(const IniFile& ini, const std::string& name) {
  ParameterDefinition definition;
  definition.level = codepage::upper(trim(ini.readString(name, "POZIOM", "")));
  definition.right = std::string(trim(ini.readString(name, "UPRAWNIENIA", "9")));
  const std::string type = codepage::upper(trim(ini.readString(name, "TYP_DANYCH", "C")));
  const bool known = type.size() == 1 && isParameterType(type[0]);
  definition.type = known ? type[0] : 'C';
  if (!known) {
    showMessage(codepage::pl852("Błędny typ danych parametru ") + name + codepage::pl852(" w pliku ") + ini.fileName() +
                codepage::pl852(";przyjęto typ C."));
  }
  definition.value = typeDefault(definition.type);
  return definition;
}

}  // namespace

ParameterStore& ParameterStore::current() { return xbase::context().extension<ParameterStore>(); }

std::string ParameterStore::filePath(std::string_view name) const {
  const std::filesystem::path dir(site.installDirectory);
  return native::resolveCaseInsensitive((dir / name).string());
}

// The trailing backslash makes the path address the key's unnamed value, and lets the migration
// append a value name directly. Suffix "12" gives "HKCU\Software\RUVIZIZ\PRINTERS12\".
std::string ParameterStore::printersPath(std::string_view suffix) {
  return std::string(kUserSettingsRoot) + std::string(kPrintersParameter) + std::string(suffix) + "\\";
}

// Inserts the definition or overwrites the one held, value included. The name is used as it
// stands, so it must already be in the form parameterName gives. The returned reference survives
// later insertions, as map nodes do not move, but not a clear of the map.
ParameterDefinition& ParameterStore::define(std::string_view name, const BuiltInParameter& builtIn) {
  ParameterDefinition& definition = definitions_[std::string(name)];
  definition = ParameterDefinition{std::string(builtIn.level), std::string(builtIn.right), builtIn.type, typeDefault(builtIn.type)};
  return definition;
}

void ParameterStore::initDefinitions() {
  // Values set in memory but not saved are lost here.
  definitions_.clear();
  IniFile ini(filePath(kDefinitionsFile));
  if (ini.error()) reportIniFileError(ini, false);
  for (const std::string& section : ini.readSections()) {
    const std::string name = parameterName(section);
    // Sections that differ only in letter case share one key, and the last one read wins.
    if (!name.empty()) definitions_[name] = readDefinition(ini, section);
  }
  bool added = false;
  for (const BuiltInParameter& builtIn : builtInParameters()) {
    // A definition from the file takes precedence over the built-in one, so an installation can
    // change a level, right or type.
    if (definitions_.count(std::string(builtIn.name))) continue;
    writeDefinition(ini, builtIn.name, define(builtIn.name, builtIn));
    added = true;
  }
  // After a read error the built-ins stay in memory only; writing then could replace a file whose
  // contents were never seen.
  if (added && !ini.error() && !ini.updateFile()) reportIniFileError(ini, true);
  initValues("");
}

void ParameterStore::initValues(std::string_view identifier) {
  // Migration walks definitions_ and creates the values file, so it has to run after the
  // definitions are loaded and before the values are read.
  if (!native::fileExists(filePath(kValuesFile))) migrateFromRegistry();
  readValues(identifier, "");
}

// Each parameter is resolved from the general layer to the specific one. For user "JAN", data set
// "12" and level "UH", section "SYSTEM12" is read first, then "UZYTK_JAN12", which overrides it.
void ParameterStore::readValues(std::string_view identifier, std::string_view dataSet) {
  const ExtIniFile ini(filePath(kValuesFile));
  if (ini.error()) reportIniFileError(ini, false);
  const std::string user = std::string(trim(identifier));
  const std::string suffix = std::string(trim(dataSet));
  // Without a data set the value read always replaces the one held, even when empty. With a data
  // set an empty result leaves the general value in place, so a call without a data set should
  // come first.
  const auto keep = [&](ParameterDefinition& definition, const xbase::Value& value) {
    if (suffix.empty() || !xbase::isEmpty(value)) definition.value = value;
  };
  for (auto& [name, definition] : definitions_) {
    if (name == kReportPrinterParameter || (!suffix.empty() && !definition.perDataSet())) continue;
    // The system value is also the fallback for the user's layer below, so a user without an own
    // entry gets the installation's setting.
    const xbase::Value system =
        readParameter(ini, std::string(kSystemSection) + suffix, name, definition.type, typeDefault(definition.type));
    keep(definition, system);
    if (!definition.perUser()) continue;
    // PRINTERS is read even when no user is given, because its key belongs to the operating
    // system's current user and not to the identifier.
    if (name == kPrintersParameter) {
      keep(definition, fromSettingsValue(native::registry::read(printersPath(suffix)), definition.type, system));
    } else if (!user.empty()) {
      keep(definition, readParameter(ini, std::string(kUserSectionPrefix) + user + suffix, name, definition.type, system));
    }
  }
}

// The pointer refers into the map and becomes invalid when initDefinitions clears it.
const ParameterDefinition* ParameterStore::find(std::string_view name) const {
  auto it = definitions_.find(parameterName(name));
  return it == definitions_.end() ? nullptr : &it->second;
}

xbase::Value ParameterStore::value(std::string_view name) const {
  const ParameterDefinition* definition = find(name);
  // Arrays in xBase are handled by reference; without the deep copy, a caller editing the returned
  // array would change the store behind setValue's back.
  return definition ? xbase::deepCopy(definition->value) : xbase::Value();
}

std::string ParameterStore::level(std::string_view name) const {
  const ParameterDefinition* definition = find(name);
  return definition ? definition->level : std::string();
}

// The value is held whatever its kind; the definition's type is not compared. A later save picks
// the text form from the value's own kind.
bool ParameterStore::setValue(std::string_view name, const xbase::Value& value) {
  auto it = definitions_.find(parameterName(name));
  if (it == definitions_.end()) {
    showMessage(codepage::pl852("Próba ustawienia niezdefiniowanego parametru: ") + std::string(name));
    return false;
  }
  it->second.value = value;
  return true;
}

bool ParameterStore::updateValue(std::string_view name, std::string_view identifier, const xbase::Value& value) {
  const std::string key = parameterName(name);
  if (!find(key)) {
    const BuiltInParameter* builtIn = findBuiltIn(key);
    if (!builtIn) {
      showMessage(codepage::pl852("Próba zapisu niezdefiniowanego parametru: ") + std::string(name));
      return false;
    }
    IniFile ini(filePath(kDefinitionsFile));
    writeDefinition(ini, key, define(key, *builtIn));
    // A failed write of the definition is reported but does not stop the update: the value is
    // still set and saved, and the result tells only of the value.
    if (!ini.updateFile()) reportIniFileError(ini, true);
  }
  setValue(key, value);
  return writeValue(key, identifier);
}

bool ParameterStore::writeValue(std::string_view name, std::string_view identifier) {
  return save({parameterName(name)}, identifier);
}

bool ParameterStore::writeValues(std::string_view identifier) {
  std::vector<std::string> names;
  for (const auto& entry : definitions_) names.push_back(entry.first);
  return save(names, identifier);
}

// The data-set suffix comes from site.dataSet, whereas readValues takes it as an argument. Level
// "UH" with user "JAN" and data set "12" writes to "UZYTK_JAN12"; level "S" writes to "SYSTEM"
// whatever the user.
bool ParameterStore::save(const std::vector<std::string>& names, std::string_view identifier) {
  const std::string user = std::string(trim(identifier));
  ExtIniFile ini(filePath(kValuesFile));
  bool saved = true;
  bool changed = false;
  for (const std::string& name : names) {
    const ParameterDefinition* definition = find(name);
    if (!definition) continue;
    const std::string suffix = definition->perDataSet() ? std::string(trim(site.dataSet)) : std::string();
    if (definition->perUser() && name == kPrintersParameter) {
      // The write stands before "&& saved" so that an earlier failure cannot short-circuit it
      // away.
      saved = native::registry::write(printersPath(suffix), xbase::Value(storedText(definition->value))) && saved;
      continue;
    }
    const std::string section = definition->perUser() && !user.empty() ? std::string(kUserSectionPrefix) + user
                                                                         : std::string(kSystemSection);
    ini.writeString(section + suffix, name, storedText(definition->value));
    changed = true;
  }
  // When PRINTERS was the only value saved, nothing is pending for the INI file and it is left
  // untouched.
  if (changed && !ini.updateFile()) {
    reportIniFileError(ini, true);
    saved = false;
  }
  return saved;
}

// Acts only on an empty list already held, so the values must be loaded first; otherwise the
// user's own printers could be replaced.
bool ParameterStore::adoptMachinePrinters() {
  const ParameterDefinition* printers = find(kPrintersParameter);
  if (!printers || !xbase::isEmpty(printers->value)) return false;
  const xbase::Value stored = native::registry::read(std::string(kMachineSettingsRoot) + std::string(kPrintersParameter) + "\\");
  // The NIL fallback is not an array, so a missing key and a damaged text both end in the return
  // below with nothing changed.
  const xbase::Value list = fromSettingsValue(stored, 'A', {});
  if (!list.isArray() || list.array().empty()) return false;
  setValue(kPrintersParameter, list);
  return writeValue(kPrintersParameter, "");
}

}  // namespace gm::session
