// Filling a form the menu walk opened, as a clerk fills it: each field the
// form reads, in turn, gets a plausible value of its kind (a product index,
// a customer code, a warehouse, a date of the open month, a quantity, a
// price, an e-mail address, a text; the codes taken from the demo's tables)
// and Enter, until Enter on the last field ends the form and the program
// saves it. What was typed, and what the form refused, goes to the run's
// report; the walk then reads the saved record back (saved_form.h).
//
// A refused value is a fault, unless the form's message is one of the
// checks whose refusal the walk accepts (a code a new record may not share
// with another, a code its table does not hold); either way the filling
// ends there and the form is left as ever. A code refused as one the file
// holds already (a product index, a warehouse's number) is that of a new
// record: the field gets a code no record holds instead (an index no
// product holds, nines), as a clerk would type it. A code its table does
// not hold, where the form offers to add it ("... Czy dopisać?"), is added
// as a clerk adds it: the offer taken, the small form of the new code
// filled and saved like any other, and the first form goes on from the
// field that asked. A code refused with an offer to choose one ("Wybierz
// kod") is chosen so: the offer taken, the list's first entry. A code on
// file but not of the kind the field asks (a supplier as an issue's
// customer), where the form offers to make it so, is made so. Either way
// the field then holds the code as added or chosen, which the walk reads
// from it as the value typed. A value refused by the form's own rule (a
// code its table does not hold, which this user may not add) gives way to
// one the walk knows of (the other warehouse, the first letter the message
// lists), else to the first entry of the field's lookup (Tab), else, where
// Tab opens no list, to the value the field was proposed with, and for a
// number, that refused too, to the smallest positive and then the largest
// value its picture holds. The
// questions a form asks as it saves ("Czy poprawnie?", a customer's
// duplicate account number) are answered as proposed. Some forms open the
// next one as they end (a document's header its first position): the
// filler fills as many in turn as it is asked to.
// Runs inside the program's run, at the walk's looks at the screen: it
// reads the field being read from the screen kit's field reader, and where
// the form gives the field no prompt, takes the text left of it on the
// screen for its label.
#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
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
  std::string otherWarehouse;  // and of its second
};

// Read from the installation's tables.
PlausibleValues plausibleValues(const std::string& root);

enum class FieldKind { Product, Customer, Warehouse, Date, Quantity, Price, Number, Email, Text, None };

// The lines of a run's report about a filled form.
inline constexpr const char* kTypedLine = "typed ";      // field, kind, value (UTF-8), tab-separated
// The innermost form ended with its last field's Enter.
inline constexpr const char* kEndedLine = "form ended";
// The form's offer to add a code its table does not hold, taken: the form
// of the new code begins; the message follows.
inline constexpr const char* kAddingLine = "adding the code asked for:";
// The form's offer to take a code on file for what the field asks, taken;
// the message follows.
inline constexpr const char* kQualifyingLine = "taking the code on file as offered:";
// The form's offer to choose a code from a list, taken; the message follows.
inline constexpr const char* kChoosingLine = "choosing the first code offered:";
// Why the filling ended before the form did; the reason follows.
inline constexpr const char* kStoppedLine = "refused by the form's own rule, ";
// A value refused by the form's own rule, given up for one of the field's
// lookup or the one it was proposed with; the field and message follow.
inline constexpr const char* kFallingBackLine = "refused, a value the field offers taken instead, ";
// The form before ended and opened the next one, which is filled too.
inline constexpr const char* kNextFormLine = "next form";

// A value typed into a field of a filled form, as the report gives it.
struct TypedValue {
  std::string field;
  std::string kind;
  std::string value;  // PL852
};

// One form of a run's report: the values typed (a field typed into again,
// in the form or in the form of a code added from it, holds what was typed
// last; a field emptied holds nothing typed), and whether it ended for the
// program to save it. The form the walk opened comes first, then each form
// of a code added from it, in the order they opened; then the next form
// the first one opened, and the forms of codes added from that.
struct FilledForm {
  std::vector<TypedValue> typed;
  bool ended = false;
};

std::vector<FilledForm> filledForms(const std::string& report);

class FormFiller {
 public:
  // Fills `forms` forms in turn, each the one the form before opened as it
  // ended.
  FormFiller(const PlausibleValues& values, std::ostream& report, int forms = 1)
      : values_(values), report_(report), formsLeft_(forms) {}

  // At a look at `screen`: the keys to press next, or nullopt when the
  // filling is over (the form ended, or cannot be filled).
  std::optional<std::vector<int>> next(const std::string& screen);

 private:
  // A form being filled: the first one, or that of a code added from the
  // one before.
  // The steps of taking another value for a field whose value the form
  // refused by its own rule.
  enum class Fallback { None, MessageGone, LookupAsked, LookupChosen, Proposed };

  struct Filling {
    std::set<const screen::FormField*> visited;
    const screen::FormField* acted = nullptr;  // the field last typed into
    std::string typed;                         // what it was given (PL852)
    bool retyped = false;                      // whether it was given a new code
    bool offerTaken = false;                   // whether its field took an offer of a code
    std::string before;                        // the screen before it was typed into
    bool typedAny = false;
    Fallback fallback = Fallback::None;
    std::string proposed;  // what the field held before it was typed into (PL852)
    // The same of a number or date field, as typed and as reported.
    std::pair<std::string, std::string> proposedTyped;
    // To try a refused number or date field with in turn, likewise.
    std::vector<std::pair<std::string, std::string>> valuesLeft;
  };

  std::vector<int> fill(screen::FormField& field, const std::string& screen, bool newCode = false);
  std::optional<std::vector<int>> refused(screen::FormField& field, const std::string& screen);
  std::optional<std::vector<int>> fallBack(screen::FormField& field, const std::string& screen);
  std::vector<int> typeNextValue(screen::FormField& field, const std::string& screen);
  // Another value the walk knows of for a field its form refused by its own
  // rule: the other warehouse, a letter the message lists.
  std::optional<std::string> valueOnFile(const screen::FormField& field, const std::string& message) const;
  void reportTyped(const screen::FormField& field, const std::string& kind, const std::string& value);

  const PlausibleValues& values_;
  std::ostream& report_;
  int formsLeft_;                     // to fill, this one's included
  std::vector<Filling> fillings_{1};  // the first form's first
};

}  // namespace gm::e2e
