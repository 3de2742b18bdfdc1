/*
 * Converts between text and socket addresses, guards access by address family, and resolves host
 * names. The conversions and the resolution start Winsock before calling the platform layer, so
 * callers need no set-up of their own. Failures come back as false from the trying variant and as
 * exceptions from the others. The family checks throw before a port is read or written, so an
 * address of the wrong family is left unchanged.
 */
#include "foundation/network/adresses_winsock.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/containers/textes_conteneurs.h"
#include "foundation/network/initialisation_winsock.h"
#include "platform/reseau/resolution_noms.h"

#include <QByteArray>

#include <cerrno>
#include <string>

namespace orvane {

namespace {

// Only ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool EstChiffreDecimal(QChar c) { return c >= u'0' && c <= u'9'; }

std::string EnUtf8(QStringView texte) {
  const QByteArray utf8 = texte.toUtf8();
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The system's text of a resolution error, without its final full stop (the
// message adds one): a system error code's in French.
QString TexteSystemeResolution(int code) {
  // Positive codes are system error numbers and the others are the resolver's own, so each kind
  // takes its text from a different source.
  if (code > 0) return TexteSysteme(code);
  QString texte = QString::fromLocal8Bit(plateforme::TexteErreurResolution(code));
  while (!texte.isEmpty() && (texte.back() == u'.' || texte.back().isSpace())) texte.chop(1);
  return texte;
}

void ControlerFamille(const TypeAdresseWinsock& adresse, uint16_t famille) {
  if (adresse.Famille() != famille) throw Exception(SAdresseInvalidePourProtocole);
}

}  // namespace

QString NormaliserAdresseIPv4(QStringView texte) {
  QString resultat;
  resultat.reserve(texte.size() + 4);
  bool debutPartie = true;
  for (const QChar c : texte) {
    // Skipping leaves debutPartie set, so a whole run of leading zeros goes; a zero after another
    // digit, as in 10, is kept.
    if (c == u'0' && debutPartie) continue;
    const bool chiffre = EstChiffreDecimal(c);
    if (!chiffre && debutPartie) resultat += u'0';
    resultat += c;
    debutPartie = !chiffre;
  }
  // The text ended with no digit kept in its last part, which happens for a final 0 or a trailing
  // dot.
  if (debutPartie) resultat += u'0';
  return resultat;
}

bool EssayerChaineEnAdresseWinsock(TypeAdresseWinsock& adresse, uint16_t famille, QStringView chaine) {
  DemarrerWinsock();
  // Only IPv4 text is normalised; in IPv6 text, the inserted zeros would break the "::" form.
  const std::string texte = famille == kFamilleIPv4 ? EnUtf8(NormaliserAdresseIPv4(chaine)) : EnUtf8(chaine);
  return plateforme::TexteEnAdresseSocket(texte, famille, adresse);
}

void ChaineEnAdresseWinsock(TypeAdresseWinsock& adresse, uint16_t famille, QStringView chaine) {
  if (!EssayerChaineEnAdresseWinsock(adresse, famille, chaine)) {
    throw ExceptionDerniereErreurWinsock(SAdresseInvalideConversion, u"");
  }
}

QString AdresseWinsockEnChaine(const TypeAdresseWinsock& adresse) {
  DemarrerWinsock();
  std::string texte;
  if (!plateforme::AdresseSocketEnTexte(adresse, texte)) {
    throw ExceptionDerniereErreurWinsock(SAdresseInvalideEcriture, u"");
  }
  return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

// Returns the reference it was given, so that the check can be chained with an access, as PortIPv4
// does. It stays valid only as long as the caller's address.
const TypeAdresseWinsock& ControlerAdresseIPv4(const TypeAdresseWinsock& adresse) {
  ControlerFamille(adresse, kFamilleIPv4);
  return adresse;
}

const TypeAdresseWinsock& ControlerAdresseIPv6(const TypeAdresseWinsock& adresse) {
  ControlerFamille(adresse, kFamilleIPv6);
  return adresse;
}

uint16_t PortIPv4(const TypeAdresseWinsock& adresse) { return ControlerAdresseIPv4(adresse).Port(); }

uint16_t PortIPv6(const TypeAdresseWinsock& adresse) { return ControlerAdresseIPv6(adresse).Port(); }

void AffecterPortIPv4(TypeAdresseWinsock& adresse, uint16_t port) {
  ControlerFamille(adresse, kFamilleIPv4);
  adresse.DefinirPort(port);
}

void AffecterPortIPv6(TypeAdresseWinsock& adresse, uint16_t port) {
  ControlerFamille(adresse, kFamilleIPv6);
  adresse.DefinirPort(port);
}

TypeTableauAdressesWinsock ResoudreAdressesDns(const QString& hoteParam, const QString& serviceParam, int drapeaux,
                                               int famille, int typeSocket, int protocole) {
  DemarrerWinsock();
  const std::string hote = EnUtf8(hoteParam);
  const std::string service = EnUtf8(serviceParam);
  const plateforme::IndicationsResolution indications{drapeaux, famille, typeSocket, protocole};
  TypeTableauAdressesWinsock adresses;
  // An empty host or service is passed as a null pointer, meaning not specified, instead of as an
  // empty name.
  int code = plateforme::ResoudreAdresses(hoteParam.isEmpty() ? nullptr : hote.c_str(),
                                          serviceParam.isEmpty() ? nullptr : service.c_str(), indications, adresses);
  // A success without any address of the two families is no answer either.
  if (code == 0 && adresses.empty()) code = EAFNOSUPPORT;
  if (code != 0) throw Exception(SEchecResolutionDns, {hoteParam, code, TexteSystemeResolution(code)});
  return adresses;
}

// Prefers the first IPv4 address but falls back to the first address of the list, so callers must
// still check the family. The reference points into the caller's array and must not outlive it.
const TypeAdresseWinsock& PremiereAdresseIPv4(const TypeTableauAdressesWinsock& adresses) {
  if (adresses.empty()) throw ERangeError(SErreurVerificationEtendue);
  for (const auto& adresse : adresses) {
    if (adresse.Famille() == kFamilleIPv4) return adresse;
  }
  return adresses.front();
}

}  // namespace orvane
