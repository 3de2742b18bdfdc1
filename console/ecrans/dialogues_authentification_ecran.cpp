/*
 * Makes the two on-screen login dialogs reachable through the IDialoguesAuthentification
 * interface. Each method hands its arguments unchanged to the free function of the same name,
 * which shows the dialog, fills the output references and returns whether the user validated.
 */
#include "console/ecrans/dialogues_authentification_ecran.h"

#include "console/ecrans/dlg_verification_mdp.h"
#include "console/ecrans/fiche_creation_nouvel_utilisateur.h"

namespace orvane {

bool TDialoguesAuthentification::SaisirLoginEtMotDePasse(const QString& titre, const QString& explication,
                                                         const QString& loginInitial, QString& login,
                                                         QString& motDePasse) {
  // The orvane:: prefix is required: without it the name would resolve to this method, which would
  // call itself without end.
  return orvane::SaisirLoginEtMotDePasse(titre, explication, loginInitial, login, motDePasse);
}

bool TDialoguesAuthentification::SaisirNouvelUtilisateur(const QString& titre, const QString& explication,
                                                         TypeOptionsGenerationMotDePasse options, int32_t tailleMin,
                                                         IInformationApplication* infosApplication, QString& nom,
                                                         QString& prenom, TypeLoginChiffre& login,
                                                         TypeMotDePasseChiffre& motDePasse) {
  // Qualified for the same reason as above.
  return orvane::SaisirNouvelUtilisateur(titre, explication, options, tailleMin, infosApplication, nom, prenom, login,
                                         motDePasse);
}

// Tries the dialog interface first and asks the base class only when that one does not match.
bool TDialoguesAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDialoguesAuthentification>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
