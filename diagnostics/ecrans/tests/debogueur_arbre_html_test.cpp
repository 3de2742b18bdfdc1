#include "diagnostics/ecrans/debogueur_arbre_html.h"

#include "diagnostics/ecrans/installation_diagnostics.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "tables/table_affichage_arbre.h"
#include "ui/html/document_html.h"
#include "ui/html/visionneuse_html.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/panneau/treeview_liste.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {
namespace {

constexpr auto kSource =
    u"<p>Un paragraphe</p>"
    u"<table><tr><td>cellule</td><th style=\"text-align: left;\">titre</th></tr></table>"
    u"<p>fin <b title=\"a &lt; b\">gras</b></p>";

// A document of the engine laid out as a viewer does it: measured, then
// painted, so that each node has its computed and its drawn rectangles.
class DocumentEssai {
 public:
  DocumentEssai() {
    QFont police(u"DejaVu Sans"_qs);
    police.setPointSize(10);
    document.SetHTMLString(QString::fromUtf16(kSource));
    document.SetDefaultFont(police);
    const QRect zone(0, 0, 400, kHauteurMesureMaximale);
    document.Mesurer(zone, doCalcSize | doViewerMode);
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter peintre(&image);
    document.Draw(TCanvas(peintre), zone, doViewerMode);
  }
  // The first node of that tag, in source order.
  THtmlContent* Noeud(const QString& balise, int rang = 0) {
    for (THtmlContent* n : document.FlatChildNodes())
      if (n->TypeToString() == balise && rang-- == 0) return n;
    return nullptr;
  }

  THtmlDocument document;
};

// The debugger over a document, with what it asks of the viewer noted.
class DebogueurEssai : public ::testing::Test {
 protected:
  void SetUp() override {
    TypeVueDebogueurHtml vue;
    vue.Document = [this] { return &doc_.document; };
    vue.Defilement = [this] { return defilement_; };
    vue.SetDefilement = [this](int32_t position) {
      defilement_ = position;
      ++defilements_;
    };
    vue.HauteurVisible = [] { return 50; };
    vue.Encadrer = [this](const THtmlContent* noeud) { encadres_.push_back(noeud); };
    debogueur_ = new TOvHtmlDebugger(nullptr, vue);
    debogueur_->resize(500, 400);
    debogueur_->show();
  }
  void TearDown() override { delete debogueur_.data(); }

  TOvTreeviewListe* Arbre() { return debogueur_->TVDebug(); }
  // The HTML nodes whose tree node carries the mark, in tree order.
  std::vector<const THtmlContent*> Marques() {
    std::vector<Cardinal> numeros = Arbre()->NumerosNoeuds();
    std::sort(numeros.begin(), numeros.end());
    std::vector<const THtmlContent*> marques;
    for (const Cardinal n : numeros) {
      const TypeTreeNode noeud = Arbre()->GetNoeud(n);
      const bool marque = noeud.Checked && noeud.CheckType == TypeNodeCheck::ncCheck;
      EXPECT_EQ(noeud.FontColor, marque ? 255 : 0) << n;
      if (!marque) {
        EXPECT_EQ(noeud.CheckType, TypeNodeCheck::ncNone) << n;
      }
      if (marque) marques.push_back(NoeudHtmlDe(noeud));
    }
    return marques;
  }
  const THtmlContent* Selectionne() {
    const Cardinal n = Arbre()->NoeudSelectionne();
    return n ? NoeudHtmlDe(Arbre()->GetNoeud(n)) : nullptr;
  }

  DocumentEssai doc_;
  QPointer<TOvHtmlDebugger> debogueur_;
  int32_t defilement_ = 0;
  int defilements_ = 0;
  std::vector<const THtmlContent*> encadres_;
};

// Every node of the document once, under a root that stands for the
// document, in child order; the captions in HTML, the first level unfolded.
TEST_F(DebogueurEssai, ArbreDuDocument) {
  debogueur_->LoadTree();
  EXPECT_EQ(Arbre()->NombreNoeuds(), static_cast<int32_t>(doc_.document.FlatChildNodes().size()) + 1);
  const Cardinal racine = Arbre()->PremierNoeud();
  const TypeTreeNode r = Arbre()->GetNoeud(racine);
  EXPECT_EQ(r.Caption, u"html"_qs);
  EXPECT_EQ(NoeudHtmlDe(r), &doc_.document);
  EXPECT_EQ(Arbre()->NombreLignes(), 1 + static_cast<int32_t>(doc_.document.ChildNodes().size()));

  // Each tree node's children are its HTML node's, in order.
  std::function<void(Cardinal, const THtmlContent&)> comparer = [&](Cardinal numero, const THtmlContent& html) {
    const std::vector<Cardinal> fils = Arbre()->GetListeFils(numero);
    ASSERT_EQ(fils.size(), html.ChildNodes().size()) << html.TypeToString().toStdString();
    for (size_t i = 0; i < fils.size(); ++i) {
      const TypeTreeNode noeud = Arbre()->GetNoeud(fils[i]);
      EXPECT_EQ(NoeudHtmlDe(noeud), html.ChildNodes()[i].get());
      EXPECT_TRUE(noeud.Caption.isEmpty());
      comparer(fils[i], *html.ChildNodes()[i]);
    }
  };
  comparer(racine, doc_.document);

  const TypeTreeNode td = Arbre()->GetNoeud(debogueur_->NoeudDe(doc_.Noeud(u"td"_qs)));
  ASSERT_TRUE(td.HtmlDocument);
  EXPECT_TRUE(td.HtmlDocument->HTMLString().startsWith(
      u"<span style=\"font-weight: bold; color: red; font-family: Courier New;\">td&nbsp;</span><span "_qs));
  EXPECT_TRUE(td.HtmlDocument->HTMLString().contains(u">&nbsp;F&nbsp;</span>"_qs));

  // Loaded again: the same tree, not a second one.
  debogueur_->LoadTree();
  EXPECT_EQ(Arbre()->NombreNoeuds(), static_cast<int32_t>(doc_.document.FlatChildNodes().size()) + 1);
}

// A node's text is shown as text in its caption, never as markup.
TEST(DebogueurArbreHtml, LibelleEchappeLeTexteDuNoeud) {
  THtmlDocument document;
  document.SetHTMLString(u"<p>&lt;b&gt;x &amp; y</p>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  const THtmlContent* texte = document.FlatChildNodes().back();
  ASSERT_TRUE(texte->DebugLine(false).contains(u"<b>x & y"_qs));
  const QString libelle = LibelleNoeudHtml(*texte);
  EXPECT_TRUE(libelle.endsWith(u"&lt;b&gt;x &amp; y"_qs)) << libelle.toStdString();
}

// Nodes moved or resized by hand after the layout: the search marks those
// the rules keep, and only them; the last one marked stays selected.
TEST(DebogueurArbreHtml, NoeudsMarques) {
  struct Cas {
    const char* nom;
    const char16_t* balise;
    int rang;
    std::function<void(THtmlContent&)> changer;
    bool marque;
  };
  const auto deplacer = [](int dx, int dy) { return [=](THtmlContent& n) { n.Rects[0].translate(dx, dy); }; };
  const auto agrandir = [](int dl, int dh) {
    return [=](THtmlContent& n) { n.Rects[0].setSize(n.Rects[0].size() + QSize(dl, dh)); };
  };
  // The texts: the first paragraph's (two words), the cell's, the heading
  // cell's, "fin " and the bold "gras".
  const std::vector<Cas> cas = {
      {"aucun changement", u"p", 0, [](THtmlContent&) {}, false},
      {"paragraphe descendu d'un pixel", u"p", 0, deplacer(0, 1), true},
      {"paragraphe décalé à gauche", u"p", 1, deplacer(-3, 0), true},
      {"paragraphe élargi", u"p", 0, agrandir(5, 0), true},
      {"paragraphe rétréci en hauteur", u"p", 0, agrandir(0, -2), true},
      {"cellule élargie", u"td", 0, agrandir(7, 0), false},
      {"cellule d'en-tête élargie", u"th", 0, agrandir(7, 0), false},
      {"cellule déplacée", u"td", 0, deplacer(4, 4), false},
      {"cellule plus haute", u"td", 0, agrandir(0, 3), true},
      {"cellule d'en-tête plus large et plus haute", u"th", 0, agrandir(2, 3), true},
      {"texte d'une cellule élargi", u"txt", 1, agrandir(7, 0), true},
      {"texte en gras déplacé", u"txt", 4, deplacer(1, 0), true},
      {"ligne du tableau élargie", u"tr", 0, agrandir(9, 0), true},
      {"second mot décalé", u"txt", 0, [](THtmlContent& n) { n.Rects[1].translate(2, 0); }, true},
      {"rectangle calculé de plus que les dessinés", u"txt", 0,
       [](THtmlContent& n) {
         n.Rects.pop_back();
         n.CalcRects.back().translate(0, 40);
       },
       false},
      {"aucun rectangle dessiné", u"p", 0, [](THtmlContent& n) { n.Rects.clear(); }, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    DocumentEssai doc;
    THtmlContent* noeud = doc.Noeud(QString::fromUtf16(c.balise), c.rang);
    ASSERT_NE(noeud, nullptr);
    ASSERT_FALSE(noeud->CalcRects.empty());
    ASSERT_GE(noeud->Rects.size(), noeud->CalcRects.size());
    for (size_t i = 0; i < noeud->CalcRects.size(); ++i)
      ASSERT_EQ(noeud->Rects[i], noeud->CalcRects[i]) << "measured and painted alike";
    c.changer(*noeud);
    TypeVueDebogueurHtml vue;
    vue.Document = [&doc] { return &doc.document; };
    TOvHtmlDebugger debogueur(nullptr, vue);
    debogueur.LoadTree();
    debogueur.BoutonDivergences()->click();
    std::vector<Cardinal> numeros = debogueur.TVDebug()->NumerosNoeuds();
    std::vector<const THtmlContent*> marques;
    for (const Cardinal n : numeros) {
      const TypeTreeNode t = debogueur.TVDebug()->GetNoeud(n);
      if (t.Checked && t.CheckType == TypeNodeCheck::ncCheck && t.FontColor == 255) marques.push_back(NoeudHtmlDe(t));
    }
    EXPECT_EQ(marques, c.marque ? std::vector<const THtmlContent*>{noeud} : std::vector<const THtmlContent*>{});
    const Cardinal selectionne = debogueur.TVDebug()->NoeudSelectionne();
    if (c.marque)
      EXPECT_EQ(selectionne, debogueur.NoeudDe(noeud));
    else
      EXPECT_EQ(selectionne, 0u);
  }
}

// Several nodes marked in tree order, the last one selected with its
// details; a node set right again loses its mark at the next search.
TEST_F(DebogueurEssai, MarquesSuccessivesEtEffacees) {
  THtmlContent* p = doc_.Noeud(u"p"_qs);
  THtmlContent* b = doc_.Noeud(u"txt"_qs, 4);
  const QRect avant = p->Rects[0];
  p->Rects[0].translate(0, 1);
  b->Rects[0].setWidth(b->Rects[0].width() + 4);
  debogueur_->LoadTree();
  Arbre()->SelectionnerNoeud(Arbre()->PremierNoeud());
  debogueur_->RechercherDivergences();
  EXPECT_EQ(Marques(), (std::vector<const THtmlContent*>{p, b}));
  EXPECT_EQ(Selectionne(), b);
  EXPECT_TRUE(debogueur_->Memo()->toPlainText().contains(u"Calc rect ["_qs));
  EXPECT_TRUE(Arbre()->NumeroEnLigne(debogueur_->NoeudDe(p)) > 0) << "its ancestors unfolded";

  p->Rects[0] = avant;
  debogueur_->RechercherDivergences();
  EXPECT_EQ(Marques(), (std::vector<const THtmlContent*>{b}));
}

// The selected node's details: its debug line and style, then each pair of
// rectangles that differ; the viewer scrolled to it and the node outlined.
TEST_F(DebogueurEssai, SelectionDetailsEtVisionneuse) {
  THtmlContent* td = doc_.Noeud(u"td"_qs);
  const QRect calcule = td->CalcRects[0];
  td->Rects[0] = QRect(calcule.x() + 2, calcule.y(), calcule.width() + 10, calcule.height());
  debogueur_->LoadTree();
  defilement_ = 500;
  Arbre()->SelectionnerNoeud(debogueur_->NoeudDe(td));
  const QStringList lignes = debogueur_->Memo()->toPlainText().split(u'\n');
  ASSERT_GE(lignes.size(), 3);
  EXPECT_TRUE(lignes.contains(td->InfosToString()));
  EXPECT_TRUE(lignes.first().startsWith(u"<html>"_qs)) << "the ancestors first";
  const QRect& d = td->Rects[0];
  EXPECT_EQ(lignes.mid(lignes.size() - 2), (QStringList{u"Calc rect [%1,%2,%3,%4] %5x%6"_qs.arg(calcule.x())
                                                            .arg(calcule.y())
                                                            .arg(calcule.x() + calcule.width())
                                                            .arg(calcule.y() + calcule.height())
                                                            .arg(calcule.width())
                                                            .arg(calcule.height()),
                                                        u"Draw rect [%1,%2,%3,%4] %5x%6"_qs.arg(d.x())
                                                            .arg(d.y())
                                                            .arg(d.x() + d.width())
                                                            .arg(d.y() + d.height())
                                                            .arg(d.width())
                                                            .arg(d.height())}));
  EXPECT_EQ(defilement_, d.top() - 20);
  ASSERT_FALSE(encadres_.empty());
  EXPECT_EQ(encadres_.back(), td);

  // A node in sight: no scrolling; no rectangle differs: no pair.
  const THtmlContent* p = doc_.Noeud(u"p"_qs);
  defilement_ = p->Rects[0].top();
  defilements_ = 0;
  Arbre()->SelectionnerNoeud(debogueur_->NoeudDe(p));
  EXPECT_EQ(defilements_, 0);
  EXPECT_FALSE(debogueur_->Memo()->toPlainText().contains(u"Calc rect"_qs));
  EXPECT_EQ(encadres_.back(), p);
}

// Where the viewer goes for a node: 20 pixels above its first drawn
// rectangle when that lies outside the shown part; an inline without any
// by its zone; a block without any nowhere.
TEST(DebogueurArbreHtml, DefilementVersUnNoeud) {
  THtmlDocument document;
  document.SetHTMLString(u"<p>un <b>deux</b></p>"_qs);
  ASSERT_TRUE(document.PrepareDocument());
  THtmlContent* p = document.FlatChildNodes()[0];
  THtmlContent* b = document.FlatChildNodes()[2];
  THtmlContent* texteB = document.FlatChildNodes()[3];
  ASSERT_EQ(b->TypeToString(), u"b"_qs);
  struct Cas {
    const char* nom;
    THtmlContent* noeud;
    std::vector<QRect> rects;
    int32_t defilement;
    std::optional<int32_t> attendu;
  };
  const std::vector<Cas> cas = {
      {"au-dessous de la partie montrée", p, {QRect(0, 300, 50, 10)}, 0, 280},
      {"au-dessus", p, {QRect(0, 30, 50, 10)}, 100, 10},
      {"en haut de la partie montrée", p, {QRect(0, 100, 50, 10)}, 100, std::nullopt},
      {"dans la partie montrée", p, {QRect(0, 149, 50, 10)}, 100, std::nullopt},
      {"juste après", p, {QRect(0, 150, 50, 10)}, 100, 130},
      {"le premier rectangle compte", p, {QRect(0, 120, 50, 10), QRect(0, 900, 50, 10)}, 100, std::nullopt},
      {"bloc sans rectangle", p, {}, 100, std::nullopt},
      {"inline sans rectangle, par sa zone", b, {}, 0, 380},
  };
  texteB->Rects = {QRect(10, 400, 30, 12)};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.noeud->Rects = c.rects;
    EXPECT_EQ(DefilementVersNoeud(*c.noeud, c.defilement, 50), c.attendu);
  }
}

// Hovering in the viewer selects the node's line and leaves the details,
// the scrolling and the outline alone; an unknown node changes nothing.
TEST_F(DebogueurEssai, SelectContentSansDetails) {
  debogueur_->LoadTree();
  const THtmlContent* p = doc_.Noeud(u"p"_qs);
  Arbre()->SelectionnerNoeud(debogueur_->NoeudDe(p));
  const QString details = debogueur_->Memo()->toPlainText();
  const size_t encadres = encadres_.size();
  defilement_ = 10000;
  defilements_ = 0;

  const THtmlContent* b = doc_.Noeud(u"b"_qs);
  debogueur_->SelectContent(b);
  EXPECT_EQ(Selectionne(), b);
  EXPECT_EQ(Arbre()->GetNoeudsSelectionnes().size(), 1u);
  EXPECT_EQ(debogueur_->Memo()->toPlainText(), details);
  EXPECT_EQ(defilements_, 0);
  EXPECT_EQ(encadres_.size(), encadres);

  THtmlDocument autre;
  autre.SetHTMLString(u"<p>x</p>"_qs);
  ASSERT_TRUE(autre.PrepareDocument());
  debogueur_->SelectContent(autre.FlatChildNodes()[0]);
  debogueur_->SelectContent(nullptr);
  EXPECT_EQ(Selectionne(), b);

  // The selection's handling is back for the user's next choice.
  Arbre()->SelectionnerNoeud(debogueur_->NoeudDe(p));
  EXPECT_EQ(encadres_.size(), encadres + 1);
}

// The marks are the search's: a click on a box or Space changes none.
TEST_F(DebogueurEssai, CasesNonModifiables) {
  THtmlContent* p = doc_.Noeud(u"p"_qs);
  p->Rects[0].translate(0, 1);
  debogueur_->LoadTree();
  debogueur_->RechercherDivergences();
  const Cardinal n = debogueur_->NoeudDe(p);
  ASSERT_TRUE(Arbre()->GetNoeud(n).Checked);
  QCoreApplication::processEvents();

  TypeInfoCumul cumul;
  Arbre()->Table()->GetInfosCumul(n, cumul);
  const TVueGrille grille = Arbre()->Vue();
  const int32_t x = grille.LargeurIndentationCumul(cumul) + 8;
  const QRect ligne = grille.CellRect(0, grille.RowDeLigne(Arbre()->NumeroEnLigne(n)), true);
  TypeTreeNode sous;
  ASSERT_EQ(Arbre()->NoeudAuPoint(x, ligne.center().y(), sous), n);
  Arbre()->DoMouseUp(Qt::LeftButton, 0, x, ligne.center().y());
  EXPECT_TRUE(Arbre()->GetNoeud(n).Checked);

  Arbre()->SelectionnerNoeud(n);
  QKeyEvent espace(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_qs);
  QCoreApplication::sendEvent(Arbre()->Vue().Widget(), &espace);
  EXPECT_TRUE(Arbre()->GetNoeud(n).Checked);
  EXPECT_EQ(Marques(), (std::vector<const THtmlContent*>{p}));
}

// A node's title joins its hint, escaped.
TEST_F(DebogueurEssai, HintAvecTitre) {
  debogueur_->LoadTree();
  const auto hint = [&](const THtmlContent* html) {
    const Cardinal n = debogueur_->NoeudDe(html);
    QString texte = u"libellé"_qs;
    Arbre()->OnNodeAccederHint()(Arbre(), n, Arbre()->GetNoeud(n), texte);
    return texte;
  };
  EXPECT_EQ(hint(doc_.Noeud(u"b"_qs)), u"libellé<div>Title: a &lt; b</div>"_qs);
  EXPECT_EQ(hint(doc_.Noeud(u"p"_qs)), u"libellé"_qs);
}

// The factory in the registry: a debugger owned by the viewer's window,
// a component its interface does not free, loaded from the viewer's
// source.
TEST(DebogueurArbreHtml, FabriqueInstallee) {
  InstallerDiagnostics();
  InstallerDiagnostics();
  IPtr<IInstanciateurTVDebugger> fabrique;
  ASSERT_TRUE(TSingletonDictionnaireExtensions::TryGetExtension(fabrique) && fabrique);

  QWidget fenetre;
  auto* visionneuse = new TOvHTMLViewer(&fenetre);
  fenetre.resize(400, 300);
  visionneuse->resize(400, 300);
  visionneuse->LoadHTMLString(u"<p>un <b>deux</b></p><p>trois</p>"_qs);
  QPointer<QWidget> fiche;
  {
    const IPtr<IHtmlTVDebugger> debogueur = fabrique->Creer(visionneuse);
    ASSERT_TRUE(debogueur);
    fiche = debogueur->GetForm();
    ASSERT_TRUE(fiche);
    EXPECT_EQ(fiche->parentWidget(), &fenetre);
    EXPECT_TRUE(fiche->isWindow());
    debogueur->LoadTree();
  }
  ASSERT_TRUE(fiche) << "the interface released, the window stays";
  auto* html = dynamic_cast<TOvHtmlDebugger*>(fiche.data());
  ASSERT_NE(html, nullptr);
  EXPECT_EQ(html->TVDebug()->NombreNoeuds(), 7) << "html, p, text, b, text, p, text";
  fiche->close();
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fiche) << "closed, it frees itself";
}

// "Voir debugger" of a viewer with the installed factory: the window shows
// the viewer's tree; closed by the user it is freed and the viewer forgets
// it; unticked, the viewer frees it.
TEST(DebogueurArbreHtml, OuvertEtFermeDepuisLaVisionneuse) {
  InstallerDiagnostics();
  QWidget fenetre;
  auto* visionneuse = new TOvHTMLViewer(&fenetre);
  fenetre.resize(400, 300);
  visionneuse->resize(400, 300);
  visionneuse->LoadHTMLString(u"<p>un</p>"_qs);

  visionneuse->BasculerDebogueur(true);
  ASSERT_NE(visionneuse->Debogueur(), nullptr);
  QPointer<QWidget> fiche = visionneuse->Debogueur()->GetForm();
  ASSERT_TRUE(fiche);
  EXPECT_TRUE(fiche->isVisible());
  EXPECT_EQ(dynamic_cast<TOvHtmlDebugger*>(fiche.data())->TVDebug()->NombreNoeuds(), 3);
  fiche->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(fiche);
  EXPECT_EQ(visionneuse->Debogueur(), nullptr);

  visionneuse->BasculerDebogueur(true);
  ASSERT_NE(visionneuse->Debogueur(), nullptr);
  fiche = visionneuse->Debogueur()->GetForm();
  visionneuse->BasculerDebogueur(false);
  EXPECT_FALSE(fiche);
  EXPECT_EQ(visionneuse->Debogueur(), nullptr);
}

}  // namespace
}  // namespace orvane
