// The data change register: an audit trail of the records added, changed
// and deleted through the registers and of some other writes, kept as rows
// of "REJZMIA.dbf" in the installation directory (alias RZ, no index):
// which table and record, which field, the value before and after, the
// date, time and user. The register is active for a session when the table
// exists at session start (ZMIAINI); the lists "listaZbD.txt" (adding),
// "listaZbA.txt" (updating) and "listaZbK.txt" (deleting) name the
// monitored tables (empty or missing: every table; a name counts when it
// occurs anywhere in the list's text).
//
// Around a register's write (register engine, library/screen):
//   add     start(snapshot, 'D') ... record({}, 'D')
//   update  start(before, 'A'); write hook; end(before, changes); record(changes, 'A')
//   delete  record({}, 'K') before the record is blanked
// all while the changed record is still locked, so the row describes this
// session's record and not what another workstation wrote after the unlock.
//
// Never recorded: work areas above 501 (report work tables), the users and
// password tables and fields that look like credentials, whatever the
// lists say. A row that cannot be written (the table cannot be opened, an
// append fails) is reported through the failure report the session
// installs (the error log), since the change it describes stands.
//
// Kept per session as a context extension; acts on the current context's
// work areas (the current area is the changed table). Not thread-safe.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::changes {

inline constexpr const char* kChangeTable = "REJZMIA.dbf";
inline constexpr int kLastRecordedArea = 501;

struct FieldChange {
  std::string field;  // POLE: a field name or an event ("DOPISANO", "SKASOWANO" ...)
  xbase::Value before;
  xbase::Value after;
};
using ChangeList = std::vector<FieldChange>;

// The field values of a record before a change; none when the table is
// not monitored for the operation.
using Snapshot = std::optional<xbase::ValueList>;

// Where the rows of one operation point (ZAPRZ's arguments).
struct RowKey {
  std::string table;     // NAZWAZB
  std::string symbol;    // SYMBOL
  std::string warehouse;  // MAG
  std::string position;  // POZYCJA
  std::string info;      // INFO
  double recno = 0;      // NRREK
};

class ChangeRegister {
 public:
  explicit ChangeRegister(xbase::Context&) {}

  // ZMIAINI: active when the table exists in the installation directory;
  // reads the three lists. Returns the active flag.
  bool initialise();
  bool active() const { return active_; }
  // The session user's number as the rows carry it (two characters).
  void setUser(std::string number) { user_ = std::move(number); }
  void setFailureReport(std::function<void(const std::string&)> report) { failureReport_ = std::move(report); }

  // Whether a table (file name in lower case without ".dbf") is monitored
  // for an operation 'D', 'A' or 'K'.
  bool monitored(std::string_view table, char operation) const;

  // REJZMIA_START: false when inactive or the current area is above 501;
  // otherwise the snapshot of the current record when its table is
  // monitored for the operation.
  bool start(Snapshot& snapshot, char operation);
  // REJZMIA_END: every field whose value differs from the snapshot.
  bool end(const Snapshot& before, ChangeList& changes);
  // REJZMIA_ZAP: the rows of one operation on the current record.
  void record(const ChangeList& changes, char operation);
  // The same operation with the rows a register gives for it (its own
  // field names, its own row for an add or a delete) in place of the
  // rows record() would write; nothing when the list is empty.
  void recordRows(const ChangeList& rows, char operation);
  // ZAPRZ: one row per change, with the date, time and user.
  void append(const ChangeList& changes, const RowKey& key);
  // REJMEMO: a memo of a customer (area 33), conversation (34), history
  // (35) or product history note (89) about to be replaced by `text`.
  void recordMemo(int area, const std::string& text);

 private:
  void reportFailure(const std::string& what) const;

  bool active_ = false;
  std::string lists_[3];  // adding, updating, deleting
  std::string user_ = " 0";
  std::function<void(const std::string&)> failureReport_;
};

ChangeRegister& changeRegister();

// The change table's file in the installation directory (Linux path).
std::string changeTablePath();

// Opens the change table in the work area under the alias RZ, upgrading it
// to its field list, without messages; false when it cannot be opened.
bool openChangeTable(int area);
// Creates the empty change table, which switches the register on for the
// sessions that start afterwards; false when it cannot be made.
bool createChangeTable();

// Change lists as the program functions pass them: arrays of {field,
// before, after}; rows that are no such array are left out.
xbase::Value changesValue(const ChangeList& changes);
ChangeList changesFrom(const xbase::Value& value);

// A value as the rows hold it: text as it is, numbers as 15 characters
// with 4 decimals, dates as date text, logicals "T" or "N", else empty.
std::string rowText(const xbase::Value& value);

}  // namespace gm::changes
