/*
 * Checks an identification dialog's model: its opening state, its labels and the decision taken
 * when OK is clicked. Construction fixes the caption, the explanation and the field that first
 * gets the focus; ValiderOK then returns the field at fault, or Aucun when the input is accepted,
 * and shows a message for a refusal. Messages go to a recorder, so the tests compare the text and
 * the number of messages.
 */
#include "console/services/modele_verification_mdp.h"

#include "foundation/text/chaines.h"
#include "testing/application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using C = TChampVerificationMDP;

TEST(ModeleVerificationMDP, PreparationDuDialogue) {
  struct Cas {
    const char* nom;
    QString titre, explication, loginInitial;
    QString caption;
    bool explicationVisible;
    C focus;
  };
  // An empty title falls back to "Identification", and the explanation shows only when there is
  // one. A known login moves the focus to the password, the only field left to fill.
  const Cas cas[] = {
      {"rien de donné", {}, {}, {}, u"Identification"_qs, false, C::Login},
      {"titre et explication", u"Serveur A"_qs, u"Connectez-vous"_qs, {}, u"Serveur A"_qs, true, C::Login},
      {"login initial", {}, {}, u"dupont"_qs, u"Identification"_qs, false, C::MotDePasse},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TModeleVerificationMDP modele(c.titre, c.explication, c.loginInitial);
    EXPECT_EQ(modele.Caption(), c.caption);
    EXPECT_EQ(modele.ExplicationVisible(), c.explicationVisible);
    EXPECT_EQ(modele.LoginInitial(), c.loginInitial);
    EXPECT_EQ(modele.PrendreEditInitial(), c.focus);
    // Used once.
    EXPECT_EQ(modele.PrendreEditInitial(), C::Aucun);
  }
  EXPECT_EQ(TModeleVerificationMDP::LibelleLogin(), u"Identifiant de connexion :"_qs);
  EXPECT_EQ(TModeleVerificationMDP::LibelleMotDePasse(), u"Mot de passe :"_qs);
}

// The program's dictionary gives every resource text without its leading
// and trailing blanks: the labels keep the blank before their colon.
TEST(ModeleVerificationMDP, LibellesAvecLeDictionnaireDuProgramme) {
  // The hook applies to the whole process and every resource text then passes through it. The
  // installer returns the previous hook, kept here so that it can be put back.
  const CrochetTextesRessources avant = InstallerCrochetTextesRessources(
      [](const TexteRessource& t) { return ElaguerBlancsEtControles(t.Francais()).toString(); });
  EXPECT_EQ(TModeleVerificationMDP::LibelleLogin(), u"Identifiant de connexion :"_qs);
  EXPECT_EQ(TModeleVerificationMDP::LibelleMotDePasse(), u"Mot de passe :"_qs);
  // Without this the trimming hook would stay in force for the tests that run later in the same
  // process.
  InstallerCrochetTextesRessources(avant);
}

TEST(ModeleVerificationMDP, ValidationDeOK) {
  struct Cas {
    const char* nom;
    bool loginVisible;
    QString login, motDePasse;
    C refus;
    QString message;
  };
  const QString loginObligatoire = u"3||La saisie de votre idenfiant est obligatoire"_qs;
  const QString motDePasseObligatoire = u"3||La saisie du mot de passe est obligatoire"_qs;
  // The login is checked first, so two empty fields give the login message alone. A hidden login
  // is not required. Blanks and control characters count as empty, but U+00A0 does not: a password
  // made of that single character is accepted.
  const Cas cas[] = {
      {"tout vide", true, {}, {}, C::Login, loginObligatoire},
      {"login de blancs et de contrôles", true, u" \t\u0001 "_qs, u"x"_qs, C::Login, loginObligatoire},
      {"login caché", false, {}, u"x"_qs, C::Aucun, {}},
      {"mot de passe de blancs", true, u"dupont"_qs, u"  \r\n"_qs, C::MotDePasse, motDePasseObligatoire},
      {"blancs gardés autour", true, u" dupont "_qs, u" secret "_qs, C::Aucun, {}},
      {"espace insécable non blanc", true, u"dupont"_qs, u"\u00A0"_qs, C::Aucun, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // A recorder made inside the loop starts empty, so the comparison sees the messages of this
    // case alone.
    test::TMessagesProgramme messages;
    const TModeleVerificationMDP modele({}, {}, {});
    EXPECT_EQ(modele.ValiderOK(c.loginVisible, c.login, c.motDePasse), c.refus);
    // An accepted input must show no message, and a refusal exactly one.
    EXPECT_EQ(messages->Messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
  }
}

}  // namespace
}  // namespace orvane
