/*
 * Sends questions about a client or an order to the web shop and hands back the answer as text or
 * as a list of chosen elements. Each registered function passes through shopAnswer to askShop,
 * which gathers login, password and address from session variables and tells the reason of a
 * failure itself. shopAnswer then adds a general error message and returns an empty Value, so its
 * callers need only test the type.
 */
#include "library/customers/shop_functions.h"

#include <optional>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/mail_settings.h"
#include "library/registers/shop_client.h"
#include "library/registers/soap_text.h"
#include "platform/native/secret_wipe.h"
#include "platform/xbase/context.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/date.h"
#include "platform/xbase/numbers.h"

namespace gm::customers {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using xbase::Args;
using xbase::Value;

void tell(const std::string& text) { catalogue::ask(text, {}); }

std::string setting(std::string_view name) {
  const Value* value = xbase::context().memvars.find(name);
  return value == nullptr ? std::string() : trimmed(value->strOr(""));
}

// The number may come as a number or as text; both end as unpadded text, 123 giving "123".
std::string identText(const Value& ident) {
  if (ident.isNumber()) return trimmed(xbase::formatNumber(ident.num(), 20, 0));
  return trimmed(ident.strOr(""));
}

// GetIdo's New and IdoExecute: the answer, or nothing with the reason told.
std::optional<std::string> askShop(const Value& ident, int kind) {
  registers::ShopRequest request;
  request.login = setting("IDOLOG");
  if (request.login.empty()) {
    tell(polish("Brak loginu do sklepu internetowego."));
    return std::nullopt;
  }
  request.password = shopPassword(setting("IDOPSW"));
  // Covers each return below; being declared after the request, it runs while the password still
  // exists.
  const native::SecretWipe wipe(request.password);
  if (request.password.empty()) {
    tell(polish("Brak hasła do sklepu internetowego."));
    return std::nullopt;
  }
  request.address = setting("IDOURL");
  request.ident = identText(ident);
  request.kind = kind;
  request.day = xbase::toDtos(xbase::today());
  registers::ShopAnswer answer = registers::askShop(request);
  if (!answer.ok()) {
    tell(answer.problem);
    return std::nullopt;
  }
  return std::move(answer.body);
}

// GETIDOSELL(number, kind)
Value shopAnswer(const Value& ident, int kind) {
  const std::optional<std::string> body = askShop(ident, kind);
  if (!body) {
    tell(polish("Wystąpił błąd."));
    return Value();
  }
  return Value(*body);
}

// GETIDOCLIENT(number, {error code, error text, element...})
Value shopClient(Args& a) {
  const Value answer = shopAnswer(a[0], static_cast<int>(registers::ShopQuery::Clients));
  // By here a failed request has already been told, so no further message follows.
  if (!answer.isText() || !a[1].isArray()) return Value();
  const xbase::ValueList& names = a[1].array();
  const auto name = [&names](std::size_t i) { return i < names.size() ? std::string(names[i].strOr("")) : std::string(); };
  if (registers::elementText(answer.str(), name(0)) != "0") {
    tell(polish("Błąd: ") + registers::elementText(answer.str(), name(1)));
    return Value();
  }
  xbase::ValueList texts;
  // The first two names served the error check, so four names give a list of two texts.
  for (std::size_t i = 2; i < names.size(); ++i) texts.emplace_back(registers::elementText(answer.str(), name(i)));
  return Value::makeArray(std::move(texts));
}

}  // namespace

std::string shopPassword(std::string_view stored) {
  // char may be signed, and a byte of 128 or more would then compare as negative; the cast keeps
  // scrambled values recognisable.
  if (stored.empty() || static_cast<unsigned char>(stored.front()) < 128) return std::string(stored);
  const std::optional<std::string> key = output::mailKey();
  // codePassword also does the scrambling when the settings are edited, so one key must serve both
  // ways. Without a key the result is empty and askShop reports a missing password.
  return key ? trimmed(output::codePassword(stored, *key)) : std::string();
}

void registerShopFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("GETIDOSELL", [](Args& a) { return shopAnswer(a[0], static_cast<int>(a[1].numOr(0))); }, Reach::Program);
  table.add("GETIDOCLIENT", shopClient, Reach::Program);
  table.add("GETIDOORDER", [](Args& a) { return shopAnswer(a[0], static_cast<int>(registers::ShopQuery::Orders)); },
            Reach::Program);
}

}  // namespace gm::customers
