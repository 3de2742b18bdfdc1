// The dialogs of a login, as the server model reaches them: the
// identification dialog (a login and a password) and the creation of a
// base's first super-administrator. The console object registers the
// implementation of its screens (console/ecrans/dialogues_authentification_ecran.h);
// tests register one that answers from a script.
//
//   IPtr<IDialoguesAuthentification> dialogues;
//   if (TSingletonDictionnaireExtensions::TryGetExtension(dialogues) &&
//       dialogues->SaisirLoginEtMotDePasse(QString(), QString(), login, saisi, motDePasse)) ...
//
// Main thread only.
#pragma once

#include "contrats/authentification_contrat.h"
#include "foundation/base/interface.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"
#include "foundation/services_application/information_application.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IDialoguesAuthentification : public virtual IInterface {
 public:
  OV_INTERFACE(IDialoguesAuthentification, IInterface, "{03E772E2-309B-4DB5-A2B5-C35D90E732D9}")
  // Asks a login and a password (neither blank). True with both as typed
  // when the user validated; false with both empty otherwise. Caption:
  // titre or "Identification"; the explanation shows only when given; with
  // loginInitial the login is filled in and the focus goes to the password.
  virtual bool SaisirLoginEtMotDePasse(const QString& titre, const QString& explication, const QString& loginInitial,
                                       QString& login, QString& motDePasse) = 0;
  // Asks the name, first name, login and password of a base's first
  // super-administrator, the password checked against the policy. The
  // fields start from the values given; true with the four values trimmed
  // when the user validated, false with nothing changed otherwise.
  virtual bool SaisirNouvelUtilisateur(const QString& titre, const QString& explication,
                                       TypeOptionsGenerationMotDePasse options, int32_t tailleMin,
                                       IInformationApplication* infosApplication, QString& nom, QString& prenom,
                                       TypeLoginChiffre& login, TypeMotDePasseChiffre& motDePasse) = 0;
};

}  // namespace orvane
