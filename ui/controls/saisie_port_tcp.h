// In-place input of a TCP port over a rectangle of a control. In text mode
// a number or a service name is typed (at most 30 characters); the spaces
// are removed and VerifierPortTCP decides with the context and the ports
// forbidden there: its message (a refusal, or the warning for a reserved
// port) is shown in a box, and the port changes only when it is accepted;
// an unchanged text counts as validated. In number mode a number from 1 to
// 65535 is typed (an unchanged one abandons); the port takes it, then it is
// checked the same way: the result alone says whether it may be used.
//
//   uint16_t port = reglages.Port;
//   if (SaisirPortTCP(port, panneau, panneau->RectangleTexte(0), touche, true, false, true))
//     reglages.Port = port;
//
// Main thread only; the check of a typed text is a plain function.
#pragma once

#include "foundation/network/ports_tcp.h"
#include "ui/controls/saisie_en_place.h"

#include <QRect>
#include <QString>

#include <cstdint>

namespace orvane {

inline constexpr int32_t kLongueurSaisiePortTCP = 30;

// The check of a typed port text: spaces removed, VerifierPortTCP; the port
// is written only when accepted; message is the check's (may be empty).
bool VerifierTextePortTCP(const QString& texte, bool sansAvertissementReserve, const TypePortsTCP& portsInterdits,
                          uint16_t& port, QString& message);

// Checks a port number; its message, when any, is shown in a box.
bool VerifierPortTCPAvecMessage(uint16_t port, bool sansAvertissementReserve, bool attendre,
                                const TypePortsTCP& portsInterdits);

// Ends the input in progress, if any (validated), and answers false. A null
// validator: Return or Tab.
bool SaisirPortTCPAvecValidation(uint16_t& port, QWidget* parent, const QRect& rectangle,
                                 TypeToucheDeValidation& touche, bool modeTexte, bool sansAvertissementReserve,
                                 bool attendre, TypeValidateurTouche validateur, bool videInterdit,
                                 const TypePortsTCP& portsInterdits);

// The same with the default validator and no forbidden port.
bool SaisirPortTCP(uint16_t& port, QWidget* parent, const QRect& rectangle, TypeToucheDeValidation& touche,
                   bool modeTexte, bool sansAvertissementReserve, bool attendre);

// The same over a list cell; false at once when the list is not editable.
bool SaisirPortTCPDansListe(uint16_t& port, ISaisieDansListe* liste, int32_t colonne, int32_t ligne,
                            TypeToucheDeValidation& touche, bool modeTexte, bool sansAvertissementReserve,
                            bool attendre, bool videInterdit, const TypePortsTCP& portsInterdits);

}  // namespace orvane
