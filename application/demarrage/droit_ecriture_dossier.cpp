/*
 * Lets start-up go on when the folder can be written, after trying to repair its rights, and
 * raises an exception otherwise. Systeme fills the record with the real system calls. Verifier
 * runs them in a fixed order, so a replaced function changes a step but not the sequence.
 */
#include "application/demarrage/droit_ecriture_dossier.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/systeme/droits_windows.h"
#include "foundation/systeme/fichiers.h"

namespace orvane {

TVerificationDroitEcriture TVerificationDroitEcriture::Systeme(TDictionnaireExtensions* dictionnaire) {
  TVerificationDroitEcriture v;
  v.DonnerDroits = [](const QString& dossier) { return DonnerDroitsUtilisateursSurObjet(dossier, false); };
  v.PeutEcrire = [](const QString& dossier) { return TFile::DroitReelDEcrireDansRepertoire(dossier); };
  // The lambda keeps the bare pointer, so the dictionary must outlive the returned record.
  v.Demander = [dictionnaire](const QString& question) {
    return DemanderConfirmation(question, QString(), 0, dictionnaire);
  };
  v.LancerConfiguration = [](const TypeParamConfigAdminWindows& p) { LancerConfigAdminWindows(p); };
  v.RaisonSansElevation = [] { return ElevationIndisponible(); };
  return v;
}

void TVerificationDroitEcriture::Verifier(const QString& dossier) const {
  // The returned code is dropped: the write test that follows decides, whatever the grant
  // answered.
  DonnerDroits(dossier);
  if (PeutEcrire(dossier)) return;
  QString question = Format(SDroitsEcritureDossierQuestion, {dossier});
  // This is the one function that may be left unset; calling any of the others empty would raise
  // std::bad_function_call.
  if (const QString raison = RaisonSansElevation ? RaisonSansElevation() : QString(); !raison.isEmpty())
    question = raison + u"\r\n"_qs + question;
  if (Demander(question) == kResultatOui) {
    TypeParamConfigAdminWindows parametres;
    parametres.Titre = SAttributionDesDroits.Charger();
    parametres.DossierConfig = dossier;
    LancerConfiguration(parametres);
    if (PeutEcrire(dossier)) return;
  }
  throw Exception(SDroitsInsuffisants);
}

}  // namespace orvane
