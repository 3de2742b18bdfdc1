// The painting of a tree's lines over a grid bound to a real tree table:
// boxes and alignment of captions, counts, the path in the title row, and
// the connector lines (aligned after a one-line scroll; the bounded walk
// gives the pixels of the full one).
#include "ui/lists/panneau/info_colonne_arbre.h"

#include "tables/table_affichage_arbre.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/police_icones.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/tests/panneau_liste_essai.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {
namespace {

constexpr int32_t kHauteurLigne = 16;

// A grid set up as the tree list sets its own: no options, no fixed row or
// column, rows of 16 pixels, the tree's column alone, the table attached.
struct TArbreEssai {
  test::TPanneauListeEssai Panneau;
  TOrvaneListe Grille{nullptr, &Panneau};
  TTableAffTreeList* Table = Creer<TTableAffTreeList>();
  TDessinArbre Dessin{&Grille, Table};

  explicit TArbreEssai(int32_t largeur = 300, int32_t lignes = 10) {
    QFont police(u"Liberation Sans"_qs);
    police.setPixelSize(12);
    Grille.setFont(police);
    Grille.resize(largeur, lignes * kHauteurLigne);
    Grille.SetOptions(0);
    Grille.SetVelmoOptions(0);
    Grille.SetFixedCols(0);
    Grille.SetFixedRows(0);
    Grille.SetDefaultRowHeight(kHauteurLigne);
    Grille.AjouterColonne(TInfoColonneTreeList::CreateColTreeList(&Dessin).release());
    Grille.SetColWidths(0, largeur);
    Table->FSurRafraichissement = [this] { Grille.SetNombreLignes(Table->NombreLignes()); };
    Grille.SetInterfaceur(Table->Interfaceur());
    Grille.SetNombreLignes(Table->NombreLignes());
  }
  ~TArbreEssai() {
    Grille.LibererInterfaceur();
    Table->Free();
  }
  TArbreEssai(const TArbreEssai&) = delete;
  TArbreEssai& operator=(const TArbreEssai&) = delete;

  Cardinal Ajouter(Cardinal pere, const TypeTreeNode& noeud) { return Table->AjouterNoeud(pere, piDernierFils, noeud); }
  Cardinal Ajouter(Cardinal pere, const char* caption) {
    return Ajouter(pere, TTableAffTreeList::DefaultTreeNode(QString::fromUtf8(caption)));
  }
  // One pass, then the connector lines as the paint event draws them.
  QImage Peindre(bool parcoursComplet = false) {
    Grille.PeindreGrille();
    Dessin.DessinerConnecteurs(parcoursComplet);
    return Grille.Bitmap().copy();
  }
  // The texts of a row as the grid captures them.
  QString Textes(int32_t row) { return Grille.TextesRecherche(nullptr).value(row).remove(u'"').simplified(); }
};

bool EstRouge(QRgb p) { return qRed(p) > 160 && qGreen(p) < 110 && qBlue(p) < 110; }

// The first column holding a red pixel in a row's band; -1 when none.
int32_t PremierRouge(const QImage& image, int32_t row) {
  for (int32_t x = 0; x < image.width(); ++x)
    for (int32_t y = row * kHauteurLigne; y < (row + 1) * kHauteurLigne; ++y)
      if (EstRouge(image.pixel(x, y))) return x;
  return -1;
}

TEST(PeintureArbre, BoitesEtImagesAlignentLesLibelles) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TArbreEssai a;
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal);
  a.Dessin.FGlyphes = {glyphe, glyphe};
  struct Cas {
    const char* nom;
    TypeNodeCheck coche;
    TypeNodeCheck alignement;
    std::vector<int32_t> images;
  };
  const Cas cas[] = {
      {"case", TypeNodeCheck::ncCheck, TypeNodeCheck::ncNone, {}},
      {"place de case sans case", TypeNodeCheck::ncNone, TypeNodeCheck::ncCheck, {}},
      {"radio", TypeNodeCheck::ncRadio, TypeNodeCheck::ncNone, {}},
      {"interrupteur", TypeNodeCheck::ncToggle, TypeNodeCheck::ncNone, {}},
      {"sans case", TypeNodeCheck::ncNone, TypeNodeCheck::ncNone, {}},
      {"case et deux images", TypeNodeCheck::ncCheck, TypeNodeCheck::ncNone, {0, 1}},
      {"case et une image", TypeNodeCheck::ncCheck, TypeNodeCheck::ncNone, {1}},
  };
  for (const Cas& c : cas) {
    TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(u"Nœud"_qs);
    n.CheckType = c.coche;
    n.AlignAsCheckType = c.alignement;
    n.LeftImageIndex.assign(c.images.begin(), c.images.end());
    n.FontColor = static_cast<int32_t>(clRed);
    a.Ajouter(0, n);
  }
  const QImage image = a.Peindre();
  const int32_t caseX = PremierRouge(image, 0);
  ASSERT_GT(caseX, 0);
  const int32_t cote = kHauteurLigne - a.Grille.MargeCellule();  // a box's width
  // A box is inset by half the padding, then followed by the padding.
  const int32_t sansCase = caseX - kHauteurLigne - a.Grille.MargeCellule() / 2;
  const int32_t attendus[] = {caseX, caseX, caseX, caseX + cote, sansCase, caseX, caseX};
  for (int32_t row = 0; row < static_cast<int32_t>(std::size(cas)); ++row)
    EXPECT_EQ(PremierRouge(image, row), attendus[row]) << cas[row].nom;

  // With each node's own spacing, the node with two images starts later.
  a.Dessin.VariableIconSpacing = true;
  const QImage variable = a.Peindre();
  EXPECT_EQ(PremierRouge(variable, 0), PremierRouge(variable, 1));
  EXPECT_GT(PremierRouge(variable, 5), PremierRouge(variable, 6));
  EXPECT_GT(PremierRouge(variable, 6), PremierRouge(variable, 0));
}

TEST(PeintureArbre, ImagesDuNoeudDeployeEtLibelleHtml) {
  ASSERT_TRUE(ChargerPoliceOrvaFont());
  TArbreEssai a;
  const TypeInfoChar glyphe = TypeInfoChar::CreateBasic(C_icon_plus, clBlue, efsNormal, rNormal);
  a.Dessin.FGlyphes = {glyphe, glyphe};
  a.Dessin.VariableIconSpacing = true;
  TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(u"Dossier"_qs);
  n.FontColor = static_cast<int32_t>(clRed);
  n.LeftImageIndex = {0};
  n.LeftImageIndexExpanded = {0, 1};
  const Cardinal dossier = a.Ajouter(0, n);
  TypeTreeNode html = TTableAffTreeList::DefaultTreeNode(QString());
  html.HtmlDocument = std::make_shared<THtmlDocument>();
  html.HtmlDocument->SetHTMLString(u"<b>Rapport</b> annuel"_qs);
  a.Ajouter(dossier, html);

  const int32_t replie = PremierRouge(a.Peindre(), 0);
  a.Table->DeployerNoeud(dossier, false);
  const int32_t deploye = PremierRouge(a.Peindre(), 0);
  // Unfolded, the node shows its second list: one glyph more before the caption.
  EXPECT_GT(deploye, replie + 4);
  EXPECT_EQ(a.Textes(1), u"Rapport annuel"_qs);
}

TEST(PeintureArbre, InterrupteurDeuxFoisPlusLargeQuUneCase) {
  TArbreEssai a;
  for (const TypeNodeCheck genre : {TypeNodeCheck::ncCheck, TypeNodeCheck::ncToggle}) {
    TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(QString());
    n.CheckType = genre;
    n.Checked = true;
    a.Ajouter(0, n);
  }
  const QImage image = a.Peindre();
  const QRgb fond = image.pixel(image.width() - 1, 2);
  // The painted extent of each box along its middle line.
  const auto etendue = [&](int32_t row) {
    const int32_t y = row * kHauteurLigne + kHauteurLigne / 2;
    int32_t gauche = -1;
    int32_t droite = -1;
    for (int32_t x = a.Grille.LargeurIndentationCumul(TypeInfoCumul::CreateLevel(false, 1, 2, dcLigneCustom));
         x < image.width(); ++x) {
      if (image.pixel(x, y) == fond) continue;
      if (gauche < 0) gauche = x;
      droite = x;
    }
    return droite - gauche + 1;
  };
  const int32_t cote = kHauteurLigne - a.Grille.MargeCellule();
  EXPECT_NEAR(etendue(0), cote, 1);
  EXPECT_NEAR(etendue(1), 2 * cote, 1);
}

TEST(PeintureArbre, ComptesDesCochesEtDesFils) {
  TArbreEssai a;
  const auto noeud = [](const char* caption, TypeNodeCheck coche, bool checked) {
    TypeTreeNode n = TTableAffTreeList::DefaultTreeNode(QString::fromUtf8(caption));
    n.CheckType = coche;
    n.Checked = checked;
    return n;
  };
  const Cardinal parent = a.Ajouter(0, "Parent");
  a.Ajouter(parent, noeud("Un", TypeNodeCheck::ncCheck, true));
  a.Ajouter(parent, noeud("Deux", TypeNodeCheck::ncCheck, false));
  const Cardinal trois = a.Ajouter(parent, noeud("Trois", TypeNodeCheck::ncToggle, false));
  a.Ajouter(trois, noeud("Profond", TypeNodeCheck::ncCheck, false));
  a.Ajouter(trois, noeud("Sans case", TypeNodeCheck::ncNone, false));
  a.Table->DeployerNoeud(parent, true);
  ASSERT_EQ(a.Grille.NombreLignes(), 6);

  struct Cas {
    const char* nom;
    bool fils, coches;
    const char* parent;
    const char* trois;
  };
  const Cas cas[] = {
      {"sans compte", false, false, "Parent", "Trois"},
      {"fils", true, false, "Parent (3)", "Trois (2)"},
      {"coches, sur tous les descendants", false, true, "Parent (1/4)", "Trois (0/1)"},
      {"les coches l'emportent", true, true, "Parent (1/4)", "Trois (0/1)"},
  };
  for (const Cas& c : cas) {
    a.Dessin.ShowChildCount = c.fils;
    a.Dessin.ShowCheckCount = c.coches;
    EXPECT_EQ(a.Textes(0).simplified(), QString::fromUtf8(c.parent)) << c.nom;
    EXPECT_EQ(a.Textes(3).simplified(), QString::fromUtf8(c.trois)) << c.nom;
    EXPECT_EQ(a.Textes(4).simplified(), u"Profond"_qs) << c.nom;  // a leaf shows no count
  }
}

TEST(PeintureArbre, CheminDuNoeudSelectionneEnTitre) {
  TArbreEssai a(600);
  const Cardinal racine = a.Ajouter(0, "Documents partagés du serveur");
  const Cardinal dossier = a.Ajouter(racine, "  Rapports annuels\r\nseconde ligne ");
  TypeTreeNode html = TTableAffTreeList::DefaultTreeNode(QString());
  html.HtmlDocument = std::make_shared<THtmlDocument>();
  html.HtmlDocument->SetHTMLString(u"<orvanehtml!><b>Bilan&nbsp;de l&#39;année</b> 2025"_qs);
  const Cardinal fichier = a.Ajouter(dossier, html);
  const Cardinal nom = a.Ajouter(dossier, "Un fichier au nom bien trop long pour tenir");
  auto* colonne = static_cast<TInfoColonneTreeList*>(a.Grille.GetColonneAffichee(0));

  EXPECT_EQ(colonne->CheminNoeud(fichier, false),
            u"Documents partagés du serveur\\Rapports annuels\\Bilan de l'année 2025"_qs);
  EXPECT_EQ(colonne->CheminNoeud(nom, true),
            u"Documents...\\Rapports ...\\Un fichier au nom bien trop long pour tenir"_qs);
  EXPECT_EQ(colonne->CheminNoeud(racine, true), u"Documents partagés du serveur"_qs);
  EXPECT_EQ(colonne->CheminNoeud(999, false), QString());

  // The title row: the path of the first selected line, shortened only when it does not fit.
  a.Grille.SetFixedRows(1);
  a.Grille.SetNombreLignes(a.Table->NombreLignes());
  a.Table->DeployerNoeud(racine, true);
  EXPECT_EQ(a.Textes(0).simplified(), QString());  // nothing selected
  a.Grille.SelectionnerLigne(a.Table->NumeroEnLigne(nom));
  EXPECT_EQ(a.Textes(0).simplified(),
            u"\\Documents partagés du serveur\\Rapports annuels\\Un fichier au nom bien trop long pour tenir"_qs);
  a.Grille.SetColWidths(0, 200);
  EXPECT_EQ(a.Textes(0).simplified(), u"\\Documents...\\Rapports ...\\Un fichier au nom bien trop long pour tenir"_qs);
}

// A tree with deep open levels: 3 top nodes, each with a chain of nested
// parents and several children at each level, everything unfolded.
void ConstruireArbreProfond(TArbreEssai& a, int32_t nombreHaut) {
  uint32_t graine = 12345;
  const auto hasard = [&](uint32_t n) {
    graine = graine * 1103515245u + 12345u;
    return (graine >> 16) % n;
  };
  std::vector<Cardinal> noeuds;
  a.Table->DebutMiseAJour();
  for (int32_t i = 0; i < nombreHaut; ++i) noeuds.push_back(a.Ajouter(0, "Haut"));
  for (int32_t i = 0; i < 140; ++i) {
    // Biased to the latest nodes: long chains of deep levels.
    const size_t n = noeuds.size();
    const Cardinal pere = noeuds[n - 1 - hasard(static_cast<uint32_t>(std::min<size_t>(n, 6)))];
    noeuds.push_back(a.Ajouter(pere, "Noeud"));
  }
  a.Table->FinMiseAJour();
  for (const Cardinal n : noeuds) a.Table->DeployerNoeud(n, false);
}

TEST(ConnecteursArbre, ParcoursBorneMemesPixelsQueLeParcoursComplet) {
  struct Cas {
    const char* nom;
    int32_t lignesVisibles;
    int32_t topLevels;
    bool titre;
  };
  const Cas cas[] = {
      {"liste haute", 10, 3, false},
      {"liste basse, dernier haut profond", 4, 1, false},
      {"avec la ligne de titre", 7, 3, true},
      {"hauteur coupant une ligne", 0, 2, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TArbreEssai a(300, c.lignesVisibles == 0 ? 6 : c.lignesVisibles);
    if (c.lignesVisibles == 0) a.Grille.resize(300, 6 * kHauteurLigne + 7);
    ConstruireArbreProfond(a, c.topLevels);
    if (c.titre) {
      a.Grille.SetFixedRows(1);
      a.Grille.SetNombreLignes(a.Table->NombreLignes());
      a.Grille.SelectionnerLigne(3);
    }
    ASSERT_GT(a.Table->NiveauMaximum(), 5);
    const int32_t rows = a.Grille.RowCount();
    for (int32_t top = a.Grille.FixedRows(); top < rows; ++top) {
      a.Grille.SetTopRow(top);
      if (a.Grille.TopRow() != top) break;  // the last screenful
      const QImage complet = a.Peindre(true);
      const int32_t complets = a.Dessin.LignesParcourues();
      const QImage borne = a.Peindre(false);
      ASSERT_EQ(borne, complet) << "haut " << top;
      // The rows on screen and the one after them.
      const int32_t donnees = a.Grille.height() - a.Grille.FixedRows() * kHauteurLigne;
      EXPECT_LE(a.Dessin.LignesParcourues(), (donnees + kHauteurLigne - 1) / kHauteurLigne + 1) << "haut " << top;
      EXPECT_EQ(complets, rows - top);
    }
  }
}

TEST(ConnecteursArbre, AlignesApresUnDefilementDUneLigne) {
  TArbreEssai a(300, 12);
  ConstruireArbreProfond(a, 3);
  const int32_t h = a.Grille.height();
  for (const int32_t top : {0, 1, 7, 30}) {
    a.Grille.SetTopRow(top);
    const QImage avant = a.Peindre();
    a.Grille.SetTopRow(top + 1);
    const QImage apres = a.Peindre();
    // What stays on screen moved up by one row, dots included.
    EXPECT_EQ(avant.copy(0, kHauteurLigne, avant.width(), h - 2 * kHauteurLigne),
              apres.copy(0, 0, apres.width(), h - 2 * kHauteurLigne))
        << "haut " << top;
  }
  // Dots are there: grey pixels left of the captions.
  const QImage image = a.Peindre();
  int32_t gris = 0;
  for (int32_t y = 0; y < image.height(); ++y)
    for (int32_t x = 0; x < 40; ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (CouleurQt(clGray).rgb() & 0xFFFFFF)) ++gris;
  EXPECT_GT(gris, 50);
  a.Dessin.ShowLines = false;
  const QImage sans = a.Peindre();
  EXPECT_NE(sans, image);
}

}  // namespace
}  // namespace orvane
