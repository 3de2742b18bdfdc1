// The About box of the product family: a banner picture, the product icon
// with the application's name and version, and a close button. It is a
// skinned form of slot 1 created without owner; the caller prepares it with
// an application identity and three small values, shows it modally and
// frees it.
//
//   TFicheAProposDeTremline boite;
//   boite.Preparer(identite, 0, 0, 3);
//   boite.ExecuterModal();
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiche_skin.h"

#include <QString>

#include <cstdint>

class QLabel;

namespace orvane {

class IInformationApplication;

OV_TEXTE_RESSOURCE(SCaptionAPropos, "A propos");
OV_TEXTE_RESSOURCE(SBoutonFermerAPropos, "&Fermer");

// The base About box: what the product's box names, and its layout.
class TFicheAProposDe : public TOvSkinForm {
 public:
  TFicheAProposDe();

  // Fills the box for that identity (may be null: nothing is filled).
  void Preparer(IInformationApplication* identite, int32_t valeur1, int32_t valeur2, int32_t valeur3);
  QString NomApplication() const;
  QString NomBanniere() const { return FNomBanniere; }
  QString NomIcone() const { return FNomIcone; }

 protected:
  // The banner (a JPEG picture) and the product icon (a PNG picture) of the identity.
  virtual QString NomRessourceBanniere(IInformationApplication* identite) = 0;
  virtual QString NomRessourceIcone(IInformationApplication* identite) = 0;

 private:
  QLabel* FBanniere;
  QLabel* FIcone;
  QLabel* FNom;
  QString FNomBanniere;
  QString FNomIcone;
};

// The About box of the product family.
class TFicheAProposDeTremline : public TFicheAProposDe {
 protected:
  QString NomRessourceBanniere(IInformationApplication* identite) override;
  QString NomRessourceIcone(IInformationApplication* identite) override;
};

}  // namespace orvane
