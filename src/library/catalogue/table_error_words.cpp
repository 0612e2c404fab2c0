/*
 * Rewords errors of the DBFNTX subsystem as Polish descriptions. inUserWords() cuts the path down
 * to the file name, takes the kind of file from its extension and picks the text by error code and
 * kind. Errors of other subsystems come back unchanged.
 */
#include "library/catalogue/table_error_words.h"

#include <string_view>

#include "library/catalogue/text_utilities.h"
#include "platform/codepage/pl852.h"

namespace gm::catalogue {
namespace {

using xbase::GenCode;

enum class FileKind { Table, Index, Memo };

std::string_view lastComponent(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

FileKind kindOf(std::string_view name) {
  // Letter case does not matter: "kc.ntx" gives ".NTX", an index. A name without a dot, or with
  // another extension, counts as a table.
  const std::size_t dot = name.rfind('.');
  const std::string extension = codepage::upper(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
  if (extension == ".NTX") return FileKind::Index;
  if (extension == ".DBT") return FileKind::Memo;
  return FileKind::Table;
}

const char* described(GenCode code, FileKind kind) {
  switch (code) {
    case GenCode::Create: return "Błąd tworzenia zbioru";
    case GenCode::Open: return "Błąd otwarcia zbioru";
    case GenCode::Close: return "Błąd zamknięcia zbioru";
    case GenCode::Read: return "Błąd odczytu zbioru";
    case GenCode::Write: return "Błąd zapisu zbioru";
    case GenCode::Corruption:
      if (kind == FileKind::Index) return "Uszkodzony zbiór indeksowy";
      if (kind == FileKind::Memo) return "Uszkodzony zbiór memo";
      return "Uszkodzony zbiór";
    case GenCode::Limit:
      // Only an index is called overfull; for a table or memo the same code is worded as a lack of
      // free work areas.
      return kind == FileKind::Index ? "Przepełniony zbiór indeksowy" : "Brak wolnego obszaru roboczego dla zbioru";
    case GenCode::Lock: return "Błąd blokady zbioru";
    case GenCode::AppendLock: return "Błąd dopisania rekordu do zbioru";
    case GenCode::Unlocked: return "Zapis rekordu bez blokady w zbiorze";
    case GenCode::ReadOnly: return "Zbiór otwarty tylko do odczytu";
    case GenCode::Shared: return "Operacja wymaga wyłącznego dostępu do zbioru";
    default: return "Błąd operacji na zbiorze";
  }
}

}  // namespace

xbase::Error inUserWords(xbase::Error error) {
  if (error.subSystem != "DBFNTX") return error;
  // The view points into the string being replaced, so its text is copied out first. kindOf()
  // below then sees the shortened name.
  error.fileName = std::string(lastComponent(error.fileName));
  error.description = polish(described(error.genCode, kindOf(error.fileName)));
  return error;
}

}  // namespace gm::catalogue
