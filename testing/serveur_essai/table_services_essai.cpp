#include "testing/serveur_essai/table_services_essai.h"

#include "communication/liste_proxies_services_invocables.h"
#include "testing/serveur_essai/service_echo_essai.h"

namespace orvane::test {

const std::vector<TEntreeServiceEssai>& TableServicesEssai() {
  static const std::vector<TEntreeServiceEssai> table = {
      {u"echo"_qs, true, [](TListeProxiesServicesInvocables& proxies) { Creer<TServiceEchoEssai>(&proxies); }},
  };
  return table;
}

const TEntreeServiceEssai* ServiceEssaiDeNom(const QString& nom) {
  for (const TEntreeServiceEssai& entree : TableServicesEssai())
    if (entree.nom == nom) return &entree;
  return nullptr;
}

}  // namespace orvane::test
