// The answer of an auto-configuration script comes from code fetched from
// the network: whatever it is, its proxy list holds only entries of the
// safe form (letters, digits, ".", "-", "_", ":", "[", "]"; at most 261
// characters; none empty), joined by ";", never longer than the answer,
// and the list read again as an answer of "PROXY" entries gives itself.
#include "platform/reseau/evaluateur_pac.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string reponse(reinterpret_cast<const char*>(data), size);
  const std::string proxies = orvane::plateforme::ProxiesDeReponsePac(reponse);
  if (proxies.size() > reponse.size()) __builtin_trap();
  if (proxies.empty()) return 0;
  std::string relue;
  size_t debut = 0;
  for (;;) {
    const size_t fin = proxies.find(';', debut);
    const std::string entree = proxies.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    if (entree.empty() || entree.size() > 261) __builtin_trap();
    for (const char c : entree) {
      const auto u = static_cast<unsigned char>(c);
      if (!std::isalnum(u) && c != '.' && c != '-' && c != '_' && c != ':' && c != '[' && c != ']') __builtin_trap();
    }
    relue += (relue.empty() ? "PROXY " : "; PROXY ") + entree;
    if (fin == std::string::npos) break;
    debut = fin + 1;
  }
  if (orvane::plateforme::ProxiesDeReponsePac(relue) != proxies) __builtin_trap();
  return 0;
}
