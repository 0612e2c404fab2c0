/*
 * Lists the form files that match a mask, lets the user pick one and cuts the pick down to a form
 * name. chooseForm joins the steps, and its empty result means that no form was found or none was
 * chosen.
 */
#include "library/output/forms/form_choice.h"

#include "library/catalogue/dialogs.h"
#include "library/catalogue/host_path.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "platform/console/console.h"
#include "platform/native/print_file.h"

namespace gm::output::forms {

std::vector<std::string> formFileNames(std::string_view folder, std::string_view mask) {
  std::vector<std::string> names;
  // Only the last extension goes; a name without a dot stays whole, since substr accepts npos as
  // its length.
  for (const native::DirectoryFile& file : native::listFiles(catalogue::hostPath(folder), mask))
    names.push_back(file.name.substr(0, file.name.rfind('.')));
  return names;
}

std::optional<std::string> chooseName(const std::vector<std::string>& names, std::string_view title) {
  if (names.size() == 1) return names.front();
  console::Console* console = console::currentConsole();
  if (names.empty() || console == nullptr) return std::nullopt;
  std::vector<screen::DialogItem> items;
  // Items are numbered from 1, which leaves zero and below to mean that nothing was chosen.
  for (std::size_t i = 0; i < names.size(); ++i) items.push_back({names[i], true, static_cast<int>(i) + 1});
  screen::DialogOptions options;
  options.title = std::string(title);
  const int chosen = screen::listDialog(*console, "", items, 1, options);
  if (chosen <= 0) return std::nullopt;
  return names[static_cast<std::size_t>(chosen - 1)];
}

// The min keeps substr from throwing on an empty name. "{WZ12345678" gives "WZ123456".
std::string formNameOf(std::string_view fileName) { return std::string(fileName.substr(std::min<std::size_t>(1, fileName.size()), 8)); }

std::string chooseForm(std::string_view folder, std::string_view mask) {
  const std::vector<std::string> names = formFileNames(folder, mask);
  if (names.empty()) {
    catalogue::ask(catalogue::polish("Brak formularza: ") + std::string(folder) + std::string(mask), {});
    return {};
  }
  const std::optional<std::string> chosen = chooseName(names, "Wybierz:");
  return chosen ? formNameOf(*chosen) : std::string();
}

}  // namespace gm::output::forms
