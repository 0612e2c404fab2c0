/*
 * Wraps the dialog port and the screen kit so that the rest of the output code deals in plain
 * strings and 1-based answers. The question functions treat a missing port or console like a user
 * who gave up, which lets callers handle both with one check. askWritableFile builds on askText
 * and withExtension and repeats its question until the name can be used or the user leaves;
 * saveFile reports failures in the same words.
 */
#include "library/output/output_dialogs.h"


#include <algorithm>
#include <filesystem>
#include <memory>

#include "library/catalogue/host_path.h"
#include "library/catalogue/paths.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/session/error_texts.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/native/file_copy.h"
#include "platform/native/file.h"
#include "platform/xbase/context.h"

namespace gm::output {

int ask(std::string_view text, const std::vector<std::string>& buttons) {
  xbase::DialogPort* port = xbase::context().dialogPort();
  return port ? port->alert(text, buttons) : 0;
}

int chooseFromList(std::string_view text, const std::vector<std::string>& items, int initial, std::string_view title) {
  console::Console* console = console::currentConsole();
  if (!console || items.empty()) return 0;
  std::vector<screen::DialogItem> entries;
  // Items are numbered from 1 because 0 is the answer for Esc.
  for (std::size_t i = 0; i < items.size(); ++i) entries.push_back({items[i], true, static_cast<int>(i) + 1});
  screen::DialogOptions options;
  options.title = std::string(title);
  return screen::listDialog(*console, text, entries, initial > 0 ? initial : 1, options);
}

std::optional<std::string> askText(const std::string& question, std::string proposed, const char* picture) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return std::nullopt;
  xbase::Value typed(std::move(proposed));
  // The field is bound to `typed`, so the dialog changes that value in place and the answer is
  // read from it afterwards.
  screen::FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(typed), "NAZWAZB", picture));
  if (screen::formDialog(*console, question, {&field}, {}) == 0) return std::nullopt;
  std::string answer = catalogue::trimmed(typed.strOr(""));
  if (answer.empty()) return std::nullopt;
  return answer;
}

std::string withExtension(std::string name, std::string_view extension) {
  // "raport" with "csv" becomes "raport.csv", while "raport.01" keeps its own extension.
  if (std::filesystem::path(name).extension().empty()) name += "." + std::string(extension);
  return name;
}

std::string askWritableFile(const std::string& question, std::string proposed, std::string_view extension) {
  constexpr std::size_t kNameWidth = 128;
  for (;;) {
    // Pads the proposal with spaces to 128 characters to give room for a longer name; a longer
    // proposal is not cut. askText trims the padding from the answer.
    proposed.resize(std::max(proposed.size(), kNameWidth), ' ');
    const std::optional<std::string> answer = askText(question, proposed, "@S60");
    if (!answer) return {};
    const std::string name = catalogue::hostPath(withExtension(*answer, extension));
    const std::string folder = catalogue::extractPath(*answer);
    if (!folder.empty() && !catalogue::directoryExistsOrSay(folder)) {
      proposed = *answer;
      continue;
    }
    std::error_code missing;
    // The overload with an error code does not throw: when the check itself fails it answers
    // false, and the name is returned as if the file were new.
    if (!std::filesystem::exists(name, missing)) return name;
    // An existing file must open for writing (a folder or a read-only file does not).
    native::File probe;
    const native::IoStatus opened = native::File::open(name, native::File::Access::ReadWrite, native::File::Share::Unlocked, probe);
    if (opened.ok()) return name;
    ask(pl("Brak dostępu do zbioru: ") + name + ";" + session::dosErrorText(opened.osCode));
    // The next round proposes the full name that failed, extension included, rather than the text
    // as typed.
    proposed = name;
  }
}

bool saveFile(const std::string& name, const std::string& bytes) {
  const native::IoStatus status = native::replaceFileDurably(name, bytes);
  if (status.ok()) return true;
  ask(pl("Brak dostępu do zbioru: ") + name + ";" + session::dosErrorText(status.osCode));
  return false;
}

std::string pl(std::string_view utf8) { return codepage::pl852(utf8); }

}  // namespace gm::output
