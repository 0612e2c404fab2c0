// The document register's price and value pictures: those of the card
// currency while it runs, a document's year's on request, the ones it
// started with once it ends.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/xbase/context.h"
#include "support/data_set_builder.h"
#include "warehouse/documents/document_register_pictures.h"
#include "warehouse/documents/session_values.h"

namespace gm::documents {
namespace {

using testing::DataSetBuilder;
using xbase::Date;
using xbase::Value;

// The two pictures are 8 and 14 characters long, the widths expected in DL_C beside them.
constexpr const char* kOld = "99999.99";
constexpr const char* kNew = "9,999,999.9999";

// The price picture and its width, "picture/width".
std::string pricePicture() { return textValue("MEMGR") + "/" + std::to_string(static_cast<int>(numberValue("DL_C"))); }

TEST(RegisterPicturesTest, ByCardCurrencyAndByDocumentYearThenBackAtTheEnd) {
  struct Case {
    const char* cardCurrency;
    const char* inRegister, *of1994, *of2024, *ofCardCurrency;
  };
  const std::string oldShown = std::string(kOld) + "/8", newShown = std::string(kNew) + "/14";
  // The card currency decides only the register's own picture: old for ZLS, new for ZLN. The year
  // 1994 gives the old one and 2024 the new one under either.
  for (const Case& c : {Case{"ZLS", kOld, kOld, kNew, kOld}, Case{"ZLN", kNew, kOld, kNew, kNew}}) {
    SCOPED_TRACE(c.cardCurrency);
    DataSetBuilder set;
    set.parameter("MEMGR", Value(kOld)).parameter("MEMGRN", Value(kNew)).parameter("DL_C", Value(8));
    set.parameter("MKCWAL0", Value(c.cardCurrency));
    const auto shown = [&](const char* picture) { return std::string_view(picture) == kOld ? oldShown : newShown; };
    // 2024 would call for the new picture, so the unchanged old one shows that the call has no
    // effect without a register.
    usePicturesOfYear(Date::fromYmd(2024, 3, 1));
    EXPECT_EQ(pricePicture(), oldShown) << "outside a register nothing changes";
    {
      const xbase::Routine routine("REJESTR");
      // Declared after the routine and so destroyed before it: the starting pictures come back
      // while REJESTR is still the running routine.
      const RegisterPictures pictures;
      EXPECT_EQ(pricePicture(), shown(c.inRegister));
      usePicturesOfYear(Date::fromYmd(1994, 12, 31));
      EXPECT_EQ(pricePicture(), shown(c.of1994));
      usePicturesOfYear(Date::fromYmd(2024, 3, 1));
      EXPECT_EQ(pricePicture(), shown(c.of2024));
      usePicturesOfCardCurrency();
      EXPECT_EQ(pricePicture(), shown(c.ofCardCurrency));
      // Leaves the new picture in use at the end of the block, so the old one seen afterwards can
      // only come from the restoring.
      usePicturesOfYear(Date::fromYmd(2024, 3, 1));
    }
    EXPECT_EQ(pricePicture(), oldShown) << "the register's end gives back its start's";
  }
}

}  // namespace
}  // namespace gm::documents
