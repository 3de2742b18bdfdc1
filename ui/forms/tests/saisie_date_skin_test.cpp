#include "ui/forms/saisie_date_skin.h"

#include "ui/drawing/controles_dessines.h"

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

void Touche(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs);
  QApplication::sendEvent(cible, &appui);
}

TChampsSkinSaisieDate* ChampEnCours() {
  const IPtr<IControleDynamiqueSaisie> controle = TSingletonGestionSaisies::ControleDynamiqueSaisie();
  return controle ? dynamic_cast<TChampsSkinSaisieDate*>(controle->HandleFenetre()) : nullptr;
}

using Etape = std::function<void(TChampsSkinSaisieDate*)>;

// Runs the steps, one per tick, on the field in progress once it is placed;
// the input is abandoned if it never shows up.
class Scenario {
 public:
  explicit Scenario(std::vector<Etape> etapes) : etapes_(std::move(etapes)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      TChampsSkinSaisieDate* champ = ChampEnCours();
      if (!champ || (!champ->hasFocus() && !champ->Deroule())) {
        if (++attente_ > 5000) TSingletonGestionSaisies::SortirSiEnSaisie(true);
        return;
      }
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
  void TearDown() override { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }

  QWidget fiche_;
  QWidget* panneau_ = nullptr;
  QPushButton* bouton_ = nullptr;
};

const Etape kToutEffacer = [](TChampsSkinSaisieDate* c) {
  c->selectAll();
  Touche(c, Qt::Key_Delete);
};

TEST_F(SaisieDateSkin, FinsDeSaisieParLesTouchesEtLeClic) {
  struct Cas {
    const char* nom;
    bool videAnnule;
    std::vector<Etape> etapes;
    bool resultat;
    TDateTime date;
    TypeToucheDeValidation touche;
  };
  const TDateTime initiale = Jour(2026, 3, 2);
  const std::vector<Cas> cas = {
      {"Retour après une date tapée",
       false,
       {[](TChampsSkinSaisieDate* c) {
          c->selectAll();
          c->insert(u"15/04/2026"_qs);
          Touche(c, Qt::Key_Return);
        }},
       true,
       Jour(2026, 4, 15),
       tvRetour},
      {"Échap", false, {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Escape); }}, false, initiale, tvAucune},
      {"Maj+Tab", false, {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Backtab, Qt::ShiftModifier); }}, true,
       initiale, tvTabulationArriere},
      {"Tab", false, {[](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Tab); }}, true, initiale, tvTabulationAvant},
      {"effacée puis Retour",
       false,
       {kToutEffacer, [](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Return); }},
       true,
       0,
       tvRetour},
      {"effacée avec AVideAnnule puis Retour",
       true,
       {kToutEffacer, [](TChampsSkinSaisieDate* c) { Touche(c, Qt::Key_Return); }},
       true,
       initiale,
       tvRetour},
      {"effacée avec AVideAnnule puis un clic ailleurs",
       true,
       {kToutEffacer, [this](TChampsSkinSaisieDate*) { QTest::mouseClick(bouton_, Qt::LeftButton); }},
       false,
       initiale,
       tvAucune},
      {"effacée puis un clic ailleurs",
       false,
       {kToutEffacer, [this](TChampsSkinSaisieDate*) { QTest::mouseClick(bouton_, Qt::LeftButton); }},
       true,
       0,
       tvAucune},
  };
  for (const Cas& c : cas) {
    const Scenario scenario(c.etapes);
    TDateTime date = initiale;
    TypeToucheDeValidation touche = tvFlecheBas;
    EXPECT_EQ(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 40), nullptr, c.videAnnule, nullptr, touche, date),
              c.resultat)
        << c.nom;
    EXPECT_EQ(date, c.date) << c.nom;
    EXPECT_EQ(touche, c.touche) << c.nom;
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
  TDateTime date = Jour(2026, 3, 2) + 0.75;
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 40), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(date, Jour(2026, 3, 2));
  // The height is that of a one-line field.
  EXPECT_EQ(geometrie, QRect(10, 10, 150, 20));
}

TEST_F(SaisieDateSkin, UnJourChoisiDansLeCalendrierTermineLaSaisie) {
  const Scenario scenario({
      [](TChampsSkinSaisieDate* c) {
        c->OuvrirCalendrier();
        ASSERT_NE(c->Calendrier(), nullptr);
      },
      [](TChampsSkinSaisieDate* c) {
        TOvPopupMonthCalendar* calendrier = c->Calendrier();
        calendrier->Zone()->grab();
        QRect cellule;
        for (const THtmlContent* noeud : calendrier->Document().FlatChildNodes())
          if (THtmlDocument::TestBlockType(noeud, {hbTd}) &&
              noeud->Id == QString::number(NumeroJour(Jour(2026, 3, 24))))
            cellule = noeud->ZoneRect;
        ASSERT_FALSE(cellule.isEmpty());
        QMouseEvent relache(QEvent::MouseButtonRelease, cellule.center(),
                            calendrier->Zone()->mapToGlobal(cellule.center()), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(calendrier->Zone(), &relache);
      },
  });
  TDateTime date = Jour(2026, 3, 2);
  TypeToucheDeValidation touche = tvAucune;
  EXPECT_TRUE(SaisieDateEnPlace(panneau_, QRect(10, 10, 150, 20), nullptr, false, nullptr, touche, date));
  EXPECT_EQ(date, Jour(2026, 3, 24));
  EXPECT_EQ(touche, tvRetour);
}

TEST_F(SaisieDateSkin, CalendrierAnnuleCommeUnClicAilleurs) {
  const Scenario scenario({
      [](TChampsSkinSaisieDate* c) { c->OuvrirCalendrier(); },
      [](TChampsSkinSaisieDate* c) {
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
