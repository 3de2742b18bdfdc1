// The example-base command: none told, the only one opened without a
// question, several chosen among their file names (a cancel opens nothing)
// in a list of those names.
#include "pages/ecrans/ouverture_bases_exemples.h"

#include "testing/application_essai.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace orvane {
namespace {

// Stands in for the opener and records what the command asks it to open, in order.
class TOuvertureEssai : public TObjetInterfacable, public IGestionOuvertureFichierBaseExemple {
 public:
  TOuvertureEssai() : TObjetInterfacable(true) {}
  void OuvrirBaseExemple(const TypeBaseExemple& exemple) override {
    // Only the file name is kept, so that the expected values do not depend on the temporary
    // folder; an archive is marked by a suffix, as in "College.zip archive".
    Ouverts << QFileInfo(exemple.NomFichier).fileName() + (exemple.EstUneArchive ? u" archive"_qs : QString());
  }
  QStringList Ouverts;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionOuvertureFichierBaseExemple>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Creates the parent folders, then replaces the whole file. The file is closed when the function
// returns, so its bytes are on disk before the command reads them. A failed assertion leaves this
// helper only, not the calling test.
void Ecrire(const QString& chemin, const QByteArray& octets) {
  QDir().mkpath(QFileInfo(chemin).absolutePath());
  QFile f(chemin);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(octets);
}

TEST(OuvertureBasesExemples, AucuneUneOuPlusieurs) {
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  Ecrire(dossier.filePath(u"Exemples/Lycee.velmo"_qs), "b");
  Ecrire(dossier.filePath(u"Exemples/College.zip"_qs), "a");
  // In each case, choix is the index that the chooser answers, -1 for a cancel, and an empty
  // proposes means that no question was asked. With both bases listed, 1 opens College.zip. The
  // second case expects [base_2], in lower case and without Archive, to leave Lycee.velmo as the
  // only base.
  const struct {
    const char* nom;
    QByteArray ini;
    int32_t choix;
    QStringList proposes;
    QStringList ouverts;
    QStringList messages;
  } cas[] = {
      {"aucune",
       "[Base_1]\nChemin=Exemples\\Absente.velmo\n",
       0,
       {},
       {},
       {u"0||Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel."_qs}},
      {"une seule, sans question",
       "[Base_1]\nChemin=Exemples\\Lycee.velmo\n[base_2]\nChemin=Exemples\\College.zip\n",
       0,
       {},
       {u"Lycee.velmo"_qs},
       {}},
      {"plusieurs, la seconde choisie",
       "[Base_1]\nChemin=Exemples\\Lycee.velmo\n[Base_2]\nChemin=Exemples\\College.zip\nArchive=1\n",
       1,
       {u"Lycee.velmo"_qs, u"College.zip"_qs},
       {u"College.zip archive"_qs},
       {}},
      {"plusieurs, annulé",
       "[Base_1]\nChemin=Exemples\\Lycee.velmo\n[Base_2]\nChemin=Exemples\\College.zip\nArchive=1\n",
       -1,
       {u"Lycee.velmo"_qs, u"College.zip"_qs},
       {},
       {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    // The same file is rewritten at each round, while the two bases stay in place.
    Ecrire(dossier.filePath(u"ExConfig.ini"_qs), c.ini);
    const IPtr<TOuvertureEssai> ouverture = Creer<TOuvertureEssai>();
    QStringList proposes;
    TGestionOuvertureBasesExemples commande;
    commande.Dossier = dossier.path();
    // Replaces the pop-up: it notes the names offered and answers at once. It must be set before
    // Ouvrir.
    commande.Choisir = [&](const QStringList& noms) {
      proposes = noms;
      return c.choix;
    };
    // A new collector for each round, in place before the command runs, so that one case's
    // messages do not reach the next.
    test::TMessagesProgramme messages;
    commande.Ouvrir(ouverture.get());
    EXPECT_EQ(proposes, c.proposes);
    EXPECT_EQ(ouverture->Ouverts, c.ouverts);
    EXPECT_EQ(messages->Messages, c.messages);
  }
}

// The pop-up's list: the names in their order, none chosen at first, a
// clicked line chosen, the last click winning.
TEST(OuvertureBasesExemples, ListeDesNoms) {
  // Declared before the list, which is given its address, and so destroyed after it.
  TContenuBasesExemples contenu({u"Lycee.velmo"_qs, u"College.zip"_qs, u"Ecole.velmo"_qs});
  TListeSelec liste(nullptr, nullptr);
  liste.DefinirColonnes({0}, {-250});
  ASSERT_TRUE(liste.SetContenu(&contenu, 0));
  liste.resize(300, 200);
  liste.show();
  // Lets the shown list handle its pending events before cell positions are asked of its grid.
  QCoreApplication::processEvents();
  QStringList noms;
  for (int32_t l = 0; l < liste.NombreLignes(); ++l) noms << contenu.GetTexte(&liste, 0, l);
  EXPECT_EQ(noms, (QStringList{u"Lycee.velmo"_qs, u"College.zip"_qs, u"Ecole.velmo"_qs}));
  EXPECT_EQ(contenu.GetTitre(&liste, 0, -1), u"Bases exemples"_qs);
  EXPECT_EQ(contenu.IndiceChoisi(), -1);
  const TVueGrille grille = liste.ListeChoix()->Vue();
  for (const int32_t ligne : {2, 1}) {
    QTest::mouseClick(grille.Widget(), Qt::LeftButton, {},
                      grille.CellRect(0, ligne + grille.FixedRows(), false).center());
    EXPECT_EQ(contenu.IndiceChoisi(), ligne);
  }
}

}  // namespace
}  // namespace orvane
