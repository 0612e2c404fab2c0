/*
 * Shows the files matching a mask in a chooser and carries out one action on the chosen file.
 * showPrintFiles reads the folder again on every pass, so a deleted file is gone from the next
 * list, and deleting the last one ends the loop with the message about no files. Between passes
 * only the chosen name is kept, to put the selection back on it.
 */
#include "library/output/print_file_list.h"

#include <algorithm>
#include <vector>

#include "library/output/output_dialogs.h"
#include "library/output/text_viewer.h"
#include "library/session/error_texts.h"
#include "library/session/session_user.h"
#include "platform/native/directories.h"
#include "platform/native/print_file.h"
#include "platform/xbase/context.h"

namespace gm::output {
namespace {

constexpr std::uint64_t kKibibyte = 1024;
constexpr std::uint64_t kMebibyte = 1024 * 1024;
constexpr std::size_t kNameWidth = 12;
constexpr std::size_t kSizeWidth = 6;

std::string padLeft(std::string text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string dateText(const xbase::LocalNow& when) {
  return xbase::formatDate(when.date, xbase::context().settings.dateFormat) + " " + when.clockText();
}

std::string listLine(const native::DirectoryFile& file) {
  std::string name = file.name;
  // The larger of the two widths is used, so a name over 12 bytes is kept whole and only shifts
  // its own columns.
  name.resize(std::max(name.size(), kNameWidth), ' ');
  return name + " " + printFileSize(file.size) + " " + dateText(file.modified);
}

// The chosen file's actions; returns after one of them.
void handleFile(const native::DirectoryFile& file) {
  // Answers count from 1 in the order of the buttons; the fourth and any other value fall to
  // default and do nothing.
  const int action = ask(pl("Wybrany zbiór: ") + file.name + ";rozmiar: " + std::to_string(file.size) +
                             ";data: " + dateText(file.modified),
                         {pl("Przeglądaj"), pl("Usuń"), "Drukuj strony", "Przerwij"});
  switch (action) {
    case 1: viewFile(file.name); break;
    case 2:
      if (const int code = native::eraseFile(file.name); code != 0) {
        ask(pl("Nieudane usunięcie zbioru: ") + file.name + ";" + session::dosErrorText(code));
      }
      break;
    case 3:
      if (session::UserSession::current().mayPrint()) {
        printFilePages(file.name);
      } else {
        ask(pl("Brak uprawnień do wydruku."));
      }
      break;
    default: break;
  }
}

}  // namespace

// The larger unit is tested first and division drops the remainder: 1,536 gives "     1kB" and
// 1,048,575 gives "  1023kB". The space after "B" keeps the unit two characters wide.
std::string printFileSize(std::uint64_t bytes) {
  if (bytes >= kMebibyte) return padLeft(std::to_string(bytes / kMebibyte), kSizeWidth) + "MB";
  if (bytes >= kKibibyte) return padLeft(std::to_string(bytes / kKibibyte), kSizeWidth) + "kB";
  return padLeft(std::to_string(bytes), kSizeWidth) + "B ";
}

void showPrintFiles(std::string_view mask) {
  std::string chosenName;
  for (;;) {
    const std::vector<native::DirectoryFile> files = native::listFiles("", mask);
    if (files.empty()) {
      ask(pl("Brak zbiorów: ") + std::string(mask));
      return;
    }
    std::vector<std::string> lines;
    int initial = 0;
    for (const native::DirectoryFile& file : files) {
      lines.push_back(listLine(file));
      // The size after push_back is the line's number counted from 1; 0 remains when the earlier
      // file is not found.
      if (file.name == chosenName) initial = static_cast<int>(lines.size());
    }
    const int chosen = chooseFromList(pl("Wybierz zbiór:"), lines, initial);
    if (chosen == 0) return;
    const native::DirectoryFile& file = files[static_cast<std::size_t>(chosen - 1)];
    // Copied because the file list is destroyed at the end of this pass.
    chosenName = file.name;
    handleFile(file);
  }
}

}  // namespace gm::output
