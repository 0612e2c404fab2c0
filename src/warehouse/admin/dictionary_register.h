// The code-table registers (barcodes, substitutes, PKWiU, CN codes, kinds
// of goods, warehouses, operation kinds) on the register engine: each
// gives its hooks as C++ functions, registered under the engine's names
// for its suffix (DS_, US_, GT_, RP_, SP_, KAS_, SZUK, NAG, STR_, GRUP; a
// hook not given does nothing, or allows), and runs its register over its
// table in a box with its title and column heading.
//
// Also the field checks the dictionaries share: a value that must not be
// empty (FNPUSTE) and a key that must not repeat another record's
// (F_DUPSWWKU, F_DUPKODYUE, F_DUPRTOW). Messages go through the dialog
// port. Needs the console; one thread.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "library/screen/form_field.h"
#include "library/screen/list_window.h"
#include "library/screen/search_conditions.h"
#include "platform/console/console.h"
#include "platform/table/table.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

struct DictionaryHooks {
  std::function<void(int row)> paint;                 // DS_: the current record at the row
  std::function<void(bool adding)> prepare;           // US_
  std::function<void(int row, bool adding)> form;     // GT_
  std::function<void(bool adding)> write;             // RP_: into the locked current record
  std::function<bool(bool adding)> check;             // SP_ (true when not given)
  std::function<void()> search;                       // SZUK (nothing when not given)
  std::function<void()> heading;                      // NAG
  std::function<void()> menuState;                    // STR_: entries hidden by rights
  std::function<bool()> deleteCheck;                  // KAS_ (true when not given)
  std::function<void()> group;                        // GRUP (nothing when not given)
};

void registerDictionaryHooks(xbase::FunctionTable& table, const std::string& suffix, DictionaryHooks hooks);

struct DictionaryScreen {
  std::string suffix;
  std::string title;    // PL852, on the header row
  std::string heading;  // PL852, the column heading
  int headingRow = 4;
  int headingCol = 3;
  console::Rect page{5, 1, 22, 78};
  bool clearWorkArea = true;   // rows 2..23 cleared and boxed first
  xbase::Value scopeKey;       // NIL: the whole table
  std::string condition = ".T.";
  bool reuseDeleted = true;
  std::string reportSuffix;    // ZBS, naming the report hooks; empty: the suffix
  int linesPerRecord = 1;
  xbase::Value helpCodes;      // NIL: dictionaryHelpCodes()
  // A register of the customer group: in a window of its own when the
  // session's registers run windowed (FLAGMTEWID).
  bool windowable = false;
};

// The register over the current work area's table.
void runDictionaryRegister(console::Console& console, const DictionaryScreen& screen);

// The ten help codes of the dictionaries' registers.
xbase::Value dictionaryHelpCodes();

// FNPUSTE: "Pole nie może być puste" for an empty value.
bool notEmpty(const xbase::Value& value);
// F_DUP...: the key sought in the order of the table is not another
// record's (any record's while adding); the message ("Duplikat", PL852)
// otherwise. The record is given back.
bool uniqueKey(table::Table& table, int order, std::string_view key, bool adding,
               std::string_view message = "Duplikat");

// The width of a field of the table (0 when it has none).
int fieldWidth(const table::Table& table, std::string_view field);

// Writes a text at a place of the screen in the current colour.
void writeAt(int row, int col, std::string_view text);

// The search of a code dictionary: a dialog of the code and the
// description (and a check box of a logical field, when given), sought by
// them, listed by code.
struct CodeSearch {
  std::string alias;          // "KODYUE"
  std::string codeField;      // "KODCN"
  std::string codeLabel;      // the sort label and column heading
  std::string codePicture;    // "@X"
  int codeWidth = 0;
  std::string codePrompt;     // PL852, padded to the description prompt
  std::string descriptionPrompt;
  int descriptionWidth = 0;
  std::string descriptionColumn;  // the column's expression
  struct Flag {
    std::string prompt;  // PL852
    std::string field;   // empty: no check box
  } flag;
};
void searchCodes(const CodeSearch& search);

// The search of a register's table by several fields, one a row of the
// dialog from (0, `col`), each with its descriptor; listed by the columns.
struct SearchField {
  std::string prompt;  // PL852
  std::string name;
  int width = 0;
  std::string picture;
  screen::SearchDescriptor descriptor;
  xbase::Value initial;  // NIL: `width` blanks
  std::function<void(screen::FormField&, bool asDefault)> lookup = {};
  bool checkBox = false;  // a check box over a logical (initially unchecked)
};
struct TableSearch {
  std::string alias;
  int col = 0;
  std::vector<SearchField> fields;
  std::vector<std::string> sortLabels;
  std::vector<std::string> sortKeys;
  std::vector<screen::ListColumn> columns;
};
void searchTable(const TableSearch& search);

// The register is adding (its action letter F is "D").
bool registerAdding();

// Hides the register's menu entries (numbers as in register_protocol.h).
void hideRegisterEntries(std::initializer_list<int> entries);

// FNPUSTE, F_DUPSWWKU, F_DUPKODYUE, F_DUPRTOW.
void registerDictionaryCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
