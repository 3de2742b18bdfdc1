// The graphical programs' check that the user may really write in the
// maker's data folder before anything is saved there: the folder's rights
// are first given to the console's group (never to every user), then a file
// is really created in it. When that fails the user is asked whether to
// correct the rights as administrator (told first, in one sentence, when
// the elevation cannot run here); yes opens the configuration mode on
// the folder, then the test runs again. Still no right, or no correction:
// start-up stops with "Droits insuffisants".
//
//   TVerificationDroitEcriture v = TVerificationDroitEcriture::Systeme(&dictionnaire);
//   v.Verifier(dossier);   // raises Exception "Droits insuffisants"
//
// Each step is a function, so that a test replaces the system's. Main thread only.
#pragma once

#include "application/config_systeme/lancement_config_admin_windows.h"
#include "foundation/base/exceptions.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

class TDictionnaireExtensions;

OV_TEXTE_RESSOURCE(SDroitsEcritureDossierQuestion,
                   "Vous devez avoir les droits en écriture sur le dossier \"%s\" pour continuer.\r\n"
                   "Voulez-vous corriger les droits sur ce dossier en tant qu'administrateur ?");
OV_TEXTE_RESSOURCE(SDroitsInsuffisants, "Droits insuffisants");
OV_TEXTE_RESSOURCE(SAttributionDesDroits, "Attribution des droits");

struct TVerificationDroitEcriture {
  // Gives the folder to the console's group; answers 0 or the system's code.
  std::function<int32_t(const QString& dossier)> DonnerDroits;
  // True when a file can really be created in the folder.
  std::function<bool(const QString& dossier)> PeutEcrire;
  // Asks the yes/no question; kResultatOui means yes.
  std::function<int32_t(const QString& question)> Demander;
  // Opens the configuration mode.
  std::function<void(const TypeParamConfigAdminWindows& parametres)> LancerConfiguration;
  // Why the configuration cannot run as administrator here, one sentence
  // put before the question; empty (or no function) when it can.
  std::function<QString()> RaisonSansElevation;

  // The system's steps, the question through the message stack of the registry.
  static TVerificationDroitEcriture Systeme(TDictionnaireExtensions* dictionnaire);

  // Raises Exception SDroitsInsuffisants when writing stays refused.
  void Verifier(const QString& dossier) const;
};

}  // namespace orvane
