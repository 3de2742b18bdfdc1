/*
 * Checks the formatting of text from patterns, the pattern class for integers, the resource texts
 * and the exception classes. Format is the reference: TableDesMotifs fixes its results with worked
 * cases, and MotifEntiersCommeFormat then holds TMotifEntiers to what Format gives, exceptions
 * included. The hook that translates resource texts outlives the test that installs it, so that
 * test puts the earlier one back.
 */
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/base/textes_ressources.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdint>
#include <string>
#include <vector>

namespace orvane {
namespace {

struct CasFormat {
  const char* nom;
  QString motif;
  std::vector<ValeurFormat> arguments;
  QString attendu;
};

// Passes the arguments as a braced list, as callers write them. A table row holds at most four:
// the default case would drop a fifth.
QString Appliquer(const QString& motif, const std::vector<ValeurFormat>& a) {
  switch (a.size()) {
    case 0: return Format(motif, {});
    case 1: return Format(motif, {a[0]});
    case 2: return Format(motif, {a[0], a[1]});
    case 3: return Format(motif, {a[0], a[1], a[2]});
    default: return Format(motif, {a[0], a[1], a[2], a[3]});
  }
}

TEST(Format, TableDesMotifs) {
  const QString nbsp = QLocale().groupSeparator();
  // A place without an index takes the argument after the last one used: after %1:s, the bare %s
  // reads argument 2. A star takes an argument too, so [%*d] with 4 and 7 gives 7 in a width of 4.
  // The precision of an integer is a minimum of digits, sign not counted (-0042), and that of a
  // text a maximum of characters. A negative number in hexadecimal has the width of its type:
  // eight digits for int, sixteen for long long.
  const std::vector<CasFormat> cas = {
      {"positionnel",
       u"Erreur interne (%2:s, 0x%0:.8x) : %1:s"_qs,
       {5, u"Accès refusé"_qs, u"OpenService"_qs},
       u"Erreur interne (OpenService, 0x00000005) : Accès refusé"_qs},
      {"hresult negatif", u"0x%0:.8x"_qs, {static_cast<int>(0x80004002u)}, u"0x80004002"_qs},
      {"hexa majuscules", u"%x"_qs, {255}, u"FF"_qs},
      {"hexa 32 bits d'un negatif", u"%x"_qs, {-2}, u"FFFFFFFE"_qs},
      {"hexa 64 bits", u"%x"_qs, {-2LL}, u"FFFFFFFFFFFFFFFE"_qs},
      {"dans l'ordre", u"%s et %s"_qs, {u"a"_qs, u"b"_qs}, u"a et b"_qs},
      {"apres un index", u"%1:s %s %0:s"_qs, {u"a"_qs, u"b"_qs, u"c"_qs}, u"b c a"_qs},
      {"largeur", u"[%5d]"_qs, {42}, u"[   42]"_qs},
      {"a gauche", u"[%-5d]"_qs, {42}, u"[42   ]"_qs},
      {"chiffres minimum", u"%.4d|%.4d"_qs, {42, -42}, u"0042|-0042"_qs},
      {"non signe", u"%u"_qs, {-1}, u"4294967295"_qs},
      {"pourcent", u"100 %%"_qs, {}, u"100 %"_qs},
      {"etoile", u"[%*d]"_qs, {4, 7}, u"[   7]"_qs},
      {"texte tronque", u"%.3s"_qs, {u"abcdef"_qs}, u"abc"_qs},
      {"fixe", u"%.2f"_qs, {3.14159}, u"3,14"_qs},
      {"fixe par defaut", u"%f"_qs, {2.5}, u"2,50"_qs},
      {"nombre groupe", u"%n"_qs, {1234567.891}, u"1"_qs + nbsp + u"234"_qs + nbsp + u"567,89"_qs},
      {"nombre sans decimale", u"%.0n"_qs, {1234.0}, u"1"_qs + nbsp + u"234"_qs},
      {"scientifique", u"%.3e"_qs, {1234.5}, u"1,23E+003"_qs},
      {"general", u"%g"_qs, {0.5}, u"0,5"_qs},
      {"caractere", u"%s"_qs, {QChar(u'é')}, u"é"_qs},
      {"texte utf8", u"%s"_qs, {"déjà"}, u"déjà"_qs},
  };
  for (const CasFormat& c : cas) EXPECT_EQ(Appliquer(c.motif, c.arguments), c.attendu) << c.nom;
}

TEST(Format, MotifsIncorrectsLevent) {
  const std::vector<std::pair<QString, std::vector<ValeurFormat>>> cas = {
      {u"%d"_qs, {}},             // argument manquant
      {u"%d"_qs, {u"texte"_qs}},  // mauvais genre
      {u"%5"_qs, {1}},            // motif tronque
      {u"%y"_qs, {1}},            // type inconnu
      {u"%3:s"_qs, {u"a"_qs}},    // index hors des arguments
  };
  // The different faults share one message, which quotes the whole pattern.
  for (const auto& [motif, arguments] : cas) {
    try {
      Appliquer(motif, arguments);
      ADD_FAILURE() << motif.toStdString();
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Le format '"_qs + motif + u"' est incorrect ou incompatible avec l'argument"_qs);
      EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
  }
}

// A pattern read once gives what Format gives: the same text appended, or
// the same exception, for every pattern and run of integers.
TEST(Format, MotifEntiersCommeFormat) {
  struct CasMotif {
    QString motif;
    // True for patterns made of plain text, %% and bare %d or %D places; a width, a precision, an
    // index, another type or a malformed place makes it false.
    bool direct;
  };
  const std::vector<CasMotif> motifs = {
      {u" [ %d - %d/%d ]"_qs, true}, {u"%d"_qs, true},         {QString(), true},         {u"sans place"_qs, true},
      {u"100 %% %d%%"_qs, true},     {u"%D|%d|"_qs, true},     {u"%d %d %d %d"_qs, true}, {u"%5d %d"_qs, false},
      {u"%.3d"_qs, false},           {u"%1:d %0:d"_qs, false}, {u"%x %d"_qs, false},      {u"%s"_qs, false},
      {u"fin %"_qs, false},          {u"%y"_qs, false},
  };
  // The lengths run from none to five, so patterns also meet too few integers. INT32_MIN has no
  // positive counterpart in 32 bits, and 9, 10, 99, 100 sit where the digit count changes.
  const std::vector<std::vector<int32_t>> series = {
      {}, {0}, {0, 0, 0}, {7, -42, 1000000}, {INT32_MIN, INT32_MAX, -1}, {9, 10, 99, 100, 4096}};
  // Turns a result or an EConvertError into one text, so that a single comparison covers both; the
  // prefix keeps a message from passing for a result.
  const auto resultat = [](const auto& faire) -> QString {
    try {
      return u"texte: "_qs + faire();
    } catch (const EConvertError& e) {
      return u"exception: "_qs + e.Message();
    }
  };
  for (const CasMotif& m : motifs) {
    // Built outside resultat, so a malformed pattern such as %y must wait for its use to raise.
    const TMotifEntiers motif(m.motif);
    EXPECT_EQ(motif.Direct(), m.direct) << m.motif.toStdString();
    for (const std::vector<int32_t>& entiers : series) {
      SCOPED_TRACE(m.motif.toStdString() + " sur " + std::to_string(entiers.size()) + " entiers");
      const std::vector<ValeurFormat> valeurs(entiers.begin(), entiers.end());
      // The leading avant| is text already in the string, which Ajouter must keep.
      const QString attendu = resultat([&] { return u"avant|"_qs + Format(m.motif, valeurs); });
      EXPECT_EQ(resultat([&] {
                  QString texte = u"avant|"_qs;
                  motif.Ajouter(texte, entiers);
                  return texte;
                }),
                attendu);
      EXPECT_EQ(resultat([&] { return u"avant|"_qs + motif.Formater(entiers); }), attendu);
      // Longueur must give the size Format would produce, or raise the same exception.
      EXPECT_EQ(resultat([&] { return QString::number(motif.Longueur(entiers)); }),
                resultat([&] { return QString::number(Format(m.motif, valeurs).size()); }));
    }
  }
}

OV_TEXTE_RESSOURCE(STexteEssai, "Bonjour %s");

QString TraduireFormat(const TexteRessource& texte) {
  if (QLatin1StringView(texte.identifiant) == QLatin1StringView("STexteEssai")) return u"Hello %s"_qs;
  return QString();
}

TEST(TextesRessources, ChargesAuMomentDeLUsage) {
  EXPECT_EQ(Format(STexteEssai, {u"Jean"_qs}), u"Bonjour Jean"_qs);
  const CrochetTextesRessources avant = InstallerCrochetTextesRessources(&TraduireFormat);
  EXPECT_EQ(Format(STexteEssai, {u"Jean"_qs}), u"Hello Jean"_qs);
  // The exception's message is translated too, since it is built while the hook is in place.
  EXPECT_EQ(Exception(STexteEssai, {u"Jean"_qs}).Message(), u"Hello Jean"_qs);
  InstallerCrochetTextesRessources(avant);
  EXPECT_EQ(STexteEssai.Charger(), u"Bonjour %s"_qs);
}

TEST(Exceptions, NomsDeClasseStablesEtRelevement) {
  // Filled one by one because a braced list would copy its elements, and unique_ptr cannot be
  // copied.
  const std::vector<std::pair<std::unique_ptr<Exception>, const char*>> cas = [] {
    std::vector<std::pair<std::unique_ptr<Exception>, const char*>> v;
    v.emplace_back(std::make_unique<Exception>(u"x"_qs), "Exception");
    v.emplace_back(std::make_unique<EConvertError>(u"x"_qs), "EConvertError");
    v.emplace_back(std::make_unique<ERangeError>(u"x"_qs), "ERangeError");
    v.emplace_back(std::make_unique<EReadError>(u"x"_qs), "EReadError");
    v.emplace_back(std::make_unique<EWriteError>(u"x"_qs), "EWriteError");
    v.emplace_back(std::make_unique<EListError>(u"x"_qs), "EListError");
    v.emplace_back(std::make_unique<EArgumentException>(u"x"_qs), "EArgumentException");
    v.emplace_back(std::make_unique<EArgumentOutOfRangeException>(u"x"_qs), "EArgumentOutOfRangeException");
    v.emplace_back(std::make_unique<ENotSupportedException>(u"x"_qs), "ENotSupportedException");
    v.emplace_back(std::make_unique<EAbort>(), "EAbort");
    return v;
  }();
  for (const auto& [e, nom] : cas) {
    EXPECT_STREQ(e->ClassName(), nom);
    try {
      // e points to the base class: Relever must throw the object's real class, where throwing *e
      // would slice it to Exception.
      e->Relever();
    } catch (const Exception& relevee) {
      EXPECT_STREQ(relevee.ClassName(), nom);
      EXPECT_EQ(relevee.Message(), e->Message());
    }
  }
  EXPECT_THROW(EArgumentOutOfRangeException(u"x"_qs).Relever(), EArgumentException);
  EXPECT_THROW(EReadError(u"x"_qs).Relever(), EStreamError);
  EXPECT_STREQ(EAbort().what(), "Opération abandonnée");
}

}  // namespace
}  // namespace orvane
