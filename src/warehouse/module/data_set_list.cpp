/*
 * Numbers the labels from 1 in list order, shows them as a vertical list dialog, and returns the
 * dialog's result unchanged.
 */
#include "warehouse/module/data_set_list.h"

#include "library/screen/alert.h"

namespace gm::warehouse {

int ScreenDataSetChooser::choose(std::string_view title, const std::vector<std::string>& labels, int highlighted) {
  std::vector<screen::DialogItem> items;
  for (const std::string& label : labels) items.push_back({label, true, static_cast<int>(items.size()) + 1});
  return screen::listDialog(console_, title, items, highlighted, {});
}

}  // namespace gm::warehouse
