#include "library/registers/register_settings.h"

#include "platform/xbase/context.h"

namespace gm::registers {
namespace {

constexpr std::string_view kInstallationRegonKey = "7c1d3f09e6b2a54d8f03";
constexpr std::string_view kInstallationCeidgToken = "Wq7Rz2Lm9Xc4Vb8Nt1Yh6Gk3Js5Fd0Pa+Ue7Io2Ml9Kn4Bv8Cx1Zs6Qw3Er5Ty0U";

const xbase::Value* variable(std::string_view name) { return xbase::context().memvars.find(name); }

void override(std::string& setting, std::string_view name) {
  const xbase::Value* value = variable(name);
  if (value != nullptr && value->isText() && value->str().find_first_not_of(' ') != std::string::npos)
    setting = value->str().substr(0, value->str().find_last_not_of(' ') + 1);
}

std::string secret(std::string_view name, std::string_view installation) {
  const xbase::Value* value = variable(name);
  if (value == nullptr || !value->isText()) return std::string(installation);
  const std::size_t last = value->str().find_last_not_of(' ');
  return last == std::string::npos ? std::string() : value->str().substr(value->str().find_first_not_of(' '),
                                                                          last + 1 - value->str().find_first_not_of(' '));
}

}  // namespace

RegisterEndpoints sessionEndpoints() {
  RegisterEndpoints at;
  override(at.whiteList, "WSURLWL");
  override(at.vatStatus, "WSURLVAT");
  override(at.vies, "WSURLVIES");
  override(at.regon, "WSURLBIR");
  override(at.regonTest, "WSURLBIRT");
  override(at.ceidg, "WSURLCEIDG");
  at.regonKey = secret("GUSLOG", kInstallationRegonKey);
  at.ceidgToken = secret("CEIDGTOKEN", kInstallationCeidgToken);
  return at;
}

}  // namespace gm::registers
