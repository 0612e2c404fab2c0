// The three document sets and the tables of the document register.
//
// The working set (DOKN/DOKP, catalogue 78 and 79), the approved set
// (OBRN/OBRP, 76 and 77) and the archive (the approved files in the archive
// class, 81 and 82). The register and its hooks always work on the aliases
// DO/DOP for the set being browsed and OB/OBP for the other one; the
// session value RODZ_DOK says which ("D" working, "O" approved; the archive
// is browsed as the approved set with ARCH on).
//
// OPEN_ZB opens the register's tables under those aliases; the other
// functions only name the sets. Acts on the current context; one thread.
#pragma once

#include <string_view>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::documents {

enum class DocumentSet { Working, Approved, Archive };

struct SetTables {
  int headers = 0;
  int positions = 0;
};

inline constexpr int kCountersTable = 80;

constexpr SetTables tablesOf(DocumentSet set) {
  switch (set) {
    case DocumentSet::Working: return {78, 79};
    case DocumentSet::Approved: return {76, 77};
    case DocumentSet::Archive: return {81, 82};
  }
  return {};
}

// The set RODZ_DOK names ("O": approved, or the archive with ARCH on;
// anything else the working set).
DocumentSet browsedSet();
// The other set of the pair the register works on.
DocumentSet otherSet(DocumentSet browsed);

// OPEN_ZB: the counters, the products filtered to goods, both sets' headers
// and positions under DO/DOP and OB/OBP, the stock cards (MEMKM "T") and
// lots (valuation "R"), the warehouses (filtered to the user's with MEMJO
// "T"); without `start` also the barcodes, the customers (order 3 for PZ,
// 4 for WZ, DL_KH their code's width) and the substitutes. False when one
// of them cannot be opened.
bool openDocumentTables(std::string_view kind, bool start);

// The four document tables closed and opened again under DO/DOP and OB/OBP
// for the set RODZ_DOK names now; false when one of them cannot be opened.
bool reopenSetTables();

// OPEN_ZB, OPENWZOR.
void registerDocumentSetFunctions(xbase::FunctionTable& table);

}  // namespace gm::documents
