#include "warehouse/documents/generation/external_documents_menu.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/light_bar_menu.h"
#include "library/screen/register_run.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/console/screen.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_kind.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using xbase::Value;

constexpr int kMenuRow = 5, kMenuColumn = 12;

bool allowed(int level) { return session::UserSession::current().isAdministrator() || userHasRight(level); }

}  // namespace

void externalDocumentsMenu() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  const auto item = [](const char* text, bool shown) { return shown ? Value(catalogue::polish(text)) : Value(); };
  const bool serviceTransfers = switchOn("MEMSERWIS") && kindFromCode(textValue("WYB_DOK")) == DocumentKind::MM;
  const Value items = Value::makeArray({item("1 Generowanie dokumentu", allowed(5)), item("2 Import", allowed(4)),
                                        item("3 Przeglądanie dokumentów zewnętrznych", allowed(5)),
                                        item("4 Generowanie MM dla serwisu", serviceTransfers && allowed(5))});
  static constexpr const char* kRoutines[] = {"GEN_DOK", "CZYT_DOK_Z", "LISTA_ZEWN", "MMDLASERW"};
  {
    // The menu stays drawn while its routine runs; the page comes back whole.
    const console::ScreenRegionGuard page(console->screen(), console::Screen::kFull);
    const int choice =
        screen::verticalMenu(*console, kMenuRow, kMenuColumn, items, 1, catalogue::polish("Dokumenty zewnętrzne"));
    if (choice < 1 || choice > 4) return;
    const char* routine = kRoutines[choice - 1];
    xbase::functions().call(routine, xbase::ValueList{});
  }
  screen::RegisterRun* run = screen::currentRegister();
  if (run == nullptr) return;
  // A register that was empty shows what the routine added from its top.
  if (run->inScope()) {
    run->refresh();
  } else {
    run->home();
    run->highlightOn();
  }
}

void registerExternalDocumentsMenu(xbase::FunctionTable& table) {
  table.add("MENU_F5", [](xbase::Args&) {
    externalDocumentsMenu();
    return Value();
  }, xbase::Reach::Program);
}

}  // namespace gm::documents
