// The open API of the catalogue: a catalogue number opened in its work area
// (ARVOOPEN), a group of them with the retry question (ARVOOPENALL), the
// closes (ARVOCLOSE, ARVOCLOSEALL, DBCLOSEANY), and __DATASP.
//
// Acts on the current context's work areas and catalogue state; messages go
// through the dialog port. Not thread-safe.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/catalogue/catalogue.h"
#include "platform/xbase/date.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::catalogue {

// Builds and prepares the descriptor of the number and opens it in `mode`.
bool openTable(int number, std::string_view mode, const PrepareOptions& options = {});

// Opens the tables of the numbers in order ("O" is added to the mode);
// closes other catalogue areas first when file handles run short; asks to
// retry a failed pass.
bool openTables(const std::vector<int>& numbers, std::string_view mode);

// Closes a catalogue number's area (in free-area mode its recorded area,
// which is forgotten) or an alias.
void closeTable(const std::variant<int, std::string>& table);

// Closes every area holding a table except 1 (help), 3 (users) and 500
// (lock registry), and empties the free-area dictionary.
void closeAnyTables();

// The date written as "yy.mm.dd" inside the text (two characters before a
// full stop that is neither among the first two characters nor within the
// last four), or `fallback` when none is found or it is before 1985-01-01 or
// more than 14 days after `today`.
xbase::Value dateInText(std::string_view text, const xbase::Value& fallback, xbase::Date today);

// ARVOOPEN, ARVOOPENALL, ARVOCLOSE, ARVOCLOSEALL, DBCLOSEANY, __DATASP.
void registerOpenApiFunctions(xbase::FunctionTable& table);

}  // namespace gm::catalogue
