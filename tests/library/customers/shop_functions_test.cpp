// The e-shop client's names: GETIDOCLIENT reading the client's elements
// named by the caller's table, or telling the shop's error; the login and
// password settings missing; the stored password scrambled with the
// installation's key.
#include <gtest/gtest.h>

#include "customer_fixture.h"
#include "library/catalogue/text_utilities.h"
#include "library/customers/shop_functions.h"
#include "library/output/mail_settings.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/fake_http_server.h"
#include "support/temp_dir.h"

namespace gm::customers {
namespace {

using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;
using xbase::Value;

// Each test starts with a shop login and password in the settings, and client() calls GETIDOCLIENT
// by its registered name, giving back both the result and the messages of that one call. The
// address comes from IDOURL, so serve() or a direct setting of IDOURL has to come before client().
class ShopFunctionsTest : public test::CustomerTest {
 protected:
  ShopFunctionsTest() {
    set.parameter("IDOLOG", Value("sklep"));
    set.parameter("IDOPSW", Value("tajne"));
  }
  void serve(std::string body) {
    // emplace() destroys the server of an earlier serve() before it starts the next one, so IDOURL
    // must be set again each time. The handler outlives this call and therefore holds its own copy
    // of body.
    server_.emplace([body](const HttpExchange&) { return CannedReply{200, body}; });
    set.parameter("IDOURL", Value(server_->url()));
  }
  // GETIDOCLIENT with the table of names, and what it told.
  Value client(std::vector<std::string>* told) {
    keys({console::key::Enter, console::key::Enter});
    // messages() keeps growing through a test. The count taken here marks where this call's own
    // messages begin, so a second client() does not report the first one's again.
    const std::size_t before = messages().size();
    xbase::ValueList names;
    // The first two names carry the shop's error code and text and the rest are the wanted
    // elements, so five names give an array of three values.
    for (const char* name : {"faultCode", "faultString", "client_firstname", "client_city", "client_fax"})
      names.emplace_back(name);
    Value result = xbase::functions().call("GETIDOCLIENT", xbase::ValueList{Value(1234), Value::makeArray(names)});
    const std::vector<std::string> all = messages();
    told->assign(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    return result;
  }

  testing::TempDir work;
  testing::CurrentDirectory inWork{work.path()};

 private:
  std::optional<FakeHttpServer> server_;
};

TEST_F(ShopFunctionsTest, ClientsElementsAreReadOrTheShopsErrorTold) {
  std::vector<std::string> told;
  // The d of the city is written \x64 because a plain d after \xB3 would be read as one more hex
  // digit of that escape. The empty fax must still take its place in the result as an empty
  // string.
  serve("<r><faultCode>0</faultCode><faultString/><client_firstname>Zofia</client_firstname>"
        "<client_city>\xC5\x81\xC3\xB3\x64\xC5\xBA</client_city><client_fax></client_fax></r>");
  const Value found = client(&told);
  ASSERT_TRUE(found.isArray());
  std::vector<std::string> texts;
  for (const Value& v : found.array()) texts.emplace_back(v.str());
  EXPECT_EQ(texts, (std::vector<std::string>{"Zofia", catalogue::polish("Łódź"), ""}));
  EXPECT_TRUE(told.empty());

  serve("<r><faultCode>2</faultCode><faultString>Nieprawid\xC5\x82owy klucz</faultString></r>");
  EXPECT_TRUE(client(&told).isNil());
  EXPECT_EQ(told, std::vector<std::string>{"Błąd: Nieprawidłowy klucz"});
}

TEST_F(ShopFunctionsTest, MissingSettingsOrAFailedTransferAreTold) {
  std::vector<std::string> told;
  std::string closed;
  {
    // The server lives just to the end of this block, which leaves a well-formed address where the
    // connection fails.
    const FakeHttpServer gone([](const HttpExchange&) { return CannedReply{}; });
    closed = gone.url();
  }
  set.parameter("IDOURL", Value(closed));
  EXPECT_TRUE(client(&told).isNil());
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], "Wystąpił błąd.");
  // A setting of blanks counts as missing, the same as an empty one.
  set.parameter("IDOPSW", Value(std::string(20, ' ')));
  client(&told);
  EXPECT_EQ(told, (std::vector<std::string>{"Brak hasła do sklepu internetowego.", "Wystąpił błąd."}));
  // The password is still blank here, yet just the login is told: it is checked first and the
  // first gap ends the check.
  set.parameter("IDOLOG", Value(""));
  client(&told);
  EXPECT_EQ(told, (std::vector<std::string>{"Brak loginu do sklepu internetowego.", "Wystąpił błąd."}));
}

TEST_F(ShopFunctionsTest, StoredPasswordIsScrambledWithTheInstallationsKey) {
  const std::optional<std::string> key = output::mailKey();
  ASSERT_TRUE(key);
  const std::string stored = output::codePassword("tajne", *key);
  EXPECT_EQ(stored.find("tajne"), std::string::npos);
  EXPECT_EQ(shopPassword(stored), "tajne");
  // A stored value that was not scrambled comes back as it is.
  EXPECT_EQ(shopPassword("plain"), "plain");
  EXPECT_EQ(shopPassword(""), "");
}

}  // namespace
}  // namespace gm::customers
