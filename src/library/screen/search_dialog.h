// SZUKAJ_OG, the general search of the registers: the user fills search
// fields in a dialog ("Podaj parametry wyszukiwania.", or "Określ zakres
// wydruku." in report mode) and picks a sort order ("Uporządkowanie ");
// the search (search_conditions.h) picks the best index, seeks, and builds
// a temporary index of the matching records in the chosen sort order.
//
// Search mode: no record - "Brak rekordów spełniających warunki." and the
// dialog again; one record - the result; several - a browse "Wybierz
// pozycję" of the columns (the sort column first), Esc there returns to
// the dialog. The temporary index "$ft" + the seconds of the day + ".ntx"
// is created under a name no other process holds, dropped and erased
// afterwards; the work area's orders are as before and the result is its
// current record (no result: the record stays).
//
// Report mode: the index "szukrob.ntx" stays active for the report and the
// condition description is given back; when another report holds that
// file, "Aby wykonać zestawienie konieczne jest zakończenie innego
// wydruku." and the dialog again.
//
// Copy mode needs a free work area above the used ones ("Brak wolnych
// obszarów roboczych.;Przeprowadzenie wyszukiwania niemożliwe." when there
// is none) and builds on the table itself, as a copy open would be refused
// by the session's own open of the table.
//
// Lookups, for the dialog's time, of a search field without its own: the
// descriptor's value and row blocks in a lookup list (field_lookup.h,
// headed by the descriptor's label); else the browse of the column that
// shows its key expression; else, with the lookup flag, a lookup list of
// the key expression. Needs the console and the current context with
// the work area's table; the fields are the caller's and keep their
// prompts. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "library/screen/list_window.h"
#include "library/screen/search_conditions.h"

namespace gm::screen {

struct SearchDialogCall {
  std::vector<FormField*> fields;
  std::vector<SearchDescriptor> descriptors;
  std::vector<std::string> sortLabels;
  std::vector<std::string> sortKeys;
  std::vector<ListColumn> columns;
  bool reportMode = false;
  bool reportModeGivenFalse = false;  // no result: the first record of the order
  std::optional<console::Rect> resultRect;
  xbase::Value area;                  // alias or number; NIL: the current area
  std::string extraCondition;
  xbase::Value beforeBlock;
  int sortOrder = 1;
  bool copyMode = false;
  bool lookups = false;  // a field without another lookup looks up its key
};

struct SearchDialogResult {
  bool confirmed = false;
  int sortOrder = 1;
  xbase::Value description;  // report mode: text, or an array of lines over 50 characters
};

SearchDialogResult searchDialog(console::Console& console, const SearchDialogCall& call);

}  // namespace gm::screen
