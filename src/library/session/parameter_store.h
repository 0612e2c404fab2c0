// The INI parameter store: settings that belong to the installation, a
// user or a data set (mail settings, printer list, password policy, the
// lock registry switch ...), with built-in definitions and values kept in
// INI files of the installation directory:
//   "WPARDEF.INI"  one section per parameter: POZIOM (level), UPRAWNIENIA
//                  (right, read default "9"), TYP_DANYCH (type, read
//                  default "C"), WARTOSC (written empty);
//   "WPARVAL.INI"  the values: key = parameter name in the section
//                  "SYSTEM" or "UZYTK_" + user identifier, either followed
//                  by the data-set number for a per-data-set parameter.
// The user's PRINTERS value lives in the settings store instead, as the
// default value of "HKCU\Software\RUVIZIZ\PRINTERS" (+ data-set number).
//
// Every save goes through IniFile::updateFile (re-read under the directory
// lock, change, replace), so workstations saving at once lose no value. A
// file that cannot be read or written, or a damaged value, gives a message
// through the context's dialog port, and the values read are the types'
// defaults.
//
// The store is session state (a context extension). Where the installation
// directory, the current data set and the password scramble come from is
// the session start's business: it fills `site` before INITDEFPRMS.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "library/session/parameter_values.h"

namespace gm::xbase {
class Context;
class FunctionTable;
}

namespace gm::session {

struct ParameterStoreSite {
  // The directory of the INI files; empty: the current directory.
  std::string installDirectory;
  // The chosen data set's number as text; empty before a choice.
  std::string dataSet;
  // Turns the password element of a MAIL value of the old registry store
  // into the current scramble; when empty the element is copied as is.
  std::function<std::string(std::string_view)> scrambleMailPassword;
};

class ParameterStore {
 public:
  explicit ParameterStore(xbase::Context&) {}
  static ParameterStore& current();

  ParameterStoreSite site;

  // INITDEFPRMS: the definitions from "WPARDEF.INI" (written from the
  // built-in table when missing; missing built-in definitions added to it),
  // then the system values (INITVALPRMS without a user).
  void initDefinitions();
  // INITVALPRMS: migrates the old registry store when "WPARVAL.INI" is
  // missing, then loads the values for the user.
  void initValues(std::string_view identifier);
  // READVALPRMS: loads the values (all but PRNRAP) for the user (none when
  // empty); with a data set, only the per-data-set parameters, and a value
  // found empty there keeps the value held.
  void readValues(std::string_view identifier, std::string_view dataSet);

  const ParameterDefinition* find(std::string_view name) const;
  // GETPARVAL: a copy of the value; NIL for an unknown name.
  xbase::Value value(std::string_view name) const;
  // GETPARLEVEL: the level; empty for an unknown name.
  std::string level(std::string_view name) const;
  // SETPARVAL: sets the value in memory; an unknown name gives a message.
  bool setValue(std::string_view name, const xbase::Value& value);
  // UPDATEVALPRM: sets and saves the value; an unknown built-in name is
  // defined first, any other unknown name gives a message and saves nothing.
  bool updateValue(std::string_view name, std::string_view identifier, const xbase::Value& value);
  // WRITEVALPRM, WRITEVALPRMS: save one or all values for the user (to the
  // system section when the level is not per user or no user is given).
  bool writeValue(std::string_view name, std::string_view identifier);
  bool writeValues(std::string_view identifier);
  // VALPRNTOINI: an empty PRINTERS value takes the printer list of the old
  // machine-wide key "HKLM\SOFTWARE\RUVIZIZ\PRINTERS" and is saved; true
  // when it did.
  bool adoptMachinePrinters();

  // The path of a file of the installation directory.
  std::string filePath(std::string_view name) const;
  // The settings-store path of PRINTERS' value (+ the data-set suffix).
  static std::string printersPath(std::string_view suffix);

 private:
  ParameterDefinition& define(std::string_view name, const BuiltInParameter& builtIn);
  bool save(const std::vector<std::string>& names, std::string_view identifier);
  void migrateFromRegistry();

  std::map<std::string, ParameterDefinition> definitions_;
};

// INITDEFPRMS ... VALPRNTOINI by name.
void registerParameterStoreFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
