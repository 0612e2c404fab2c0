// The remembered conditions of the reports that compute a work table: one
// public value "Z_FIL" + report code per report, kept in the memory-variable
// file "wygm.mem" of the current directory (saved with the mask "Z_FIL*",
// so each report keeps the others' keys).
//
// The key of a run names the values the user chose, each with its contents,
// so runs over different ranges never share a key. When a report finds its
// work table left by an earlier run under the same key the user is told so
// and asked "To zestawienie było już dla takich warunków;Naliczyć od nowa?":
// "TAK" keeps the key (and saves the file), "NIE" writes nothing; in every
// other case the key is stored and saved without a question. Whatever the
// answer the report is then computed afresh from the cards, so the lines
// shown always hold today's figures.
//
// Acts on the current context's memory variables and dialog port; one
// thread.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace gm::session {

inline constexpr const char* kRememberedConditionsFile = "wygm.mem";

// The key of a condition: its text followed by each named session value
// with its contents (a value not declared counts as absent).
std::string conditionKey(std::string_view condition, const std::vector<std::string>& valueNames);

// What a report does before it computes afresh into a work table that an
// earlier run left (`workTableLeft`): nothing when there was none.
void rememberConditions(std::string_view reportCode, const std::string& key, bool workTableLeft);

}  // namespace gm::session
