// The document register's switches: the kind shown (ZMIEN_DK, F4, from a
// box of the enabled kinds headed by "Wszystkie dokumenty") and the set
// shown (ZMIEN_ZB, F8, working or approved, for users with level 4 outside
// the archive). Either way the running register - header or positions -
// shows its new scope from the top, with the frame title, status and menu
// of the new kind or set. With archiving on (MEMARCH "T") the approved set
// switches to the archive of approved documents and back (SF8_ARCH,
// Shift+F8, level 4).
//
// A set whose tables cannot be opened leaves the register on the set it
// showed. Need the register's tables and privates (REJESTR); one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

// The session value that sends the register's next search to SZUK_EW_O
// (the engine's SZUK): set by a switch, released when that search ran.
inline constexpr const char* kSwitchSearch = "SZUK";

// ZMIEN_DK: false when the kind stays (Esc, or the kind shown chosen). A
// change to or from all kinds keeps the current header when it stays in
// scope and queues the search that draws the menu for it.
bool changeShownKind();
// ZMIEN_ZB: false when the set stays; otherwise the search that switches
// the set, under "Proszę czekać trwa zmiana zbiorów", is queued.
bool changeShownSet();
// SZUK_EW_O: after a change of kind or the archive switched, the menu of
// what is shown; after a change of set, the set switched and its tables
// opened again.
void endSwitchSearch();
// SF8_ARCH: false when the register stays where it was; otherwise the
// search that draws the menu of the archive (or of the approved set) is
// queued.
bool switchArchive();

// ZMIEN_DK, ZMIEN_ZB, SF8_ARCH.
void registerRegisterSwitches(xbase::FunctionTable& table);

}  // namespace gm::documents
