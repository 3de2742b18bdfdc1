// The list panel's smart search over a grouped display table: filtering
// with the groups kept (a folded group opened first), clearing, the three
// ways of closing, creation refused while open; and the panel's keyboard,
// parser, creation-end and multi-list relays.
#include "ui/lists/skin_liste.h"

#include "testing/table_affichage_essai.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/drawing/touches_virtuelles.h"
#include "ui/forms/champ_recherche_intelligente.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::TTableCumulEssai;

// Paints "groupe N" on a group's row and "ligne N" on a member's.
class TColonneNoms : public TInfoColonne {
 public:
  TTableCumulEssai* Table = nullptr;
  void DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) override {
    TLigneCumulEssai a;
    if (!Table->TryLireArticle(Liste()->NumeroArticleDeLigne(Liste()->LigneDeRow(row)), a)) return;
    const QString texte = (a.Deployable ? u"groupe "_qs : u"ligne "_qs) + a.Nom;
    QRect rectTexte;
    Liste()->CapturerTexteCellule(rectangle, rectTexte, Liste()->MargeCellule(), texte, 0, clNone, clNone);
  }
};

// Three groups of four members: lines 1, 6 and 11 are the groups; the
// members of each are "ligne 1" to "ligne 4".
struct TPanneauGroupes {
  TTableCumulEssai* table = TTableCumulEssai::Creer({3, 4});
  std::unique_ptr<TOvCustomSkinListe> panneau = std::make_unique<TOvCustomSkinListe>();
  TOrvaneListe* liste = panneau->Liste();

  TPanneauGroupes() {
    table->GroupesSelectionnables = true;
    auto c = std::make_unique<TColonneNoms>();
    c->CreateLargeur(u"Nom"_qs, 150, {});
    c->Table = table;
    liste->AjouterColonne(c.release());
    liste->SetFixedCols(0);
    liste->SetInterfaceur(table->Interfaceur());
    liste->SetNombreLignes(table->NombreLignes());
    panneau->resize(300, 400);
    panneau->show();
  }
  ~TPanneauGroupes() {
    panneau.reset();
    table->Free();
  }
  TPanneauGroupes(const TPanneauGroupes&) = delete;
  TPanneauGroupes& operator=(const TPanneauGroupes&) = delete;

  // The text typed and its queued search run.
  void Saisir(const QString& texte) {
    panneau->ChampRecherche()->setText(texte);
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  std::vector<int32_t> LignesAffichees() const {
    std::vector<int32_t> lignes;
    for (int32_t ligne = 1; ligne <= liste->NombreLignes(); ++ligne)
      if (liste->GetRowHeights(liste->RowDeLigne(ligne)) > 0) lignes.push_back(ligne);
    return lignes;
  }
};

TEST(RechercheSkinListe, SansLigneDeContenuNeSOuvrePas) {
  TOvCustomSkinListe panneau;
  panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
  panneau.Liste()->SetNombreLignes(0);
  EXPECT_FALSE(panneau.OuvrirRecherche());
  EXPECT_FALSE(panneau.RechercheOuverte());
  EXPECT_EQ(panneau.PanneauRecherche(), nullptr) << "the box is built only when there is something to search";
}

TEST(RechercheSkinListe, FiltreGardeLesGroupesEtRendLesHauteurs) {
  TPanneauGroupes p;
  p.liste->SetRowHeights(p.liste->RowDeLigne(3), 40);
  // The second group folded: its members leave the list until the search opens.
  p.liste->MoveCurrent(0, p.liste->RowDeLigne(6), true);
  p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(6)});
  QTest::keyClick(p.liste, Qt::Key_Left);
  ASSERT_EQ(p.liste->NombreLignes(), 11);

  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  EXPECT_TRUE(p.panneau->RechercheOuverte());
  EXPECT_EQ(p.liste->NombreLignes(), 15) << "every group unfolded";
  EXPECT_EQ(p.panneau->HauteursLignesRecherche().size(), 15u);
  EXPECT_FALSE(p.panneau->BoutonRelancerRecherche()->isEnabled());
  EXPECT_EQ(p.panneau->PanneauRecherche()->geometry().top(), 0);
  EXPECT_LE(p.panneau->PanneauRecherche()->geometry().right(), p.panneau->width() - 1);

  p.Saisir(u"4"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 5, 6, 10, 11, 15}))
      << "the matches and their groups, the folded group's member included";
  EXPECT_EQ(p.liste->NombreLignesSelectionnees(), 0) << "the filter empties the selection";

  p.Saisir(u"ligne 1"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 2, 6, 7, 11, 12}));

  p.Saisir(QString());
  EXPECT_EQ(p.LignesAffichees().size(), 15u) << "a cleared text shows every line again";
  EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(3)), 40) << "with its own height";
  EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(4)), p.liste->DefaultRowHeight());

  // Searching again is offered once there is a text and the list changed.
  p.Saisir(u"3"_qs);
  p.panneau->ActiverRelancerRecherche();
  EXPECT_TRUE(p.panneau->BoutonRelancerRecherche()->isEnabled());
  p.panneau->RelancerRecherche();
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(p.panneau->ChampRecherche()->text(), u"3"_qs);
  EXPECT_EQ(p.LignesAffichees(), (std::vector<int32_t>{1, 4, 6, 9, 11, 14})) << "the same filter, run again";
  EXPECT_FALSE(p.panneau->BoutonRelancerRecherche()->isEnabled());
}

TEST(RechercheSkinListe, SeFermeDeTroisFaconsEnRendantLaSelection) {
  enum Facon { Echap, Bouton, SortieChampVide, EchapGrille };
  for (const Facon facon : {Echap, Bouton, SortieChampVide, EchapGrille}) {
    SCOPED_TRACE(static_cast<int>(facon));
    TPanneauGroupes p;
    p.liste->SetRowHeights(p.liste->RowDeLigne(2), 30);
    p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(3)});
    ASSERT_TRUE(p.panneau->OuvrirRecherche());
    TOvSmartSearch* champ = p.panneau->ChampRecherche();
    if (facon != SortieChampVide) p.Saisir(u"4"_qs);
    EXPECT_EQ(p.LignesAffichees().size(), facon == SortieChampVide ? 15u : 6u);
    switch (facon) {
      case Echap:
        QTest::keyClick(champ, Qt::Key_Escape);
        break;
      case Bouton:
        champ->OnButtonUp(champ);
        break;
      case SortieChampVide:
        p.panneau->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(p.panneau.get()));
        p.liste->setFocus();
        champ->OnKillFocus(champ);
        EXPECT_TRUE(p.panneau->RechercheOuverte()) << "not while the grid has the focus";
        p.panneau->setFocus();
        champ->OnKillFocus(champ);
        break;
      case EchapGrille:
        QTest::keyClick(p.liste, Qt::Key_Escape);
        break;
    }
    EXPECT_FALSE(p.panneau->RechercheOuverte());
    EXPECT_EQ(p.LignesAffichees().size(), 15u);
    EXPECT_EQ(p.liste->GetRowHeights(p.liste->RowDeLigne(2)), 30);
    ASSERT_EQ(p.liste->NombreLignesSelectionnees(), 1);
    EXPECT_EQ(p.liste->GetLigneSelectionnee(1), 3) << "the former selection, nothing being selected";
  }
}

TEST(RechercheSkinListe, UnTexteNonVideNeFermePasEnQuittantLeChamp) {
  TPanneauGroupes p;
  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  p.Saisir(u"ligne"_qs);
  p.panneau->setFocus();
  p.panneau->ChampRecherche()->OnKillFocus(p.panneau->ChampRecherche());
  EXPECT_TRUE(p.panneau->RechercheOuverte());
  // A selection made while searching is kept on closing.
  p.liste->SelectionnerLigneSeule({0, p.liste->RowDeLigne(4)});
  p.panneau->FermerRecherche(true);
  ASSERT_EQ(p.liste->NombreLignesSelectionnees(), 1);
  EXPECT_EQ(p.liste->GetLigneSelectionnee(1), 4);
}

TEST(RechercheSkinListe, CreationRefuseePendantLaRecherche) {
  TPanneauGroupes p;
  int demandes = 0;
  p.panneau->SurRequeteCreation = [&](QObject*, const TListCoord&) {
    ++demandes;
    return true;
  };
  IRelaisPanneauListe* relais = p.liste->Panneau();
  EXPECT_TRUE(relais->SurRequeteCreation({0, 0}));
  ASSERT_TRUE(p.panneau->OuvrirRecherche());
  EXPECT_TRUE(relais->BarreRechercheAffichee());
  EXPECT_FALSE(relais->SurRequeteCreation({0, 0}));
  EXPECT_EQ(demandes, 1) << "the handler is not asked while searching";
  p.Saisir(u"ligne 2"_qs);
  EXPECT_EQ(relais->TexteRecherche(), u"ligne 2"_qs);
  // A change of the lines without a display table closes the search.
  relais->FermerRecherche();
  EXPECT_FALSE(p.panneau->RechercheOuverte());
  EXPECT_TRUE(relais->TexteRecherche().isEmpty());
}

TEST(RelaisSkinListe, ClavierParseurFinDeCreationEtExportMultiListes) {
  TOvCustomSkinListe panneau;
  IRelaisPanneauListe* relais = panneau.Liste()->Panneau();

  // Without handlers, the grid's defaults.
  uint16_t touche = VK_DOWN;
  relais->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_DOWN);
  int32_t ligne = 7;
  EXPECT_FALSE(relais->Parseur(u"abc"_qs, ligne));
  EXPECT_EQ(ligne, 7);
  EXPECT_TRUE(relais->SurTerminerCreation());
  EXPECT_FALSE(relais->ExportMultiListes());

  QObject* emetteur = nullptr;
  panneau.OnKeyDown = [&](QObject* sender, uint16_t& t, Qt::KeyboardModifiers) {
    emetteur = sender;
    t = 0;
  };
  panneau.SurParseur = [](QObject*, const QString& texte) { return static_cast<int32_t>(texte.size()); };
  TOrvaneListe* grille = nullptr;
  panneau.SurTerminerCreation = [&](TOrvaneListe* sender) {
    grille = sender;
    return false;
  };
  relais->KeyDown(touche, Qt::ShiftModifier);
  EXPECT_EQ(emetteur, &panneau);
  EXPECT_EQ(touche, 0) << "the handler may swallow the key";
  EXPECT_TRUE(relais->Parseur(u"abc"_qs, ligne));
  EXPECT_EQ(ligne, 3);
  EXPECT_FALSE(relais->SurTerminerCreation());
  EXPECT_EQ(grille, panneau.Liste());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Restores the resolution override on leaving.
struct TResolution {
  explicit TResolution(int32_t dpi) : ancienne(DPISurcharge()) { FixerDPISurcharge(dpi); }
  ~TResolution() { FixerDPISurcharge(ancienne); }
  TResolution(const TResolution&) = delete;
  TResolution& operator=(const TResolution&) = delete;
  int32_t ancienne;
};

TEST(CellulesFixesSkinListe, TaillesParDefautOuEcritesADeuxResolutions) {
  struct Cas {
    int32_t dpi;
    int32_t hauteurEcrite;  // 0: never written
    int32_t defaut;         // the grid's default row height set afterwards
    int32_t attendue;
  };
  const Cas cas[] = {
      {96, 0, 18, 18},  {96, 0, 25, 25},  {96, 30, 25, 30},
      {144, 0, 25, 25}, {144, 30, 25, 45}, {120, 20, 18, 25},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.dpi << " dpi, written " << c.hauteurEcrite << ", default " << c.defaut);
    TResolution resolution(c.dpi);
    TOvCustomSkinListe panneau;
    panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
    panneau.SetNombreLignesFixesBas(2);
    ASSERT_EQ(panneau.NombreLignesFixesBas(), 2);
    TypeFixedBottomRow* ligne = panneau.LigneFixeBas(1);
    if (c.hauteurEcrite > 0) ligne->SetRowHeight(c.hauteurEcrite);
    panneau.Liste()->SetDefaultRowHeight(c.defaut);
    panneau.ReinitialiserLignesFixes();
    EXPECT_EQ(ligne->RowHeight(), c.attendue);
    EXPECT_EQ(ligne->DefaultRowHeight(), c.hauteurEcrite == 0);
    EXPECT_EQ(panneau.HauteurLignesFixesBas(), c.attendue + panneau.LigneFixeBas(0)->RowHeight());
    EXPECT_EQ(ligne->Cells.size(), static_cast<size_t>(panneau.Liste()->ColCount())) << "one cell per grid column";
  }
}

TEST(CellulesFixesSkinListe, ColonnesFixesDroiteEtLignesRetirees) {
  TOvCustomSkinListe panneau;
  panneau.Liste()->AjouterColonne(TInfoColonne::CreateNom(u"A"_qs, 100, {}).release());
  panneau.Liste()->SetNombreLignes(4);
  panneau.SetNombreLignesFixesBas(3);
  panneau.SetNombreLignesFixesBas(1);
  EXPECT_EQ(panneau.NombreLignesFixesBas(), 1) << "rows removed from the end";

  std::unique_ptr<TAbstractInfoColonne> total = TInfoColonne::CreateNom(u"Total"_qs, 60, {});
  total->Numero = 7;
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), 0);
  TypeFixedRightCol* parDefaut = panneau.AjouterColonneFixeDroite(total.get(), 0);
  TypeFixedRightCol* ecrite = panneau.AjouterColonneFixeDroite(total.get(), 40);
  panneau.AjouterColonneFixeDroite(nullptr, 90);  // without a description: not counted
  EXPECT_TRUE(parDefaut->DefaultColWidth());
  EXPECT_EQ(parDefaut->ColWidth(), panneau.Liste()->DefaultColWidth());
  EXPECT_EQ(ecrite->ColWidth(), 40);
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), panneau.Liste()->DefaultColWidth() + 40);
  EXPECT_EQ(parDefaut->Cells.size(), static_cast<size_t>(panneau.Liste()->RowCount() + 1))
      << "one cell per row and one beside the bottom row";
  EXPECT_TRUE(panneau.EstColonneFixeDroite(7));
  EXPECT_FALSE(panneau.EstColonneFixeDroite(8));
  parDefaut->SetColWidth(55);
  EXPECT_FALSE(parDefaut->DefaultColWidth());
  EXPECT_EQ(panneau.LargeurColonnesFixesDroite(), 95);
}

}  // namespace
}  // namespace orvane
