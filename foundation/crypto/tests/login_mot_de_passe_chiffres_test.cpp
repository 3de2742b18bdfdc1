/*
 * Tests the reversible scrambling of texts and the login and password values built on it. A
 * scrambled value is a clear four-byte seed followed by padded 16-byte blocks combined with the
 * keystream of that seed. The value types hold these bytes with a comparison mode, compare the
 * unscrambled texts under that mode, and write both as hexadecimal text. An older layout, made of
 * UTF-16 text without padding, is checked as well.
 */
#include "foundation/crypto/login_mot_de_passe_chiffres.h"

#include "foundation/crypto/brouillage.h"
#include "testing/exceptions_essai.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::MessageDe;

const QString kErreurDechiffrement = u"Erreur de déchiffrement."_qs;
const QString kHexaIncorrecte = u"Valeur héxadécimale incorrecte"_qs;

// Scrambled bytes made by hand: a seed, then the block combined with the
// keystream of that seed.
QByteArray Brouille(const QByteArray& bloc) {
  QByteArray b = QByteArray("\x12\x34\x56\x78", 4) + bloc;
  // The seed stays in clear because unscrambling has to rebuild the same keystream from it; only
  // the bytes after it are combined.
  AppliquerFlux(b.constData() + 4, b.data() + 4, bloc.size(), b.constData(), 4);
  return b;
}

TEST(Brouillage, TaillesEtAllerRetour) {
  for (int longueur : {0, 1, 15, 16, 17, 31, 32, 100}) {
    const QByteArray clair(longueur, 'x');
    const QByteArray b = Brouiller(clair);
    // Padding is added even to a full block: 15 bytes give 4 + 16 = 20, while 16 bytes give 4 + 32
    // = 36.
    EXPECT_EQ(b.size(), 4 + 16 * (longueur / 16 + 1)) << longueur;
    // A non-empty start shows that the output is replaced, which matters most for length 0.
    QByteArray relu = "reste";
    EXPECT_TRUE(Debrouiller(b, relu)) << longueur;
    EXPECT_EQ(relu, clair) << longueur;
    // Shorter texts are left out since one or two clear bytes can turn up in the scrambled ones by
    // chance.
    if (longueur >= 16) {
      EXPECT_EQ(b.indexOf(clair.left(16)), -1) << "the clear bytes do not show";
    }
  }
}

TEST(Brouillage, DebrouillageRefuse) {
  const QByteArray valide = Brouiller(QByteArray("motdepasse"));
  QByteArray bloc(16, '\x03');
  // The rows break one rule at a time: the size must be the seed plus at least one whole block,
  // the last byte must lie between 1 and 16, and every padding byte must repeat it. The bytes 02
  // 03 03 announce three and fail on the first.
  const struct {
    const char* nom;
    QByteArray octets;
  } cas[] = {
      {"vide", QByteArray()},
      {"graine seule", valide.left(4)},
      {"19 octets", valide.left(19)},
      {"21 octets", valide + QByteArray(1, 'x')},
      {"dernier octet 0", Brouille(QByteArray(15, 'a') + QByteArray(1, '\0'))},
      {"dernier octet 17", Brouille(QByteArray(15, 'a') + QByteArray(1, '\x11'))},
      {"rembourrage incoherent", Brouille(QByteArray(13, 'a') + QByteArray("\x02\x03\x03", 3))},
  };
  for (const auto& c : cas) {
    QByteArray relu = "reste";
    EXPECT_FALSE(Debrouiller(c.octets, relu)) << c.nom;
    // A refusal empties the output, so no partly unscrambled text reaches the caller.
    EXPECT_TRUE(relu.isEmpty()) << c.nom;
    // The same bytes inside a value turn the false result into an exception.
    TypeMotDePasseChiffre m;
    m.FValeurChiffree = c.octets;
    EXPECT_EQ(MessageDe([&] { m.EnClair(); }), kErreurDechiffrement) << c.nom;
  }
  // A block made only of padding is the empty text.
  QByteArray relu;
  EXPECT_TRUE(Debrouiller(Brouille(QByteArray(16, '\x10')), relu));
  EXPECT_TRUE(relu.isEmpty());
  // The last byte, 3, says that three bytes are padding, which leaves the 13 letters.
  EXPECT_TRUE(Debrouiller(Brouille(QByteArray(13, 'a') + QByteArray("\x03\x03\x03", 3)), relu));
  EXPECT_EQ(relu, QByteArray(13, 'a'));
}

TEST(Brouillage, FluxDeCle) {
  const QByteArray cle = "\x01\x02\x03\x04";
  const QByteArray clair = "seize octets....";
  QByteArray a(clair.size(), '\0');
  AppliquerFlux(clair.constData(), a.data(), clair.size(), cle.constData(), 4);
  EXPECT_NE(a, clair);
  QByteArray enPlace = clair;
  AppliquerFlux(enPlace.constData(), enPlace.data(), enPlace.size(), cle.constData(), 4);
  EXPECT_EQ(enPlace, a) << "in place and into another buffer agree";
  AppliquerFlux(a.constData(), a.data(), a.size(), cle.constData(), 4);
  EXPECT_EQ(a, clair) << "the combination undoes itself";
  QByteArray autreCle(clair.size(), '\0');
  // Only the last key byte differs, which is enough to change the result.
  AppliquerFlux(clair.constData(), autreCle.data(), clair.size(), "\x01\x02\x03\x05", 4);
  EXPECT_NE(autreCle, enPlace);

  // Three bytes cannot be split into the two-byte units the stream works on, hence the refusal.
  // Length 0, tried further down, is even and must pass without an exception.
  char tampon[3] = {};
  try {
    AppliquerFlux(tampon, tampon, 3, cle.constData(), 4);
    ADD_FAILURE() << "no exception";
  } catch (const ERangeError& e) {
    EXPECT_EQ(e.Message(), u"La mémoire tampon de chiffrement doit être de taille paire"_qs);
  }
  AppliquerFlux(tampon, tampon, 0, cle.constData(), 4);
}

TEST(Brouillage, AncienChiffrement) {
  const QString texte = u"Mot dé passe"_qs;
  QByteArray b = QByteArray("\x09\x08\x07\x06", 4);
  // In the older layout a null character ends the text, and what follows it must not come back.
  for (QChar c : texte + QChar(u'\0') + u"ignoré"_qs) {
    // Each UTF-16 unit is stored low byte first.
    b.append(static_cast<char>(c.unicode() & 0xFF));
    b.append(static_cast<char>(c.unicode() >> 8));
  }
  AppliquerFlux(b.constData() + 4, b.data() + 4, b.size() - 4, b.constData(), 4);
  EXPECT_EQ(TexteDepuisAncienChiffrement(b.constData(), b.size()), texte);
  // Three bytes cannot even hold the seed, which gives an empty text and no exception.
  EXPECT_EQ(TexteDepuisAncienChiffrement(b.constData(), 3), QString());
  // Seven bytes leave three after the seed, an odd size that the keystream refuses.
  EXPECT_THROW(TexteDepuisAncienChiffrement(b.constData(), 7), ERangeError);
}

TEST(LoginMotDePasseChiffres, MemeTexteDeuxBrouillagesEgaux) {
  const TypeMotDePasseChiffre a = TypeMotDePasseChiffre::Create(u"Secret-1"_qs);
  const TypeMotDePasseChiffre b = TypeMotDePasseChiffre::Create(u"Secret-1"_qs);
  // Each creation scrambles afresh, so equality cannot be read from the stored bytes;
  // MemeValeurQue has to compare the clear texts.
  EXPECT_NE(a.FValeurChiffree, b.FValeurChiffree);
  // 4 + 16: the eight characters take one byte each, and padding fills the block.
  EXPECT_EQ(a.FValeurChiffree.size(), 20);
  EXPECT_TRUE(a.MemeValeurQue(b));
  EXPECT_EQ(a.EnClair(), b.EnClair());
  EXPECT_EQ(a.EnClair(), u"Secret-1"_qs);
}

TEST(LoginMotDePasseChiffres, ReglesDeCasse) {
  // A login ignores case and a password does not, but an accent makes a difference for both.
  const struct {
    const char* nom;
    QString a, b;
    bool loginsEgaux, motsDePasseEgaux;
  } cas[] = {
      {"casse", u"Dupont"_qs, u"DUPONT"_qs, true, false},
      {"identiques", u"dupont"_qs, u"dupont"_qs, true, true},
      {"accent", u"élise"_qs, u"elise"_qs, false, false},
      {"differents", u"dupont"_qs, u"durand"_qs, false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(TypeLoginChiffre::Create(c.a).MemeValeurQue(TypeLoginChiffre::Create(c.b)), c.loginsEgaux) << c.nom;
    EXPECT_EQ(TypeMotDePasseChiffre::Create(c.a).MemeValeurQue(TypeMotDePasseChiffre::Create(c.b)), c.motsDePasseEgaux)
        << c.nom;
  }
  // Ignoring case, the order is settled at the third letter, p before r. By character code, D
  // (U+0044) would come before d (U+0064) and reverse the result.
  EXPECT_LT(TypeLoginChiffre::Comparer(TypeLoginChiffre::Create(u"dupont"_qs), TypeLoginChiffre::Create(u"Durand"_qs)),
            0);
  // Ignoring non-spacing characters as well: "Élise" equals "elise".
  TypeLoginChiffre sansAccents = TypeLoginChiffre::Create(u"Élise"_qs);
  sansAccents.FModeComparaison |= coIgnoreNonSpace;
  EXPECT_TRUE(sansAccents.MemeValeurQue(TypeLoginChiffre::Create(u"elise"_qs)));
  // The text ends with the mode on four bytes, lowest first: 1 for case plus 2 for non-spacing
  // characters gives 03000000.
  EXPECT_EQ(sansAccents.EnChaine().right(8), u"03000000"_qs);
  // The union of both modes applies: a password compared with such a value ignores them too.
  TypeMotDePasseChiffre m = TypeMotDePasseChiffre::Create(u"ABC"_qs);
  TypeMotDePasseChiffre n = TypeMotDePasseChiffre::Create(u"abc"_qs);
  // m keeps the password's mode 0 and n has 1; their union is 1, so "ABC" equals "abc" although m
  // alone would be strict.
  n.FModeComparaison = coIgnoreCase;
  EXPECT_EQ(TypeMotDePasseChiffre::Comparer(m, n), 0);
}

TEST(LoginMotDePasseChiffres, BlancsEnlevesEtTexteVide) {
  EXPECT_EQ(TypeLoginChiffre::Create(u" \t dupont \r\n"_qs).EnClair(), u"dupont"_qs);
  EXPECT_EQ(TypeLoginChiffre::Create(u"\u00A0dupont"_qs).EnClair(), u"\u00A0dupont"_qs) << "only up to U+0020";
  // Three spaces are trimmed to nothing, and the empty text still takes one block of padding.
  const TypeMotDePasseChiffre vide = TypeMotDePasseChiffre::Create(u"   "_qs);
  EXPECT_EQ(vide.FValeurChiffree.size(), 20);
  EXPECT_EQ(vide.EnClair(), QString());
  // 20 scrambled bytes make 40 digits, and the mode adds 8.
  EXPECT_EQ(vide.EnChaine().size(), 48);
  EXPECT_EQ(vide.EnChaine().right(8), u"00000000"_qs);
  EXPECT_EQ(TypeLoginChiffre::Create(QString()).EnChaine().right(8), u"01000000"_qs);
}

TEST(LoginMotDePasseChiffres, FormeTexte) {
  const TypeLoginChiffre login = TypeLoginChiffre::Create(u"Jean-François"_qs);
  const QString texte = login.EnChaine();
  EXPECT_EQ(texte, texte.toUpper());
  const TypeLoginChiffre relu = TypeLoginChiffre::CreateHexa(texte);
  EXPECT_EQ(relu.FValeurChiffree, login.FValeurChiffree);
  EXPECT_EQ(relu.FModeComparaison, login.FModeComparaison);
  EXPECT_EQ(relu.EnClair(), u"Jean-François"_qs);
  EXPECT_EQ(relu.EnChaine(), texte);

  // Unknown bits of the stored mode are dropped.
  TypeMotDePasseChiffre m;
  // The mode FF is cut down to its two known bits, 3. Two value bytes are far too few to
  // unscramble, yet they are accepted: reading checks the hexadecimal form, and only later use
  // checks the content.
  m.DepuisChaine(u"ABCDFF000000"_qs);
  EXPECT_EQ(m.FValeurChiffree, QByteArray("\xAB\xCD", 2));
  EXPECT_EQ(m.FModeComparaison, TCompareOptions(coIgnoreCase | coIgnoreNonSpace));
  EXPECT_EQ(m.EnChaine(), u"ABCD03000000"_qs);

  const struct {
    const char* nom;
    QString texte;
  } refus[] = {
      {"minuscules", texte.toLower()}, {"longueur impaire", texte.mid(1)},
      {"trop court", u"0100000"_qs},   {"vide", QString()},
      {"caractere", u"ZZ01000000"_qs},
  };
  for (const auto& r : refus) {
    // A copy that already holds a value, so that a failed read can be seen to leave it untouched.
    TypeLoginChiffre l = login;
    EXPECT_EQ(MessageDe([&] { l.DepuisChaine(r.texte); }), kHexaIncorrecte) << r.nom;
    EXPECT_EQ(l.FValeurChiffree, login.FValeurChiffree) << r.nom << ": unchanged on failure";
    EXPECT_THROW(TypeLoginChiffre::CreateHexa(r.texte), EConvertError) << r.nom;
  }
  // Eight digits, the mode alone, are the shortest accepted text; the value is then empty.
  EXPECT_EQ(TypeLoginChiffre::CreateHexa(u"00000000"_qs).FValeurChiffree, QByteArray());
}

TEST(LoginMotDePasseChiffres, DupliquerEtV2) {
  const TypeLoginChiffre login = TypeLoginChiffre::Create(u"admin"_qs);
  const TypeLoginChiffre copie = login.Dupliquer();
  EXPECT_EQ(copie.FValeurChiffree, login.FValeurChiffree);
  // QByteArray normally shares its buffer between copies; different addresses show that the
  // duplicate has its own bytes.
  EXPECT_NE(copie.FValeurChiffree.constData(), login.FValeurChiffree.constData());
  EXPECT_EQ(copie.FModeComparaison, login.FModeComparaison);

  const TypeLoginChiffreV2 v2 = login.EnV2();
  EXPECT_EQ(v2.FModeComparaison, 1u);
  EXPECT_TRUE(TypeLoginChiffre::DepuisV2(v2).MemeValeurQue(login));
  EXPECT_EQ(TypeMotDePasseChiffre::Create(u"x"_qs).EnV2().FModeComparaison, 0u);
}

TEST(LoginMotDePasseChiffres, ComparerUnBrouillageMalForme) {
  TypeLoginChiffre mauvais;
  // 19 bytes are one short of the smallest valid size.
  mauvais.FValeurChiffree = QByteArray(19, 'x');
  EXPECT_EQ(MessageDe([&] { TypeLoginChiffre::Comparer(mauvais, TypeLoginChiffre::Create(u"a"_qs)); }),
            kErreurDechiffrement);
  EXPECT_EQ(TypeLoginChiffre::Comparer(mauvais, mauvais), 0) << "the same bytes need no unscrambling";
}

}  // namespace
}  // namespace orvane
