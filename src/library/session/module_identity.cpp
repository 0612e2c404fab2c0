/*
 * Holds the texts that identify the running module and offers them to programs and expressions as
 * GCFG* functions. The six changeable texts share one getter-setter built by accessor(), while the
 * library's version and stamp are constants. All of them read the identity attached to the current
 * context, so a text set through one function shows up in the information box.
 */
#include "library/session/module_identity.h"

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/host_path.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

std::string padTo50(std::string line) {
  // Longer lines are kept whole. A 20-character text gets 30 spaces, then the semicolon, which
  // separates lines in an alert.
  if (line.size() < 50) line.resize(50, ' ');
  return line + ";";
}

// A getter that sets the member first when given a text.
xbase::NativeFunction accessor(std::string ModuleIdentity::*member) {
  // Captures which member to use, not an object, so every call looks up the identity of the
  // context current at that moment. An argument that is missing or not text leaves the member
  // unchanged, and the answer is the value after any change.
  return [member](xbase::Args& args) -> xbase::Value {
    std::string& field = moduleIdentity().*member;
    if (args[0].isText()) field = args[0].str();
    return xbase::Value(field);
  };
}

}  // namespace

ModuleIdentity& moduleIdentity() { return xbase::context().extension<ModuleIdentity>(); }

std::string moduleInformation(const ModuleIdentity& identity) {
  using codepage::pl852;
  return padTo50(pl852("Moduł: ") + identity.frameTitle) +
         padTo50(pl852("   Wersja modułu:    ") + identity.version + " " + identity.buildStamp) +
         padTo50("Wersja bibliotek: " + std::string(kLibraryVersion) + " " + kLibraryBuildStamp);
}

bool moduleInstalled(int module) {
  if (module != kAccountingModule) return false;
  const std::string directory = catalogue::catalogueState().classDirectories.directoryOf("00_FIN");
  // An empty directory means the class has no known place; the test stops there instead of looking
  // for the file under a path without a directory.
  return !directory.empty() && native::fileExists(catalogue::hostFile(directory, "fkmem.mem"));
}

void registerModuleIdentityFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("GCFGNS", accessor(&ModuleIdentity::shortName), Reach::Expressions);
  table.add("GCFGNSS", accessor(&ModuleIdentity::longName), Reach::Expressions);
  table.add("GCFGNSSS", accessor(&ModuleIdentity::frameTitle), Reach::Expressions);
  table.add("GCFGNSSSS", accessor(&ModuleIdentity::statusText), Reach::Expressions);
  table.add("GCFGINTERNAL", accessor(&ModuleIdentity::version), Reach::Expressions);
  table.add("GCFGDATETIME", accessor(&ModuleIdentity::buildStamp), Reach::Expressions);
  table.add("GCFGLIBINTERNAL", [](xbase::Args&) { return xbase::Value(kLibraryVersion); }, Reach::Expressions);
  table.add("GCFGLIBDATETIME", [](xbase::Args&) { return xbase::Value(kLibraryBuildStamp); }, Reach::Expressions);
  table.add("GCFGINSTALLED", [](xbase::Args& args) {
    return xbase::Value(moduleInstalled(static_cast<int>(args[0].numOr(0))));
  }, Reach::Expressions);
  table.add(
      "GCFGINFO",
      [](xbase::Args&) {
        // Without a dialog port the call shows nothing and still returns normally.
        if (xbase::DialogPort* dialogs = xbase::context().dialogPort())
          dialogs->alert(moduleInformation(moduleIdentity()), {});
        return xbase::Value();
      },
      Reach::Program);
}

}  // namespace gm::session
