/*
 * Checks the password rules from three sides: the verdict with its error details, the HTML list of
 * requirements with and without marks, and the address of the help link. Most tests run a table of
 * cases in a loop and name the failing case in the trace or message. The expected HTML is rebuilt
 * by small helpers instead of being taken from the code under test, so a change of markup, wording
 * or line order on one side alone makes a test fail.
 */
#include "sessions/utilitaire_mot_de_passe.h"

#include "testing/information_application_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using O = TypeOptionGenerationMotDePasse;

// The classes as letters, in class order: N(um) L(et) m(in) M(aj) S(pe).
QString Classes(TypesPwdChar types) {
  // The enum value of a class is the index of its letter, so the letters must stay in enum order.
  // A class added to the enum needs a letter here too: index 5 would already read the terminating
  // zero of the literal. A set holding tcNum and tcSpe gives "NS".
  QString texte;
  const char16_t noms[] = u"NLmMS";
  for (int i = 0; i < kNombreTypesPwdChar; ++i)
    if (types.Contient(static_cast<TypePwdChar>(i))) texte += noms[i];
  return texte;
}

// Runs VerifContrainte alone and compares the verdict and the four error outputs. The errors are
// gathered together and not cut off at the first one: an empty password under every class option
// is both too short and short of all five classes.
TEST(UtilitaireMotDePasse, VerifContrainte) {
  struct Cas {
    const char* nom;
    TypeOptionsGenerationMotDePasse options;
    // Zero and negative values both mean no minimum length.
    int32_t tailleMin;
    QString motDePasse;
    QStringList interdites;
    bool interdireIdentique;
    // The caller's own finding that the password equals the current one. It makes the check fail
    // only together with interdireIdentique, and it shows in no error output.
    bool identique;
    bool resultat;
    // Letters given by Classes; empty when no required class is missing, even if the password
    // fails for another reason.
    QString manquants;
    bool tropCourt;
    // True when the password equals a forbidden text whatever the case; merely containing one, as
    // "dupont2" does, is accepted.
    bool chaines;
  };
  // Four options but five required classes, since the mix asks for lowercase and uppercase
  // separately. That is why missing everything reads "NLmMS".
  const TypeOptionsGenerationMotDePasse toutes{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                               O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                               O::OGMDP_AvecMelangeMinusculeMajuscule};
  // Some cases fix rules that are easy to break. The emoji is one visible character but two UTF-16
  // units, so it meets a minimum of 2. Accented letters and blanks count as special characters,
  // not as letters: "abcé" satisfies the special rule, while "éèà1" still lacks a letter.
  const std::vector<Cas> cas = {
      {"sans option, rien n'est classé", {}, 4, u"!!!!"_qs, {}, false, false, true, u""_qs, false, false},
      {"trop court", {}, 5, u"abcd"_qs, {}, false, false, false, u""_qs, true, false},
      {"minimum nul", {}, 0, u""_qs, {}, false, false, true, u""_qs, false, false},
      {"minimum négatif", {}, -3, u"a"_qs, {}, false, false, true, u""_qs, false, false},
      {"longueur en unités UTF-16", {}, 2, u"\U0001F600"_qs, {}, false, false, true, u""_qs, false, false},
      {"mélange : minuscules seules",
       {O::OGMDP_AvecMelangeMinusculeMajuscule},
       0,
       u"abc"_qs,
       {},
       false,
       false,
       false,
       u"M"_qs,
       false,
       false},
      {"spécial : é",
       {O::OGMDP_AvecAuMoinsUnCaractereSpecial},
       0,
       u"abcé"_qs,
       {},
       false,
       false,
       true,
       u""_qs,
       false,
       false},
      {"spécial : blanc",
       {O::OGMDP_AvecAuMoinsUnCaractereSpecial},
       0,
       u"ab c"_qs,
       {},
       false,
       false,
       true,
       u""_qs,
       false,
       false},
      {"spécial absent",
       {O::OGMDP_AvecAuMoinsUnCaractereSpecial},
       0,
       u"abc1"_qs,
       {},
       false,
       false,
       false,
       u"S"_qs,
       false,
       false},
      {"lettres accentuées seules",
       {O::OGMDP_AvecAuMoinsUneLettre},
       0,
       u"éèà1"_qs,
       {},
       false,
       false,
       false,
       u"L"_qs,
       false,
       false},
      {"chiffre absent", {O::OGMDP_AvecAuMoinsUnChiffre}, 0, u"abc"_qs, {}, false, false, false, u"N"_qs, false, false},
      {"option 4 n'exige rien",
       {O::OGMDP_AvecControleIdentifiantDifferent},
       0,
       u"dupont"_qs,
       {},
       false,
       false,
       true,
       u""_qs,
       false,
       false},
      {"toutes respectées", toutes, 8, u"Abcdef1!"_qs, {}, false, false, true, u""_qs, false, false},
      {"toutes manquées", toutes, 8, u""_qs, {}, false, false, false, u"NLmMS"_qs, true, false},
      {"texte interdit à la casse près",
       {},
       0,
       u"DuPont"_qs,
       {u"dupont"_qs, u"jean"_qs, u"dupont"_qs},
       false,
       false,
       false,
       u""_qs,
       false,
       true},
      {"texte interdit contenu seulement",
       {},
       0,
       u"dupont2"_qs,
       {u"dupont"_qs},
       false,
       false,
       true,
       u""_qs,
       false,
       false},
      {"identique sans la règle", {}, 0, u"abc"_qs, {}, false, true, true, u""_qs, false, false},
      {"identique avec la règle", {}, 0, u"abc"_qs, {}, true, true, false, u""_qs, false, false},
      {"différent avec la règle", {}, 0, u"abc"_qs, {}, true, false, true, u""_qs, false, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The outputs start out dirty on purpose: a check that left them untouched would be caught by
    // the cases that expect an empty set or false.
    TypesPwdChar manquants{tcSpe};
    bool tropCourt = true, repetitions = true, chaines = true;
    EXPECT_EQ(
        TUtilitaireMotDePasse::VerifContrainte(c.tailleMin, c.options, c.motDePasse, c.interdites, c.interdireIdentique,
                                               c.identique, manquants, tropCourt, repetitions, chaines),
        c.resultat);
    EXPECT_EQ(Classes(manquants), c.manquants);
    EXPECT_EQ(tropCourt, c.tropCourt);
    // False in every case, even for "!!!!", because VerifContrainte asks for no limit on repeated
    // characters.
    EXPECT_FALSE(repetitions);
    EXPECT_EQ(chaines, c.chaines);
  }
}

// A row of the list without marks: an empty cell of fixed width stands where the other list has
// its image.
QString Ligne(const QString& texte) {
  return u"<tr><td style=\"width: 22px;\"></td><td>"_qs + texte + u"</td></tr>"_qs;
}
// A row of the list with marks; the resource name alone tells a met rule from a missed one.
QString LigneCochee(bool respectee, const QString& texte) {
  return u"<tr><td style=\"vertical-align: top;\"><img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\""_qs +
         (respectee ? u"CocheVerte"_qs : u"CocheCroixRouge"_qs) + u"\"/></td><td>"_qs + texte + u"</td></tr>"_qs;
}
// With no rows the heading and an empty table remain, so a policy without constraints still gives
// a document.
QString Liste(const QString& lignes) {
  return u"<div>Le mot de passe doit :</div><table>"_qs + lignes + u"</table>"_qs;
}

// The list without marks depends on the policy alone, no password being involved. The options are
// given out of order in the last case to show that the display order is fixed by the code.
TEST(UtilitaireMotDePasse, ListeSansCoches) {
  struct Cas {
    const char* nom;
    int32_t tailleMin;
    TypeOptionsGenerationMotDePasse options;
    bool chaines;
    bool identique;
    QString attendu;
  };
  // A minimum of -2 gives no length line here. The identifier option gives no line either: the
  // line about name and identifier follows the chaines flag.
  const std::vector<Cas> cas = {
      {"rien", 0, {}, false, false, Liste(QString())},
      {"minimum négatif caché", -2, {O::OGMDP_AvecControleIdentifiantDifferent}, false, false, Liste(QString())},
      {"tout, options dans le désordre",
       6,
       {O::OGMDP_AvecMelangeMinusculeMajuscule, O::OGMDP_AvecAuMoinsUnCaractereSpecial, O::OGMDP_AvecAuMoinsUneLettre,
        O::OGMDP_AvecAuMoinsUnChiffre},
       true,
       true,
       Liste(Ligne(u"contenir au moins 6 caractères"_qs) + Ligne(u"contenir au moins un caractère numérique"_qs) +
             Ligne(u"contenir au moins une lettre"_qs) +
             Ligne(u"contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)"_qs) +
             Ligne(u"mélanger des minuscules et des majuscules"_qs) +
             Ligne(u"être différent du nom et de l'identifiant"_qs) +
             Ligne(u"être différent du mot de passe actuel"_qs))},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TUtilitaireMotDePasse::DocumentContraintes(c.tailleMin, c.options, c.chaines, c.identique), c.attendu)
        << c.nom;
}

// Checks verdict and document together, as VerifContraintesDocument derives both from a single
// verification.
TEST(UtilitaireMotDePasse, ListeAvecCoches) {
  struct Cas {
    const char* nom;
    int32_t tailleMin;
    TypeOptionsGenerationMotDePasse options;
    QString motDePasse;
    QStringList interdites;
    bool interdireIdentique;
    bool resultat;
    QString attendu;
  };
  // Unlike the plain list, this one shows a negative minimum, as a met line. In the second case
  // "abcd1" has 5 characters for a minimum of 4 and holds a digit, but has no uppercase letter, so
  // only the mix line is crossed.
  const std::vector<Cas> cas = {
      {"minimum négatif toujours respecté",
       -1,
       {},
       u""_qs,
       {},
       false,
       true,
       Liste(LigneCochee(true, u"contenir au moins -1 caractères"_qs))},
      {"mélange manqué, le reste respecté",
       4,
       {O::OGMDP_AvecMelangeMinusculeMajuscule, O::OGMDP_AvecAuMoinsUnChiffre},
       u"abcd1"_qs,
       {u"dupont"_qs},
       true,
       false,
       Liste(LigneCochee(true, u"contenir au moins 4 caractères"_qs) +
             LigneCochee(true, u"contenir au moins un caractère numérique"_qs) +
             LigneCochee(false, u"mélanger des minuscules et des majuscules"_qs) +
             LigneCochee(true, u"être différent du nom et de l'identifiant"_qs) +
             LigneCochee(true, u"être différent du mot de passe actuel"_qs))},
      {"trop court et interdit",
       8,
       {},
       u"Dupont"_qs,
       {u"dupont"_qs},
       false,
       false,
       Liste(LigneCochee(false, u"contenir au moins 8 caractères"_qs) +
             LigneCochee(false, u"être différent du nom et de l'identifiant"_qs))},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString document;
    EXPECT_EQ(TUtilitaireMotDePasse::VerifContraintesDocument(c.tailleMin, c.options, c.motDePasse, c.interdites,
                                                              c.interdireIdentique, false, document),
              c.resultat);
    EXPECT_EQ(document, c.attendu);
  }
  // The current-password line crossed when the new one equals it.
  QString document;
  // With no minimum, option or forbidden text, the only line left is the one under test.
  EXPECT_FALSE(TUtilitaireMotDePasse::VerifContraintesDocument(0, {}, u"x"_qs, {}, true, true, document));
  EXPECT_EQ(document, Liste(LigneCochee(false, u"être différent du mot de passe actuel"_qs)));
}

TEST(UtilitaireMotDePasse, AdresseDuLien) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"Console"_qs, TypeVersion{2026, 1, 0, 3});
  // This expectation goes through UrlRedirectionPage like the tested code, so it checks the
  // arguments passed but not the text they produce. The two checks after it compare literal pieces
  // of the address, with the version 2026, 1, 0, 3 written "2026.1.0.3".
  EXPECT_EQ(AdresseLienPolitiqueMdP(identite.get()),
            UrlRedirectionPage(identite.get(), u"comment-renforcer-securite"_qs, u"fr"_qs, u"clientlourd"_qs) +
                u"&type=LienDocProduit"_qs);
  EXPECT_TRUE(AdresseLienPolitiqueMdP(identite.get())
                  .contains(u"page=comment-renforcer-securite&version=2026.1.0.3&distrib="_qs));
  EXPECT_TRUE(AdresseLienPolitiqueMdP(identite.get()).endsWith(u"&lg=fr&flag=clientlourd&type=LienDocProduit"_qs));
}

}  // namespace
}  // namespace orvane
