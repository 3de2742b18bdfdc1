/*
 * Runs modal in-place edits: a temporary text or integer field is laid over a parent widget, and
 * the calling function pumps events until the edit has ended. The shared link is the state held by
 * TSingletonGestionSaisies: field constructors set it to esInit, key and focus handlers move it
 * on, and AttendreFinSaisie waits for that move. The input functions then check the typed value,
 * either setting esInit again for another try or leaving the loop. FinSaisie turns the last state
 * into the returned Boolean. TCadreSaisie brackets each run, so early returns and exceptions also
 * restore the form and free the field.
 */
#include "ui/controls/saisie_en_place.h"

#include "application/ecrans/application_qt.h"
#include "application/messages/message_simple.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QKeyEvent>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <exception>
#include <utility>

namespace orvane {

namespace {

// The field of the input in progress, for ChampSaisieEnCours.
QPointer<QLineEdit>& ChampCourant() {
  // The QPointer turns null by itself when the field is destroyed, so ChampSaisieEnCours cannot
  // hand out a dangling pointer even if the parent dies in mid-input.
  static QPointer<QLineEdit> champ;
  return champ;
}

// Shared by the integer input and by text inputs that supply no AfficherRefus of their own. The
// callers test the field and its focus again afterwards, since both can be lost while the message
// is up.
void AfficherRefus(const QString& message, const QString& titre) {
  MessageSimple(true, message, titre, tmsMessage, kBoutonMessageOk, nullptr, false, true, kModaliteImmediate, 0);
}

// The keys that a field takes for itself before the form's focus moves and
// shortcuts.
bool ToucheVouluParLeChamp(int toucheQt) {
  // This list does not limit what a validator may accept: keyPressEvent offers it every key that
  // has a virtual key. It only names the keys to be claimed early and kept from the form.
  switch (toucheQt) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Left:
    case Qt::Key_Right: return true;
    default: return false;
  }
}

// The modifiers as the validators read them: Qt's back-tab is Shift+Tab.
Qt::KeyboardModifiers ModificateursTouche(const QKeyEvent* evenement) {
  Qt::KeyboardModifiers modificateurs = evenement->modifiers();
  // ValiderTouche tells the two directions apart by Shift alone, so a back-tab that came without
  // the modifier would be reported as tvTabulationAvant.
  if (evenement->key() == Qt::Key_Backtab) modificateurs |= Qt::ShiftModifier;
  return modificateurs;
}

// Reached once the input's state leaves esInit, its field is gone or the
// application stops.
class TFinBoucleSaisie : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  explicit TFinBoucleSaisie(QLineEdit* champ) : TObjetInterfacable(true), FChamp(champ) {}
  // The field is tested before the state because its destruction may leave the state at esInit,
  // and the wait would then have nothing left to end it.
  bool EstAtteinte(bool arretDemande, bool) override {
    return arretDemande || !FChamp || TSingletonGestionSaisies::EtatSaisie() != esInit;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // A weak reference: the condition watches the field without owning it, and reads null once the
  // field is deleted.
  QPointer<QLineEdit> FChamp;
};

}  // namespace

// Handles the application's events, one batch at a time, until the input's
// state leaves esInit (the application stopping abandons it). What escapes
// an event handler meanwhile is shown and ends the input as esError.
void AttendreFinSaisie(QLineEdit* champ) {
  // A wait registered in the extension dictionary takes precedence; the windowless application
  // wait is created only when there is none.
  IPtr<IAttente> attente;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(attente))
    attente = IPtr<IAttente>(Creer<TAttenteApplicationSansFenetre>());
  const IPtr<TFinBoucleSaisie> fin = Creer<TFinBoucleSaisie>(champ);
  const auto erreur = [](const std::exception_ptr& exception) {
    // The state changes before the message appears. The focus loss that the message causes then
    // finds a state other than esInit and cannot record a click elsewhere over the error.
    TSingletonGestionSaisies::SetEtatSaisie(esError);
    AfficherExceptionEvenement(exception);
  };
  // Lives as long as the wait below, so that exceptions from event handlers go through the same
  // lambda as those caught here.
  const TGestionnaireExceptionEvenement gestionnaire(erreur);
  try {
    // The two handlers differ on purpose: EAbort ends the input as esError silently, while other
    // standard exceptions also have their message shown. Neither leaves this function, so the
    // caller always gets back a final state to test.
    attente->Attendre(fin.get(), 0);
  } catch (const EAbort&) {
    TSingletonGestionSaisies::SetEtatSaisie(esError);
  } catch (const std::exception&) {
    erreur(std::current_exception());
  }
  // Still esInit here means that the wait ended because the field vanished or the application is
  // stopping. After this line the state is never esInit, which the callers' loops rely on.
  if (TSingletonGestionSaisies::EtatSaisie() == esInit) TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
}

// The list whose input zone the parent is, if any.
ISaisieDansListe* ListeDeZone(QWidget* parent) {
  // The climb stops at the nearest enclosing list, even when it does not match. A parent that sits
  // inside a list but is not its input zone therefore gives null, and so keeps its own rectangle
  // and font.
  for (QWidget* w = parent; w; w = w->parentWidget())
    if (auto* liste = dynamic_cast<ISaisieDansListe*>(w)) return liste->ZoneSaisie() == parent ? liste : nullptr;
  return nullptr;
}

QFont PoliceSurListe(const QFont& police, ISaisieDansListe* liste) {
  // Arial without style at the list's size; the colour stays the field's.
  TPolice resultat;
  resultat.Police = police;
  InitialiserPolice(&resultat, 0, liste->TaillePoliceGrille(), clWindowText);
  return resultat.Police;
}

QRect RectangleSaisie(QWidget* parent, const QRect& rectangle) {
  ISaisieDansListe* liste = ListeDeZone(parent);
  return liste ? liste->AjusterRectSurCellule(rectangle) : rectangle;
}

namespace {

// The time of one input over a parent: the form's key handling suspended,
// the field registered; on every path, put back, unregistered and freed.
class TCadreSaisie {
 public:
  // The field must already exist and be a child of the parent. The form is kept through a QPointer
  // because it can be destroyed while the input pumps events.
  TCadreSaisie(QWidget* parent, QLineEdit* champ, IControleDynamiqueSaisie* controle)
      : FFiche(parent->window()), FChamp(champ) {
    if (FFiche) {
      // The former value is saved rather than assumed, so a form that had key preview off gets it
      // back off.
      FKeyPreview = FFiche->property(kProprieteKeyPreview);
      FFiche->setProperty(kProprieteKeyPreview, false);
    }
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(controle);
    ChampCourant() = champ;
  }
  ~TCadreSaisie() {
    if (FFiche) FFiche->setProperty(kProprieteKeyPreview, FKeyPreview);
    // Both registrations are cleared before the deletion, so nothing can reach a field that is
    // being destroyed.
    ChampCourant() = nullptr;
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    // The pointer is null when the parent has already destroyed its child field, and deleting null
    // does nothing. This prevents a double free.
    delete FChamp.data();
  }
  // A copy would restore the form and free the field a second time.
  TCadreSaisie(const TCadreSaisie&) = delete;
  TCadreSaisie& operator=(const TCadreSaisie&) = delete;

 private:
  QPointer<QWidget> FFiche;
  QVariant FKeyPreview;
  QPointer<QLineEdit> FChamp;
};

// Lays the field over the rectangle (over a list, the cell that holds its
// centre), shows it and gives it the focus.
void PlacerChamp(QWidget* parent, QLineEdit* champ, QRect rectangle) {
  // The rectangle is snapped before the geometry is set, so callers can pass any rectangle whose
  // centre falls in the wanted cell.
  if (ISaisieDansListe* liste = ListeDeZone(parent)) rectangle = liste->AjusterRectSurCellule(rectangle);
  champ->setGeometry(rectangle);
  champ->show();
  champ->raise();
  // Focus matters beyond typing: leaving the field is what ends an input by a click, and the
  // refusal loops give up when hasFocus is false.
  if (champ->focusPolicy() != Qt::NoFocus && champ->isEnabled()) champ->setFocus(Qt::OtherFocusReason);
}

}  // namespace

TChampsSaisieSimple::TChampsSaisieSimple(QWidget* proprietaire) : TOvEdit(proprietaire) {
  hide();
  // It takes the rectangle it is laid over, whatever its height.
  LibererHauteur();
  setFrame(false);
  AppliquerPoliceParDefaut(this);
  // This must happen before the wait starts. A final state left over from the previous input would
  // otherwise end the new one at once.
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  // Leaving the field counts as a click elsewhere while the input is open.
  OnExit = [](QObject*) {
    if (TSingletonGestionSaisies::EtatSaisie() == esInit)
      TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
  };
  connect(this, &QLineEdit::textChanged, this, [this] { FiltrerTexte(); });
  // Comes after the default font, since the list's size has to win over it.
  AppliquerPoliceListe();
}

int32_t TChampsSaisieSimple::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IControleDynamiqueSaisie::IID || iid == IInterface::IID) {
    *objet = static_cast<IControleDynamiqueSaisie*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

void TChampsSaisieSimple::AppliquerPoliceListe() {
  // The flag breaks a cycle: setFont sends FontChange, event calls this method again, and the
  // nested call finds no list and returns.
  ISaisieDansListe* liste = FPoliceListe ? nullptr : ListeDeZone(parentWidget());
  if (!liste) return;
  FPoliceListe = true;
  setFont(PoliceSurListe(font(), liste));
  FPoliceListe = false;
}

bool TChampsSaisieSimple::event(QEvent* evenement) {
  switch (evenement->type()) {
    case QEvent::ShortcutOverride: {
      // Its keys are its own, not the form's shortcuts.
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (ToucheVouluParLeChamp(touche->key())) {
        // In Qt, accepting the override makes the same key arrive next as an ordinary KeyPress
        // instead of triggering a shortcut, which is how it reaches keyPressEvent.
        touche->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      // Tab and Shift+Tab come here instead of moving the focus.
      auto* touche = static_cast<QKeyEvent*>(evenement);
      if (touche->key() == Qt::Key_Tab || touche->key() == Qt::Key_Backtab) {
        keyPressEvent(touche);
        return true;
      }
      break;
    }
    // Any later font change, such as one inherited from the parent, is corrected back to the
    // list's size.
    case QEvent::FontChange: AppliquerPoliceListe(); break;
    default: break;
  }
  return TOvEdit::event(evenement);
}

void TChampsSaisieSimple::keyPressEvent(QKeyEvent* evenement) {
  // A local copy, because TraiterToucheSaisie sets the key to 0 when it uses it. A value of 0 from
  // the conversion means no virtual key, and validation is then skipped.
  TypeToucheVirtuelle touche = ToucheVirtuelle(evenement->key(), evenement->modifiers());
  if (touche != 0 &&
      TraiterToucheSaisie(touche, ModificateursTouche(evenement), Validateur, AVideInterdit, this, Touche)) {
    evenement->accept();
    return;
  }
  const int toucheQt = evenement->key();
  if (ToucheVouluParLeChamp(toucheQt)) {
    // Left and Right move the caret; the others, not validating, do nothing
    // (never the form's default button, nor a focus move).
    if (toucheQt == Qt::Key_Left || toucheQt == Qt::Key_Right) TOvEdit::keyPressEvent(evenement);
    evenement->accept();
    return;
  }
  if (Filtre && evenement->matches(QKeySequence::Paste)) {
    // The pasted text is filtered by the change that follows.
    FiltrerTexte();
  } else if (Filtre && !evenement->text().isEmpty() && evenement->text().at(0).isPrint()) {
    // One key event can carry several characters, so each is filtered on its own. With a filter
    // that keeps digits, "a" leaves nothing and is swallowed, "1a" is sent on as a new event
    // holding "1", and "1" falls through with the original event.
    QString texte;
    for (QChar c : evenement->text()) {
      Filtre(c);
      if (!c.isNull()) texte.append(c);
    }
    if (texte.isEmpty()) {
      evenement->accept();
      return;
    }
    if (texte != evenement->text()) {
      QKeyEvent filtre(evenement->type(), evenement->key(), evenement->modifiers(), texte, evenement->isAutoRepeat(),
                       static_cast<ushort>(evenement->count()));
      TOvEdit::keyPressEvent(&filtre);
      evenement->accept();
      return;
    }
  }
  TOvEdit::keyPressEvent(evenement);
}

void TChampsSaisieSimple::FiltrerTexte() {
  // setText below emits textChanged, which is connected to this method; the flag stops that nested
  // call.
  if (!Filtre || FFiltrage) return;
  const int position = cursorPosition();
  QString texte = text();
  // Going backwards keeps the indexes still to visit valid after a removal. With a digits filter,
  // "1a2b" loses index 3, keeps 2, loses index 1 and becomes "12"; a caret at 4 is then clamped to
  // 2.
  for (qsizetype i = texte.size() - 1; i >= 0; --i) {
    QChar c = texte.at(i);
    Filtre(c);
    if (c.isNull()) {
      texte.remove(i, 1);
    } else {
      texte[i] = c;
    }
  }
  // Leaving an accepted text alone matters, as setText would move the caret and clear the undo
  // history on each keystroke.
  if (texte == text()) return;
  FFiltrage = true;
  setText(texte);
  setCursorPosition(std::min<int>(position, static_cast<int>(texte.size())));
  FFiltrage = false;
}

bool ValiderTouche(std::initializer_list<TypeToucheVirtuelle> touches, TypeToucheVirtuelle touche,
                   Qt::KeyboardModifiers shift, bool debut, bool fin, TypeToucheDeValidation& toucheValidation) {
  // A key outside the caller's list stops here, so the switch only sets conditions on keys already
  // allowed.
  if (std::find(touches.begin(), touches.end(), touche) == touches.end()) return false;
  const bool maj = shift.testFlag(Qt::ShiftModifier);
  const bool ctrl = shift.testFlag(Qt::ControlModifier);
  TypeToucheDeValidation resultat = tvAucune;
  switch (touche) {
    case VK_TAB: resultat = maj ? tvTabulationArriere : tvTabulationAvant; break;
    case VK_RETURN:
      if (maj) return false;
      resultat = tvRetour;
      break;
    case VK_PRIOR: resultat = tvPageHaut; break;
    case VK_NEXT: resultat = tvPageBas; break;
    case VK_END:
      if (!ctrl) return false;
      resultat = tvFin;
      break;
    case VK_HOME:
      if (!ctrl) return false;
      resultat = tvDebut;
      break;
    case VK_LEFT:
      // Without Ctrl, Left validates only from the start of the text. In "abc" with the caret at 1
      // the answer is false and the field moves the caret; with the caret at 0 it is
      // tvFlecheGauche. Right mirrors this at the end.
      if (!ctrl && !debut) return false;
      resultat = tvFlecheGauche;
      break;
    case VK_UP:
      if (maj) return false;
      resultat = tvFlecheHaut;
      break;
    case VK_RIGHT:
      if (!ctrl && !fin) return false;
      resultat = tvFlecheDroite;
      break;
    case VK_DOWN:
      if (maj) return false;
      resultat = tvFlecheBas;
      break;
    default: return false;
  }
  toucheValidation = resultat;
  return true;
}

bool ValidationParRetour(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                         TypeToucheDeValidation& toucheValidation) {
  return ValiderTouche({VK_RETURN}, touche, shift, debut, fin, toucheValidation);
}

bool ValidationParRetourOuTabulation(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                                     TypeToucheDeValidation& toucheValidation) {
  return ValiderTouche({VK_RETURN, VK_TAB}, touche, shift, debut, fin, toucheValidation);
}

// The usual conditions still apply before the result is replaced: Right in the middle of the text
// is refused, and at the end it validates but is reported as tvRetour instead of tvFlecheDroite.
bool ValidationSaisieEnchainee(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                               TypeToucheDeValidation& toucheValidation) {
  if (!ValiderTouche({VK_RETURN, VK_TAB, VK_RIGHT}, touche, shift, debut, fin, toucheValidation)) return false;
  toucheValidation = tvRetour;
  return true;
}

bool TraiterToucheSaisie(TypeToucheVirtuelle& touche, Qt::KeyboardModifiers shift, TypeValidateurTouche validateur,
                         bool videInterdit, QLineEdit* champ, TypeToucheDeValidation& toucheValidation) {
  // Escape is handled ahead of the field test and the validator, so no validator can block an
  // abandon.
  if (touche == VK_ESCAPE) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    touche = 0;
    return true;
  }
  if (!champ) return false;
  // A selection counts as neither start nor end. When the whole text is selected on opening, a
  // first Right therefore only drops the selection, and a second one at the end can validate.
  const bool sansSelection = !champ->hasSelectedText();
  const bool debut = sansSelection && champ->cursorPosition() == 0;
  const bool fin = sansSelection && champ->cursorPosition() == champ->text().size();
  if (!validateur) validateur = &ValidationParRetour;
  if (!validateur(touche, shift, debut, fin, toucheValidation)) return false;
  auto* controle = dynamic_cast<IControleDynamiqueSaisie*>(champ);
  const bool vide = controle ? controle->EstVide() : champ->text().isEmpty();
  // Returning false keeps the input open with its state still esInit; the key goes back to the
  // field.
  if (vide && videInterdit) return false;
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  touche = 0;
  return true;
}

TFinSaisie FinSaisie(TEtatSaisie etat, bool videInterdit, bool vide, bool annulerSiInchange, bool inchange) {
  // Validation by key escapes both rules. An unchanged "abc" with annulerSiInchange gives true
  // after Return, but after a click elsewhere it becomes esAnnulation and gives false. esError and
  // esAnnulation always give false.
  if ((etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie) &&
      ((videInterdit && vide) || (annulerSiInchange && inchange)))
    etat = esAnnulation;
  const bool resultat =
      etat == esValidationParClavier || etat == esValidationParClickAilleurs || etat == esValidationParSortirSiEnSaisie;
  return {etat, resultat};
}

bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, const TypeParametresSaisieEnPlace& parametres,
                        TypeToucheDeValidation& touche, QString& texte) {
  touche = tvAucune;
  if (!parent) return false;
  auto* champ = new TChampsSaisieSimple(parent);
  // Declared right after the field is created, so every return below goes through its destructor,
  // which frees the field.
  const TCadreSaisie cadre(parent, champ, champ);
  const QString initial = texte;
  champ->SetMaxLength(parametres.MaxLength);
  champ->deselect();
  // The first text is set while Filtre is still empty, so it enters the field unfiltered; the
  // filter assigned below acts on later changes.
  champ->setText(initial);
  champ->AVideInterdit = parametres.VideInterdit;
  champ->Validateur = parametres.Validateur ? parametres.Validateur : &ValidationParRetour;
  champ->Filtre = parametres.Filtre;
  if (parametres.AligneADroite) champ->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  PlacerChamp(parent, champ, rectangle);
  if (parametres.AutoSelect)
    champ->selectAll();
  else
    champ->setCursorPosition(static_cast<int>(initial.size()));
  // Events handled during the wait or the message can destroy the parent and the field with it.
  // The raw pointer may be used only after this guard has been tested.
  QPointer<TChampsSaisieSimple> garde = champ;
  TEtatSaisie etat = esAnnulation;
  for (;;) {
    AttendreFinSaisie(champ);
    // A destroyed field counts as an abandon, which also keeps the check below from reading its
    // text.
    etat = garde ? TSingletonGestionSaisies::EtatSaisie() : esAnnulation;
    if (etat == esAnnulation || etat == esError || !parametres.Controle) break;
    const QString refus = parametres.Controle(champ->text());
    if (refus.isEmpty()) break;
    // A forced end cannot reopen the input, so a refused text is dropped here without a message.
    if (etat == esValidationParSortirSiEnSaisie) {
      etat = esAnnulation;
      break;
    }
    // Copied before the message, because the field may be gone once it closes.
    const QString refuse = champ->text();
    if (parametres.AfficherRefus)
      parametres.AfficherRefus(refus);
    else
      AfficherRefus(refus, parametres.TitreRefus);
    if (garde && parametres.ConserverRefus) {
      champ->activateWindow();
      champ->setFocus(Qt::OtherFocusReason);
    }
    // After a click elsewhere the focus is usually on another control, so the input is abandoned
    // instead of pulling the user back, unless ConserverRefus has just reclaimed the focus.
    if (!garde || !champ->hasFocus()) {
      etat = esAnnulation;
      break;
    }
    champ->setText(parametres.ConserverRefus ? refuse : initial);
    champ->selectAll();
    // Set last, once the text and selection are ready. Without it the next wait would see the old
    // validation state and return immediately, showing the same refusal again.
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }
  if (!garde) return false;
  // Hiding takes the focus away, but the state is no longer esInit, so OnExit leaves it alone.
  champ->hide();
  touche = champ->Touche;
  const QString saisi = champ->text();
  const TFinSaisie fin =
      FinSaisie(etat, parametres.VideInterdit, saisi.isEmpty(), parametres.AnnulerSiInchange, saisi == initial);
  // The caller's text is written at this single point, which is how it stays unchanged on any
  // abandon.
  if (fin.Resultat) texte = saisi;
  return fin.Resultat;
}

namespace {

TypeParametresSaisieEnPlace ParametresSimples(int32_t maxLength, bool autoSelect, bool videInterdit,
                                              TypeValidateurTouche validateur, TypeProcKeyOverride filtre) {
  TypeParametresSaisieEnPlace parametres;
  parametres.MaxLength = maxLength;
  parametres.AutoSelect = autoSelect;
  parametres.VideInterdit = videInterdit;
  parametres.Validateur = validateur;
  parametres.Filtre = std::move(filtre);
  return parametres;
}

}  // namespace

bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, int32_t maxLength, bool autoSelect, bool videInterdit,
                        TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                        TypeProcKeyOverride filtre, bool annulerSiInchange) {
  TypeParametresSaisieEnPlace parametres =
      ParametresSimples(maxLength, autoSelect, videInterdit, validateur, std::move(filtre));
  parametres.AnnulerSiInchange = annulerSiInchange;
  return SaisieTexteEnPlace(parent, rectangle, parametres, touche, texte);
}

bool SaisirTexteSurControle(QWidget* controle, int32_t maxLength, bool autoSelect, bool videInterdit,
                            TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                            TypeProcKeyOverride filtre) {
  return SaisirTexteSurControle(
      controle, ParametresSimples(maxLength, autoSelect, videInterdit, validateur, std::move(filtre)), touche, texte);
}

bool SaisirTexteSurControle(QWidget* controle, TypeParametresSaisieEnPlace parametres, TypeToucheDeValidation& touche,
                            QString& texte) {
  touche = tvAucune;
  // The running input is asked to end before the null test, so this happens even when no control
  // is given.
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false) || !controle) return false;
  auto* facade = dynamic_cast<IControleFacadeEdition*>(controle);
  // A control that exposes an edition facade chooses where its text lies; any other widget is
  // covered entirely.
  const QRect rectangle = facade ? facade->RectangleTexte(IControleFacadeEdition::kGenreTexte) : controle->rect();
  parametres.AnnulerSiInchange = true;
  return SaisieTexteEnPlace(controle, rectangle, parametres, touche, texte);
}

bool SaisirTexteDansListe(ISaisieDansListe* liste, int32_t colonne, int32_t ligne, int32_t maxLength, bool autoSelect,
                          bool videInterdit, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                          QString& texte, TypeProcKeyOverride filtre) {
  touche = tvAucune;
  // Tested before SortirSiEnSaisie, so a list that cannot be edited does not disturb an input
  // running elsewhere.
  if (!liste || !liste->EstEditable()) return false;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  // Read once, as it decides two things. During a row sequence the caller's validator is replaced
  // by the chained one, and an unchanged cell left by a click still returns true; outside it, the
  // caller's validator applies and such a cell is abandoned.
  const bool enchainee = liste->EnSaisieLigne();
  return SaisieTexteEnPlace(liste->ZoneSaisie(), liste->RectangleCellule(colonne, ligne), maxLength, autoSelect,
                            videInterdit, enchainee ? &ValidationSaisieEnchainee : validateur, touche, texte,
                            std::move(filtre), !enchainee);
}

TChampsSaisieEntier::TChampsSaisieEntier(QWidget* proprietaire) : TOvEditEntier(proprietaire) {
  hide();
  setFrame(false);
  AppliquerPoliceParDefaut(this);
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
}

int32_t TChampsSaisieEntier::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IControleDynamiqueSaisie::IID || iid == IInterface::IID) {
    *objet = static_cast<IControleDynamiqueSaisie*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

void TChampsSaisieEntier::keyPressEvent(QKeyEvent* evenement) {
  TypeToucheVirtuelle touche = ToucheVirtuelle(evenement->key(), evenement->modifiers());
  if (touche != 0 &&
      TraiterToucheSaisie(touche, ModificateursTouche(evenement), Validateur, AVideInterdit, this, Touche)) {
    evenement->accept();
    return;
  }
  TOvEditEntier::keyPressEvent(evenement);
}

void TChampsSaisieEntier::focusOutEvent(QFocusEvent* evenement) {
  // The base class goes first because the edit rewrites its text from its value on losing the
  // focus; the state changes only after that.
  TOvEditEntier::focusOutEvent(evenement);
  const Qt::FocusReason raison = evenement->reason();
  // Switching to another window or opening a popup such as the context menu is not leaving the
  // field, so the input stays open.
  if (raison == Qt::ActiveWindowFocusReason || raison == Qt::PopupFocusReason) return;
  if (TSingletonGestionSaisies::EtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

bool SaisieEntierEnPlace(QWidget* parent, const QRect& rectangle, bool negatifAutorise, int32_t minimum,
                         int32_t maximum, bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                         TypeToucheDeValidation& touche, int32_t& valeur, bool& vide, bool videAutorise, bool indefini,
                         const QString& messageErreur, bool annulerSiInchange) {
  touche = tvAucune;
  // Unlike the text input, an empty rectangle is refused here as well, before any field is
  // created.
  if (!parent || rectangle.isEmpty()) return false;
  auto* champ = new TChampsSaisieEntier(parent);
  const TCadreSaisie cadre(parent, champ, champ);
  champ->SetVideAutorise(videAutorise);
  champ->SetBornes(negatifAutorise, minimum, maximum);
  if (indefini) {
    champ->SetIndefini();
  } else if (videAutorise && vide) {
    champ->SetValeur(valeur);
    champ->clear();
  } else {
    champ->SetValeur(valeur);
  }
  // Read back from the field rather than built from valeur, so a refusal restores exactly what was
  // first displayed, whether undefined, empty or a number.
  const QString initial = champ->text();
  champ->AVideInterdit = videInterdit;
  champ->Validateur = validateur ? validateur : &ValidationParRetour;
  PlacerChamp(parent, champ, rectangle);
  if (autoSelect)
    champ->selectAll();
  else
    champ->end(false);
  const QPointer<TChampsSaisieEntier> garde = champ;
  TEtatSaisie etat = esAnnulation;
  for (;;) {
    AttendreFinSaisie(champ);
    if (!garde) return false;
    etat = TSingletonGestionSaisies::EtatSaisie();
    if (etat == esAnnulation || etat == esError) break;
    // Tested before validity, so an untouched undefined text ends quietly as an abandon and never
    // brings up the range message.
    if (champ->EstIndefini()) {
      etat = esAnnulation;
      break;
    }
    if (champ->ValeurValide()) break;
    if (etat == esValidationParSortirSiEnSaisie) {
      etat = esAnnulation;
      break;
    }
    // With bounds 1 and 31 and no message from the caller, the text reads "Le nombre saisi doit
    // être compris entre 1 et 31."
    const QString message = messageErreur.isEmpty() ? Format(SNombreHorsBornes, {minimum, maximum}) : messageErreur;
    AfficherRefus(message, STitreSaisieIncorrecte.Charger());
    if (!garde) return false;
    if (!champ->hasFocus()) {
      etat = esAnnulation;
      break;
    }
    champ->setText(initial);
    champ->selectAll();
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }
  // Read before hiding: the edit rewrites its text from its value when it
  // loses the focus.
  const bool videFinal = champ->text().isEmpty();
  const int32_t valeurFinale = champ->Valeur();
  champ->hide();
  touche = champ->Touche;
  // The comparison uses numbers, not texts, so a different spelling that reads as the same value
  // counts as unchanged. valeur still holds the caller's number here, as it is overwritten only
  // after success.
  const TFinSaisie fin = FinSaisie(etat, videInterdit, videFinal, annulerSiInchange, valeurFinale == valeur);
  if (!fin.Resultat) return false;
  valeur = valeurFinale;
  vide = videFinal;
  return true;
}

bool SaisieEntierEnPlaceSansVide(QWidget* parent, const QRect& rectangle, bool negatifAutorise, int32_t minimum,
                                 int32_t maximum, bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                                 TypeToucheDeValidation& touche, int32_t& valeur, bool indefini,
                                 const QString& messageErreur, bool annulerSiInchange) {
  // A local that satisfies the shared function. Since videAutorise is passed as false, the empty
  // start is never chosen, and the flag handed back is dropped.
  bool vide = false;
  return SaisieEntierEnPlace(parent, rectangle, negatifAutorise, minimum, maximum, autoSelect, videInterdit, validateur,
                             touche, valeur, vide, false, indefini, messageErreur, annulerSiInchange);
}

// Null again as soon as TCadreSaisie ends, so callers should fetch it each time rather than keep
// it.
QLineEdit* ChampSaisieEnCours() { return ChampCourant().data(); }

}  // namespace orvane
