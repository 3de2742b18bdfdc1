// What the configuration window does with its parameters, without widgets:
// it carries out the requested work in order, keeps the first message to
// show once the window is up (later ones are dropped), and says whether the
// window has anything to show. The windows call it and show its message.
//
//   TConfigAdminWindows config(EstMembreAdministrateurs());
//   const bool visible = config.AppliquerParametres(parametres);
//   if (config.MessageDiffere()) montrer(config.MessageDiffere()->Texte, ...);
//
// Carried out here: the rights of DossierConfig and the read-only notice.
// Main thread only.
#pragma once

#include "application/param_config_admin_windows.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace orvane {

OV_TEXTE_RESSOURCE(SEchecModificationDroitsDossier,
                   "Échec de la modification des droits sur le dossier \"%0:s\" (0x%1:.8x) : %2:s");
OV_TEXTE_RESSOURCE(SDroitsDossierModifies, "Les droits sur le dossier \"%0:s\" ont été modifiés avec succès");
OV_TEXTE_RESSOURCE(SAdministrateurPourModifierConsultation,
                   "Il faut être administrateur Windows pour modifier ces paramètres, vous ne pourrez que les "
                   "consulter.");

// The kinds of a deferred message: shown as information, or as a plain message.
inline constexpr int32_t kMessageInformation = 0;
inline constexpr int32_t kMessageSimple = 3;

struct TypeMessageDiffere {
  QString Texte;
  int32_t Genre = kMessageSimple;
  bool operator==(const TypeMessageDiffere&) const = default;
};

class TConfigAdminWindows {
 public:
  // Gives the console's users full control of a folder tree; 0 or the
  // system's error code.
  using TDonnerDroits = std::function<int32_t(const QString& dossier)>;

  // administrateur: fixed for the object's life. Without donnerDroits, the
  // system's grant (DonnerDroitsUtilisateursSurObjet, forced).
  explicit TConfigAdminWindows(bool administrateur, TDonnerDroits donnerDroits = {});

  // Keeps the parameters and carries out their work in order; the first
  // failure stops the list and becomes the deferred message (information).
  // Then, not administrator with a tab shown, the read-only notice. True when
  // some tab is to be shown.
  bool AppliquerParametres(const TypeParamConfigAdminWindows& parametres);

  // Keeps the message unless one is already pending.
  void DiffererMessage(const QString& texte, int32_t genre);
  // The pending message, handed over once.
  std::optional<TypeMessageDiffere> PrendreMessageDiffere();

  bool Administrateur() const { return FAdministrateur; }
  const TypeParamConfigAdminWindows& Parametres() const { return FParametres; }

 private:
  void AppliquerDroitsDossier();

  bool FAdministrateur;
  TDonnerDroits FDonnerDroits;
  TypeParamConfigAdminWindows FParametres;
  std::optional<TypeMessageDiffere> FMessage;
};

}  // namespace orvane
