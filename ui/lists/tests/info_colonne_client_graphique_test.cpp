/*
 * Builds columns through the factories of TOvInfoColonneClientGraphique and checks where each
 * lands, which grid it answers to and who frees it. Given a panel, a factory first puts the column
 * in that panel's grid; CreateUtil, given a grid and a display service, fills the column from the
 * service and leaves the adding to its caller. RecupererObjets then runs with the dictionary of
 * shared objects, letting a column pick its model or change grid. That order settles ownership
 * when it throws: the factory frees a column no grid holds and leaves alone one already added.
 */
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "foundation/base/objet_interfacable.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/skin_liste.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// A screen's model that its columns pick from the shared objects.
class TModeleEssai : public TObject {};

// Records what it picked; counts its destructions; may refuse to pick.
class TColonneEssai : public TOvInfoColonneClientGraphique {
 public:
  // The counter belongs to the test and must outlive the column, since the destructor writes to
  // it; null means no counting.
  explicit TColonneEssai(int* destructions = nullptr, bool refuser = false)
      : FDestructions(destructions), FRefuser(refuser) {}
  ~TColonneEssai() override {
    if (FDestructions) ++*FDestructions;
  }
  // The base runs first, so the binding to a registered panel comes before the refusal or the
  // pick. Refusing here and not in the constructor leaves a complete object, whose destructor runs
  // and is counted.
  void RecupererObjets(TDictionnaireObjetParClasse* objets) override {
    TOvInfoColonneClientGraphique::RecupererObjets(objets);
    if (FRefuser) throw std::runtime_error("refus");
    // Factories may be given no dictionary, hence the test for null; Modele is then null too.
    Modele = objets ? objets->Get<TModeleEssai>(true) : nullptr;
  }
  TModeleEssai* Modele = nullptr;

 private:
  int* FDestructions;
  bool FRefuser;
};

// The column display service of a table: the column "Ville" only.
class TUtilitaireEssai : public TObjetInterfacable, public IUtilitaireAffichageColonneStr {
 public:
  TUtilitaireEssai() : TObjetInterfacable(true) {}
  QString GetLibelleLong(const QString& nom) override { return nom + u" (long)"_qs; }
  QString GetLibelleCourt(const QString& nom) override { return nom + u" (court)"_qs; }
  const QImage* GetImage(const QString&) override { return &FImage; }
  int32_t GetLargeur(const QString&) override { return 77; }
  QString GetChaineLargeurInitiale(const QString&) override { return u"Saint-Rémy"_qs; }
  QString GetHint(const QString& nom) override { return u"La "_qs + nom; }
  bool GetToujoursVisible(const QString&) override { return true; }
  bool GetVisible(const QString&) override { return true; }
  bool EstEditable(const QString&) override { return false; }
  int32_t LargeurMM(const QString&) override { return 0; }
  bool GetPersistance(IPtr<IPersistanceColonnes>&) override { return false; }
  void GetNomsColonnes(QStringList& noms) override { noms = {u"Ville"_qs}; }
  void Liberer() override {}
  // Tests compare this address with the column's image, so the pixels don't matter and are left
  // unset.
  const QImage* Image() const { return &FImage; }

 protected:
  // Tries the three display interfaces first; the base is asked only for an iid none of them
  // answers.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IUtilitaireAffichageColonneStr, IUtilitaireAffichageColonneBaseStr,
                              IUtilitaireAffichageColonneMinimal>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QImage FImage{2, 2, QImage::Format_ARGB32};
};

// A column of plain rows: row r of column c shows "c.r"; the rows listed
// in etendues cover the next column.
class TColonneLigneEssai : public TOvInfoColonneLigne {
 public:
  TColonneLigneEssai(int32_t colonne, std::vector<int32_t> etendues)
      : FColonne(colonne), FEtendues(std::move(etendues)) {}
  // Rows count from 0 here, titles excluded. Column 0 built with {0} gives "0.0" extended on row 0
  // and "0.1" not extended on row 1.
  TypeCelluleLigne CelluleLigne(int32_t ligne) override {
    TypeCelluleLigne c;
    c.Infos = TypeInfosCell::CreateStd(u"%1.%2"_qs.arg(FColonne).arg(ligne), kAlignementGauche, QString());
    c.Etendue = std::find(FEtendues.begin(), FEtendues.end(), ligne) != FEtendues.end();
    return c;
  }

 private:
  int32_t FColonne;
  std::vector<int32_t> FEtendues;
};

// An extended cell is copied as the first column's text (the next one
// empty) and painted over both cells, the line between them covered; one
// in the last column stays in its own cell.
TEST(InfoColonneLigne, CelluleEtendueSurLaColonneSuivante) {
  TOvSkinListe liste;
  liste.resize(400, 200);
  liste.SetFixedCols(0);
  // Column 0 is extended on row 0, column 1 nowhere and column 2 on row 1, so one case has a next
  // column to cover and the other has none.
  for (int32_t c = 0; c < 3; ++c)
    TOvInfoColonneClientGraphique::CreateNom<TColonneLigneEssai>(
        &liste, nullptr, u"C%1"_qs.arg(c), 80, QString(), c,
        c == 1 ? std::vector<int32_t>{} : std::vector<int32_t>{c == 2 ? 1 : 0});
  liste.SetNombreLignes(2);
  liste.show();
  TOrvaneListe* grille = liste.Liste();
  int32_t colonnes = 0;
  const QStringList lignes = grille->ExporterLignesCSV(u';', &liste, {}, colonnes);
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[1], u"0.0;;2.0"_qs) << "the extended text is the first column's";
  EXPECT_EQ(lignes[2], u"0.1;1.1;2.1"_qs) << "extended in the last column: its own cell";

  // Pure green reads the same whether red or blue comes first in the value, so it can be compared
  // directly with the QColor below.
  grille->SetCouleurLignes(CouleurRGB(0x00FF00));
  const QImage image = grille->grab().toImage();
  const QColor trait(0, 255, 0);
  // The first pixel past column 0's cell is on the line between columns 0 and 1. Grid row 0 holds
  // the titles, so row 1 here is data row 0, extended in column 0, and row 2 is data row 1, not
  // extended there.
  const int32_t x = grille->CellRect(0, 1, false).right() + 1;
  EXPECT_NE(image.pixelColor(x, grille->CellRect(0, 1, false).center().y()), trait) << "covered on the extended row";
  EXPECT_EQ(image.pixelColor(x, grille->CellRect(0, 2, false).center().y()), trait) << "kept on the other row";
}

TEST(InfoColonneClientGraphique, LesTroisConstructeursSurUnPanneauAjoutentLaColonneASaGrille) {
  const QImage image(4, 4, QImage::Format_ARGB32);
  TOvSkinListe panneau;
  TOrvaneListe* grille = panneau.Liste();
  TModeleEssai modele;
  TDictionnaireObjetParClasse objets(false);
  objets.EnregistrerObjet(ClasseDe<TModeleEssai>(), &modele, false);

  // The grid owns these columns, so the raw pointers hold as long as the panel does.
  auto* nom = TOvInfoColonneClientGraphique::CreateNom<TColonneEssai>(&panneau, &objets, u"Nom"_qs, 90, u"Le nom"_qs);
  auto* titre = TOvInfoColonneClientGraphique::CreateTitre<TColonneEssai>(
      &panneau, &objets, u"Titre"_qs, u"Tit."_qs, u"Titre long"_qs, 70, u"Le titre"_qs, true, &image);
  auto* nbChr = TOvInfoColonneClientGraphique::CreateNbChr<TColonneEssai>(
      &panneau, &objets, u"Code"_qs, {}, u"Code postal"_qs, u"Le code"_qs, 5, false, nullptr);

  struct Cas {
    TColonneEssai* colonne;
    int32_t numero;
    QString nom, court, titreLong, hint;
    bool toujoursVisible;
    const QImage* image;
  };
  // Numbers start at 1 in the order of adding. CreateNom sets neither title, while CreateNbChr
  // with an empty short title copies the long one into it: "Code postal" appears twice.
  const std::vector<Cas> cas = {
      {nom, 1, u"Nom"_qs, {}, {}, u"Le nom"_qs, false, nullptr},
      {titre, 2, u"Titre"_qs, u"Tit."_qs, u"Titre long"_qs, u"Le titre"_qs, true, &image},
      {nbChr, 3, u"Code"_qs, u"Code postal"_qs, u"Code postal"_qs, u"Le code"_qs, false, nullptr},
  };
  ASSERT_EQ(grille->NombreColonnes(), 3);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom.toStdString());
    EXPECT_EQ(c.colonne->Liste(), grille);
    EXPECT_EQ(grille->GetColonneParNumero(c.numero), c.colonne);
    EXPECT_EQ(c.colonne->Nom, c.nom);
    EXPECT_EQ(c.colonne->TitreCourt, c.court);
    EXPECT_EQ(c.colonne->TitreLong, c.titreLong);
    EXPECT_EQ(c.colonne->HintCelluleTitre(), c.hint);
    EXPECT_EQ(c.colonne->ToujoursVisible, c.toujoursVisible);
    EXPECT_EQ(c.colonne->Image(), c.image);
    EXPECT_EQ(c.colonne->Modele, &modele) << "picked after construction, through the override";
  }
  EXPECT_EQ(nom->LargeurDefautDPI96(), 90);
  EXPECT_EQ(titre->LargeurDefautDPI96(), 70);
  EXPECT_EQ(nbChr->NombreDefaultChar(), 5);
  EXPECT_GT(nbChr->Largeur, 0) << "the grid asked for the default width of five characters";
}

TEST(InfoColonneClientGraphique, UnPanneauDansLesObjetsPartagesRelieLaColonneASaGrille) {
  TOvSkinListe panneau;
  TOvSkinListe autre;
  TDictionnaireObjetParClasse objets(false);
  objets.EnregistrerObjet(ClasseDe<TOvSkinListe>(), &autre, false);

  // Adding and binding are separate: column A stays counted in the given panel while its Liste()
  // follows the dictionary.
  auto* colonne = TOvInfoColonneClientGraphique::CreateNom(&panneau, &objets, u"A"_qs, 50, {});
  EXPECT_EQ(panneau.Liste()->NombreColonnes(), 1) << "added to the panel given";
  EXPECT_EQ(autre.Liste()->NombreColonnes(), 0);
  EXPECT_EQ(colonne->Liste(), autre.Liste()) << "then bound to the registered panel's grid";

  // No map, or a map without a panel: the column stays on its grid.
  auto* seule = TOvInfoColonneClientGraphique::CreateNom(&panneau, nullptr, u"B"_qs, 50, {});
  EXPECT_EQ(seule->Liste(), panneau.Liste());
  TDictionnaireObjetParClasse vide(false);
  auto* sansPanneau =
      TOvInfoColonneSuppressionDefinirColonnesAEradiquer::CreateNom<TOvInfoColonneSuppressionDefinirColonnesAEradiquer>(
          &panneau, &vide, u"C"_qs, 50, {});
  EXPECT_EQ(sansPanneau->Liste(), panneau.Liste());
  // A still counts here although its Liste() is the other grid.
  EXPECT_EQ(panneau.Liste()->NombreColonnes(), 3);
}

TEST(InfoColonneClientGraphique, LeServiceDAffichageDecritLaColonneSansLAjouterALaGrille) {
  TOvSkinListe panneau;
  IPtr<TUtilitaireEssai> utilitaire = Creer<TUtilitaireEssai>();
  TModeleEssai modele;
  TDictionnaireObjetParClasse objets(false);
  objets.EnregistrerObjet(ClasseDe<TModeleEssai>(), &modele, false);
  // No grid owns the column yet, so the unique_ptr does; release() below hands it over, or it
  // would be deleted twice.
  std::unique_ptr<TColonneEssai> colonne(TOvInfoColonneClientGraphique::CreateUtil<TColonneEssai>(
      panneau.Liste(), u"Ville"_qs, utilitaire.get(), &objets));
  EXPECT_EQ(panneau.Liste()->NombreColonnes(), 0) << "the grid's column factory adds it";
  EXPECT_EQ(colonne->Liste(), panneau.Liste());
  EXPECT_EQ(colonne->Nom, u"Ville"_qs);
  EXPECT_EQ(colonne->TitreCourt, u"Ville (court)"_qs);
  EXPECT_EQ(colonne->TitreLong, u"Ville (long)"_qs);
  EXPECT_EQ(colonne->LargeurDefautDPI96(), 77);
  EXPECT_EQ(colonne->HintCelluleTitre(), u"La Ville"_qs);
  EXPECT_TRUE(colonne->ToujoursVisible);
  // The column keeps the service's own pointer, so the service must live as long as the column
  // uses the image.
  EXPECT_EQ(colonne->Image(), utilitaire->Image());
  EXPECT_EQ(colonne->ChaineLargeurInitialeUC, u"Saint-Rémy"_qs);
  EXPECT_EQ(colonne->Modele, &modele);
  panneau.Liste()->AjouterColonne(colonne.release());
  EXPECT_EQ(panneau.Liste()->NombreColonnes(), 1);
}

TEST(InfoColonneClientGraphique, UneColonneQuiEchoueEnConstructionEstLibereeOuLaisseeASaGrille) {
  TOvSkinListe panneau;
  int destructions = 0;
  // Refused before the grid took it: freed, the exception passed on.
  IPtr<TUtilitaireEssai> utilitaire = Creer<TUtilitaireEssai>();
  // The arguments after the dictionary go to the constructor of TColonneEssai.
  EXPECT_THROW(TOvInfoColonneClientGraphique::CreateUtil<TColonneEssai>(panneau.Liste(), u"X"_qs, utilitaire.get(),
                                                                        nullptr, &destructions, true),
               std::runtime_error);
  EXPECT_EQ(destructions, 1);
  // Refused once added: the grid keeps it and frees it with the others.
  EXPECT_THROW(
      TOvInfoColonneClientGraphique::CreateNom<TColonneEssai>(&panneau, nullptr, u"Y"_qs, 40, {}, &destructions, true),
      std::runtime_error);
  // Still 1: a factory that deleted the column here would leave the grid a dangling pointer.
  EXPECT_EQ(destructions, 1);
  ASSERT_EQ(panneau.Liste()->NombreColonnes(), 1);
  EXPECT_EQ(panneau.Liste()->GetColonneParNumero(1)->Nom, u"Y"_qs);
  // The only column left is the refused Y, so the count goes from 1 to 2.
  panneau.Liste()->SupprimerColonnes();
  EXPECT_EQ(destructions, 2);
}

}  // namespace
}  // namespace orvane
