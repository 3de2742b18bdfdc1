/*
 * Drives a date field and its drop-down calendar with Qt events, then checks the date, the text,
 * the tip and the events that come out. The fixture puts the field and a plain line edit in one
 * shown window and records the field's two date events in a list, which tests clear after their
 * own set-up so that only the step under test is counted. Text is replaced whole or typed digit by
 * digit, and keys and clicks are sent straight to the widget concerned. Focus, activation and the
 * end of a pop-up come through the event loop, so those checks turn it first.
 */
#include "ui/forms/choix/edit_date_calendrier.h"

#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/forms/tests/personnalisation_calendrier_essai.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace orvane {
namespace {

TDateTime Jour(int annee, int mois, int jour) { return EncodeDate(annee, mois, jour); }

// Sends the key synchronously, so its effects are there on return. A key event starts out
// accepted: false means that the target and the parents it was passed on to ignored it.
bool Touche(QWidget* cible, int touche, Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
  QKeyEvent appui(QEvent::KeyPress, touche, modificateurs);
  QApplication::sendEvent(cible, &appui);
  return appui.isAccepted();
}

// Waits, a bounded number of turns, until the condition holds.
template <class Condition>
bool Attendre(Condition condition) {
  // The bound counts turns, not time, since processEvents does not wait for new events. The
  // condition is called once more after the loop, so it must stand being asked repeatedly.
  for (int i = 0; i < 200 && !condition(); ++i) QApplication::processEvents();
  return condition();
}

class EditDateCalendrier : public ::testing::Test {
 protected:
  // The window is shown and activated before the focus is asked for, as a widget only has it in an
  // active window. The handlers come last, so building and focusing the field record nothing.
  void SetUp() override {
    auto* colonne = new QVBoxLayout(&fiche_);
    champ_ = new TOvEditDateCalendar(&fiche_);
    autre_ = new QLineEdit(&fiche_);
    colonne->addWidget(champ_);
    colonne->addWidget(autre_);
    fiche_.setGeometry(100, 100, 300, 120);
    fiche_.show();
    fiche_.activateWindow();
    QApplication::processEvents();
    champ_->setFocus();
    QApplication::processEvents();
    champ_->OnDateChanging = [this](QObject*, TDateTime ancienne, TDateTime& nouvelle) {
      // The proposed date is copied before any replacement, so b keeps what the field proposed and
      // not what the handler gave back.
      evenements_.push_back({u"changing"_qs, ancienne, nouvelle});
      if (remplacement_ != 0) nouvelle = remplacement_;
    };
    champ_->OnDateChange = [this](QObject*) { evenements_.push_back({u"change"_qs, champ_->Date(), 0}); };
  }
  // A test stopped by an ASSERT can leave the pop-up open; it is closed here while the window and
  // the field still exist.
  void TearDown() override {
    if (champ_->Deroule()) champ_->FermerCalendrier(false);
  }
  void Taper(const QString& texte) {
    // The selection is overwritten by one insert, so the field receives the whole text at once
    // rather than digit by digit.
    champ_->selectAll();
    champ_->insert(texte);
  }
  // A hidden tip counts as an empty text, whatever its label still holds.
  QString Bulle() const { return champ_->InfoBulleAffichee() ? champ_->InfoBulle()->text() : QString(); }

  // For "changing", a is the date before and b the proposed one. For "change", a is the date read
  // from the field at that moment and b stays 0.
  struct Evenement {
    QString nom;
    TDateTime a;
    TDateTime b;
  };
  QWidget fiche_;
  TOvEditDateCalendar* champ_ = nullptr;
  QLineEdit* autre_ = nullptr;
  std::vector<Evenement> evenements_;
  // Zero means that the proposed date is left alone, so this field cannot be used to replace a
  // date by the empty one.
  TDateTime remplacement_ = 0;
};

TEST_F(EditDateCalendrier, CreationMasqueBoutonEtBornes) {
  EXPECT_EQ(champ_->FormatAffichage(), u"dd/mm/yyyy"_qs);
  EXPECT_EQ(champ_->MotifVide(), u"00/00/0000"_qs);
  EXPECT_EQ(champ_->EditMask(), u"!90\\/90\\/0000;1;0"_qs);
  EXPECT_TRUE(champ_->AvecBouton());
  EXPECT_FALSE(champ_->TodayDefault());
  EXPECT_EQ(champ_->DateMin(), Jour(1900, 12, 31));
  EXPECT_EQ(champ_->DateMax(), Jour(2100, 12, 31));
  // Only day numbers are compared, so a time of day in either value does not matter.
  EXPECT_EQ(NumeroJour(champ_->Date()), NumeroJour(MaintenantLocal()));
  EXPECT_EQ(champ_->Text(), champ_->FormaterDate(champ_->Date()));
  void* gestion = nullptr;
  EXPECT_EQ(champ_->QueryInterface(IGestionCalendrier::IID, &gestion), S_OK);
}

TEST_F(EditDateCalendrier, TextesRefusesExpliquesDansLaBulleSansChangerLaDate) {
  champ_->SetDateMin(Jour(2026, 1, 5));
  champ_->SetDateMax(Jour(2026, 12, 31));
  // Day 0 is Sunday in this numbering, as the message expected for 08/03/2026 shows.
  champ_->AjouterJourInterdit(0);
  champ_->AjouterDateInterdite(Jour(2026, 3, 10));
  champ_->SetDate(Jour(2026, 3, 2));
  evenements_.clear();
  struct Cas {
    QString texte;
    QString message;
  };
  // Each text breaks a different rule, apart from the two that are no dates at all. 04/01/2026 is
  // a Sunday and also lies before the minimum: the expected range message shows that the bounds
  // are tested before the weekday.
  const Cas cas[] = {
      {u"31/02/2026"_qs, u"Ce format de date n'est pas valide"_qs},
      {u"08/03/2026"_qs, u"Ce jour de la semaine (dimanche) n'est pas autorisé"_qs},
      {u"04/01/2026"_qs, u"La date doit être comprise entre 05/01/2026 et 31/12/2026"_qs},
      {u"10/03/2026"_qs, u"Cette date ne fait pas partie des dates autorisées"_qs},
      {u"99/99/9999"_qs, u"Ce format de date n'est pas valide"_qs},
  };
  for (const Cas& c : cas) {
    Taper(c.texte);
    // A refused text stays as typed, so the user can correct it; only the date behind it is held
    // back.
    EXPECT_EQ(champ_->Text(), c.texte);
    EXPECT_EQ(Bulle(), c.message) << c.texte.toStdString();
    EXPECT_EQ(champ_->Date(), Jour(2026, 3, 2)) << c.texte.toStdString();
  }
  // A refusal comes before the events: not even "changing" is raised for these texts.
  EXPECT_TRUE(evenements_.empty());
  // An accepted text hides the tip and is taken.
  Taper(u"11/03/2026"_qs);
  EXPECT_EQ(Bulle(), QString());
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 11));
  // Leaving with a refused text gives back the last date.
  Taper(u"08/03/2026"_qs);
  // Moving the focus to the other edit is what makes the field drop the refused text. It returns
  // to 11 March, the last date taken from typing, not to the 2 March set by code.
  autre_->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(champ_->Text(), u"11/03/2026"_qs);
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 11));
}

TEST_F(EditDateCalendrier, AnneeAttendueJusquAQuatreChiffresDe1900OuPlus) {
  champ_->SetDate(Jour(2026, 3, 2));
  evenements_.clear();
  // Typed digit by digit into the year: nothing is taken before 1900.
  champ_->setSelection(6, 4);
  for (const QChar chiffre : u"2027"_qs) {
    // Digit key codes follow one another from Key_0. The character is passed as well, because a
    // line edit inserts the event's text and not its key code.
    QKeyEvent appui(QEvent::KeyPress, Qt::Key_0 + chiffre.digitValue(), Qt::NoModifier, QString(chiffre));
    QApplication::sendEvent(champ_, &appui);
  }
  EXPECT_EQ(champ_->Text(), u"02/03/2027"_qs);
  EXPECT_EQ(champ_->Date(), Jour(2027, 3, 2));
  // The partial years 2, 20 and 202 must not be proposed on the way to 2027, so each recorded
  // proposal is checked and not just the final date.
  for (const Evenement& e : evenements_)
    if (e.nom == u"changing"_qs) {
      EXPECT_GE(DecodeDateTime(e.b).annee, 1900);
    }
  // Two digits pasted for the year are not a date of year 26.
  evenements_.clear();
  Taper(u"15/03/26"_qs);
  EXPECT_EQ(champ_->Date(), Jour(2027, 3, 2));
  EXPECT_TRUE(evenements_.empty());
  EXPECT_FALSE(Bulle().isEmpty());
}

TEST_F(EditDateCalendrier, ChangementRemplaceEtViderLaDate) {
  champ_->SetDate(Jour(2026, 3, 2));
  evenements_.clear();
  remplacement_ = Jour(2026, 4, 1);
  // 5 March is typed, the handler answers 1 April, and the field rewrites its own text to match.
  // Exactly two events follow, so that rewriting does not start a second change.
  Taper(u"05/03/2026"_qs);
  EXPECT_EQ(champ_->Date(), Jour(2026, 4, 1));
  EXPECT_EQ(champ_->Text(), u"01/04/2026"_qs);
  ASSERT_EQ(evenements_.size(), 2u);
  EXPECT_EQ(evenements_[0].nom, u"changing"_qs);
  EXPECT_EQ(evenements_[0].a, Jour(2026, 3, 2));
  EXPECT_EQ(evenements_[1].nom, u"change"_qs);
  EXPECT_EQ(evenements_[1].a, Jour(2026, 4, 1));

  // Without this reset the handler would turn the emptying below into 1 April again.
  remplacement_ = 0;
  evenements_.clear();
  // Emptying goes through the same pair of events as typing, with 0 as the proposed date, so a
  // handler can still replace it.
  champ_->ViderDate();
  EXPECT_EQ(champ_->Date(), 0);
  EXPECT_TRUE(champ_->EstVide());
  ASSERT_EQ(evenements_.size(), 2u);
  EXPECT_EQ(evenements_[0].nom, u"changing"_qs);
  EXPECT_EQ(evenements_[0].a, Jour(2026, 4, 1));
  EXPECT_EQ(evenements_[0].b, 0);
  EXPECT_EQ(evenements_[1].nom, u"change"_qs);
}

TEST_F(EditDateCalendrier, BornesQuiSeTirentEtDateDeplaceeSansEvenement) {
  champ_->SetDate(Jour(2026, 3, 2));
  int changements = 0;
  // Takes the place of the fixture's recorder for this test, which only needs a count.
  champ_->OnDateChange = [&](QObject*) { ++changements; };
  champ_->SetDateMax(Jour(2026, 6, 30) + 0.4);
  // The new minimum lies above the maximum of 30 June, so the maximum is pulled up to 1 August,
  // and the date, still 2 March, is moved up with it.
  champ_->SetDateMin(Jour(2026, 8, 1));
  EXPECT_EQ(champ_->DateMin(), Jour(2026, 8, 1));
  EXPECT_EQ(champ_->DateMax(), Jour(2026, 8, 1));
  EXPECT_EQ(champ_->Date(), Jour(2026, 8, 1));
  // The other way round: a maximum below the minimum lowers the minimum and the date to 1 July.
  champ_->SetDateMax(Jour(2026, 7, 1));
  EXPECT_EQ(champ_->DateMin(), Jour(2026, 7, 1));
  EXPECT_EQ(champ_->Date(), Jour(2026, 7, 1));
  EXPECT_EQ(changements, 0);
  // The moves raise no event, yet the handler must still be in place afterwards for later changes.
  EXPECT_NE(champ_->OnDateChange, nullptr);
  // An unset highest date stays unset.
  champ_->SetDateMax(0);
  champ_->SetDateMin(Jour(2030, 1, 1));
  EXPECT_EQ(champ_->DateMax(), 0);
  // A refused date is corrected: the bound, or the current date.
  champ_->SetDate(Jour(2029, 1, 1));
  EXPECT_EQ(champ_->Date(), Jour(2030, 1, 1));
  champ_->SetDate(Jour(2030, 1, 7));
  // 8 January 2030 is a Tuesday, day 2. No bound is crossed, so the field keeps its current date,
  // Monday the 7th.
  champ_->AjouterJourInterdit(2);
  champ_->SetDate(Jour(2030, 1, 8));
  EXPECT_EQ(champ_->Date(), Jour(2030, 1, 7));
  EXPECT_EQ(champ_->CorrigerDate(Jour(2030, 1, 8)).Code, 2);
}

TEST_F(EditDateCalendrier, LeCalendrierSOuvreAuDessusOuAligneADroite) {
  // Taken once for all cases: the field's place in global coordinates must not change between the
  // openings.
  const QRect global(champ_->mapToGlobal(QPoint(0, 0)), champ_->size());
  struct Cas {
    const char* nom;
    QRect zone;
    bool dessus;
    bool droite;
  };
  // In the second case the screen ends 19 rows below the field, too few for the calendar, so it
  // opens above. In the third, 100 columns remain from the field's left edge, so the right edges
  // are aligned.
  const Cas cas[] = {
      {"de la place", QRect(0, 0, 3000, 3000), false, false},
      {"en bas", QRect(0, 0, 3000, global.bottom() + 20), true, false},
      {"à droite", QRect(0, 0, global.left() + 100, 3000), false, true},
  };
  for (const Cas& c : cas) {
    // The fixed screens are in force for one turn of the loop and must be set before the calendar
    // is opened, as its place is worked out from them.
    const TEcransFixes ecrans({c.zone});
    champ_->OuvrirCalendrier();
    TOvPopupMonthCalendar* calendrier = champ_->Calendrier();
    ASSERT_NE(calendrier, nullptr) << c.nom;
    EXPECT_TRUE(calendrier->isVisible()) << c.nom;
    EXPECT_TRUE(calendrier->isWindow()) << c.nom;
    EXPECT_TRUE(calendrier->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << c.nom;
    const QRect position = calendrier->frameGeometry();
    // QRect's bottom() is the last row inside the rectangle, so the row just below the field is
    // bottom() + 1. The same holds for right(): a calendar 200 wide aligned on the right starts at
    // right() + 1 - 200.
    EXPECT_EQ(position.top(), c.dessus ? global.top() - position.height() : global.bottom() + 1) << c.nom;
    EXPECT_EQ(position.left(), c.droite ? global.right() + 1 - position.width() : global.left()) << c.nom;
    champ_->FermerCalendrier(false);
    EXPECT_FALSE(calendrier->isVisible()) << c.nom;
    // Closing only hides the pop-up; the object goes away later, in the event loop. Its pointer
    // may therefore still be read above, before any turn.
    QPointer<TOvPopupMonthCalendar> garde = calendrier;
    EXPECT_TRUE(Attendre([&] { return garde.isNull(); })) << c.nom;
  }
}

TEST_F(EditDateCalendrier, UneToucheSurLeChampPendantLeCalendrierAnnule) {
  champ_->SetDate(Jour(2026, 3, 2));
  int annulations = 0;
  int fermetures = 0;
  champ_->OnCancel = [&](QObject*) { ++annulations; };
  champ_->OnCloseUp = [&](QObject*) { ++fermetures; };
  champ_->OuvrirCalendrier();
  ASSERT_TRUE(champ_->Deroule());
  // Gives the pop-up another date than the field's, so that a cancel which took it by mistake
  // would be seen.
  champ_->Calendrier()->SetDate(Jour(2026, 3, 20));
  // The key is consumed by the cancel: it is reported as accepted and does not go on to edit the
  // text.
  EXPECT_TRUE(Touche(champ_, Qt::Key_A));
  EXPECT_FALSE(champ_->Deroule());
  EXPECT_EQ(annulations, 1);
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 2));
  // A key that reaches the pop-up itself closes it without the date.
  champ_->OuvrirCalendrier();
  champ_->Calendrier()->SetDate(Jour(2026, 3, 20));
  Touche(champ_->Calendrier(), Qt::Key_F5);
  EXPECT_FALSE(champ_->Deroule());
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 2));
  // Still 1: closing from a key in the pop-up leaves the field's date alone but does not count as
  // a cancel.
  EXPECT_EQ(annulations, 1);
}

TEST_F(EditDateCalendrier, ToucheDeLEnteteDuCalendrier) {
  champ_->SetDate(Jour(2026, 3, 2));
  champ_->OuvrirCalendrier();
  TOvPopupMonthCalendar* calendrier = champ_->Calendrier();
  ASSERT_NE(calendrier, nullptr);
  EXPECT_EQ(calendrier->ComboMois()->EditDate, champ_);
  EXPECT_EQ(calendrier->SpinAnnee()->EditDate, champ_);
  EXPECT_EQ(calendrier->Date(), Jour(2026, 3, 2));
  // Tab moves between month and year.
  calendrier->ComboMois()->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(calendrier->ComboMois()->hasFocus());
  // Tab would normally go through the window's own focus chain; here it must swap between these
  // two controls in both directions.
  EXPECT_TRUE(Touche(calendrier->ComboMois(), Qt::Key_Tab));
  EXPECT_TRUE(calendrier->SpinAnnee()->Edit()->hasFocus());
  EXPECT_TRUE(Touche(calendrier->SpinAnnee()->Edit(), Qt::Key_Tab));
  EXPECT_TRUE(calendrier->ComboMois()->hasFocus());
  // Enter in the spin after a year: the field takes the shown date.
  calendrier->SpinAnnee()->SetValue(2027);
  EXPECT_EQ(calendrier->Date(), Jour(2027, 3, 2));
  // The key goes to the spin's inner edit, since that is the widget that holds the focus.
  EXPECT_TRUE(Touche(calendrier->SpinAnnee()->Edit(), Qt::Key_Return));
  EXPECT_FALSE(champ_->Deroule());
  EXPECT_EQ(champ_->Date(), Jour(2027, 3, 2));
  // Escape in the combo: unchanged.
  champ_->OuvrirCalendrier();
  champ_->Calendrier()->SetDate(Jour(2027, 5, 5));
  EXPECT_TRUE(Touche(champ_->Calendrier()->ComboMois(), Qt::Key_Escape));
  EXPECT_FALSE(champ_->Deroule());
  EXPECT_EQ(champ_->Date(), Jour(2027, 3, 2));
  // The field has the focus back.
  EXPECT_TRUE(Attendre([&] { return champ_->hasFocus(); }));
}

TEST_F(EditDateCalendrier, PersonnalisationDonneeAuCalendrierEtFermetureSansLaDateSiDesactive) {
  const IPtr<test::TPersonnalisationEssai> perso = Creer<test::TPersonnalisationEssai>();
  perso->Marquee = Jour(2026, 3, 17);
  champ_->SetPersonnalisation(perso.get());
  // The field hands itself over as soon as the customisation is set, before any calendar has been
  // opened.
  EXPECT_EQ(perso->Gestion, static_cast<IGestionCalendrier*>(champ_));
  champ_->SetDate(Jour(2026, 3, 2));
  champ_->OuvrirCalendrier();
  TOvPopupMonthCalendar* calendrier = champ_->Calendrier();
  ASSERT_NE(calendrier, nullptr);
  EXPECT_EQ(calendrier->DatesMarquees().size(), 1u);
  EXPECT_DOUBLE_EQ(calendrier->FacteurLargeur(), 2);
  EXPECT_EQ(calendrier->Date(), Jour(2026, 3, 2));
  // The pop-up must be active first: it closes on losing activation, and a window that never had
  // it cannot lose it.
  ASSERT_TRUE(Attendre([&] { return calendrier->isActiveWindow(); }));
  calendrier->SetDate(Jour(2026, 3, 20));
  QWidget autre;
  autre.show();
  autre.activateWindow();
  EXPECT_TRUE(Attendre([&] { return !champ_->Deroule(); }));
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 2));

  // Setting the option moves the date to today at once, without waiting for a new field.
  champ_->SetTodayDefault(true);
  EXPECT_EQ(NumeroJour(champ_->Date()), NumeroJour(MaintenantLocal()));
}

TEST_F(EditDateCalendrier, UnJourCliqueDansLeCalendrierEstPris) {
  champ_->SetDate(Jour(2026, 3, 2));
  champ_->AjouterJourInterdit(0);
  champ_->OuvrirCalendrier();
  TOvPopupMonthCalendar* calendrier = champ_->Calendrier();
  ASSERT_NE(calendrier, nullptr);
  // Sundays are forbidden in the pop-up too.
  EXPECT_EQ(calendrier->JoursInterdits(), JourDansEnsemble(TbsDaysOfWeek::Sun));
  // Paints the zone into an image that is dropped, so the cell rectangles below are read after a
  // paint even if the window has not been drawn yet.
  calendrier->Zone()->grab();
  QRect cellule;
  // A day's cell is a td block whose id is the day number of its date, which finds 18 March
  // wherever the month's grid places it.
  for (const THtmlContent* noeud : calendrier->Document().FlatChildNodes())
    if (THtmlDocument::TestBlockType(noeud, {hbTd}) && noeud->Id == QString::number(NumeroJour(Jour(2026, 3, 18))))
      cellule = noeud->ZoneRect();
  ASSERT_FALSE(cellule.isEmpty());
  // The release alone chooses the day, with no press before it. No button is listed as held, since
  // the left one has just been let go.
  QMouseEvent relache(QEvent::MouseButtonRelease, cellule.center(), calendrier->Zone()->mapToGlobal(cellule.center()),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(calendrier->Zone(), &relache);
  EXPECT_FALSE(champ_->Deroule());
  EXPECT_EQ(champ_->Date(), Jour(2026, 3, 18));
  EXPECT_EQ(champ_->Text(), u"18/03/2026"_qs);
}

}  // namespace
}  // namespace orvane
