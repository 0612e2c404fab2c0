// The lookups of the filter form's fields (Tab and Alt+F1), each named by
// the field: the warehouse register on the warehouse fields, the product
// lookup on the index bounds and on the index fragment, the customer list
// on the contractor and receiver fields, the operation kinds, the kinds,
// today's date and the teams on theirs - the lookups of document entry,
// run on the value being typed - and the mask editor on the two masks.
// Ctrl+F1 on a warehouse field carries the warehouse the last confirmed
// form held there. What a lookup chooses goes into the field only; the
// session's values are set when the form is confirmed.
//
// Needs the console; one thread.
#pragma once

#include <functional>
#include <string>

namespace gm::screen {
struct FormField;
}

namespace gm::reports {

using FieldLookup = std::function<void(screen::FormField&, bool asDefault)>;

// The lookup of the field bound to the variable; empty for a field with
// none.
FieldLookup filterFieldLookup(const std::string& variable);

}  // namespace gm::reports
