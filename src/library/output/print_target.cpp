/*
 * Asks for a print file's name, directs the console output into that file and later ends it.
 * askPrintFileName only checks that the name can be used; directOutputToFile opens the file and
 * puts the file's control values in force, and endOutputToFile closes it and brings the printer
 * tokens back. Both work on the current output path, so the calls belong in pairs.
 */
#include "library/output/print_target.h"

#include <memory>

#include "library/catalogue/text_utilities.h"
#include "library/output/output_dialogs.h"
#include "library/output/output_path.h"
#include "library/screen/alert.h"
#include "library/session/error_texts.h"
#include "platform/codepage/pl852.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/native/file_names.h"
#include "platform/native/os_error.h"

namespace gm::output {
namespace {

using Mode = native::PrintFileWriter::Mode;

constexpr std::size_t kMaxExtension = 3;

std::string accessFailure(const std::string& name, int osCode) {
  return pl("Brak dostępu do zbioru: ") + name + ";" + session::dosErrorText(osCode);
}

// Opens the print file; the message and false when it cannot be.
bool openPrintFile(const std::string& path, const std::string& name, Mode mode, std::string_view failure) {
  OutputPath& output = OutputPath::current();
  // The file is opened before the values and the target change, so a refusal leaves the earlier
  // settings in force.
  if (!output.console().openPrintFile(path, mode).ok()) {
    ask(std::string(failure) + name);
    return false;
  }
  output.useFileValues();
  output.printer().target = name;
  return true;
}

}  // namespace

std::string printFileName(std::string_view typed) {
  std::string name = codepage::upper(catalogue::trimmed(typed));
  const std::size_t dot = name.find_last_of('.');
  // "raport" becomes "RAPORT.PRN" and "a.txt" becomes "A.TXT", but "a.text" becomes "A.TEXT.PRN"
  // because four characters do not count as an extension.
  if (dot == std::string::npos || name.size() - dot - 1 > kMaxExtension) name += ".PRN";
  return name;
}

std::optional<std::string> askPrintFileName() {
  console::Console* console = console::currentConsole();
  if (!console) return std::nullopt;
  // Declared outside the loop so that a refused name is still in the field when the question comes
  // back.
  xbase::Value typed("WYDRUK  ");
  for (;;) {
    screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "NAZWAZB", "@K! NNNNNNNN"));
    if (screen::formDialog(*console, pl("Podaj nazwę zbioru do którego;chcesz skierować wydruk:"), {&field}, {}) == 0) {
      return std::nullopt;
    }
    if (catalogue::trimmed(typed.strOr("")).empty()) {
      ask(pl("Zbiór wyjściowy musi zostać podany !"));
      continue;
    }
    const std::string name = printFileName(typed.strOr(""));
    if (const int code = native::printFileAvailable(native::resolveCaseInsensitive(name)); code != native::kOsOk) {
      ask(accessFailure(name, code));
      continue;
    }
    return name;
  }
}

bool directOutputToFile(const std::string& name, bool append) {
  const std::string path = native::resolveCaseInsensitive(name);
  // A missing file raises no question and is opened with Replace even when append is asked for.
  if (!native::fileExists(path)) return openPrintFile(path, name, Mode::Replace, pl("Brak praw dostępu do "));
  // The starting value 2 means appending, so with `append` the question is skipped and the second
  // branch below is taken.
  int answer = 2;
  if (!append) {
    answer = ask(pl("Zbiór wydruków ") + name + " istnieje", {"Kasowanie", "Dopisywanie", "Rezygnacja"});
  }
  if (answer == 1) return openPrintFile(path, name, Mode::Replace, pl("Nie udało się skasować zbioru "));
  if (answer == 2) return openPrintFile(path, name, Mode::Append, pl("Brak praw dostępu do "));
  return false;
}

bool endOutputToFile() {
  OutputPath& output = OutputPath::current();
  // Read before closing so that the failure message can name the file.
  const std::string name = output.console().printFile();
  const native::IoStatus status = output.console().closePrintFile();
  // The printer tokens return even when closing failed, so later output does not use the file's
  // values.
  output.usePrinterCodes(ControlCodes::printerTokens());
  if (status.ok()) return true;
  ask(pl("Błąd zapisu zbioru wydruku ") + name + ";" + session::dosErrorText(status.osCode));
  return false;
}

}  // namespace gm::output
