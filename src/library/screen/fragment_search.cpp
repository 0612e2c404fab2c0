/*
 * Asks for a name fragment and lets the user pick among the records that hold it. The search
 * builds a throwaway index whose condition is a C++ test on the field texts, runs the pick list
 * over that order, and leaves the table on the chosen record or on the one it started from.
 * Clean-up hangs on the order of the scope objects: the table's orders come back before the index
 * file is erased.
 */
#include "library/screen/fragment_search.h"

#include <memory>

#include "library/catalogue/orders_kept.h"
#include "library/catalogue/temporary_names.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_field.h"
#include "library/screen/pick_list.h"
#include "library/screen/record_scope.h"
#include "platform/codepage/pl852.h"
#include "platform/native/file_names.h"

namespace gm::screen {
namespace {

using xbase::Value;

std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Erases the file when the scope ends.
class ErasedAtEnd {
 public:
  explicit ErasedAtEnd(std::string path) : path_(std::move(path)) {}
  ~ErasedAtEnd() { native::removeFile(path_); }
  ErasedAtEnd(const ErasedAtEnd&) = delete;
  ErasedAtEnd& operator=(const ErasedAtEnd&) = delete;

 private:
  std::string path_;
};

}  // namespace

std::string askNameFragment(console::Console& console, int width) {
  // The blanks give the field its width; trimmed() takes the unused ones off again.
  Value fragment(std::string(static_cast<std::size_t>(width), ' '));
  FormField field(std::make_unique<console::Get>(0, 0, console::bindTo(fragment), "FRAGMENT", "@!"));
  if (formDialog(console, "Podaj fragment nazwy", {&field}, {}) == 0) return {};
  return catalogue::trimmed(fragment.strOr(""));
}

bool pickByFragment(console::Console& console, table::Table& table, const std::string& fragment,
                    const FragmentSearch& search) {
  const std::uint32_t start = table.recno();
  catalogue::TemporaryFile file = catalogue::createTemporary(directoryOf(table.path()), ".ntx", search.filePrefix, 5);
  // Closed at once, since createOrder builds the index under this same name.
  file.file.close();
  const ErasedAtEnd erased(file.stem + ".ntx");  // after the orders below are given back
  const catalogue::OrdersKept orders(table);
  std::vector<int> fields;
  for (const std::string& name : search.fields)
    if (const int index = table.layout().find(name); index >= 0) fields.push_back(index);
  table::OrderSpec spec(file.stem + ".ntx", search.key);
  // The field text is raised to upper case but the fragment is not, so it must arrive in upper
  // case, as the @! picture gives it. An empty fragment matches wherever one listed field exists.
  spec.forTest = [&table, &fields, &fragment] {
    for (const int index : fields)
      if (codepage::upper(table.field(index).strOr("")).find(fragment) != std::string::npos) return true;
    return false;
  };
  table.createOrder(spec);
  RecordScope scope(table, Value(), "");
  PickListOptions options;
  options.rect = search.rect;
  options.heading = search.heading;
  options.paint = [&](int row, char, bool highlighted) {
    console.screen().write(row, search.rect.left + 1, search.row(),
                           roleAttr(highlighted ? role::Highlighted : role::Normal));
  };
  const bool chosen = pickList(console, scope, options) == 1;
  const std::uint32_t found = table.recno();
  table.goTo(chosen ? found : start);
  return chosen;
}

}  // namespace gm::screen
