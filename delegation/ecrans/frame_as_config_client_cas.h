// The CAS identification dialog (TFicheAS_ConfigClientCas) and the product
// family's frame it hosts (TFrameASConfigClientCasKelSimple): which CAS
// value is the identifier common to CAS and the product, how a user is
// recognised at the first connection, the CAS attributes carrying the
// user's identity and, per user profile, the categories' values that
// denote it. The frame edits a TypeParamAuthCas through
// IGestionFrameConfigClientCas; the dialog runs it modally.
//
//   TFicheAS_ConfigClientCas fiche(parent);
//   fiche.SetFrame(TOvSkinFrame::Construire<TFrameASConfigClientCasKelSimple>(&fiche, produit, lectureSeule));
//   fiche.SetParametres(param);
//   if (fiche.ExecuterModal() == kResultatOk) param = fiche.Parametres();
//
// Main thread only.
#pragma once

#include "delegation/param_auth_cas.h"
#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QString>

#include <array>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace orvane {

class TOvComboBox;
class TOvGroupBox;
class TOvLabel;
class TOvRadioButton;

OV_TEXTE_RESSOURCE(SIdentifiantCommunCas, "Définition de l'identifiant commun à CAS et %s");
OV_TEXTE_RESSOURCE(SUtiliserAttributCas, "Utiliser l'attribut CAS                  :");
OV_TEXTE_RESSOURCE(SUtiliserSubjectCas, "Utiliser l'identifiant utilisateur CAS (Subject)");
OV_TEXTE_RESSOURCE(SReconnaissancePremiereConnexion, "Reconnaissance de l'utilisateur dans %s à la première connexion");
OV_TEXTE_RESSOURCE(SAvecIdentiteUtilisateur, "Avec l'identité de l'utilisateur");
OV_TEXTE_RESSOURCE(SAvecIdentifiantCasRenseigne, "Avec l'identifiant CAS déjà renseigné dans %s");
OV_TEXTE_RESSOURCE(SIdentifiantsCasNecessaires,
                   "Ce choix nécessite que les identifiants CAS soient déjà renseignés dans %s.");
OV_TEXTE_RESSOURCE(SAttributIdProduit, "Attribut CAS contenant l'identifiant Velmo :");
OV_TEXTE_RESSOURCE(SAttributsCasUtilises, "Attributs CAS utilisés");
OV_TEXTE_RESSOURCE(SLibelleAttributCategories, "Profil d'utilisateur                     :");
OV_TEXTE_RESSOURCE(SLibelleAttributCasCodePostal, "Code Postal                               :");
OV_TEXTE_RESSOURCE(SLibelleAttributCasDateNaissance, "Date de naissance                         :");
OV_TEXTE_RESSOURCE(SLibelleAttributCasNom, "Nom                                       :");
OV_TEXTE_RESSOURCE(SLibelleAttributCasPrenom, "Prénom                                    :");
OV_TEXTE_RESSOURCE(SPersonnalisationValeursAttributCas, "Personnalisation des valeurs de l'attribut CAS \"%s\"");

// What the dialog asks of the frame it hosts.
class IGestionFrameConfigClientCas : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionFrameConfigClientCas, IInterface, "{C822C0A3-4C53-4A0B-8394-ADCCFDD6A3B8}")
  // The values given with the frame's fields applied.
  virtual TypeParamAuthCas LireParametres(const TypeParamAuthCas& parametres) = 0;
  virtual void AfficherParametres(const TypeParamAuthCas& parametres) = 0;
  // The controls that depend on the values brought up to date.
  virtual void SurModification(const TypeParamAuthCas& parametres) = 0;
  // Whether the values may be accepted; the message otherwise.
  virtual bool EstValide(QString& message) = 0;
};

class TFicheAS_ConfigClientCas : public TOvSkinForm {
 public:
  explicit TFicheAS_ConfigClientCas(QWidget* owner);

  // Keeps the frame and its interface; puts it above the buttons.
  void SetFrame(QWidget* frame);
  // Keeps the values and has the frame show them with the modification
  // handler silent, then runs the handler once.
  void SetParametres(const TypeParamAuthCas& parametres);
  // The kept values through the frame.
  TypeParamAuthCas Parametres() const;
  void SetLectureSeule(bool lectureSeule);
  bool EstValide(QString& message) const;

  // Closes with OK when the frame accepts the values, else shows its message.
  void btnValiderClick();
  // The frame's dependent controls brought up to date, unless silent.
  void SurModificationParametre();

  QWidget* Frame() const { return FFrame; }
  QPushButton* BtnValider() const { return FBtnValider; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }

 private:
  QWidget* FFrame = nullptr;
  IGestionFrameConfigClientCas* FGestion = nullptr;
  TypeParamAuthCas FParametres;
  bool FLectureSeule = false;
  bool FSansModification = false;
  QPushButton* FBtnValider;
  QPushButton* FBtnAnnuler;
};

class TFrameASConfigClientCasKelSimple : public TOvSkinFrame, public IGestionFrameConfigClientCas {
 public:
  // The product's name fills the captions.
  TFrameASConfigClientCasKelSimple(QWidget* owner, const QString& produit, bool lectureSeule);

  TypeParamAuthCas LireParametres(const TypeParamAuthCas& parametres) override;
  void AfficherParametres(const TypeParamAuthCas& parametres) override;
  void SurModification(const TypeParamAuthCas& parametres) override;
  bool EstValide(QString& message) override;
  int32_t QueryInterface(const TGUID& iid, void** objet) override;

  // The panel of the selected mode: identity, product identifier, none, access refused.
  void ComboPremiereConnexionChange();
  void AfficherPanneaux(TypeModePremiereConnexionCas mode);
  void rbNomAttributLoginClick();

  TOvGroupBox* GroupBoxAttributLogin() const { return FGroupBoxAttributLogin; }
  TOvGroupBox* GroupBoxPremiereConnexion() const { return FGroupBoxPremiereConnexion; }
  TOvGroupBox* GroupBoxFiltres() const { return FGroupBoxFiltres; }
  TOvComboBox* ComboPremiereConnexion() const { return FComboPremiereConnexion; }
  TOvRadioButton* RbAttributLogin() const { return FRbAttributLogin; }
  TOvRadioButton* RbSubject() const { return FRbSubject; }
  QWidget* PanelInfoAuth() const { return FPanelInfoAuth; }
  QWidget* PanelIdProduit() const { return FPanelIdProduit; }
  QWidget* PanelAccesRefuse() const { return FPanelAccesRefuse; }
  TOvLabel* LabelInfoAccesRefuse() const { return FLabelInfoAccesRefuse; }
  // The attribute-name edits by TypeAttributUtilisateurCas.
  QLineEdit* EditAttribut(TypeAttributUtilisateurCas attribut) const {
    return FEditsAttributs[static_cast<size_t>(attribut)];
  }
  // The edit of a profile; nil for one without.
  QLineEdit* EditProfil(TypeProfilUtilisateurCas profil) const { return FEditsProfils[static_cast<size_t>(profil)]; }

 private:
  QString FProduit;
  bool FLectureSeule;
  TOvGroupBox* FGroupBoxAttributLogin;
  TOvRadioButton* FRbSubject;
  TOvRadioButton* FRbAttributLogin;
  TOvGroupBox* FGroupBoxPremiereConnexion;
  TOvComboBox* FComboPremiereConnexion;
  QWidget* FPanelInfoAuth;
  TOvGroupBox* FGroupBoxFiltres;
  QWidget* FPanelIdProduit;
  QWidget* FPanelAccesRefuse;
  TOvLabel* FLabelInfoAccesRefuse;
  std::array<QLineEdit*, 7> FEditsAttributs{};
  std::array<QLineEdit*, 8> FEditsProfils{};
};

}  // namespace orvane
