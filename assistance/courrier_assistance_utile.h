// The support mail as the console uses it: its identity taken from the
// base the request is about, its optional attachments, a protected copy
// of the base prepared on demand and a progress display while it sends.
//
//   TCourrierAssistanceUtile courrier(identite, sessions, attente, infosBase, {journal});
//   courrier.Init();
//   courrier.SetAvecBase(true);
//   courrier.PreparerCopieBase(false, 7);
//   courrier.EnvoyerMailAssistance();
//
// Main thread only.
#pragma once

#include "assistance/courrier_assistance.h"
#include "assistance/piece_jointe_courrier_assistance.h"

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEnvoiEmailEnCours, "Envoi de l'e-mail en cours");

// The choice offered for a base copy.
enum TypeOptionBaseJointe : uint8_t {
  objSansBaseJointe,
  // The user picks a base file.
  objBaseJointeAChoisir,
  // The base information makes the copy in memory.
  objBaseJointeEnMemoire,
};

class TCourrierAssistanceUtile : public TCourrierAssistance {
 public:
  // The program's sending strategy; the attachments kept in their order.
  TCourrierAssistanceUtile(IInformationApplication* AInformationApplication, ISessionsClientsHttp* ASessionsHttp,
                           IAttente* AAttente, IInfoBasePourEnvoiAssistance* AInfoBasePourAssistance,
                           const TypePiecesJointesCourrierAssistance& APiecesJointes);

  // The application's title, trimmed.
  QString TexteEnTete() override;
  // The parent's, then the customer's identity and the file dialog's
  // settings from the base information (remembered), the software version,
  // no base chosen, the base version, and the progress display.
  void Init() override;
  // The base version forgotten; with a base information, an empty base name
  // takes its base's, and a base in service gives its version (kept when it
  // differs from the software's) and its establishment (remembered).
  void ActualiserVersionBase() override;
  // Asks the base information for a copy (in memory, or of the chosen base
  // file when it exists) valid that many days, under the progress display,
  // and writes it as the attached copy named after the base, ".zip", in
  // plain ASCII without blanks. Nothing is written when no copy is made.
  void PreparerCopieBase(bool AEnMemoire, int32_t ANbJours);

  // The name of the base copy file of a base.
  static QString NomCopieBase(const QString& ANomBase);

 private:
  IPtr<IInfoBasePourEnvoiAssistance> FInfoBasePourAssistance;
};

}  // namespace orvane
