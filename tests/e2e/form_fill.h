// Filling a form the menu walk opened, as a clerk fills it: each field the
// form reads, in turn, gets a plausible value of its kind (a product index,
// a customer code, a warehouse, a date of the open month, a quantity, a
// price, a text; the codes taken from the demo's tables) and Enter, until
// Enter on the last field ends the form and the program saves it. What was
// typed, and what the form refused, goes to the run's report; the walk then
// reads the saved record back (saved_form.h).
//
// A refused value is a fault, unless the form's message is one of the
// checks whose refusal the walk accepts (a code a new record may not share
// with another, a code its table does not hold); either way the filling
// ends there and the form is left as ever. A product index refused as one
// the file holds already is the index of a new card: the field gets an
// index no product holds instead, as a clerk would type it. Runs inside the program's run, at the walk's looks at the screen:
// it reads the field being read from the screen kit's field reader.
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace gm::screen {
struct FormField;
}

namespace gm::e2e {

// The demo's values a form may be filled with (PL852).
struct PlausibleValues {
  std::string product;     // an index of its products
  std::string newProduct;  // an index none of its products holds, as long
  std::string customer;   // a code of its customers
  std::string warehouse;  // the number of its first warehouse
};

// Read from the installation's tables.
PlausibleValues plausibleValues(const std::string& root);

enum class FieldKind { Product, Customer, Warehouse, Date, Quantity, Price, Number, Text, None };

// The lines of a run's report about a filled form.
inline constexpr const char* kTypedLine = "typed ";      // field, kind, value (UTF-8), tab-separated
inline constexpr const char* kEndedLine = "form ended";  // the form ended with the last field's Enter

class FormFiller {
 public:
  FormFiller(const PlausibleValues& values, std::ostream& report) : values_(values), report_(report) {}

  // At a look at `screen`: the keys to press next, or nullopt when the
  // filling is over (the form ended, or cannot be filled).
  std::optional<std::vector<int>> next(const std::string& screen);

 private:
  std::vector<int> fill(screen::FormField& field, bool newIndex = false);
  std::optional<std::vector<int>> refused(screen::FormField& field, const std::string& screen);

  const PlausibleValues& values_;
  std::ostream& report_;
  std::set<const screen::FormField*> visited_;
  const screen::FormField* acted_ = nullptr;  // the field last typed into
  bool retyped_ = false;                       // whether it was given a new index
  std::string before_;                        // the screen before it was typed into
  bool typedAny_ = false;
};

}  // namespace gm::e2e
