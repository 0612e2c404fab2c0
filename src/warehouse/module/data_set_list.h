// The data-set choice's lists on the screen: the department and set lists
// of the choice (session::DataSetChooser) as the dialogs' vertical list.
// Needs the console, which must outlive the object; one thread.
#pragma once

#include "library/session/data_set.h"
#include "platform/console/console.h"

namespace gm::warehouse {

class ScreenDataSetChooser final : public session::DataSetChooser {
 public:
  explicit ScreenDataSetChooser(console::Console& console) : console_(console) {}
  int choose(std::string_view title, const std::vector<std::string>& labels, int highlighted) override;

 private:
  console::Console& console_;
};

}  // namespace gm::warehouse
