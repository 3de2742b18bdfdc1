// The About box of the product family: a banner picture (with the flag of
// the distribution country at its top right corner outside France), the
// product icon with the application's name and version above the maker's
// copyright line, the maker's contact block (address, phone, fax, e-mail,
// web site, the credits of the open-source components) and a close button.
// It is a skinned form of slot 1 created without owner; the caller prepares
// it with an application identity and three small values, shows it
// modally and frees it.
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
#include <functional>
#include <utility>
#include <vector>

class QLabel;

namespace orvane {

class IInformationApplication;

OV_TEXTE_RESSOURCE(SCaptionAPropos, "A propos");
OV_TEXTE_RESSOURCE(SBoutonFermerAPropos, "&Fermer");
OV_TEXTE_RESSOURCE(SCopyrightOrvane, "Orvane");
OV_TEXTE_RESSOURCE(SPourToutesInformations, "Pour toute information, veuillez contacter :");
OV_TEXTE_RESSOURCE(SLibelleTelephone, "Tél :");
OV_TEXTE_RESSOURCE(SLibelleFax, "Fax :");
OV_TEXTE_RESSOURCE(SLibelleEMail, "E-mail :");
OV_TEXTE_RESSOURCE(SLibelleSiteWeb, "Site web :");
OV_TEXTE_RESSOURCE(SCreditsOpenSource, "Crédits aux composants Open Source");

// The maker's contact details that the box shows (an empty field: none).
struct TypeInfosContactAPropos {
  QString Societe;
  QString Adresse1;
  QString Adresse2;
  QString Telephone;
  QString Fax;
  QString EMail;
  QString SiteWeb;
};

// The web address as the box shows and opens it: "http://www." becomes "www.".
QString AdresseWebAPropos(const QString& adresse);

// The base About box: what the product's box names, and its layout.
class TFicheAProposDe : public TOvSkinForm {
 public:
  TFicheAProposDe();

  // Fills the box for that identity (may be null: nothing is filled).
  void Preparer(IInformationApplication* identite, int32_t valeur1, int32_t valeur2, int32_t valeur3);
  QString NomApplication() const;
  QString NomBanniere() const { return FNomBanniere; }
  QString NomIcone() const { return FNomIcone; }
  QLabel* Drapeau() const { return FDrapeau; }
  QLabel* Copyright() const { return FCopyright; }
  QWidget* BlocContact() const { return FContact; }
  // The contact block's value of that row label (empty when the row is hidden).
  QString ValeurContact(const QString& libelle) const;
  // Fired by the credits link (the legal notices belong to the assistance).
  std::function<void()> SurCredits;

 protected:
  // The banner (a JPEG picture) and the product icon (a PNG picture) of the identity.
  virtual QString NomRessourceBanniere(IInformationApplication* identite) = 0;
  virtual QString NomRessourceIcone(IInformationApplication* identite) = 0;
  // The maker's contact details for the identity; none here (the block
  // is then hidden).
  virtual TypeInfosContactAPropos InfosContact(IInformationApplication* /*identite*/) { return {}; }

 private:
  void ChargerDrapeau(IInformationApplication* identite);
  void RemplirContact(const TypeInfosContactAPropos& infos);

  QLabel* FBanniere;
  QLabel* FDrapeau;
  QLabel* FIcone;
  QLabel* FNom;
  QLabel* FCopyright;
  QWidget* FContact;
  std::vector<std::pair<QLabel*, QLabel*>> FLignesContact;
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
