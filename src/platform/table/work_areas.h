// The work areas of a session: areas 1 to 512, each empty or holding an
// open Table under a unique alias, one of them current. Reached as
// context().extension<WorkAreas>(); it is the context's FieldSource while
// it lives, so expressions find fields by name (in the current area or by
// alias) and by position.
//
// Also holds the session's table switches: SET DELETED (hide deleted
// records), SET SOFTSEEK, and the lock observer every table reports to.
//
// Lock observer: besides the locks of the tables, an exclusive open and its
// close are reported as a file lock taken and released, and an open refused
// for sharing as a file lock that failed.
//
// Opening: use() opens into the current area, closing what it held. An open
// that fails raises the open error through the session's handler once (a
// conflict with another process's open carries operating-system code 32 and
// may be defaulted); when the handler answers Default, use() returns false,
// when Retry it tries again; without a handler the error is thrown.
//
// Not thread-safe: one per context, used by the context's thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/table/lock_observer.h"
#include "platform/table/table.h"
#include "platform/xbase/context.h"

namespace gm::table {

class WorkAreas final : public xbase::FieldSource {
 public:
  static constexpr int kAreaCount = 512;

  explicit WorkAreas(xbase::Context& context);
  ~WorkAreas() override;
  WorkAreas(const WorkAreas&) = delete;
  WorkAreas& operator=(const WorkAreas&) = delete;

  // Creates a table (and its DBT when it has memo fields), replacing files
  // of that name; raises the create error (an invalid field list is an
  // argument error).
  static void createTable(const std::string& path, const FieldList& fields);

  bool use(const OpenOptions& options);
  void close(int area);
  void closeAll();

  int current() const { return current_; }
  // Selects an area 1..512; 0 selects the first free one.
  void select(int area);
  // Selects the area of the alias; false when no area holds it.
  bool select(std::string_view alias);
  // The area holding the alias (any case), or 0.
  int areaOf(std::string_view alias) const;
  int firstFree() const;

  Table* table(int area) const;
  Table* currentTable() const { return table(current_); }
  // The current area's table; raises the no-table error when it is empty.
  Table& requireCurrent() const;

  bool hideDeleted() const { return hideDeleted_; }
  void setHideDeleted(bool on) { hideDeleted_ = on; }
  bool softSeek() const { return softSeek_; }
  void setSoftSeek(bool on) { softSeek_ = on; }

  void setLockObserver(LockObserver* observer);
  LockObserver* lockObserver() const { return observer_; }

  // FieldSource.
  std::optional<Slot> findField(std::string_view alias, std::string_view name) override;
  xbase::Value read(Slot slot) override;
  void write(Slot slot, const xbase::Value& value) override;
  std::uint64_t generation() const override { return generation_; }
  int currentArea() const override { return current_; }

 private:
  void openInto(int area, const OpenOptions& options);
  // An open refused because another process holds the table is reported to
  // the lock observer as a file lock that could not be had.
  void reportSharingConflict(int area, const std::string& path) const;
  Table& slotTable(Slot slot) const;

  xbase::Context& context_;
  std::array<std::unique_ptr<Table>, kAreaCount + 1> tables_;
  std::unordered_map<std::string, int> aliases_;
  int current_ = 1;
  bool hideDeleted_ = false;
  bool softSeek_ = false;
  LockObserver* observer_ = nullptr;
  std::uint64_t generation_ = 1;
};

// Makes an area current for a scope (for evaluating an expression in it)
// and selects the previous one again at the end.
class AreaSelection {
 public:
  AreaSelection(WorkAreas& areas, int area) : areas_(areas), previous_(areas.current()) {
    if (area != previous_) areas_.select(area);
  }
  ~AreaSelection() {
    if (areas_.current() != previous_) areas_.select(previous_);
  }
  AreaSelection(const AreaSelection&) = delete;
  AreaSelection& operator=(const AreaSelection&) = delete;

 private:
  WorkAreas& areas_;
  int previous_;
};

}  // namespace gm::table
