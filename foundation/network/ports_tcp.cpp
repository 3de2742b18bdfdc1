/*
 * Judges a TCP port typed as a number or a service name. AnalyserPortTCP lets EstNombre choose
 * between conversion and service lookup, then GenrePortTCP classes the port by its range.
 * ChaineEnPortTCP turns that verdict into a port or an exception; VerifierPortTCP turns it into a
 * message, leaving the checks on the number to VerifierNumeroPortTCP.
 */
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
  // Blanks alone or a lone sign hold no digit, so they are looked up as a service name.
  if (i == texte.size()) return false;
  for (; i < texte.size(); ++i) {
    if (texte[i] < u'0' || texte[i] > u'9') return false;
  }
  return true;
}

bool PortDeService(QStringView nom, uint16_t& port) {
  // The lookup takes a C string, which a null character would cut short: "http", a null and "x"
  // would pass as "http".
  if (nom.contains(QChar(0))) return false;
  const QByteArray utf8 = nom.toUtf8();
  return plateforme::PortDeService(utf8.constData(), "tcp", port) ||
         plateforme::PortDeService(utf8.constData(), "6", port);
}

}  // namespace

TypeGenrePortTCP GenrePortTCP(uint16_t port) {
  // Tested upwards, so each line needs only its upper bound: 1023 is reserved, 1024 registered,
  // 49152 dynamic.
  if (port == 0) return GPT_Nul;
  if (port <= 1023) return GPT_Reserve;
  if (port <= 49151) return GPT_Enregistre;
  return GPT_Dynamique;
}

TypeGenrePortTCP AnalyserPortTCP(QStringView chaine, uint16_t& portParam) {
  portParam = 0;
  if (chaine.isEmpty()) return GPT_Nul;
  if (EstNombre(chaine)) {
    int32_t valeur = 0;
    // 99999999999 fails the conversion, -1 and 65536 fail the range. The cast below therefore
    // loses nothing.
    if (!EssayerTexteEnEntier32(chaine, valeur) || valeur < 0 || valeur > 0xFFFF) return GPT_NumeroInvalide;
    portParam = static_cast<uint16_t>(valeur);
    return GenrePortTCP(portParam);
  }
  // Only names need the socket library; numbers are judged without starting it.
  DemarrerWinsock();
  uint16_t port = 0;
  if (!PortDeService(chaine, port)) return GPT_ServiceInconnu;
  portParam = port;
  return GenrePortTCP(portParam);
}

uint16_t ChaineEnPortTCP(QStringView chaine) {
  uint16_t port = 0;
  switch (AnalyserPortTCP(chaine, port)) {
    case GPT_Reserve:
    case GPT_Enregistre:
    case GPT_Dynamique: return port;
    // Empty text and "0" end here too, not just invalid numbers and unknown services.
    default: throw Exception(SPortInvalideTexte, {chaine.toString()});
  }
}

QString PortTCPEnChaine(uint16_t port) { return port == 0 ? QString() : QString::number(port); }

bool VerifierNumeroPortTCP(uint16_t port, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                           QString& message) {
  message.clear();
  switch (GenrePortTCP(port)) {
    case GPT_Nul: message = Format(SPortInvalideNumero, {port}); return false;
    case GPT_Reserve:
      if (!sansAvertissementReserve) message = Format(SPortReserve, {port});
      break;
    default: break;
  }
  // Tested after the warning, whose message a refusal replaces: a forbidden port 80 is refused,
  // not merely reported as reserved.
  if (std::find(portsInterdits.begin(), portsInterdits.end(), port) != portsInterdits.end()) {
    message = Format(SPortNonAutorise, {port});
    return false;
  }
  return true;
}

bool VerifierPortTCP(QStringView chaine, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                     uint16_t& port, QString& message) {
  switch (AnalyserPortTCP(chaine, port)) {
    case GPT_ServiceInconnu: message = Format(SServiceInconnu, {chaine.toString()}); return false;
    case GPT_NumeroInvalide: message = Format(SPortInvalideTexte, {chaine.toString()}); return false;
    // Empty text arrives here as port 0 and is refused with the message for the number 0.
    default: return VerifierNumeroPortTCP(port, sansAvertissementReserve, portsInterdits, message);
  }
}

}  // namespace orvane
