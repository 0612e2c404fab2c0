// The kinds' symbols: switched-off kinds have blank symbols (but IW), the
// conversions both ways, the configured names and the codes each set
// offers.
#include <gtest/gtest.h>

#include "warehouse/documents/kind_symbols.h"

namespace gm::documents {
namespace {

// Gives each kind the name of its code followed by "nazwa", and RS the name passed in. A kind's
// symbol is the first two characters of its name, so rsName lets a test choose the symbol of RS.
KindSymbols symbols(std::initializer_list<DocumentKind> enabled, std::string rsName = "RS") {
  std::array<bool, kDocumentKindCount> on{};
  std::array<std::string, kDocumentKindCount> names;
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::string(kKindCodes[i]) + " nazwa";
  names[kindPosition(DocumentKind::RS)] = std::move(rsName);
  for (DocumentKind kind : enabled) on[static_cast<std::size_t>(kind)] = true;
  return KindSymbols(on, names);
}

TEST(KindSymbols, SymbolsOfEnabledKinds) {
  const KindSymbols s = symbols({DocumentKind::PZ, DocumentKind::WZ});
  EXPECT_EQ(s.symbols()[kindPosition(DocumentKind::PZ)], "PZ");
  EXPECT_EQ(s.symbols()[kindPosition(DocumentKind::RS)], "  ") << "RS switched off";
  EXPECT_EQ(s.symbols()[kindPosition(DocumentKind::IW)], "IW") << "IW always";
  EXPECT_EQ(s.symbolOf("WZ"), "WZ");
  EXPECT_EQ(s.symbolOf("XX"), "  ");
  EXPECT_EQ(s.codeOf("  "), "  ");
  EXPECT_EQ(s.codeOf("QQ"), "QQ") << "an unknown symbol comes back";
  EXPECT_EQ(s.codeOf("RS"), "RS") << "a switched-off kind's symbol is unknown";
  EXPECT_EQ(s.nameOf("PZ"), "PZ nazwa");
  EXPECT_EQ(s.nameOf("XX"), "");
}

// RS is named "PZ drugi", so both kinds have the symbol PZ. Going back from the symbol gives PZ,
// the earlier kind, so RS cannot be recovered from it.
TEST(KindSymbols, TheFirstKindInOrderWinsASharedSymbol) {
  const KindSymbols s = symbols({DocumentKind::PZ, DocumentKind::RS}, "PZ drugi");
  EXPECT_EQ(s.symbolOf("RS"), "PZ");
  EXPECT_EQ(s.codeOf("PZ"), "PZ");
}

// With the first flag off only enabled kinds are offered, and the second adds PC and IW. With the
// first on, switched-off kinds are listed too; PC is already among them, so the second adds just
// IW.
TEST(KindSymbols, KindsOfferedInEachSet) {
  const KindSymbols s = symbols({DocumentKind::PZ, DocumentKind::MM});
  EXPECT_EQ(s.offered(false, false), "PZMM");
  EXPECT_EQ(s.offered(false, true), "PZMMPCIW");
  EXPECT_EQ(s.offered(true, false), "PZZWPWWZRWWDRSMMMWINPCNK");
  EXPECT_EQ(s.offered(true, true), "PZZWPWWZRWWDRSMMMWINPCNKIW");
}

}  // namespace
}  // namespace gm::documents
