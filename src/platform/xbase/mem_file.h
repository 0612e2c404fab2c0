// Memory-variable files (.MEM): the classic file that SAVE TO writes and
// RESTORE FROM reads, in the layout other xBase engines read and write.
// This unit turns variables into the file's bytes and back and applies a
// restore to the store; reading and writing the file itself is done by
// native/mem_file_io.h (the operating-system boundary).
//
// Layout, byte by byte (integers little-endian):
//   one entry per variable:
//     0-10   name: at most 10 characters, upper case, then NUL bytes up to
//            byte 10 (byte 10 is always NUL)
//     11     type: 'C' + 128 (0xC3), 'N' + 128 (0xCE), 'D' + 128 (0xC4),
//            'L' + 128 (0xCC)
//     12-15  zero
//     16-17  C: the value's length + 1 (for the closing NUL) as a 16-bit
//               number, low byte first
//            N: 16 the display width, 17 the decimals
//            D and L: 16 is 1, 17 is 0
//     18-31  zero
//     then the value:
//       C  the text's bytes and one NUL (length + 1 bytes)
//       N  the number as an 8-byte IEEE 754 double
//       D  the Julian day number as an 8-byte IEEE 754 double (0: empty)
//       L  one byte, 1 for true, 0 for false
//   after the last entry: one byte 0x1A; bytes after it are ignored.
//
// What is saved: the visible variables (the innermost binding of each name)
// of kinds C, M (saved as C), N, D and L whose whole names pass the filter,
// in name order. Arrays, blocks, objects and NIL are not saved, nor are
// texts longer than 32766 bytes (the classic limit of the length word).
// Names longer than 10 characters are cut to 10 in the file; the store keeps
// whole names.
//
// Restore: the filter is applied to the names as the file holds them. Each
// restored name is assigned as an assignment in the current routine would:
// a visible variable of that name (public, or a private of this or a calling
// routine) takes the value; when none is visible a private of the innermost
// frame is created (at the outermost level, a private that lives until the
// store ends). A name of the full 10 characters that names no visible
// variable is the name the file cut: it goes to the one visible variable
// whose longer name begins with it (a name of more than 10 characters is
// told apart by its first 10 in the file). When no such variable, or more
// than one, is visible, it is restored under its 10 characters.
// Restoring without ADDITIVE first releases every public and private
// variable (as CLEAR MEMORY does), then assigns.
//
// Damaged input: decodeMemFile() checks the whole file before anything is
// assigned; a truncated file, an unknown type byte, a name without its NUL
// or a value that is not a number or date raises GenCode::Corruption
// (defaultable). Lengths are taken only when the file holds that many bytes.
//
// Needs the current context for raise(); not thread-safe beyond that.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xbase/memvars.h"
#include "platform/xbase/value.h"

namespace gm::xbase {

// A variable as the file holds it.
struct MemVariable {
  std::string name;  // upper case, at most 10 characters
  Value value;       // C, N, D or L
};

// Which names a save or restore takes: those matching the mask (Include,
// ALL LIKE) or those not matching it (Exclude, ALL EXCEPT). The default
// takes every name.
struct NameFilter {
  enum class Use { Include, Exclude };
  std::string mask = "*";
  Use use = Use::Include;

  bool accepts(std::string_view name) const;
};

enum class RestoreMode { Additive, ReleaseFirst };

// The longest text a memory file can hold.
inline constexpr std::size_t kMemTextLimit = 32766;
// The longest name the file keeps.
inline constexpr std::size_t kMemNameLength = 10;

// The whole names a file's cut names may stand for: the names longer than
// the file keeps. wholeNameOf() gives the one such name that begins with a
// name of the full 10 characters, or the name itself when none or several
// do.
class CutNames {
 public:
  void add(std::string_view name);
  std::string wholeNameOf(const std::string& fileName) const;

 private:
  std::vector<std::string> longNames_;
};

// The variables a save writes, in name order.
std::vector<MemVariable> collectMemvars(const MemvarStore& store, const NameFilter& filter);

// The file's bytes for the variables.
std::string encodeMemFile(const std::vector<MemVariable>& variables);

// The variables of a file's bytes. Raises GenCode::Corruption naming
// `fileName` when the bytes are damaged; nullopt when the handler defaults
// that error.
std::optional<std::vector<MemVariable>> decodeMemFile(std::string_view bytes, std::string_view fileName);

// Applies a restore to the store (see the rules above).
void restoreMemvars(MemvarStore& store, const std::vector<MemVariable>& variables, RestoreMode mode,
                    const NameFilter& filter);

}  // namespace gm::xbase
