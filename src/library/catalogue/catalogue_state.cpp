/*
 * Keeps the sections and checked files of one context. Sections are stored by their position in
 * kSectionOrder, not by registration order, so askSections can walk the array and take the first
 * answer.
 */
#include "library/catalogue/catalogue_state.h"

#include <algorithm>

#include "library/catalogue/suite_tables.h"
#include "library/catalogue/warehouse_tables.h"

namespace gm::catalogue {

bool sectionNeedsSwitch(std::string_view name) { return name == "QK_FAKTURY" || name == "QK_UMOWY"; }

std::string ClassDirectories::directoryOf(std::string_view dataClass) const {
  auto it = map_.find(dataClass);
  return it == map_.end() ? std::string() : it->second;
}

CatalogueState::CatalogueState(xbase::Context&) {
  registerWarehouseSections(*this);
  registerSuiteSections(*this);
}

void CatalogueState::setSection(std::string_view name, Section section) {
  auto it = std::find(kSectionOrder.begin(), kSectionOrder.end(), name);
  // QK_MAGAZYN, for example, goes to slot 6 whenever it is registered; a name outside the list is
  // ignored.
  if (it != kSectionOrder.end()) sections_[static_cast<std::size_t>(it - kSectionOrder.begin())] = std::move(section);
}

std::optional<TableDescriptor> CatalogueState::askSections(int number) const {
  for (std::size_t i = 0; i < kSectionOrder.size(); ++i) {
    // Slots nobody filled are skipped, since calling an empty std::function throws.
    if (!sections_[i] || (sectionNeedsSwitch(kSectionOrder[i]) && !fullModule)) continue;
    if (auto descriptor = sections_[i](number)) return descriptor;
  }
  return std::nullopt;
}

// Returns a reference, so an area outside 1 to 512 needs the static empty text to refer to.
const std::string& CatalogueState::checkedFile(int area) const {
  static const std::string none;
  return area >= 1 && area <= kAreaLimit ? checked_[static_cast<std::size_t>(area)] : none;
}

void CatalogueState::setChecked(int area, std::string file) {
  if (area >= 1 && area <= kAreaLimit) checked_[static_cast<std::size_t>(area)] = std::move(file);
}

CatalogueState& catalogueState() { return xbase::context().extension<CatalogueState>(); }

}  // namespace gm::catalogue
