/*
 * A masked date field with a drop-down calendar, both held to the same rules in FRegles. Typed
 * text and dates set by code meet in TexteChange, which the text's change signal calls: it checks
 * the text, stores the date in FDate and raises the events. FChangement is up while the class
 * rewrites its own text, so that this signal does not start the work again. The pop-up is made
 * anew at each opening, writes its date through SetDate when accepted, and is deleted later from
 * the event loop.
 */
#include "ui/forms/choix/edit_date_calendrier.h"

#include "foundation/values/format_date_time.h"
#include "foundation/values/masque_saisie.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/bases/ecrans.h"

#include <QKeyEvent>

#include <cmath>

namespace orvane {

namespace {

// Sets a flag for a scope and gives back the value it had, also when an
// exception leaves it.
class TGardeDrapeau {
 public:
  // Puts back the value found, not false, so a guard inside another leaves the flag up for the
  // outer one.
  explicit TGardeDrapeau(bool& drapeau) : FDrapeau(drapeau), FAvant(drapeau) { FDrapeau = true; }
  ~TGardeDrapeau() { FDrapeau = FAvant; }
  TGardeDrapeau(const TGardeDrapeau&) = delete;
  TGardeDrapeau& operator=(const TGardeDrapeau&) = delete;

 private:
  bool& FDrapeau;
  bool FAvant;
};

}  // namespace

TOvEditDateCalendar::TOvEditDateCalendar(QWidget* parent) : TOvCustomMaskEdit(parent) {
  DefinirBouton(QString(QChar(static_cast<char16_t>(C_icon_calendar))), clNone);
  const TMasquesSaisieDate masques = MasquesSaisieDate(ReglagesRegionauxCourants());
  // The formats must be in place before SetDate, which writes the date with FFormatAffichage.
  FMotifVide = masques.MotifVide;
  FFormatAffichage = masques.FormatAffichage;
  SetEditMask(masques.Masque);
  FTodayDefault = false;
  FChangement = false;
  FPremierJourSemaine = TbsDaysOfWeek::Mon;
  FRegles.JoursInterdits = 0;
  // Runs before textChanged is connected, so the starting date does not go through TexteChange and
  // raises no event.
  SetDate(MaintenantLocal());
  FRegles.DateMin = EncodeDate(1900, 12, 31);
  FRegles.DateMax = EncodeDate(2100, 12, 31);
  OnValidation = [this](TOvCustomMaskEdit*, bool& valide) { ValiderSortie(valide); };
  connect(this, &QLineEdit::textChanged, this, [this] { TexteChange(); });
}

TOvEditDateCalendar::~TOvEditDateCalendar() {
  // The pop-up can still be there, open or closed and waiting for its queued deletion, which is
  // dropped once this object is gone. FDeroule is lowered first so that a close request during the
  // deletion returns at once.
  if (FCalendrier) {
    FDeroule = false;
    delete FCalendrier.data();
  }
}

int32_t TOvEditDateCalendar::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IGestionCalendrier::IID || iid == IInterface::IID) {
    *objet = static_cast<IGestionCalendrier*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

QString TOvEditDateCalendar::FormaterDate(TDateTime date) const {
  return FormatDateTime(FFormatAffichage, date, ReglagesRegionauxCourants());
}

TDateCorrigee TOvEditDateCalendar::CorrigerDate(TDateTime date) const {
  return orvane::CorrigerDate(FRegles, date, FDate);
}

bool TOvEditDateCalendar::DateValide(TDateTime date) {
  // Keeps NaN, infinities and values beyond 3,000,000 days either way from being decoded. The day
  // is then decoded and encoded again, and what cannot be encoded is no date.
  if (!std::isfinite(date) || std::abs(date) > 3e6) return false;
  const ChampsDateTime champs = DecodeDateTime(std::trunc(date));
  TDateTime verification = 0;
  return TryEncodeDate(static_cast<int>(champs.annee), champs.mois, champs.jour, verification);
}

// The validity test comes first, so that the rules are only asked about a real date; code 0 means
// they accept it as it is.
bool TOvEditDateCalendar::DateAcceptee(TDateTime date) const {
  return DateValide(date) && CorrigerDate(date).Code == 0;
}

bool TOvEditDateCalendar::TexteAccepte(const QString& texte) const {
  TDateTime date = 0;
  return TexteVersDate(texte, ReglagesRegionauxCourants(), date) && DateAcceptee(date);
}

// A kept date of 0 counts as empty whatever the text shows.
bool TOvEditDateCalendar::EstVide() {
  const QString texte = Text();
  if (texte == FMotifVide || texte.isEmpty() || FDateConservee == 0) return true;
  // What the mask shows for an empty value.
  return texte == TexteSelonMasque(MasqueQt(), QString());
}

void TOvEditDateCalendar::SetDate(TDateTime date) {
  if (date == 0) {
    ViderDate();
    return;
  }
  if (!DateAcceptee(date)) date = CorrigerDate(date).Date;
  if (date == 0) {
    // Corrected to the current date while there is none.
    ViderDate();
    return;
  }
  // No event is raised here directly: a differing text makes setText call TexteChange, which
  // raises them, and an identical text raises none.
  FDate = date;
  if (FDateConservee != date) FDateConservee = date;
  // The same text is left as it is, with the caret where the user types.
  const QString texte = FormaterDate(date);
  if (Text() != texte) setText(texte);
}

// Only OnDateChange is silenced; OnDateChanging can still run. The handler is put back on an
// exception too, else the field would stay mute.
TOvEditDateCalendar* TOvEditDateCalendar::SetDateSansEvenement(TDateTime date) {
  TNotifyEvent changement = std::move(OnDateChange);
  OnDateChange = nullptr;
  try {
    SetDate(date);
  } catch (...) {
    OnDateChange = std::move(changement);
    throw;
  }
  OnDateChange = std::move(changement);
  return this;
}

void TOvEditDateCalendar::ViderDate() {
  const TGardeDrapeau garde(FChangement);
  TDateTime nouvelle = 0;
  // The handler gets the new value by reference and may put a date in place of 0. The guard covers
  // setText, so OnDateChange is raised once, below, and not by TexteChange as well.
  if (OnDateChanging) OnDateChanging(this, FDate, nouvelle);
  if (nouvelle != 0)
    setText(FormaterDate(nouvelle));
  else
    setText(QString());
  FDate = nouvelle;
  if (OnDateChange) OnDateChange(this);
}

void TOvEditDateCalendar::TexteChange() {
  if (FChangement) return;
  const TFormatSettings reglages = ReglagesRegionauxCourants();
  const QString texte = Text();
  if (TexteAccepte(texte)) {
    AfficherInfoBulle(QString());
    // A year still being typed waits for its four characters.
    if (!AnneeSaisieComplete(texte, FFormatAffichage)) return;
    // The result need not be tested: TexteAccepte has just read the same text with success.
    TDateTime nouvelle = 0;
    TexteVersDate(texte, reglages, nouvelle);
    if (OnDateChanging) OnDateChanging(this, FDate, nouvelle);
    // The handler above may have changed the date, or SetDate may correct it; either way the text
    // is rewritten, and the guard keeps that from coming back here.
    const TGardeDrapeau garde(FChangement);
    FDate = nouvelle;
    SetDate(nouvelle);
    if (OnDateChange) OnDateChange(this);
    return;
  }
  if (EstVide()) {
    ViderDate();
    return;
  }
  // A refused text only shows its reason: FDate keeps the last date, which ValiderSortie puts back
  // when the text is still refused.
  const int code = CodeRefusTexte(FRegles, texte, reglages, FDate);
  AfficherInfoBulle(MessageRefusDate(code, FRegles, texte, FFormatAffichage, reglages));
}

void TOvEditDateCalendar::ValiderSortie(bool& valide) {
  if (!TexteAccepte(Text())) {
    if (FDate != 0)
      SetDate(FDate);
    else
      ViderDate();
  }
  // The mask's own refusal never shows.
  valide = true;
}

void TOvEditDateCalendar::SetTodayDefault(bool valeur) {
  FTodayDefault = valeur;
  // Only switching it on sets a date; switching it off leaves the current one alone.
  if (valeur) SetDate(CorrigerDate(MaintenantLocal()).Date);
}

void TOvEditDateCalendar::SetPersonnalisation(IPersonnalisationCalendrier* personnalisation) {
  FPersonnalisation = personnalisation;
  if (FPersonnalisation) FPersonnalisation->SetGestionCalendrier(this);
}

// The forbidden days only enter the rules: the current date is not checked again, and a calendar
// already open keeps the list it was given at opening.
bool TOvEditDateCalendar::AjouterDateInterdite(TDateTime date) { return orvane::AjouterDateInterdite(FRegles, date); }

void TOvEditDateCalendar::AjouterDatesInterdites(TDateTime premiere, TDateTime derniere) {
  orvane::AjouterDatesInterdites(FRegles, premiere, derniere);
}

void TOvEditDateCalendar::AjouterTableauDatesInterdites(std::span<const TDateTime> dates) {
  for (const TDateTime date : dates) orvane::AjouterDateInterdite(FRegles, date);
}

IGestionCalendrier* TOvEditDateCalendar::AjouterJourInterdit(int jour) {
  orvane::AjouterJourInterdit(FRegles, jour);
  return this;
}

// The bounds are whole days, and 0 means unset. A lowest date above the highest pushes the latter
// up: with a highest of 45200, setting 45300 makes both 45300. The rules are updated before the
// current date is moved, because SetDate checks against them.
void TOvEditDateCalendar::SetDateMin(TDateTime date) {
  const TDateTime jour = std::trunc(date);
  FRegles.DateMin = jour;
  // An unset highest date stays unset.
  if (FRegles.DateMax != 0 && jour > FRegles.DateMax) FRegles.DateMax = jour;
  if (jour != 0 && FDate != 0 && FDate < jour) SetDateSansEvenement(jour);
}

void TOvEditDateCalendar::SetDateMax(TDateTime date) {
  const TDateTime jour = std::trunc(date);
  FRegles.DateMax = jour;
  if (jour != 0 && FRegles.DateMin != 0 && jour < FRegles.DateMin) FRegles.DateMin = jour;
  // The time of day is cut off for the comparison: with a highest date of 45300, a current date of
  // 45300.75 is still within bounds.
  if (jour != 0 && FDate != 0 && std::trunc(FDate) > jour) SetDateSansEvenement(jour);
}

void TOvEditDateCalendar::BoutonEnfonce() {
  TOvCustomMaskEdit::BoutonEnfonce();
  if (!FDeroule) OuvrirCalendrier();
}

void TOvEditDateCalendar::OuvrirCalendrier() {
  // Raised first: it stops the button from opening a second pop-up and makes event() treat keys as
  // a cancel.
  FDeroule = true;
  auto* calendrier = new TOvPopupMonthCalendar(this);
  FCalendrier = calendrier;
  calendrier->OnNumberClick = [this](QObject*) { FermerCalendrier(true); };
  calendrier->DefinirBornes(FRegles.DateMin, FRegles.DateMax, FDateConservee);
  calendrier->SetJoursInterdits(FRegles.JoursInterdits);
  calendrier->SetPersonnalisationCalendrier(FPersonnalisation.get());
  calendrier->SetDatesInterdites(FRegles.DatesInterdites);
  calendrier->SetModeAffichageMois(FModeMois);
  calendrier->SetFirstDayOfWeek(FPremierJourSemaine);
  QFont police = calendrier->font();
  police.setPointSizeF(font().pointSizeF());
  calendrier->setFont(police);
  calendrier->SetTodayDefault(FTodayDefault);
  // With no date, or one the rules now refuse, the calendar opens on the present day.
  if (!FTodayDefault) calendrier->SetDate(FDate != 0 && DateAcceptee(FDate) ? FDate : MaintenantLocal());

  calendrier->hide();
  // The layout is done while hidden, because the position is worked out from the calendar's final
  // size.
  calendrier->Disposer();
  // At the field's client origin, 2 pixels left and up over its frame.
  const QRect champ(mapToGlobal(QPoint(0, 0)), size());
  const QRect zone = Ecrans().ZoneTravailEn(champ.topLeft());
  calendrier->move(PositionCalendrier(champ, calendrier->size(), zone));
  calendrier->show();
  calendrier->raise();
  calendrier->Zone()->Repeindre();
  calendrier->activateWindow();
  DonnerFocusSiPossible(calendrier->ComboMois());

  TDateTime date = 0;
  // A text that is not accepted leaves the kept date as it was.
  if (TexteAccepte(Text()) && TexteVersDate(Text(), ReglagesRegionauxCourants(), date)) FDateConservee = date;
}

void TOvEditDateCalendar::FermerCalendrier(bool accepter) {
  if (!FDeroule || !FCalendrier) return;
  // Lowered before hide, so that a second close request set off by the hiding stops at the test
  // above.
  FDeroule = false;
  FCalendrier->hide();
  if (OnCloseUp) OnCloseUp(this);
  if (accepter) SetDate(FCalendrier->Date());
  // Freed later, never inside its own event handling.
  const QPointer<TOvPopupMonthCalendar> calendrier = FCalendrier;
  QMetaObject::invokeMethod(
      this,
      [this, calendrier] {
        if (!calendrier) return;
        if (FCalendrier == calendrier) FCalendrier = nullptr;
        delete calendrier.data();
      },
      Qt::QueuedConnection);
  // The keyboard comes back to the field's window, which the pop-up took.
  if (isVisible()) window()->activateWindow();
  DonnerFocusSiPossible(this);
}

void TOvEditDateCalendar::AnnulerCalendrier() {
  // OnCancel comes before OnCloseUp, which FermerCalendrier raises; the date is left untouched.
  if (OnCancel) OnCancel(this);
  FermerCalendrier(false);
}

bool TOvEditDateCalendar::event(QEvent* evenement) {
  // While the pop-up is shown, every key that reaches the field cancels it.
  if (FDeroule && (evenement->type() == QEvent::ShortcutOverride || evenement->type() == QEvent::KeyPress)) {
    // Accepting ShortcutOverride keeps the key from firing a shortcut and brings it back as a
    // KeyPress. Only that second event cancels, so one key cancels once.
    evenement->accept();
    if (evenement->type() == QEvent::KeyPress) AnnulerCalendrier();
    return true;
  }
  return TOvCustomMaskEdit::event(evenement);
}

}  // namespace orvane
