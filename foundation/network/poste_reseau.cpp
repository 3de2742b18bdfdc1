/*
 * Reads this computer's network names and IPv4 addresses, and tells whether a typed address is one
 * of its own. AdressesIPv4Poste queries the interfaces for both the text lists and
 * EstAdresseIPLocale, which compares numbers so that the spelling of an address does not matter.
 */
#include "foundation/network/poste_reseau.h"

#include "foundation/network/initialisation_winsock.h"
#include "foundation/network/ip_address.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/reseau/interfaces_reseau.h"
#include "platform/reseau/sockets.h"

#include <algorithm>
#include <string>

namespace orvane {

void ParametresReseauPoste(QString& nomHote, QString& nomDomaine) {
  std::string hote;
  std::string domaine;
  const int code = plateforme::ParametresReseau(hote, domaine);
  // Raised before the outputs are assigned, so the caller's strings keep their former values.
  if (code != 0) throw ExceptionErreurSysteme(SParametresReseauInaccessibles, code, u"");
  nomHote = QString::fromLocal8Bit(hote);
  nomDomaine = QString::fromLocal8Bit(domaine);
}

QString NomDnsCompletPoste() {
  QString hote;
  QString domaine;
  ParametresReseauPoste(hote, domaine);
  return domaine.isEmpty() ? hote : hote + u'.' + domaine;
}

void AdressesIPv4Poste(bool enTexte, QStringList& textes, std::vector<uint32_t>& nombres) {
  // Both lists are emptied first and at most one is filled. A failed query raises nothing and
  // leaves both empty, so EstAdresseIPLocale then finds no match.
  textes.clear();
  nombres.clear();
  DemarrerWinsock();
  std::vector<uint32_t> adresses;
  if (!plateforme::AdressesIPv4Interfaces(adresses)) return;
  if (!enTexte) {
    nombres = std::move(adresses);
    return;
  }
  for (uint32_t adresse : adresses) textes.append(QString::fromStdString(plateforme::AdresseIPv4EnTexte(adresse)));
}

QStringList ListeAdressesIPv4Poste() {
  QStringList textes;
  std::vector<uint32_t> nombres;
  AdressesIPv4Poste(true, textes, nombres);
  return textes;
}

QString AdressesIPv4PosteEnChaine() { return ListeAdressesIPv4Poste().join(u", "); }

bool EstAdresseIPLocale(QStringView chaine, bool accepterBoucleLocale) {
  const std::unique_ptr<TIPAddress> adresse = TIPAddress::Parse(chaine);
  if (!adresse) return false;
  if (accepterBoucleLocale && adresse->IsLoopback()) return true;
  // IPv6 addresses stop here, "::1" included, since IsLoopback is false for them.
  if (adresse->AddressFamily() != plateforme::kFamilleIPv4) return false;
  QStringList textes;
  std::vector<uint32_t> nombres;
  AdressesIPv4Poste(false, textes, nombres);
  return std::find(nombres.begin(), nombres.end(), adresse->AddressIPv4()) != nombres.end();
}

}  // namespace orvane
