/*
 * Lets the user enter a date in a temporary field laid over a rectangle of a parent widget.
 * SaisieDateEnPlace creates the field, waits in AttendreFinSaisie, then works out the result. The
 * key and calendar handlers do not close the field: they record the outcome in the state shared
 * through TSingletonGestionSaisies and the validating key in Touche, both read after the wait.
 * FDateEffacee marks a date the user has erased, which makes the field count as empty.
 */
#include "ui/forms/choix/saisie_date_skin.h"

#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace orvane {

namespace {

// Keys whose ShortcutOverride the field accepts, so that Qt delivers them to it as key presses.
bool EstToucheDuChamp(int touche) {
  switch (touche) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return true;
    default: return false;
  }
}

// Frees the field unless something else did.
struct TLiberation {
  // The pointer becomes null if the parent destroys the field during the wait; deleting null then
  // does nothing, which avoids a double delete.
  QPointer<TChampsSkinSaisieDate> Champ;
  ~TLiberation() { delete Champ.data(); }
};

}  // namespace

TChampsSkinSaisieDate::TChampsSkinSaisieDate(QWidget* proprietaire) : TOvEditDateCalendar(proprietaire) {
  hide();
  LibererHauteur();
  // The state is shared, so it is reset here lest the outcome of an earlier entry be taken for
  // this one's.
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  FDateEffacee = false;
}

int32_t TChampsSkinSaisieDate::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IControleDynamiqueSaisie::IID) {
    *objet = static_cast<IControleDynamiqueSaisie*>(this);
    return S_OK;
  }
  return TOvEditDateCalendar::QueryInterface(iid, objet);
}

bool TChampsSkinSaisieDate::EstVide() { return TOvEditDateCalendar::EstVide() || FDateEffacee; }

void TChampsSkinSaisieDate::PlacerChamp(const QRect& rectangle) {
  if (rectangle.isEmpty()) {
    hide();
    return;
  }
  // Placed once the event loop runs; dropped with the field.
  QMetaObject::invokeMethod(
      this, [this, rectangle] { Placer(rectangle); }, Qt::QueuedConnection);
}

void TChampsSkinSaisieDate::Placer(const QRect& rectangle) {
  // The height is only ever reduced: if the standard height were 24, a rectangle 40 high would
  // give 24, aligned at the top, and one 18 high would stay at 18.
  setGeometry(rectangle.x(), rectangle.y(), rectangle.width(), std::min(rectangle.height(), HauteurSaisieStandard()));
  DonnerFocusSiPossible(this);
  if (ModeAffichageMois() == MAM_TousEntreMinEtMax) OuvrirCalendrier();
}

void TChampsSkinSaisieDate::FermerCalendrier(bool accepter) {
  TOvEditDateCalendar::FermerCalendrier(accepter);
  if (!Deroule() || hasFocus()) return;
  if (accepter) FDateEffacee = false;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  Touche = tvRetour;
}

bool TChampsSkinSaisieDate::event(QEvent* evenement) {
  // With the calendar open, nothing is intercepted: Tab, Enter and Escape then serve the calendar.
  if (!Deroule()) {
    if (evenement->type() == QEvent::ShortcutOverride && EstToucheDuChamp(static_cast<QKeyEvent*>(evenement)->key())) {
      // Its keys are its own, not the form's shortcuts.
      evenement->accept();
      return true;
    }
    // Tab must be caught here, because QWidget::event uses it to move the focus before
    // keyPressEvent could validate.
    if (evenement->type() == QEvent::KeyPress) {
      // Tab and Shift+Tab validate instead of moving the focus.
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
        // Shift+Tab can arrive as Backtab or as Tab with the Shift modifier; both mean backwards.
        const bool arriere = touche->key() == Qt::Key_Backtab || touche->modifiers().testFlag(Qt::ShiftModifier);
        TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
        Touche = arriere ? tvTabulationArriere : tvTabulationAvant;
        touche->accept();
        return true;
      }
    }
  }
  return TOvEditDateCalendar::event(evenement);
}

void TChampsSkinSaisieDate::keyPressEvent(QKeyEvent* evenement) {
  const int toucheQt = evenement->key();
  if (toucheQt == Qt::Key_Backspace || toucheQt == Qt::Key_Delete) {
    const QString texte = text();
    // The lengths must match as well: "12/03" selected in "12/03/2024" starts at 0 but is 5
    // characters out of 10, so it is edited normally.
    const bool toutSelectionne = hasSelectedText() && selectionStart() == 0 && selectedText().size() == texte.size();
    if (!toutSelectionne) {
      TOvEditDateCalendar::keyPressEvent(evenement);
      return;
    }
    // The date is cleared before the mark is set, because SetDate can fire OnDateChange, whose
    // handler resets FDateEffacee; the reverse order could lose the mark.
    SetDate(0);
    if (!AVideAnnule) FDateEffacee = true;
    evenement->accept();
    return;
  }
  if (toucheQt == Qt::Key_Return || toucheQt == Qt::Key_Enter) {
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
    Touche = tvRetour;
    evenement->accept();
    return;
  }
  if (toucheQt == Qt::Key_Escape) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    evenement->accept();
    return;
  }
  const TypeToucheVirtuelle touche = ToucheVirtuelle(toucheQt, evenement->modifiers());
  const bool sansSelection = !hasSelectedText();
  const bool debut = sansSelection && cursorPosition() == 0;
  const bool fin = sansSelection && cursorPosition() == text().size();
  const TypeValidateurTouche validateur = Validateur ? Validateur : &ValidationParRetour;
  // A working copy: Touche changes only once the validator has accepted the key and the empty case
  // is settled.
  TypeToucheDeValidation validation = Touche;
  if (touche == 0 || !validateur(touche, evenement->modifiers(), debut, fin, validation)) {
    TOvEditDateCalendar::keyPressEvent(evenement);
    return;
  }
  // An empty field under AVideAnnule leaves the key to normal editing; otherwise the key validates
  // an erased date.
  if (EstVide()) {
    if (AVideAnnule) {
      TOvEditDateCalendar::keyPressEvent(evenement);
      return;
    }
    SetDate(0);
    FDateEffacee = true;
  }
  Touche = validation;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  evenement->accept();
}

bool SaisieDateEnPlace(QWidget* parent, const QRect& rectangle, IPersonnalisationCalendrier* parametres,
                       bool videAnnule, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                       TDateTime& date) {
  // Set first, so that the early returns below report no key.
  touche = tvAucune;
  if (!parent) return false;
  // The field is unregistered before it is freed, on every path.
  TChampsSkinSaisieDate* const c = new TChampsSkinSaisieDate(parent);
  const TLiberation liberation{c};
  const TEnregistrementSaisie enregistrement(c);
  c->SetPersonnalisation(parametres);
  // Set before OnDateChange is attached, so the starting date cannot be mistaken for a choice by
  // the user.
  c->SetDate(date);
  c->OnDateChange = [c](QObject*) {
    c->FDateEffacee = false;
    // A day picked in the calendar is set before the calendar is freed.
    if (!c->Calendrier()) return;
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
    c->Touche = tvRetour;
  };
  c->OnCancel = [](QObject*) {
    // Only an undecided entry is changed; a validation or cancellation already recorded is kept.
    if (TSingletonGestionSaisies::EtatSaisie() == esInit)
      TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  };
  c->setFrame(false);
  if (ISaisieDansListe* liste = ListeDeZone(parent)) c->setFont(PoliceSurListe(c->font(), liste));
  c->AVideAnnule = videAnnule;
  c->Validateur = validateur ? validateur : &ValidationParRetour;
  c->PlacerChamp(RectangleSaisie(parent, rectangle));
  c->show();

  AttendreFinSaisie(c);
  // The field may have been destroyed during the wait, leaving c dangling, so any use of c must
  // stay below this test. The caller's date is untouched.
  if (!liberation.Champ) return false;

  TEtatSaisie etat = TSingletonGestionSaisies::EtatSaisie();
  TDateTime resultat = date;
  if (c->FDateEffacee) {
    resultat = 0;
  } else if (!(videAnnule && c->EstVide())) {
    // The time of day is dropped: 45000.75 gives 45000. A field left empty under videAnnule skips
    // this and keeps the starting date.
    resultat = std::trunc(c->Date());
    // A zero date is marked as erased so that the EstVide test below sees it as empty.
    if (resultat == 0) c->FDateEffacee = true;
  }
  if ((etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie) && videAnnule && c->EstVide())
    etat = esAnnulation;
  c->hide();
  touche = c->Touche;
  // On cancellation or error the caller gets the key but keeps its former date.
  if (etat == esAnnulation || etat == esError) return false;
  date = resultat;
  return true;
}

}  // namespace orvane
