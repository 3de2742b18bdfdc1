// The claim mapping frames of the SAML and WS-Federation settings: once an
// identity provider was reached, the server reports the claims it offers
// (a URI and a description each), and these frames say which claim carries
// which user attribute. TFrameASConfigClientSaml maps the unique
// identifier; TFrameASConfigClientWsFed maps six attributes, switches the
// search by identity and lists, per user profile, the group claim's values.
//
//   auto* frame = TOvSkinFrame::Construire<TFrameASConfigClientSaml>(dialogue);
//   frame->SetLectureSeule(false);
//   frame->AfficherClaims(claims, identifiantUnique);
//   ...                                   // the dialog runs
//   const QString uri = frame->IdentifiantUnique();
//
// A chosen claim shows in a read-only edit as its description, its URI as
// the edit's hint, which is the value read back; no claim reads "Ne pas lire
// cet attribut" with an empty hint. Main thread only.
#pragma once

#include "delegation/param_auth_ws_fed.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;

namespace orvane {

class TOvCheckBox;
class TOvGroupBox;
class TOvLabel;

OV_TEXTE_RESSOURCE(SNePasLireAttribut, "Ne pas lire cet attribut");
OV_TEXTE_RESSOURCE(SChoixRevendicationAttribut, "Choix de la revendication pour l'attribut : %0:s");
OV_TEXTE_RESSOURCE(SIdentifiantUnique, "Identifiant unique");
OV_TEXTE_RESSOURCE(SAttributNom, "Nom");
OV_TEXTE_RESSOURCE(SAttributPrenom, "Prénom");
OV_TEXTE_RESSOURCE(SAttributDateDeNaissance, "Date de naissance");
OV_TEXTE_RESSOURCE(SAttributCodePostal, "Code postal");
OV_TEXTE_RESSOURCE(SAttributGroupeUtilisateur, "Groupe utilisateur");
OV_TEXTE_RESSOURCE(SRechercheParIdentite, "Recherche par identité");
OV_TEXTE_RESSOURCE(SPersonnalisationValeursAttribut, "Personnalisation des valeurs de l'attribut %s");
OV_TEXTE_RESSOURCE(SLibelleProfilGroupe, "%s :");

// Picks one of the items (labels, with the URIs as hints) beside the control
// that asked, titled; the default item (-1: none). The item chosen, -1 when
// cancelled.
using TChoixRevendication = std::function<int32_t(QWidget* controle, const QString& titre, const QStringList& libelles,
                                                  const QStringList& hints, int32_t defaut)>;
// The pop-up enumeration of the selection list (TOvSelec).
int32_t ChoisirRevendicationDansSelection(QWidget* controle, const QString& titre, const QStringList& libelles,
                                          const QStringList& hints, int32_t defaut);

// What both frames share: the claims offered and the choice arrays (entry 0
// the empty URI "Ne pas lire cet attribut", then the claims in order), the
// edits that show a chosen claim and their browse.
class TFrameASConfigClientRevendications : public TOvSkinFrame {
 public:
  // One claim offered.
  struct TClaim {
    QString FUri;
    QString FDescription;
  };

  explicit TFrameASConfigClientRevendications(QWidget* owner);

  const std::vector<TClaim>& Claims() const { return FClaims; }
  // The choice arrays: one entry more than the claims.
  const QStringList& UrisChoix() const { return FUrisChoix; }
  const QStringList& DescriptionsChoix() const { return FDescriptionsChoix; }

  // The URI the edit holds (its hint); empty for no claim.
  static QString UriDe(const QLineEdit* edit);

  // The choice of a claim; tests replace it.
  TChoixRevendication ChoixRevendication = ChoisirRevendicationDansSelection;

 protected:
  // The list and the choice arrays rebuilt from the claims, in order.
  void ConstruireClaims(const QList<TypeClaim>& claims);
  // Shows the claim in the edit (an empty URI: no claim).
  void AfficherClaim(QLineEdit* edit, const QString& uri, const QString& description);
  // Shows the claim of that URI (exact comparison; the first or the last
  // equal one), else no claim.
  void AfficherClaimDeUri(QLineEdit* edit, const QString& uri, bool dernier);
  // The browse of a row: its label's text names the attribute; without
  // avecAucun the items leave out "Ne pas lire cet attribut". True when a
  // claim was chosen.
  bool Parcourir(QLineEdit* edit, QWidget* bouton, const QString& libelle, bool avecAucun);
  // A label, a read-only edit and a browse button, the edit anchored left,
  // top and right.
  QLineEdit* CreerEditClaim(const QString& nom);
  QPushButton* CreerBoutonParcourir(const QString& nom, int32_t tag);

 private:
  std::vector<TClaim> FClaims;
  QStringList FUrisChoix;
  QStringList FDescriptionsChoix;
};

class TFrameASConfigClientSaml : public TFrameASConfigClientRevendications {
 public:
  explicit TFrameASConfigClientSaml(QWidget* owner);

  void SetLectureSeule(bool lectureSeule);
  // Keeps the URI and shows the claim that carries it (the last equal one).
  void AfficherClaims(const QList<TypeClaim>& claims, const QString& identifiantUnique);
  // The chosen claim's URI.
  QString IdentifiantUnique() const;

  // Chooses the unique identifier among the claims.
  void BtnParcourirClick();

  TOvLabel* LblIdentifiantUnique() const { return FLblIdentifiantUnique; }
  QLineEdit* EdtClaimIdentifiantUnique() const { return FEdtClaimIdentifiantUnique; }
  QPushButton* BtnParcourirIdentifiant() const { return FBtnParcourirIdentifiant; }

 private:
  bool FLectureSeule = false;
  QString FIdentifiantUnique;
  TOvLabel* FLblIdentifiantUnique;
  QLineEdit* FEdtClaimIdentifiantUnique;
  QPushButton* FBtnParcourirIdentifiant;
};

class TFrameASConfigClientWsFed : public TFrameASConfigClientRevendications {
 public:
  // The user profiles whose group values are set, with their labels.
  TFrameASConfigClientWsFed(QWidget* owner, const std::vector<TypeProfilUtilisateurCas>& profils,
                            const QStringList& libellesProfils);

  void SetLectureSeule(bool lectureSeule);
  // Keeps the record and shows its claims, mappings, search by identity and
  // group values.
  void AfficherParamAuthWsFed(const TypeParamAuthWsFed& param);
  // The kept record with the search by identity, the six mappings and the
  // group values of the controls.
  TypeParamAuthWsFed LireParamAuthWsFed() const;

  // The browse of a row (the button's tag: TypeAttributUtilisateurWsFed).
  void BtnParcourirClick(int32_t tag);
  // The enabling rules again.
  void chkRechercheParIdentiteClick();

  TOvLabel* Libelle(TypeAttributUtilisateurWsFed attribut) const { return FLibelles[Index(attribut)]; }
  QLineEdit* Edit(TypeAttributUtilisateurWsFed attribut) const { return FEdits[Index(attribut)]; }
  QPushButton* Bouton(TypeAttributUtilisateurWsFed attribut) const { return FBoutons[Index(attribut)]; }
  TOvCheckBox* ChkRechercheParIdentite() const { return FChkRechercheParIdentite; }
  TOvGroupBox* GrpGroupes() const { return FGrpGroupes; }
  const std::vector<TOvLabel*>& LibellesGroupes() const { return FLibellesGroupes; }
  const std::vector<QLineEdit*>& EditsGroupes() const { return FEditsGroupes; }

 private:
  static size_t Index(TypeAttributUtilisateurWsFed attribut) { return static_cast<size_t>(attribut); }
  void AppliquerActivation();

  bool FLectureSeule = false;
  TypeParamAuthWsFed FParam;
  std::vector<TypeProfilUtilisateurCas> FProfils;
  std::array<TOvLabel*, 6> FLibelles{};
  std::array<QLineEdit*, 6> FEdits{};
  std::array<QPushButton*, 6> FBoutons{};
  TOvCheckBox* FChkRechercheParIdentite;
  TOvGroupBox* FGrpGroupes;
  std::vector<TOvLabel*> FLibellesGroupes;
  std::vector<QLineEdit*> FEditsGroupes;
};

}  // namespace orvane
