/*
 * Checks a user-creation dialog's model through plain calls, with no window opened. Typed input
 * passes two gates: OKAutorise decides from the raw fields whether the button is enabled, then
 * ValiderOK decides whether the click closes the dialog and fills an HTML list of marked
 * constraints. The trimming that decides whether a field counts as empty also shapes the values
 * handed back, which are held encrypted and read again with EnClair. The cases are tables whose
 * name is printed when a check fails.
 */
#include "console/services/modele_creation_nouvel_utilisateur.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using O = TypeOptionGenerationMotDePasse;

TEST(ModeleCreationNouvelUtilisateur, Libelles) {
  // An empty title selects the default caption, while the title given further down is used as it
  // stands. The minimum length of 8 reappears inside the password label.
  const TModeleCreationNouvelUtilisateur defaut({}, {}, 8);
  EXPECT_EQ(defaut.Caption(), u"Création du premier superadministrateur"_qs);
  EXPECT_EQ(defaut.LibelleMotDePasse(), u"Saisie du mot de passe (au moins 8 caractères ) :"_qs);
  EXPECT_EQ(TModeleCreationNouvelUtilisateur(u"Création d'un superadministrateur"_qs, {}, 0).Caption(),
            u"Création d'un superadministrateur"_qs);
  // The list starts without marks and without the current-password line.
  EXPECT_EQ(TModeleCreationNouvelUtilisateur({}, {O::OGMDP_AvecAuMoinsUnChiffre}, 0).ListeContraintes(),
            u"<div>Le mot de passe doit :</div><table><tr><td style=\"width: 22px;\"></td><td>contenir au moins un "
            "caractère numérique</td></tr></table>"_qs);
}

TEST(ModeleCreationNouvelUtilisateur, OKAutorise) {
  struct Cas {
    const char* nom;
    QString nom_, prenom, login, motDePasse, confirmation;
    bool autorise;
  };
  // Emptiness is judged after trimming, so a name of blanks counts as missing. The login needs two
  // characters once trimmed: " j " leaves "j" and is refused, "jd" passes. The two passwords are
  // compared untrimmed and with their case.
  const Cas cas[] = {
      {"tout rempli", u"Dupont"_qs, u"Jean"_qs, u"jd"_qs, u"secret"_qs, u"secret"_qs, true},
      {"nom de blancs", u" \t"_qs, u"Jean"_qs, u"jd"_qs, u"secret"_qs, u"secret"_qs, false},
      {"prénom vide", u"Dupont"_qs, u""_qs, u"jd"_qs, u"secret"_qs, u"secret"_qs, false},
      {"login d'un caractère après élagage", u"Dupont"_qs, u"Jean"_qs, u" j "_qs, u"secret"_qs, u"secret"_qs, false},
      {"mot de passe vide", u"Dupont"_qs, u"Jean"_qs, u"jd"_qs, u""_qs, u""_qs, false},
      {"mot de passe de blancs", u"Dupont"_qs, u"Jean"_qs, u"jd"_qs, u"  "_qs, u"  "_qs, false},
      {"confirmation différente", u"Dupont"_qs, u"Jean"_qs, u"jd"_qs, u"secret"_qs, u"secreT"_qs, false},
      // The click compares as typed: OK stays disabled rather than silent.
      {"confirmation différente par les blancs", u"Dupont"_qs, u"Jean"_qs, u"jd"_qs, u"secret"_qs, u"secret "_qs,
       false},
      {"blancs identiques autour", u" Dupont "_qs, u"Jean"_qs, u"jd"_qs, u" secret "_qs, u" secret "_qs, true},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TModeleCreationNouvelUtilisateur::OKAutorise(c.nom_, c.prenom, c.login, c.motDePasse, c.confirmation),
              c.autorise)
        << c.nom;
}

TEST(ModeleCreationNouvelUtilisateur, ValidationDeOK) {
  // The policy used by all the cases below asks for one digit and at least 6 characters.
  const TModeleCreationNouvelUtilisateur modele({}, {O::OGMDP_AvecAuMoinsUnChiffre}, 6);
  struct Cas {
    const char* nom;
    QString motDePasse, confirmation;
    bool ferme;
    QString liste;
  };
  const QString croix = u"CocheCroixRouge"_qs;
  // "abcdef" is long enough but has no digit. "abcde1" meets both rules with exactly 6 characters,
  // so the minimum itself is accepted.
  const Cas cas[] = {
      {"confirmation différente : refus muet", u"abcdef1"_qs, u"abcdef2"_qs, false, {}},
      {"politique non respectée", u"abcdef"_qs, u"abcdef"_qs, false, croix},
      // The policy sees the trimmed password: 5 characters.
      {"trop court une fois élagué", u" abcd1 "_qs, u" abcd1 "_qs, false, croix},
      {"respectée", u"abcde1"_qs, u"abcde1"_qs, true, u"CocheVerte"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString liste;
    EXPECT_EQ(modele.ValiderOK(c.motDePasse, c.confirmation, liste), c.ferme);
    // An empty expected list stands for the silent refusal: differing passwords stop the
    // validation before any constraint is written. The checks that follow need a filled list,
    // hence the early continue.
    if (c.liste.isEmpty()) {
      EXPECT_TRUE(liste.isEmpty());
      continue;
    }
    EXPECT_TRUE(liste.contains(c.liste));
    // The current-password line is always met.
    EXPECT_TRUE(liste.contains(u"resourceid=\"CocheVerte\"/></td><td>être différent du mot de passe actuel"_qs));
  }
}

TEST(ModeleCreationNouvelUtilisateur, ValeursRenduesElagueesEtChiffrees) {
  EXPECT_EQ(TModeleCreationNouvelUtilisateur::Nettoyer(u"\t Dupont \r\n"_qs), u"Dupont"_qs);
  const TypeLoginChiffre login = TModeleCreationNouvelUtilisateur::LoginSaisi(u"  jdupont "_qs);
  EXPECT_EQ(login.EnClair(), u"jdupont"_qs);
  // The stored bytes must not contain the clear login, although EnClair gives it back whole.
  EXPECT_FALSE(login.FValeurChiffree.contains(QByteArrayView("jdupont")));
  // Control characters are trimmed like blanks, in passwords too: U+0001 in front and the space
  // behind both go, leaving "secret1".
  const TypeMotDePasseChiffre motDePasse = TModeleCreationNouvelUtilisateur::MotDePasseSaisi(u"\u0001secret1 "_qs);
  EXPECT_EQ(motDePasse.EnClair(), u"secret1"_qs);
  EXPECT_FALSE(motDePasse.FValeurChiffree.contains(QByteArrayView("secret1")));
  EXPECT_FALSE(motDePasse.FValeurChiffree.contains(u"secret1"_qs.toUtf8()));
}

}  // namespace
}  // namespace orvane
