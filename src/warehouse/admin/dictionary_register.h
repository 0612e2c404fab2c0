// The one-line registers of the product dictionaries (barcodes,
// substitutes, PKWiU, CN codes, kinds of goods) on the register engine:
// each dictionary gives its hooks as C++ functions, registered under the
// engine's names for its suffix (DS_, US_, GT_, RP_, SP_, KAS_, SZUK, the
// rest doing nothing), and runs its register over its table in a box
// with its title and column heading.
//
// Also the field checks the dictionaries share: a value that must not be
// empty (FNPUSTE) and a key that must not repeat another record's
// (F_DUPSWWKU, F_DUPKODYUE, F_DUPRTOW). Messages go through the dialog
// port. Needs the console; one thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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
};

// The register over the current work area's table.
void runDictionaryRegister(console::Console& console, const DictionaryScreen& screen);

// The ten help codes of the dictionaries' registers.
xbase::Value dictionaryHelpCodes();

// FNPUSTE: "Pole nie może być puste" for an empty value.
bool notEmpty(const xbase::Value& value);
// F_DUP...: the key sought in the order of the table is not another
// record's (any record's while adding); "Duplikat" otherwise. The record
// is given back.
bool uniqueKey(table::Table& table, int order, std::string_view key, bool adding);

// Writes a text at a place of the screen in the current colour.
void writeAt(int row, int col, std::string_view text);

// The search of a code dictionary: a dialog of the code and the
// description, sought by either, listed by code.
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
};
void searchCodes(const CodeSearch& search);

// The register is adding (its action letter F is "D").
bool registerAdding();

// FNPUSTE, F_DUPSWWKU, F_DUPKODYUE, F_DUPRTOW.
void registerDictionaryCheckFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
