// The identification dialog's logic, without widgets: the caption, whether
// the explanation shows, which field takes the focus when the dialog shows,
// and the check of the OK button (neither the login nor the password may be
// blank). The dialog (console/ecrans/dlg_verification_mdp.h) shows it; the
// two texts go back as typed, checking them against a server is the caller's
// business.
//
//   TModeleVerificationMDP modele(titre, explication, loginInitial);
//   fiche.setWindowTitle(modele.Caption());
//   switch (modele.ValiderOK(true, login, motDePasse)) { ... }   // message shown
//
// Main thread only (it shows messages).
#pragma once

#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SIdentification, "Identification");
OV_TEXTE_RESSOURCE(SConnexion, "Connexion");
OV_TEXTE_RESSOURCE(SIdentifiantDeConnexion, "Identifiant de connexion");
OV_TEXTE_RESSOURCE(SLibelleMotDePasse, "Mot de passe");
// What follows a label's caption: not a resource text, whose leading blank
// the dictionary trims.
inline constexpr char16_t kSuffixeLibelle[] = u" :";
OV_TEXTE_RESSOURCE(SValider, "Valider");
OV_TEXTE_RESSOURCE(SAnnuler, "Annuler");
// The login's message keeps its original spelling.
OV_TEXTE_RESSOURCE(SSaisieIdentifiantObligatoire, "La saisie de votre idenfiant est obligatoire");
OV_TEXTE_RESSOURCE(SSaisieMotDePasseObligatoire, "La saisie du mot de passe est obligatoire");

// A field of the dialog.
enum class TChampVerificationMDP : uint8_t { Aucun, Login, MotDePasse };

class TModeleVerificationMDP {
 public:
  // At most that many characters of login.
  static constexpr int32_t kLongueurMaxLogin = 128;

  // The dialog of SaisirLoginEtMotDePasse with its three arguments.
  TModeleVerificationMDP(QString titre, QString explication, QString loginInitial);

  // The title given at construction, or "Identification" when it is empty.
  QString Caption() const;
  // The explanation shows only when given.
  bool ExplicationVisible() const { return !FExplication.isEmpty(); }
  const QString& Explication() const { return FExplication; }
  const QString& LoginInitial() const { return FLoginInitial; }
  // The field to focus when the dialog shows (the password when a login was
  // given), then Aucun: it is used once.
  TChampVerificationMDP PrendreEditInitial();

  // The captions the dialog shows.
  static QString LibelleLogin();
  static QString LibelleMotDePasse();

  // OK was pressed with those texts. A blank login (when its field shows)
  // or password, trimmed of every character up to U+0020 for this test
  // only, shows its message and answers the field to give the focus back
  // to; Aucun when the dialog may close with the texts as typed.
  TChampVerificationMDP ValiderOK(bool loginVisible, const QString& login, const QString& motDePasse) const;

 private:
  QString FTitre;
  QString FExplication;
  QString FLoginInitial;
  TChampVerificationMDP FEditInitial;
};

}  // namespace orvane
