// One page of the system-parameter form: texts written inside the form's
// box and fields over the form's screen values, read by the field reader.
// A page read without the right to change shows its values and waits for
// a paging key. The screen values must outlive the page; needs the
// console.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/buttons.h"
#include "platform/console/console.h"
#include "warehouse/module/parameter_screen_values.h"

namespace gm::warehouse {

enum class PageExit { Next, Previous, End };

class ParameterPage {
 public:
  ParameterPage(console::Console& console, ParameterMap& screen) : console_(console), screen_(screen) {}

  console::Console& console() { return console_; }
  xbase::Value& value(const std::string& key) { return screen_[key]; }

  // A text of the page (UTF-8).
  void write(int row, int col, std::string_view text);
  // A stored text (PL852) of the page.
  void writeStored(int row, int col, std::string_view text);
  // "Str.n" and the key hint of row 23.
  void pageMark(int number, int hintCol, std::string_view hint);

  // A field over the screen value `key` after its label.
  screen::FormField& field(int row, int col, std::string_view label, const std::string& key,
                           std::string picture = {});
  // A check box at (row, col) followed by its text.
  screen::FormField& box(int row, int col, const std::string& key, std::string_view text, std::string help = {});
  // A drop-down list after its prompt (UTF-8); labels in PL852.
  screen::FormField& dropDown(int row, int col, std::string_view prompt, const std::string& key,
                              const std::vector<std::pair<std::string, std::string>>& labelsAndCodes);
  // Radio button `choice` of the group over `key`, its text after it.
  screen::FormField& radio(int row, int col, const std::string& key, int choice, std::string_view text);
  // A button (caption in PL852) with its action.
  screen::FormField& button(int row, int col, std::string caption, screen::ButtonAction action);
  screen::FormField& okButton(int row, int col);

  // Reads the fields (only shows them without the right to change) and
  // tells where the paging goes.
  PageExit read(bool editable);

 private:
  screen::FormField& add(std::unique_ptr<screen::FormField> field);

  console::Console& console_;
  ParameterMap& screen_;
  std::vector<std::unique_ptr<screen::FormField>> fields_;
};

}  // namespace gm::warehouse
