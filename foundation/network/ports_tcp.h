// TCP port numbers as typed in the console's port fields: a number or a
// service name, its verdict (empty, reserved, registered, dynamic, invalid,
// unknown service) and the message that the field shows. The publication and
// remote-administration pages check their ports here.
//
//   uint16_t port = 0;
//   QString message;
//   if (!VerifierPortTCP(saisie, false, {kPortAdministration}, port, message)) ...  // show message
//   else if (!message.isEmpty()) ...                                               // a warning
//
// Stateless and thread-safe.
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SPortInvalideTexte, "%s n'est pas un numéro de port valide.");
OV_TEXTE_RESSOURCE(SPortInvalideNumero, "%d n'est pas un numéro de port valide.");
OV_TEXTE_RESSOURCE(SServiceInconnu,
                   "Impossible de trouver le service %s. Vérifier l'orthographe ou définir le service.");
OV_TEXTE_RESSOURCE(SPortReserve,
                   "%d est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de "
                   "compatibilité avec d'autres applications.");
OV_TEXTE_RESSOURCE(SPortNonAutorise, "Le port %d n'est pas autorisé dans ce contexte");
// What the entry fields say of a port left empty (the check itself reads it as port 0).
OV_TEXTE_RESSOURCE(SPortNonRenseigne, "Le numéro de port n'est pas renseigné.");

// The verdict on a port text.
enum TypeGenrePortTCP {
  GPT_ServiceInconnu = 0,  // not a number, and no service of that name
  GPT_NumeroInvalide = 1,  // a number below 0 or above 65535
  GPT_Nul = 2,             // the empty text or port 0
  GPT_Reserve = 3,         // 1 to 1023
  GPT_Enregistre = 4,      // 1024 to 49151
  GPT_Dynamique = 5,       // 49152 to 65535
};

using TypePortsTCP = std::vector<uint16_t>;

// The verdict on a port number.
TypeGenrePortTCP GenrePortTCP(uint16_t port);

// The verdict on a text and its port: the empty text gives GPT_Nul; a
// decimal integer (blanks before it and a sign allowed) gives its verdict, or
// GPT_NumeroInvalide outside 0..65535; any other text is a TCP service name
// (GPT_ServiceInconnu when the system knows none). portParam is 0 unless the
// verdict carries a port.
TypeGenrePortTCP AnalyserPortTCP(QStringView chaine, uint16_t& portParam);

// The port of a text whose verdict is reserved, registered or dynamic;
// otherwise raises Exception (SPortInvalideTexte).
uint16_t ChaineEnPortTCP(QStringView chaine);

// The decimal text; empty for 0.
QString PortTCPEnChaine(uint16_t port);

// Whether the port may be used: port 0 is refused, a reserved port is
// accepted with a warning (unless sansAvertissementReserve), a port of the
// list of ports forbidden in the caller's context is refused. message is
// the refusal or the warning, empty otherwise.
bool VerifierNumeroPortTCP(uint16_t port, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                           QString& message);

// The same for a text, whose unknown service or invalid number is refused
// with its own message; port is the text's port (0 when none).
bool VerifierPortTCP(QStringView chaine, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                     uint16_t& port, QString& message);

}  // namespace orvane
