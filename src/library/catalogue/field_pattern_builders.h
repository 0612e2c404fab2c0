// Short-hands for writing field lists of descriptors as data:
// {charField("NAME", 20), numField("KURS", 11, 4), dateField("DATA") ...},
// and default expressions built from the current record's fields.
// Used by the system tables and by the suite's catalogue sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

FieldPattern charField(std::string name, FieldSize width, xbase::BlockRef defaultValue = nullptr);
FieldPattern numField(std::string name, FieldSize width, FieldSize decimals = 0, xbase::BlockRef defaultValue = nullptr);
FieldPattern dateField(std::string name, xbase::BlockRef defaultValue = nullptr);
FieldPattern logicalField(std::string name, xbase::BlockRef defaultValue = nullptr);
FieldPattern memoField(std::string name);

// A default that is a constant.
xbase::BlockRef constantDefault(xbase::Value value);
// A default that copies another field of the current record (none when the
// table has no such field).
xbase::BlockRef fieldDefault(std::string field);
// A default computed by a function of the suite called by name (the
// customers library's KONWERTID, SEEKACCOUNT, SETRKKURS): its arguments
// are the current record's fields named (an argument that is no field of
// the record is passed as the text itself); with `element` > 0 the result
// is that element of the array the function gives. `blank` (the field's
// empty value) while the function is not registered or gives no such
// element, so that a table widened without it keeps empty fields.
xbase::BlockRef calledDefault(std::string function, std::vector<std::string> arguments, xbase::Value blank,
                              std::size_t element = 0);
// The field's value in the current area, or none when there is no such field.
xbase::Value currentFieldValue(std::string_view field);

}  // namespace gm::catalogue
