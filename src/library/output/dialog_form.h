// A form of the output library's dialogs: fields and buttons made for the
// screen kit's field reader and owned here, read in the order they were
// added inside a dialog window. Prompts are UTF-8 literals of the source
// (shown in PL852). The variables must outlive the form. Needs the current
// console to be read; one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/console/console.h"

namespace gm::output {

class DialogForm {
 public:
  screen::FormField& add(std::unique_ptr<screen::FormField> field);
  // A field editing the value through the picture, its prompt left of it.
  screen::FormField& text(xbase::Value& value, int row, const char* prompt, const char* picture = "", int col = 0);
  screen::FormField& check(xbase::Value& value, int row, const char* prompt, int col = 0);
  // Reads the form under the text; false after Esc.
  bool read(console::Console& console, const std::string& title, const std::string& text = {});

 private:
  std::vector<std::unique_ptr<screen::FormField>> owned_;
};

// The column right of a field of `width` after its prompt.
int columnAfter(const char* prompt, int width);

}  // namespace gm::output
