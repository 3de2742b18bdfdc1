// The user's clicks, keys, edits, moves, searches and scrolls on a
// selection list, shown offscreen over a recording content.
#include "ui/selection/liste_selec.h"

#include "testing/application_essai.h"
#include "foundation/text/texte_html.h"
#include "testing/ecrans/evenements_essai.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/lists/grille/controle_paresseux.h"
#include "ui/lists/grille/orvane_liste.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QStyleHints>
#include <QTest>
#include <QTimer>

#include <functional>
#include <set>
#include <stdexcept>
#include <vector>

namespace orvane {
namespace {

using test::Attendre;
using test::TraiterEvenements;

// Lines of one or two columns of texts; what the list asks is recorded.
class TContenuEnregistreur : public TContenuSelec {
 public:
  // The index in this list is the line number used by the other methods and by the tests. The
  // first five texts are in order when case and accents are ignored; the last one is not, so the
  // search test drops it.
  QStringList Textes{u"Alpha"_qs, u"bravo"_qs, u"echo"_qs, u"Éclair"_qs, u"Zulu"_qs, u"Yankee"_qs};
  // A line without an entry starts as cEtatDecoche, so a case lists only the lines that differ.
  std::map<int32_t, TypeEtatCoche> EtatsInitiaux;
  // Can change between two clicks of the same test: EstSelectionnable reads it at each call.
  std::set<int32_t> Refusees;
  std::set<int32_t> Inactives;
  bool Validable = true;
  // What Editer, EditerPlusieurs, Creer and Supprimer do: 0 accept, 1 refuse, 2 raise.
  int32_t Comportement = 0;
  // The answer of GererException. The edit test runs with both values, since the end of the edit
  // must be reported either way.
  bool ExceptionAvalee = true;
  // Left empty, it permits any move; AutoriserDeplacement calls it only when it is set.
  std::function<bool(const TypeCoordListeSelec&, const TypeCoordListeSelec&)> Deplacement;
  bool CompleterApresSelection = false;
  bool CellulesHtml = false;
  QString MessageSuppression, TitreGlisser;

  QStringList Journal;
  // One entry per call of Valider, holding the ticked lines, so the size is the number of
  // validations and the content tells which lines were passed.
  std::vector<std::vector<int32_t>> Validations;
  int32_t Remplissages = 0;

  bool Valider(TListeSelec*, const std::vector<int32_t>& cochees, const std::vector<int32_t>&) override {
    Validations.push_back(cochees);
    return true;
  }
  // The count of lines is read from Textes at each filling. A test that replaces Textes must
  // therefore refresh the list before it uses the new lines. The counter lets a test prove that a
  // refresh did or did not happen.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& nbLignes, bool) override {
    ++Remplissages;
    nbLignes = static_cast<int32_t>(Textes.size());
    return false;
  }
  QString GetTexte(TListeSelec*, int32_t colonne, int32_t ligne) override {
    return colonne == 0 ? Textes.value(ligne) : QString::number(ligne);
  }
  TypeEtatCoche GetEtatCocheInitial(TListeSelec*, int32_t ligne) override {
    const auto i = EtatsInitiaux.find(ligne);
    return i == EtatsInitiaux.end() ? cEtatDecoche : i->second;
  }
  bool EstSelectionnable(TListeSelec*, int32_t ligne, int32_t) override { return !Refusees.contains(ligne); }
  bool EstValidable(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
    return Validable;
  }
  bool EstActif(TListeSelec*, int32_t ligne) override { return !Inactives.contains(ligne); }
  void SurParseur(TListeSelec*, int32_t ligne) override { Journal << u"parseur %1"_qs.arg(ligne); }
  void SurToucheEnfoncee(TListeSelec*, uint16_t& touche, Qt::KeyboardModifiers) override {
    Journal << u"touche %1"_qs.arg(touche);
  }
  // Answers true only for a change that does not come from the user, and only when the test asks
  // for completion. CompleterCoches follows the same flag.
  bool SurModificationCoches(TListeSelec*, bool, bool parUtilisateur, std::vector<int32_t>&,
                             std::vector<int32_t>&) override {
    return CompleterApresSelection && !parUtilisateur;
  }
  bool CompleterCoches(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&) override {
    return CompleterApresSelection;
  }

  // Shared by Editer and Supprimer. The journal is written before the behaviour is applied, so a
  // call that refuses or raises still leaves its entry.
  bool Agir(const QString& quoi) {
    Journal << quoi;
    if (Comportement == 2) throw std::runtime_error("refus du contenu");
    return Comportement == 0;
  }
  bool Editer(TListeSelec*, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne) override {
    return Agir(u"editer %1 %2 %3"_qs.arg(mode).arg(colonne).arg(ligne));
  }
  // Turns down only cValidationAbort and does not read Comportement: in a line edit the refusal or
  // the exception comes from Editer, between the two calls recorded here.
  bool EditerPlusieurs(TListeSelec*, TypeEtatValidation etat, int32_t& ligne) override {
    Journal << u"plusieurs %1 %2"_qs.arg(etat).arg(ligne);
    return etat != cValidationAbort;
  }
  void Creer(TListeSelec*, TypeEtatValidation etat) override { Journal << u"creer %1"_qs.arg(etat); }
  bool Supprimer(TListeSelec*, const std::vector<int32_t>& lignes) override {
    return Agir(u"supprimer %1"_qs.arg(lignes.size()));
  }
  bool GererException(bool, const std::exception&) override { return ExceptionAvalee; }
  // The permission stays that of the base class. Only the message is replaced, after the base
  // call, so that what the base wrote cannot reach the list.
  bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message) override {
    const bool permis = TContenuSelec::PeutSupprimer(liste, lignes, message);
    message = MessageSuppression;
    return permis;
  }
  QString GetTitreGlisser(TListeSelec*, const TypeCoordListeSelec&) override { return TitreGlisser; }
  bool AutoriserDeplacement(TListeSelec*, const TypeCoordListeSelec& o, const TypeCoordListeSelec& d, bool) override {
    return !Deplacement || Deplacement(o, d);
  }
  int32_t Deplacer(TListeSelec*, const TypeCoordListeSelec& o, const TypeCoordListeSelec& d) override {
    Journal << u"deplacer %1 %2"_qs.arg(o.Rang).arg(d.Rang);
    if (d.Rang < 0 || d.Rang >= Textes.size()) return -1;
    Textes.swapItemsAt(o.Rang, d.Rang);
    return d.Rang;
  }
  void GetLignesVoisines(TListeSelec*, int32_t ligne, int32_t& precedente, int32_t& suivante) override {
    precedente = ligne > 0 ? ligne - 1 : -1;
    suivante = ligne + 1 < Textes.size() ? ligne + 1 : -1;
  }
  bool GetOptionsAffichageCellule(TListeSelec*, int32_t, int32_t, TypeOptionsAffichageCellule& options) override {
    if (CellulesHtml) options.AfficherHtml(false);
    return true;
  }
  // Column -1 is the check box, which gets its own text without asking the base class. The flag is
  // set last, so it overrides whatever the base call left in it: column 1 forces its hint, the
  // others do not.
  QString GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer) override {
    const QString hint =
        colonne == -1 ? u"case %1"_qs.arg(ligne) : TContenuSelec::GetHint(liste, colonne, ligne, forcer);
    forcer = colonne == 1;
    return hint;
  }
  void ApresCreationControles(TListeSelec*) override { ++ControlesCrees; }
  int32_t ControlesCrees = 0;
};

class TConteneurEnregistreur : public TObjetInterfacable, public IContainerListeSelec {
 public:
  TConteneurEnregistreur() : TObjetInterfacable(true) {}
  QStringList Journal;
  int32_t Validations = 0;
  void SurSelectionModifiee(IListeSelec*) override {}
  void SurValidation(IListeSelec*, TypeEtatValidation) override { ++Validations; }
  // The genre and the line go into the journal as plain numbers, and the tests compare these
  // strings exactly. Changing the format here means changing the expected journals too.
  void SurListeModifiee(IListeSelec*, int32_t genre, int32_t ligne) override {
    Journal << u"modifiee %1 %2"_qs.arg(genre).arg(ligne);
  }
  void SurEditionEnCours(IListeSelec*, bool enCours) override { Journal << (enCours ? u"debut"_qs : u"fin"_qs); }
  void AdapterTaille(IListeSelec*, int32_t, int32_t) override {}
  // Every start closed, in order.
  bool EditionsAppariees() const {
    int32_t ouvertes = 0;
    for (const QString& e : Journal) {
      if (e == u"debut"_qs) ++ouvertes;
      // The count drops only on an end, and going below zero fails at once. "fin, debut" is thus
      // refused although its totals balance.
      if (e == u"fin"_qs && --ouvertes < 0) return false;
    }
    return ouvertes == 0;
  }

 protected:
  // The container interface is tried first; any other identifier goes to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IContainerListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// A list of two columns (0 and 1, 1 editable) shown offscreen.
struct TListeEssai {
  explicit TListeEssai(TypeOptionsListeSelec options, std::vector<int32_t> largeurs = {120, 80}) {
    Liste = new TListeSelec(nullptr, Conteneur.get());
    Liste->DefinirColonnes({0, 1}, largeurs);
    Liste->DefinirColonnesEditables({1}, {0, 1});
    Liste->SetContenu(&Contenu, options);
    Liste->resize(320, 260);
    Liste->show();
    // The pending events of the display are handled before a test measures cells or clicks on
    // them.
    TraiterEvenements();
  }
  // The list is deleted in the body, before the members are destroyed, because it was given the
  // address of Contenu and the pointer held by Conteneur.
  ~TListeEssai() { delete Liste; }
  TOrvaneListe* Grille() const { return Liste->ListeChoix()->Liste(); }
  // The centre of a line's cell in a grid column (line -1: the title row next to the lines).
  QPoint Point(int32_t col, int32_t ligne) const {
    return Grille()->CellRect(col, ligne + Grille()->FixedRows(), false).center();
  }
  // The column is the grid's: with check boxes, column 0 is the box and the content's columns come
  // after it.
  void Clic(int32_t col, int32_t ligne, Qt::KeyboardModifiers touches = {}) {
    QTest::mouseClick(Grille(), Qt::LeftButton, touches, Point(col, ligne));
  }
  void DoubleClic(int32_t col, int32_t ligne) {
    QTest::mouseDClick(Grille(), Qt::LeftButton, {}, Point(col, ligne));
    QTest::mouseRelease(Grille(), Qt::LeftButton, {}, Point(col, ligne));
  }
  // The event is sent straight to the grid and handled before this returns, so the journal can be
  // read at once and the grid does not need the keyboard focus.
  void Touche(Qt::Key touche) {
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QCoreApplication::sendEvent(Grille(), &appui);
  }
  std::vector<int32_t> Cochees() const { return Liste->CochesUtilisateur().Items(); }

  IPtr<TConteneurEnregistreur> Conteneur = Creer<TConteneurEnregistreur>();
  TContenuEnregistreur Contenu;
  // Created in the constructor's body, once Conteneur and Contenu are built, since it is given
  // both.
  TListeSelec* Liste = nullptr;
};

constexpr TypeOptionsListeSelec kCoches = OptionSelec(cSelecAvecCheck);

// Clicks on the check boxes: a click ticks, Shift extends from the anchor
// (a mixed anchor joins the range checked), the title box checks all.
TEST(ListeSelecInteraction, ClicsSurLesCases) {
  struct Cas {
    const char* nom;
    TypeOptionsListeSelec options;
    std::map<int32_t, TypeEtatCoche> initiaux;
    // Before the clicks: lines whose click is refused (the anchor still set).
    std::set<int32_t> refusees;
    // Receives the whole fixture, so a case can also change the content between two clicks.
    std::function<void(TListeEssai&)> clics;
    std::vector<int32_t> cochees;
  };
  const std::vector<Cas> cas = {
      {"un clic coche", kCoches, {}, {}, [](TListeEssai& l) { l.Clic(0, 2); }, {2}},
      {"deux clics décochent",
       kCoches,
       {},
       {},
       [](TListeEssai& l) {
         l.Clic(0, 2);
         l.Clic(0, 2);
       },
       {}},
      {"Maj étend depuis l'ancre cochée",
       kCoches,
       {},
       {},
       [](TListeEssai& l) {
         l.Clic(0, 1);
         l.Clic(0, 4, Qt::ShiftModifier);
       },
       {1, 2, 3, 4}},
      {"Maj vers le haut",
       kCoches,
       {},
       {},
       [](TListeEssai& l) {
         // The anchor is below the second click: the range runs from 2 to 4 and comes out in
         // ascending order.
         l.Clic(0, 4);
         l.Clic(0, 2, Qt::ShiftModifier);
       },
       {2, 3, 4}},
      {"ancre mixte: cochée avec le bloc",
       kCoches,
       {{1, cEtatMixte}},
       {1},
       [](TListeEssai& l) {
         l.Clic(0, 1);
         l.Contenu.Refusees.clear();
         l.Clic(0, 4, Qt::ShiftModifier);
       },
       {1, 2, 3, 4}},
      {"ancre décochée: le bloc décoché",
       kCoches,
       {},
       {1},
       [](TListeEssai& l) {
         l.Clic(0, 1);
         l.Contenu.Refusees.clear();
         l.Clic(0, 4, Qt::ShiftModifier);
       },
       {}},
      {"case générale", kCoches, {}, {}, [](TListeEssai& l) { l.Clic(0, -1); }, {0, 1, 2, 3, 4, 5}},
      {"case générale sans effet",
       kCoches | OptionSelec(cSelecSansCocheGenerale),
       {},
       {},
       [](TListeEssai& l) { l.Clic(0, -1); },
       {}},
      {"ligne refusée", kCoches, {}, {3}, [](TListeEssai& l) { l.Clic(0, 3); }, {}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(k.options);
    l.Contenu.EtatsInitiaux = k.initiaux;
    l.Contenu.Refusees = k.refusees;
    // The fixture has already loaded the content with no initial states. The list is refreshed and
    // the content set again so that the states of this case are in place before the clicks.
    l.Liste->Actualiser(true);
    l.Liste->SetContenu(&l.Contenu, k.options);
    k.clics(l);
    EXPECT_EQ(l.Liste->GetLignesCochees(), k.cochees);
  }
}

// Two clicks on a line's box within the double-click time, nothing chosen
// before: the first ticks, the second validates once with that line.
TEST(ListeSelecInteraction, DoubleClicSurUneCaseValideUneFois) {
  struct Cas {
    const char* nom;
    int32_t intervalle;
    bool validable;
    std::vector<int32_t> dejaCochees;
    int32_t validations;
  };
  const std::vector<Cas> cas = {
      {"dans le délai", 5000, true, {}, 1},
      {"hors délai", 1, true, {}, 0},
      {"non validable", 5000, false, {}, 0},
      {"un choix existait", 5000, true, {4}, 0},
  };
  // The interval belongs to the whole application, so it is saved here and put back at the end;
  // otherwise the following tests would run with the last case's value.
  const int intervalle = QApplication::styleHints()->mouseDoubleClickInterval();
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    QApplication::styleHints()->setMouseDoubleClickInterval(k.intervalle);
    TListeEssai l(kCoches);
    l.Contenu.Validable = k.validable;
    for (const int32_t c : k.dejaCochees) l.Clic(0, c);
    l.Clic(0, 2);
    // For the 1 ms interval a wait of 30 ms puts the second click clearly too late. The 5000 ms
    // cases do not wait, which leaves a wide margin on a slow machine.
    Attendre(k.intervalle < 100 ? 30 : 0);
    l.DoubleClic(0, 2);
    // The content and the container are checked separately: a validation must reach both, the same
    // number of times.
    EXPECT_EQ(l.Contenu.Validations.size(), size_t(k.validations));
    EXPECT_EQ(l.Conteneur->Validations, k.validations);
    if (k.validations > 0) {
      EXPECT_EQ(l.Contenu.Validations.front(), std::vector<int32_t>{2});
    }
  }
  // The checks in the loop are EXPECT, which do not leave the test when they fail, so the interval
  // is restored after a failure too.
  QApplication::styleHints()->setMouseDoubleClickInterval(intervalle);
}

// Without check boxes a double click on a chosen line validates, unless it
// edits the current column.
TEST(ListeSelecInteraction, DoubleClicSansCases) {
  for (const bool edition : {false, true}) {
    SCOPED_TRACE(edition);
    TListeEssai l(edition ? OptionSelec(cSelecEditableDoubleClic) : 0);
    l.Clic(1, 1);
    // An ASSERT, because the double click is only meaningful on a chosen line: without that
    // choice, a count of zero validations would say nothing about the edit.
    ASSERT_EQ(l.Cochees(), std::vector<int32_t>{1});
    // Column 1 is the editable one. With cSelecEditableDoubleClic the double click goes to the
    // edit and no validation is recorded; without it there is one.
    l.DoubleClic(1, 1);
    EXPECT_EQ(l.Contenu.Validations.size(), edition ? 0u : 1u);
  }
}

// The keys change the content only through the options. The key itself is reported to the content
// in each case, even when the list does nothing with it.
TEST(ListeSelecInteraction, Clavier) {
  struct Cas {
    const char* nom;
    TypeOptionsListeSelec options;
    bool choisir;
    Qt::Key touche;
    // The complete journal, in order: what the list did comes first and the key comes last. In
    // "supprimer 1" the number is the count of lines deleted, not the line's index.
    QStringList journal;
  };
  const TypeOptionsListeSelec crayon = OptionSelec(cSelecEditableCrayon);
  // The virtual codes of the function keys follow one another, so F1 plus one is F2.
  const QString f2 = u"touche %1"_qs.arg(VK_F1 + 1);
  const QString suppr = u"touche %1"_qs.arg(VK_DELETE);
  const std::vector<Cas> cas = {
      {"Suppr sans fantôme", OptionSelec(cSelecSupprSansInfoFantome), true, Qt::Key_Delete, {u"supprimer 1"_qs, suppr}},
      {"Suppr en lecture seule",
       OptionSelec(cSelecSupprSansInfoFantome) | OptionSelec(cSelecLectureSeule),
       true,
       Qt::Key_Delete,
       {suppr}},
      {"Suppr sans l'option", 0, true, Qt::Key_Delete, {suppr}},
      {"F2 édite la ligne",
       crayon,
       true,
       Qt::Key_F2,
       {u"plusieurs 2 1"_qs, u"editer 1 1 1"_qs, u"plusieurs 0 1"_qs, f2}},
      {"F2 sans ligne choisie", crayon, false, Qt::Key_F2, {f2}},
      {"F2 sans crayon", 0, true, Qt::Key_F2, {f2}},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(k.options);
    if (k.choisir) l.Liste->SelectionnerLignes({1});
    // Choosing the line may already have written entries; only those caused by the key must be
    // compared.
    l.Contenu.Journal.clear();
    l.Touche(k.touche);
    EXPECT_EQ(l.Contenu.Journal, k.journal);
  }
}

// Every edit, creation and deletion that starts tells the container it
// ends, whether the content accepts, refuses or raises.
TEST(ListeSelecInteraction, EditionEnCoursToujoursTerminee) {
  // Each operation answers whether it succeeded, so the same checks serve for all four.
  const std::vector<std::pair<const char*, std::function<bool(TListeEssai&)>>> operations = {
      {"cellule", [](TListeEssai& l) { return l.Liste->EditerCellule(1, 1); }},
      {"ligne",
       [](TListeEssai& l) {
         int32_t ligne = 1;
         return l.Liste->EditerLigne(ligne);
       }},
      {"création", [](TListeEssai& l) { return l.Liste->CreerLigne(); }},
      {"suppression",
       [](TListeEssai& l) {
         l.Liste->SelectionnerLignes({1});
         l.Liste->SupprimerSelection();
         // The deletion's success is rebuilt from two facts: the content was really asked, and it
         // was set to accept. Without the first, a deletion that never reached the content would
         // pass as a refusal.
         return l.Contenu.Journal.contains(u"supprimer 1"_qs) && l.Contenu.Comportement == 0;
       }},
  };
  test::TMessagesProgramme messages;
  // Four operations, three behaviours and two answers to the exception make 24 runs, each on a
  // fresh list so that no journal carries over.
  for (const auto& [nom, operation] : operations)
    for (const int32_t comportement : {0, 1, 2})
      for (const bool avalee : {true, false}) {
        SCOPED_TRACE(testing::Message() << nom << " " << comportement << " " << avalee);
        TListeEssai l(OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecAvecLigneNouveau) |
                      OptionSelec(cSelecSupprPoubelle));
        l.Contenu.Comportement = comportement;
        l.Contenu.ExceptionAvalee = avalee;
        // A refusal and an exception give the same false. With ExceptionAvalee off as well, the
        // operation must return instead of letting the exception out.
        EXPECT_EQ(operation(l), comportement == 0);
        EXPECT_TRUE(l.Conteneur->EditionsAppariees()) << l.Conteneur->Journal.join(u',').toStdString();
        const bool modifiee = std::any_of(l.Conteneur->Journal.begin(), l.Conteneur->Journal.end(),
                                          [](const QString& e) { return e.startsWith(u"modifiee"_qs); });
        // The container hears of a modification only when the content accepted; the start and the
        // end are reported in the other cases too.
        EXPECT_EQ(modifiee, comportement == 0);
      }
}

// The line's edit with the pencil: the editable columns in turn between
// the content's two calls, the container told of the line.
TEST(ListeSelecInteraction, EditionDeLigneEtCreation) {
  TListeEssai l(OptionSelec(cSelecEditableCrayon) | OptionSelec(cSelecAvecLigneNouveau));
  int32_t ligne = 2;
  EXPECT_TRUE(l.Liste->EditerLigne(ligne));
  // Only column 1 is editable on an existing line, so there is a single "editer" between the
  // opening and closing calls.
  EXPECT_EQ(l.Contenu.Journal, (QStringList{u"plusieurs 2 2"_qs, u"editer 1 1 2"_qs, u"plusieurs 0 2"_qs}));
  EXPECT_EQ(l.Conteneur->Journal, (QStringList{u"debut"_qs, u"modifiee 1 2"_qs, u"modifiee 1 2"_qs, u"fin"_qs}));
  // The creation line: its columns in order on line -1.
  l.Contenu.Journal.clear();
  l.Conteneur->Journal.clear();
  EXPECT_TRUE(l.Liste->CreerLigne());
  EXPECT_EQ(l.Contenu.Journal, (QStringList{u"creer 2"_qs, u"editer 2 0 -1"_qs, u"editer 2 1 -1"_qs, u"creer 0"_qs}));
  EXPECT_TRUE(l.Conteneur->Journal.contains(u"modifiee 0 -1"_qs));
  // Not on the creation line nor outside the editable columns.
  int32_t creation = -1;
  // Refused because of the line: column 1 is editable, but -1 is the creation line. The next check
  // is the reverse, an ordinary line with column 0, which is not in the first editable set.
  EXPECT_FALSE(l.Liste->EditerCellule(creation, 1, QRect(), true));
  int32_t autre = 1;
  EXPECT_FALSE(l.Liste->EditerCellule(autre, 0, QRect(), true));
}

// Two ways of searching: the ordered one returns the first active line not below the text, or the
// last active one when the text is beyond them all; the other returns a line that begins with the
// text, or -1.
TEST(ListeSelecInteraction, RechercheDeLigne) {
  // Lines: Alpha, bravo, echo, Éclair, Zulu (Yankee removed): in order.
  struct Cas {
    const char* nom;
    QString texte;
    bool ordonnee;
    int32_t debut;
    std::set<int32_t> inactives;
    int32_t attendue;
  };
  const std::vector<Cas> cas = {
      {"ordonnée, casse ignorée", u"BRA"_qs, true, 0, {}, 1},
      {"ordonnée, première non inférieure", u"c"_qs, true, 0, {}, 2},
      {"ordonnée, accent", u"ecl"_qs, true, 0, {}, 3},
      {"ordonnée, au-delà: la dernière", u"zz"_qs, true, 0, {}, 4},
      {"ordonnée, au-delà: la dernière active", u"zz"_qs, true, 0, {4}, 3},
      {"ordonnée, lignes filtrées sautées", u"b"_qs, true, 0, {1}, 2},
      {"ordonnée, depuis la ligne 2", u"a"_qs, true, 2, {}, 2},
      {"début, casse et accent", u"ÉCL"_qs, false, 0, {}, 3},
      {"début seulement", u"cho"_qs, false, 0, {}, -1},
      {"rien d'actif", u"a"_qs, true, 0, {0, 1, 2, 3, 4}, -1},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(0);
    // Yankee after Zulu would break the order on which the ordered search depends. The refresh
    // that follows makes the list count five lines.
    l.Contenu.Textes.removeLast();
    l.Liste->Actualiser(true);
    l.Contenu.Inactives = k.inactives;
    // The filter is passed by the caller here, while the list's own search below goes by the
    // content's EstActif. Both use the same set, so the results can be compared.
    EXPECT_EQ(l.Liste->RechercherLigne(k.texte, k.ordonnee, k.debut, 0,
                                       [&](int32_t ligne) { return !k.inactives.contains(ligne); }),
              k.attendue);
    // The list's own search (ordered, from line 0, active lines): the grid's 1-based line.
    if (k.ordonnee && k.debut == 0) {
      EXPECT_EQ(l.Liste->ListeChoixSurParseur(k.texte), k.attendue < 0 ? -1 : k.attendue + 1);
    }
  }
}

// The grid receives the 1-based line while the content is told the 0-based one: "alp" returns 1
// and records "parseur 0". An empty text finds nothing, and cSelecSansParseur turns the search
// off.
TEST(ListeSelecInteraction, RechercheSurLaGrille) {
  {
    TListeEssai l(kCoches);
    EXPECT_EQ(l.Liste->ListeChoixSurParseur(u"alp"_qs), 1);
    EXPECT_EQ(l.Contenu.Journal, QStringList{u"parseur 0"_qs});
    EXPECT_EQ(l.Liste->ListeChoixSurParseur(QString()), -1);
  }
  TListeEssai l(OptionSelec(cSelecSansParseur));
  EXPECT_EQ(l.Liste->ListeChoixSurParseur(u"alp"_qs), -1);
}

// Sizing a column: fixed-width columns and the check column cannot be
// sized; the last column takes what the next-to-last gives, at least 20.
TEST(ListeSelecInteraction, RedimensionnementDesColonnes) {
  struct Cas {
    const char* nom;
    int32_t delta;
    int32_t derniereAttendue;  // -1: the old width + what was given
  };
  const std::vector<Cas> cas = {
      {"rétrécie de 30", -30, -1},
      {"élargie de 20", 20, -1},
      {"la dernière garde 20", 400, 20},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(kCoches | OptionSelec(cSelecAvecColonnesManuelles), {-60, 120, 80});
    // Three columns replace the fixture's two, the first with a negative width, which makes it
    // fixed. In the grid, column 0 is the check box, 1 the fixed column, 2 and 3 the pair that
    // shares the width.
    l.Liste->DefinirColonnes({0, 1, 2}, {-60, 120, 80});
    l.Liste->SetContenu(&l.Contenu, kCoches | OptionSelec(cSelecAvecColonnesManuelles));
    TraiterEvenements();
    TOrvaneListe* g = l.Grille();
    EXPECT_FALSE(l.Liste->ListeChoixAutoriserTailleColonne(0));
    EXPECT_FALSE(l.Liste->ListeChoixAutoriserTailleColonne(1));
    EXPECT_TRUE(l.Liste->ListeChoixAutoriserTailleColonne(2));
    const int32_t avant2 = g->GetColWidths(2);
    const int32_t avant3 = g->GetColWidths(3);
    const QRect titre = g->CellRect(2, 0, false);
    // QRect::right is the last pixel inside the cell, so one more reaches the border, where the
    // drag must start.
    const QPoint bord(titre.right() + 1, titre.center().y());
    QTest::mousePress(g, Qt::LeftButton, {}, bord);
    // The drag goes through the halfway point before the end, so the grid sees a movement and not
    // a single jump: for -30, first -15 and then -30.
    QTest::mouseMove(g, bord + QPoint(k.delta / 2, 0));
    QTest::mouseMove(g, bord + QPoint(k.delta, 0));
    QTest::mouseRelease(g, Qt::LeftButton, {}, bord + QPoint(k.delta, 0));
    TraiterEvenements();
    // Positive when column 2 became narrower. If it loses 30, the last column must gain 30.
    const int32_t donne = avant2 - g->GetColWidths(2);
    // Without this check a drag with no effect would pass, since the last column would equal its
    // old width plus zero.
    EXPECT_NE(donne, 0);
    EXPECT_EQ(g->GetColWidths(3), k.derniereAttendue < 0 ? avant3 + donne : k.derniereAttendue);
  }
}

// Drags inside the list: the content's permission decides, the move
// exchanges the user's marks and tells the container.
TEST(ListeSelecInteraction, GlisserDeposerDansLaListe) {
  struct Cas {
    const char* nom;
    int32_t origine, destination;
    bool permis;
    TDropTargetInfo cible;
    QStringList textes;
  };
  const QStringList depart{u"Alpha"_qs, u"bravo"_qs, u"echo"_qs, u"Éclair"_qs, u"Zulu"_qs, u"Yankee"_qs};
  QStringList echange = depart;
  echange.swapItemsAt(1, 3);
  const std::vector<Cas> cas = {
      {"permis", 1, 3, true, dtiExchangePos, echange},
      {"refusé", 1, 3, false, dtiExchangePos, depart},
      {"déposé ailleurs", 1, 3, true, dtiOuterDrop, depart},
  };
  const TypeOptionsListeSelec options =
      kCoches | OptionSelec(cSelecDropAvecInfoFantome) | OptionSelec(cSelecAvecBoutonsFleches);
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(options);
    l.Contenu.Deplacement = [&](const TypeCoordListeSelec&, const TypeCoordListeSelec&) { return k.permis; };
    l.Clic(0, k.origine);
    TDragControlOrvane drag(l.Grille(), dlaChangerPosition);
    // The drag handlers take grid coordinates, so the fixed rows are added to the content's lines.
    const int32_t f = l.Grille()->FixedRows();
    EXPECT_TRUE(l.Liste->ListeChoixDragCreate({1, k.origine + f}, &drag));
    l.Liste->ListeChoixDragInfos(&drag, dsDragMove, {1, k.origine + f}, {1, k.destination + f});
    EXPECT_EQ(drag.AcceptDrag(), k.permis);
    EXPECT_EQ(drag.LookDragAction(), dlaChangerPosition);
    EXPECT_EQ(drag.OverlayLine, TDragControlOrvane::dlpTop);
    // The drop is sent even when the move was refused: the texts and the mark must then stay as
    // they were. A target other than an exchange of positions has the same outcome.
    l.Liste->ListeChoixOnDropInfos(&drag, k.cible, {1, k.origine + f}, {1, k.destination + f});
    EXPECT_EQ(l.Contenu.Textes, k.textes);
    const bool deplace = k.textes != depart;
    EXPECT_EQ(l.Cochees(), deplace ? std::vector<int32_t>{k.destination} : std::vector<int32_t>{k.origine});
    // The line field holds the smallest 32-bit integer, not a line number; it is part of the
    // string compared.
    EXPECT_EQ(l.Conteneur->Journal.contains(u"modifiee 3 -2147483648"_qs), deplace);
    EXPECT_TRUE(l.Conteneur->EditionsAppariees() || !deplace);
  }
}

// The caption is tested from its weakest source to its strongest, so each step must override the
// one before. The arrow buttons are then tested on one line and on two.
TEST(ListeSelecInteraction, TitreDuGlisserEtBoutonsFleches) {
  TListeEssai l(OptionSelec(cSelecAvecBoutonsFleches) | OptionSelec(cSelecAvecMultiSelection));
  // The drag's caption: the content's, else the last deletion check's message, else "Sélection".
  EXPECT_EQ(l.Liste->ListeChoixDragTitle(1, 1), u"Sélection"_qs);
  l.Contenu.MessageSuppression = u"Retirer du groupe"_qs;
  // The deletion check goes through PeutSupprimer, where the content supplies its message; the
  // list keeps it and uses it as the caption.
  l.Liste->ListeChoixSurRequeteSuppression();
  EXPECT_EQ(l.Liste->ListeChoixDragTitle(1, 1), u"Retirer du groupe"_qs);
  l.Contenu.TitreGlisser = u"Alpha"_qs;
  EXPECT_EQ(l.Liste->ListeChoixDragTitle(1, 1), u"Alpha"_qs);
  l.Contenu.Textes = {u"Seule"_qs};
  l.Liste->Actualiser(false);
  l.Liste->SelectionnerLignes({0});
  // Both start as true, so the two false results prove that the call wrote them.
  bool bas = true, haut = true;
  l.Liste->EtatBoutonsFleches(bas, haut);
  EXPECT_FALSE(haut);
  EXPECT_FALSE(bas);
  // Two lines: the first moves down, its mark with it.
  l.Contenu.Textes = {u"Un"_qs, u"Deux"_qs};
  l.Liste->Actualiser(false);
  l.Grille()->SetLignesSelectionnees(std::vector<int32_t>{1});
  l.Liste->EtatBoutonsFleches(bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  l.Liste->BoutonFlecheClick(1);
  EXPECT_EQ(l.Contenu.Textes, (QStringList{u"Deux"_qs, u"Un"_qs}));
  EXPECT_EQ(l.Cochees(), std::vector<int32_t>{1});
}

// Sorting is refused for the check column, known by the name "Check", and for the columns declared
// as not sortable; the remaining column accepts it.
TEST(ListeSelecInteraction, TriAutorise) {
  TListeEssai l(kCoches);
  l.Liste->SetColonnesNonTriables(TypeEnsemble<int32_t>{1});
  EXPECT_FALSE(l.Liste->ListeChoixSurAutoriserTri({}, u"Check"_qs));
  EXPECT_FALSE(l.Liste->ListeChoixSurAutoriserTri({}, l.Liste->NomColonne(1)));
  EXPECT_TRUE(l.Liste->ListeChoixSurAutoriserTri({}, l.Liste->NomColonne(0)));
}

// Hints come from the content by the grid's 1-based column and line; the
// texts of HTML cells are marked as HTML.
TEST(ListeSelecInteraction, Hints) {
  struct Cas {
    const char* nom;
    TypeOptionsListeSelec options;
    bool html;
    int32_t colonne, ligne;
    QString hint;
  };
  const std::vector<Cas> cas = {
      {"texte", 0, false, 1, 2, u"bravo"_qs},
      {"HTML", 0, true, 1, 2, MarquerTexteHTML(u"bravo"_qs, 0)},
      {"case", kCoches, false, 1, 3, u"case 2"_qs},
      {"colonne après la case", kCoches, false, 3, 1, u"0"_qs},
      {"au-delà des colonnes", 0, false, 5, 1, QString()},
  };
  for (const Cas& k : cas) {
    SCOPED_TRACE(k.nom);
    TListeEssai l(k.options);
    l.Contenu.CellulesHtml = k.html;
    EXPECT_EQ(l.Liste->ListeChoixSurAccederHint(k.colonne, k.ligne), k.hint);
  }
  TListeEssai l(0);
  // The answer comes from the flag that the content sets for column 1. A name that matches no
  // column gives false.
  EXPECT_TRUE(l.Liste->ListeChoixSurForcerHint(1, l.Liste->NomColonne(1)));
  EXPECT_FALSE(l.Liste->ListeChoixSurForcerHint(1, l.Liste->NomColonne(0)));
  EXPECT_FALSE(l.Liste->ListeChoixSurForcerHint(1, u"Inconnue"_qs));
}

// The refresh after a selection that the content completes runs after a
// delay, the event loop running meanwhile, and once for two selections.
TEST(ListeSelecInteraction, ActualisationDiffereeApresSelection) {
  TListeEssai l(OptionSelec(cSelecAvecMultiSelection));
  l.Contenu.CompleterApresSelection = true;
  const int32_t avant = l.Contenu.Remplissages;
  bool minuterieTiree = false;
  // Fires within the first wait. If it has fired while the count of fillings is unchanged, the
  // delay left the event loop free to run.
  QTimer::singleShot(20, [&] { minuterieTiree = true; });
  l.Clic(0, 1);
  // Ctrl adds a second selection while the first refresh is still pending; the two must end in a
  // single filling.
  l.Clic(0, 2, Qt::ControlModifier);
  EXPECT_EQ(l.Contenu.Remplissages, avant);
  Attendre(60);
  EXPECT_TRUE(minuterieTiree);
  EXPECT_EQ(l.Contenu.Remplissages, avant);
  // Long enough for the delayed refresh to run, and for a second one to show up if the two
  // selections had not been merged.
  Attendre(400);
  EXPECT_EQ(l.Contenu.Remplissages, avant + 1);
}

// A lazy control that the list takes while a scroll is followed waits for
// its end; one destroyed meanwhile is dropped.
TEST(ListeSelecInteraction, ControlesParesseux) {
  // Stays not ready until the test allows it, which separates the end of the scroll from the
  // control's own readiness.
  class TControleLent : public TControleParesseuxBase {
   public:
    bool Pret = false;
    bool EstPret() const override { return Pret && TControleParesseuxBase::EstPret(); }
  };
  TListeEssai l(0);
  // Declared after the fixture, so these two controls are destroyed before the list. The third is
  // on the heap because it has to disappear in the middle of the test.
  TControleParesseuxBase simple;
  TControleLent lent;
  auto* detruit = new TControleParesseuxBase;
  l.Liste->ListeChoixOnBeforeScroll();
  EXPECT_TRUE(l.Liste->DefilementEnCours());
  for (TControleParesseuxBase* c : {&simple, static_cast<TControleParesseuxBase*>(&lent), detruit})
    TListeSelec::PosterControleParesseux(l.Liste, c, 7);
  // The controls are only posted above; handling the events is what hands them to the list.
  TraiterEvenements();
  EXPECT_EQ(l.Liste->NombreControlesParesseux(), 3u);
  EXPECT_TRUE(simple.Initialise());
  // The value 7 given when posting has reached the control, although its completion waits for the
  // end of the scroll.
  EXPECT_EQ(simple.Valeur(), 7);
  EXPECT_EQ(simple.Liste(), l.Grille());
  EXPECT_TRUE(simple.DefilementEnCours());
  delete detruit;
  l.Contenu.Journal.clear();
  // Called directly instead of waiting for the timer. Of the three controls, the simple one
  // completes, the destroyed one is dropped and the slow one stays, which leaves one.
  l.Liste->OnTimeoutScroll();
  EXPECT_FALSE(l.Liste->DefilementEnCours());
  EXPECT_TRUE(simple.Complete());
  EXPECT_FALSE(lent.Complete());
  EXPECT_EQ(l.Liste->NombreControlesParesseux(), 1u);
  EXPECT_GE(l.Contenu.ControlesCrees, 1);
  lent.Pret = true;
  // A change of row heights makes the list try the waiting controls again; the slow one is now
  // ready and leaves the queue.
  l.Liste->ListeChoixRowHeightsChanged();
  EXPECT_TRUE(lent.Complete());
  EXPECT_EQ(l.Liste->NombreControlesParesseux(), 0u);
  // The scroll timer ends a followed scroll by itself.
  l.Liste->ListeChoixPreTopLeftChanged();
  Attendre(200);
  EXPECT_FALSE(l.Liste->DefilementEnCours());
}

// A posted edit request edits the cell, or creates on the creation line.
TEST(ListeSelecInteraction, EditionDemandeeParMessage) {
  TListeEssai l(OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecAvecLigneNouveau));
  // The line comes first and the column second, the reverse of the journal: 2 and 1 give "editer 0
  // 1 2". On line -1 the column does not limit the creation, which goes through both columns.
  TListeSelec::PosterEdition(l.Liste, 2, 1);
  TListeSelec::PosterEdition(l.Liste, -1, 0);
  // The requests are carried out here, in the order in which they were posted: the edit ends
  // before the creation begins.
  TraiterEvenements();
  EXPECT_EQ(l.Contenu.Journal,
            (QStringList{u"editer 0 1 2"_qs, u"creer 2"_qs, u"editer 2 0 -1"_qs, u"editer 2 1 -1"_qs, u"creer 0"_qs}));
  EXPECT_TRUE(l.Conteneur->EditionsAppariees());
}

}  // namespace
}  // namespace orvane
