/*
 * Asks optional functions, looked up by name, which lookup system applies and lets the user switch
 * it.
 */
#include "warehouse/documents/lookup_system.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {

bool listLookupSystem() {
  // The find comes first so a missing function is not called; a non-logical answer counts as true.
  return xbase::functions().find("PODPJAK") == nullptr ||
         xbase::functions().call("PODPJAK", xbase::ValueList{}).logicalOr(true);
}

void offerLookupSystemSwitch() {
  if (numberValue("MKCJAKTAB", 3) != 3 || xbase::functions().find("PODPZMIEN") == nullptr) return;
  if (catalogue::ask(catalogue::polish("Zmiana systemu podpowiedzi"), {catalogue::polish("Zmień"), "Rezygnacja"}) == 1)
    xbase::functions().call("PODPZMIEN", xbase::ValueList{});
}

}  // namespace gm::documents
