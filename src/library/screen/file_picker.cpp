/*
 * Shows one list dialog per directory visited, in a loop that ends when a file is chosen or the
 * dialog is left. The directory is kept as a string ending in "/", so a chosen name is simply
 * appended to it. Directories come before files in the list, and the position of the choice tells
 * them apart. Only a chosen file changes the remembered directory in the screen state.
 */
#include "library/screen/file_picker.h"

#include <vector>

#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/native/print_file.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

std::string withSlash(std::string directory) {
  if (directory.empty() || directory.back() != '/') directory += '/';
  return directory;
}

// Needs the trailing slash: the search starts just before it, so "/a/bc/" (6 characters) is
// searched back from index 4, finds the slash at 2 and gives "/a/".
std::string parentOf(const std::string& directory) {
  const std::size_t slash = directory.find_last_of('/', directory.size() - 2);
  return directory.substr(0, slash + 1);
}

std::string startDirectory(std::string_view given, bool fromLast) {
  const std::string& last = screenState().lastPickedDirectory;
  // A directory of blanks counts as none given; a real one wins even when `fromLast` is set.
  if (const std::string trimmed = catalogue::trimmed(given); !trimmed.empty()) return catalogue::hostPath(trimmed);
  if (fromLast && !last.empty()) return last;
  return native::currentDirectory();
}

}  // namespace

std::string pickFile(console::Console& console, std::string_view mask, std::string_view directory, bool fromLast) {
  const std::string pattern = catalogue::trimmed(mask).empty() ? std::string("*") : catalogue::trimmed(mask);
  std::string current = withSlash(startDirectory(directory, fromLast));
  for (;;) {
    std::vector<std::string> names;
    if (current != "/") names.emplace_back("..");
    for (std::string& name : native::subdirectories(current)) names.push_back(std::move(name) + "/");
    // With ".." and two subdirectories this is 3, so choices 1 to 3 change directory and 4 is the
    // first file.
    const std::size_t directories = names.size();
    for (const native::DirectoryFile& file : native::listFiles(current, pattern)) names.push_back(file.name);
    // The dialog shows converted copies; the choice comes back as a number into `names`, so the
    // path is built from the unconverted names.
    std::vector<DialogItem> items;
    for (const std::string& name : names)
      items.push_back({codepage::pl852FromUtf8(name), true, static_cast<int>(items.size()) + 1});
    const int chosen = listDialog(console, codepage::pl852FromUtf8("Katalog : " + current), items, 1, DialogOptions{});
    if (chosen <= 0) return {};
    const std::string& name = names[static_cast<std::size_t>(chosen - 1)];
    if (name == "..") {
      current = parentOf(current);
    } else if (static_cast<std::size_t>(chosen) <= directories) {
      current += name;
    } else {
      screenState().lastPickedDirectory = current;
      return current + name;
    }
  }
}

void registerFilePickerFunctions(xbase::FunctionTable& table) {
  table.add("SZPERACZ", [](xbase::Args& a) {
    console::Console* console = console::currentConsole();
    if (console == nullptr) return xbase::Value("");
    return xbase::Value(pickFile(*console, a[0].strOr(""), a[1].strOr(""), a[2].logicalOr(false)));
  }, xbase::Reach::Program);
}

}  // namespace gm::screen
