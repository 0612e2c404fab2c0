/*
 * Holds the session's current data set and translates it between the C++ record and the array form
 * that expression text sees. toValue and dataSetFromValue mirror each other and must agree on the
 * order of the elements. makeCurrent replaces the record and refills the catalogue's class
 * directories in the same step. The registered functions read the record afresh on each call, so
 * they follow a change of set at once.
 */
#include "library/session/data_set.h"

#include <cmath>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/choice_lists.h"
#include "platform/xbase/dictionary.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

using catalogue::trimmed;

using xbase::Args;
using xbase::Reach;
using xbase::Value;
using xbase::ValueList;

Value classValue(const ClassEntry& entry) {
  return Value::makeArray({Value(entry.directory), Value(entry.number), Value(entry.name), Value(entry.type)});
}

std::optional<ClassEntry> classFromValue(const Value& key, const Value& entry) {
  // Four elements are required, but the type is taken from the dictionary key and not from the
  // fourth one. A malformed entry gives none.
  if (!key.isText() || !entry.isArray() || entry.array().size() < 4) return std::nullopt;
  const ValueList& items = entry.array();
  return ClassEntry{key.str(), std::string(items[0].strOr("")), items[1].numOr(0), std::string(items[2].strOr(""))};
}

// The class entry of the current set as SETDRVRPATH and SETDRVRCLASS look it
// up; `found` (by reference) tells whether there was one.
const ClassEntry* lookUpClass(Args& args) {
  const ClassEntry* entry = DataSetState::current().record().findClass(trimmed(args[0].strOr("")));
  // The found flag is written only when the caller passed a second argument to receive it.
  if (args.size() > 1) args.ref(1) = Value(entry != nullptr);
  return entry;
}

}  // namespace

// Compares the type exactly and returns the first match. The pointer leads into classes, so it
// must not be kept across a change of the record.
const ClassEntry* DataSetRecord::findClass(std::string_view type) const {
  for (const ClassEntry& entry : classes)
    if (entry.type == type) return &entry;
  return nullptr;
}

std::string DataSetRecord::directoryOf(std::string_view type) const {
  const ClassEntry* entry = findClass(type);
  return entry ? trimmed(entry->directory) : std::string();
}

Value toValue(const DataSetRecord& record) {
  Value classes = xbase::dictNew();
  for (const ClassEntry& entry : record.classes) xbase::dictPut(classes.array(), Value(entry.type), classValue(entry));
  ValueList items{Value(record.number),           Value(record.name),           Value(record.departmentSymbol),
                  Value(record.departmentNumber), Value(record.departmentName), classes};
  // Six elements stand before these, so the 20 texts become elements 7 to 26.
  for (const std::string& text : record.texts) items.emplace_back(text);
  return Value::makeArray(std::move(items));
}

std::optional<DataSetRecord> dataSetFromValue(const Value& value) {
  // A longer array is accepted and its extra elements are ignored; a shorter one is refused as a
  // whole.
  if (!value.isArray() || value.array().size() < DataSetRecord::kElements) return std::nullopt;
  const ValueList& items = value.array();
  DataSetRecord record;
  record.number = items[0].numOr(0);
  record.name = items[1].strOr("");
  record.departmentSymbol = items[2].strOr("");
  record.departmentNumber = items[3].numOr(0);
  record.departmentName = items[4].strOr("");
  // Without an array here the record simply has no classes, and pairs that classFromValue refuses
  // are left out.
  if (items[5].isArray()) {
    for (const Value& pair : items[5].array())
      if (auto entry = classFromValue(xbase::dictKey(pair), xbase::dictValue(pair))) record.classes.push_back(*entry);
  }
  // Elements count from 1 and both stores from 0: element 22, the module list, is items[21] and
  // lands in texts[15].
  for (int element = DataSetRecord::kFirstText; element <= DataSetRecord::kElements; ++element)
    record.text(element) = items[static_cast<std::size_t>(element - 1)].strOr("");
  return record;
}

DataSetState& DataSetState::current() { return xbase::context().extension<DataSetState>(); }

void DataSetState::makeCurrent(DataSetRecord record, std::array<DepartmentCode, 2> codes) {
  record_ = std::move(record);
  codes_ = std::move(codes);
  catalogue::ClassDirectories& directories = catalogue::catalogueState().classDirectories;
  // Emptied first, so that a class the new set lacks does not keep the previous set's directory.
  directories.clear();
  for (const ClassEntry& entry : record_.classes) directories.set(entry.type, trimmed(entry.directory));
}

bool isModuleOfDataSet(int module) {
  return inChoiceList(DataSetState::current().record().text(kModuleListElement), module);
}

void registerDataSetFunctions(xbase::FunctionTable& table) {
  table.add("SETDRVRPAR", [](Args& args) {
    const double n = args[0].numOr(0);
    // Fractions and numbers outside 1 to 26 give NIL: 2 returns the name, 2.5 nothing.
    if (n < 1 || n > DataSetRecord::kElements || n != std::floor(n)) return Value();
    // The array is built for this call alone, so a caller changing it does not touch the current
    // record.
    return toValue(DataSetState::current().record()).array()[static_cast<std::size_t>(n) - 1];
  }, Reach::Expressions);
  table.add("SETDRVRTAKE", [](Args&) { return toValue(DataSetState::current().record()); }, Reach::Expressions);
  table.add("SETDRVRNEW", [](Args& args) {
    std::optional<DataSetRecord> record = dataSetFromValue(xbase::deepCopy(args[0]));
    // A refused array leaves the current set as it was.
    if (!record) return Value(false);
    // No codes are passed, so the invoicing codes of the previous set are replaced by blank ones.
    DataSetState::current().makeCurrent(std::move(*record));
    return Value(true);
  }, Reach::Program);
  table.add("SETDRVRPATH", [](Args& args) {
    const ClassEntry* entry = lookUpClass(args);
    return Value(entry ? trimmed(entry->directory) : std::string());
  }, Reach::Expressions);
  table.add("SETDRVRCLASS", [](Args& args) {
    const ClassEntry* entry = lookUpClass(args);
    return entry ? classValue(*entry) : Value();
  }, Reach::Expressions);
  // An argument that is not a number is looked up as -1.
  table.add("ISMOD", [](Args& args) { return Value(isModuleOfDataSet(static_cast<int>(args[0].numOr(-1)))); },
            Reach::Expressions);
}

}  // namespace gm::session
