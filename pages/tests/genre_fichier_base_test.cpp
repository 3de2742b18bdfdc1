/*
 * Checks, by tables of names and expected answers, how a base file's kind is read from the end of
 * its name, which lone extensions count as encrypted or as compressed or hosting, and how the
 * encrypted-archives menu is captioned. A case is a row, and a failed one prints the name or
 * extension it was run with.
 */
#include "pages/bases/genre_fichier_base.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(GenreFichierBase, LesFinsDeNomDansLOrdreDesColonnesSansEgardALaCasse) {
  // An unknown ending, an empty name and "zip" without its dot fall to gfbNormal.
  const struct {
    const char16_t* nom;
    TypeGenreFichierBase genre;
  } cas[] = {
      {u"C:\\Bases\\Lycee.velmo", gfbNormal},
      {u"Lycee.arch", gfbNormal},
      {u"Lycee.SAUV", gfbNormal},
      // ".arch.zip" is compressed before ".zip" is even looked at.
      {u"Lycee.arch.zip", gfbCompresse},
      {u"Lycee.Sauv.Zip", gfbCompresse},
      {u"Lycee.archs", gfbChiffre},
      {u"Lycee.SAUVS", gfbChiffre},
      {u"Lycee.zip", gfbCompresse},
      {u"Lycee.hbrl", gfbCompresse},
      {u"Lycee.HVELMO", gfbCompresse},
      {u"Lycee.hvelmos", gfbChiffre},
      {u"Lycee.ZIPS", gfbChiffre},
      {u"Lycee.HPhotos", gfbNormal},
      {u"", gfbNormal},
      {u"zip", gfbNormal},
  };
  for (const auto& c : cas)
    EXPECT_EQ(GenreFichierBase(QString::fromUtf16(c.nom)), c.genre) << QString::fromUtf16(c.nom).toStdString();
}

TEST(GenreFichierBase, ExtensionsChiffreesEtCompresseesOuHebergement) {
  const struct {
    const char16_t* extension;
    bool chiffree;
    bool compresseeOuHebergement;
  } cas[] = {
      {u".sauvs", true, false},
      {u".ARCHS", true, false},
      {u".hSvKs", true, false},
      {u".zips", true, false},
      {u".zip", false, true},
      {u".HPHOTOS", false, true},
      {u".hdocjointetablissement", false, true},
      {u".HDocJointEleve", false, false},
      {u".velmo", false, false},
      {u".arch.zip", false, false},
      {u"zip", false, false},
      {u"", false, false},
  };
  // The argument is a whole extension with its dot: ".arch.zip" answers false to both questions,
  // although a name ending in it is gfbCompresse above.
  for (const auto& c : cas) {
    const QString e = QString::fromUtf16(c.extension);
    EXPECT_EQ(EstExtensionChiffree(e), c.chiffree) << e.toStdString();
    EXPECT_EQ(EstExtensionCompresseeOuHebergement(e), c.compresseeOuHebergement) << e.toStdString();
  }
}

TEST(GenreFichierBase, LibelleDuMenuDesArchivesChiffrees) {
  EXPECT_EQ(LibelleMenuArchiveChiffree(true), u"chiffrée (*.archs) ..."_qs);
  EXPECT_EQ(LibelleMenuArchiveChiffree(false), u"chiffrée (*.archs, *.sauvs) ..."_qs);
}

}  // namespace
}  // namespace orvane
