/*
 * Gathers the function groups of the screen kit into one runtime table. The single routine hands
 * the same table to one registration routine after another, and each adds its own group, so a
 * caller needs one call and one header instead of the whole list. No state is held here; the
 * result is whatever the called routines put into the table.
 */
#include "library/screen/screen_functions.h"

#include "library/screen/alert.h"
#include "library/screen/browse_functions.h"
#include "library/screen/colour_editor.h"
#include "library/screen/colour_roles.h"
#include "library/screen/combo_lists.h"
#include "library/screen/context_menus.h"
#include "library/screen/field_checks.h"
#include "library/screen/field_clipboard.h"
#include "library/screen/field_lookup.h"
#include "library/screen/file_picker.h"
#include "library/screen/form_objects.h"
#include "library/screen/frame.h"
#include "library/screen/help_editor.h"
#include "library/screen/help_texts.h"
#include "library/screen/key_macros.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/list_functions.h"
#include "library/screen/lookup_keys.h"
#include "library/screen/lookup_list.h"
#include "library/screen/masked_entry.h"
#include "library/screen/messages.h"
#include "library/screen/multiple_choice.h"
#include "library/screen/pick_list_functions.h"
#include "library/screen/progress.h"
#include "library/screen/register_functions.h"
#include "library/screen/windowed_register.h"
#include "library/screen/register_group.h"
#include "library/screen/screen_utilities.h"
#include "library/screen/table_checks.h"
#include "library/screen/table_drop_down.h"

namespace gm::screen {

// The table is borrowed by reference and not kept. Groups do not register themselves here: a new
// group needs its header above and a call in this list, or this routine will not bring its names
// into the table. Nothing is caught, so an exception from one call skips the calls below it and
// leaves the table partly filled.
void registerScreenFunctions(xbase::FunctionTable& table) {
  registerColourFunctions(table);
  registerColourEditorFunctions(table);
  registerFrameFunctions(table);
  registerMessageFunctions(table);
  registerAlertFunctions(table);
  registerChoiceFunctions(table);
  registerMenuFunctions(table);
  registerContextMenuFunctions(table);
  registerProgressFunctions(table);
  registerFieldCheckFunctions(table);
  registerClipboardFunctions(table);
  registerFormFunctions(table);
  registerListFunctions(table);
  registerPickListFunctions(table);
  registerRegisterFunctions(table);
  registerGroupFunctions(table);
  registerWindowedRegisterFunctions(table);
  registerLookupKeyFunctions(table);
  registerBrowseFunctions(table);
  registerLookupFunctions(table);
  registerFieldLookupFunctions(table);
  registerMaskedEntryFunctions(table);
  registerHelpFunctions(table);
  registerHelpEditorFunctions(table);
  registerScreenUtilityFunctions(table);
  registerTableCheckFunctions(table);
  registerTableDropDownFunctions(table);
  registerComboFunctions(table);
  registerKeyMacroFunctions(table);
  registerFilePickerFunctions(table);
}

}  // namespace gm::screen
