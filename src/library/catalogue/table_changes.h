// The changes one unit of work makes to one catalogue table, kept in memory
// until the unit commits (change_set.h): the records it locked and read,
// their new contents, the records it appends and those it removes. Reads
// through this object see the unit's own changes, so a unit may post
// several steps onto one record (a position issued over three lots moves
// its stock card three times) and find what it appended itself (a lot made
// earlier in the unit) before anything is written.
//
// Records read under a lock stay locked (other locks of the table kept)
// until releaseLocks(). Appended records have provisional numbers from
// kFirstAppended until they are written. Removing blanks and deletes the
// record, as every delete of the suite does. Lookups skip deleted records.
//
// Used by the posting of document positions through the card and document
// layers; one thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include "library/catalogue/change_entry.h"
#include "library/catalogue/decoded_records.h"
#include "library/catalogue/kept_items.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_reuse.h"
#include "library/catalogue/table_records.h"
#include "platform/table/table_error.h"

namespace gm::catalogue {

// What a change set needs of each table's changes.
class TableChangesBase {
 public:
  virtual ~TableChangesBase() = default;
  virtual bool empty() const = 0;
  // The unit's changes as journal operations.
  virtual void describe(ChangeList& out) = 0;
  // Writes the changes (the locks are held), the fields from their stored
  // forms in `described`, the list the last describe() filled; `beforeWrite`
  // runs before each record is written. Throws the table's errors.
  virtual void write(const ChangeList& described, const std::function<void()>& beforeWrite) = 0;
  // Forgets the changes and releases every lock of the table.
  virtual void releaseLocks() = 0;
};

template <class Record>
class TableChanges final : public TableChangesBase {
 public:
  static constexpr std::uint32_t kFirstAppended = 0x80000000u;
  // Room made for the records under a key: the lots of a card, the cards
  // of a product.
  static constexpr std::size_t kUsualCount = 32;

  // `identityFields`: how many of the record's first fields identify it
  // (what the journal keeps of a removed record; 0: every field).
  TableChanges(TableRecords<Record>& records, int catalogueNumber, std::size_t identityFields = 0)
      : records_(records), number_(catalogueNumber), identityFields_(identityFields), decoded_(records.map(), records.table().layout()) {}

  TableRecords<Record>& records() { return records_; }
  int catalogueNumber() const { return number_; }
  static bool isAppended(std::uint32_t recno) { return recno >= kFirstAppended; }

  // The record as the unit sees it, locked; none when the lock was not had
  // or the record is deleted or removed.
  std::optional<Record> lock(std::uint32_t recno, bool ask = true) {
    const Record* record = lockRef(recno, ask);
    return record ? std::optional<Record>(*record) : std::nullopt;
  }

  // lock() without a copy: the record the unit holds (null for none), valid
  // until the unit changes, removes or releases it.
  const Record* lockRef(std::uint32_t recno, bool ask = true) {
    if (isAppended(recno)) return &appended_.at(recno - kFirstAppended);
    if (Locked* held = find(recno)) return held->removed ? nullptr : &held->after();
    table::Table& t = records_.table();
    {
      table::AreaSelection in(xbase::context().extension<table::WorkAreas>(), t.area());
      t.goTo(recno);
      if (!lockCurrentRecord(ask, false, true) || t.deleted()) return nullptr;
    }
    Locked& held = held_.next();
    held.recno = recno;
    held.before = decoded_.read(t);
    held.isChanged = false;
    held.removed = false;
    ++revision_;
    return &held.before;
  }

  // The record as the unit sees it, read without a lock.
  Record read(std::uint32_t recno) {
    if (isAppended(recno)) return appended_.at(recno - kFirstAppended);
    if (const Locked* held = find(recno)) return held->after();
    records_.table().goTo(recno);
    return decoded_.read(records_.table());
  }

  // Its new contents (a record locked through lock(), or appended).
  void update(std::uint32_t recno, Record record) {
    ++revision_;
    if (isAppended(recno)) {
      appended_.at(recno - kFirstAppended) = std::move(record);
      return;
    }
    Locked* held = find(recno);
    if (!held) throw std::logic_error("a record changed without its lock");
    held->changed = std::move(record);
    held->isChanged = true;
  }

  // A record to append; its provisional number.
  // (A copy is assigned over a kept record, whose texts' room serves.)
  std::uint32_t append(const Record& record) {
    appended_.next() = record;
    return appended();
  }
  std::uint32_t append(Record&& record) {
    appended_.next() = std::move(record);
    return appended();
  }

  // Removes a record locked through lock() (or drops one appended).
  void remove(std::uint32_t recno) {
    ++revision_;
    if (isAppended(recno)) {
      droppedAppends_.push_back(recno - kFirstAppended);
      return;
    }
    Locked* held = find(recno);
    if (!held) throw std::logic_error("a record removed without its lock");
    held->removed = true;
  }

  // Counts the changes of what the unit sees (records locked, changed,
  // appended, removed; the end of the unit): what seen() gives stays the
  // same while it does.
  std::uint64_t revision() const { return revision_; }

  // The live records of the table (as stored, without the unit's changes)
  // whose key in `order` begins with `key`, in that order; with `first`
  // only the first of them.
  std::vector<Held<Record>> stored(int order, const std::string& key, bool first = false) {
    if (!first) return stored(order, key, first, records_.map());
    std::vector<Held<Record>> found;
    walk(order, key, [&](table::Table& t) {
      Held<Record>& held = found.emplace_back();
      held.recno = t.recno();
      held.record = decoded_.read(t);
      return false;
    });
    return found;
  }
  // The same read through the map of `Part`, a record of some of the
  // table's fields, so that only those are decoded.
  template <class Part>
  std::vector<Held<Part>> stored(int order, const std::string& key, bool first, const RecordMap<Part>& map) {
    std::vector<Held<Part>> found;
    stored(order, key, first, map, found);
    return found;
  }
  // The same read into `found`, whose records are decoded into where they
  // are (their texts' room serves again).
  template <class Part>
  void stored(int order, const std::string& key, bool first, const RecordMap<Part>& map, std::vector<Held<Part>>& found) {
    std::size_t count = 0;
    walk(order, key, [&](table::Table& t) {
      if (count == found.size()) {
        if (found.empty()) found.reserve(first ? 1 : kUsualCount);  // records are decoded in place
        found.emplace_back();
      }
      Held<Part>& held = found[count++];
      held.recno = t.recno();
      map.readInto(t, held.record);
      return !first;
    });
    found.resize(count);
  }

  // Stored records as the unit sees them - changed, or left out when
  // removed - followed by the unit's appended records that `belongs`
  // admits. Parts of records (see stored()) take `cut` of the records the
  // unit changed or appended.
  template <class Belongs, class Part = Record, class Cut = std::identity>
  std::vector<Held<Part>> seen(const std::vector<Held<Part>>& storedRecords, Belongs belongs, Cut cut = {}) const {
    std::vector<Held<Part>> found;
    found.reserve(storedRecords.size() + appended_.size());
    visitSeen(storedRecords, belongs, cut, [&](std::uint32_t recno, const Part& record) {
      found.emplace_back(recno, record);
      return true;
    });
    return found;
  }

  // seen() by reference into `found` (as seenFirst() refers to them).
  template <class Belongs, class Part>
  void seenRefs(const std::vector<Held<Part>>& storedRecords, Belongs belongs, std::vector<HeldRef<Part>>& found) const {
    found.clear();
    found.reserve(storedRecords.size() + appended_.size());
    visitSeen(storedRecords, belongs, std::identity{}, [&](std::uint32_t recno, const Part& record) {
      found.push_back(HeldRef<Part>{recno, record});
      return true;
    });
  }

  // The first of seen(), by reference: into `storedRecords`, or into the
  // unit's own records (valid until releaseLocks(); it shows the unit's
  // later changes of the record).
  template <class Belongs, class Part = Record>
  std::optional<HeldRef<Part>> seenFirst(const std::vector<Held<Part>>& storedRecords, Belongs belongs) const {
    std::optional<HeldRef<Part>> first;
    visitSeen(storedRecords, belongs, std::identity{}, [&](std::uint32_t recno, const Part& record) {
      first.emplace(HeldRef<Part>{recno, record});
      return false;
    });
    return first;
  }

  // Whether seen() would give other records than `storedRecords`: the
  // unit locked one of them, or appended a record `belongs` admits.
  template <class Belongs, class Part>
  bool changesAny(const std::vector<Held<Part>>& storedRecords, Belongs belongs) const {
    for (const Held<Part>& record : storedRecords)
      if (find(record.recno)) return true;
    for (std::size_t i = 0; i < appended_.size(); ++i)
      if (!dropped(i) && belongs(appended_[i])) return true;
    return false;
  }

  // The records whose key in `order` begins with `key`, as the unit sees
  // them, in that order, followed by the unit's appended records that
  // `belongs` admits.
  template <class Belongs>
  std::vector<Held<Record>> every(int order, const std::string& key, Belongs belongs) {
    return seen(stored(order, key), belongs);
  }

  // The first of every().
  template <class Belongs>
  std::optional<Held<Record>> seek(int order, const std::string& key, Belongs belongs) {
    if (const std::optional<std::uint32_t> recno = firstStored(order, key)) {
      if (const Locked* held = find(*recno)) return Held<Record>{held->recno, held->after()};
      return Held<Record>{*recno, decoded_.read(records_.table())};
    }
    if (const auto first = seenFirst(std::vector<Held<Record>>{}, belongs)) return Held<Record>{first->recno, first->record};
    return std::nullopt;
  }

  // The number of the first of every(); none is decoded.
  template <class Belongs>
  std::optional<std::uint32_t> seekNumber(int order, const std::string& key, Belongs belongs) {
    if (const std::optional<std::uint32_t> recno = firstStored(order, key)) return recno;
    for (std::size_t i = 0; i < appended_.size(); ++i)
      if (!dropped(i) && belongs(appended_[i])) return kFirstAppended + static_cast<std::uint32_t>(i);
    return std::nullopt;
  }

  // Whether every() has a record; none is decoded.
  template <class Belongs>
  bool contains(int order, const std::string& key, Belongs belongs) {
    return seekNumber(order, key, belongs).has_value();
  }

  bool empty() const override {
    return std::none_of(held_.begin(), held_.end(), [](const Locked& h) { return h.removed || !sameRecord(h); }) &&
           appended_.size() == droppedAppends_.size();
  }

  void describe(ChangeList& out) override {
    const RecordMap<Record>& map = records_.map();
    described_.clear();
    for (const Locked& held : held_) {
      described_.push_back(kNotDescribed);
      if (held.removed) {
        out.add(RecordOperation::Kind::Remove, number_, held.recno, 0);
        map.storedFields(held.before, out, identityFields_, true);
      } else if (!sameRecord(held)) {
        out.add(RecordOperation::Kind::Update, number_, held.recno, 0);
        if (map.changedFields(held.before, held.after(), out) == 0)
          out.dropOperation();
        else
          described_.back() = out.size() - 1;
      }
    }
    if (appended_.size() == droppedAppends_.size()) return;
    const std::uint32_t count = records_.table().recordCount();
    const std::size_t length = static_cast<std::size_t>(records_.table().layout().recordLength());
    if (images_.size() < appended_.size()) images_.resize(appended_.size());
    for (std::size_t i = 0; i < appended_.size(); ++i) {
      described_.push_back(dropped(i) ? kNotDescribed : out.size());
      if (dropped(i)) continue;
      out.add(RecordOperation::Kind::Append, number_, 0, count);
      // Encoded whole once: the journal's forms and the write take its bytes.
      std::string& image = images_[i];
      image.assign(length, ' ');
      if (map.encode(appended_[i], image.data())) {
        map.storedFieldsOf(image, out);
      } else {
        image.clear();
        map.storedFields(appended_[i], out);
      }
    }
  }

  void write(const ChangeList& described, const std::function<void()>& beforeWrite) override {
    table::Table& t = records_.table();
    const RecordMap<Record>& map = records_.map();
    std::size_t next = 0;
    for (const Locked& held : held_) {
      const DescribedForms forms = describedForms(described, next++);
      if (!held.removed && sameRecord(held)) continue;
      if (beforeWrite) beforeWrite();
      t.goTo(held.recno);
      if (held.removed) {
        blankRecord(t);
        t.deleteRecord();
      } else if (const RecordOperation* op = describedFields(described, next - 1)) {
        for (const FieldChange field : described.fields(*op)) t.setStoredField(field.slot, field.after);
      } else {
        map.writeChanged(t, held.before, held.after(), forms);
      }
      t.flush();
    }
    for (std::size_t i = 0; i < appended_.size(); ++i) {
      const DescribedForms forms = describedForms(described, next++);
      if (dropped(i)) continue;
      if (beforeWrite) beforeWrite();
      const bool whole = i < images_.size() && !images_[i].empty() && describedOperation(described, next - 1);
      if (!(whole ? records_.appendStored(images_[i], false) : records_.append(appended_[i], false, forms)))
        table::failWith(table::tableError(xbase::GenCode::AppendLock, "record not appended", t.path()));
    }
  }

  void releaseLocks() override {
    ++revision_;
    held_.clear();
    appended_.clear();
    droppedAppends_.clear();
    described_.clear();
    records_.table().unlockAll();
  }

 private:
  // A record the unit locked: as read under the lock, and its new contents
  // once the unit changed it.
  struct Locked {
    std::uint32_t recno = 0;
    Record before;
    Record changed;
    bool isChanged = false;
    bool removed = false;
    const Record& after() const { return isChanged ? changed : before; }
  };

  static constexpr std::size_t kNotDescribed = static_cast<std::size_t>(-1);

  // The provisional number of the record appended last.
  std::uint32_t appended() {
    ++revision_;
    return kFirstAppended + static_cast<std::uint32_t>(appended_.size() - 1);
  }

  static bool sameRecord(const Locked& held) { return !held.isChanged || held.before == held.changed; }
  // The stored forms describe() gave the `n`th of the held and appended
  // records in `described` (none when it gave none).
  DescribedForms describedForms(const ChangeList& described, std::size_t n) const {
    const RecordOperation* op = describedOperation(described, n);
    return op ? DescribedForms(described, *op) : DescribedForms();
  }
  // The operation describe() gave the `n`th record in `described`, if any.
  const RecordOperation* describedOperation(const ChangeList& described, std::size_t n) const {
    if (n >= described_.size() || described_[n] >= described.size()) return nullptr;
    const RecordOperation& op = described[described_[n]];
    return op.table == number_ ? &op : nullptr;
  }
  // The fields describe() found changed in the `n`th held record, when
  // each is held as the bytes a write stores: storing them is the whole
  // of writing the record's changes.
  const RecordOperation* describedFields(const ChangeList& described, std::size_t n) const {
    const RecordOperation* op = describedOperation(described, n);
    if (!op || op->kind != RecordOperation::Kind::Update || op->fieldCount == 0) return nullptr;
    for (const FieldChange field : described.fields(*op))
      if (field.slot < 0) return nullptr;
    return op;
  }
  // The number of the first stored record whose key in `order` begins with
  // `key` and that the unit has not removed; the cursor stays on it.
  std::optional<std::uint32_t> firstStored(int order, const std::string& key) {
    std::optional<std::uint32_t> found;
    walk(order, key, [&](table::Table& t) {
      const Locked* held = find(t.recno());
      if (!held || !held->removed) found = t.recno();
      return !found;
    });
    return found;
  }
  // Calls `visit` on each live stored record whose key in `order` begins
  // with `key`, current, in that order, while it gives true.
  template <class Visit>
  void walk(int order, const std::string& key, Visit visit) {
    table::Table& t = records_.table();
    t.setOrder(order);
    if (!t.seek(xbase::Value(key), false, false)) return;
    for (; t.valid() && t.keyValue().strOr("").starts_with(key); t.next())
      if (!t.deleted() && !visit(t)) return;
  }
  // Gives `take` the number and record of each of seen()'s records in its
  // order while it returns true.
  template <class Belongs, class Part, class Cut, class Take>
  void visitSeen(const std::vector<Held<Part>>& storedRecords, const Belongs& belongs, const Cut& cut, Take take) const {
    for (const Held<Part>& record : storedRecords) {
      const Locked* held = find(record.recno);
      if (!held ? !take(record.recno, record.record) : !held->removed && !take(held->recno, cut(held->after()))) return;
    }
    for (std::size_t i = 0; i < appended_.size(); ++i)
      if (!dropped(i) && belongs(appended_[i]) && !take(kFirstAppended + static_cast<std::uint32_t>(i), cut(appended_[i])))
        return;
  }
  Locked* find(std::uint32_t recno) {
    for (Locked& held : held_)
      if (held.recno == recno) return &held;
    return nullptr;
  }
  const Locked* find(std::uint32_t recno) const { return const_cast<TableChanges*>(this)->find(recno); }
  bool dropped(std::size_t index) const {
    return std::find(droppedAppends_.begin(), droppedAppends_.end(), index) != droppedAppends_.end();
  }

  TableRecords<Record>& records_;
  int number_;
  std::size_t identityFields_;
  // What seenFirst() refers to stays where it is while the unit locks and
  // appends more; the records' room serves the next units.
  KeptItems<Locked> held_;
  KeptItems<Record> appended_;
  std::vector<std::size_t> droppedAppends_;
  // Where the last describe() put each held and appended record's
  // operation in its list (kNotDescribed: none).
  std::vector<std::size_t> described_;
  // The stored bytes the last describe() encoded of each appended record
  // (empty: not encoded whole, a memo or a number too wide); their room
  // serves from unit to unit.
  std::vector<std::string> images_;
  std::uint64_t revision_ = 0;
  DecodedRecords<Record> decoded_;
};

}  // namespace gm::catalogue
