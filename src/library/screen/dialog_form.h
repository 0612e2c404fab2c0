// A form read in a dialog window that owns its fields: text fields and
// check boxes with their prompts (UTF-8 in the source, shown in PL852),
// and any other field of the screen kit, read in the order they were added.
// The values the fields edit belong to the caller and must outlive the
// form. Needs the console it is read on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/console/console.h"
#include "platform/xbase/value.h"

namespace gm::screen {

class DialogForm {
 public:
  FormField& add(std::unique_ptr<FormField> field);
  // A field editing the value through the picture, its prompt left of it.
  FormField& text(xbase::Value& value, int row, const char* prompt, const char* picture = "", int col = 0);
  FormField& check(xbase::Value& value, int row, const char* prompt, int col = 0);
  // Reads the form below `text` in a window titled `title`; false after Esc.
  bool read(console::Console& console, const std::string& title, const std::string& text = "");

 private:
  std::vector<std::unique_ptr<FormField>> owned_;
};

// The column right of a field of `width` after its prompt.
int columnAfter(const char* prompt, int width);

}  // namespace gm::screen
