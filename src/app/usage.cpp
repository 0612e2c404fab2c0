/*
 * Recognises a request for the usage and builds the two Polish texts that main() prints without
 * starting the console. main() asks about the usage before it creates the session context, so help
 * works in any directory and needs no installation. The missing-installation text comes later,
 * once main() has found no users' table, and goes to the error stream with status 1.
 */
#include "app/usage.h"

#include <string_view>

#include "app/demo_command.h"

namespace gm::app {

// Looks at the first argument only, and the match is exact: `gm -h` asks for the usage, `gm W
// --help` does not.
bool asksForUsage(int argc, char** argv) {
  // Without an argument there is no argv[1] to read as text.
  if (argc < 2) return false;
  // The view makes the comparisons below compare characters; on a bare char* they would compare
  // addresses.
  const std::string_view first = argv[1];
  return first == "--help" || first == "-h";
}

std::string usageText() {
  // The first run of literals is wrapped in std::string because a literal and the pointer
  // kDemoPasswordFile cannot be added to each other. The sentence split here reads
  // KATALOG/hasla-demo.txt. Apart from that name the text is literal, so a changed mode or option
  // must be repeated here by hand.
  return std::string(
             "Użycie: gm [TRYB] [MAGAZYN] [KEYB=klawisze]\n"
             "Moduł Gospodarka Materiałowa. Uruchamia się w katalogu instalacji: jego\n"
             "podkatalog QD/INSTAL zawiera tabelę użytkowników UZYTK.DBF.\n"
             "\n"
             "Tryb to pierwsza litera pierwszego argumentu:\n"
             "  (brak)      pełny moduł: logowanie, wybór zestawu danych, menu główne\n"
             "  W           moduł wydruków (zestawienia i wydruki z obrotów)\n"
             "  J           moduł Jednolitego Pliku Kontrolnego\n"
             "  B, K, A     bilans otwarcia, obsługa kartotek, administracja\n"
             "  M           zatwierdzenie dokumentów roboczych magazynu podanego jako\n"
             "              MAGAZYN, bez pytań\n"
             "  inna litera kończy program od razu\n"
             "  KEYB=...    klawisze odtwarzane po zalogowaniu\n"
             "\n"
             "  gm --make-demo KATALOG [--products N] [--positions M] [--warehouses K]\n"
             "              tworzy instalację pokazową w KATALOGU (z N towarami i M\n"
             "              pozycjami zatwierdzonych dokumentów w K magazynach), wypisuje\n"
             "              hasła jej użytkowników i zapisuje je w pliku KATALOG/") +
         kDemoPasswordFile +
         "\n"
         "              czytelnym tylko dla właściciela\n"
         "  gm --help   ten opis\n"
         "\n"
         "Zmienne środowiska:\n"
         "  GM_SETTINGS_DIR  katalog ustawień użytkownika (domyślnie ~/.config/gm/registry)\n"
         "  GM_LAUNCHER_FD   deskryptor, z którego program uruchamiający przekazuje\n"
         "                   identyfikator i hasło zalogowanego użytkownika\n"
         "  GM_SCREEN_EDGE_LOG  zbiór, do którego program dopisuje każdy tekst\n"
         "                   i ramkę wychodzące poza ekran 80x25 (dla testów)\n"
         "\n"
         "Status zakończenia: 0 po zakończeniu pracy, 1 po błędzie lub nieudanym\n"
         "logowaniu, 128 + numer sygnału po sygnale kończącym (SIGTERM, SIGHUP, SIGINT).\n";
}

// The directory is inserted exactly as the caller gives it, so the message shows where the users'
// table was looked for.
std::string noInstallationText(const std::string& installDirectory) {
  return "gm: brak instalacji programu: w katalogu " + installDirectory +
         " nie ma tabeli użytkowników UZYTK.DBF.\n"
         "Program uruchamia się w katalogu instalacji (z podkatalogiem QD/INSTAL).\n"
         "Instalację pokazową tworzy: gm --make-demo KATALOG (albo bash scripts/demo.sh KATALOG),\n"
         "po czym należy przejść do KATALOGU i uruchomić gm.\n";
}

}  // namespace gm::app
