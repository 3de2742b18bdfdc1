/*
 * Runs a month calendar widget whose shared state is the selected date FDate and the rules
 * FRegles. Setters change that state, then either call Actualiser, which brings the year spin, the
 * month list and the combo back in step, or just ask the zone to repaint. Painting regenerates the
 * HTML grid from the state, and a click goes back through the cell identifier to a day serial and
 * into SetDate. Header keys from both controls meet in ToucheEnteteCalendrier, which moves the
 * focus or closes the date field's pop-up. Disposer sizes everything and first runs once the
 * window exists.
 */
#include "ui/forms/choix/calendrier_mois.h"

#include "application/skin/gestion_skin.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/forms/choix/edit_date_calendrier.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Truncating first makes the year depend on the day alone, whatever time of day the value carries.
int AnneeDe(TDateTime date) { return static_cast<int>(DecodeDateTime(std::trunc(date)).annee); }

TColor CouleurClaireCourante() {
  IPtr<IGestionSkin> skin;
  if (TSingletonDictionnaireExtensions::TryGetExtension(skin) && skin)
    return static_cast<TColor>(skin->GetJeuCouleursCourant().CouleurClaire);
  return clNone;
}

bool EstToucheEntete(int touche) {
  return touche == Qt::Key_Tab || touche == Qt::Key_Backtab || touche == Qt::Key_Return || touche == Qt::Key_Enter ||
         touche == Qt::Key_Escape;
}

}  // namespace

// The whole part counts days from 30 December 1899 and the fraction is the elapsed share of the
// day: 18:00 is 64800000 ms, so 0.75. Day and time come from one reading of the clock, so midnight
// cannot fall between them.
TDateTime MaintenantLocal() {
  const QDateTime maintenant = QDateTime::currentDateTime();
  const qint64 jours = QDate(1899, 12, 30).daysTo(maintenant.date());
  return static_cast<TDateTime>(jours) + maintenant.time().msecsSinceStartOfDay() / 86400000.0;
}

void ToucheEnteteCalendrier(int touche, TOvEditDateCalendar* editDate, TOvCustomMonthCalendar* calendrier) {
  if (touche == Qt::Key_Tab || touche == Qt::Key_Backtab) {
    if (calendrier) calendrier->BasculerFocus();
    return;
  }
  // Tab and Backtab have already returned, so for the header's keys Escape passes false and both
  // Enter keys pass true.
  if (editDate) editDate->FermerCalendrier(touche != Qt::Key_Escape);
}

bool TComboCalendar::event(QEvent* evenement) {
  // Accepting the ShortcutOverride makes Qt deliver the key as an ordinary press instead of firing
  // a shortcut bound to it, such as a dialog's Escape.
  if (evenement->type() == QEvent::ShortcutOverride && EstToucheEntete(static_cast<QKeyEvent*>(evenement)->key())) {
    evenement->accept();
    return true;
  }
  if (evenement->type() == QEvent::KeyPress) {
    // Tab comes here instead of moving the focus.
    auto* touche = static_cast<QKeyEvent*>(evenement);
    if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
      keyPressEvent(touche);
      return true;
    }
  }
  return TOvComboBox::event(evenement);
}

void TComboCalendar::keyPressEvent(QKeyEvent* evenement) {
  if (!EstToucheEntete(evenement->key())) {
    TOvComboBox::keyPressEvent(evenement);
    return;
  }
  evenement->accept();
  ToucheEnteteCalendrier(evenement->key(), EditDate, Calendrier);
}

// The inner edit holds the focus while a year is typed, so its keys have to be caught there by a
// filter.
TSpinEditCalendar::TSpinEditCalendar(QWidget* parent) : TOvSpinEdit(parent) { Edit()->installEventFilter(this); }

bool TSpinEditCalendar::eventFilter(QObject* objet, QEvent* evenement) {
  // The header's keys stop here: the inner edit would move the focus or
  // validate after them.
  if (objet == Edit() && (evenement->type() == QEvent::KeyPress || evenement->type() == QEvent::ShortcutOverride)) {
    const int touche = static_cast<QKeyEvent*>(evenement)->key();
    if (EstToucheEntete(touche)) {
      evenement->accept();
      // One keystroke can arrive twice, as ShortcutOverride and then as KeyPress. Acting on the
      // press alone keeps Tab from switching the focus twice.
      if (evenement->type() == QEvent::KeyPress) ToucheValidation(touche);
      return true;
    }
  }
  return TOvSpinEdit::eventFilter(objet, evenement);
}

void TSpinEditCalendar::ToucheValidation(int touche) {
  if (EstToucheEntete(touche)) ToucheEnteteCalendrier(touche, EditDate, Calendrier);
}

// The order matters: the zone, combo and spin must exist, and FDate must be set, before SetDateMin
// and SetDateMax, because both clamp FDate and call Actualiser, which uses the combo and spin.
TOvCustomMonthCalendar::TOvCustomMonthCalendar(QWidget* proprietaire) : TOvSkinPanel(proprietaire) {
  FTodayDefault = true;
  FBoldDays = false;
  SetParentColor(false);
  SetColor(CouleursNeutres[7]);
  FFacteurLargeur = 1.5;
  FDocument.ColorBack = CouleurFond();
  FZone = new TOvDrawingZone(this);
  FZone->OnCustomDraw = [this](TOvDrawingZone*, TCanvas canvas, TDrawContexts) { Peindre(canvas); };
  FZone->OnMouseUp = [this](QMouseEvent* e) { Cliquer(e->position().toPoint()); };
  FZone->OnMouseMove = [this](QMouseEvent* e) { Survoler(e->position().toPoint()); };
  FZone->setMouseTracking(true);
  FCombo = new TComboCalendar(this);
  FCombo->setFocusPolicy(Qt::StrongFocus);
  // QComboBox emits activated for a choice made by the user, so the index set by Actualiser does
  // not come back through this connection.
  QObject::connect(FCombo, &QComboBox::activated, this, [this](int) { ChoixMois(); });
  FSpin = new TSpinEditCalendar(this);
  QWidget::setTabOrder(FCombo, FSpin);
  // When the owner is not a date field, EditDate stays null in both controls and Enter or Escape
  // is consumed without effect.
  if (auto* edit = dynamic_cast<TOvEditDateCalendar*>(proprietaire)) {
    FCombo->EditDate = edit;
    FSpin->EditDate = edit;
  }
  FCombo->Calendrier = this;
  FSpin->Calendrier = this;
  FSpin->SetValueType(vtInteger);
  FSpin->OnChange = [this](QObject*) { ChoixAnnee(); };
  FSpin->SetMinValue(0);
  FPremierJourSemaine = TbsDaysOfWeek::Mon;
  FModeMois = MAM_AnneeCivile;
  FDate = MaintenantLocal();
  SetDateMin(EncodeDate(1900, 12, 31));
  SetDateMax(EncodeDate(2099, 12, 28));
}

TOvCustomMonthCalendar::~TOvCustomMonthCalendar() = default;

// The cast selects the interface's own subobject, which multiple inheritance may place at another
// address than the widget's. No reference is counted: _AddRef and _Release do nothing, so holding
// the interface does not keep the calendar alive.
int32_t TOvCustomMonthCalendar::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IGestionCalendrier::IID) {
    *objet = static_cast<IGestionCalendrier*>(this);
    return S_OK;
  }
  return TOvSkinPanel::QueryInterface(iid, objet);
}

// Takes a fresh copy of the state for each rendering. The current time is read again each time, so
// the greying of past days follows the clock.
TEtatGrilleCalendrier TOvCustomMonthCalendar::EtatGrille() const {
  TEtatGrilleCalendrier etat;
  etat.Date = FDate;
  etat.PremierJourSemaine = FPremierJourSemaine;
  etat.Regles = FRegles;
  etat.DatesMarquees = FDatesMarquees;
  etat.EncadrerCellules = FEncadrerCellules;
  etat.GriserJoursPasses = FGriserJoursPasses;
  etat.Maintenant = MaintenantLocal();
  etat.CouleurClaire = FEncadrerCellules ? CouleurClaireCourante() : clNone;
  etat.CouleurTexte = FDocument.ColorFont;
  return etat;
}

QString TOvCustomMonthCalendar::ConstruireHTML() const {
  return orvane::ConstruireHTML(EtatGrille(), ReglagesRegionauxCourants());
}

// Applies the bounds but not the forbidden weekdays or dates; Cliquer has those filtered
// beforehand by JourSousPoint. The upper bound is tested last, so it wins if the two are set the
// wrong way round. The marked dates are refilled before Actualiser so that the repaint finds them.
void TOvCustomMonthCalendar::SetDate(TDateTime date) {
  if (FRegles.DateMin != 0 && date < FRegles.DateMin) date = FRegles.DateMin;
  if (FRegles.DateMax != 0 && date > FRegles.DateMax) date = FRegles.DateMax;
  FDate = date;
  if (FPersonnalisation) {
    FDatesMarquees.clear();
    const TDateTime premiere = DateCellule(PremierDuMois(FDate), FPremierJourSemaine, 0);
    // The range is inclusive: 42 cells starting at serial 46000 end at 46041.
    FPersonnalisation->RemplirDatesMarquees(premiere, premiere + 41, FDatesMarquees, StyleDateMarqueeParDefaut());
  }
  Actualiser();
}

void TOvCustomMonthCalendar::AppliquerBornesSpin() {
  // An unset bound leaves the spin unbounded on that side.
  FSpin->SetMinValue(FRegles.DateMin != 0 ? AnneeDe(FRegles.DateMin) : 0);
  FSpin->SetMaxValue(FRegles.DateMax != 0 ? AnneeDe(FRegles.DateMax) : 0);
}

void TOvCustomMonthCalendar::Actualiser() {
  // The year choice is detached while the spin follows the date.
  FSpinDetache = true;
  AppliquerBornesSpin();
  FSpin->SetValue(AnneeDe(FDate));
  FSpinDetache = false;
  const bool change = RemplirMois();
  FCombo->SetItemIndex(IndiceDuMois(FMois, FDate));
  // If the month of FDate is not in the new list, IndiceDuMois has selected the first or last
  // entry, and ChoixMois moves FDate there so that grid and combo agree. If it is listed,
  // ChoixMois finds the same date and returns at once.
  if (change) ChoixMois();
  if (FFenetreCreee) FZone->Repeindre();
}

// Returns true when the list was rebuilt. An identical list leaves the combo untouched; otherwise
// FMois and the combo are refilled together, because ChoixMois uses the combo's index directly as
// an index into FMois.
bool TOvCustomMonthCalendar::RemplirMois() {
  std::vector<TMoisListe> mois =
      ListeMois(FModeMois, FDate, FRegles.DateMin, FRegles.DateMax, ReglagesRegionauxCourants());
  if (mois == FMois) return false;
  FMois = std::move(mois);
  // Clearing and refilling would otherwise emit index changes while the combo is half filled.
  const QSignalBlocker blocage(FCombo);
  FCombo->clear();
  for (const TMoisListe& m : FMois) FCombo->addItem(m.Libelle);
  return true;
}

void TOvCustomMonthCalendar::ChoixMois() {
  const int indice = FCombo->ItemIndex();
  if (indice < 0 || indice >= static_cast<int>(FMois.size())) return;
  // The day is shortened when the month lacks it: 31 March 2026 moved to February becomes 28
  // February.
  const TDateTime date = DateDuMoisChoisi(FDate, FMois[static_cast<std::size_t>(indice)].Premier);
  if (date == FDate) return;
  FDate = date;
  // The hover frame was placed around a cell of the month being left, so it is dropped with the
  // buffered picture.
  FSurvol = QRect();
  FZone->FlushBuffer();
  FZone->Repeindre();
}

void TOvCustomMonthCalendar::ChoixAnnee() {
  // Actualiser writes the year into the spin itself; without this guard that write could re-enter
  // here through OnChange and start another refresh.
  if (FSpinDetache) return;
  const std::optional<TDateTime> date = DateDeAnneeChoisie(FDate, FSpin->Value());
  // No date comes back for the current year or one outside 1761 to 9999, so the partial entries 20
  // and 202 change nothing on the way to 2026.
  if (!date) return;
  FDate = *date;
  // The month list and selection follow the new year, so that a month
  // chosen afterwards stays in it.
  Actualiser();
  FZone->Repeindre();
  FSpin->update();
}

// Tab and Backtab both end here, since with two stops either direction leads to the other control.
// When neither has the focus, the month gets it.
void TOvCustomMonthCalendar::BasculerFocus() {
  if (FCombo->hasFocus())
    DonnerFocusSiPossible(FSpin->Edit());
  else
    DonnerFocusSiPossible(FCombo);
}

void TOvCustomMonthCalendar::SetTodayDefault(bool valeur) {
  FTodayDefault = valeur;
  if (valeur) SetDate(MaintenantLocal());
}

void TOvCustomMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek jour) {
  FPremierJourSemaine = jour;
  Actualiser();
}

void TOvCustomMonthCalendar::SetBoldDays(bool valeur) {
  FBoldDays = valeur;
  FZone->Repeindre();
}

// A repaint is enough because Peindre rebuilds the grid from FRegles. The selected date stays
// where it is, even on a day that has just become forbidden.
void TOvCustomMonthCalendar::SetJoursInterdits(TbsDaysOfWeeks jours) {
  FRegles.JoursInterdits = jours;
  FZone->Repeindre();
}

void TOvCustomMonthCalendar::SetDatesInterdites(const TypeEnsemble<TDateTime>& dates) {
  FRegles.DatesInterdites = dates;
  FZone->Repeindre();
}

void TOvCustomMonthCalendar::SetModeAffichageMois(TypeModeAffichageMois mode) {
  if (mode == FModeMois) return;
  FModeMois = mode;
  Disposer();
  Actualiser();
}

// A date of 0 removes the bound and leaves FDate alone. Otherwise an earlier FDate is raised to
// the bound: 10 March with a minimum of 1 April becomes 1 April.
void TOvCustomMonthCalendar::SetDateMin(TDateTime date) {
  if (date == FRegles.DateMin) return;
  FRegles.DateMin = date;
  if (date != 0 && FDate < date) FDate = date;
  Actualiser();
}

void TOvCustomMonthCalendar::SetDateMax(TDateTime date) {
  if (date == FRegles.DateMax) return;
  FRegles.DateMax = date;
  if (date != 0 && FDate > date) FDate = date;
  Actualiser();
}

void TOvCustomMonthCalendar::DefinirBornes(TDateTime a, TDateTime b, TDateTime date) {
  FRegles.DateMin = std::trunc(std::min(a, b));
  FRegles.DateMax = std::trunc(std::max(a, b));
  SetDate(std::clamp(date, FRegles.DateMin, FRegles.DateMax));
}

bool TOvCustomMonthCalendar::AjouterDateInterdite(TDateTime date) {
  const bool nouvelle = orvane::AjouterDateInterdite(FRegles, date);
  FZone->Repeindre();
  return nouvelle;
}

void TOvCustomMonthCalendar::AjouterDatesInterdites(TDateTime premiere, TDateTime derniere) {
  orvane::AjouterDatesInterdites(FRegles, premiere, derniere);
  FZone->Repeindre();
}

void TOvCustomMonthCalendar::AjouterTableauDatesInterdites(std::span<const TDateTime> dates) {
  // Goes through the free function so that the whole array costs a single repaint.
  for (const TDateTime date : dates) orvane::AjouterDateInterdite(FRegles, date);
  FZone->Repeindre();
}

IGestionCalendrier* TOvCustomMonthCalendar::AjouterJourInterdit(int jour) {
  orvane::AjouterJourInterdit(FRegles, jour);
  FZone->Repeindre();
  return this;
}

void TOvCustomMonthCalendar::SetPersonnalisationCalendrier(IPersonnalisationCalendrier* personnalisation) {
  FPersonnalisation = personnalisation;
  if (!FPersonnalisation) return;
  FPersonnalisation->SetGestionCalendrier(this);
  // The parameters are written straight into the fields, but nothing is laid out or marked here:
  // the width factor is used at the next Disposer and the marks are requested at the next SetDate.
  FPersonnalisation->GetParametres(FFacteurLargeur, FEncadrerCellules, FGriserJoursPasses);
}

void TOvCustomMonthCalendar::Disposer() {
  FDocument.SetDefaultFont(font());
  FDocument.SetHTMLString(ConstruireHTML());
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const int largeurNom = QFontMetrics(font()).horizontalAdvance(reglages.LongDayNames[0]);
  // The grid is measured at seven times the width of the first long day name, with a height large
  // enough not to constrain it. The measured width is then multiplied by FFacteurLargeur: 280 at
  // 1.5 gives 420.
  const QRect mesure = FDocument.Mesurer(QRect(0, 0, 7 * largeurNom, 65535), doCalcSize);
  const int entete = FCombo ? static_cast<int>(1.5 * HauteurSaisieControle(this)) : 0;
  setGeometry(x(), y(), static_cast<int>(mesure.width() * FFacteurLargeur), mesure.height() + entete);
  QRect interieur = contentsRect();
  interieur.setTop(entete);
  // When the list spans every month between two set bounds, its labels already carry the year, so
  // the spin is hidden.
  const bool avecSpin = !(FModeMois == MAM_TousEntreMinEtMax && FRegles.DateMin != 0 && FRegles.DateMax != 0);
  FSpin->setVisible(avecSpin);
  const int w = interieur.width();
  const int haut = (entete - FCombo->height()) / 2;
  if (avecSpin) {
    const int d = static_cast<int>(w * 0.6);
    const int e = static_cast<int>(w * 0.3);
    const int g = static_cast<int>(w * 0.1);
    // The margin leaves a gap of g / 4 between the controls. For w = 400: d = 240, e = 120, g =
    // 40, l = 15, so the combo covers 15 to 255 and the spin starts at 265.
    const int l = (w - d - e - g / 4) / 2;
    FCombo->setGeometry(l, haut, d, FCombo->height());
    FSpin->setGeometry(w - l - e, (entete - FSpin->height()) / 2, e, FSpin->height());
  } else {
    const int d = static_cast<int>(w * 0.8);
    FCombo->setGeometry((w - d) / 2, haut, d, FCombo->height());
  }
  FZone->setGeometry(interieur);
}

void TOvCustomMonthCalendar::ChangeScale(int32_t m, int32_t d) {
  // The combo is scaled first because Disposer reads its height to centre it in the header.
  FCombo->ChangeScale(m, d);
  Disposer();
}

void TOvCustomMonthCalendar::ApresCreateWnd() {
  FFenetreCreee = true;
  Disposer();
  // While FTodayDefault is true, a date given before the window was created gives way to the
  // current one here.
  if (FTodayDefault) FDate = MaintenantLocal();
  if (FCombo->count() == 0 && RemplirMois()) Actualiser();
}

void TOvCustomMonthCalendar::Peindre(TCanvas canvas) {
  // Rebuilding the HTML at each paint is what lets the setters change a field and merely call
  // Repeindre.
  FDocument.SetHTMLString(ConstruireHTML());
  FDocument.Draw(canvas, FZone->rect(), {});
  // The line under the header row.
  for (const THtmlContent* noeud : FDocument.FlatChildNodes()) {
    if (!THtmlDocument::TestBlockType(noeud, {hbTr})) continue;
    const int y = noeud->ZoneRect().bottom();
    canvas.MoveTo(0, y);
    canvas.LineTo(width(), y);
    break;
  }
}

TDateTime TOvCustomMonthCalendar::JourSousPoint(const QPoint& point) const {
  const THtmlBlock* cellule = nullptr;
  if (!FDocument.HitTestBlock(point, {hbTd}, cellule) || !cellule) return 0;
  bool nombre = false;
  const qlonglong jour = cellule->Id.toLongLong(&nombre);
  // 0 doubles as the answer for no day, so an identifier that is not a number, serial 0 and a
  // forbidden day all end the same way for Survoler and Cliquer.
  if (!nombre || jour == 0 || EstDateInterdite(static_cast<TDateTime>(jour))) return 0;
  return static_cast<TDateTime>(jour);
}

void TOvCustomMonthCalendar::Survoler(const QPoint& point) {
  const THtmlBlock* cellule = nullptr;
  // Outside the cells the previous frame is left as it is; over a cell without an allowed day it
  // is removed below.
  if (!FDocument.HitTestBlock(point, {hbTd}, cellule) || !cellule) return;
  FZone->FlushBuffer();
  FSurvol = QRect();
  if (JourSousPoint(point) == 0) return;
  FSurvol = cellule->ZoneRect();
  // The overlay may be drawn after FSurvol has changed, so the lambda keeps its own copy of the
  // rectangle.
  const QRect cadre = FSurvol;
  FZone->SetOverlay([cadre](TCanvas canvas) {
    canvas.SetPenColor(CouleurQt(clHighlight));
    canvas.SetBrushStyle(bsClear);
    canvas.Rectangle(cadre);
  });
}

void TOvCustomMonthCalendar::Cliquer(const QPoint& point) {
  const TDateTime jour = JourSousPoint(point);
  if (jour == 0) return;
  // The date is set before the notification so that a handler reading Date() gets the clicked day.
  // It is a whole serial, so any earlier time of day is lost.
  SetDate(jour);
  if (OnNumberClick) OnNumberClick(this);
}

QPoint PositionCalendrier(const QRect& champ, const QSize& taille, const QRect& zoneTravail) {
  int x = champ.left();
  // QRect's right() and bottom() are the last pixel inside, hence each + 1. A field from 900 to
  // 1019 with a pop-up 200 wide and a work area ending at 1023 gives 1100 > 1024, so x becomes
  // 1020 - 200 = 820.
  if (x + taille.width() > zoneTravail.right() + 1) x = champ.right() + 1 - taille.width();
  int y = champ.bottom() + 1;
  if (y + taille.height() > zoneTravail.bottom() + 1) y = champ.top() - taille.height();
  return {x, y};
}

TOvPopupMonthCalendar::TOvPopupMonthCalendar(TOvEditDateCalendar* editDate)
    : TOvMonthCalendar(editDate), FEditDate(editDate) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  // Showing the pop-up does not activate it, so the window in use stays active.
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
}

bool TOvPopupMonthCalendar::event(QEvent* evenement) {
  // Losing activation closes the pop-up without taking the date; the event still goes on to the
  // base class.
  if (evenement->type() == QEvent::WindowDeactivate && FEditDate) FEditDate->FermerCalendrier(false);
  return TOvMonthCalendar::event(evenement);
}

void TOvPopupMonthCalendar::keyPressEvent(QKeyEvent* evenement) {
  evenement->accept();
  if (FEditDate) FEditDate->FermerCalendrier(false);
}

void TOvPopupMonthCalendar::contextMenuEvent(QContextMenuEvent* evenement) { evenement->accept(); }

}  // namespace orvane
