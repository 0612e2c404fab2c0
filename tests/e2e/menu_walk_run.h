// One run of the menu walk, in a child process of its own so that a crash
// is a finding and not the end of the walk: the login, the items of a path
// chosen menu by menu, the keys of the visit, then (for a form the keys
// open) each field in turn, and whatever is open is left by Esc as the
// user leaves it, down to the end-of-work question, answered yes.
//
// A run's faults: a screen showing "Undefined function" or "Funkcja
// niedostępna w tej wersji programu.", drawing lost past the screen's 80
// columns or 25 rows, Esc that no longer leaves, a new row in the error
// log; its status is that of the program, or 128 + the signal that ended
// it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "entry_session.h"
#include "form_fill.h"

namespace gm::e2e {

// How the visit walks a form its keys open before leaving it.
enum class FormWalk {
  None,
  // Each field: Tab, Esc out of what Tab opened, Down to the next; then
  // Ctrl+Home, Ctrl+End, Ctrl+PgUp and Ctrl+PgDn; then Esc, the question
  // it asks answered with its proposed answer first, or with the other
  // one first.
  ProposedAnswer,
  OtherAnswer,
  // Each field filled with a plausible value and Enter, the last one's
  // Enter ending the form for the program to save (form_fill.h); then Esc
  // as ever.
  Fill,
  // Each field of a search form given the value sought, the others passed
  // by Enter, PgDn after the last value; where a list of what was found
  // then shows, Enter on its entry highlighted. The register must then
  // stand on the record sought (SoughtRecord).
  Search,
};

// The record a search looks for: the value of each field of the search
// form that asks for it (by the field's variable, PL852; the forms of
// the register's two lookup systems name their fields apart), how many
// values one form takes, and a text of the record the register shows
// (UTF-8): on the line highlighted in a register of lines, anywhere in a
// register that shows one record, a card.
struct SoughtRecord {
  std::map<std::string, std::string> typed;
  std::size_t values = 0;
  std::string shown;
  bool onALine = true;
};

struct Visit {
  std::vector<std::string> path;  // the items chosen, menu by menu (none: the first menu)
  std::vector<int> keys;          // pressed after the path
  std::vector<std::string> names;  // of the keys, as shown
  FormWalk form = FormWalk::None;
  PlausibleValues values;  // what a form walked by Fill gets
  int forms = 1;           // how many a Fill walk fills, each opened by the one before as it ends
  SoughtRecord sought;     // what a Search walk looks for
};

// The line of a run's report that tells how many fields of its form it
// walked, then the number.
inline constexpr const char* kFieldsWalked = "fields walked: ";
// The line of a run's report that tells a Search walk found its record,
// then the screen's row it stands on.
inline constexpr const char* kFoundOnRow = "found on row ";

struct Outcome {
  int status = -1;      // the exit status, or 128 + the signal
  std::string screen;   // the screen the path and keys led to
  std::string report;   // the faults seen, each on a line starting "FAULT"
};

Outcome inChild(const Installation& installation, const std::vector<std::string>& arguments, const std::string& user,
                const Visit& visit);

// "gm <arguments>, <user> <item> Enter ... <keys>" for the walk's output.
std::string shown(const std::vector<std::string>& arguments, const std::string& user, const Visit& visit);

}  // namespace gm::e2e
