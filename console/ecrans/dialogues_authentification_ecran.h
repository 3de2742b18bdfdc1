// The dialogs of a login on screen, as the console object registers them
// for the server model (IDialoguesAuthentification, console/services/dialogues_authentification.h):
// the identification dialog and the first super-administrator's creation.
//
//   AjouterExtension(IDialoguesAuthentification::IID,
//                    IPtr<IDialoguesAuthentification>(Creer<TDialoguesAuthentification>()));
//
// Main thread only.
#pragma once

#include "console/services/dialogues_authentification.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TDialoguesAuthentification : public TObjetInterfacable, public IDialoguesAuthentification {
 public:
  // Frees itself at its last release.
  TDialoguesAuthentification() : TObjetInterfacable(true) {}

  bool SaisirLoginEtMotDePasse(const QString& titre, const QString& explication, const QString& loginInitial,
                               QString& login, QString& motDePasse) override;
  bool SaisirNouvelUtilisateur(const QString& titre, const QString& explication,
                               TypeOptionsGenerationMotDePasse options, int32_t tailleMin,
                               IInformationApplication* infosApplication, QString& nom, QString& prenom,
                               TypeLoginChiffre& login, TypeMotDePasseChiffre& motDePasse) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
