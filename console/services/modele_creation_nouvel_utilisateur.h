// The logic of the dialog that creates a base's first super-administrator,
// without widgets: its captions, when OK is enabled, the check of the
// password against the server's policy when OK is clicked, and the four
// values returned (trimmed; login and password enciphered). The dialog
// (console/ecrans/fiche_creation_nouvel_utilisateur.h) shows it.
//
//   TModeleCreationNouvelUtilisateur modele(titre, options, tailleMin);
//   bouton->setEnabled(TModeleCreationNouvelUtilisateur::OKAutorise(nom, prenom, login, mdp, confirmation));
//   QString liste;
//   if (!modele.ValiderOK(mdp, confirmation, liste)) viewer->LoadHTMLString(liste);
//
// Typed passwords live only in the dialog and in the enciphered values
// returned: nothing here keeps or traces them. Main thread only.
#pragma once

#include "contrats/authentification_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SCreationPremierSuperAdministrateur, "Création du premier superadministrateur");
OV_TEXTE_RESSOURCE(SLibelleNom, "Nom :");
OV_TEXTE_RESSOURCE(SLibellePrenom, "Prénom :");
OV_TEXTE_RESSOURCE(SLibelleIdentifiantConnexion, "Identifiant de connexion");
OV_TEXTE_RESSOURCE(SLibelleSaisieMotDePasse, "Saisie du mot de passe (au moins %d caractères ) :");
OV_TEXTE_RESSOURCE(SLibelleConfirmationMotDePasse, "Confirmation du mot de passe :");

class TModeleCreationNouvelUtilisateur {
 public:
  // A login needs at least that many characters, trimmed.
  static constexpr int32_t kLongueurMinLogin = 2;

  TModeleCreationNouvelUtilisateur(QString titre, TypeOptionsGenerationMotDePasse options, int32_t tailleMin);

  // The title given at construction, or "Création du premier superadministrateur" when it is empty.
  QString Caption() const;
  // "Saisie du mot de passe (au moins %d caractères ) :" with the minimum.
  QString LibelleMotDePasse() const;
  TypeOptionsGenerationMotDePasse Options() const { return FOptions; }
  int32_t TailleMin() const { return FTailleMin; }
  // The policy's check-list without marks.
  QString ListeContraintes() const;

  // OK is enabled with a name, a first name, a login of at least two
  // characters and a password, all trimmed, and a confirmation equal to the
  // password both trimmed and as typed (so that a click on an enabled OK
  // never stays silently refused).
  static bool OKAutorise(const QString& nom, const QString& prenom, const QString& login,
                         const QString& motDePasseParam, const QString& confirmation);
  // OK was clicked: true when the dialog may close. A confirmation that
  // differs as typed refuses without a word; otherwise the trimmed password
  // is checked against the policy (the current-password rule on and always
  // met) and liste receives the check-list with marks.
  bool ValiderOK(const QString& motDePasse, const QString& confirmation, QString& liste) const;

  // A field's text without its blanks and control characters at both ends.
  static QString Nettoyer(const QString& texte);
  static TypeLoginChiffre LoginSaisi(const QString& login);
  static TypeMotDePasseChiffre MotDePasseSaisi(const QString& motDePasse);

 private:
  QString FTitre;
  TypeOptionsGenerationMotDePasse FOptions;
  int32_t FTailleMin;
};

}  // namespace orvane
