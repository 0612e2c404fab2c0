// The e-shop platform's SOAP client (GetIdo): one client (kind 1) or one
// order (kind 2) of the shop asked by its number. The request carries the
// shop login and the key of the platform's published authentication: the
// SHA-1 of the day (YYYYMMDD) followed by the SHA-1 of the password, both
// in lower-case hexadecimal. Request and answer are copied to their text
// files in the current directory (exchange_text.h), the key masked.
//
// The shop's address is the calling module's configuration value; the
// login and password its settings (IDOLOG, IDOPSW). One thread per call.
#pragma once

#include <string>
#include <string_view>

namespace gm::registers {

enum class ShopQuery { Clients = 1, Orders = 2 };

struct ShopRequest {
  std::string address;  // the shop's API address, without "/api/"
  std::string login;
  std::string password;  // plain; only its key is sent
  std::string ident;     // the client's or the order's number
  int kind = 1;          // a ShopQuery
  std::string day;       // YYYYMMDD of the key
};

struct ShopAnswer {
  int error = 0;         // -7 for a kind that is neither clients nor orders
  std::string problem;   // PL852: why there is no answer
  std::string body;      // the answer as the shop sent it
  bool ok() const { return problem.empty(); }
};

// SHA-1 of the day and the password's SHA-1, as lower-case hexadecimal.
std::string shopKey(std::string_view day, std::string_view password);

// The request's envelope for its kind (empty for another kind).
std::string shopEnvelope(const ShopRequest& request, std::string_view key);

ShopAnswer askShop(const ShopRequest& request);

}  // namespace gm::registers
