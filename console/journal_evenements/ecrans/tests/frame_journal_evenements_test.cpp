/*
 * Drives the real frame and both modal windows against a test source, and checks what the user
 * would see: rows, labels, arrows, hints, widths and selection. Most tests go through the grid or
 * the buttons, so the path from click to model and back to the list is covered too. Loads finish
 * inside the call that starts them, which is why expectations follow a click directly. Modal
 * windows block their caller, so a pilot is set up beforehand and acts from within. The main form
 * and the extension registry are shared by the whole process, and the tests that change them put
 * them back before they end.
 */
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"

#include "console/journal_evenements/assistance_journal.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "testing/ecrans/pilote_dialogue_essai.h"
#include "testing/journal_evenements_essai.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "foundation/text/texte_html.h"
#include "ui/lists/grille/controles_dessines_grille.h"
#include "ui/lists/grille/orvane_liste.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/vue_grille.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <vector>

namespace orvane {
namespace {

using test::TSourceEssai;

// Pairs the plain pointer, used to set up the source, with the smart pointer that keeps it alive.
// garde is initialised from source, so the two members must stay in this order.
struct SourceEssai {
  explicit SourceEssai(std::vector<TSourceEssai::Journal> journaux) : source(Creer<TSourceEssai>()), garde(source) {
    source->journaux = std::move(journaux);
  }
  TSourceEssai* source;
  IPtr<ISourceJournalEvenements> garde;
};

// Reads four displayed columns without a null test, so it suits only a frame whose category column
// is visible.
QStringList Titres(const TFrameJournalDesEvenements& frame) {
  QStringList titres;
  for (int c = 0; c < 4; ++c) titres << frame.ListeEvenements()->Vue().GetColonneAffichee(c)->TitreCourt;
  return titres;
}

int32_t Lignes(const TFrameJournalDesEvenements& frame) { return frame.ListeEvenements()->Vue().NombreLignes(); }

// The grid column of a kind; -1 when hidden.
int32_t Col(const TFrameJournalDesEvenements& frame, TypeColListeEvenements colonne) {
  const TVueGrille grille = frame.ListeEvenements()->Vue();
  for (int32_t col = 0; col < grille.ColCount(); ++col)
    if (grille.GetColonneAffichee(col) == frame.Colonne(colonne)) return col;
  return -1;
}

// The hint of the cell of that line (0 first) and kind.
QString Hint(const TFrameJournalDesEvenements& frame, int32_t ligne, TypeColListeEvenements colonne) {
  // Asks the grid at the centre of the cell rather than the model, so that the frame's two hint
  // callbacks and the test for cut text take part. The column must be visible, since Col gives -1
  // otherwise.
  const TVueGrille grille = frame.ListeEvenements()->Vue();
  return ControlesDessinesDe(*frame.ListeEvenements()->Liste())
      .HintCellule(grille.CellRect(Col(frame, colonne), grille.FixedRows() + ligne, false).center());
}

// Initialiser is not called here: all that is checked comes from the constructor and its first
// Actualiser.
TEST(FrameJournalDesEvenements, SansSource) {
  TFrameJournalDesEvenements frame;
  EXPECT_EQ(Lignes(frame), 0);
  EXPECT_TRUE(frame.LibellePage()->text().isEmpty());
  EXPECT_FALSE(frame.BtnPrecedent()->isEnabled());
  EXPECT_FALSE(frame.BtnSuivant()->isEnabled());
  // The frame is not shown, so isVisible would be false for any button. isVisibleTo tells whether
  // the button itself was hidden.
  EXPECT_FALSE(frame.BtnAssistance()->isVisibleTo(&frame));
  EXPECT_EQ(frame.BtnRafraichir()->text(), u"Rafraîchir"_qs);
  EXPECT_EQ(frame.BtnPrecedent()->toolTip(), u"Précédents"_qs);
  EXPECT_EQ(frame.BtnSuivant()->toolTip(), u"Suivants"_qs);
  EXPECT_EQ(frame.BtnAssistance()->toolTip(), u"Envoyer le journal d'évènements à l'assistance d'ORVANE"_qs);
  EXPECT_EQ(Titres(frame), (QStringList{u"Date"_qs, u"Niv."_qs, u"Catégorie"_qs, u"Message"_qs}));
  EXPECT_EQ(frame.MessageZoneVide(), u"Aucun événement à afficher"_qs);
  // Without the icon font the page arrows are plain arrows.
  EXPECT_EQ(frame.BtnPrecedent()->Glyph(), 0u);
  EXPECT_EQ(frame.BtnPrecedent()->arrowType(), Qt::LeftArrow);
  EXPECT_EQ(frame.BtnSuivant()->arrowType(), Qt::RightArrow);
  EXPECT_EQ(frame.BtnAssistance()->ResourceName(), u"EnvoyerJournalSav"_qs);
  // Both lists are read with the values of TypeColListeEvenements, from 0 to 3, which ties the
  // enumeration's order to the names and default widths of the columns.
  const QStringList noms = {u"Date"_qs, u"Niveau"_qs, u"Categorie"_qs, u"Message"_qs};
  const std::vector<int32_t> largeurs = {120, 30, 60, 500};
  for (int32_t c = 0; c < 4; ++c) {
    EXPECT_EQ(frame.Colonne(TypeColListeEvenements(c))->Nom, noms[c]);
    EXPECT_EQ(frame.Colonne(TypeColListeEvenements(c))->LargeurDefautDPI96(), largeurs[static_cast<size_t>(c)]);
  }
}

// The arrows and "Rafraîchir" move between pages; one category hides its column.
TEST(FrameJournalDesEvenements, Navigation) {
  // Two pages: the first has 300 events and says that more follow, the second has 250 and is the
  // last.
  SourceEssai s({{300, true}, {250, false}});
  TFrameJournalDesEvenements frame;
  frame.resize(800, 400);
  frame.show();
  // One category given, so every row would repeat it: its column goes, and the other three remain.
  frame.Initialiser(s.source, {u"SECURITE"_qs}, {}, nullptr, nullptr, nullptr);
  EXPECT_EQ(Col(frame, colCategorie), -1);
  EXPECT_EQ(Lignes(frame), 300);
  // Only a picture cell keeps this rectangle; the text cells checked here do not depend on it.
  const QRect cellule(0, 0, 100, 20);
  EXPECT_EQ(frame.Colonne(colMessage)->InfosCellule(0, cellule).FTexte, u"0.299"_qs);
  EXPECT_EQ(frame.Colonne(colDate)->InfosCellule(0, cellule).FTexte, u"05/03/2024 08:05:00"_qs);
  EXPECT_EQ(frame.Colonne(colDate)->InfosCellule(0, cellule).FTxtHAlign, kAlignementCentre);
  EXPECT_EQ(frame.Colonne(colMessage)->InfosCellule(0, cellule).FTxtHAlign, kAlignementGauche);
  EXPECT_EQ(frame.Colonne(colNiveau)->InfosCellule(0, cellule).FDrawCell, TypeInfosCell::dwImage);
  // The grid paints the cached picture of that name.
  EXPECT_EQ(frame.Colonne(colNiveau)->InfosCellule(0, cellule).FNomRes, u"EvenementInformation"_qs);
  EXPECT_FALSE(frame.Colonne(colNiveau)->Image(0).isNull());
  EXPECT_TRUE(frame.Colonne(colMessage)->Image(0).isNull());
  EXPECT_EQ(frame.Colonne(colNiveau)->Hint(0).Texte, u"Information"_qs);
  EXPECT_TRUE(frame.MessageZoneVide().isEmpty());
  EXPECT_EQ(frame.LibellePage()->text(), u"1"_qs);
  EXPECT_FALSE(frame.BtnPrecedent()->isEnabled());
  ASSERT_TRUE(frame.BtnSuivant()->isEnabled());

  // The click loads the second page and shows it before returning. As the last page, it swaps the
  // arrows: back is enabled, forward is not.
  frame.BtnSuivant()->click();
  EXPECT_EQ(Lignes(frame), 250);
  EXPECT_EQ(frame.LibellePage()->text(), u"2"_qs);
  EXPECT_TRUE(frame.BtnPrecedent()->isEnabled());
  EXPECT_FALSE(frame.BtnSuivant()->isEnabled());

  // Pressed on page 2, the button returns to page 1 and its 300 events: it starts the journal
  // again instead of reloading the page in view.
  frame.BtnRafraichir()->click();
  EXPECT_EQ(frame.LibellePage()->text(), u"1"_qs);
  EXPECT_EQ(Lignes(frame), 300);

  // The refresh service's reload shows too.
  s.source->journaux = {{3, false}};
  // The call goes to the model, not to the frame. The list follows only because the model calls
  // the frame back after the load.
  frame.Actualisable()->Actualiser();
  EXPECT_EQ(Lignes(frame), 3);
  EXPECT_FALSE(frame.BtnSuivant()->isEnabled());

  // The navigation stays at the centre of its panel.
  const QWidget* navigation = frame.PanelNavigation();
  ASSERT_EQ(navigation, frame.PanelBoutons()->findChild<QWidget*>(u"PanelNavigation"_qs));
  // Whole-number halves allow one pixel of difference. In a panel 800 wide, a navigation 100 wide
  // covers 350 to 449, whose centre is 399, against 800 / 2 = 400.
  EXPECT_LE(std::abs(navigation->geometry().center().x() - frame.PanelBoutons()->width() / 2), 1);
}

// A source that fails must not let its exception out of Initialiser: the ten events prepared do
// not show, and the frame looks as it does for an empty journal.
TEST(FrameJournalDesEvenements, SourceQuiLeve) {
  SourceEssai s({{10, false}});
  s.source->leve = true;
  TFrameJournalDesEvenements frame;
  frame.Initialiser(s.source, {u"A"_qs, u"B"_qs}, {}, nullptr, nullptr, nullptr);
  EXPECT_EQ(Lignes(frame), 0);
  EXPECT_EQ(frame.MessageZoneVide(), u"Aucun événement à afficher"_qs);
  EXPECT_FALSE(frame.BtnPrecedent()->isEnabled());
  EXPECT_FALSE(frame.BtnSuivant()->isEnabled());
  // Two categories were given, so the column stays visible even though the load failed.
  EXPECT_GE(Col(frame, colCategorie), 0);
}

// A wait form stands while a page loads, and goes with the load.
TEST(FrameJournalDesEvenements, AttentePendantLeChargement) {
  // Counts the visible wait forms among the top-level windows; one that is hidden but not yet
  // destroyed does not count.
  const auto fichesPatience = [] {
    int visibles = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (dynamic_cast<TOvMerePatience*>(w) && w->isVisible()) ++visibles;
    return visibles;
  };
  // Looks at the screen from inside the load: each read of a page first notes how many wait forms
  // are visible, then answers like the ordinary test source.
  struct TSourceObservee : test::TSourceEssai {
    TDocumentDom JournalEvenements(const QStringList& c, int32_t n) override {
      pendant.push_back(compter());
      return TSourceEssai::JournalEvenements(c, n);
    }
    std::function<int()> compter;
    std::vector<int> pendant;
  };
  auto* source = Creer<TSourceObservee>();
  IPtr<ISourceJournalEvenements> garde(source);
  source->compter = fichesPatience;
  source->journaux = {{2, true}, {3, false}};
  TFrameJournalDesEvenements frame;
  frame.Initialiser(source, {}, {}, nullptr, nullptr, nullptr);
  // The two short pages end up in one list page: the first read brings 2 events and says that more
  // follow, the second brings 3, which makes 5 rows.
  EXPECT_EQ(Lignes(frame), 5);
  // One entry per read, each with a single form: the second read does not open another on top of
  // the first.
  EXPECT_EQ(source->pendant, (std::vector<int>{1, 1}));
  // Runs the deletions that were put off with deleteLater, as no event loop is turning here to do
  // it.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(fichesPatience(), 0);
}

// A frame shown, of that size, on an extraction that answers the document.
struct FrameSurExtraction {
  // The frame gets its size and is shown before the load, so that widths and cell positions are
  // computed on a real layout.
  FrameSurExtraction(const QString& document, const QSize& taille) : source(Creer<TSourceEssai>()), garde(source) {
    source->extraction = document;
    frame.resize(taille);
    frame.show();
    // The one-field descriptor is what makes the source answer with the extraction document; the
    // tests on journaux pass an empty one.
    frame.Initialiser(source, {}, {{1, QString(), QString(), 0}}, nullptr, nullptr, nullptr);
  }
  TSourceEssai* source;
  IPtr<ISourceJournalEvenements> garde;
  // Declared last, so destroyed first: the source is still alive while the frame goes.
  TFrameJournalDesEvenements frame;
};

// An HTML message gets its hint laid out 700 pixels wide; a plain one a tool tip.
TEST(FrameJournalDesEvenements, Hints) {
  FrameSurExtraction f(
      u"<ROOT><EVENTS><EVENT><STATUT>2</STATUT><MESSAGE>court</MESSAGE></EVENT>"
      u"<EVENT><MESSAGE>&lt;!DOCTYPE HTML&gt;&lt;html&gt;&lt;body&gt;&lt;b&gt;gras&lt;/b&gt;"
      u"&lt;img src=\"file:///etc/passwd\"&gt;&lt;/body&gt;&lt;/html&gt;</MESSAGE></EVENT></EVENTS></ROOT>"_qs,
      QSize(800, 400));
  ASSERT_EQ(Lignes(f.frame), 2);

  const QString html = Hint(f.frame, 0, colMessage);
  ASSERT_TRUE(EstTexteHTML(html));
  int32_t largeur = 0;
  // Undoes the marking made by the frame's hint callback, which carries both the text and its
  // width. The width starts at 0, so the 700 can only come from the hint.
  const QString source = ExtraireTexteHTML(html, largeur, 0);
  EXPECT_EQ(largeur, 700);
  EXPECT_TRUE(source.contains(u"<b>gras</b>"_qs));

  // The text is short enough to fit its column, so this hint is there only because the message
  // column always asks for one. The same holds for the level, which shows a picture.
  EXPECT_FALSE(Hint(f.frame, 1, colMessage).isEmpty());
  EXPECT_FALSE(Hint(f.frame, 1, colNiveau).isEmpty());
  // A short date is not cut: no hint.
  EXPECT_TRUE(Hint(f.frame, 1, colDate).isEmpty());
}

// A click on any column of an event selects its line (plain rows: no fixed
// column starting a row move).
TEST(FrameJournalDesEvenements, UnClicSurChaqueColonneSelectionneLaLigne) {
  FrameSurExtraction f(
      u"<ROOT><EVENTS><EVENT><DATE>2026-12-11T15:54:33Z</DATE><STATUT>1</STATUT><MESSAGE>un</MESSAGE></EVENT>"
      u"<EVENT><DATE>2026-12-11T08:00:00Z</DATE><STATUT>2</STATUT><MESSAGE>deux</MESSAGE></EVENT></EVENTS></ROOT>"_qs,
      QSize(800, 400));
  const TVueGrille grille = f.frame.ListeEvenements()->Vue();
  ASSERT_EQ(Lignes(f.frame), 2);
  EXPECT_EQ(grille.FixedCols(), 0);
  for (const TypeColListeEvenements colonne : {colDate, colNiveau, colMessage}) {
    // Lines count from 1 here; RowDeLigne adds the title rows to find the row of the grid.
    for (int32_t ligne = 1; ligne <= 2; ++ligne) {
      const int32_t col = Col(f.frame, colonne);
      ASSERT_GE(col, 0);
      const QPoint point = grille.CellRect(col, grille.RowDeLigne(ligne), false).center();
      // The grid needs both halves of a click. In the release the pressed-buttons state is empty,
      // since the button is already up by then.
      for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent clic(type, point, grille.Widget()->mapToGlobal(point), Qt::LeftButton,
                         type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grille.Widget(), &clic);
      }
      // Exactly one line after each click means that a click replaces the earlier selection
      // instead of adding to it. It is asserted because the next check reads the first selected
      // line, numbered 1.
      ASSERT_EQ(grille.NombreLignesSelectionnees(), 1) << "colonne " << col << ", ligne " << ligne;
      EXPECT_EQ(grille.GetLigneSelectionnee(1), ligne) << "colonne " << col;
    }
  }
}

// Loaded, the date keeps its time and the categories and their title are
// whole; the message takes what is left.
TEST(FrameJournalDesEvenements, ColonnesAjusteesAuChargement) {
  FrameSurExtraction f(
      u"<ROOT><EVENTS><EVENT><DATE>2026-12-11T15:54:33Z</DATE><STATUT>1</STATUT>"
      u"<CATEGORIE>CONNEXIONS_DISTANTES</CATEGORIE><MESSAGE>un message</MESSAGE></EVENT>"
      u"<EVENT><DATE>2026-12-11T08:00:00Z</DATE><CATEGORIE>SECURITE</CATEGORIE><MESSAGE>m</MESSAGE></EVENT>"
      u"</EVENTS></ROOT>"_qs,
      QSize(900, 400));
  const TVueGrille grille = f.frame.ListeEvenements()->Vue();
  ASSERT_EQ(Lignes(f.frame), 2);
  const QFontMetrics mesure(grille.Widget()->font());
  // Titles are measured in bold, which is wider than the font of the cells measured above.
  QFont gras = grille.Widget()->font();
  gras.setBold(true);
  for (int ligne = 0; ligne < 2; ++ligne) {
    for (const TypeColListeEvenements colonne : {colDate, colCategorie}) {
      // An empty rectangle will do: date and category are text cells, which do not use it.
      const QString texte = f.frame.Colonne(colonne)->InfosCellule(ligne, QRect()).FTexte;
      // Strictly wider than the text, as a cell also needs room around it; an equal width would
      // cut the text and bring up a hint.
      EXPECT_GT(grille.GetColWidths(Col(f.frame, colonne)), mesure.horizontalAdvance(texte)) << qPrintable(texte);
      EXPECT_TRUE(Hint(f.frame, ligne, colonne).isEmpty()) << "pas coupé : " << qPrintable(texte);
    }
  }
  EXPECT_GE(grille.GetColWidths(Col(f.frame, colCategorie)), QFontMetrics(gras).horizontalAdvance(u"Catégorie"_qs));
  // The measured width can only raise the date column above its default of 120, not lower it.
  EXPECT_GE(grille.GetColWidths(Col(f.frame, colDate)), 120);
  const int32_t message = Col(f.frame, colMessage);
  const TOvSkinListe* panneau = f.frame.ListeEvenements();
  // QRect::right() is the last pixel inside, hence the + 1: a cell from x = 300, 400 wide, has
  // right() 699 and ends at 700. Message must end exactly at the grid's edge, without a final
  // line.
  EXPECT_EQ(grille.CellRect(message, 0, false).right() + 1, grille.Widget()->width());
  // The grid and the vertical bar together fill the list to its right edge, so no strip is left
  // unused between them.
  EXPECT_EQ(grille.Widget()->geometry().right() + 1 + panneau->LargeurAscenseurV(), panneau->width())
      << "le message prend le reste";
}

// A support service registered shows the button, which sends the journal.
class TCourrierEssai : public TObjetInterfacable, public ICourrierAssistanceUtile {
 public:
  TCourrierEssai() : TObjetInterfacable(true) {}
  IPtr<IPieceJointeAssistance> PieceJointeJournalEvenement(ISourceJournalEvenements* sourceParam) override {
    source = sourceParam;
    // A null attachment is enough: the frame passes it on without looking at it, and a list with
    // one null pointer still has size 1, which is the number checked later.
    return nullptr;
  }
  bool Lancer(IInformationApplication*, IInterface*, IInterface*,
              const TypeTableauPiecesJointesAssistance& piecesJointes) override {
    ++lancements;
    pieces = static_cast<int>(piecesJointes.size());
    // The frame does not use this answer, so false changes nothing in the test.
    return false;
  }
  ISourceJournalEvenements* source = nullptr;
  int lancements = 0;
  int pieces = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICourrierAssistanceUtile>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

TEST(FrameJournalDesEvenements, Assistance) {
  auto* courrier = Creer<TCourrierEssai>();
  IPtr<ICourrierAssistanceUtile> garde(courrier);
  // Registered before the frame exists, because the frame decides in its constructor whether to
  // show the button. The inner block then destroys the frame before the service is withdrawn.
  TSingletonDictionnaireExtensions::AjouterExtensions({ICourrierAssistanceUtile::IID}, garde);
  {
    SourceEssai s({{1, false}});
    TFrameJournalDesEvenements frame;
    frame.Initialiser(s.source, {}, {}, nullptr, nullptr, nullptr);
    ASSERT_TRUE(frame.BtnAssistance()->isVisibleTo(&frame));
    frame.BtnAssistance()->click();
    EXPECT_EQ(courrier->lancements, 1);
    EXPECT_EQ(courrier->pieces, 1);
    // The attachment must be asked for on the very source given to Initialiser, hence a comparison
    // of pointers.
    EXPECT_EQ(courrier->source, s.source);
  }
  // The registry outlives the test: left there, the service would show the button in frames built
  // by other tests, such as SansSource.
  TSingletonDictionnaireExtensions::SupprimerExtension(ICourrierAssistanceUtile::IID);
}

// "Fermer" gives OK; the window takes the columns' width, centred on the main form.
TEST(FicheModaleJournalEvenements, FermerEtLargeurDesColonnes) {
  // A work area that holds the main form: the form is kept inside it.
  const TEcransFixes ecrans({QRect(0, 0, 1920, 1080)});
  SourceEssai s({{5, false}});
  QWidget principale;
  principale.setGeometry(100, 100, 1200, 900);
  principale.show();
  // Must come before the window is built: with no owner given, its constructor takes the form that
  // is to own dialogs.
  DefinirFichePrincipale(&principale);
  TFicheModaleJournalEvenements fiche;
  EXPECT_EQ(fiche.windowTitle(), u"Journal des événements"_qs);
  EXPECT_EQ(fiche.BtnFermer()->text(), u"Fermer"_qs);
  EXPECT_EQ(fiche.minimumSize(), QSize(600, 230));
  int lignes = -1;
  // Set up before AfficherJournal, which does not return until the window closes. The function
  // runs with the window open, reads the list, then presses the button that ends the wait.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    lignes = Lignes(*fiche.Frame());
    EXPECT_EQ(d, &fiche);
    fiche.BtnFermer()->click();
  });
  EXPECT_EQ(fiche.AfficherJournal(s.source, {}, {}, nullptr, nullptr, nullptr), kResultatOk);
  // Confirms that the pilot's function ran; without it, the checks written inside would pass
  // unseen.
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(lignes, 5);
  EXPECT_GE(fiche.width(), fiche.Frame()->LargeurColonnes());
  // Within the window frame, which is known only once the window shows.
  EXPECT_LE((fiche.frameGeometry().center() - principale.frameGeometry().center()).manhattanLength(), 4);
  // principale is local to the test, so the global pointer to it is cleared before it is
  // destroyed.
  DefinirFichePrincipale(nullptr);
}

// Escape typed in the list closes the window, with events or none.
TEST(FicheModaleJournalEvenements, EchapDansLaListeFerme) {
  for (const int32_t evenements : {5, 0}) {
    SCOPED_TRACE(evenements);
    SourceEssai s({{evenements, false}});
    TFicheModaleJournalEvenements fiche;
    // Starts at true so that the test fails if the pilot never gets to send the key.
    bool ouverteApresEchap = true;
    test::TPiloteDialogue pilote([&](QDialog* d) {
      // The key goes to the inner grid, where the focus would be, not to the window: the list must
      // let Escape through instead of keeping it.
      QWidget* focus = fiche.Frame()->ListeEvenements()->Liste();
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent touche(type, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &touche);
      }
      ouverteApresEchap = d->isVisible();
      // A way out if Escape did nothing: the modal call would otherwise never return, and the test
      // would hang instead of failing.
      if (ouverteApresEchap) d->reject();
    });
    fiche.AfficherJournal(s.source, {}, {}, nullptr, nullptr, nullptr);
    EXPECT_TRUE(pilote.Execute());
    EXPECT_FALSE(ouverteApresEchap);
  }
}

// A general box with the title and "Fermer", owned by the form that is to own
// dialogs.
TEST(AfficherJournalEvenements, DialogueTitre) {
  SourceEssai s({{2, false}});
  QWidget principale;
  principale.show();
  DefinirFichePrincipale(&principale);
  QString titre;
  QString fermer;
  int lignes = -1;
  QWidget* proprietaire = nullptr;
  // Everything is copied into local variables while the box is open, because the box and the frame
  // it owns are gone once the function returns.
  test::TPiloteDialogue pilote([&](QDialog* d) {
    titre = d->windowTitle();
    proprietaire = d->parentWidget();
    auto* boite = dynamic_cast<TOvBoiteDeDialogueGenerale*>(d);
    ASSERT_TRUE(boite);
    // If the content were not the journal frame, lignes would stay at -1 and the comparison with 2
    // below would fail.
    if (auto* frame = dynamic_cast<TFrameJournalDesEvenements*>(boite->Contenu())) lignes = Lignes(*frame);
    ASSERT_TRUE(boite->Bouton(OvBFermer));
    fermer = boite->Bouton(OvBFermer)->text();
    boite->Bouton(OvBFermer)->click();
  });
  EXPECT_TRUE(AfficherJournalEvenements(u"Journal du serveur"_qs, s.source, {}, {}, nullptr, nullptr, nullptr));
  DefinirFichePrincipale(nullptr);
  EXPECT_TRUE(pilote.Execute());
  EXPECT_EQ(titre, u"Journal du serveur"_qs);
  // The general box gives its button a keyboard mnemonic, hence the ampersand; the modal window's
  // own button has none.
  EXPECT_EQ(fermer, u"&Fermer"_qs);
  EXPECT_EQ(lignes, 2);
  // No parent was passed to the function: the main form set above is found through the form that
  // is to own dialogs.
  EXPECT_EQ(proprietaire, &principale);
}

}  // namespace
}  // namespace orvane
