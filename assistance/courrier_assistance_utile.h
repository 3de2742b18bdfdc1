// The support mail as the console uses it: its identity taken from the
// base the request is about, its optional attachments, a protected copy
// of the base prepared on demand and a progress display while it sends.
// Lancer runs the whole dialogue through the windows that the graphical
// program installs (InstallerEcransCourrierAssistance); the event-journal
// page reaches it through ICourrierAssistanceUtile in the registry.
//
//   if (TCourrierAssistanceUtile::Lancer(identite, sessions, attente, nullptr, nullptr, {journal},
//                                        objSansBaseJointe)) ...   // the request went
//
// Main thread only.
#pragma once

#include "assistance/courrier_assistance.h"
#include "assistance/gestionnaire_liste_token_sav.h"
#include "assistance/piece_jointe_courrier_assistance.h"
#include "console/journal_evenements/assistance_journal.h"

#include <cstdint>
#include <functional>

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

class TCourrierAssistanceUtile;

// The windows of the support dialogue (main thread only).
struct TypeEcransCourrierAssistance {
  // Shows the support form modally on the mail, which it edits directly;
  // true when it closed with "Envoyer", nbJours then holding the number of
  // days the base copy stays readable.
  std::function<bool(TCourrierAssistanceUtile& courrier, TypeOptionBaseJointe optionBaseJointe,
                     IGestionnaireListeTokenSAV* gestionnaireListeToken, int32_t& nbJours)>
      Saisir;
  // The Internet check of the web service's way out, which explains a
  // failure and lets the user fix the HTTP configuration.
  std::function<bool(ISessionsClientsHttp* sessionsHttp, IAttente* attente)> VerifierAccesInternet;
  // The screenshot attachment, taken when called.
  std::function<IPtr<IPieceJointeCourrierAssistance>()> CapturerEcran;
};
// Installs the windows; returns the previous ones.
TypeEcransCourrierAssistance InstallerEcransCourrierAssistance(TypeEcransCourrierAssistance ecrans);
// The installed screenshot; none without installed windows.
IPtr<IPieceJointeCourrierAssistance> CapturerEcranCourrierAssistance();

class TCourrierAssistanceUtile : public TCourrierAssistance {
 public:
  // Runs the dialogue: the support mail built and initialised, the form
  // shown; once it closes with "Envoyer", the base copy prepared when asked
  // and the request sent. True when it went; false when cancelled (what
  // was typed stays remembered) or without installed windows. The
  // temporary folder goes with the mail, also when an exception leaves.
  static bool Lancer(IInformationApplication* informationApplication, ISessionsClientsHttp* sessionsHttp,
                     IAttente* attente, IInfoBasePourEnvoiAssistance* infoBasePourAssistance,
                     IGestionnaireListeTokenSAV* gestionnaireListeToken,
                     const TypePiecesJointesCourrierAssistance& piecesJointes, TypeOptionBaseJointe optionBaseJointe);

  // The program's sending strategy; the attachments kept in their order.
  TCourrierAssistanceUtile(IInformationApplication* informationApplication, ISessionsClientsHttp* sessionsHttp,
                           IAttente* attente, IInfoBasePourEnvoiAssistance* infoBasePourAssistance,
                           const TypePiecesJointesCourrierAssistance& piecesJointes);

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
  void PreparerCopieBase(bool enMemoire, int32_t nbJours);

  // The name of the base copy file of a base.
  static QString NomCopieBase(const QString& nomBase);

 protected:
  // The installed windows' check; the parent's silent test without them.
  bool VerifierAccesInternet() override;

 private:
  IPtr<IInfoBasePourEnvoiAssistance> FInfoBasePourAssistance;
};

// The support dialogue as the event-journal page reaches it through the
// registry (ICourrierAssistanceUtile): its attachments are the support
// mail's, without base and without token manager.
class TLanceurCourrierAssistance : public TObjetInterfacable, public ICourrierAssistanceUtile {
 public:
  TLanceurCourrierAssistance() : TObjetInterfacable(true) {}
  IPtr<IPieceJointeAssistance> PieceJointeJournalEvenement(ISourceJournalEvenements* source) override;
  // Attachments that are not the support mail's are left out.
  bool Lancer(IInformationApplication* informationApplication, IInterface* sessionsHttp, IInterface* attenteParam,
              const TypeTableauPiecesJointesAssistance& piecesJointes) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
