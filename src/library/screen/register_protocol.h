// The register protocol: how a register (a browse-and-edit screen of one
// table) is built on the register engine (register_engine.h). A register is
// a suffix and a set of hook functions registered by name in the function
// table; the engine owns the page, the highlighted record, the scope, the
// locks, the change register and the order of the calls.
//
// Hooks by name: a fixed prefix followed by the register's suffix `NT`, in
// upper case ("DS_KD", "SZUKKD" for suffix "KD"). Each is called as
//   HOOK(a, b, c, @context)
// with the register context, by reference, as fourth argument (what it
// holds is the registers' own business; it is NIL when a register starts
// and the outer register's value again when a nested one ends). A hook the
// reachable actions call must exist: a missing one is the "undefined
// function" error for the session's error handler.
//
//  slot prefix  when                               a, b, c                          result
//   1   Ds_     paint one record at a screen row   row; "S" page, "Z" highlight     -
//                                                  on/off, "D" just added;
//                                                  highlighted
//   2   Szuk    Szukaj (unless SZUK exists)        row of the record; "S"           -
//   3   grup    Grupa                              -                                -
//   4   nag     at start, and whenever the         -                                -
//               highlight finds no record
//   5   Str_    menu state                         "M" at start; "S" on F10         -
//   6   Rp_     write the buffers into the         "D" add, "A" update              -
//               current, locked record
//   7   Us_     prepare the buffers                "D" new record, "A" current      -
//   8   Gt_     show and read the form             row; "D" or "A"                  - (the last key counts)
//   9   Sp_     check the buffers                  "D" or "A"                       .T. accepts
//  10   Kas_    check before deleting              row; "K"                         .T. allows
//
// Rows are screen rows; a row hook paints right of the pointer column X_KP
// in the console's current colour (the highlight colour C_1 while WS_WYS is
// true). Edit buffers are variables the register declares before the call
// (by convention R_ + field name), filled by Us_, read by Gt_, checked by
// Sp_ and written by Rp_.
//
// Private variables every hook sees (and every function a hook calls):
//   the parameters  X_WP X_KP X_WK X_KK (page rectangle; X_KK+1 holds the
//                   scroll marks), SELS (work area), S_F (scope key), E_F
//                   (scope condition), NT (suffix), RECAL (reuse deleted
//                   records), FUNC_C (action take-over expression), X_LIN
//                   (screen lines per record), EWGRHELP (help codes);
//   the page        X_IL (records per page), X_WKL (last row used), PR (row
//                   of the current record, from 0), IL_REK (1 when the page
//                   shows a record), PEL_STR (filled rows), WS_WYS (painting
//                   the highlight);
//   the menu        F (action letter: " " SNPDAKGWF), MW_K (chosen entry,
//                   1..10, 0 Esc), MW_POCZ, MW_ODST, WSK_REPL (the action
//                   wrote a record), WSK_KON (a key handler sets it .F. to
//                   skip the chosen action once), AM_P (the ten hook names),
//                   AM_K (the ten labels; 0 hides an entry);
//   during actions  NUREK (add: the record shown at the end), EKR_PW (print:
//                   the saved screen); BLAD is set to 0 before every form.
// Switches a register may declare before the call (existence or type
// counts): SZUK, PGDN, PGUP, PGDNUP (block), DOPI, FUNSPECX (block or
// array of {label, block[, right]}), GO_TOP (.F.: start at the current
// record at row PR).
//
// Global hooks of fixed names, defined by the module (routed by the session
// mode): STARTEWID(@context) at start, STARTFUN(letter) before and
// ENDFUN(letter) after each action (STARTFUN may set MW_K to run another
// entry instead), PGDN_UP(letter), SZUK_EW(), FUNSPEC(),
// TABKLAW(procedure, line, variable) on Tab, Ctrl+F1 and Alt+F1 inside the
// forms, LOCALSET()/LOCALUNSET() with the navigation keys outside a group.
// "Zakończ" and Esc end the register at once: paired start and end hooks
// must not rely on ENDFUN.
//
// Rights: the engine hides Dopisz, Aktualizuj and Kasuj from users without
// USER_RIGHT(4), but a special function or hot key can still reach code
// that writes: hooks that write check USER_RIGHT themselves where it
// matters. An edited record stays locked from before the form until it is
// written or the form is left with Esc.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/xbase/value.h"

namespace gm::screen {

enum class Hook { Paint = 1, Search, Group, Empty, MenuState, Write, Prepare, Form, Check, DeleteCheck };

inline constexpr std::array<std::string_view, 10> kHookPrefixes = {"Ds_", "Szuk", "grup", "nag", "Str_",
                                                                   "Rp_", "Us_",  "Gt_",  "Sp_", "Kas_"};

inline constexpr std::array<std::string_view, 10> kDefaultHelpCodes = {
    "_L_SZUKAJ", "_L_NASTĘPN", "_L_POPRZED", "_L_DOPISZ", "_L_AKTUALI",
    "_L_KASUJ",  "_L_GRUPA",   "_L_WYDRUKU", "_L_F-SPEC", "_L_ZAKOŃCZ"};  // UTF-8, converted once

// The menu entries; their order is the entry number MW_K.
inline constexpr std::array<std::string_view, 10> kMenuLabels = {"Szukaj", "Następny", "Poprzedni", "Dopisz",
                                                                 "Aktualizuj", "Kasuj",    "Grupa",     "Wydrukuj",
                                                                 "F-spec",     "Zakończ"};  // UTF-8

namespace entry {
inline constexpr int Search = 1, Next = 2, Previous = 3, Add = 4, Update = 5, Delete = 6, Group = 7, Print = 8,
                     Special = 9, End = 10;
}

// The name of a hook: the prefix and the suffix, upper case.
std::string hookName(Hook hook, std::string_view suffix);

// The arguments of EWIDENGR, as the C++ callers give them. Each becomes a
// private variable of its name and is normalised as the engine reads it.
struct RegisterCall {
  int top = 0;                 // X_WP
  int left = 0;                // X_KP
  int bottom = 0;              // X_WK
  int right = 0;               // X_KK
  xbase::Value area;           // SELS: alias text or number
  xbase::Value scopeKey;       // S_F: NIL/empty, text (sought) or block (key prefix)
  xbase::Value condition;      // E_F: expression text; not logical -> ".T."
  std::string suffix;          // NT
  xbase::Value reuseDeleted;   // RECAL: only .F. appends always
  xbase::Value takeOver;       // FUNC_C: expression text
  xbase::Value linesPerRecord;  // X_LIN: at least 1
  xbase::Value helpCodes;      // EWGRHELP: ten topics, or empty for the defaults
};

}  // namespace gm::screen
