// The small forms of the document dialogs: a text field with its prompt
// left of it, a typed directory checked as the field is left, and the
// reading of such fields in a dialog box.
//
// Needs the console; one thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/xbase/value.h"

namespace gm::console {
class Console;
}

namespace gm::documents {

// A field over `value` on `row`, its prompt (UTF-8) left of it and a
// blank between them.
std::unique_ptr<screen::FormField> promptedField(xbase::Value& value, int row, const char* prompt, const char* name,
                                                 const char* picture);

// The field takes a directory: leaving it puts a separator after the text
// (catalogue::checkDirectoryEntry) and refuses a directory that does not
// exist or takes no file, saying so.
void checkDirectoryOnLeaving(screen::FormField& field);

// The fields read in a dialog under `text`; false on Esc.
bool readDialogFields(console::Console& console, const std::string& text,
                      const std::vector<std::unique_ptr<screen::FormField>>& fields);

}  // namespace gm::documents
