// In-place inputs: a borderless field laid over a control, a list cell or
// any rectangle for the time of one input. The call returns only when the
// input has ended: validated by a key that the validator accepts, by a
// click elsewhere or by SortirSiEnSaisie (true, with the text), or
// abandoned by Escape or a forced abandon (false, text unchanged); the key
// that validated is reported so that the caller moves to the next cell.
// The field is registered with the input state while it runs; a call made
// while another input runs validates that one and answers false at once.
//
//   QString texte = panneau->Text();
//   TypeToucheDeValidation touche;
//   if (SaisirTexteSurControle(panneau, 100, false, true, nullptr, touche, texte)) panneau->SetText(texte);
//
// Keys are compared as Windows virtual keys (ui/drawing/bases/touches_virtuelles.h).
// The key rules (ValiderTouche) and the ending rules (FinSaisie) are plain
// functions, tested without a window. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/controls/edit.h"
#include "ui/controls/edit_entier.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/drawing/bases/touches_virtuelles.h"

#include <QFont>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QLineEdit;

namespace orvane {

OV_TEXTE_RESSOURCE(SNombreHorsBornes, "Le nombre saisi doit être compris entre %d et %d.");
OV_TEXTE_RESSOURCE(STitreSaisieIncorrecte, "Saisie incorrecte");

// Whether a key that goes down validates the input, and which one it was
// (written only when it validates). debut and fin: no selection and the
// caret at the start or end of the text.
using TypeValidateurTouche = bool (*)(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                                      TypeToucheDeValidation& toucheValidation);
// A character filter: changes the character, or sets it to the null
// character to reject it.
using TypeProcKeyOverride = std::function<void(QChar& caractere)>;

// The common rule of the validators over the keys listed: Tab (Shift:
// backwards), Return without Shift, Page Up and Down, Home and End with
// Ctrl, Left with Ctrl or at the start, Right with Ctrl or at the end, Up
// and Down without Shift. Any other key does not validate.
bool ValiderTouche(std::initializer_list<TypeToucheVirtuelle> touches, TypeToucheVirtuelle touche,
                   Qt::KeyboardModifiers shift, bool debut, bool fin, TypeToucheDeValidation& toucheValidation);
// Return only: the default validator.
bool ValidationParRetour(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                         TypeToucheDeValidation& toucheValidation);
bool ValidationParRetourOuTabulation(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                                     TypeToucheDeValidation& toucheValidation);
// Return, Tab and Right, always reported as tvRetour: the validator of a
// list's cell-by-cell input of a row (the list moves to the next column).
bool ValidationSaisieEnchainee(TypeToucheVirtuelle touche, Qt::KeyboardModifiers shift, bool debut, bool fin,
                               TypeToucheDeValidation& toucheValidation);

// A key going down in a field: Escape abandons; a key that the validator
// accepts validates, unless the field is empty (its EstVide, else its
// text) while an empty text is forbidden. True when the key was used (the
// key is then 0); false: the field handles it as usual.
bool TraiterToucheSaisie(TypeToucheVirtuelle& touche, Qt::KeyboardModifiers shift, TypeValidateurTouche validateur,
                         bool videInterdit, QLineEdit* champ, TypeToucheDeValidation& toucheValidation);

// How an input ended: the state after the empty and unchanged rules (a
// validation by a click elsewhere or a forced end of an empty forbidden
// text, or of an unchanged text when asked, is abandoned), and whether the
// typed value is handed back.
struct TFinSaisie {
  TEtatSaisie Etat;
  bool Resultat;
};
TFinSaisie FinSaisie(TEtatSaisie etat, bool videInterdit, bool vide, bool annulerSiInchange, bool inchange);

// What an in-place input over a list cell needs of the list.
class ISaisieDansListe {
 public:
  virtual ~ISaisieDansListe() = default;
  // The widget over which the field is laid.
  virtual QWidget* ZoneSaisie() = 0;
  // The cell's rectangle in ZoneSaisie's coordinates.
  virtual QRect RectangleCellule(int32_t colonne, int32_t ligne) = 0;
  // The rectangle (in ZoneSaisie's coordinates) snapped to the cell that
  // holds its centre; unchanged when the centre lies outside the cells.
  virtual QRect AjusterRectSurCellule(const QRect& rectangle) = 0;
  // The font size of the list's cells in points: the fields laid over the
  // list take it.
  virtual int32_t TaillePoliceGrille() = 0;
  // False: every value is refused.
  virtual bool EstEditable() = 0;
  // The row-input state: true while the list runs the inputs of a row's
  // editable columns one after the other, false once that sequence ends.
  virtual bool EnSaisieLigne() = 0;
};

// The text field of an in-place input: created hidden, borderless, in the
// default font, with any size its owner gives it; laid over a list, it
// takes the list's font size. Its keys go through TraiterToucheSaisie
// (Tab, Return, Escape, Left and Right reach it before the form's focus
// moves and shortcuts); typed characters, Ctrl+V and every change go
// through the filter when one is set. Leaving it by focus counts as a click
// elsewhere while the input is still open. Its interface references are not
// counted: it lives until its input frees it.
class TChampsSaisieSimple : public TOvEdit, public IControleDynamiqueSaisie {
 public:
  explicit TChampsSaisieSimple(QWidget* proprietaire);

  bool AVideInterdit = false;
  // Null: ValidationParRetour.
  TypeValidateurTouche Validateur = nullptr;
  TypeProcKeyOverride Filtre;
  // The key that validated, written by the validator.
  TypeToucheDeValidation Touche = tvAucune;

  // Passes every character to the filter, from the last to the first: a
  // rejected one is deleted; the caret stays where it was.
  void FiltrerTexte();

  bool EstVisible() override { return isVisible(); }
  QWidget* HandleFenetre() override { return this; }
  bool EstVide() override { return text().isEmpty(); }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  bool event(QEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  void AppliquerPoliceListe();
  bool FFiltrage = false;
  bool FPoliceListe = false;
};

// The integer field of an in-place input: the integer edit, borderless, in
// the default font, with any size its owner gives it; its keys go through
// TraiterToucheSaisie. Leaving it by focus counts as a click elsewhere while
// the input is still open. Its interface references are not counted.
class TChampsSaisieEntier : public TOvEditEntier, public IControleDynamiqueSaisie {
 public:
  explicit TChampsSaisieEntier(QWidget* proprietaire);

  bool AVideInterdit = false;
  // Null: ValidationParRetour.
  TypeValidateurTouche Validateur = nullptr;
  // The key that validated, written by the validator.
  TypeToucheDeValidation Touche = tvAucune;

  bool EstVisible() override { return isVisible(); }
  QWidget* HandleFenetre() override { return this; }
  bool EstVide() override { return text().isEmpty(); }
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;
};

// Checks the text at the end of an input: an empty answer accepts it, any
// other is the message shown while the input goes on with its first text.
using TypeControleFinSaisie = std::function<QString(const QString& texte)>;

// An input with a check of its text at the end (the duration input's).
struct TypeParametresSaisieEnPlace {
  int32_t MaxLength = 0;
  bool AutoSelect = false;
  bool VideInterdit = false;
  // Null: ValidationParRetour.
  TypeValidateurTouche Validateur = nullptr;
  TypeProcKeyOverride Filtre;
  // An unchanged text validated by a click or a forced end abandons.
  bool AnnulerSiInchange = false;
  TypeControleFinSaisie Controle;
  // Title of the message of a refused text.
  QString TitreRefus;
  // Shows the message of a refused text; null: an OK message box with the title.
  std::function<void(const QString& message)> AfficherRefus;
  // A refused text stays in the field, all selected, and the field takes the
  // focus back; otherwise the first text comes back.
  bool ConserverRefus = false;
  // The text right-aligned (numbers, durations).
  bool AligneADroite = false;
};

// The input over a rectangle of the parent (in its coordinates; over a list,
// snapped to the cell that holds its centre). On true the text is the new
// one; on false it is unchanged. Also after an exception during the input
// (shown, the input ends as esError), the form's key handling, the watch and
// the field are restored or freed.
bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, int32_t maxLength, bool autoSelect, bool videInterdit,
                        TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                        TypeProcKeyOverride filtre = {}, bool annulerSiInchange = false);
bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, const TypeParametresSaisieEnPlace& parametres,
                        TypeToucheDeValidation& touche, QString& texte);

// The input over the control's input rectangle (IControleFacadeEdition,
// else the whole control); an unchanged text left by a click is abandoned.
bool SaisirTexteSurControle(QWidget* controle, int32_t maxLength, bool autoSelect, bool videInterdit,
                            TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                            TypeProcKeyOverride filtre = {});
// The same with a check of the text at its end (AnnulerSiInchange is forced).
bool SaisirTexteSurControle(QWidget* controle, TypeParametresSaisieEnPlace parametres, TypeToucheDeValidation& touche,
                            QString& texte);

// The input over a list cell; false at once when the list is not editable.
bool SaisirTexteDansListe(ISaisieDansListe* liste, int32_t colonne, int32_t ligne, int32_t maxLength, bool autoSelect,
                          bool videInterdit, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                          QString& texte, TypeProcKeyOverride filtre = {});

// A whole number typed in place. Its first text is the undefined text
// (indefini), an empty text (videAutorise and vide) or the value. After each
// event: the undefined text abandons; a valid value (within minimum to
// maximum when they differ) ends the input; an invalid one forced to end
// abandons; otherwise the range message (messageErreur, else "Le nombre
// saisi doit être compris entre %d et %d.") is shown and, while the field
// keeps the focus, its first text comes back selected and the input goes on
// (it abandons when the field lost the focus). On true, valeur is the value
// and vide whether the text was left empty; "unchanged" compares values.
bool SaisieEntierEnPlace(QWidget* parent, const QRect& rectangle, bool negatifAutorise, int32_t minimum,
                         int32_t maximum, bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                         TypeToucheDeValidation& touche, int32_t& valeur, bool& vide, bool videAutorise, bool indefini,
                         const QString& messageErreur, bool annulerSiInchange);
// The same where an empty field is not a value.
bool SaisieEntierEnPlaceSansVide(QWidget* parent, const QRect& rectangle, bool negatifAutorise, int32_t minimum,
                                 int32_t maximum, bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                                 TypeToucheDeValidation& touche, int32_t& valeur, bool indefini,
                                 const QString& messageErreur, bool annulerSiInchange);

// Handles the application's events until the input's state leaves esInit
// (the field gone or the application stopping abandons it); what escapes an
// event handler meanwhile is shown and ends the input as esError.
void AttendreFinSaisie(QLineEdit* champ);
// The list whose input zone the parent is, if any.
ISaisieDansListe* ListeDeZone(QWidget* parent);
// The font of a field laid over the list: without style, at the size of the
// list's cells.
QFont PoliceSurListe(const QFont& police, ISaisieDansListe* liste);
// The rectangle over a list's input zone snapped to the cell that holds its
// centre; any other parent's unchanged.
QRect RectangleSaisie(QWidget* parent, const QRect& rectangle);

// The field of the input in progress, for tests and for code that must
// reach it (null when none runs).
QLineEdit* ChampSaisieEnCours();

}  // namespace orvane
