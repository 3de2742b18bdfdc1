/*
 * Drives the in-place date field through whole inputs and checks the result, the date and the
 * ending key they give back. SaisieDateEnPlace returns only once the input is over, so a test
 * first builds a Scenario, whose timer fires during that call and plays the steps on the field one
 * at a time. The steps reach the field through TSingletonGestionSaisies, which holds the input in
 * progress, and the last step has to end that input. What a step sees in the field is copied to
 * variables of the test, since the field is no longer reachable after the call.
 */
#include "ui/forms/choix/saisie_date_skin.h"

#include "ui/drawing/controles_dessines.h"
#include "ui/forms/tests/personnalisation_calendrier_essai.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace orvane {
namespace {

TDateTime Jour(int annee, int mois, int jour) { return EncodeDate(annee, mois, jour); }

// The event goes straight to the target and is handled before this returns, so a step can rely on
// its effect at once. It carries no text, so it suits command keys rather than typing.
void Touche(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs);
  QApplication::sendEvent(cible, &appui);
}

// The pointer is borrowed and good only while the input lasts, so it is fetched again on each
// tick. Null means there is no input, or that its control is of another type.
TChampsSkinSaisieDate* ChampEnCours() {
  const IPtr<IControleDynamiqueSaisie> controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return controle ? dynamic_cast<TChampsSkinSaisieDate*>(controle->HandleFenetre()) : nullptr;
}

using Etape = std::function<void(TChampsSkinSaisieDate*)>;

// Runs the steps, one per tick, on the field in progress once it is placed;
// the input is abandoned if it never shows up.
class Scenario {
 public:
  // The timer's lambda keeps this, so a Scenario must stay where it was built and live through the
  // SaisieDateEnPlace call. Destroying it stops the timer.
  explicit Scenario(std::vector<Etape> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      TChampsSkinSaisieDate* champ = ChampEnCours();
      // With the calendar open the field itself may not have the focus, so an open pop-up also
      // counts as ready. The waits add up over the whole scenario, and past 5000 of them the input
      // is ended so that the blocked call can return.
      if (!champ || (!champ->hasFocus() && !champ->Deroule())) {
        if (++attente_ > 5000) TSingletonGestionSaisies::SortirSiEnSaisie(true);
        return;
      }
      // The index moves on before the step runs, so a step that lets events through is not played
      // twice. After the last step the ticks do nothing more.
      if (suivante_ < etapes_.size()) etapes_[suivante_++](champ);
    });
    minuterie_.start();
  }

 private:
  std::vector<Etape> etapes_;
  size_t suivante_ = 0;
  int attente_ = 0;
  QTimer minuterie_;
};

class SaisieDateSkin : public ::testing::Test {
 protected:
  // The panel hosts the field, and the button is the place for a click outside it. A height of 60
  // leaves room for the rectangles used on the panel, the lowest of which ends at 10 + 40 = 50.
  // Events are processed so that the window is up before an input needs the focus.
  void SetUp() override {
    auto* colonne = new QVBoxLayout(&fiche_);
    panneau_ = new QWidget(&fiche_);
    panneau_->setMinimumHeight(60);
    bouton_ = new QPushButton(u"Autre"_qs, &fiche_);
    colonne->addWidget(panneau_);
    colonne->addWidget(bouton_);
    fiche_.setGeometry(100, 100, 400, 160);
    fiche_.show();
    fiche_.activateWindow();
    QApplication::processEvents();
  }
  // The singleton outlives each test, so a control left behind by a failed one is dropped before
  // fiche_ and its children are destroyed.
  void TearDown() override { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }

  QWidget fiche_;
  QWidget* panneau_ = nullptr;
  QPushButton* bouton_ = nullptr;
};

const Etape kToutEffacer = [](TChampsSkinSaisieDate* c) {
  c->selectAll();
  Touche(c, Qt::Key_Delete);
};

bool ValidationParFlecheBas(TypeToucheVirtuelle touche, Qt::KeyboardModifiers, bool, bool,
                            TypeToucheDeValidation& validation) {
  // False means the key does not validate. True asks for the input to end with the code put in
  // validation, which an empty field with videAnnule still refuses.
  if (touche != VK_DOWN) return false;
  validation = tvFlecheBas;
  return true;
}

// The day's cell of the field's pop-up clicked.
void CliquerJour(TChampsSkinSaisieDate* c, TDateTime jour) {
  TOvPopupMonthCalendar* calendrier = c->Calendrier();
  ASSERT_NE(calendrier, nullptr);
  // Grabbing renders the zone at once, before the rectangles of the cells are read below.
  calendrier->Zone()->grab();
  QRect cellule;
  for (const THtmlContent* noeud : calendrier->Document().FlatChildNodes())
    if (THtmlDocument::TestBlockType(noeud, {hbTd}) && noeud->Id == QString::number(NumeroJour(jour)))
      cellule = noeud->ZoneRect();
  // An empty rectangle means that no cell carries the number of this day, so there would be
  // nothing to click.
  ASSERT_FALSE(cellule.isEmpty());
  // The release alone makes the calendar take the day, with no press before it. No button is still
  // held at that point, hence Qt::NoButton.
  QMouseEvent relache(QEvent::MouseButtonRelease, cellule.center(), calendrier->Zone()->mapToGlobal(cellule.center()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(calendrier->Zone(), &relache);
}

// An emptied field gives date 0, unless videAnnule is set: Return then still gives true but keeps
// the starting date, while a click elsewhere gives false. A click elsewhere reports tvAucune,
// since no key ended the input.
TEST_F(SaisieDateSkin, FinsDeSaisieParLesTouchesEtLeClic) {
  struct Cas {
    const char* nom;
    bool videAnnule;
    TypeValidateurTouche validateur;
    std::vector<Etape> etapes;
    bool resultat;
    TDateTime date;
    TypeToucheDeValidation touche;
  };
  const TDateTime initiale = Jour(2026, 3, 2);
  const Etape retour = [](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Return); };
  const Etape flecheBas = [](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Down); };
  const Etape clicAilleurs = [this](TChampsSkinSaisieDate*) { QTest::mouseClick(bouton_, Qt::LeftButton); };
  const std::vector<Cas> cas = {
      {"Retour après une date tapée",
       false,
       nullptr,
       {[](TChampsSkinSaisieDate* c) {
          // Selecting first makes the insertion replace the starting date instead of adding to it.
          c->selectAll();
          c->insert(u"15/04/2026"_qs);
        },
        retour},
       true,
       Jour(2026, 4, 15),
       tvRetour},
      {"Échap",
       false,
       nullptr,
       {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Escape); }},
       false,
       initiale,
       tvAucune},
      {"Maj+Tab",
       false,
       nullptr,
       {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Backtab, Qt::ShiftModifier); }},
       true,
       initiale,
       tvTabulationArriere},
      {"Tab",
       false,
       nullptr,
       {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Tab); }},
       true,
       initiale,
       tvTabulationAvant},
      {"effacée puis Retour", false, nullptr, {kToutEffacer, retour}, true, 0, tvRetour},
      {"effacée avec AVideAnnule puis Retour", true, nullptr, {kToutEffacer, retour}, true, initiale, tvRetour},
      {"effacée avec AVideAnnule puis un clic ailleurs",
       true,
       nullptr,
       {kToutEffacer, clicAilleurs},
       false,
       initiale,
       tvAucune},
      {"effacée puis un clic ailleurs", false, nullptr, {kToutEffacer, clicAilleurs}, true, 0, tvAucune},
      // Other keys go to the validator.
      {"validée par le validateur", false, &ValidationParFlecheBas, {flecheBas}, true, initiale, tvFlecheBas},
      {"vidée puis validée par le validateur",
       false,
       &ValidationParFlecheBas,
       {[](TChampsSkinSaisieDate* c) { c->ViderDate(); }, flecheBas},
       true,
       0,
       tvFlecheBas},
      {"vidée avec AVideAnnule: le validateur ne termine pas",
       true,
       &ValidationParFlecheBas,
       {[](TChampsSkinSaisieDate* c) { c->ViderDate(); }, flecheBas,
        [](TChampsSkinSaisieDate* c) {
          // The validator accepted the key, yet the input is still open because the field is empty
          // and videAnnule is set. Escape then ends it, or the call would go on waiting.
          EXPECT_EQ(TSingletonGestionSaisies::EtatSaisie(), esInit);
          Touche(c, Qt::Key_Escape);
        }},
       false,
       initiale,
       tvAucune},
  };
  for (const Cas& c : cas) {
    // Must exist before the call below, which waits until the steps have ended the input.
    const Scenario scenario(c.etapes);
    TDateTime date = initiale;
    // No row expects tvFlecheHaut, so a call that left the key unwritten would show up.
    TypeToucheDeValidation touche = tvFlecheHaut;
    EXPECT_EQ(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 40), nullptr, c.videAnnule, c.validateur, touche, date),
              c.resultat)
        << c.nom;
    EXPECT_EQ(date, c.date) << c.nom;
    EXPECT_EQ(touche, c.touche) << c.nom;
    // Each input must leave the singleton without a control and without its watch, or the next row
    // would start from leftovers.
    EXPECT_EQ(ChampEnCours(), nullptr) << c.nom;
    EXPECT_FALSE(TSingletonGestionSaisies::SurveillanceInstallee()) << c.nom;
  }
}

TEST_F(SaisieDateSkin, PlacementEtJourEntierRendu) {
  QRect geometrie;
  const Scenario scenario({[&](TChampsSkinSaisieDate* c) {
    geometrie = c->geometry();
    EXPECT_FALSE(c->hasFrame());
    EXPECT_FALSE(c->Deroule());
    Touche(c, Qt::Key_Return);
  }});
  // 0.75 of a day is 18:00; the date given back has lost it.
  TDateTime date = Jour(2026, 3, 2) + 0.75;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 40), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(date, Jour(2026, 3, 2));
  // The height is that of a one-line field.
  EXPECT_EQ(geometrie, QRect(10, 10, 150, 20));
}

TEST_F(SaisieDateSkin, UnJourChoisiDansLeCalendrierTermineLaSaisie) {
  // Opening and clicking are separate steps, so the click comes on a later tick than the opening.
  // A picked day ends the input as Return does, hence tvRetour.
  const Scenario scenario({
      [](TChampsSkinSaisieDate* c) { c->OuvrirCalendrier(); },
      [](TChampsSkinSaisieDate* c) { CliquerJour(c, Jour(2026, 3, 24)); },
  });
  TDateTime date = Jour(2026, 3, 2);
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 20), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(date, Jour(2026, 3, 24));
  EXPECT_EQ(touche, tvRetour);
}

// In the month-range mode, which the customisation sets with the bounds,
// the calendar opens at once.
TEST_F(SaisieDateSkin, EnModeTousLesMoisLeCalendrierSOuvreDEmblee) {
  const IPtr<test::TPersonnalisationEssai> perso = Creer<test::TPersonnalisationEssai>();
  perso->AuBranchement = [](IGestionCalendrier* gestion) {
    gestion->SetDateMin(Jour(2026, 3, 1));
    gestion->SetDateMax(Jour(2026, 4, 30));
    gestion->SetModeAffichageMois(MAM_TousEntreMinEtMax);
  };
  QStringList mois;
  const Scenario scenario({[&](TChampsSkinSaisieDate* c) {
    // No step opened the calendar, so it has to be down already; the lines below use it without a
    // further check.
    ASSERT_TRUE(c->Deroule());
    const QComboBox* combo = c->Calendrier()->ComboMois();
    for (int i = 0; i < combo->count(); ++i) mois << combo->itemText(i);
    CliquerJour(c, Jour(2026, 3, 31));
  }});
  TDateTime date = Jour(2026, 3, 2);
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 20), perso.get(), false, nullptr, touche, date));
  // One entry per month from the first bound to the last, both included.
  EXPECT_EQ(mois, QStringList({u"mars 2026"_qs, u"avril 2026"_qs}));
  EXPECT_EQ(date, Jour(2026, 3, 31));
  EXPECT_EQ(touche, tvRetour);
}

// A list that snaps every rectangle to one cell and writes in 11 points.
class TListeEssai : public QWidget, public ISaisieDansListe {
 public:
  using QWidget::QWidget;
  QWidget* ZoneSaisie() override { return this; }
  QRect RectangleCellule(int32_t, int32_t) override { return kCellule; }
  QRect AjusterRectSurCellule(const QRect&) override { return kCellule; }
  int32_t TaillePoliceGrille() override { return 11; }
  bool EstEditable() override { return true; }
  bool EnSaisieLigne() override { return false; }
  // The height is 18, not the 20 given to a field on a plain panel, so the test can tell that the
  // cell's own height is kept.
  static constexpr QRect kCellule{20, 5, 100, 18};
};

TEST_F(SaisieDateSkin, SurUneListeLaCelluleEtSaPolice) {
  auto* liste = new TListeEssai(panneau_);
  liste->setGeometry(0, 0, 300, 60);
  liste->show();
  QRect geometrie;
  int taille = 0;
  const Scenario scenario({[&](TChampsSkinSaisieDate* c) {
    geometrie = c->geometry();
    taille = c->font().pointSize();
    Touche(c, Qt::Key_Return);
  }});
  TDateTime date = Jour(2026, 3, 2);
  TypeToucheDeValidation touche = tvAucune;
  // The rectangle passed is unlike the cell, so the geometry seen in the step can only come from
  // the list's adjustment.
  EXPECT_TRUE(SaisieDateEnPlace(liste, QRect(0, 0, 50, 50), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(geometrie, TListeEssai::kCellule);
  EXPECT_EQ(taille, 11);
}

TEST_F(SaisieDateSkin, CalendrierAnnuleCommeUnClicAilleurs) {
  const Scenario scenario({
      [](TChampsSkinSaisieDate* c) { c->OuvrirCalendrier(); },
      [](TChampsSkinSaisieDate* c) {
        // The 20th is set in the pop-up but not picked. Down on the field then ends the input with
        // true, the starting date and no key.
        c->Calendrier()->SetDate(Jour(2026, 3, 20));
        Touche(c, Qt::Key_Down);
      },
  });
  TDateTime date = Jour(2026, 3, 2);
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 20), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(date, Jour(2026, 3, 2));
  EXPECT_EQ(touche, tvAucune);
}

}  // namespace
}  // namespace orvane
