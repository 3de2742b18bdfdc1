/*
 * Stores the parameters, grants the folder rights they ask for and answers whether a tab is to be
 * shown. Outcomes go into a single message slot instead of the screen: DiffererMessage fills it
 * only while it is empty, and PrendreMessageDiffere empties it.
 */
#include "application/config_admin_windows.h"

#include "foundation/base/erreurs_systeme.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/droits_windows.h"

#include <QDir>

#include <utility>

namespace orvane {

TConfigAdminWindows::TConfigAdminWindows(bool administrateur, TDonnerDroits donnerDroits)
    : FAdministrateur(administrateur), FDonnerDroits(std::move(donnerDroits)) {
  if (!FDonnerDroits)
    FDonnerDroits = [](const QString& dossier) { return DonnerDroitsUtilisateursSurObjet(dossier, true); };
}

bool TConfigAdminWindows::AppliquerParametres(const TypeParamConfigAdminWindows& parametres) {
  FParametres = parametres;
  try {
    AppliquerDroitsDossier();
  } catch (const Exception& e) {
    DiffererMessage(e.Message(), kMessageInformation);
  }
  // Without administrator rights AppliquerDroitsDossier returns before it posts anything, so the
  // notice finds the slot free unless a message from an earlier call is still waiting.
  if (!FAdministrateur && FParametres.Affichages != 0)
    DiffererMessage(SAdministrateurPourModifierConsultation.Charger(), kMessageSimple);
  return FParametres.Affichages != 0;
}

void TConfigAdminWindows::AppliquerDroitsDossier() {
  const QString& dossier = FParametres.DossierConfig;
  if (!FAdministrateur || dossier.isEmpty()) return;
  // Comes before the grant, which needs an existing folder to act on.
  QDir().mkpath(dossier);
  const int32_t code = FDonnerDroits(dossier);
  if (code != 0)
    throw Exception(Format(SEchecModificationDroitsDossier, {dossier, static_cast<uint32_t>(code), TexteSysteme(code)}));
  DiffererMessage(Format(SDroitsDossierModifies, {dossier}), kMessageSimple);
}

void TConfigAdminWindows::DiffererMessage(const QString& texte, int32_t genre) {
  if (FMessage) return;
  FMessage = TypeMessageDiffere{texte, genre};
}

std::optional<TypeMessageDiffere> TConfigAdminWindows::PrendreMessageDiffere() { return std::exchange(FMessage, {}); }

}  // namespace orvane
