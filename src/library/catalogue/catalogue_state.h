// The catalogue's session state, kept per context as an extension
// (context().extension<CatalogueState>()): the switch that admits the
// invoicing and contract sections, the section functions plugged in by the
// suite's modules, the free-area mode with its dictionary, the memory of
// checked tables, and the two maps the session fills in - the directories of
// the current data set's classes and the Linux directory that stands for the
// root of Windows-form paths in data.
//
// Not thread-safe: one per context, used by the context's thread.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "library/catalogue/table_descriptor.h"
#include "platform/xbase/context.h"

namespace gm::catalogue {

// A catalogue section: answers a catalogue number with a descriptor, or none.
using Section = std::function<std::optional<TableDescriptor>(int number)>;

// The section names in the order they are asked; the first answer wins.
inline constexpr std::array<std::string_view, 15> kSectionOrder{
    "QK_CENNIK", "QK_FAKTURY", "QK_FINANSE", "QK_KADPLA", "QK_KLIENCI", "QK_KOREKTY", "QK_MAGAZYN", "QK_OBROTY",
    "QK_UMOWY",  "QK_ZAPLATY", "QK_PRODUKCJA", "QK_KPR", "QK_EPP",     "QK_ST",      "QK_KSI"};

// Whether the section is asked only while the OPUM switch is on.
bool sectionNeedsSwitch(std::string_view name);

// The directories of the classes of the current data set ("05_BA1" ->
// "\DANE\FIRMA1\"), filled in by the session when a data set is chosen.
class ClassDirectories {
 public:
  void set(std::string dataClass, std::string directory) { map_[std::move(dataClass)] = std::move(directory); }
  void clear() { map_.clear(); }
  // The directory of the class, or the empty text when it has none.
  std::string directoryOf(std::string_view dataClass) const;

 private:
  std::map<std::string, std::string, std::less<>> map_;
};

struct FreeAreaSlot {
  int area = 0;
  std::string file;
};

class CatalogueState {
 public:
  static constexpr int kAreaLimit = 512;

  // A session's catalogue knows the warehouse and suite sections from the
  // start.
  explicit CatalogueState(xbase::Context&);

  // The sections by name (one of kSectionOrder); a later call replaces it.
  void setSection(std::string_view name, Section section);
  // The descriptor from the sections, asked in order (the two gated ones
  // only with the switch on); none when no section knows the number.
  std::optional<TableDescriptor> askSections(int number) const;

  bool fullModule = false;  // OPUM: admits QK_FAKTURY and QK_UMOWY

  bool freeAreaMode = false;  // GETOPENMODE
  std::map<int, FreeAreaSlot> freeAreas;  // catalogue number -> area and file

  ClassDirectories classDirectories;
  // The Linux directory for the root of Windows-form paths ("\QD\INSTAL\");
  // "/" unless the session sets another (tests use a temporary directory).
  std::string pathRoot = "/";

  // The table file whose structure was last checked in each area (ERRRETFILE).
  const std::string& checkedFile(int area) const;
  void setChecked(int area, std::string file);
  void forgetChecked() { checked_.fill({}); }

 private:
  std::array<Section, kSectionOrder.size()> sections_;
  std::array<std::string, kAreaLimit + 1> checked_;
};

// The state of the current context.
CatalogueState& catalogueState();

}  // namespace gm::catalogue
