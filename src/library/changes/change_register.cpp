#include "library/changes/change_register.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/field_pattern_builders.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/system_tables.h"
#include "library/changes/record_identity.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/operators.h"

namespace gm::changes {

namespace {

using xbase::Value;

constexpr std::array<const char*, 3> kListFiles = {"listaZbD.txt", "listaZbA.txt", "listaZbK.txt"};
constexpr std::size_t kListBytes = 1000;
// Tables holding logins and password checks are never recorded.
constexpr std::array<std::string_view, 3> kCredentialTables = {"uzytk", "uzytkp", "uzpsswd"};

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

std::string installFile(std::string_view name) {
  std::string directory = catalogue::installDirectory();
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return native::resolveCaseInsensitive(directory + std::string(name));
}

// The first bytes of a list without its line end, trimmed; "" when the
// file is missing.
std::string readList(std::string_view name) {
  native::File file;
  if (!native::File::open(installFile(name), native::File::Access::ReadOnly, native::File::Share::Unlocked, file).ok())
    return {};
  std::string text(kListBytes, '\0');
  std::size_t got = 0;
  if (!file.readAt(0, text.data(), text.size(), got).ok()) return {};
  text.resize(got);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : codepage::lower(text.substr(first));
}

int operationIndex(char operation) { return operation == 'D' ? 0 : operation == 'A' ? 1 : 2; }

// Field names that look like they hold a password or another credential.
bool credentialField(std::string_view name) {
  const std::string upper = codepage::upper(name);
  for (const std::string_view part : {"HASLO", "PASSW", "PSSWD", "TOKEN", "SECRET"})
    if (upper.find(part) != std::string::npos) return true;
  return false;
}

std::string tableName(const table::Table& table) {
  std::string name = table.path();
  name.erase(0, name.find_last_of('/') + 1);
  if (const auto dot = name.find_last_of('.'); dot != std::string::npos) name.erase(dot);
  return codepage::lower(name);
}

// Older change tables numbered their users in a numeric UZYTK: the number
// becomes the two-character user number the session writes.
Value userFromOldField() {
  const Value number = catalogue::currentFieldValue("UZYTK");
  return number.isNumber() ? Value(xbase::formatNumber(number.num(), 2, 0)) : Value("");
}

std::vector<catalogue::FieldPattern> changeTableFields() {
  using namespace catalogue;
  return {charField("NAZWAZB", 8),  charField("SYMBOL", 20),  charField("MAG", 3),
          charField("POZYCJA", 5),  dateField("DATA_ZM"),     charField("GODZ_ZM", 8),
          charField("UZYTKC", 2, catalogue::nativeBlock(userFromOldField)),
          charField("POLE", 20),    charField("INFO", 40),    charField("PRZED", 40),
          charField("PO", 40),      numField("NRREK", 8)};
}

void setText(table::Table& table, std::string_view field, const std::string& text) {
  const int index = table.layout().find(field);
  if (index < 0) return;
  table.setField(index, Value(text.substr(0, static_cast<std::size_t>(table.layout().field(index).width))));
}

bool currentAreaRecorded() {
  const int area = areas().current();
  return area >= 1 && area <= kLastRecordedArea && areas().currentTable() != nullptr;
}

}  // namespace

ChangeRegister& changeRegister() { return xbase::context().extension<ChangeRegister>(); }

std::string changeTablePath() { return installFile(kChangeTable); }

std::string rowText(const Value& value) {
  if (value.isText()) return value.str();
  if (value.isNumber()) return xbase::formatNumber(value.num(), 15, 4);
  if (value.isDate()) return xbase::formatDate(value.date(), xbase::context().settings.dateFormat);
  if (value.isLogical()) return value.logical() ? "T" : "N";
  return {};
}

namespace {

bool openInMode(int area, std::string_view mode) {
  if (area <= 0) return false;
  catalogue::TableDescriptor descriptor = catalogue::adHocTable(
      area, "RZ", std::string(catalogue::kInstallDirectoryVariable), kChangeTable, std::nullopt, std::nullopt, {},
      changeTableFields());
  descriptor.defaultDirectory = catalogue::kInstallDirectory;
  return catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), mode);
}

}  // namespace

bool openChangeTable(int area) { return openInMode(area, "EP") && areas().table(area) != nullptr; }

bool createChangeTable() {
  const table::SavedAreaState caller(areas());
  return openInMode(areas().firstFree(), "EPAC") && native::fileExists(changeTablePath());
}

bool ChangeRegister::initialise() {
  active_ = native::fileExists(changeTablePath());
  for (std::size_t i = 0; i < kListFiles.size(); ++i) lists_[i] = active_ ? readList(kListFiles[i]) : std::string();
  return active_;
}

bool ChangeRegister::monitored(std::string_view table, char operation) const {
  if (std::find(kCredentialTables.begin(), kCredentialTables.end(), table) != kCredentialTables.end()) return false;
  const std::string& list = lists_[operationIndex(operation)];
  return list.empty() || list.find(codepage::lower(table)) != std::string::npos;
}

bool ChangeRegister::start(Snapshot& snapshot, char operation) {
  if (!active_ || !currentAreaRecorded()) return false;
  table::Table& table = *areas().currentTable();
  snapshot.reset();
  if (!monitored(tableName(table), operation)) return true;
  xbase::ValueList values;
  for (int i = 0; i < table.layout().fieldCount(); ++i) values.push_back(table.field(i));
  snapshot = std::move(values);
  return true;
}

bool ChangeRegister::end(const Snapshot& before, ChangeList& changes) {
  if (!active_) return false;
  table::Table* table = areas().currentTable();
  if (!before || table == nullptr) return true;
  const xbase::SettingSaver<bool> exact(xbase::context().settings.exact, true);
  for (int i = 0; i < table->layout().fieldCount() && i < static_cast<int>(before->size()); ++i) {
    const std::string& name = table->layout().field(i).name;
    const Value& old = (*before)[static_cast<std::size_t>(i)];
    const Value now = table->field(i);
    if (credentialField(name) || (old.kind() == now.kind() && xbase::opExactEqual(old, now))) continue;
    changes.push_back({name, old, now});
  }
  return true;
}

void ChangeRegister::record(const ChangeList& changes, char operation) {
  if (operation == 'A') {
    recordRows(changes, operation);
    return;
  }
  if (!active_ || !currentAreaRecorded()) return;
  table::Table& table = *areas().currentTable();
  const RecordIdentity id = identifyRecord(table, tableName(table));
  recordRows({{operation == 'D' ? "DOPISANO" : "SKASOWANO", Value(id.secondKey), Value("")}}, operation);
}

void ChangeRegister::recordRows(const ChangeList& rows, char operation) {
  if (!active_ || !currentAreaRecorded() || rows.empty()) return;
  table::Table& table = *areas().currentTable();
  const std::string name = tableName(table);
  if (operation != 'A' && !monitored(name, operation)) return;
  const RecordIdentity id = identifyRecord(table, name);
  append(rows, {name, id.symbol, id.warehouse, id.position, id.info, static_cast<double>(table.recno())});
}

Value changesValue(const ChangeList& changes) {
  xbase::ValueList rows;
  for (const FieldChange& change : changes)
    rows.push_back(Value::makeArray({Value(change.field), change.before, change.after}));
  return Value::makeArray(std::move(rows));
}

ChangeList changesFrom(const Value& value) {
  ChangeList changes;
  if (!value.isArray()) return changes;
  for (const Value& row : value.array()) {
    if (!row.isArray() || row.array().size() < 3) continue;
    const xbase::ValueList& parts = row.array();
    changes.push_back({std::string(parts[0].strOr("")), parts[1], parts[2]});
  }
  return changes;
}

void ChangeRegister::append(const ChangeList& changes, const RowKey& key) {
  if (changes.empty()) return;
  table::WorkAreas& workAreas = areas();
  const table::SavedAreaState caller(workAreas);
  const int area = workAreas.firstFree();
  if (!openChangeTable(area)) {
    reportFailure(codepage::pl852("Nie można otworzyć rejestru zmian ") + kChangeTable);
    return;
  }
  table::Table& rows = *workAreas.table(area);
  const xbase::LocalNow now = xbase::localNow();
  for (const FieldChange& change : changes) {
    if (!catalogue::appendLockedRecord(false, true)) {
      reportFailure(codepage::pl852("Nie zapisano w rejestrze zmian: ") + key.table + " " + key.symbol + " " +
                    change.field);
      continue;
    }
    setText(rows, "NAZWAZB", key.table);
    setText(rows, "SYMBOL", key.symbol);
    setText(rows, "MAG", key.warehouse);
    setText(rows, "POZYCJA", key.position);
    rows.setField(rows.layout().find("DATA_ZM"), Value(now.date));
    setText(rows, "GODZ_ZM", now.clockText());
    setText(rows, "UZYTKC", user_);
    setText(rows, "POLE", change.field);
    setText(rows, "INFO", key.info);
    setText(rows, "PRZED", rowText(change.before));
    setText(rows, "PO", rowText(change.after));
    rows.setField(rows.layout().find("NRREK"), Value(key.recno));
  }
  rows.unlockAll();
  workAreas.close(area);
}

void ChangeRegister::recordMemo(int area, const std::string& text) {
  if (!native::fileExists(changeTablePath())) return;
  table::Table* table = areas().table(area);
  if (table == nullptr || !monitored(tableName(*table), 'A')) return;
  const bool customer = area == 33;
  const bool customerNote = area == 34 || area == 35;
  if (!customer && !customerNote && area != 89) return;
  const std::string field = customer ? "OPIS" : "TRESC";
  const int index = table->layout().find(field);
  if (index < 0) return;
  const Value old = table->field(index);
  if (old.isText() && old.str() == text) return;
  const int symbol = table->layout().find(customer || customerNote ? "KLIENT" : "SWW");
  const RowKey key{tableName(*table), symbol >= 0 ? rowText(table->field(symbol)) : std::string(), "   ", "", "", 0};
  append({{field + "-memo", old, Value(text)}}, key);
}

void ChangeRegister::reportFailure(const std::string& what) const {
  if (failureReport_) failureReport_(what);
}

}  // namespace gm::changes
