// Field lists and index entries of catalogue sections written as compact
// text ("KLIENT C15, KURS N15.8, OPAK C(SWW), REZPZ N(STANAKT)"), and the
// default expressions the sections attach to added or widened fields.
//
// Used by the warehouse and suite sections (warehouse_tables*.cpp,
// suite_tables*.cpp). The text is the sections' own fixed data: a malformed
// item is a programming error and throws std::logic_error. Defaults read the
// current area's record when the rebuild evaluates them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/catalogue/table_descriptor.h"

namespace gm::catalogue {

// Items separated by commas: NAME, a blank, the type letter and either a
// width with optional ".decimals" or "(FIELD)" for the width and decimals of
// that field of the table on disk.
std::vector<FieldPattern> fieldsFromText(std::string_view text);

// A default attached to the last field of that name (a field listed twice
// takes its default on the later, wider entry).
using FieldDefault = std::pair<std::string_view, xbase::BlockRef>;
std::vector<FieldPattern> withDefaults(std::vector<FieldPattern> fields, std::initializer_list<FieldDefault> defaults);

IndexEntry ntx(std::string file, std::string key, std::string forCondition = {});

// Defaults built from the record being written.
xbase::BlockRef textDefault(std::string text);
xbase::BlockRef numberDefault(double number);
xbase::BlockRef logicalDefault(bool value);
// `value` when the field `tested` is not empty, else the empty text.
xbase::BlockRef whenFilled(std::string tested, xbase::Value value);
// The value of `source` when `tested` is not empty, else the empty text.
xbase::BlockRef copyWhenFilled(std::string tested, std::string source);
// The value of `source` when the table has that field, else `fallback`.
xbase::BlockRef copyOr(std::string source, xbase::Value fallback);

}  // namespace gm::catalogue
