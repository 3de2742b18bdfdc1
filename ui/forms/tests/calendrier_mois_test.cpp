/*
 * Drives the month calendar widget as a user would, with real mouse and key events on its drawing
 * zone, month combo and year spin. The fixture gives each test a fresh calendar on a visible form.
 * Setting a date or bound must keep three views in step: the date, the contents of the header
 * controls, and the grid document. Cell positions come from that document, which has to be painted
 * before it can be queried. The last test checks the function that places a calendar next to its
 * field and needs no widget.
 */
#include "ui/forms/choix/calendrier_mois.h"

#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/choix/edit_date_calendrier.h"
#include "ui/forms/tests/personnalisation_calendrier_essai.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace orvane {
namespace {

TDateTime JourCalendrierMois(int annee, int mois, int jour) { return EncodeDate(annee, mois, jour); }

// The rectangle of the grid cell of that day, in the zone's coordinates;
// the calendar is painted first so that the document is laid out.
QRect RectangleJour(TOvCustomMonthCalendar& calendrier, TDateTime jour) {
  calendrier.Zone()->grab();
  // Grid cells carry the day number as their id, so a date leads straight to its cell, in a
  // neighbouring month too.
  const QString id = QString::number(NumeroJour(jour));
  for (const THtmlContent* noeud : calendrier.Document().FlatChildNodes())
    if (THtmlDocument::TestBlockType(noeud, {hbTd}) && noeud->Id == id) return noeud->ZoneRect();
  // An empty rectangle means the day is not in the displayed grid; callers must check it before
  // aiming at its centre.
  return {};
}

// Sends a lone release, with no press before it, which is enough for the zone to act on a click.
// The held buttons are empty because the button is already up at that moment.
void Relacher(QWidget* zone, const QPoint& point) {
  QMouseEvent relache(QEvent::MouseButtonRelease, point, zone->mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(zone, &relache);
}

// No button is held, so the zone sees hovering and not a drag. sendEvent delivers at once and does
// not take ownership, which allows an event on the stack.
void Deplacer(QWidget* zone, const QPoint& point) {
  QMouseEvent deplace(QEvent::MouseMove, point, zone->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(zone, &deplace);
}

QStringList LibellesCalendrierMois(const QComboBox* combo) {
  QStringList libelles;
  for (int i = 0; i < combo->count(); ++i) libelles << combo->itemText(i);
  return libelles;
}

// The form owns the calendar through Qt parenting and deletes it, so the raw pointer must not be
// deleted by a test.
class CalendrierMois : public ::testing::Test {
 protected:
  void SetUp() override {
    fiche_.resize(600, 500);
    calendrier_ = new TOvMonthCalendar(&fiche_);
    fiche_.show();
    QApplication::processEvents();
  }
  QWidget fiche_;
  TOvMonthCalendar* calendrier_ = nullptr;
};

TEST_F(CalendrierMois, ValeursDeCreationEtInterface) {
  EXPECT_TRUE(calendrier_->TodayDefault());
  EXPECT_FALSE(calendrier_->BoldDays());
  EXPECT_EQ(calendrier_->FirstDayOfWeek(), TbsDaysOfWeek::Mon);
  EXPECT_EQ(calendrier_->JoursInterdits(), 0);
  EXPECT_EQ(calendrier_->ModeAffichageMois(), MAM_AnneeCivile);
  EXPECT_EQ(calendrier_->DateMin(), JourCalendrierMois(1900, 12, 31));
  EXPECT_EQ(calendrier_->DateMax(), JourCalendrierMois(2099, 12, 28));
  EXPECT_EQ(calendrier_->Color(), CouleurRGB(0x6B6E77));
  EXPECT_DOUBLE_EQ(calendrier_->FacteurLargeur(), 1.5);
  EXPECT_EQ(NumeroJour(calendrier_->Date()), NumeroJour(MaintenantLocal()));
  EXPECT_EQ(calendrier_->ComboMois()->count(), 12);
  // The spin takes its value from the date's year and its limits from the years of the two bounds.
  EXPECT_EQ(calendrier_->SpinAnnee()->Value(), DecodeDateTime(calendrier_->Date()).annee);
  EXPECT_EQ(calendrier_->SpinAnnee()->MinValue(), 1900);
  EXPECT_EQ(calendrier_->SpinAnnee()->MaxValue(), 2099);
  void* gestion = nullptr;
  EXPECT_EQ(calendrier_->QueryInterface(IGestionCalendrier::IID, &gestion), S_OK);
  // The cast matters: the void pointer has to hold the address of the interface part, which can
  // differ from that of the widget object.
  EXPECT_EQ(gestion, static_cast<IGestionCalendrier*>(calendrier_));
  // The header's controls know the calendar, and no date field.
  EXPECT_EQ(calendrier_->ComboMois()->Calendrier, calendrier_);
  EXPECT_EQ(calendrier_->ComboMois()->EditDate, nullptr);
  EXPECT_EQ(calendrier_->SpinAnnee()->EditDate, nullptr);
}

TEST_F(CalendrierMois, DateBorneeEtBornesQuiDeplacentLaDate) {
  // The bounds are passed in reverse and with times. They come back in order and as whole days,
  // and the date of 3 January is raised to the new minimum.
  calendrier_->DefinirBornes(JourCalendrierMois(2026, 6, 30) + 0.7, JourCalendrierMois(2026, 2, 10) + 0.2,
                             JourCalendrierMois(2026, 1, 3));
  EXPECT_EQ(calendrier_->DateMin(), JourCalendrierMois(2026, 2, 10));
  EXPECT_EQ(calendrier_->DateMax(), JourCalendrierMois(2026, 6, 30));
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 2, 10));
  // Only the months of the range in that year, by their names.
  EXPECT_EQ(LibellesCalendrierMois(calendrier_->ComboMois()),
            QStringList({u"février"_qs, u"mars"_qs, u"avril"_qs, u"mai"_qs, u"juin"_qs}));
  // The combo index counts from the first listed month, February here, so June is at 4 after the
  // next move.
  EXPECT_EQ(calendrier_->ComboMois()->ItemIndex(), 0);
  calendrier_->SetDate(JourCalendrierMois(2027, 1, 1));
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 6, 30));
  EXPECT_EQ(calendrier_->ComboMois()->ItemIndex(), 4);
  // Moving a bound past the current date takes the date along: 30 June drops to 15 May, then rises
  // to 20 May with the new minimum.
  calendrier_->SetDateMax(JourCalendrierMois(2026, 5, 15));
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 5, 15));
  calendrier_->SetDateMin(JourCalendrierMois(2026, 5, 20));
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 5, 20));
  EXPECT_EQ(calendrier_->SpinAnnee()->MinValue(), 2026);
  // Without bounds the spin is not bounded either.
  calendrier_->SetDateMin(0);
  calendrier_->SetDateMax(0);
  EXPECT_EQ(calendrier_->SpinAnnee()->MinValue(), 0);
  EXPECT_EQ(calendrier_->SpinAnnee()->MaxValue(), 0);
  // With both bounds at 0 the date is stored as given, even well before the years the spin allowed
  // at creation.
  calendrier_->SetDate(JourCalendrierMois(1800, 3, 1));
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(1800, 3, 1));
}

TEST_F(CalendrierMois, ChoixDuMoisEnFinDeMoisEtDeLAnnee) {
  calendrier_->SetDate(JourCalendrierMois(2026, 1, 31));
  // Index 1 means February only if the whole year is listed.
  ASSERT_EQ(calendrier_->ComboMois()->count(), 12);
  calendrier_->ComboMois()->SetItemIndex(1);
  // QComboBox emits activated for a user's choice and not for an index set by code, so the test
  // has to emit it for the calendar to react.
  Q_EMIT calendrier_->ComboMois()->activated(1);
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 2, 28));

  // Without bounds, 1700 is ignored; 2028 moves the date, and February 29th stays.
  calendrier_->SetDateMin(0);
  calendrier_->SetDateMax(0);
  calendrier_->SetDate(JourCalendrierMois(2024, 2, 29));
  // The spin needs no such help: setting its value is enough to reach the calendar.
  calendrier_->SpinAnnee()->SetValue(1700);
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2024, 2, 29));
  calendrier_->SpinAnnee()->SetValue(2028);
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2028, 2, 29));
  // A month chosen afterwards is one of the new year.
  calendrier_->ComboMois()->SetItemIndex(4);
  Q_EMIT calendrier_->ComboMois()->activated(4);
  // Index 4 is May. The result lies in 2028, which shows that the months behind the combo were
  // refreshed when the year changed.
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2028, 5, 29));
}

TEST_F(CalendrierMois, ModeTousLesMoisEntreLesBornesSansLAnnee) {
  // The range of four months crosses a year end, which is where this mode differs from listing the
  // months of one year.
  calendrier_->DefinirBornes(JourCalendrierMois(2025, 11, 20), JourCalendrierMois(2026, 2, 3),
                             JourCalendrierMois(2026, 1, 15));
  calendrier_->SetModeAffichageMois(MAM_TousEntreMinEtMax);
  EXPECT_EQ(LibellesCalendrierMois(calendrier_->ComboMois()),
            QStringList({u"novembre 2025"_qs, u"décembre 2025"_qs, u"janvier 2026"_qs, u"février 2026"_qs}));
  EXPECT_EQ(calendrier_->ComboMois()->ItemIndex(), 2);
  // isVisibleTo asks whether the spin itself was hidden, whatever the state of the form around it.
  EXPECT_FALSE(calendrier_->SpinAnnee()->isVisibleTo(calendrier_));
  // Without the spin the month combo is 80 % of the width, centred.
  const int w = calendrier_->contentsRect().width();
  const QRect combo = calendrier_->ComboMois()->geometry();
  EXPECT_EQ(combo.width(), static_cast<int>(w * 0.8));
  EXPECT_EQ(combo.left(), (w - combo.width()) / 2);
  // Choosing the first entry moves to its month and year.
  calendrier_->ComboMois()->SetItemIndex(0);
  Q_EMIT calendrier_->ComboMois()->activated(0);
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2025, 11, 15));
}

TEST_F(CalendrierMois, DispositionDeLEnteteEtDeLaGrille) {
  calendrier_->Disposer();
  const int entete = static_cast<int>(1.5 * HauteurSaisieControle(calendrier_));
  // A header of 30 at a factor of 1.5 means an input height of 20. The grid zone starts right
  // below it and takes the rest of the height.
  EXPECT_EQ(entete, 30);
  const QRect zone = calendrier_->Zone()->geometry();
  EXPECT_EQ(zone.top(), entete);
  EXPECT_EQ(zone.height(), calendrier_->height() - entete);
  const int w = calendrier_->contentsRect().width();
  // The combo gets 60 % of the width and the spin 30 %, with a quarter of the remaining 10 %
  // between them. For a width of 400 that is 240, 120 and 10, leaving margins of 15: the combo
  // starts at 15 and the spin at 400 - 15 - 120 = 265. Each product is cut to an integer
  // separately, so the test must round at the same points as the layout.
  const int d = static_cast<int>(w * 0.6);
  const int e = static_cast<int>(w * 0.3);
  const int l = (w - d - e - static_cast<int>(w * 0.1) / 4) / 2;
  EXPECT_TRUE(calendrier_->SpinAnnee()->isVisibleTo(calendrier_));
  EXPECT_EQ(calendrier_->ComboMois()->geometry().left(), l);
  EXPECT_EQ(calendrier_->ComboMois()->width(), d);
  EXPECT_EQ(calendrier_->SpinAnnee()->geometry().left(), w - l - e);
  EXPECT_EQ(calendrier_->SpinAnnee()->width(), e);
  EXPECT_EQ(calendrier_->ComboMois()->geometry().top(), (entete - calendrier_->ComboMois()->height()) / 2);
  // The document measured at seven long Sunday names, made 1.5 times wider.
  const int mesure =
      calendrier_->Document()
          .Mesurer(QRect(0, 0, 7 * QFontMetrics(calendrier_->font()).horizontalAdvance(u"dimanche"_qs), 65535),
                   doCalcSize)
          .width();
  // The 1.5 is the width factor the calendar has at creation; a customisation can change it, as a
  // later test shows with 2.
  EXPECT_EQ(calendrier_->width(), static_cast<int>(mesure * 1.5));
}

TEST_F(CalendrierMois, ClicEtSurvolDUnJourPermisOuInterdit) {
  calendrier_->DefinirBornes(JourCalendrierMois(2026, 1, 1), JourCalendrierMois(2026, 12, 31),
                             JourCalendrierMois(2026, 2, 11));
  // Weekday 0 is Sunday.
  calendrier_->AjouterJourInterdit(0);
  calendrier_->AjouterDateInterdite(JourCalendrierMois(2026, 2, 12) + 0.5);
  // Lays the calendar out with the new rules before cell positions are taken.
  calendrier_->Disposer();
  int clics = 0;
  calendrier_->OnNumberClick = [&](QObject* sender) {
    EXPECT_EQ(sender, calendrier_);
    ++clics;
  };
  TOvDrawingZone* zone = calendrier_->Zone();
  struct CasCalendrierMois {
    const char* nom;
    TDateTime jour;
    bool permis;
  };
  // With Monday first, the February grid runs from 26 January to 8 March, so days of both
  // neighbouring months can be clicked. The two refused cases cover a weekday rule and a single
  // date.
  const CasCalendrierMois cas[] = {
      {"dimanche interdit", JourCalendrierMois(2026, 2, 15), false},
      {"date interdite", JourCalendrierMois(2026, 2, 12), false},
      {"jour du mois suivant", JourCalendrierMois(2026, 3, 2), true},
      {"jour permis", JourCalendrierMois(2026, 2, 20), true},
      {"jour du mois précédent", JourCalendrierMois(2026, 1, 27), true},
  };
  for (const CasCalendrierMois& c : cas) {
    // An accepted click moves the date, and 2 March would leave the March grid on screen. Going
    // back to 11 February gives each case the same starting grid.
    calendrier_->SetDate(JourCalendrierMois(2026, 2, 11));
    const QRect cellule = RectangleJour(*calendrier_, c.jour);
    ASSERT_FALSE(cellule.isEmpty()) << c.nom;
    const TDateTime avant = calendrier_->Date();
    const int clicsAvant = clics;
    // Hovering is checked before the click, while the rectangle just read still matches the
    // displayed grid.
    Deplacer(zone, cellule.center());
    EXPECT_EQ(zone->AOverlay(), c.permis) << c.nom;
    // A permitted day is outlined by its exact cell; a refused one leaves no hover rectangle.
    EXPECT_EQ(calendrier_->RectangleSurvol(), c.permis ? cellule : QRect()) << c.nom;
    Relacher(zone, cellule.center());
    // A refused click must leave both the date and the click counter untouched, so the handler is
    // told of accepted days only.
    EXPECT_EQ(calendrier_->Date(), c.permis ? c.jour : avant) << c.nom;
    EXPECT_EQ(clics, clicsAvant + (c.permis ? 1 : 0)) << c.nom;
  }
  // A header cell does nothing.
  const int clicsAvant = clics;
  // This point is in the top left corner, inside the row of weekday names, which has no day to
  // choose.
  Relacher(zone, QPoint(2, 2));
  EXPECT_EQ(clics, clicsAvant);
}

TEST_F(CalendrierMois, LaPersonnalisationMarqueLesQuaranteDeuxJoursAffiches) {
  const IPtr<test::TPersonnalisationEssai> perso = Creer<test::TPersonnalisationEssai>();
  // Set before attaching, so the day is known when the calendar asks for its marks.
  perso->Marquee = JourCalendrierMois(2026, 2, 17);
  calendrier_->SetPersonnalisationCalendrier(perso.get());
  EXPECT_EQ(perso->Gestion, static_cast<IGestionCalendrier*>(calendrier_));
  EXPECT_DOUBLE_EQ(calendrier_->FacteurLargeur(), 2);
  calendrier_->SetDate(JourCalendrierMois(2026, 2, 5));
  // February 2026 starts on a Sunday: Monday first, the grid starts on January 26th.
  EXPECT_EQ(perso->Premiere, JourCalendrierMois(2026, 1, 26));
  // The last day is the first plus 41: the customisation is asked about the 42 cells on screen,
  // not just the days of the month.
  EXPECT_EQ(perso->Derniere, JourCalendrierMois(2026, 1, 26) + 41);
  EXPECT_EQ(perso->Style.FontCouleur, CouleurRGB(0x6B6E77));
  EXPECT_EQ(perso->Style.CouleurBordure, CouleurRGB(0xC5C5C5));
  // This width of 1 is what the border attribute of the marked cell shows below.
  EXPECT_EQ(perso->Style.LargeurBordure, 1);
  ASSERT_EQ(calendrier_->DatesMarquees().size(), 1u);
  EXPECT_TRUE(calendrier_->ConstruireHTML().contains(
      QStringLiteral("<td id=\"%1\" border=\"1\"").arg(NumeroJour(perso->Marquee))));
  // The local reference ends with the test body, before the fixture destroys the calendar, so the
  // link is cut first.
  calendrier_->SetPersonnalisationCalendrier(nullptr);
}

TEST_F(CalendrierMois, SurUneFicheEntreeEtEchapSontConsommesSansRienFaire) {
  calendrier_->SetDate(JourCalendrierMois(2026, 4, 10));
  for (int touche : {Qt::Key_Return, Qt::Key_Escape}) {
    // A fresh event is built for each target, because delivery changes its accepted flag. A key
    // that no widget takes travels up the parents and ends ignored, so acceptance shows that the
    // calendar's controls consumed it.
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    QApplication::sendEvent(calendrier_->ComboMois(), &appui);
    EXPECT_TRUE(appui.isAccepted());
    QKeyEvent appuiSpin(QEvent::KeyPress, touche, Qt::NoModifier);
    // The key goes to the edit inside the spin, where a user's typing would arrive.
    QApplication::sendEvent(calendrier_->SpinAnnee()->Edit(), &appuiSpin);
    EXPECT_TRUE(appuiSpin.isAccepted());
  }
  EXPECT_EQ(calendrier_->Date(), JourCalendrierMois(2026, 4, 10));
  EXPECT_TRUE(calendrier_->isVisible());
}

TEST(PositionCalendrier, SousLeChampOuAuDessusEtAligneADroite) {
  const QRect zone(0, 0, 1000, 700);
  const QSize taille(300, 250);
  struct CasCalendrierMois {
    const char* nom;
    QRect champ;
    QPoint attendue;
  };
  // The calendar of 300 by 250 goes under the field, its left edges aligned, as long as it fits in
  // 1000 by 700. Too low, it goes above: 500 - 250 = 250. Too far right, the right edges align:
  // 800 + 120 - 300 = 620. The last case ends exactly at 430 + 20 + 250 = 700 and still counts as
  // fitting, so the comparison must accept equality.
  const CasCalendrierMois cas[] = {
      {"de la place", QRect(100, 100, 120, 20), QPoint(100, 120)},
      {"en bas", QRect(100, 500, 120, 20), QPoint(100, 250)},
      {"à droite", QRect(800, 100, 120, 20), QPoint(620, 120)},
      {"en bas à droite", QRect(800, 600, 120, 20), QPoint(620, 350)},
      {"juste la place en bas", QRect(100, 430, 120, 20), QPoint(100, 450)},
  };
  for (const CasCalendrierMois& c : cas) EXPECT_EQ(PositionCalendrier(c.champ, taille, zone), c.attendue) << c.nom;
}

}  // namespace
}  // namespace orvane
