// The About box (TFicheAProposDe), from top to bottom: a banner picture
// (with, outside France, the flag of the distribution country at its top
// right corner), the product icon beside the application's name above the
// maker's copyright line, the maker's contact block (address, phone, fax,
// e-mail, web site, the credits of the open-source components) and a close
// button. The product's box (TFicheAProposDeTremline) names its pictures
// through IAProposDe, which the base asks of itself; the contact record and
// the legal notices come from the assistance (IAssistanceAPropos, through
// the registry). After its first show the box lays itself out to the width
// of its widest part and is no longer resizable. A clicked address opens
// only as an http(s) or mailto: address.
//
//   TFicheAProposDeTremline boite;
//   boite.Preparer(identite, 0, 0, 3);
//   boite.ExecuterModal();
//
// The layout rules are plain functions (CalculerContactAPropos,
// CalculerDispositionAPropos). Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QLabel;

namespace orvane {

class IInformationApplication;
class TOvButton;
class TOvLabel;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SCaptionAPropos, "A propos");
OV_TEXTE_RESSOURCE(SBoutonFermerAPropos, "Fermer");
OV_TEXTE_RESSOURCE(SCopyrightOrvane, "Orvane");
OV_TEXTE_RESSOURCE(SPourToutesInformations, "Pour toute information, veuillez contacter :");
OV_TEXTE_RESSOURCE(SLibelleTelephone, "Tél :");
OV_TEXTE_RESSOURCE(SLibelleFax, "Fax :");
OV_TEXTE_RESSOURCE(SLibelleEMail, "E-mail :");
OV_TEXTE_RESSOURCE(SLibelleSiteWeb, "Site web :");
OV_TEXTE_RESSOURCE(SCreditsOpenSource, "Crédits aux composants Open Source");

// What the product's box names: its fourth operation the banner (a JPEG
// picture) for the identity and whether the box shows a flag, its fifth the
// product icon (a PNG picture); the first three are reserved.
class IAProposDe : public virtual IInterface {
 public:
  OV_INTERFACE(IAProposDe, IInterface, "{BD022741-9915-4E45-895D-0E91470C68DE}")
  virtual void Reserve1() = 0;
  virtual void Reserve2() = 0;
  virtual void Reserve3() = 0;
  virtual QString NomRessourceBandeau(IInformationApplication* identite, bool avecDrapeau) = 0;
  virtual QString NomRessourceIcone(IInformationApplication* identite) = 0;
};

// The web address as the box shows it: "http://www." becomes "www." (case ignored).
QString AdresseWebAPropos(const QString& adresse);
// The address a click on the web label opens: an http or https address
// ("www." gains "http://"); empty for anything else (a path, another scheme).
QString AdresseWebAOuvrir(const QString& texte);
// The address a click on the e-mail label opens: "mailto:" and the address
// when it is one plain address; empty otherwise.
QString AdresseMailAOuvrir(const QString& texte);

// The contact rows, top to bottom: phone, fax, e-mail, web site, credits.
inline constexpr int32_t kLignesContactAPropos = 5;

// What the contact layout knows: the gap g, each row's label and value
// widths and design top, the two address lines' heights and whether they
// are empty, the horizontal margins around the block, the width needed so far.
struct TypeMesuresContactAPropos {
  int32_t Ecart = 5;
  std::array<int32_t, kLignesContactAPropos> LargeursLibelles{};
  std::array<int32_t, kLignesContactAPropos> LargeursValeurs{};
  std::array<int32_t, kLignesContactAPropos> Hauts{};
  int32_t HautAdresse2 = 0;
  std::array<int32_t, 2> HauteursAdresses{};
  std::array<bool, 2> AdressesVides{};
  // Margins left and right plus left of PanelInformationsOrvane, then of PanelPropos.
  int32_t MargesInformations = 0;
  int32_t MargesPropos = 0;
  int32_t LargeurMin = 0;
};

struct TypeContactAPropos {
  int32_t LargeurLibelles = 0;  // L
  int32_t LargeurValeurs = 0;   // V
  std::array<QPoint, kLignesContactAPropos> Libelles{};
  std::array<QPoint, kLignesContactAPropos> Valeurs{};
  int32_t HautAdresse2 = 0;
  int32_t LargeurMin = 0;
};

TypeContactAPropos CalculerContactAPropos(const TypeMesuresContactAPropos& m);

// What the layout after show knows.
struct TypeMesuresAPropos {
  int32_t LargeurMin = 0;  // W
  int32_t M10 = 10;
  int32_t M5 = 5;
  QRect Bandeau;                    // the banner's bounds (height 0 when hidden)
  int32_t LargeurImageBandeau = 0;  // its picture's width (0: none)
  QSize Drapeau;
  int32_t HauteurCopyRight = 0;
  int32_t HauteurInfos = 0;  // PanelInfosOrvane
  int32_t MargeHautInformations = 10;
  int32_t MargeBasInformations = 5;
  int32_t HauteurFermer = 0;
  int32_t LargeurBouton = 0;
};

struct TypeDispositionAPropos {
  int32_t LargeurClient = 0;
  int32_t HauteurClient = 0;
  QPoint Drapeau;
  QRect CopyRight;
  QRect Propos;
  int32_t HauteurInformations = 0;
  QRect Fermer;
  int32_t GaucheBouton = 0;
};

TypeDispositionAPropos CalculerDispositionAPropos(const TypeMesuresAPropos& m);

class TFicheAProposDe : public TOvSkinForm {
 public:
  TFicheAProposDe();

  // Stores the identity (may be null: nothing is filled) and fills the
  // texts (InitialiserTextes).
  void Preparer(IInformationApplication* identite, int32_t valeur1, int32_t valeur2, int32_t valeur3);

  QString NomApplication() const;
  QString NomBanniere() const { return FNomBanniere; }
  QString NomIcone() const { return FNomIcone; }
  QLabel* Banniere() const { return FImage1; }
  QLabel* Drapeau() const { return FImageFlagPays; }
  QLabel* IconeProduit() const { return FImageIconeProduit; }
  TOvLabel* LabelNomApplication() const { return FLabelNomApplication; }
  TOvLabel* Copyright() const { return FCopyright; }
  TOvSkinPanel* PanelCopyRight() const { return FPanelCopyRight; }
  TOvSkinPanel* PanelPropos() const { return FPanelPropos; }
  TOvSkinPanel* PanelFermer() const { return FPanelFermer; }
  TOvButton* BtnFermer() const { return FBtnFermer; }
  QWidget* BlocContact() const { return FPanelInfosOrvane; }
  int32_t LargeurMin() const { return FLargeurMin; }
  // The value of the contact row of that label (empty when the row is hidden).
  QString ValeurContact(const QString& libelle) const;
  // The labels of the contact block by their form names ("Societe", "LabelWeb"...).
  TOvLabel* LabelContact(const QString& nom) const;

  void PanelCopyRightPostResize();
  void LabelWebClick();
  void LabelMailClick();
  void LabelWebMLClick();

  // How the links open an address (LancerProcessus "open" by default).
  std::function<void(const QString&)> OuvrirAdresse;

 protected:
  void InitialiserTextes();
  void ApresAffichage() override;
  void showEvent(QShowEvent* evenement) override;

 private:
  IAProposDe* AProposDe();
  void ChargerBandeau();
  void ChargerDrapeau();
  void ChargerIdentite();
  void RemplirContact();
  void Disposer();

  IPtr<IInformationApplication> FIdentite;
  QLabel* FImage1;
  int32_t FLargeurImageBandeau = 0;
  QLabel* FImageFlagPays;
  TOvSkinPanel* FPanelCopyRight;
  QLabel* FImageIconeProduit;
  TOvLabel* FLabelNomApplication;
  TOvLabel* FCopyright;
  TOvSkinPanel* FPanelPropos;
  TOvSkinPanel* FPanelInformationsOrvane;
  QWidget* FPanelInfosOrvane;
  TOvLabel* FCommentaires;
  TOvLabel* FSociete;
  std::array<TOvLabel*, 2> FAdresses{};
  std::array<TOvLabel*, kLignesContactAPropos> FLibelles{};
  std::array<TOvLabel*, kLignesContactAPropos> FValeurs{};
  TOvSkinPanel* FPanelFermer;
  TOvButton* FBtnFermer;
  int32_t FLargeurMin;
  QString FNomBanniere;
  QString FNomIcone;
  bool FDispose = false;
};

// The About box of the product family.
class TFicheAProposDeTremline : public TFicheAProposDe, public IAProposDe {
 public:
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  void Reserve1() override {}
  void Reserve2() override {}
  void Reserve3() override {}
  QString NomRessourceBandeau(IInformationApplication* identite, bool avecDrapeau) override;
  QString NomRessourceIcone(IInformationApplication* identite) override;
};

// The console's about action: the product family's box over that identity
// (the console's; null shows the box without name or pictures), shown modally.
void AfficherAProposTremline(IInformationApplication* identite);

}  // namespace orvane
