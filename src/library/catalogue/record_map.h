// Typed records over table fields. A record type names its fields once, in
// a static member template
//
//   template <class Self, class Field> static void fields(Self& r, Field&& f) {
//     f("STANAKT", r.stock); f("WARTAKT", r.value); ...
//   }
//
// with members of type std::string (C fields, kept as stored: padded to the
// field's width), double (N), xbase::Date (D) or bool (L). A RecordMap
// resolves each name to its slot in one table's layout when it is built -
// once per open table - so that reading and writing a record walks the
// slots without a lookup by name. Fields the table lacks are skipped: a
// record may describe fields that only some tables of its kind carry (the
// error letter of working positions, the posting month of approved ones).
//
// Used by the business layer's record readers and writers. A value type
// bound to a layout; reading and writing act on the table's current record
// (writes need its lock, as every write does). The stored forms of fields
// (as the DBF holds their bytes) serve the change journal
// (change_journal.h), which compares and writes fields by name. One thread.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "library/catalogue/change_entry.h"
#include "library/catalogue/number_fit.h"
#include "platform/table/field_codec.h"
#include "platform/table/table.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"
#include "platform/xbase/value.h"

namespace gm::catalogue {

namespace record_fields {

inline void assign(std::string& member, const xbase::Value& v) { member = v.isText() ? v.str() : std::string(); }
inline void assign(double& member, const xbase::Value& v) { member = v.numOr(0); }
inline void assign(xbase::Date& member, const xbase::Value& v) { member = v.isDate() ? v.date() : xbase::Date(); }
inline void assign(bool& member, const xbase::Value& v) { member = v.logicalOr(false); }

// The member from a C, N, D or L field's stored bytes, as assign() of the
// decoded value gives it; texts and numbers without a Value in between,
// a text into the member's own storage.
template <class Member>
void decode(Member& member, const table::FieldDef& field, std::string_view bytes) {
  if constexpr (std::is_same_v<Member, std::string>) {
    if (field.type == 'C') {
      // A member decoded from the field before has its width: its bytes
      // are replaced where they are.
      if (member.size() == bytes.size())
        std::memcpy(member.data(), bytes.data(), bytes.size());
      else
        member.assign(bytes);
      return;
    }
  } else if constexpr (std::is_same_v<Member, double>) {
    if (field.type == 'N') return void(member = xbase::parseNumberValue(bytes));
  } else if constexpr (std::is_same_v<Member, xbase::Date>) {
    if (field.type == 'D') return void(member = xbase::fromDtos(bytes));
  }
  assign(member, table::decodeField(field, bytes));
}

// The member into a C, N, D or L field's stored bytes, as encodeField of
// its value stores it; texts and numbers without a Value in between. False
// when the field does not take the member so (a memo, another kind).
template <class Member>
bool encode(const Member& member, const table::FieldDef& field, char* out) {
  if constexpr (std::is_same_v<Member, std::string>) {
    if (field.type == 'C') {
      table::encodeText(field, member, out);
      return true;
    }
  } else if constexpr (std::is_same_v<Member, double>) {
    if (field.type == 'N') {
      table::encodeNumber(field, member, out);
      return true;
    }
  } else if constexpr (std::is_same_v<Member, xbase::Date>) {
    if (field.type == 'D' && field.width == 8) {
      std::memcpy(out, xbase::toDtos(member).data(), 8);
      return true;
    }
  }
  return field.type != 'M' && table::encodeField(field, xbase::Value(member), out);
}

}  // namespace record_fields

// A field's value as the table stores it: the field's bytes, or a memo's
// text. Compared byte by byte, two values that store alike are equal.
std::string storedForm(const table::FieldDef& field, const xbase::Value& value);
// The value of a stored form.
xbase::Value valueOfStoredForm(const table::FieldDef& field, std::string_view stored);

// The stored forms described for a record's fields (an operation of a
// ChangeList that changedFields() or storedFields() filled, in the
// record's field order), taken in that order by a write of the record.
class DescribedForms {
 public:
  DescribedForms() = default;
  DescribedForms(const ChangeList& list, const RecordOperation& op) : list_(&list), op_(&op) {}

  // The bytes to store in the field named so, when they were described
  // as such; the next field is looked for after it.
  std::optional<std::string_view> take(std::string_view name) {
    if (!list_ || next_ == op_->fieldCount) return std::nullopt;
    const FieldChange field = list_->field(*op_, next_);
    if (field.name != name) return std::nullopt;
    ++next_;
    if (field.slot < 0) return std::nullopt;
    return field.after;
  }

 private:
  const ChangeList* list_ = nullptr;
  const RecordOperation* op_ = nullptr;
  std::size_t next_ = 0;
};

template <class Record>
class RecordMap {
 public:
  explicit RecordMap(const table::RecordLayout& layout) : RecordMap(layout, {}, true) {}

  // A map of the fields named in `only`, for passes over many records that
  // need a few of their fields: a read decodes those and leaves the
  // record's other members as they are. It serves reads only (the other
  // members count as fields the table lacks).
  RecordMap(const table::RecordLayout& layout, std::initializer_list<std::string_view> only)
      : RecordMap(layout, only, false) {}

 private:
  RecordMap(const table::RecordLayout& layout, std::initializer_list<std::string_view> only, bool every)
      : layout_(&layout) {
    Record probe{};
    Record::fields(probe, [&](std::string_view name, auto& member) {
      names_.push_back(name);
      const bool named = every || std::find(only.begin(), only.end(), name) != only.end();
      slots_.push_back(named ? layout.find(name) : -1);
      places_.push_back(static_cast<std::size_t>(reinterpret_cast<const char*>(&member) -
                                                 reinterpret_cast<const char*>(&probe)));
      if (!every && slots_.back() >= 0)
        readers_.push_back({places_.back(), slots_.back(), &readMember<std::remove_cvref_t<decltype(member)>>});
    });
    some_ = !every;
  }

 public:
  // Whether the table has the field (by the record's name for it).
  bool has(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (names_[i] == name) return slots_[i] >= 0;
    return false;
  }
  // The record's fields the table lacks, in the record's order.
  std::vector<std::string_view> missing() const {
    std::vector<std::string_view> absent;
    for (std::size_t i = 0; i < names_.size(); ++i)
      if (slots_[i] < 0) absent.push_back(names_[i]);
    return absent;
  }

  // The current record (blank fields past the end).
  Record read(table::Table& table) const {
    Record record{};
    readInto(table, record);
    return record;
  }

  // The current record into `record`, decoded from its stored bytes into
  // the members' own storage, so a pass over many records into one record
  // hardly allocates; fields the table lacks are left as they are.
  void readInto(table::Table& table, Record& record) const {
    if (some_) {
      // Only the named fields are visited.
      char* const base = reinterpret_cast<char*>(&record);
      const std::string_view bytes = table.recordBytes();
      for (const Reader& reader : readers_) reader.read(*layout_, table, bytes, reader.slot, base + reader.place);
      return;
    }
    const std::string_view bytes = table.recordBytes();
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view, auto& member) {
      const int slot = slots_[i++];
      if (slot >= 0) readMember<std::remove_cvref_t<decltype(member)>>(*layout_, table, bytes, slot, reinterpret_cast<char*>(&member));
    });
  }

  // Writes every field the table has into the current record; fields
  // whose stored forms `described` holds (storedFields() of the record)
  // are stored from them.
  void write(table::Table& table, const Record& record, DescribedForms described = {}) const {
    std::string stored;
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view name, const auto& member) {
      const int slot = slots_[i++];
      if (slot >= 0) setField(table, slot, member, stored, described.take(name));
    });
  }

  // Every field the table has, as the values of a record to append
  // (Table::appendRecord, appendRecords).
  table::Table::FieldValues values(const Record& record) const {
    table::Table::FieldValues values;
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view, const auto& member) {
      const int slot = slots_[i++];
      if (slot >= 0) values.emplace_back(slot, xbase::Value(member));
    });
    return values;
  }

  // Every field the table has into `bytes`, a whole record as stored (the
  // others left as they are), as appending values() would store them, for
  // Table::appendStoredRecords. False when a field does not take its member
  // as bytes (a memo, a kind the field does not hold) or a number does not
  // fit its field (overflow()): such a record goes through values() or
  // write(), which store or refuse it as fields do. Fields whose stored
  // forms `described` holds are stored from them, as write() stores them.
  bool encode(const Record& record, char* bytes, DescribedForms described = {}) const {
    bool encoded = true;
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view name, const auto& member) {
      const int slot = slots_[i++];
      if (slot < 0 || !encoded) return;
      if (const std::optional<std::string_view> form = described.take(name))
        return void(std::memcpy(bytes + layout_->offset(slot), form->data(), form->size()));
      const table::FieldDef& field = layout_->field(slot);
      if constexpr (std::is_same_v<std::decay_t<decltype(member)>, double>) {
        if (!numberFits(field, member)) return void(encoded = false);
      }
      encoded = record_fields::encode(member, field, bytes + layout_->offset(slot));
    });
    return encoded;
  }

  // Writes the fields whose values differ between `before` and `after`;
  // fields whose stored forms `described` holds (changedFields() of the
  // two) are stored from them.
  void writeChanged(table::Table& table, const Record& before, const Record& after,
                    DescribedForms described = {}) const {
    std::string stored;
    std::size_t i = 0;
    Record::fields(after, [&](std::string_view name, const auto& member) {
      const std::size_t n = i++;
      const int slot = slots_[n];
      if (slot >= 0 && !(member == memberOf(before, n, member)))
        setField(table, slot, member, stored, described.take(name));
    });
  }

  // Adds to the last operation of `out` the fields (the table has) whose
  // stored forms differ between the two; how many.
  std::size_t changedFields(const Record& before, const Record& after, ChangeList& out) const {
    std::size_t added = 0;
    std::size_t i = 0;
    Record::fields(after, [&](std::string_view name, const auto& member) {
      const std::size_t n = i++;
      const int slot = slots_[n];
      const auto& previous = memberOf(before, n, member);
      if (slot < 0 || member == previous) return;
      const table::FieldDef& field = layout_->field(slot);
      out.addField(name);
      addForm(field, previous, out);
      if (addForm(field, member, out)) out.setSlot(slot);
      if (out.lastBefore() == out.lastAfter())
        out.dropField();
      else
        ++added;
    });
    return added;
  }

  // Adds to the last operation of `out` every field the table has in
  // stored form, as `after` (or as `before`: what identifies a record
  // removed); with a `limit`, only that many of the first.
  void storedFields(const Record& record, ChangeList& out, std::size_t limit = 0, bool asBefore = false) const {
    std::size_t added = 0;
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view name, const auto& member) {
      const int slot = slots_[i++];
      if (slot < 0 || (limit != 0 && added >= limit)) return;
      ++added;
      out.addField(name);
      if (asBefore) {
        addForm(layout_->field(slot), member, out);
        out.addForm(0);
      } else {
        out.addForm(0);
        if (addForm(layout_->field(slot), member, out)) out.setSlot(slot);
      }
    });
  }

  // Adds to the last operation of `out` every field the table has, as
  // `after`, taken from `bytes`, a whole record as encode() stored it: what
  // storedFields() adds for that record, without encoding it again.
  void storedFieldsOf(std::string_view bytes, ChangeList& out) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const int slot = slots_[i];
      if (slot < 0) continue;
      out.addAppendedField(names_[i],
                           bytes.substr(static_cast<std::size_t>(layout_->offset(slot)),
                                        static_cast<std::size_t>(layout_->field(slot).width)),
                           slot);
    }
  }

  // The name of the first numeric field whose value would not fit, if any.
  std::optional<std::string_view> overflow(const Record& record) const {
    std::optional<std::string_view> first;
    std::size_t i = 0;
    Record::fields(record, [&](std::string_view name, const auto& member) {
      const int slot = slots_[i++];
      if constexpr (std::is_same_v<std::decay_t<decltype(member)>, double>) {
        if (!first && slot >= 0 && !numberFits(layout_->field(slot), member)) first = name;
      }
    });
    return first;
  }

 private:
  // How a map of some fields reads one of them: into the member at
  // `place` in a record, from the field in `slot`.
  struct Reader {
    std::size_t place;
    int slot;
    void (*read)(const table::RecordLayout&, table::Table&, std::string_view bytes, int slot, char* member);
  };
  // The member at `place` from the field in `slot` of the current record,
  // whose stored bytes are `bytes`.
  template <class Member>
  static void readMember(const table::RecordLayout& layout, table::Table& table, std::string_view bytes, int slot,
                         char* place) {
    Member& member = *reinterpret_cast<Member*>(place);
    const table::FieldDef& field = layout.field(slot);
    if (field.type == 'M')
      record_fields::assign(member, table.field(slot));
    else
      record_fields::decode(member, field, bytes.substr(static_cast<std::size_t>(layout.offset(slot)),
                                                        static_cast<std::size_t>(field.width)));
  }

  // The member of `record` in the place of the `n`th field (`like`, that
  // member of another record, gives its type).
  template <class Member>
  const Member& memberOf(const Record& record, std::size_t n, const Member&) const {
    return *reinterpret_cast<const Member*>(reinterpret_cast<const char*>(&record) + places_[n]);
  }

  // Adds the member's stored form (storedForm() of its value) to `out`;
  // true when they are the bytes a write of the member stores.
  template <class Member>
  static bool addForm(const table::FieldDef& field, const Member& member, ChangeList& out) {
    if (field.type == 'M') {
      out.addForm(storedForm(field, xbase::Value(member)));
      return false;
    }
    const std::size_t width = static_cast<std::size_t>(field.width);
    char* room = out.addForm(width);
    std::memset(room, ' ', width);
    if (record_fields::encode(member, field, room)) return true;
    std::memcpy(room, storedForm(field, xbase::Value(member)).data(), width);
    return false;
  }
  // Sets the field from the member: from `described`, the bytes of its
  // stored form when given, or through its stored form where it has one
  // (`stored` is room for it).
  template <class Member>
  static void setField(table::Table& table, int slot, const Member& member, std::string& stored,
                       std::optional<std::string_view> described) {
    if (described) return table.setStoredField(slot, *described);
    const table::FieldDef& field = table.layout().field(slot);
    stored.assign(static_cast<std::size_t>(field.width), ' ');
    if (record_fields::encode(member, field, stored.data()))
      table.setStoredField(slot, stored);
    else
      table.setField(slot, xbase::Value(member));
  }

  const table::RecordLayout* layout_;
  std::vector<std::string_view> names_;
  std::vector<int> slots_;
  // Where each member is in a record, from its start.
  std::vector<std::size_t> places_;
  // A map of some fields: how its reads visit them.
  bool some_ = false;
  std::vector<Reader> readers_;
};

}  // namespace gm::catalogue
