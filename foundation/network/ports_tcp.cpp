#include "foundation/network/ports_tcp.h"

#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/network/initialisation_winsock.h"
#include "foundation/values/texte_en_entier.h"
#include "platform/reseau/resolution_noms.h"

#include <QByteArray>

#include <algorithm>

namespace orvane {

namespace {

// Blanks, an optional sign and decimal digits only: a number, even one too
// large for 32 bits (which is then an invalid number, not a service name).
bool EstNombre(QStringView texte) {
  qsizetype i = 0;
  while (i < texte.size() && texte[i] == u' ') ++i;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) ++i;
  if (i == texte.size()) return false;
  for (; i < texte.size(); ++i) {
    if (texte[i] < u'0' || texte[i] > u'9') return false;
  }
  return true;
}

bool PortDeService(QStringView nom, uint16_t& port) {
  if (nom.contains(QChar(0))) return false;
  const QByteArray utf8 = nom.toUtf8();
  return plateforme::PortDeService(utf8.constData(), "tcp", port) ||
         plateforme::PortDeService(utf8.constData(), "6", port);
}

}  // namespace

TypeGenrePortTCP GenrePortTCP(uint16_t APort) {
  if (APort == 0) return GPT_Nul;
  if (APort <= 1023) return GPT_Reserve;
  if (APort <= 49151) return GPT_Enregistre;
  return GPT_Dynamique;
}

TypeGenrePortTCP AnalyserPortTCP(QStringView AChaine, uint16_t& APort) {
  APort = 0;
  if (AChaine.isEmpty()) return GPT_Nul;
  if (EstNombre(AChaine)) {
    int32_t valeur = 0;
    if (!EssayerTexteEnEntier32(AChaine, valeur) || valeur < 0 || valeur > 0xFFFF) return GPT_NumeroInvalide;
    APort = static_cast<uint16_t>(valeur);
    return GenrePortTCP(APort);
  }
  DemarrerWinsock();
  uint16_t port = 0;
  if (!PortDeService(AChaine, port)) return GPT_ServiceInconnu;
  APort = port;
  return GenrePortTCP(APort);
}

uint16_t ChaineEnPortTCP(QStringView AChaine) {
  uint16_t port = 0;
  switch (AnalyserPortTCP(AChaine, port)) {
    case GPT_Reserve:
    case GPT_Enregistre:
    case GPT_Dynamique: return port;
    default: throw Exception(SPortInvalideTexte, {AChaine.toString()});
  }
}

QString PortTCPEnChaine(uint16_t APort) { return APort == 0 ? QString() : QString::number(APort); }

bool VerifierNumeroPortTCP(uint16_t APort, bool ASansAvertissementReserve, const TypePortsTCP& APortsInterdits,
                           QString& AMessage) {
  AMessage.clear();
  switch (GenrePortTCP(APort)) {
    case GPT_Nul: AMessage = Format(SPortInvalideNumero, {APort}); return false;
    case GPT_Reserve:
      if (!ASansAvertissementReserve) AMessage = Format(SPortReserve, {APort});
      break;
    default: break;
  }
  if (std::find(APortsInterdits.begin(), APortsInterdits.end(), APort) != APortsInterdits.end()) {
    AMessage = Format(SPortNonAutorise, {APort});
    return false;
  }
  return true;
}

bool VerifierPortTCP(QStringView AChaine, bool ASansAvertissementReserve, const TypePortsTCP& APortsInterdits,
                     uint16_t& APort, QString& AMessage) {
  switch (AnalyserPortTCP(AChaine, APort)) {
    case GPT_ServiceInconnu: AMessage = Format(SServiceInconnu, {AChaine.toString()}); return false;
    case GPT_NumeroInvalide: AMessage = Format(SPortInvalideTexte, {AChaine.toString()}); return false;
    default: return VerifierNumeroPortTCP(APort, ASansAvertissementReserve, APortsInterdits, AMessage);
  }
}

}  // namespace orvane
