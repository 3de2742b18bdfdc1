/*
 * Exercises the widget spy window against small windows built by the tests, mostly by calling its
 * accessors and handlers directly instead of moving the mouse. A TInstanciateurF11 is made from
 * parameters and a screen point, Preparer gives its window, and the tests call RefreshTree before
 * they look up nodes. TFenetreEssai supplies the inspected widgets, and TEspionEssai adds a label,
 * a grid and a prepared spy. Tests then select nodes, refresh the views, and compare the tree, the
 * fields and the HTML with the state of the widgets themselves.
 */
#include "diagnostics/ecrans/espion_structure.h"

#include "application/services/services_diagnostics.h"
#include "diagnostics/ecrans/etat_controles.h"
#include "diagnostics/ecrans/installation_diagnostics.h"
#include "tables/table_affichage_arbre.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/panneau/treeview_liste.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/edit.h"
#include "ui/controls/spin_edit.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "foundation/base/format.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace orvane {
namespace {

// A shown window of known widgets:
//   Fenetre
//   ├─ Conteneur (its only child client-aligned: Client)
//   ├─ Cache (hidden) └─ SousCache
//   ├─ Deborde (one pixel out of the window)
//   ├─ (unnamed)
//   └─ Titre (title panel) └─ Delegue (not placed by it, out of it)
struct TFenetreEssai {
  // Held by value and parent, directly or not, of the widgets below. Qt deletes them with it, so
  // the raw pointers are valid for as long as this object lives.
  QWidget fenetre;
  QWidget* conteneur;
  QWidget* client;
  QWidget* cache;
  QWidget* sousCache;
  QWidget* deborde;
  QWidget* sansNom;
  TOvPanelTitre* titre;
  QWidget* delegue;

  TFenetreEssai() {
    fenetre.setObjectName(u"Fenetre"_qs);
    fenetre.setGeometry(40, 40, 300, 200);
    conteneur = Widget(&fenetre, u"Conteneur"_qs, {0, 0, 100, 50});
    client = Widget(conteneur, u"Client"_qs, {0, 0, 100, 50});
    SetAlign(client, alClient);
    cache = Widget(&fenetre, u"Cache"_qs, {0, 60, 50, 50});
    sousCache = Widget(cache, u"SousCache"_qs, {0, 0, 10, 10});
    // The right edge falls at 251 + 50 = 301 in a window 300 wide, the smallest overflow that can
    // count as masked.
    deborde = Widget(&fenetre, u"Deborde"_qs, {251, 100, 50, 50});
    sansNom = Widget(&fenetre, QString(), {120, 0, 20, 20});
    titre = new TOvPanelTitre(&fenetre);
    titre->setObjectName(u"Titre"_qs);
    titre->setGeometry(150, 0, 100, 40);
    // Ends at 90 + 20 = 110 in a panel 100 wide, so this widget is masked as well as delegated.
    delegue = Widget(titre, u"Delegue"_qs, {90, 0, 20, 20});
    fenetre.show();
    // Hiding Cache alone takes SousCache off the screen too, so both count as invisible although
    // only one was hidden.
    cache->hide();
    // Lets Qt handle the show and hide events before a test reads positions or visibility.
    QCoreApplication::processEvents();
  }
  // The parent owns the result. Widgets made before the window is shown appear with it; one added
  // later needs its own show(). An empty name leaves the widget unnamed.
  static QWidget* Widget(QWidget* parent, const QString& nom, const QRect& geometrie) {
    auto* w = new QWidget(parent);
    w->setObjectName(nom);
    w->setGeometry(geometrie);
    return w;
  }
};

QString Caption(TFicheEspionStructureF11* fiche, const QWidget* controle) {
  // Node 0 means that the widget has no node. The null string returned then compares equal to an
  // empty one, which is how the tables below state that a widget must not be listed.
  const Cardinal noeud = fiche->NoeudDeControle(controle);
  return noeud == 0 ? QString() : fiche->TVControls()->GetNoeud(noeud).Caption;
}

QString SansStatistiques(QString caption) {
  // Removes a branch suffix such as " [ 6 - 1/3 ]". The pattern is anchored at the end and wants
  // digits, so "[PAS DE NOM]" stays.
  return caption.remove(QRegularExpression(u" \\[ \\d+ - \\d+/\\d+ \\]$"_qs));
}

// The captions, markers and colours of the tree, invisibles hidden then shown.
TEST(EspionStructure, ArbreDesControles) {
  TFenetreEssai f;
  const TColor rouge = CouleurRouge(false);
  for (const bool invisibles : {false, true}) {
    SCOPED_TRACE(invisibles ? "invisibles montrés" : "invisibles masqués");
    TypeParametresF11 parametres;
    parametres.Reset();
    parametres.ShowInvisibles = invisibles;
    // The point (5, 5) lies inside both Conteneur and Client, which have the same bounds; the spy
    // must settle on the inner one.
    TInstanciateurF11 espion(parametres, f.client->mapToGlobal(QPoint(5, 5)));
    ASSERT_EQ(espion.FCtrlCurseur, f.client);
    TFicheEspionStructureF11* fiche = espion.Preparer();
    fiche->RefreshTree();
    EXPECT_NE(fiche->NoeudCurseur(), 0u);

    struct Cas {
      const QWidget* controle;
      QString caption;
      std::vector<int32_t> marqueurs;
    };
    // An empty caption means that no node is expected. Markers are compared in order, so for
    // Delegue the masked marker comes before the delegate one. Hidden widgets carry no marker and
    // are told apart by their prefix and red font.
    const std::vector<Cas> cas = {
        {&f.fenetre, u"Fenetre: QWidget"_qs, {kMarqueurFiche}},
        {f.conteneur, u"Conteneur: QWidget"_qs, {kMarqueurClientUnique}},
        {f.client, u"Client: QWidget"_qs, {}},
        {f.deborde, u"MASQUE - Deborde: QWidget"_qs, {kMarqueurMasque}},
        {f.sansNom, u"[PAS DE NOM]: QWidget"_qs, {}},
        {f.delegue, u"DELEGATE - MASQUE - Delegue: QWidget"_qs, {kMarqueurMasque, kMarqueurDelegue}},
        {f.cache, invisibles ? u"INVISIBLE - Cache: QWidget"_qs : QString(), {}},
        {f.sousCache, invisibles ? u"INVISIBLE - SousCache: QWidget"_qs : QString(), {}},
    };
    for (const Cas& c : cas) {
      SCOPED_TRACE(c.controle->objectName().toStdString());
      EXPECT_EQ(SansStatistiques(Caption(fiche, c.controle)), c.caption);
      // Widgets left out of the tree have no markers or colour to compare.
      if (const Cardinal noeud = fiche->NoeudDeControle(c.controle)) {
        const TypeTreeNode n = fiche->TVControls()->GetNoeud(noeud);
        EXPECT_EQ(std::vector<int32_t>(n.LeftImageIndex.begin(), n.LeftImageIndex.end()), c.marqueurs);
        if (c.caption.contains(u"MASQUE"_qs) || c.caption.startsWith(u"INVISIBLE"_qs)) {
          EXPECT_EQ(n.FontColor, rouge);
        }
      }
    }
    // The branch figures: descendants, level and deepest level; none on a leaf.
    const TypeTreeNode racine = fiche->TVControls()->GetNoeud(fiche->NoeudDeControle(&f.fenetre));
    // The test window holds nine widgets, itself included, and loses Cache and SousCache when
    // invisibles are hidden. The root's figure counts descendants only, hence total - 1 below: 8
    // or 6.
    const int32_t total = invisibles ? 9 : 7;
    EXPECT_TRUE(racine.Caption.endsWith(u" [ %1 - %2/%3 ]"_qs.arg(total - 1).arg(racine.Level).arg(fiche->NiveauMax())))
        << racine.Caption.toStdString();
    EXPECT_EQ(racine.Numeros.size(), 3u);
    // Compared without SansStatistiques, so a suffix on a leaf would fail.
    EXPECT_EQ(Caption(fiche, f.client), u"Client: QWidget"_qs);
    EXPECT_TRUE(fiche->HintNoeud(fiche->NoeudDeControle(f.client)).isEmpty());
    EXPECT_EQ(fiche->BoutonArbre(bePlusProfond)->toolTip(),
              u"Afficher le noeud le plus profond dans l'arbre [%1]"_qs.arg(fiche->NiveauMax()));
    EXPECT_TRUE(fiche->LblInfos()->text().startsWith(u" RAM: "_qs));
  }
}

// Random windows: every widget's caption, branch figures and lone-client
// marker are those worked out widget by widget from the plain routines
// (listed, masked, GetSingleClientChild), invisibles hidden and shown.
TEST(EspionStructure, ArbreAleatoireCommeLesRoutinesSimples) {
  for (const uint32_t graine : {1u, 2u, 3u}) {
    SCOPED_TRACE(graine);
    // The sequence of mt19937 is fixed by its seed, so a failing seed can be replayed. Adding or
    // removing a draw changes everything built after it.
    std::mt19937 aleatoire(graine);
    QWidget fenetre;
    fenetre.setObjectName(u"Fenetre"_qs);
    fenetre.setGeometry(40, 40, 300, 200);
    std::vector<QWidget*> widgets{&fenetre};
    for (int32_t i = 0; i < 60; ++i) {
      // The window is in the list from the start, so there is always a parent to draw. Drawing
      // among all widgets made so far gives branches of varied depth.
      QWidget* parent = widgets[aleatoire() % widgets.size()];
      auto* w = new QWidget(parent);
      if (aleatoire() % 4 != 0) w->setObjectName(u"W%1"_qs.arg(i));
      // Now and then past its parent's edge.
      w->setGeometry(static_cast<int>(aleatoire() % 20), static_cast<int>(aleatoire() % 20),
                     static_cast<int>(20 + aleatoire() % 90), static_cast<int>(20 + aleatoire() % 90));
      // Client alignment on about a third of the widgets gives the lone-client marker cases to
      // find as well as cases to leave alone.
      if (aleatoire() % 3 == 0) SetAlign(w, alClient);
      widgets.push_back(w);
    }
    fenetre.show();
    // Starts at 1 so that the window itself stays shown.
    for (size_t i = 1; i < widgets.size(); ++i)
      if (aleatoire() % 6 == 0) widgets[i]->hide();
    QCoreApplication::processEvents();
    for (const bool invisibles : {false, true}) {
      SCOPED_TRACE(invisibles ? "invisibles montrés" : "invisibles masqués");
      TypeParametresF11 parametres;
      parametres.Reset();
      parametres.ShowInvisibles = invisibles;
      TInstanciateurF11 espion(parametres, fenetre.mapToGlobal(QPoint(1, 1)));
      TFicheEspionStructureF11* fiche = espion.Preparer();
      // The point (1, 1) may fall on a random child, so the window is given explicitly and the
      // expected levels can start from it.
      fiche->SetControles(&fenetre, nullptr);
      fiche->RefreshTree();
      // Descendants listed and deepest level of a listed widget's branch.
      const auto liste = [&](const QWidget* w) { return invisibles || EstControleAffiche(w); };
      const std::function<std::pair<int32_t, int32_t>(const QWidget*, int32_t)> branche = [&](const QWidget* w,
                                                                                              int32_t niveau) {
        // The pair is the number of listed descendants and the deepest level. A leaf at level 2
        // gives {0, 2}; a window at level 1 holding just that leaf gives {1, 2}, written " [ 1 -
        // 1/2 ]".
        std::pair<int32_t, int32_t> b{0, niveau};
        for (const QWidget* enfant : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
          // An unlisted child drops its whole branch from both figures.
          if (!liste(enfant)) continue;
          const auto sous = branche(enfant, niveau + 1);
          // One for the child itself, plus the descendants it reports.
          b.first += 1 + sous.first;
          b.second = std::max(b.second, sous.second);
        }
        return b;
      };
      int32_t listes = 0;
      // Returns void because the ASSERT inside needs it; a failed ASSERT leaves this call only,
      // and the siblings are still checked. The nested traces spell out the path to the failing
      // widget.
      const std::function<void(const QWidget*, int32_t)> verifier = [&](const QWidget* w, int32_t niveau) {
        SCOPED_TRACE(w->objectName().toStdString());
        if (!liste(w)) {
          EXPECT_EQ(fiche->NoeudDeControle(w), 0u);
          // Stops without descending, as the widgets below an unlisted one are not counted either.
          return;
        }
        ++listes;
        const bool affiche = EstControleAffiche(w);
        // The prefixes exclude each other: a widget that is not shown is marked invisible and its
        // masking is not tested.
        QString attendu = !affiche ? u"INVISIBLE - "_qs : EstMasque(w) ? u"MASQUE - "_qs : QString();
        attendu += (w->objectName().isEmpty() ? u"[PAS DE NOM]"_qs : w->objectName()) + u": QWidget"_qs;
        const auto [descendants, plusProfond] = branche(w, niveau);
        if (descendants > 0) attendu += u" [ %1 - %2/%3 ]"_qs.arg(descendants).arg(niveau).arg(plusProfond);
        EXPECT_EQ(Caption(fiche, w), attendu);
        const Cardinal noeud = fiche->NoeudDeControle(w);
        ASSERT_NE(noeud, 0u);
        const TypeTreeNode n = fiche->TVControls()->GetNoeud(noeud);
        const bool marque = std::find(n.LeftImageIndex.begin(), n.LeftImageIndex.end(), kMarqueurClientUnique) !=
                            n.LeftImageIndex.end();
        // Checked in both directions: the marker must be there for a lone client child and absent
        // otherwise.
        EXPECT_EQ(marque, GetSingleClientChild(w) != nullptr);
        for (const QWidget* enfant : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          verifier(enfant, niveau + 1);
      };
      verifier(&fenetre, 1);
      // Catches what the walk cannot see, such as a node left over for an unlisted widget or one
      // widget listed twice.
      EXPECT_EQ(fiche->TVControls()->NombreNoeuds(), listes);
    }
  }
}

// The anomaly button selects the nodes with a marker other than the form's
// alone; the hints give the figures and the advice on a lone client child.
TEST(EspionStructure, AnomaliesEtHints) {
  TFenetreEssai f;
  TypeParametresF11 parametres;
  parametres.Reset();
  parametres.ShowInvisibles = false;
  TInstanciateurF11 espion(parametres, f.client->mapToGlobal(QPoint(5, 5)));
  TFicheEspionStructureF11* fiche = espion.Preparer();
  fiche->RefreshTree();
  fiche->SelectionnerAnomalies();
  std::vector<QWidget*> selection = fiche->GetSelectedControls();
  // Both lists are sorted by address, so the test fixes which widgets are selected and not their
  // order.
  std::sort(selection.begin(), selection.end());
  // Fenetre carries only the form marker and is left out. Conteneur has the lone client, Deborde
  // is masked, and Delegue is both masked and a delegate.
  std::vector<QWidget*> attendus = {f.conteneur, f.deborde, f.delegue};
  std::sort(attendus.begin(), attendus.end());
  EXPECT_EQ(selection, attendus);

  const QString hint = fiche->HintNoeud(fiche->NoeudDeControle(f.conteneur));
  EXPECT_TRUE(hint.contains(u"Nombre de fils directs"_qs));
  EXPECT_TRUE(hint.contains(u"Conteneur ne contient que Client aligné alClient"_qs));
  EXPECT_TRUE(hint.contains(u"supprimer soit <b>Conteneur</b>, soit <b>Client</b>"_qs));

  // A tree without anomaly says so.
  QWidget seule;
  // A window without children has nothing but the form's marker, which is not an anomaly.
  seule.setGeometry(10, 10, 50, 50);
  seule.show();
  QCoreApplication::processEvents();
  TInstanciateurF11 espionSeul(parametres, seule.mapToGlobal(QPoint(5, 5)));
  TFicheEspionStructureF11* ficheSeule = espionSeul.Preparer();
  ficheSeule->RefreshTree();
  QString message;
  // Made before the call below, which shows a message box and returns once it is closed.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    if (auto* boite = qobject_cast<QMessageBox*>(d)) message = boite->windowTitle() + u"|"_qs + boite->text();
    d->accept();
  });
  ficheSeule->SelectionnerAnomalies();
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(message, u"Suggestions|Aucun conseil disponible dans cet arbre"_qs);
  EXPECT_TRUE(ficheSeule->GetSelectedControls().empty());
}

// F11's spy through the installed maker: the window opens on the widget
// under the cursor, and the choices changed in it come back.
TEST(EspionStructure, OuvertureParLInstallation) {
  TFenetreEssai f;
  // The makers are shared by the whole program, so the previous ones are kept and put back once
  // the spy has closed.
  const TypeCreationsDiagnostics avant = CreationsDiagnostics();
  InstallerDiagnostics();
  ASSERT_TRUE(CreationsDiagnostics().EspionStructure);
  // The maker receives parameters but no point, so the position can only come from the real
  // cursor.
  QCursor::setPos(f.client->mapToGlobal(QPoint(5, 5)));
  TypeParametresF11 parametres;
  parametres.Reset();
  QString titre;
  QWidget* selection = nullptr;
  test::TPiloteDialogue pilote([&](QDialog* d) {
    auto* fiche = dynamic_cast<TFicheEspionStructureF11*>(d);
    if (!fiche) return;
    titre = fiche->windowTitle();
    // Runs the pending events first, so that the selection is read once the opened window has
    // settled.
    QCoreApplication::processEvents();
    selection = fiche->GetSelectedControl();
    // One click must bring ShowInvisibles to false in the caller's own parameters, which is
    // checked after the window has closed.
    fiche->BoutonArbre(beInvisibles)->click();
    d->close();
  });
  CreationsDiagnostics().EspionStructure(parametres);
  InstallerCreationsDiagnostics(avant);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Emplacement contrôle sous le curseur"_qs);
  // Some platforms ignore setPos, and another window may lie on top, so the selection is compared
  // only when Qt itself finds Client at that point.
  if (QApplication::widgetAt(f.client->mapToGlobal(QPoint(5, 5))) == f.client) {
    EXPECT_EQ(selection, f.client);
  }
  EXPECT_FALSE(parametres.ShowInvisibles);
}

// The spy over the test window, its tree built, with a label and a grid
// added to the window; the views chosen by the test.
struct TEspionEssai {
  // Declared first and therefore destroyed last, so the spy is gone before the widgets it
  // inspects.
  TFenetreEssai f;
  TOvLabel* libelle;
  TOrvaneListe* grille;
  TypeParametresF11 parametres;
  std::unique_ptr<TInstanciateurF11> espion;
  TFicheEspionStructureF11* fiche;

  TEspionEssai() {
    libelle = new TOvLabel(&f.fenetre);
    libelle->setObjectName(u"Libelle"_qs);
    libelle->setGeometry(0, 150, 60, 20);
    // Needed because the window was already shown when the label was added; the same goes for the
    // grid.
    libelle->show();
    grille = new TOrvaneListe(&f.fenetre);
    grille->setObjectName(u"Grille"_qs);
    grille->setGeometry(60, 120, 80, 60);
    grille->show();
    QCoreApplication::processEvents();
    // Starts from the default parameters with the views switched off, so a test sees only what it
    // ticks itself.
    parametres.Reset();
    parametres.ShowInvisibles = false;
    parametres.ShowPictures = false;
    parametres.ShowEfficiency = false;
    parametres.CheckBoxDebugState = {};
    // Made after the label and the grid, so the tree built below includes them.
    espion = std::make_unique<TInstanciateurF11>(parametres, f.client->mapToGlobal(QPoint(5, 5)));
    fiche = espion->Preparer();
    fiche->RefreshTree();
  }
  Cardinal Noeud(const QWidget* controle) const { return fiche->NoeudDeControle(controle); }
  // Exactly these widgets' lines selected, then the view refreshed.
  void Selectionner(const std::vector<const QWidget*>& controles) {
    std::vector<Cardinal> noeuds;
    // Nodes are looked up at each call, so this still works after a RefreshTree. A widget must be
    // listed in the tree, otherwise its number is 0.
    for (const QWidget* c : controles) noeuds.push_back(Noeud(c));
    fiche->TVControls()->SelectionnerNoeuds(noeuds);
    // Both refreshes are called outright, so the fields and the debug text are up to date when
    // this returns.
    fiche->RefreshControlInfos();
    fiche->RefreshInfosDebug();
  }
};

bool ContientLigne(const std::vector<TypeLigneInfo>& lignes, const QString& texte, bool anomalie) {
  // Compares the text and the anomaly flag together; the right text with the other flag is not a
  // match.
  return std::find(lignes.begin(), lignes.end(), TypeLigneInfo{texte, anomalie}) != lignes.end();
}

// Selecting a node fills the identity fields, the option controls and the
// property lines; HVLog shows them two a row with the anomalies in red.
TEST(EspionStructure, VueDuControleSelectionne) {
  TEspionEssai e;
  e.Selectionner({e.f.client});
  TFicheEspionStructureF11& fiche = *e.fiche;
  EXPECT_EQ(fiche.EdName()->text(), u"Client"_qs);
  EXPECT_EQ(fiche.EdOwner()->text(), u"Conteneur :QWidget"_qs);
  EXPECT_EQ(fiche.EdClassName()->text(), u"QWidget"_qs);
  EXPECT_EQ(fiche.EdCaption()->TexteIndicatif(), u"<pas de caption défini>"_qs);
  // For an aligned widget the anchors line is expected to say that the alignment rules, without
  // being flagged as an anomaly.
  EXPECT_TRUE(ContientLigne(fiche.InfoLines(), LigneInfo(u"Anchors"_qs, u"Align"_qs), false));
  EXPECT_EQ(fiche.HtmlLog(), LignesInfosEnHTML(fiche.InfoLines()));

  e.Selectionner({e.f.conteneur});
  // The same widget that gets the lone-client marker in the tree; here the line must be flagged,
  // which is what turns it red in the HTML.
  EXPECT_TRUE(ContientLigne(fiche.InfoLines(), u"Contrôle seul AlClient"_qs, true));
  EXPECT_TRUE(fiche.HtmlLog().contains(u"color: red;\">Contrôle seul AlClient</td>"_qs))
      << fiche.HtmlLog().toStdString();

  e.Selectionner({e.libelle});
  EXPECT_EQ(fiche.EdClassName()->text(), u"QLabel > QFrame"_qs);
  // The window has no parent, so its owner field must read nil.
  e.Selectionner({&e.f.fenetre});
  EXPECT_EQ(fiche.EdOwner()->text(), u"nil"_qs);
  // The caption field edits the caption, the hint or the name.
  e.Selectionner({e.libelle});
  e.libelle->SetCaption(u"Texte"_qs);
  fiche.CBChangeString()->setCurrentIndex(teCaption);
  // The caption was changed on the widget directly, and choosing an index that is already current
  // emits no signal, so the field is reloaded explicitly.
  fiche.LoadEditedString();
  EXPECT_EQ(fiche.EdCaption()->text(), u"Texte"_qs);
  fiche.EdCaption()->setText(u"Nouveau"_qs);
  // Writes the field to whichever string CBChangeString points at, here the caption.
  fiche.AppliquerTexte();
  EXPECT_EQ(e.libelle->Caption(), u"Nouveau"_qs);
  fiche.CBChangeString()->setCurrentIndex(teName);
  // No explicit reload this time: changing the choice must load the new string by itself.
  EXPECT_EQ(fiche.EdCaption()->text(), u"Libelle"_qs);
  EXPECT_EQ(fiche.EdCaption()->TexteIndicatif(), u"[PAS DE NOM]"_qs);
  fiche.CBChangeString()->setCurrentIndex(teHint);
  EXPECT_EQ(fiche.EdCaption()->TexteIndicatif(), u"<pas de hint défini>"_qs);
}

// The overlay frames the selected control but never covers the spy's own
// window: over the control, beside it, or wholly under it (then hidden).
TEST(EspionStructure, LeCadreLaisseLaFicheDeLEspionVisible) {
  TEspionEssai e;
  TFicheEspionStructureF11& fiche = *e.fiche;
  fiche.show();
  e.f.fenetre.show();
  QCoreApplication::processEvents();
  // Taken in screen coordinates, as the spy is a separate window and is placed relative to this
  // rectangle.
  const QRect cible(e.f.client->mapToGlobal(QPoint(0, 0)), e.f.client->size());
  const struct {
    const char* nom;
    QPoint coin;  // the spy's top left, relative to the control's
  } cas[] = {
      {"à l'écart", {cible.width() + 200, 0}},
      {"à cheval", {cible.width() / 2, cible.height() / 2}},
      {"par-dessus", {-50, -50}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    fiche.move(cible.topLeft() + c.coin);
    // Makes the spy at least 200 by 150 for a control of 100 by 50. Placed at (-50, -50) from the
    // control's corner, it reaches at least (150, 100) and so covers the control entirely.
    fiche.resize(std::max(fiche.width(), cible.width() + 100), std::max(fiche.height(), cible.height() + 100));
    // Selecting after the move makes the frame be worked out against the spy's new position.
    e.Selectionner({e.f.client});
    TWCtrlFrameRect* cadre = e.espion->Cadre();
    ASSERT_NE(cadre, nullptr);
    // A hidden frame is accepted only where the spy covers the whole control; in the other two
    // positions it must be visible.
    if (!cadre->isVisible()) {
      EXPECT_STREQ(c.nom, "par-dessus");
      continue;
    }
    // An empty mask in Qt means an unmasked widget, so the whole rectangle counts. The region is
    // in the frame's own coordinates and is shifted before being compared with the spy's.
    const QRegion visible =
        (cadre->mask().isEmpty() ? QRegion(cadre->rect()) : cadre->mask()).translated(cadre->geometry().topLeft());
    // frameGeometry includes the title bar and borders, so these must stay uncovered too.
    EXPECT_FALSE(visible.intersects(fiche.frameGeometry()));
    EXPECT_FALSE(visible.isEmpty());
  }
}

// Each edit goes to every selected widget; the view shows the last selected line's.
TEST(EspionStructure, EditionsSurTouteLaSelection) {
  TEspionEssai e;
  QWidget* a = e.f.sansNom;
  QWidget* b = e.f.deborde;
  e.Selectionner({a, b});
  TFicheEspionStructureF11& fiche = *e.fiche;
  ASSERT_EQ(fiche.GetSelectedControls().size(), 2u);
  // The unnamed widget's line comes after Deborde's.
  EXPECT_EQ(fiche.EdName()->text(), u"[PAS DE NOM]"_qs);

  fiche.EditionBoite(ebLeft)->SetValue(5);
  fiche.EditionBoite(ebWidth)->SetValue(77);
  fiche.EditionBoite(ebMgLeft)->SetValue(9);
  // A single call follows three changed fields, yet the left edge, the width and the left margin
  // must all have reached both widgets.
  fiche.AppliquerBoite(ebWidth);
  for (QWidget* c : {a, b}) {
    EXPECT_EQ(c->x(), 5) << c->objectName().toStdString();
    EXPECT_EQ(c->width(), 77) << c->objectName().toStdString();
    EXPECT_EQ(Margins(c).Left, 9) << c->objectName().toStdString();
  }
  fiche.AppliquerTailleFont(14);
  fiche.AppliquerAlignement(alBottom);
  for (QWidget* c : {a, b}) {
    EXPECT_EQ(c->font().pointSize(), 14);
    EXPECT_EQ(Align(c), alBottom);
  }
  fiche.CaseOption(coShowHint)->click();
  fiche.CaseOption(coVisible)->click();
  // isHidden tells the widget's own state whatever its parents do, so it shows exactly what the
  // option wrote.
  EXPECT_TRUE(a->isHidden());
  EXPECT_TRUE(b->isHidden());
  EXPECT_FALSE(a->property("ShowHint").toBool());
  fiche.CaseOption(coVisible)->click();
  EXPECT_FALSE(a->isHidden());
  EXPECT_FALSE(b->isHidden());
  // A scroll area's bars, shown over one bar's extent, hidden over nothing.
  auto* zone = new QPlainTextEdit(&e.f.fenetre);
  zone->setGeometry(0, 0, 80, 60);
  zone->show();
  // The text area was added after the tree was built and has no node to select until it is
  // rebuilt.
  fiche.RefreshTree();
  e.Selectionner({zone});
  ASSERT_TRUE(fiche.CaseOption(coHScroll)->isEnabled());
  fiche.CaseOption(coHScroll)->click();
  EXPECT_EQ(zone->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(zone->horizontalScrollBar()->maximum(), fiche.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  fiche.CaseOption(coHScroll)->click();
  EXPECT_EQ(zone->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(zone->horizontalScrollBar()->maximum(), 0);
  // The style elements apply from the event loop; each node is then selected in turn.
  e.Selectionner({a, b});
  SetStyleElements(a, kStyleElementsComplet);
  SetStyleElements(b, kStyleElementsComplet);
  // The elements were set behind the spy's back, so the option boxes must be reloaded before one
  // of them is clicked.
  fiche.RefreshControlInfos();
  fiche.CaseOption(coSeFont)->click();
  // Still the full set: the click alone must change nothing until the events are processed.
  EXPECT_EQ(StyleElements(a), kStyleElementsComplet);
  QCoreApplication::processEvents();
  // The full set less the font element, on both widgets.
  for (QWidget* c : {a, b}) EXPECT_EQ(StyleElements(c), seClient | seBorder) << c->objectName().toStdString();
  // Applying the elements leaves a single widget selected, so the pair is selected again before
  // the next edits.
  EXPECT_EQ(fiche.GetSelectedControls(), std::vector<QWidget*>{a});
  e.Selectionner({a, b});
  fiche.AppliquerCouleurPolice(clRed);
  EXPECT_EQ(LireProprietesControle(a).CouleurPolice, clRed);
  fiche.AppliquerCouleur(clYellow);
  EXPECT_EQ(LireProprietesControle(b).Couleur, clYellow);
  // The widget still had seClient after the font click above, so the zero shows that choosing a
  // colour removed it.
  EXPECT_EQ(StyleElements(b) & seClient, 0) << "the skin no longer paints its background";
  EXPECT_EQ(fiche.EdName()->text(), u"[PAS DE NOM]"_qs);
}

// The alignment enables the bounds it leaves free, and AlignWithMargins
// with any alignment; the margins follow AlignWithMargins.
TEST(EspionStructure, AlignementEtChamps) {
  TEspionEssai e;
  struct Cas {
    TAlign align;
    // gaucheLargeur covers the left and width fields, hautHauteur the top and height fields. With
    // alTop, for example, left and width are disabled while top and height stay editable.
    bool gaucheLargeur, hautHauteur, avecMarges;
  };
  const Cas cas[] = {{alNone, true, true, false}, {alTop, false, true, true},   {alBottom, false, true, true},
                     {alLeft, true, false, true}, {alRight, true, false, true}, {alClient, false, false, true},
                     {alCustom, true, true, true}};
  QWidget* c = e.f.sansNom;
  e.Selectionner({c});
  TFicheEspionStructureF11& fiche = *e.fiche;
  for (const Cas& k : cas) {
    SCOPED_TRACE(static_cast<int>(k.align));
    fiche.AppliquerAlignement(k.align);
    // Compares the combo's index with the enum value itself, so the entries of CBAlign must keep
    // the order of TAlign.
    EXPECT_EQ(fiche.CBAlign()->currentIndex(), k.align);
    EXPECT_EQ(fiche.EditionBoite(ebLeft)->isEnabled(), k.gaucheLargeur);
    EXPECT_EQ(fiche.EditionBoite(ebWidth)->isEnabled(), k.gaucheLargeur);
    EXPECT_EQ(fiche.EditionBoite(ebTop)->isEnabled(), k.hautHauteur);
    EXPECT_EQ(fiche.EditionBoite(ebHeight)->isEnabled(), k.hautHauteur);
    EXPECT_EQ(fiche.CaseOption(coAlignWithMargins)->isEnabled(), k.avecMarges);
  }
  // The last row left alCustom in place: AlignWithMargins can be ticked but is not yet, so the
  // margin fields are still closed.
  EXPECT_FALSE(fiche.EditionBoite(ebMgTop)->isEnabled());
  fiche.CaseOption(coAlignWithMargins)->click();
  EXPECT_TRUE(AlignWithMargins(c));
  EXPECT_TRUE(fiche.EditionBoite(ebMgTop)->isEnabled());
  // A label has no padding of its own.
  e.Selectionner({e.libelle});
  EXPECT_FALSE(fiche.EditionBoite(ebPdLeft)->isEnabled());
  EXPECT_FALSE(fiche.CaseOption(coDoubleBuffered)->isEnabled());
}

// Alt on a view box leaves it alone ticked; the choices go to the parameters.
TEST(EspionStructure, AltClicSurUneCaseDesVues) {
  TEspionEssai e;
  TFicheEspionStructureF11& fiche = *e.fiche;
  for (TOvCheckBox* c : {fiche.CBEfficience(), fiche.CBInfos(dgErreur), fiche.CBInfos(dgInfos)})
    ChangerCocheSansClic(c, true);
  // The second argument stands for the Alt key. The image box is unticked beforehand, so the
  // handler has to tick it as well as untick the others.
  fiche.CBInfosDebugClick(fiche.CBImages(), true);
  EXPECT_TRUE(fiche.CBImages()->Checked());
  EXPECT_FALSE(fiche.CBEfficience()->Checked());
  for (int genre = dgErreur; genre <= dgInfos; ++genre)
    EXPECT_FALSE(fiche.CBInfos(static_cast<TypeDebugGenerique>(genre))->Checked()) << genre;
  // A reference to the live parameters, not a copy taken before the click.
  const TypeParametresF11& p = e.espion->FParams;
  EXPECT_TRUE(p.ShowPictures);
  EXPECT_FALSE(p.ShowEfficiency);
  // One entry per debug kind, all false.
  EXPECT_EQ(p.CheckBoxDebugState, (std::array<bool, 5>{}));
  // Without Alt the others stay as they are.
  ChangerCocheSansClic(fiche.CBInfos(dgInfosMenu), true);
  // The box is ticked just before because this call replaces the click and, without Alt, is only
  // expected to record the state.
  fiche.CBInfosDebugClick(fiche.CBInfos(dgInfosMenu), false);
  EXPECT_TRUE(fiche.CBImages()->Checked());
  EXPECT_TRUE(e.espion->FParams.CheckBoxDebugState[dgInfosMenu]);
}

// The debug views: statistics of the branch, the drawn resources, and the
// debug texts and commands of a drawn control of the toolkit (the grid).
TEST(EspionStructure, VuesDebug) {
  TEspionEssai e;
  TFicheEspionStructureF11& fiche = *e.fiche;
  // The expected titles go through the same format as the spy's, so the test does not depend on
  // their markup.
  const QString titreEfficience = Format(SEspionTitreSection, {u"Efficience"_qs});
  ChangerCocheSansClic(fiche.CBEfficience(), true);
  e.Selectionner({e.f.conteneur});
  // One entry with a count of 1, for Client: the selected widget is not counted in its own branch.
  EXPECT_EQ(fiche.HtmlDebug(), titreEfficience + EfficienceEnHTML({{u"QWidget"_qs, {1, 0}}}));
  // A label holds nothing: the title alone.
  e.Selectionner({e.libelle});
  EXPECT_EQ(fiche.HtmlDebug(), titreEfficience);
  EXPECT_TRUE(fiche.MenuDebug()->actions().isEmpty());

  // Every kind ticked: a section per entry of the grid's texts, in their order.
  ChangerCocheSansClic(fiche.CBEfficience(), false);
  ChangerCocheSansClic(fiche.CBImages(), true);
  for (int genre = dgErreur; genre <= dgInfos; ++genre)
    ChangerCocheSansClic(fiche.CBInfos(static_cast<TypeDebugGenerique>(genre)), true);
  e.Selectionner({e.grille});
  QString sections;
  // The expected text is built from a fresh set of entries asked of the grid itself, so nothing
  // here depends on what the grid chooses to report.
  const std::unique_ptr<TypeDicoDebug> dico = e.grille->GetInfosDebug();
  ASSERT_FALSE(dico->Entrees().empty());
  for (const auto& [genre, texte] : dico->Entrees())
    sections += Format(SEspionTitreSection, {LibelleDebugGenerique(genre)}) + texte;
  // The images section must come first and the debug texts last. What the images section contains
  // is not compared.
  EXPECT_TRUE(fiche.HtmlDebug().startsWith(Format(SEspionTitreSection, {u"Images"_qs})));
  EXPECT_TRUE(fiche.HtmlDebug().endsWith(sections)) << fiche.HtmlDebug().toStdString();
  // Its kind unticked, an entry is left out.
  const TypeDebugGenerique premier = dico->Entrees().begin()->first;
  ChangerCocheSansClic(fiche.CBInfos(premier), false);
  // ChangerCocheSansClic does not act as a click, so the view is refreshed by hand.
  fiche.RefreshInfosDebug();
  EXPECT_FALSE(fiche.HtmlDebug().contains(Format(SEspionTitreSection, {LibelleDebugGenerique(premier)})));
  // One item per command, in the list's order.
  const std::unique_ptr<TDbgCommandList> commandes = e.grille->GetCommandesDebug();
  const QList<QAction*> items = fiche.MenuDebug()->actions();
  // Guards the indexing below.
  ASSERT_EQ(static_cast<size_t>(items.size()), commandes->Count());
  for (size_t i = 0; i < commandes->Count(); ++i) EXPECT_EQ(items[static_cast<int>(i)]->text(), (*commandes)[i].Name);
  // Nothing ticked: nothing shown.
  for (int genre = dgErreur; genre <= dgInfos; ++genre)
    ChangerCocheSansClic(fiche.CBInfos(static_cast<TypeDebugGenerique>(genre)), false);
  ChangerCocheSansClic(fiche.CBImages(), false);
  fiche.RefreshInfosDebug();
  EXPECT_EQ(fiche.HtmlDebug(), QString());
}

// The export indents by four spaces a level; dragging and dropping moves a
// widget into another that may hold it.
TEST(EspionStructure, ExportEtGlisserDeposer) {
  TEspionEssai e;
  TFicheEspionStructureF11& fiche = *e.fiche;
  e.Selectionner({&e.f.fenetre});
  const QStringList lignes = fiche.LignesExport();
  // Guards the three indexed lines below.
  ASSERT_GE(lignes.size(), 3);
  EXPECT_TRUE(lignes[0].startsWith(u"Fenetre: QWidget"_qs)) << lignes[0].toStdString();
  EXPECT_TRUE(lignes[1].startsWith(u"    Conteneur: QWidget"_qs)) << lignes[1].toStdString();
  EXPECT_TRUE(lignes[2].startsWith(u"        Client: QWidget"_qs)) << lignes[2].toStdString();
  // The process number in the name keeps test runs going on at the same time from sharing the
  // file.
  const QString fichier = QDir::temp().filePath(u"export_espion_%1.txt"_qs.arg(QCoreApplication::applicationPid()));
  ASSERT_TRUE(fiche.ExporterBranche(fichier));
  QFile lu(fichier);
  ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
  // Opened without text mode, so line ends are compared as written: a single \n after each line,
  // the last included.
  EXPECT_EQ(QString::fromUtf8(lu.readAll()), lignes.join(u'\n') + u"\n"_qs);
  // Closed before removal, because Windows does not delete a file that is still open.
  lu.close();
  QFile::remove(fichier);

  // The main window's node never drags; another's drag tells what the drop does.
  QWidget* principale = FichePrincipale();
  // The main window is a program-wide setting; the previous one is put back as soon as the drags
  // are checked.
  DefinirFichePrincipale(&e.f.fenetre);
  TOvTreeviewListe* arbre = fiche.TVControls();
  const auto row = [&](const QWidget* c) {
    // The node is brought into view before its line is turned into a grid row, as a node in a
    // folded branch may have no row.
    arbre->AfficherNoeud(e.Noeud(c));
    return arbre->Liste()->RowDeLigne(arbre->NumeroEnLigne(e.Noeud(c)));
  };
  TDragControlOrvane refuse(arbre->Liste(), dlaChangerPosition);
  // The test window plays the main window here, so its drag must be refused.
  EXPECT_FALSE(arbre->DoDragCreate({0, row(&e.f.fenetre)}, &refuse));
  e.Selectionner({e.f.client});
  TDragControlOrvane drag(arbre->Liste(), dlaChangerPosition);
  EXPECT_TRUE(arbre->DoDragCreate({0, row(e.f.client)}, &drag));
  EXPECT_EQ(drag.Hint, u"Modifier le parent du contrôle Client"_qs);
  DefinirFichePrincipale(principale);
  struct Cas {
    const QWidget* origine;
    const QWidget* cible;
    bool accepte;
  };
  // Conteneur is refused on Client because it would become a child of its own descendant, and on
  // itself for the same kind of reason. A label does not take children.
  for (const Cas& c : {Cas{e.f.deborde, e.f.conteneur, true}, Cas{e.f.deborde, e.libelle, false},
                       Cas{e.f.conteneur, e.f.client, false}, Cas{e.f.conteneur, e.f.conteneur, false}})
    EXPECT_EQ(fiche.AccepteDepot(e.Noeud(c.origine), e.Noeud(c.cible)), c.accepte)
        << c.origine->objectName().toStdString() << " > " << c.cible->objectName().toStdString();
  EXPECT_TRUE(fiche.TVControls()->GetNoeud(e.Noeud(e.libelle)).ActionDrop.EstVide());

  // The drop gives the widget its new parent, inside the target's node.
  TypeNodeInfo origine{e.Noeud(e.f.deborde), fiche.TVControls()->GetNoeud(e.Noeud(e.f.deborde))};
  TypeNodeInfo destination{e.Noeud(e.f.conteneur), fiche.TVControls()->GetNoeud(e.Noeud(e.f.conteneur))};
  // The drop kind and the acceptance start at values other than the expected ones, so the handler
  // has to set both.
  TypeDropKind genre = TypeDropKind::dkUp;
  bool accepter = false;
  // Calls the tree's drop handler directly, as the end of a drag would, without playing mouse
  // events.
  fiche.TVControls()->OnTVDropInfos(fiche.TVControls(), nullptr, dtiExchangePos, origine, destination, genre, accepter);
  EXPECT_TRUE(accepter);
  EXPECT_EQ(genre, TypeDropKind::dkInside);
  EXPECT_EQ(e.f.deborde->parentWidget(), e.f.conteneur);
  // Qt hides a widget when its parent changes, so the drop must also show it again.
  EXPECT_FALSE(e.f.deborde->isHidden());
}

}  // namespace
}  // namespace orvane
