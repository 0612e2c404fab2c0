/*
 * Carries parameters between the family files and a separate map, so that they can be edited while
 * the session's variables stay as they are until reloadSessionParameters(). Reading lays stored
 * values over the defaults; saving declares the map as temporary private variables and lets the
 * session's file writer collect them by mask. The registered families drive each step: with none
 * registered a read gives defaults only, and a save writes nothing and returns true.
 */
#include "warehouse/module/parameter_copies.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "library/session/parameter_files.h"
#include "platform/native/mem_file_io.h"
#include "platform/xbase/mem_file.h"
#include "platform/xbase/context.h"
#include "platform/xbase/name_mask.h"
#include "warehouse/module/module_parameters.h"

namespace gm::warehouse {
namespace {

using xbase::Value;

std::string directoryOf(const session::ParameterFamily& family) {
  return xbase::context().extension<catalogue::CatalogueState>().classDirectories.directoryOf(family.dataClass);
}

std::string familyFile(const session::ParameterFamily& family) { return directoryOf(family) + family.file; }

// Brings a logical or text flag to the text "T" or "N"; whatever is neither true nor exactly "T",
// an absent value included, becomes "N".
Value flagOf(const Value& value) {
  if (value.isLogical()) return Value(value.logical() ? "T" : "N");
  return Value(value.isText() && value.str() == "T" ? "T" : "N");
}

// The settings the form does not edit but keeps in a fixed form.
void settleKeptSettings(ParameterMap& copies) {
  copies["MEMSTUJ"] = Value("N");
  const Value* width = xbase::context().memvars.find("DL_MG");
  // One 9 for each character of the width: 3 gives "@K 999", and a missing width gives no digits.
  copies["MEMPICMAG"] = Value("@K " + std::string(static_cast<std::size_t>(width ? width->numOr(0) : 0), '9'));
  copies["MKCZMCEN"] = copies["MEMZMCEN"];
  const Value& priceCode = copies["MEMFPZC"];
  if (!priceCode.isText() || priceCode.str() == "Z") copies["MEMFPZC"] = Value("K");
  for (const char* level : {"1", "2", "3", "4", "6"}) {
    const std::string name = std::string("MKCPOBC") + level;
    copies[name] = flagOf(copies[name]);
  }
}

}  // namespace

ParameterMap readParameterCopies() {
  ParameterMap copies;
  xbase::CutNames cutNames;
  for (ParameterDefault& parameter : moduleParameterDefaults()) {
    cutNames.add(parameter.name);
    copies[parameter.name] = std::move(parameter.value);
  }
  // Set before the files are read, so a stored value still wins over it.
  copies["MKCPOBC6"] = Value("T");
  for (const session::ParameterFamily& family : session::ParameterFamilies::current().all()) {
    if (!session::familyFileExists(family, directoryOf(family))) continue;
    const auto stored = native::readMemFile(catalogue::hostFile(directoryOf(family), family.file));
    if (!stored) continue;
    // The mask keeps a stray variable in one file from overwriting another family's parameter. A
    // name not found among the copies is taken as a cut one and looked up in cutNames.
    for (const xbase::MemVariable& variable : *stored)
      if (xbase::matchesMask(variable.name, family.mask))
        copies[copies.contains(variable.name) ? variable.name : cutNames.wholeNameOf(variable.name)] = variable.value;
  }
  return copies;
}

bool saveParameterCopies(ParameterMap copies) {
  settleKeptSettings(copies);
  xbase::MemvarStore& store = xbase::context().memvars;
  // The frame must live until the last family is written; the private variables hide the session's
  // own only while it exists.
  const xbase::MemvarStore::Frame frame(store);
  for (const auto& [name, value] : copies) store.declarePrivate(name, value);
  bool saved = true;
  // The save stands left of &&, so one failed family does not keep the next from being written.
  for (const session::ParameterFamily& family : session::ParameterFamilies::current().all())
    saved = session::saveVariables(familyFile(family), family.mask) && saved;
  return saved;
}

std::vector<std::string> parameterCopyDirectories() {
  std::vector<std::string> directories;
  for (const session::ParameterFamily& family : session::ParameterFamilies::current().all())
    directories.push_back(directoryOf(family));
  return directories;
}

void reloadSessionParameters() {
  for (const session::ParameterFamily& family : session::ParameterFamilies::current().all())
    session::restoreFamily(family, directoryOf(family));
  setSessionPictures();
}

}  // namespace gm::warehouse
