// Who the card menu offers its repairs and bulk deletion to: right level 4,
// or only level 0 while MEMKKART guards the cards.
#include <gtest/gtest.h>

#include "library/session/session_user.h"
#include "module_fixture.h"
#include "warehouse/module/card_menus.h"

namespace gm::warehouse {
namespace {

TEST(CardMenuRights, RepairsNeedLevelFourOrLevelZeroUnderMemkkart) {
  const struct {
    char level;
    const char* guarded;
    bool offered;
  } cases[] = {{'4', "N", true}, {'5', "N", false}, {'4', "T", false}, {'1', "T", false}, {'0', "T", true}};
  for (const auto& c : cases) {
    ModuleSession session;
    session.context.memvars.declarePublic("MEMKKART", xbase::Value(c.guarded));
    session::UserSession& user = session::UserSession::current();
    user.moduleNumber = 5;
    user.user.levels = std::string(25, c.level);
    EXPECT_EQ(cardRepairsAllowed(), c.offered) << c.level << " " << c.guarded;
  }
}

}  // namespace
}  // namespace gm::warehouse
