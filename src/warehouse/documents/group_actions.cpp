/*
 * Builds the special-function menus of the header and positions registers from the state of the
 * moment and runs the line the user picks. The two list builders read the browsed set, the
 * document kind, the user's rights and the module switches and keep just the lines that apply; the
 * dialog step then calls the chosen line's function by name. No list is kept between openings, so
 * the menu follows a change of set, kind or highlighted header. The function names are plain
 * strings resolved at the call, so the compiler does not catch a misspelt one.
 */
#include "warehouse/documents/group_actions.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/session/session_user.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/header_buffers.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::polish;
using xbase::Value;

bool working() { return browsedSet() == DocumentSet::Working; }
bool approved() { return browsedSet() == DocumentSet::Approved; }
bool oneKind() { return !allKindsShown(); }
bool mayPrint() { return session::UserSession::current().mayPrint(); }
// A document printed onto its form needs the right to print onto forms,
// as its F9 and Shift+F9 keys do.
bool mayPrintForms() { return session::UserSession::current().mayPrintForms(); }

// The kind of the highlighted header (the kind shown when there is none).
std::optional<DocumentKind> highlightedKind() {
  // The null test must come first, because eof() is asked of the table itself. At the end of the
  // table, or with a record count IL_REK of zero or less, there is no header to read, so the kind
  // falls back on the menu choice WYB_DOK. When that gives no kind, comparisons such as kind == WZ
  // are false and the lines bound to a kind drop out.
  table::Table* headers = headerTable(SetSide::Browsed);
  if (headers == nullptr || headers->eof() || numberValue("IL_REK") <= 0) return kindFromCode(trimmedValue("WYB_DOK"));
  return kindFromCode(catalogue::trimmed(currentRecord<DocumentHeader>(*headers).key.kind));
}

// A line that does not apply is left out rather than shown disabled, so a line's place in the
// vector is also its place on the screen; run relies on this to map the answer back.
void add(std::vector<GroupLine>& lines, bool offered, const char* utf8, const char* function) {
  if (offered) lines.push_back({polish(utf8), function});
}

// Lines are numbered from 1 for the dialog, which leaves zero and below to mean that nothing was
// chosen. Picking the third line returns 3 and runs lines[2].
void run(const std::vector<GroupLine>& lines) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || lines.empty()) return;
  std::vector<screen::DialogItem> items;
  for (std::size_t i = 0; i < lines.size(); ++i) items.push_back({lines[i].text, true, static_cast<int>(i) + 1});
  screen::DialogOptions options;
  options.row = 4;
  const int chosen = screen::listDialog(*console, "", items, 1, options);
  if (chosen <= 0) return;
  // The reference points into the caller's list. Both callers pass a temporary, which lives until
  // run returns, so the name stays valid even while the called function changes the register.
  const std::string& function = lines[static_cast<std::size_t>(chosen - 1)].function;
  // A line may carry no function yet; choosing it just closes the list.
  if (function.empty()) return;
  xbase::functions().call(function, xbase::ValueList{});
}

}  // namespace

// The kind comes from the highlighted header, not from TYP_DOK, so with all kinds shown the lines
// follow the cursor from one document to the next. Rights and switches are read once at the top so
// that all lines are judged by the same values.
std::vector<GroupLine> headerGroupLines() {
  const std::optional<DocumentKind> kind = highlightedKind();
  const bool level4 = userHasRight(4);
  const bool pzOrWz = kind == DocumentKind::PZ || kind == DocumentKind::WZ;
  const bool lots = valuationMethod() == 'R';
  const bool twoPrints = switchOn("MEMVIRODIZAD");
  std::vector<GroupLine> lines;
  add(lines, true, "Ewidencja pozycji.......................F2", "DAJ_POZ");
  add(lines, kind == DocumentKind::WZ, "Faktura: płatność i odbiór..............F3", "WZDANEFA");
  add(lines, true, "Zmiana rodzaju dokumentu................F4", "ZMIEN_DK");
  add(lines, working() && level4, "Generowanie dokumentu...................F5", "MENU_F5");
  add(lines, approved() && oneKind(), "Tworz.dok.zewn.......................SH+F5", "MENU_SF5");
  add(lines, true, "Zmiana magazynu.........................F7", "DAJ_MAG");
  // This line and the next run the same function under different texts, each naming the set to
  // change to. Their conditions exclude each other, so F8 appears at most once.
  add(lines, level4 && working(), "Obroty zatwierdzone.....................F8", "ZMIEN_ZB");
  add(lines, level4 && approved(), "Dokumenty robocze.......................F8", "ZMIEN_ZB");
  add(lines, level4 && approved(), "Przejście do archiwum................SH+F8", "SF8_ARCH");
  add(lines, mayPrintForms(), "Emisja dokumentu........................F9", "DRUK_DOK");
  add(lines, mayPrintForms(), "Emisja załącznika....................SH+F9", "DRUK_ZAL");
  add(lines, mayPrint(), "Lista przyjęć/wydań wg lokalizacji..Alt+F9", "DRUK_LOK");
  add(lines, twoPrints && kind == DocumentKind::WZ && mayPrintForms(), "Emisja skróconej WZ................Ctrl+F9",
      "DRUK_WZ");
  add(lines, twoPrints && kind == DocumentKind::PW && mayPrintForms(), "Emisja PW - ekspozycja ............Ctrl+F9",
      "DRUK_PW");
  add(lines, approved() && oneKind() && mayPrintForms(), "Seryjny wydruk dokumentów..........Ctrl+F9", "EMIODDO");
  add(lines, approved() && lots, "Dostawy nierozchodowane................F11", "F11_PZ");
  add(lines, true, "Etykiety ..............................F12", "ETYKDOK");
  add(lines, working() && level4, "Kalkulacja cen w KP.................SH+F11", "KALK_CENN");
  add(lines, true, "Rodzaj operacji na pozycjach........SH+F12", "RODZOPER");
  add(lines, working() && level4 && oneKind(), "Dokument z opakowaniami.............Alt+F3", "DOKOPAK");
  add(lines, working() && oneKind(), "Konsolidacja pozycji.................SH+F3", "KONSPOZ");
  add(lines, switchOn("MEMAPSION") && working() && oneKind(), "Wyczyść wskaźnik apsionIE", "BEZAPSION");
  add(lines, true, "Mail...............................ALT+F10", "MAILDOK");
  // The outer test admits just PZ and WZ, which is why the choice of text can treat anything that
  // is not PZ as a WZ. Widening the test would give other kinds the invoice text.
  if (approved() && pzOrWz && userHasRight(1))
    add(lines, true, kind == DocumentKind::PZ ? "Zmień nr dostawy" : "Zmień nr faktury", "NRDOSTFA");
  add(lines, true, "Ilość wydrukowanych dokumentów............", "ILDOKDRU");
  add(lines, true, "Procedury JPK............", "PROCJPK");
  add(lines, working() && kind == DocumentKind::PZ, "Procentowa zmiana ceny zakupu............", "PROCCENY");
  return lines;
}

std::vector<GroupLine> positionGroupLines() {
  // The positions belong to one document, so its kind is taken from TYP_DOK and the header table
  // is not consulted.
  const std::optional<DocumentKind> kind = kindFromCode(trimmedValue("TYP_DOK"));
  const bool level4 = userHasRight(4);
  const bool twoPrints = switchOn("MEMVIRODIZAD");
  std::vector<GroupLine> lines;
  add(lines, true, "Pozostałe dane specyfikacji.............F2", "RESZ_POZ");
  add(lines, true, "Zmiana rodzaju dokumentu................F4", "ZMIEN_DK");
  add(lines, level4, "Aktualizacja produktu...................F6", "AKT_PROD");
  add(lines, level4, "Aktualizacja lokalizacji.............SH+F6", "LOKALAKTU");
  add(lines, kind == DocumentKind::IW && userHasRight(1), "Aktualizacja rodzaju operacji........SH+F7", "AKT_ROPIW");
  add(lines, true, "Zmiana magazynu.........................F7", "DAJ_MAG");
  add(lines, mayPrintForms(), "Emisja dokumentu........................F9", "DRUK_DOK");
  add(lines, mayPrintForms(), "Emisja załącznika....................SH+F9", "DRUK_ZAL");
  add(lines, twoPrints && kind == DocumentKind::WZ && mayPrintForms(), "Emisja skróconej WZ................Ctrl+F9",
      "DRUK_WZ");
  add(lines, twoPrints && kind == DocumentKind::PW && mayPrintForms(), "Emisja PW-ekspozycja...............Ctrl+F9",
      "DRUK_PW");
  add(lines, working() && level4, "Kalkulacja cen w KP.................SH+F11", "KALK_CENP");
  add(lines, approved() && userHasRight(0), "Kasowanie znacznika zaksiegowania..Alt+F11", "AKT_KSIEFK");
  add(lines, true, "Etykiety ..............................F12", "ETYKDOK");
  add(lines, true, "Rodzaj operacji na pozycjach........SH+F12", "RODZOPER");
  add(lines, approved() && kind == DocumentKind::IN && userHasRight(1), "Zmiana ceny i wart.obrotów w KM...K_SH_F12",
      "AKTUIN");
  add(lines, working() && level4, "Wpisanie nr seryjnego .................F10", "WPISNRS");
  add(lines, working() && level4, "Dopisanie pozycji wg zbioru txt...........", "DOPPOZTXT");
  return lines;
}

// Both functions return an empty Value whether a line was run or the list was left, so a calling
// program cannot tell the two apart.
void registerGroupActions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("GRUPDN", [](Args&) {
    run(headerGroupLines());
    return Value();
  }, Reach::Program);
  table.add("GRUPDP", [](Args&) {
    run(positionGroupLines());
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
