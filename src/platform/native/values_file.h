// The file that holds the values of one key in the settings store
// (settings_store.h): one line per value, "type<TAB>name<TAB>data", in UTF-8
// so that people can read it. Names and data are PL852 text; in the file a
// backslash, TAB, LF, CR and the other control bytes are escaped (\\ \t \n
// \r \xHH). Lines that do not parse are skipped.
//
// Pure functions; safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::native {

// What kind of runtime value the text holds (the xBase type letters).
enum class StoredType : char { Text = 'C', Number = 'N', Logical = 'L', Date = 'D' };

struct StoredValue {
  std::string name;  // empty: the key's default value
  StoredType type = StoredType::Text;
  std::string data;
  bool operator==(const StoredValue&) const = default;
};

std::string formatValues(const std::vector<StoredValue>& values);
std::vector<StoredValue> parseValues(std::string_view fileText);

}  // namespace gm::native
