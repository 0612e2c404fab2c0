/*
 * Builds the service settings from the session's variables, starting from the struct's defaults.
 * Addresses and the unpacker's path are replaced only by non-blank text, while for the two secrets
 * a blank variable counts as an empty setting.
 */
#include "library/registers/register_settings.h"

#include <optional>

#include "platform/xbase/context.h"

namespace gm::registers {
namespace {

constexpr std::string_view kInstallationRegonKey = "7c1d3f09e6b2a54d8f03";
constexpr std::string_view kInstallationCeidgToken = "Wq7Rz2Lm9Xc4Vb8Nt1Yh6Gk3Js5Fd0Pa+Ue7Io2Ml9Kn4Bv8Cx1Zs6Qw3Er5Ty0U";

// The variable's text without surrounding blanks; none when it is no text.
std::optional<std::string> variableText(std::string_view name) {
  const xbase::Value* value = xbase::context().memvars.find(name);
  if (value == nullptr || !value->isText()) return std::nullopt;
  const std::string& text = value->str();
  const std::size_t first = text.find_first_not_of(' ');
  // A text of blanks alone gives "", which differs from no text at all. For "  ab " first is 2 and
  // the last non-blank is 3, so 3 + 1 - 2 = 2 characters are taken.
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

void override(std::string& setting, std::string_view name) {
  if (std::optional<std::string> text = variableText(name); text && !text->empty()) setting = std::move(*text);
}

std::string secret(std::string_view name, std::string_view installation) {
  // Only a missing or non-text variable falls back; an empty one is kept, and for GUSLOG that
  // chooses the test environment.
  return variableText(name).value_or(std::string(installation));
}

}  // namespace

RegisterEndpoints sessionEndpoints() {
  RegisterEndpoints at;
  override(at.whiteList, "WSURLWL");
  override(at.flatFile, "WSURLPP");
  override(at.vatStatus, "WSURLVAT");
  override(at.vies, "WSURLVIES");
  override(at.regon, "WSURLBIR");
  override(at.regonTest, "WSURLBIRT");
  override(at.ceidg, "WSURLCEIDG");
  override(at.unpacker, "PROG7Z");
  at.regonKey = secret("GUSLOG", kInstallationRegonKey);
  at.ceidgToken = secret("CEIDGTOKEN", kInstallationCeidgToken);
  return at;
}

}  // namespace gm::registers
