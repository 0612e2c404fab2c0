// A field source over in-memory areas for expression tests and benchmarks:
// each area has an alias and named fields; the first area added is the
// current one. Counts lookups so tests can see the compiled slot cache at
// work. Not thread-safe.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/error.h"

namespace gm::xbase::testing {

class FakeFieldSource final : public FieldSource {
 public:
  using Fields = std::vector<std::pair<std::string, Value>>;

  void addArea(std::string alias, Fields fields) {
    areas_.push_back(Area{std::move(alias), std::move(fields)});
    ++generation_;
  }
  void select(int area) { current_ = area; }
  const Value& value(int area, std::string_view name) const { return areas_[area].fields[indexOf(area, name)].second; }

  std::optional<Slot> findField(std::string_view alias, std::string_view name) override {
    ++lookups;
    const int area = alias.empty() ? current_ : areaOf(alias);
    const int index = indexOf(area, name);
    if (index < 0) return std::nullopt;
    return Slot{area, index};
  }
  Value read(Slot slot) override { return areas_[slot.area].fields[slot.index].second; }
  void write(Slot slot, const Value& value) override { areas_[slot.area].fields[slot.index].second = value; }
  std::uint64_t generation() const override { return generation_; }
  int currentArea() const override { return current_; }

  int lookups = 0;

 private:
  struct Area {
    std::string alias;
    Fields fields;
  };

  // An alias, or an area number counted from 1.
  int areaOf(std::string_view alias) const {
    for (std::size_t i = 0; i < areas_.size(); ++i)
      if (areas_[i].alias == alias || std::to_string(i + 1) == alias) return static_cast<int>(i);
    Error e = makeError(GenCode::NoAlias, "Alias does not exist", alias);
    e.subCode = 1002;
    raise(std::move(e));
    return current_;
  }
  int indexOf(int area, std::string_view name) const {
    const Fields& fields = areas_[area].fields;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (fields[i].first == name) return static_cast<int>(i);
    return -1;
  }

  std::vector<Area> areas_;
  int current_ = 0;
  std::uint64_t generation_ = 1;
};

}  // namespace gm::xbase::testing
