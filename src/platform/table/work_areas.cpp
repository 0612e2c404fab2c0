/*
 * Keeps a session's open tables in numbered slots, with an alias map beside them that openInto()
 * and close() must change together. Both also raise the generation counter, which tells compiled
 * expressions that cached field slots may be stale; selecting another area leaves it alone. An
 * expression reaches a field in two steps: findField() turns names into an area and index, then
 * read() or write() goes through slotTable() to the table there.
 */
#include "platform/table/work_areas.h"

#include <algorithm>
#include <cctype>

#include "platform/native/file_names.h"
#include "platform/native/os_error.h"
#include "platform/table/memo_file.h"
#include "platform/table/table_error.h"
#include "platform/table/table_paths.h"

namespace gm::table {

using xbase::GenCode;

WorkAreas::WorkAreas(xbase::Context& context) : context_(context) { context_.setFieldSource(this); }

WorkAreas::~WorkAreas() {
  // Flushing may evaluate key expressions: they must see this context.
  xbase::ContextScope scope(context_);
  // The context is ending: its lock observer (an extension like this one)
  // may be gone already, and no one is to learn of the locks released.
  setLockObserver(nullptr);
  try {
    closeAll();
  } catch (...) {
    // The session is ending; each close reported its failure to the
    // handler, and Table's destructor finishes what remains.
  }
  // Clears the pointer only while it still names this object, so a source attached later stays in
  // place.
  if (context_.fieldSource() == this) context_.setFieldSource(nullptr);
}

void WorkAreas::createTable(const std::string& path, const FieldList& fields) {
  const FieldList normalized = normalizedFields(fields);
  const std::string file = tableFilePath(path, ".DBF");
  // Checked before anything is created, so a bad list leaves an existing file of that name as it
  // was.
  if (std::string problem = fieldListProblem(normalized); !problem.empty()) {
    failWith(tableError(GenCode::Create, "invalid field list: " + problem, file));
  }
  try {
    DbfFile::create(file, normalized);
    if (RecordLayout(normalized).hasMemo()) {
      MemoFile::create(native::resolveCaseInsensitive(native::withExtension(file, ".DBT")));
    }
  } catch (const xbase::RuntimeError& failure) {
    failWith(failure.error());
  }
}

void WorkAreas::openInto(int area, const OpenOptions& options) {
  OpenOptions resolved = options;
  resolved.path = tableFilePath(options.path, ".DBF");
  resolved.alias = options.alias.empty() ? baseNameUpper(resolved.path) : aliasName(options.alias);
  if (areaOf(resolved.alias) != 0) {
    throw xbase::RuntimeError(tableError(GenCode::DupAlias, "alias already in use: " + resolved.alias, resolved.path));
  }
  // The alias and generation follow the Table's construction: when that throws, slot, map and
  // counter are unchanged and use() can try again.
  tables_[static_cast<std::size_t>(area)] = std::make_unique<Table>(*this, area, resolved);
  aliases_[resolved.alias] = area;
  ++generation_;
}

bool WorkAreas::use(const OpenOptions& options) {
  const int area = current_;
  // Closing first frees the area's alias, so the same table can be reopened under it. It also
  // means that an open that fails leaves the area empty.
  close(area);
  for (int tries = 1;; ++tries) {
    try {
      openInto(area, options);
      break;
    } catch (const xbase::RuntimeError& failure) {
      xbase::Error error = failure.error();
      if (error.osCode == native::kOsSharingViolation) reportSharingConflict(area, tableFilePath(options.path, ".DBF"));
      error.canDefault = error.canRetry = true;
      error.tries = tries;
      // Any answer but Retry gives up. Each retry raises the error anew with a higher count, and a
      // sharing conflict reaches the observer on every attempt.
      if (xbase::raise(std::move(error)).action != xbase::ErrorAnswer::Action::Retry) return false;
    }
  }
  table(area)->first();
  return true;
}

void WorkAreas::reportSharingConflict(int area, const std::string& path) const {
  if (!observer_) return;
  LockEvent event;
  event.target = LockEvent::Target::File;
  event.succeeded = false;
  event.area = area;
  event.table = path;
  observer_->onLockEvent(event);
}

void WorkAreas::close(int area) {
  Table* t = table(area);
  if (!t) return;
  // The alias is erased before the reset, which destroys the table that supplies it. Relations
  // from other areas go too, as they would point to an emptied area.
  const auto remove = [this, area, t] {
    aliases_.erase(t->alias());
    for (auto& other : tables_) {
      if (other && other.get() != t) other->dropRelationsTo(area);
    }
    tables_[static_cast<std::size_t>(area)].reset();
    ++generation_;
  };
  try {
    t->close();
  } catch (...) {
    // A failed close still empties the area; only then does the error travel on.
    remove();
    throw;
  }
  remove();
}

void WorkAreas::closeAll() {
  std::exception_ptr failure;
  for (int area = 1; area <= kAreaCount; ++area) {
    try {
      close(area);
    } catch (...) {
      // Only the first failure is kept while the loop goes on: if areas 3 and 7 fail, both are
      // emptied and the error of 3 is thrown.
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkAreas::select(int area) {
  // With every area taken firstFree() gives 0, which the range check below turns into an argument
  // error.
  if (area == 0) area = firstFree();
  if (area < 1 || area > kAreaCount) {
    failWith(tableError(GenCode::Arg, "no work area " + std::to_string(area), ""));
  }
  current_ = area;
}

bool WorkAreas::select(std::string_view alias) {
  const int area = areaOf(alias);
  if (area == 0) return false;
  select(area);
  return true;
}

int WorkAreas::areaOf(std::string_view alias) const {
  const auto it = aliases_.find(aliasName(alias));
  return it == aliases_.end() ? 0 : it->second;
}

int WorkAreas::firstFree() const {
  for (int area = 1; area <= kAreaCount; ++area) {
    if (!tables_[static_cast<std::size_t>(area)]) return area;
  }
  return 0;
}

Table* WorkAreas::table(int area) const {
  if (area < 1 || area > kAreaCount) return nullptr;
  return tables_[static_cast<std::size_t>(area)].get();
}

Table& WorkAreas::requireCurrent() const {
  Table* t = currentTable();
  if (!t) failWith(tableError(GenCode::NoTable, "no table in use in area " + std::to_string(current_), ""));
  return *t;
}

void WorkAreas::setLockObserver(LockObserver* observer) {
  observer_ = observer;
  // Open tables get the observer directly; the copy kept here serves refused opens, which have no
  // Table to report them.
  for (auto& t : tables_) {
    if (t) t->setLockObserver(observer);
  }
}

// --- FieldSource --------------------------------------------------------

std::optional<xbase::FieldSource::Slot> WorkAreas::findField(std::string_view alias, std::string_view name) {
  int area = current_;
  if (!alias.empty()) {
    // An alias of digits names the area by its number: (72)->STANAKT.
    const bool number = alias.size() <= 3 && std::all_of(alias.begin(), alias.end(), [](char c) {
                          return std::isdigit(static_cast<unsigned char>(c)) != 0;
                        });
    // "72" means area 72, while four digits are looked up as an alias; the length limit also keeps
    // stoi() within range. "0" or "999" finds no table and raises the alias error.
    area = number ? std::stoi(std::string(alias)) : areaOf(alias);
    if (!table(area)) {
      failWith(tableError(GenCode::NoAlias, "alias does not exist: " + std::string(alias), ""));
    }
  }
  const Table* t = table(area);
  // Without an alias an empty current area is no error: the name is just not a field.
  if (!t) return std::nullopt;
  const int index = t->layout().find(name);
  if (index < 0) return std::nullopt;
  return Slot{area, index};
}

Table& WorkAreas::slotTable(Slot slot) const {
  Table* t = table(slot.area);
  if (!t) failWith(tableError(GenCode::NoTable, "no table in use in area " + std::to_string(slot.area), ""));
  return *t;
}

xbase::Value WorkAreas::read(Slot slot) { return slotTable(slot).field(slot.index); }

void WorkAreas::write(Slot slot, const xbase::Value& value) { slotTable(slot).setField(slot.index, value); }

}  // namespace gm::table
