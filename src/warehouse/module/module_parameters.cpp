/*
 * Puts the module's parameters into the session's memory variables, tells the session how each
 * family is stored and reset, and adjusts the amount pictures. Order matters: defaults come first,
 * values restored from files replace them, and setSessionPictures() runs last because it reads
 * what those steps left. Each registered family carries a callback that reruns setDefaults() with
 * its own mask, so one family can be reset without touching the other two.
 */
#include "warehouse/module/module_parameters.h"

#include <string_view>

#include "library/catalogue/text_utilities.h"
#include "library/session/module_identity.h"
#include "library/session/parameter_files.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/name_mask.h"
#include "warehouse/cards/price_pictures.h"
#include "warehouse/cards/session_values.h"

namespace gm::warehouse {
namespace {

constexpr const char* kCommaPrefix = "@E ";

// Sets each parameter whose name matches the mask to its default, declaring
// it public first.
void setDefaults(std::string_view mask) {
  xbase::MemvarStore& store = xbase::context().memvars;
  for (ParameterDefault& parameter : moduleParameterDefaults()) {
    if (!xbase::matchesMask(parameter.name, mask)) continue;
    store.declarePublic(parameter.name);
    // The list is built afresh on each call, so moving a value out of it leaves later resets their
    // defaults.
    store.assign(parameter.name, std::move(parameter.value));
  }
}

// The module parameter file: the first eight characters of the module short
// name + "MEM", trimmed, + ".MEM".
std::string moduleParameterFile() {
  // A name shorter than eight characters is taken whole: "GM" gives "GMMEM.MEM".
  return catalogue::trimmed(session::moduleIdentity().shortName.substr(0, 8) + "MEM") + ".MEM";
}

}  // namespace

void declareModuleParameters() { setDefaults("*"); }

void registerModuleParameterFamilies() {
  session::ParameterFamilies& families = session::ParameterFamilies::current();
  // The file name is worked out here, once, so the module identity must be set before the families
  // are registered.
  families.add({"MEM*", moduleParameterFile(), kModuleParameterClass, [] { setDefaults("MEM*"); }});
  families.add({"MKC*", "kcmem.mem", "05_BA1", [] { setDefaults("MKC*"); }});
  families.add({"MKL*", "klmem.mem", "04_BA0", [] { setDefaults("MKL*"); }});
}

void setSessionPictures() {
  xbase::MemvarStore& store = xbase::context().memvars;
  for (const char* name : {"MEMWAR1", "MEMWAR", "MEMGR1", "MEMGR", "MEMIL1", "MEMIL", "MEMWAR1N", "MEMWARN", "MEMGR1N",
                           "MEMGRN"}) {
    xbase::Value* picture = store.find(name);
    // The prefix test makes repeated calls harmless: "999" becomes "@E 999" and then stays so.
    if (picture && picture->isText() && !picture->str().starts_with(kCommaPrefix))
      *picture = xbase::Value(std::string(kCommaPrefix) + picture->str());
  }
  const xbase::Value* kept = store.find("ZAPMEMGR");
  if (kept == nullptr || !kept->isText()) return;
  for (const char* name : {"MEMGR", "MEMGR1", "MEMWAR", "MEMWAR1"})
    store.assign(std::string("ZAP") + name, xbase::Value(cards::textValue(name)));
  // The four pictures are kept under their ZAP names before this switch replaces them.
  if (cards::textValue("MKCWAL0") == "ZLN")
    cards::setPricePictures({cards::textValue("MEMGRN"), cards::textValue("MEMGR1N"), cards::textValue("MEMWARN"),
                             cards::textValue("MEMWAR1N")});
}

void registerModuleParameterFunctions(xbase::FunctionTable& table) {
  table.add("DKL_MEM", [](xbase::Args&) {
    declareModuleParameters();
    registerModuleParameterFamilies();
    return xbase::Value();
  }, xbase::Reach::Program);
  table.add("USTPICW", [](xbase::Args&) {
    setSessionPictures();
    return xbase::Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::warehouse
