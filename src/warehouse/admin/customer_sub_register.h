// What the per-customer registers share (conversations RO, contact history
// HI, projects PROJ, the NIP check log SNIP and the account check log SBL):
// each is a register of the engine over its table, in the lower part of the
// customer card (list rows 15 to 22, its column heading on row 14, its
// title on the header row), scoped to one customer.
//
// The run opens the customers and the register's table, starts on the
// customer remembered in slot 3 (the current one when the customer table
// was open already; the first when there is none), keeps that customer's
// symbol in R_KLIENT, and on leaving remembers table 33 in slot 1 and the
// symbol in slot 3. PgDn and PgUp step to the next or previous customer
// ("Koniec zbioru." / "Poczatek zbioru." at the ends, the customer then
// stays). The search dialog offers the customer, a date range and (unless
// switched off) a text of the summary. Delete is hidden from users without
// right 2; add, update and delete are hidden from a read-only register.
// "Wydrukuj" prints the customer's records through the register's report
// hooks (sub_register_reports.h) under the default print name, and the
// screen preview shows them, unless the caller gave blocks of its own.
//
// Called by the registers' own files, which give the columns, the form and
// the writes. Needs the console; the session's thread.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/table/table.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"

namespace gm::admin {

inline constexpr int kCustomerTable = 33;
inline constexpr int kListColumn = 2;  // where the heading and the rows begin

// A column of the list, from the list's first column; the text shown is the
// field through the report's cell formatter (a date in the session's format,
// a number right-aligned), a logical as "X" or blank, or `shown` when given.
struct SubColumn {
  const char* field;
  int col;
  int width;
  bool upper = false;
  std::function<std::string(table::Table&)> shown = {};
};

// A column of the printed list: its heading (UTF-8) and its values; the
// report places the columns side by side, so `col` is not used.
struct ReportColumn {
  const char* heading;
  SubColumn column;
};

struct SubRegister {
  const char* starter;     // STDEWIRO ...
  int table;               // catalogue number
  const char* openMode = "";  // "A": made from its descriptor when missing
  const char* suffix;      // the register's suffix, also the table's alias
  const char* title;       // UTF-8; the symbol follows when `titleWithSymbol`
  bool titleWithSymbol = false;
  std::function<std::string()> titleTail = {};  // PL852, after the title
  const char* heading;     // UTF-8, the column heading
  std::vector<SubColumn> columns;
  bool summarySearch = true;  // "Skrócona treść zawiera:" offered
  bool readOnly = false;
  bool groupAction = false;
  const char* condition = nullptr;  // added to the customer's: ".AND. ..."
  const char* memoKey = nullptr;  // UTF-8 label of F2 (TRESCROZMOWY), none when null
  const char* printName = nullptr;  // UTF-8 default print and preview name
  const char* reportTitle = "";     // UTF-8; the symbol follows
  std::vector<ReportColumn> report;
  std::vector<ReportColumn> reportSecondLine;  // printed under `report` for each record, when given
  bool ownPreview = true;           // false: the chooser's standard preview
  bool dateRange = false;           // the print asks " Zakres dat " first
  const char* reportNote = nullptr; // UTF-8, the third title line
  std::function<void()> start = {};  // declares the register's own values before the run
};

// A field of a register's one-row form over the buffer R_<field>, at its
// column of the list; a logical field is a check box.
struct EditedField {
  const char* field;
  int col;
  const char* picture = "";
};

// The buffers from the current record, or for a new one empty: dates
// today, logicals true, numbers 0, texts blank.
void prepareEdited(table::Table& t, std::span<const EditedField> fields, bool adding);
// The form on the row; `adjust` may add a field's check or lookup.
void readEdited(int row, std::span<const EditedField> fields,
                const std::function<void(screen::FormField&, const EditedField&)>& adjust = {});
// The buffers into the locked record with the shown customer, and the user
// as the one who entered (NR_UZYTK) or changed (ZMIENIL) it.
void writeEdited(table::Table& t, std::span<const EditedField> fields, bool adding);
// Sets a field of the record when the table has it.
void setWhenPresent(table::Table& t, const char* field, const xbase::Value& value);

// The card, title and heading again (after the register's mode changed).
void repaintSubRegister(const SubRegister& r);

// The arguments of a starting function: hot keys, print block, preview
// block, no-print flag (the windowed flag is not used: registers run in
// the session's window).
struct SubRegisterStart {
  xbase::Value hotKeys, printBlock, previewBlock;
  bool noPrint = false;
  static SubRegisterStart of(xbase::Args& a);
};

// The register's text of a column on the current record.
std::string columnText(table::Table& t, const SubColumn& column);
// A column's text placed at its column of a line.
void placeColumn(std::string& line, const SubColumn& column, const std::string& text);

// PgDn / PgUp of a per-customer register: the customer table moved to the
// next or previous customer, whose symbol is given; at an end "Koniec
// zbioru." or "Poczatek zbioru." and the customer stays (none is given).
std::optional<std::string> steppedCustomer(bool forward);

// Adds a hot key of the running register (a label of "" lists it nowhere).
void addHotKey(int key, xbase::Value block, const std::string& label);

// The symbol of the customer the register shows (R_KLIENT), trimmed.
std::string shownCustomer();
// The customer table's symbol padded to its field, for the table's keys.
std::string paddedCustomer(const std::string& symbol);

// Runs the register; false when its tables did not open.
bool runSubRegister(const SubRegister& r, const SubRegisterStart& start);

// The customer to start on: the current one of a table opened elsewhere,
// else the one remembered in slot 3, else the first; empty when none.
std::string startingCustomer(table::Table& customers, bool openedHere);

// The register's hooks by name: the painter, the search and the menu state
// of this file, with the given form hooks; and its starting function.
void registerSubRegister(xbase::FunctionTable& table, const SubRegister& r, DictionaryHooks formHooks);

// TRESCROZMOWY(suffix): the memo of the current record of RO, HI or PROJ
// when it belongs to the shown customer ("Nie wprowadzony rekord!"
// otherwise); saved with Ctrl+W, the record's ZMIENIL becomes the user.
void registerNoteMemoFunction(xbase::FunctionTable& table);

}  // namespace gm::admin
