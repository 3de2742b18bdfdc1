/*
 * Turns typed IPv4 or IPv6 text into an address object and back. Both parsers strip blanks and the
 * prefix length with ExtraireScope, convert the rest, then check the length against the size of
 * their family. Parse tries IPv4 first and gives the untouched text to IPv6 if that fails.
 */
#include "foundation/network/ip_address.h"

#include "foundation/base/format.h"
#include "foundation/network/adresses_winsock.h"
#include "foundation/network/initialisation_winsock.h"
#include "foundation/values/texte_en_entier.h"
#include "platform/reseau/sockets.h"

#include <QByteArray>

#include <cstring>
#include <string>

namespace orvane {

namespace {

// Blanks removed and a final "/n" cut off: the text, and n when there was one.
struct TexteEtLongueur {
  QString texte;
  bool avecLongueur = false;
  // Read only when avecLongueur is true.
  int32_t longueur = 0;
};

TexteEtLongueur ExtraireScope(QStringView chaine) {
  TexteEtLongueur r{chaine.toString()};
  r.texte.remove(u' ');
  const qsizetype barre = r.texte.lastIndexOf(u'/');
  if (barre >= 0 && EssayerTexteEnEntier32(QStringView(r.texte).mid(barre + 1), r.longueur)) {
    r.avecLongueur = true;
    r.texte.truncate(barre);
  }
  return r;
}

// The scope for a prefix length within 0..bits, or -1 when it is outside.
int32_t ScopeDepuisLongueur(const TexteEtLongueur& t, int32_t bits) {
  if (!t.avecLongueur) return 0;
  if (t.longueur < 0 || t.longueur > bits) return -1;
  // Counted on 128 bits for IPv4 too: /24 gives 104 and /32 gives 96. A /128 gives 0, the same as
  // no length.
  return 128 - t.longueur;
}

}  // namespace

// The scope is stored as given; the range check lies in the parsers.
TIPAddress::TIPAddress(uint32_t adresse, int32_t scope)
    : FAddressFamily(kFamilleIPv4), FAddressIPv4(adresse), FScope(scope) {}

TIPAddress::TIPAddress(const TypeOctetsIPv6& adresse, int32_t scope)
    : FAddressFamily(kFamilleIPv6), FAddressIPv6(adresse), FScope(scope) {}

std::unique_ptr<TIPAddress> TIPAddress::Parse(QStringView chaine) {
  std::unique_ptr<TIPAddress> adresse = ParserIPv4(chaine);
  if (!adresse) adresse = ParserIPv6(chaine);
  return adresse;
}

std::unique_ptr<TIPAddress> TIPAddress::ParserIPv4(QStringView chaine) {
  const TexteEtLongueur t = ExtraireScope(chaine);
  DemarrerWinsock();
  const QByteArray texte = NormaliserAdresseIPv4(t.texte).toUtf8();
  uint32_t adresse = 0;
  if (!plateforme::TexteEnAdresseIPv4(std::string_view(texte.constData(), static_cast<size_t>(texte.size())),
                                      adresse)) {
    return nullptr;
  }
  const int32_t scope = ScopeDepuisLongueur(t, 32);
  if (scope < 0) return nullptr;
  return std::make_unique<TIPAddress>(adresse, scope);
}

std::unique_ptr<TIPAddress> TIPAddress::ParserIPv6(QStringView chaine) {
  const TexteEtLongueur t = ExtraireScope(chaine);
  TypeAdresseWinsock adresse;
  if (!EssayerChaineEnAdresseWinsock(adresse, kFamilleIPv6, t.texte)) return nullptr;
  const int32_t scope = ScopeDepuisLongueur(t, 128);
  if (scope < 0) return nullptr;
  TypeOctetsIPv6 octets;
  std::memcpy(octets.data(), adresse.AdresseIPv6(), octets.size());
  return std::make_unique<TIPAddress>(octets, scope);
}

bool TIPAddress::IsLoopback() const {
  if (FAddressFamily != kFamilleIPv4) return false;
  uint8_t octets[4];
  // Network order puts the first part of the address first in memory, so copying the bytes works
  // on any processor, where shifting the word would depend on its byte order.
  std::memcpy(octets, &FAddressIPv4, sizeof octets);
  return octets[0] == 127;
}

QString TIPAddress::ToString() const {
  // An object built directly from a number or bytes has not been through a parser, so the library
  // may not be started yet.
  DemarrerWinsock();
  if (FAddressFamily == kFamilleIPv4) return QString::fromStdString(plateforme::AdresseIPv4EnTexte(FAddressIPv4));
  TypeAdresseWinsock adresse;
  adresse.DefinirFamille(kFamilleIPv6);
  adresse.DefinirAdresseIPv6(FAddressIPv6.data());
  std::string texte;
  if (!plateforme::AdresseSocketEnTexte(adresse, texte)) return QString();
  const QString resultat = QString::fromStdString(texte);
  // Reverses the subtraction made when parsing: scope 80 prints "/48". A typed "/128" is not
  // printed back, its scope being 0.
  if (FScope > 0) return Format(u"%s/%d", {resultat, 128 - FScope});
  return resultat;
}

}  // namespace orvane
