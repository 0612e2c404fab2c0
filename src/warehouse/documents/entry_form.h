// A form of the document registers: fields bound to buffers by name (the
// memory variables R_*), placed at a row and column with a prompt left of
// them, each with an optional condition to be entered and a check to be
// left. The read may start at a named field - the one a refused save sends
// the user back to: the fields before it are passed over on the way in and
// can be reached with Up afterwards.
//
// Reads on the current console through the screen kit's field reader, so
// the lookup keys bound by the register reach the field being edited by its
// variable's name. One thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/form_reader.h"
#include "platform/xbase/value.h"

namespace gm::documents {

class EntryForm {
 public:
  // A field editing the buffer at (row, col) - the prompt starts there and
  // the field follows it.
  EntryForm& field(int row, int col, std::string_view buffer, std::string_view picture = {},
                   std::string_view prompt = {});
  // The last field: entered only when `condition` holds; left only when
  // `check` agrees (it sees the typed value in the buffer).
  EntryForm& when(std::function<bool()> condition);
  EntryForm& valid(std::function<bool()> check);
  // The first field entered, by its buffer.
  EntryForm& startAt(std::string_view buffer);

  // The result of the read; nothing to read gives a non-escaped result.
  screen::FormResult read();
  bool empty() const { return fields_.empty(); }

 private:
  std::vector<std::unique_ptr<screen::FormField>> fields_;
  std::vector<std::function<bool()>> conditions_;
  std::string start_;
};

// The picture of a field holding a price: for a user who may not see
// prices, concealed ("@H": the field shows none, only what he types into
// it while he types).
std::string pricePicture(std::string_view picture);

// The form ends as Esc ends it: the register writes nothing.
void endFormAsEscaped();

// The field of the innermost read bound to the buffer, when there is one,
// shows the buffer's value at once (a value set by a check or a lookup
// while another field is edited).
void showBuffer(std::string_view name);
// The buffer set and shown so; a number keeps the width and decimals of
// the buffer's, so that its field shows it as wide as before.
void putBuffer(std::string_view name, const xbase::Value& value);

// POK4POLA: the location, serial, batch and expiry shown again.
void showLotFields();

// The answer of the field check registered under the name (F_RODZOP ...),
// called with the arguments; true when no such check is registered.
bool checkedBy(std::string_view function, xbase::ValueList arguments = {});

// A binding of a field editor to a memory variable by name.
console::GetBinding bindBuffer(std::string name);

}  // namespace gm::documents
