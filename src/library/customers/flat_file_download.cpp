/*
 * Makes the flat file of a given day ready for the account checks, as a chain of steps that each
 * return a bool: empty the folder, download the archive, unpack it, write the lists. The first
 * step that fails ends the chain, so a later step can rely on what the earlier ones left. The
 * steps hand over through the folder alone: the download leaves the day's ".7z" there and the
 * unpacking puts its content beside it. Progress is drawn over the current console, and without a
 * console the work runs the same but unseen.
 */
#include "library/customers/flat_file_download.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/system_tables.h"
#include "library/catalogue/text_utilities.h"
#include "library/registers/register_clients.h"
#include "library/registers/register_settings.h"
#include "library/screen/progress.h"
#include "platform/console/console.h"
#include "platform/native/directories.h"
#include "platform/native/program_run.h"

namespace gm::customers {
namespace {

namespace fs = std::filesystem;
using catalogue::polish;

void tell(const std::string& text) { catalogue::ask(text, {}); }

// Returns false after telling the text, so that a failed step can be reported and returned in one
// expression.
bool fail(std::string_view utf8) {
  tell(polish(utf8));
  return false;
}

// Every file of the folder erased; true also when there is no folder
// (making it is the download's business).
bool folderEmptied(const std::string& directory) {
  std::error_code error;
  if (!fs::is_directory(directory, error)) return true;
  // Errors of the listing go into the error code instead of being thrown; they end the loop and
  // make the result false. Subfolders are passed over and stay, with whatever they hold.
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error))
    if (!entry->is_directory() && native::eraseFile(entry->path().string()) != 0) return false;
  return !error;
}

// The progress window over the current console, the screen under it put
// back when the download ends.
class DownloadWindow {
 public:
  DownloadWindow() : console_(console::currentConsole()) {
    if (console_ != nullptr) under_.emplace(console_->screen(), console::Screen::kFull);
  }
  // Called for each report of the transfer, but draws only when the whole percentage changes: with
  // a total of 2000, 1010 and 1019 bytes both give 50, so the second call returns at once. A total
  // of zero or less is left out before the division.
  void show(double total, double done) {
    if (console_ == nullptr || total <= 0) return;
    const int percent = static_cast<int>(100 * done / total);
    if (percent == shown_) return;
    shown_ = percent;
    screen::drawProgressWindow(*console_, polish("Proszę czekać"), {{polish("Pobieranie pliku płaskiego"), total, done}},
                               false);
  }
  ~DownloadWindow() {
    // The guard has to go first: the refresh then shows the screen that was under the window, not
    // the window itself.
    under_.reset();
    if (console_ != nullptr) console_->refresh();
  }
  DownloadWindow(const DownloadWindow&) = delete;
  DownloadWindow& operator=(const DownloadWindow&) = delete;

 private:
  console::Console* console_;
  std::optional<console::ScreenRegionGuard> under_;
  // Starts below any real percentage, so that 0 percent is drawn too.
  int shown_ = -1;
};

// Tells the particular reason of a failure itself; the caller adds the general message about the
// step.
bool downloaded(const registers::RegisterEndpoints& at, const std::string& directory, std::string_view day) {
  if (!native::createDirectories(directory)) {
    tell(polish("Brak dostępu do folderu ") + directory);
    return false;
  }
  // Looked for before the transfer, so that nothing is fetched that could not be unpacked
  // afterwards.
  if (!fs::is_regular_file(at.unpacker)) {
    tell(polish("Brak programu ") + at.unpacker);
    return false;
  }
  std::string problem;
  {
    // The block ends the window's life before a message is told, so the dialog opens over the
    // restored screen.
    DownloadWindow window;
    problem = registers::downloadFlatFile(at, directory, day,
                                          [&window](double total, double done) { window.show(total, done); });
  }
  // The transfer library's own text is not the user's language.
  if (!problem.empty()) tell(polish("Nie udało się pobrać pliku z serwera (brak połączenia lub błąd przesyłania)."));
  // A transfer without a reported problem is not enough: the archive must also be in the folder
  // under the day's name.
  return problem.empty() && fs::exists(fs::path(directory) / (std::string(day) + ".7z"));
}

bool unpacked(const registers::RegisterEndpoints& at, const std::string& directory, std::string_view day) {
  const std::string archive = (fs::path(directory) / (std::string(day) + ".7z")).string();
  // "e" extracts without the archive's folder paths, so the files land directly in the flat-file
  // folder; "-o" takes the directory with no blank between, and "-y" answers the program's
  // questions, which nobody could do here. Exit code 0 alone counts as success.
  return native::runProgram({at.unpacker, "e", archive, "-o" + directory, "-y"}) == 0;
}

bool listsPrepared(const std::string& directory, std::string_view day) {
  console::Console* console = console::currentConsole();
  std::optional<console::ScreenRegionGuard> under;
  if (console != nullptr) under.emplace(console->screen(), console::Screen::kFull);
  // The callback's flag names the list in work, exempt or active taxpayers, and the window is
  // redrawn with that text.
  const bool prepared = registers::prepareFlatFileLists(directory, day, [console](bool exempt) {
    if (console != nullptr)
      screen::drawProgressWindow(*console,
                                 polish("Proszę czekać, trwa przygotowanie pliku ") +
                                     polish(exempt ? "podatników zwolnionych" : "podatników czynnych"),
                                 {}, false);
  });
  under.reset();
  if (console != nullptr) console->refresh();
  return prepared;
}

}  // namespace

std::string flatFileDirectory() { return (fs::path(catalogue::installDirectory()) / "BL_PP").string(); }

bool prepareFlatFile(std::string_view day) {
  const std::string directory = flatFileDirectory();
  const fs::path base = fs::path(directory) / std::string(day);
  // Both lists must exist; with only one of them the whole download is offered again. The day has
  // no dot, so replace_extension just adds the ending to it.
  if (fs::exists(fs::path(base).replace_extension(".spc")) && fs::exists(fs::path(base).replace_extension(".spz"))) {
    tell(polish("Plik płaski jest aktualny."));
    return true;
  }
  // Buttons are counted from 1, so only "TAK" goes on. Any other answer returns false before a
  // file is erased, with no error message.
  if (catalogue::ask(polish("Funkcja pobierze plik płaski z serwera Ministerstwa Finansów;i usunie poprzednie pliki z "
                            "folderu ") + directory + polish(";Pobrać?"),
                     {"TAK", "NIE"}) != 1)
    return false;
  if (!folderEmptied(directory)) return fail("Błąd podczas czyszczenia folderu z plikiem płaskim.");
  const registers::RegisterEndpoints at = registers::sessionEndpoints();
  if (!downloaded(at, directory, day)) return fail("Błąd podczas pobierania pliku płaskiego.");
  if (!unpacked(at, directory, day)) return fail("Błąd podczas rozpakowania pliku płaskiego.");
  return listsPrepared(directory, day) || fail("Błąd podczas odczytui skrótów podatników.");
}

}  // namespace gm::customers
