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

bool EstChiffreDecimal(QChar c) { return c >= u'0' && c <= u'9'; }

std::string EnUtf8(QStringView texte) {
  const QByteArray utf8 = texte.toUtf8();
  return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

// The system's text of a resolution error, without its final full stop (the
// message adds one): a system error code's in French.
QString TexteSystemeResolution(int code) {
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
    if (c == u'0' && debutPartie) continue;
    const bool chiffre = EstChiffreDecimal(c);
    if (!chiffre && debutPartie) resultat += u'0';
    resultat += c;
    debutPartie = !chiffre;
  }
  if (debutPartie) resultat += u'0';
  return resultat;
}

bool EssayerChaineEnAdresseWinsock(TypeAdresseWinsock& AAdresse, uint16_t AFamille, QStringView AChaine) {
  DemarrerWinsock();
  const std::string texte = AFamille == kFamilleIPv4 ? EnUtf8(NormaliserAdresseIPv4(AChaine)) : EnUtf8(AChaine);
  return plateforme::TexteEnAdresseSocket(texte, AFamille, AAdresse);
}

void ChaineEnAdresseWinsock(TypeAdresseWinsock& AAdresse, uint16_t AFamille, QStringView AChaine) {
  if (!EssayerChaineEnAdresseWinsock(AAdresse, AFamille, AChaine)) {
    throw ExceptionDerniereErreurWinsock(SAdresseInvalideConversion, u"");
  }
}

QString AdresseWinsockEnChaine(const TypeAdresseWinsock& AAdresse) {
  DemarrerWinsock();
  std::string texte;
  if (!plateforme::AdresseSocketEnTexte(AAdresse, texte)) {
    throw ExceptionDerniereErreurWinsock(SAdresseInvalideEcriture, u"");
  }
  return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

const TypeAdresseWinsock& ControlerAdresseIPv4(const TypeAdresseWinsock& AAdresse) {
  ControlerFamille(AAdresse, kFamilleIPv4);
  return AAdresse;
}

const TypeAdresseWinsock& ControlerAdresseIPv6(const TypeAdresseWinsock& AAdresse) {
  ControlerFamille(AAdresse, kFamilleIPv6);
  return AAdresse;
}

uint16_t PortIPv4(const TypeAdresseWinsock& AAdresse) { return ControlerAdresseIPv4(AAdresse).Port(); }

uint16_t PortIPv6(const TypeAdresseWinsock& AAdresse) { return ControlerAdresseIPv6(AAdresse).Port(); }

void AffecterPortIPv4(TypeAdresseWinsock& AAdresse, uint16_t APort) {
  ControlerFamille(AAdresse, kFamilleIPv4);
  AAdresse.DefinirPort(APort);
}

void AffecterPortIPv6(TypeAdresseWinsock& AAdresse, uint16_t APort) {
  ControlerFamille(AAdresse, kFamilleIPv6);
  AAdresse.DefinirPort(APort);
}

TypeTableauAdressesWinsock ResoudreAdressesDns(const QString& AHote, const QString& AService, int ADrapeaux,
                                               int AFamille, int ATypeSocket, int AProtocole) {
  DemarrerWinsock();
  const std::string hote = EnUtf8(AHote);
  const std::string service = EnUtf8(AService);
  const plateforme::IndicationsResolution indications{ADrapeaux, AFamille, ATypeSocket, AProtocole};
  TypeTableauAdressesWinsock adresses;
  int code = plateforme::ResoudreAdresses(AHote.isEmpty() ? nullptr : hote.c_str(),
                                          AService.isEmpty() ? nullptr : service.c_str(), indications, adresses);
  // A success without any address of the two families is no answer either.
  if (code == 0 && adresses.empty()) code = EAFNOSUPPORT;
  if (code != 0) throw Exception(SEchecResolutionDns, {AHote, code, TexteSystemeResolution(code)});
  return adresses;
}

const TypeAdresseWinsock& PremiereAdresseIPv4(const TypeTableauAdressesWinsock& AAdresses) {
  if (AAdresses.empty()) throw ERangeError(SErreurVerificationEtendue);
  for (const auto& adresse : AAdresses) {
    if (adresse.Famille() == kFamilleIPv4) return adresse;
  }
  return AAdresses.front();
}

}  // namespace orvane
