// The current data set: the 26-element record the rest of the system reads
// (number, name, department, the class dictionary, company texts, module
// list ...), the department codes of its invoicing classes, and the map of
// directory classes to directories that the catalogue opens tables by.
//
// Kept per session as a context extension (DataSetState::current()).
// makeCurrent() is the only way a record becomes current; it also fills the
// catalogue's class directories, so a table's files always follow the set.
// SETDRVRPAR, SETDRVRTAKE, SETDRVRNEW, SETDRVRPATH, SETDRVRCLASS and ISMOD
// are registered here. Not thread-safe.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/context.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::session {

// One entry of the class dictionary.
struct ClassEntry {
  std::string type;       // class type code, "05_BA1"
  std::string directory;  // trimmed, ends with "\"
  double number = 0;      // class record number
  std::string name;
};

struct DataSetRecord {
  static constexpr int kElements = 26;
  static constexpr int kFirstText = 7;  // elements 7 to 26 are texts

  double number = 0;
  std::string name;
  std::string departmentSymbol;
  double departmentNumber = 0;
  std::string departmentName;
  std::vector<ClassEntry> classes;  // element 6, in the order read
  // Elements 7 to 26: company lines, address, tax number, heading lines,
  // currency, module list (22), department directory (23), REGON ...
  std::array<std::string, kElements - kFirstText + 1> texts;

  const ClassEntry* findClass(std::string_view type) const;
  // The trimmed directory of the class, or the empty text.
  std::string directoryOf(std::string_view type) const;
  std::string& text(int element) { return texts[static_cast<std::size_t>(element - kFirstText)]; }
  const std::string& text(int element) const { return texts[static_cast<std::size_t>(element - kFirstText)]; }
};

inline constexpr int kModuleListElement = 22;
inline constexpr int kDepartmentDirectoryElement = 23;

// The record as the 26-element array (element 6 a dictionary of type code
// -> {directory, class number, class name, type code}).
xbase::Value toValue(const DataSetRecord& record);
// The record of such an array; none when the value is not one.
std::optional<DataSetRecord> dataSetFromValue(const xbase::Value& value);

// Department code of an invoicing class ("03_BA1", "03_BA2"): blank when none.
struct DepartmentCode {
  std::string dept;
  std::string state;
};

// What the choice of a data set needs from the rest of the session, filled
// in by the session start.
struct DataSetSite {
  int moduleNumber = 0;           // the session's module; 0 admits every set
  std::string userNumber = " 0";  // NR_UZYTK of the session user
  // The titles of the register windows still open (a set change and the
  // end of work are then refused), and the window of a title brought to
  // the front.
  std::function<std::vector<std::string>()> openRegisterWindows;
  std::function<void(const std::string&)> showRegisterWindow;
  // Runs after a set became current: the user's INI values for the set,
  // the printer configuration.
  std::function<void(const DataSetRecord&)> afterSwitch;
};

// The lists of the choice: the labels in order, the 1-based entry
// highlighted first; returns the 1-based entry chosen, or 0 for Esc.
class DataSetChooser {
 public:
  virtual ~DataSetChooser() = default;
  virtual int choose(std::string_view title, const std::vector<std::string>& labels, int highlighted) = 0;
};

class DataSetState {
 public:
  explicit DataSetState(xbase::Context&) {}
  static DataSetState& current();

  const DataSetRecord& record() const { return record_; }
  const std::array<DepartmentCode, 2>& invoicingCodes() const { return codes_; }

  // Makes the record current and points the catalogue's class directories
  // at its classes.
  void makeCurrent(DataSetRecord record, std::array<DepartmentCode, 2> codes = {});

  // Whether the user's last choice found a single data set, asked nothing.
  bool singleDataSet = false;
  DataSetSite site;
  // The lists of the choice; none answers every list with Esc.
  DataSetChooser* chooser = nullptr;

 private:
  DataSetRecord record_;
  std::array<DepartmentCode, 2> codes_;
};

// Whether module n is in the current set's module list.
bool isModuleOfDataSet(int module);

// SETDRVRPAR, SETDRVRTAKE, SETDRVRNEW, SETDRVRPATH, SETDRVRCLASS, ISMOD;
// all but SETDRVRNEW only read and may be called from expression text.
void registerDataSetFunctions(xbase::FunctionTable& table);

}  // namespace gm::session
