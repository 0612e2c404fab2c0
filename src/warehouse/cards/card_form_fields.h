// The fields of the card forms: Gets over the edit buffers (memory
// variables named by the form), check boxes and drop-down lists, with
// their pre- and post-validation, gathered in one form and read by the
// field reader of the screen kit.
//
// Used by product_card_form.cpp and stock_card_form.cpp (and the forms of
// the dictionaries). The buffers are read and written by name at every
// use, so a check that sets another buffer is seen by the next field.
// Needs the current console; one thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/buttons.h"
#include "library/screen/form_reader.h"

namespace gm::cards {

// A binding of a Get to the memory variable of that name.
console::GetBinding bufferBinding(std::string name);

class CardForm {
 public:
  using Check = std::function<bool()>;

  // A field over the buffer at (row, col); `valid` runs when it is left,
  // `when` before it is entered (false passes it over).
  screen::FormField& field(int row, int col, std::string buffer, std::string picture = {}, Check valid = {},
                           Check when = {});
  screen::FormField& checkBox(int row, int col, std::string buffer, Check when = {});
  screen::FormField& dropDown(int row, int col, std::string buffer, screen::DropDownList list, Check when = {});

  // Reads the form; true unless it was left with Esc.
  bool read(console::Console& console);

 private:
  screen::FormField& add(std::unique_ptr<screen::FormField> field, Check when);
  std::vector<std::unique_ptr<screen::FormField>> fields_;
};

// The last key read was Esc.
bool lastKeyWasEsc();
// Whether the last key read was Up (a field left upwards).
bool lastKeyWasUp();

// A failed check: the message through the dialog port; false.
bool refuseWith(std::string_view utf8Message);

// The buffer is not empty ("Pole musi być wypełnione!" otherwise).
bool filled(std::string_view buffer);

// The minimum and maximum of a card in R_STANMIN and R_STANMAX: not
// negative ("Stan musi być >=0"); a maximum below the minimum (beyond the
// quantity precision) is refused on a stock card and only told on a
// product card, whose stock bar is then painted again.
bool limitsAgree(bool stockCard);

}  // namespace gm::cards
