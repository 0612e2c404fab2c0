// Reading the users table (catalogue number 3, "UZYTK.DBF" of the
// installation directory) for the login and the user getters: opening it
// (OPENUSER), the session record of the current row, and the searches by
// identifier (whole table, exact) and by number (active users only).
//
// Acts on the current context's work areas; searches leave the area's
// record where they found it. Not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "library/session/session_user.h"

namespace gm::table {
class Table;
}

namespace gm::session {

inline constexpr int kUsersTable = 3;
inline constexpr const char* kUsersTableFile = "UZYTK.DBF";

// Whether the installation directory (a host path ending in "/") holds the
// users table: without it nobody can log in, so it marks an installation.
bool holdsUsersTable(const std::string& installDirectory);

// The users table, opened when it is not; nullptr when it cannot be.
table::Table* openUsersTable();

// The session record of the table's current row (stage and record number
// included).
SessionUserRecord userOfCurrentRow(table::Table& users);

// The record number of the undeleted user whose trimmed identifier is
// exactly `identifier`; none when there is none.
std::optional<std::uint32_t> findUserRecord(table::Table& users, std::string_view identifier);

// The active user of the number (compared right-aligned in two places);
// none when unknown or the table cannot be opened.
std::optional<SessionUserRecord> findActiveUser(std::string_view number);

// The number right-aligned in two places, as NR_UZYTK holds it.
std::string userNumberText(std::string_view number);

}  // namespace gm::session
