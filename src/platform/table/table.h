// An open table in a work area: its DBF file, memo file, orders, record
// buffer, position, filter, relations and locks.
//
// Made and owned by WorkAreas (work_areas.h), which also gives the session
// switches it reads (SET DELETED, SET SOFTSEEK) and makes its area current
// while its key, FOR and filter expressions run.
//
// Record buffer: the current record is held in memory; changes go to disk
// (one write of the whole record) when the cursor moves, on commit, unlock
// and close, and the orders are brought up to date then. A record is read
// again from disk when it is locked, so the locker works on the latest data.
//
// Other processes' appends: the record count is read from the header again
// whenever the cursor reaches the end (a step past the last known record,
// go to the last record, a seek or go-to beyond it) and under the append
// lock, so an appended record becomes visible at the next move to the end
// without a header read per record.
//
// Writes need the right to write: a read-only open refuses them (ReadOnly
// error); a shared open needs the record or file lock (Unlocked error);
// writes with the cursor past the end are ignored, as in xBase.
//
// Not thread-safe: one session's thread uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/native/file_closer.h"
#include "platform/table/cursor.h"
#include "platform/table/dbf_file.h"
#include "platform/table/memo_file.h"
#include "platform/table/ntx_build.h"
#include "platform/table/order_set.h"
#include "platform/table/record_locks.h"
#include "platform/xbase/expression.h"

namespace gm::table {

class WorkAreas;
class DbfCopy;
class TableRewrite;

struct OpenOptions {
  std::string path;        // the DBF file; ".DBF" is added when the name has no extension
  std::string alias;       // empty: the file's name without extension
  bool exclusive = false;  // otherwise shared
  bool readOnly = false;
};

// INDEX ON key TO path [FOR ...] [WHILE ...] [NEXT n] [REST] [DESCENDING] [UNIQUE].
struct OrderSpec {
  OrderSpec(std::string file, std::string keyText, std::string forText = {})
      : path(std::move(file)), key(std::move(keyText)), forCondition(std::move(forText)) {}
  std::string path;  // ".NTX" is added when the name has no extension
  std::string key;
  std::string forCondition;    // empty: every record
  std::string whileCondition;  // empty: no WHILE
  std::uint32_t next = 0;      // NEXT n; 0: no limit
  bool rest = false;           // from the current record
  bool descending = false;
  bool unique = false;
  // Conditions given as code instead of text (values a user typed stay
  // values this way): when set they decide in place of forCondition and
  // whileCondition, whose texts are then only what the index file records.
  std::function<bool()> forTest;
  std::function<bool()> whileTest;
};

class Table final : public Cursor {
 public:
  // Opens the table (and its memo file); throws RuntimeError with the open
  // error (see table_error.h).
  Table(WorkAreas& areas, int area, const OpenOptions& options);
  ~Table() override;
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Writes the buffer, releases the locks, closes orders and files.
  void close();

  int area() const { return area_; }
  const std::string& alias() const { return alias_; }
  const std::string& path() const { return dbf_.path(); }
  bool shared() const { return dbf_.shared(); }
  bool readOnly() const { return dbf_.readOnly(); }
  const RecordLayout& layout() const { return dbf_.layout(); }

  // Fields (index 0-based, see RecordLayout::find).
  xbase::Value field(int index);
  void setField(int index, const xbase::Value& value);
  // Sets a field other than a memo from its stored bytes, exactly as wide
  // as the field (as encodeField() gives them).
  void setStoredField(int index, std::string_view stored);
  // The current record's bytes as stored (deletion flag first; blank past
  // the end): for passes that decode only the fields they need. Valid
  // until the record changes or the cursor moves.
  std::string_view recordBytes() const;
  bool deleted() const override;
  void deleteRecord() { setDeleted(true); }
  void recall() { setDeleted(false); }

  // Position. recordCount() reads the count from the header again.
  std::uint32_t recordCount();
  std::uint32_t recno() const override { return recno_; }
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  bool found() const { return found_; }
  // GO TO: the record is read when it is first used (a lock right after
  // reads it anyway).
  void goTo(std::uint32_t recno) override;
  void skip(long count = 1);
  // Cursor (first = GO TOP, last = GO BOTTOM, next/previous = SKIP 1/-1).
  void first() override;
  void last() override;
  bool seek(const xbase::Value& key, bool soft, bool last) override;
  // SEEK with SET SOFTSEEK of the session.
  bool seek(const xbase::Value& key);
  void next() override { step(+1); }
  void previous() override { step(-1); }
  bool valid() const override { return !eof_; }
  CursorStatus status() const override { return {bof_, eof_, found_}; }

  // Filter: a condition that hides the records for which it is false.
  void setFilter(std::string_view text);  // empty text: no filter
  const std::string& filterText() const { return filterText_; }

  // Relations: after every move the child area follows - by seeking the
  // key's value in its controlling order, or, without one, by going to the
  // record number the key gives.
  void addRelation(int childArea, std::string_view keyText);
  void clearRelations() { relations_.clear(); }
  void dropRelationsTo(int childArea);

  // Locks (record_locks.h); the unlocks write the buffer first.
  bool lockRecord(std::uint32_t recno);
  bool lockFile();
  void unlockRecord(std::uint32_t recno);
  void unlockAll();
  std::vector<std::uint32_t> lockedRecords() const { return locks_.lockedRecords(); }
  bool holdsFileLock() const { return locks_.holdsFile(); }
  void setLockObserver(LockObserver* observer) { locks_.setObserver(observer); }

  // Appends a blank record and makes it current (locked in a shared open;
  // other locks are kept); its index entries are made when the buffer is
  // written. False when the new record could not be locked.
  bool appendBlank();
  // Appends a record holding the values (field index, value; the other
  // fields blank) and makes it current; unlike appendBlank it is not left
  // locked (other locks are kept). The record is written whole in one
  // write, its index entries made before it: a process killed at any
  // moment leaves the table without it or with it complete, never with a
  // blank record. False when the new record could not be locked (another
  // holds the file lock; nothing is written then but memo texts nobody
  // points to).
  using FieldValues = std::vector<std::pair<int, xbase::Value>>;
  bool appendRecord(const FieldValues& values);
  // The same for a record given whole as stored (recordLength() bytes, the
  // deletion flag first), for writers that encode the fields themselves;
  // with `keepLocked` the new record stays locked as appendBlank leaves it.
  bool appendStoredRecord(std::string_view record, bool keepLocked = false);
  // Exclusive use: appends records holding the values, each as
  // appendRecord would, in one write of them all followed by one write of
  // the count, their index entries made before; the last becomes current.
  // A failure leaves none of them.
  void appendRecords(const std::vector<FieldValues>& records);
  // The same for records given whole as stored (recordLength() bytes each,
  // the deletion flag first), for writers that encode the fields themselves.
  void appendStoredRecords(std::string_view records);
  // Exclusive use, for an operation under a journal that puts the table
  // back after a kill (the closes, the demo maker): from now on records
  // written and appended go out in large blocks of neighbouring records,
  // the count once per block (dbf_file.h), until endBlockWrites() writes
  // what is kept and ends them (close() and commit() write it too).
  void beginBlockWrites();
  void endBlockWrites();
  // Writes the buffer and asks the system to put the files on disk.
  void commit();
  // Writes the buffer (and moves its index entries) now.
  void flush();

  // Orders (order numbers are 1-based; 0 is the natural order).
  int openOrder(const std::string& path);
  void closeOrders();
  int orderCount() const { return orders_.count(); }
  int order() const { return orders_.controlling(); }
  void setOrder(int number);
  const IndexDefinition& orderDefinition(int number);
  const std::string& orderPath(int number);
  // The controlling order's key expression on the current record (NIL past
  // the end or without an order).
  xbase::Value keyValue();
  xbase::Value key() override { return keyValue(); }
  // Builds an index file from a scan (one pass, then NtxIndex::create), adds
  // it to the orders as the controlling one and goes to the first record.
  int createOrder(const OrderSpec& spec);
  // Builds the index file only.
  void buildOrder(const OrderSpec& spec);
  // Exclusive use only: rebuild every open order; drop deleted records;
  // drop every record. Each writes new files and swaps them in at once, so
  // a process killed meanwhile leaves the table and its indexes as they
  // were, or as they are after (table_rewrite.h).
  void reindex();
  void pack();
  void zap();

  // Evaluates an expression with this table's area current.
  xbase::Value evaluate(const xbase::Expression& expression) override;
  // Evaluates it on a blank record (the record past the end), as index
  // keys are described; the current record is left as it was.
  xbase::Value evaluateOnBlank(const xbase::Expression& expression);

 private:
  struct Relation {
    int childArea = 0;
    xbase::ExpressionRef key;
  };

  void setDeleted(bool deleted);
  void checkWritable();
  void checkAppendable();
  // Encodes the value into the field's bytes of `record` (a memo text goes
  // to the memo file first).
  void storeField(int index, const xbase::Value& value, std::string& record);
  // A blank record holding the values.
  std::string composeRecord(const FieldValues& values);
  // Makes the appended record of that number and bytes current.
  void becomeAppended(std::uint32_t recno, std::string record);
  void saveKeys();
  // What every change of a field does first; false past the end (no change).
  bool startFieldChange(int index);
  void removeQuietly(const KeyList& entries, const KeyList& others);
  const char* diskImage() const;
  void abandonChange();
  void loadRecord(std::uint32_t recno, bool lazily = false);
  // Reads the current record when goTo() left it unread (the buffer is
  // filled in late, so readers of the record stay const).
  void ensureRead() const;
  void readCurrent() const;
  void toPhantom(bool bofToo);
  void afterLoad();
  void follow(const xbase::Value& key);
  void step(int direction);
  bool visible();
  bool settle(std::uint32_t recno, int direction);
  bool leftOver(Order& order);
  std::uint32_t orderStart(int direction);
  std::uint32_t orderStep(int direction);
  std::uint32_t stepUnsynced(Order& order, int direction);
  void reloadIfCurrent(std::uint32_t recno);
  void requireExclusive(const char* operation);
  // Makes each record current in turn, read in large chunks, without
  // filters or relations; the caller moves to a record afterwards.
  void scanAll(const std::function<void(std::uint32_t recno)>& visit);
  EntryBuffer scanEntries(const OrderSpec& spec, IndexDefinition& definition);
  NtxIndex buildIndexFile(const OrderSpec& spec);
  // The index, able to be built again from the table (entriesOf()).
  NtxIndex withEntrySource(NtxIndex index);
  EntryBuffer entriesOf(const IndexDefinition& definition);
  void checkLastRecord(Order& order);
  // The key in the order (nullopt: its FOR condition leaves it out) of the
  // record of that number and those bytes; the buffer is left as it was.
  std::optional<std::string> keyOfRecord(Order& order, std::uint32_t recno, std::string record);
  // Every record's keys in each order from one scan; with `copy`, deleted
  // records are left out and the others copied, numbered anew.
  std::vector<EntryBuffer> scanKeys(DbfCopy* copy);
  // Each order's new file, built into the rewrite from its entries.
  std::vector<NtxIndex> buildOrderFiles(TableRewrite& rewrite, std::vector<EntryBuffer> entries);
  // Takes the files a rewrite swapped in (a closed file: that one stays).
  void adoptFiles(native::File table, native::File memo, std::vector<NtxIndex> orders);
  native::File swapOrder(int number, NtxIndex index);
  void settleSwap(std::vector<native::File> replaced);

  WorkAreas& areas_;
  int area_;
  std::string alias_;
  DbfFile dbf_;
  MemoFile memo_;
  RecordLocks locks_;
  OrderSet orders_;
  native::FileCloser replacedFiles_;  // the files a rewrite swapped out
  mutable std::string record_;
  std::string blank_;
  std::uint32_t recno_ = 0;
  bool bof_ = false, eof_ = true, found_ = false;
  bool dirty_ = false;
  bool appended_ = false;  // the buffer holds a record appended and not yet written
  mutable bool unread_ = false;
  bool keysSaved_ = false;
  bool orderSynced_ = false;
  KeyList savedKeys_;
  // savedKeys_ came from keysBeforeChange() over these bytes of the record.
  bool keysPartial_ = false;
  std::string savedRecord_;
  KeyList afterKeys_;  // flush()'s new keys, kept for their room
  xbase::ExpressionRef filter_;
  std::string filterText_;
  std::vector<Relation> relations_;
};

}  // namespace gm::table
