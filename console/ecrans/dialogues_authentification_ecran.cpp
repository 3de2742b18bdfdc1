#include "console/ecrans/dialogues_authentification_ecran.h"

#include "console/ecrans/dlg_verification_mdp.h"
#include "console/ecrans/fiche_creation_nouvel_utilisateur.h"

namespace orvane {

bool TDialoguesAuthentification::SaisirLoginEtMotDePasse(const QString& ATitre, const QString& AExplication,
                                                         const QString& ALoginInitial, QString& ALogin,
                                                         QString& AMotDePasse) {
  return orvane::SaisirLoginEtMotDePasse(ATitre, AExplication, ALoginInitial, ALogin, AMotDePasse);
}

bool TDialoguesAuthentification::SaisirNouvelUtilisateur(const QString& ATitre, const QString& AExplication,
                                                         TypeOptionsGenerationMotDePasse AOptions, int32_t ATailleMin,
                                                         IInformationApplication* AInfosApplication, QString& ANom,
                                                         QString& APrenom, TypeLoginChiffre& ALogin,
                                                         TypeMotDePasseChiffre& AMotDePasse) {
  return orvane::SaisirNouvelUtilisateur(ATitre, AExplication, AOptions, ATailleMin, AInfosApplication, ANom, APrenom,
                                         ALogin, AMotDePasse);
}

bool TDialoguesAuthentification::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IDialoguesAuthentification>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
