// How the field editor lays a value out for editing and reads it back:
// the edit template of each type (the picture's template, or one made from
// the value: X per character of a text, 9s with the point for a number's
// width and decimals, the session's date format with 9 for its digits, one
// place for a logical), the text shown while the field has the focus, and
// the value read from the typed text. Display without the focus is
// TRANSFORM's (xbase/picture.h).
//
// Reads the session's date format and epoch from the current context.
#pragma once

#include <optional>

#include "platform/console/edit_buffer.h"
#include "platform/xbase/picture.h"
#include "platform/xbase/value.h"

namespace gm::console {

// The buffer for editing the value (C N D L) under the picture.
EditBuffer makeEditBuffer(const xbase::Value& value, const xbase::Picture& picture);

// The value typed into the buffer; `original` gives the kind and, for
// texts, the length (a shorter result is padded) and for numbers the width
// and decimals. nullopt when the text is not a date.
std::optional<xbase::Value> readEditBuffer(const EditBuffer& buffer, const xbase::Value& original,
                                           const xbase::Picture& picture);

// Whether the field editor can edit values of this kind.
bool isEditable(const xbase::Value& value);

}  // namespace gm::console
