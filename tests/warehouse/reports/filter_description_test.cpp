// The printed description of a report's filter: only the currency when
// nothing was entered, typed texts printed as typed (a quote, a Polish
// letter), the team, and the text written as a line before a piece once it
// passes that piece's limit.
#include <gtest/gtest.h>

#include "platform/codepage/unicode.h"
#include "platform/xbase/context.h"
#include "warehouse/reports/filter_description.h"

namespace gm::reports {
namespace {

class FilterDescription : public ::testing::Test {
 protected:
  std::vector<std::string> describe(const ReportFilter& filter, int width = 60) {
    std::vector<std::string> lines = describeFilter(filter, context, width);
    for (std::string& line : lines) line = codepage::utf8FromPl852(line);
    return lines;
  }

  xbase::Context xbaseContext;
  xbase::ContextScope scope{xbaseContext};
  DescriptionContext context{"12", "PLN", "WZ", false, "", "", 15};
};

TEST_F(FilterDescription, NothingEnteredGivesTheCurrencyAlone) {
  EXPECT_EQ(describe({}), (std::vector<std::string>{"Waluta:PLN ", std::string(60, '-')}));
}

TEST_F(FilterDescription, TypedTextsAndTheTeamArePrintedAsTyped) {
  ReportFilter f;
  f.contractor = {"O'Brien", ".or..t."};
  f.contractorContains = codepage::pl852("Żuraw");
  context.team = codepage::pl852("PÓŁNOC");
  EXPECT_EQ(describe(f, 120).front(),
            "Waluta:PLN  Kontrahent od:O'Brien do:.or..t.;  Kontr.zawiera:Żuraw;  Zespół:PÓŁNOC; ");
}

TEST_F(FilterDescription, ALongTextIsWrittenAsALineBeforeTheNextPiece) {
  ReportFilter f;
  f.warehouse = {"1", "2"};
  f.counterWarehouse = "3";
  f.kind = "WZ";
  f.sign = "-";
  const std::vector<std::string> lines = describe(f, 40);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Waluta:PLN  Magazyn od   1 do   2;  Mag.przec.3; ");
  EXPECT_EQ(lines[1], " Rodzaj dokumentu=WZ; ");
  EXPECT_EQ(lines[2], std::string(40, '-'));
}

}  // namespace
}  // namespace gm::reports
