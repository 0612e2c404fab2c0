/*
 * Checks operation codes typed into a document's header or position, and lists the entries to
 * choose from. Everything rests on one order of the operation kinds table, keyed by kind, sign and
 * code: kindAndSign builds the start of the key, findEntry or pickOperation finds the entry, and
 * fill copies its code and accounts into the header or position variables. An unknown code is
 * refused in the header, while in a position a user with the right may append it through addEntry.
 * If the table cannot be used or lacks that order, the checks accept the code and the lists return
 * nothing.
 */
#include "warehouse/documents/lookups/operation_kind_checks.h"

#include <memory>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/orders_kept.h"
#include "library/catalogue/table_records.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/pick_list.h"
#include "platform/console/get.h"
#include "platform/xbase/functions.h"
#include "warehouse/documents/entry_form.h"
#include "warehouse/documents/header_checks.h"
#include "warehouse/documents/operation_kinds.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

// Number of the order sought by kind, sign and code. Each function that opens the table compares
// orderCount() with it before using the order.
constexpr int kKindSignCode = 2;

using OperationRow = OperationKindRow;

// The document's kind and sign as the table keys them (" " for PC).
std::string kindAndSign() {
  // Kind takes two characters and sign one, so the key is three long; addEntry cuts it apart again
  // at these places.
  const std::string kind = padded(trimmedValue("TYP_DOK"), 2);
  return kind + (kind == "PC" ? std::string(" ") : padded(textValue("R_PRZYROZ"), 1));
}

void fill(const OperationRow& row, bool header) {
  setValue(header ? "R_RODZOPN" : "R_RODZOP", Value(row.code));
  setValue(header ? "R_KONTOPRZEN" : "R_KONTOPRZEC", Value(row.counterAccount));
  setValue(header ? "R_KONTO4N" : "R_KONTO4", Value(row.classFourAccount));
}

// The whole key is compared again after the seek, so a record that merely begins with it does not
// count: "PC 1" landing on "PC 12" gives none. Blanks at the end make no difference.
std::optional<OperationRow> findEntry(catalogue::TableRecords<OperationRow>& rows, const std::string& key) {
  const auto found = rows.seek(kKindSignCode, key);
  if (!found || trimmed(found->record.kind + found->record.sign + found->record.code) != trimmed(key)) return std::nullopt;
  return found->record;
}

// "Dopisanie rodzaju operacji ": the new entry appended; its accounts into
// the position.
bool addEntry(catalogue::TableRecords<OperationRow>& rows, const std::string& code) {
  console::Console* console = console::currentConsole();
  if (!console) return false;
  const std::string key = kindAndSign();
  // Blanks of the field's full width give each input its room. The form fields are bound to these
  // variables, which must therefore outlive the dialog.
  Value counter(std::string(rows.width("KONTOPRZEC"), ' ')), fourth(std::string(rows.width("KONTO4"), ' '));
  Value description(std::string(rows.width("UWAGI"), ' ')), mark("T");
  // The default mark is asked for only while no entry of this kind and sign holds it; otherwise
  // the new entry is stored with "N".
  const bool askMark = defaultMarkFree(key, false);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto field = [&fields](Value& v, int row, const char* prompt, const char* picture) {
    const std::string label = polish(prompt);
    fields.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        row, 0, console::bindTo(v), "OPDOP", picture)));
    fields.back()->prompt = label;
  };
  field(counter, 0, "konto przeciwstawne:", "@!");
  field(fourth, 1, "         konto 4-ki:", "@!");
  field(description, 2, "              opis :", "");
  if (askMark) {
    field(mark, 3, "           Domyślny:", "!");
    // "N" passes at once. "T" is looked up in the table again, this time with a message, since the
    // mark may have been taken after the form opened. Anything else, blank included, is refused.
    fields.back()->get->setValid([key](console::Get& get) {
      const std::string answer = trimmed(get.value().strOr(""));
      return answer == "N" || (answer == "T" && defaultMarkFree(key, true));
    });
  }
  // The dialog gets plain pointers; `fields` keeps ownership and has to stay alive until it
  // returns.
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::formDialog(*console, polish("Dopisanie rodzaju operacji ") + code, pointers, {}) == 0) return false;
  const OperationRow row{key.substr(0, 2), key.substr(2, 1), code, std::string(counter.strOr("")),
                         std::string(fourth.strOr("")), std::string(description.strOr("")),
                         askMark ? trimmed(mark.strOr("N")) : std::string("N")};
  const auto recno = rows.append(row);
  if (!recno) return false;
  // Committed before the unlock, so the entry is written out by the time others can lock it.
  rows.table().commit();
  rows.table().unlockRecord(*recno);
  fill(row, false);
  return true;
}

// A code to check: with MEMOP "T", one given (no code is accepted).
bool codeToCheck(std::string_view buffer) { return switchOn("MEMOP") && !trimmedValue(buffer).empty(); }

// F_RODZOP: the position's code; the accounts taken shown in their fields
// when `showAccounts`.
bool checkPositionKind(bool showAccounts) {
  if (!codeToCheck("R_RODZOP")) return true;
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCode) return true;
  catalogue::OrdersKept orders(*use);
  catalogue::TableRecords<OperationRow> rows(*use);
  const std::string code = textValue("R_RODZOP");
  if (const auto found = findEntry(rows, kindAndSign() + code)) {
    // Accounts are refilled only when the code differs from ZAPROP. With "01" in both, accounts
    // changed by hand stay; with "02" typed they are replaced by the entry's.
    if (trimmed(found->code) != trimmed(textValue("ZAPROP"))) fill(*found, false);
    if (showAccounts)
      for (const char* account : {"R_KONTOPRZEC", "R_KONTO4"}) showBuffer(account);
    return true;
  }
  if (!userHasRight(1)) return refuse(polish("Brak takiego kodu operacji!"));
  // Only the first answer, TAK, goes on to the form; NIE or leaving the question keeps the code
  // refused.
  if (catalogue::ask(polish("Brak takiego kodu operacji. Czy chcesz dopisac? "), {"TAK", "NIE"}) != 1) return false;
  return addEntry(rows, code);
}

// F_RODZOPN: the header's default code.
bool checkHeaderKind() {
  if (!codeToCheck("R_RODZOPN")) return true;
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCode) return true;
  catalogue::OrdersKept orders(*use);
  catalogue::TableRecords<OperationRow> rows(*use);
  const auto found = findEntry(rows, kindAndSign() + textValue("R_RODZOPN"));
  if (!found) return refuse(polish("Brak takiego kodu operacji!"));
  // Unlike the position's check, this overwrites the header's accounts each time a code is found.
  fill(*found, true);
  return true;
}

}  // namespace

// Goes through the entries under the given kind and sign until one is marked "T". A table that
// cannot be used counts as free; `tell` decides whether the user sees a message.
bool defaultMarkFree(std::string_view key, bool tell) {
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCode) return true;
  catalogue::OrdersKept orders(*use);
  catalogue::TableRecords<OperationRow> rows(*use);
  for (const auto& held : rows.every(kKindSignCode, std::string(key)))
    if (held.record.isDefault == "T") {
      if (tell) catalogue::ask(polish("Już wybrano domyślny rodzaj operacji!"), {});
      return false;
    }
  return true;
}

namespace {

// The entries whose kind + sign + code begin with the prefix, in a list
// under the heading; the chosen one, none after Esc.
std::optional<OperationRow> pickOperation(const std::string& prefix, const std::string& heading) {
  console::Console* console = console::currentConsole();
  if (!console || !switchOn("MEMOP")) return std::nullopt;
  catalogue::TableUse use(kOperationKindsTable, "");
  if (!use || use->orderCount() < kKindSignCode) return std::nullopt;
  table::Table& t = *use;
  catalogue::OrdersKept orders(t);
  catalogue::RecordMap<OperationRow> map(t.layout());
  // The order is set before the scope is made, because the prefix is matched against that order's
  // key.
  t.setOrder(kKindSignCode);
  screen::RecordScope scope(t, prefix);
  screen::PickListOptions options;
  options.rect = console::Rect{13, 1, 22, 77};
  options.heading = polish(heading);
  options.paint = [&](int row, char, bool highlighted) {
    const OperationRow r = map.read(t);
    // Descriptions are cut to 24 characters to hold the columns in line, and the row to 72, which
    // from column 4 ends at 75, inside the frame's right edge at 77.
    console->screen().write(row, 4,
                            padded(r.code + " " + r.counterAccount + " " + r.classFourAccount + " " +
                                       r.description.substr(0, std::min<std::size_t>(24, r.description.size())) +
                                       " " + r.isDefault, 72).substr(0, 72),
                            screen::roleAttr(highlighted ? screen::role::Highlighted : screen::role::Normal));
  };
  if (screen::pickList(*console, scope, options) != 1) return std::nullopt;
  // Reads the record the list was left on, so it must happen while the scope and the table are
  // still held.
  return map.read(t);
}

}  // namespace

void operationKindList(bool header) {
  if (const auto chosen =
          pickOperation(kindAndSign(), "    Kod  Konto przeciw.  Konto 4-ki    Opis operacji           Domyślny"))
    fill(*chosen, header);
}

std::optional<std::string> reportOperationList() {
  const std::string kind = textValue("F_RODZD");
  // A blank kind gives an empty prefix, which lists the entries of all kinds and signs. The chosen
  // code is returned and no document variable changes.
  const std::string prefix = trimmed(kind).empty() ? std::string() : padded(kind, 2) + padded(textValue("F_PRZ"), 1);
  const auto chosen =
      pickOperation(prefix, "      Kod  Konto przeciw.  Konto 4-ki    Opis operacji           Domyślny");
  if (!chosen) return std::nullopt;
  return chosen->code;
}

void registerOperationKindFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("TAB_RODZOP", [](Args& a) {
    // Any name other than R_RODZOPN, or none, fills the position's variables.
    operationKindList(xbase::upperName(std::string(a[0].strOr(""))) == "R_RODZOPN");
    return Value();
  }, Reach::Program);
  table.add("F_RODZOP", [](Args& a) { return Value(checkPositionKind(a[0].logicalOr(true))); }, Reach::Program);
  table.add("F_RODZOPN", [](Args&) { return Value(checkHeaderKind()); }, Reach::Program);
  table.add("F_WSK", [](Args& a) { return Value(defaultMarkFree(a[0].strOr(""), a[1].logicalOr(true))); },
            Reach::Program);
}

}  // namespace gm::documents
