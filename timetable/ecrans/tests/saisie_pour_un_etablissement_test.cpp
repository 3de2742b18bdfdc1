/*
 * Tests the per-establishment export settings: the URL check alone, then a table of URL rows and a
 * table of folder rows. Both table tests follow the same path: build the table over a
 * three-establishment export, load a parameter map with Initialiser, enable the rows, read each
 * row's state and hint, then write back with Finaliser and inspect the map.
 */
#include "timetable/ecrans/saisie_pour_un_etablissement.h"

#include "testing/export_ent_essai.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/drawing/flat_bouton_image.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace orvane {
namespace {

// Fills establishments 1 and 2 only. The exports under test hold 1, 2 and 3, so the third row has
// no entry to load.
TypeTableParamEtab Parametres(const QString& url1, const QString& chemin2) {
  TypeTableParamEtab t;
  t[1].URL = url1;
  t[1].Chemin = u"/ancien"_qs;
  t[2].Chemin = chemin2;
  return t;
}

TEST(SaisiePourUnEtablissement, UrlValide) {
  struct Cas {
    const char* url;
    bool valide;
  };
  // The scheme is matched whatever its case and needs both slashes; a leading space is refused
  // here, since the check itself does not trim.
  const Cas cas[] = {
      {"https://ent.lycee.fr/export", true},
      {"HTTP://ent.lycee.fr/", true},
      {"Https://x", true},
      {"ftp://ent.lycee.fr/", false},
      {"https:/ent.lycee.fr/", false},
      {"ent.lycee.fr", false},
      {"", false},
      {" https://x", false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TSaisieURLPourUnEtablissement::EstUneURLValide(QString::fromUtf8(c.url)), c.valide) << c.url;
}

// Each URL row is checked as typed; one valid row makes the table
// acceptable; the invalid rows are saved empty, the establishment missing
// from the settings is left alone.
TEST(SaisiePourUnEtablissement, TableauDesUrl) {
  QWidget parent;
  parent.resize(400, 300);
  // Declared before the table, which receives a bare pointer to it, so it is destroyed after the
  // table.
  const IPtr<TExportMemoire> exportEssai(Creer<TExportMemoire>(std::vector<uint32_t>{1, 2, 3}));
  int changements = 0;
  TTableauSaisieURLPourLesEtablissements table(&parent, 10, exportEssai.get(), [&] { ++changements; });
  ASSERT_EQ(table.Saisies().size(), 3u);
  // The top offset of 10 plus three rows of 40 gives 130.
  EXPECT_EQ(table.Hauteur(), 10 + 3 * 40);
  // The blanks, tab and newline around the URL must be gone once the row is loaded, as the edit
  // text shows below.
  TypeTableParamEtab parametres = Parametres(u" \thttps://ent.lycee.fr/a\n"_qs, {});
  table.Initialiser(parametres);
  table.Activer(true);
  const auto& l = table.Saisies();
  EXPECT_EQ(l[0]->Edit()->Text(), u"https://ent.lycee.fr/a"_qs);
  EXPECT_TRUE(l[0]->EstOK());
  EXPECT_EQ(l[0]->Label()->CouleurPolice(), clBlack);
  EXPECT_FALSE(l[1]->EstOK());
  EXPECT_EQ(l[1]->Label()->CouleurPolice(), clRed);
  EXPECT_EQ(l[1]->Label()->Hint(), u"URL obligatoire pour activer l'export de cet établissement"_qs);
  // Changing the text re-evaluates the row at once: the hint goes from missing to malformed
  // without another call on the table.
  l[1]->Edit()->SetText(u"ftp://ent.lycee.fr/b"_qs);
  EXPECT_EQ(l[1]->Label()->Hint(), u"URL mal formée (doit commencer par \"https://\" ou \"http://\")"_qs);
  EXPECT_TRUE(table.EstOK());
  EXPECT_GT(changements, 0);

  table.Finaliser(u"socle"_qs, true, parametres);
  // Still two entries: Finaliser must not create one for establishment 3.
  ASSERT_EQ(parametres.size(), 2u);
  EXPECT_EQ(parametres[1].URL, u"https://ent.lycee.fr/a"_qs);
  EXPECT_EQ(parametres[2].URL, QString());
  // Entry 2 gets the common fields too, although its URL was saved empty.
  for (const auto& [numero, e] : parametres) {
    EXPECT_EQ(e.Partenaire, u"socle"_qs);
    EXPECT_EQ(e.Destination, TypeExportDestination::URL);
    EXPECT_TRUE(e.ExportActif);
    EXPECT_FALSE(e.TousEtabsEnsembles);
  }

  // Row 1 was the only valid one, so emptying it makes the whole table unacceptable.
  l[0]->Edit()->SetText(QString());
  EXPECT_FALSE(table.EstOK());
}

// A directory row is acceptable when the server's folder exists and can be
// written; the browse button chooses one; a disabled row is acceptable
// but saved empty.
TEST(SaisiePourUnEtablissement, TableauDesRepertoires) {
  QWidget parent;
  parent.resize(400, 300);
  const IPtr<TExportMemoire> exportEssai(Creer<TExportMemoire>(std::vector<uint32_t>{1, 2, 3}));
  const IPtr<TChoixEssai> choix(Creer<TChoixEssai>());
  TTableauSaisiePathPourLesEtablissements table(&parent, 0, exportEssai.get(), {}, choix.get());
  TypeTableParamEtab parametres = Parametres({}, u"/srv/absent"_qs);
  table.Initialiser(parametres);
  table.Activer(true);
  auto* ligne = dynamic_cast<TSaisiePathPourUnEtablissement*>(table.Saisies()[1].get());
  ASSERT_NE(ligne, nullptr);
  EXPECT_FALSE(ligne->EstOK());
  EXPECT_EQ(ligne->Label()->Hint(), u"Répertoire inexistant ou inaccessible en écriture"_qs);
  EXPECT_EQ(table.Saisies()[0]->Label()->Hint(), u"Répertoire inexistant ou inaccessible en écriture"_qs);
  EXPECT_FALSE(table.EstOK());
  ligne->Bouton()->click();
  // The chooser is opened on the row's current folder, and its answer replaces the text and makes
  // the row valid.
  EXPECT_EQ(choix->Choix, QStringList{u"/srv/absent | Exporter dans :"_qs});
  EXPECT_TRUE(ligne->EstOK());
  EXPECT_TRUE(table.EstOK());
  table.Finaliser(u"socle"_qs, true, parametres);
  EXPECT_EQ(parametres[2].Chemin, u"/srv/export"_qs);
  EXPECT_EQ(parametres[2].Destination, TypeExportDestination::Chemin);
  // The old folder "/ancien" failed the check, so it is saved empty even though the table as a
  // whole is acceptable.
  EXPECT_EQ(parametres[1].Chemin, QString());

  table.Activer(false);
  EXPECT_TRUE(ligne->EstOK());
  EXPECT_FALSE(ligne->Bouton()->isEnabled());
  // The folder is still a valid one here; it is the disabled state that empties it.
  table.Finaliser(u"socle"_qs, false, parametres);
  EXPECT_EQ(parametres[2].Chemin, QString());
  EXPECT_FALSE(parametres[2].ExportActif);
}

}  // namespace
}  // namespace orvane
