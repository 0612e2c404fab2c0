// The changes one unit of work (the posting of a document position, for
// one) makes to catalogue tables, as the change journal keeps them
// (change_journal.h): records updated, appended and removed, each with the
// stored forms of its fields (record_map.h).
//
// A ChangeList holds them as the byte form of a journal entry
// (doc/change_journal_format.md), built in place while a unit describes its
// changes, with an index of its operations and fields beside it: the
// entry is written as it stands, and a list kept from unit to unit
// (ChangeJournal::room()) describes the next one without allocating. Its
// fields are read as views into its bytes, valid until the list changes.
//
// Values and functions with no shared state; a list is used by one thread.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table/little_endian.h"

namespace gm::catalogue {

// One field of a change: its name and its stored forms before and after
// (`before` empty for a field of a record being appended, `after` for one
// of a record being removed). `slot`, not kept in the journal: the field's
// place in the layout when `after` holds the very bytes a write of the
// record stores in the field (-1 otherwise: a memo's text, or a form the
// field does not take as such), so that the write takes them instead of
// encoding the member again.
struct FieldChange {
  std::string_view name;
  std::string_view before, after;
  int slot = -1;
};

struct RecordOperation {
  enum class Kind : std::uint8_t { Update = 1, Append = 2, Remove = 3 };
  Kind kind = Kind::Update;
  int table = 0;              // catalogue number
  std::uint32_t recno = 0;    // Update and Remove
  std::uint32_t scanFrom = 0; // Append: the table's record count before the unit appended
  // Its fields in the list (ChangeList::fields()). Update: the changed
  // fields, before and after. Append: every field (after). Remove: the
  // fields that identify the record (before).
  std::uint32_t firstField = 0, fieldCount = 0;
};

class ChangeList {
 public:
  ChangeList() { clear(); }

  // Forgets every operation; the room stays.
  void clear();
  bool empty() const { return operations_.empty(); }
  std::size_t size() const { return operations_.size(); }
  const RecordOperation& operator[](std::size_t i) const { return operations_[i]; }
  std::vector<RecordOperation>::const_iterator begin() const { return operations_.begin(); }
  std::vector<RecordOperation>::const_iterator end() const { return operations_.end(); }

  // The `n`th field of the operation.
  FieldChange field(const RecordOperation& op, std::size_t n) const;
  // The operation's fields in order, for a range-for.
  class Fields;
  Fields fields(const RecordOperation& op) const;

  // The journal entry's bytes, their counts brought up to date.
  std::string_view entry();

  // Building: an operation, then its fields in turn, each its name and its
  // two forms, before then after.
  void add(RecordOperation::Kind kind, int table, std::uint32_t recno, std::uint32_t scanFrom);
  void addField(std::string_view name) { addName(name, -1, 0); }
  // Room for the next form (`length` bytes, to be filled at once: valid
  // until the list changes again), or the form itself.
  char* addForm(std::size_t length) {
    char* at = grow(4 + length);
    table::putLe32(reinterpret_cast<unsigned char*>(at), static_cast<std::uint32_t>(length));
    return at + 4;
  }
  void addForm(std::string_view form) { std::memcpy(addForm(form.size()), form.data(), form.size()); }
  // The last field's `after` holds the bytes a write stores in the slot.
  void setSlot(int slot) { fields_.back().slot = slot; }
  // A field of a record being appended at once: its name, no `before`,
  // `after` the bytes a write stores in `slot`.
  void addAppendedField(std::string_view name, std::string_view after, int slot) {
    char* at = addName(name, slot, 4 + 4 + after.size());
    table::putLe32(reinterpret_cast<unsigned char*>(at), 0);
    table::putLe32(reinterpret_cast<unsigned char*>(at + 4), static_cast<std::uint32_t>(after.size()));
    std::memcpy(at + 8, after.data(), after.size());
  }
  // The last field's two forms (both added), and its removal.
  std::string_view lastBefore() const;
  std::string_view lastAfter() const;
  void dropField();
  // Removes the last operation (with its fields).
  void dropOperation();

 private:
  friend std::optional<ChangeList> decodeChanges(std::string_view bytes);
  // A field: where its name's length byte is in the bytes; its slot.
  struct FieldAt {
    std::uint32_t at = 0;
    int slot = -1;
  };
  std::string_view bytes() const { return {buffer_.get(), size_}; }
  // A field of the last operation: its name written, and room for `rest`
  // bytes after it (where they begin).
  char* addName(std::string_view name, int slot, std::size_t rest) {
    if (name.size() > 255) throw std::logic_error("a field name too long for the journal");
    fields_.push_back({static_cast<std::uint32_t>(size_), slot});
    char* at = grow(1 + name.size() + rest);
    *at = static_cast<char>(name.size());
    std::memcpy(at + 1, name.data(), name.size());
    ++operations_.back().fieldCount;
    return at + 1 + name.size();
  }
  // `n` more bytes at the end, left as they are.
  char* grow(std::size_t n) {
    if (capacity_ - size_ < n) reserve(size_ + n);
    char* at = buffer_.get() + size_;
    size_ += n;
    return at;
  }
  void reserve(std::size_t size);

  // The entry's bytes: one buffer, kept when the list is cleared.
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0, capacity_ = 0;
  std::vector<RecordOperation> operations_;
  std::vector<std::size_t> operationAt_;
  std::vector<FieldAt> fields_;
};

class ChangeList::Fields {
 public:
  class Iterator {
   public:
    Iterator(const ChangeList& list, const RecordOperation& op, std::size_t n) : list_(&list), op_(&op), n_(n) {}
    FieldChange operator*() const { return list_->field(*op_, n_); }
    Iterator& operator++() {
      ++n_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return n_ == other.n_; }

   private:
    const ChangeList* list_;
    const RecordOperation* op_;
    std::size_t n_;
  };
  Fields(const ChangeList& list, const RecordOperation& op) : list_(list), op_(op) {}
  Iterator begin() const { return {list_, op_, 0}; }
  Iterator end() const { return {list_, op_, op_.fieldCount}; }
  std::size_t size() const { return op_.fieldCount; }

 private:
  const ChangeList& list_;
  const RecordOperation& op_;
};

inline ChangeList::Fields ChangeList::fields(const RecordOperation& op) const { return {*this, op}; }

// The list of an entry's bytes; none when they are not a whole entry.
std::optional<ChangeList> decodeChanges(std::string_view bytes);

}  // namespace gm::catalogue
