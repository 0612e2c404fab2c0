// The errors NTX index code raises beyond plain I/O failures (those go
// through table_error.h): a damaged file is GenCode::Corruption with the
// classic subcode 1012 and a description naming the file and the problem,
// so the caller can offer to rebuild the index.
//
// Used by every NTX piece. Stateless.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/error.h"

namespace gm::table {

inline constexpr int kNtxSubCodeCorrupt = 1012;
inline constexpr int kNtxSubCodeReadOnly = 1025;

xbase::Error ntxCorruption(const std::string& path, std::string_view problem);
// Raises ntxCorruption(path, problem); never returns.
[[noreturn]] void failCorrupt(const std::string& path, std::string_view problem);

}  // namespace gm::table
