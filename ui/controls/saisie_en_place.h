// In-place inputs: a borderless edit laid over a control, a list cell or
// any rectangle for the time of one input. The call returns only when the
// input has ended: validated by a key that the validator accepts, by a
// click elsewhere or by SortirSiEnSaisie (true, with the text), or
// abandoned by Escape or a forced abandon (false, text unchanged). The
// field is registered with the input state while it runs; a call made
// while another input runs validates that one and answers false at once.
//
//   QString texte = panneau->Text();
//   TypeToucheDeValidation touche;
//   if (SaisirTexteSurControle(panneau, 100, false, true, nullptr, touche, texte)) panneau->SetText(texte);
//
// The key rules (ValiderTouche) are plain functions, tested without a
// window. Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/controls/gestion_saisies.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>

class QLineEdit;

namespace orvane {

OV_TEXTE_RESSOURCE(SNombreHorsBornes, "Le nombre saisi doit être compris entre %d et %d.");
OV_TEXTE_RESSOURCE(STitreSaisieIncorrecte, "Saisie incorrecte");

// Whether a key that goes down validates the input, and which one it was.
// debut and fin: no selection and the caret at the start or end of the text.
using TypeValidateurTouche = bool (*)(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                                      TypeToucheDeValidation& toucheValidation);
// A character filter: changes the character, or sets it to the null
// character to reject it.
using TypeProcKeyOverride = std::function<void(QChar& caractere)>;

// The common rule of the validators over the keys listed (Qt key codes):
// Tab (Shift: backwards), Return without Shift, Page Up and Down, Home and
// End with Ctrl, Left with Ctrl or at the start, Right with Ctrl or at the
// end, Up and Down without Shift.
bool ValiderTouche(std::initializer_list<int> touches, int touche, Qt::KeyboardModifiers modificateurs, bool debut,
                   bool fin, TypeToucheDeValidation& toucheValidation);
// Return only: the default validator.
bool ValidationParRetour(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                         TypeToucheDeValidation& toucheValidation);
bool ValidationParRetourOuTabulation(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                                     TypeToucheDeValidation& toucheValidation);
// Return, Tab and Right, always reported as tvRetour: the validator of a
// list's cell-by-cell input of a row.
bool ValidationSaisieEnchainee(int touche, Qt::KeyboardModifiers modificateurs, bool debut, bool fin,
                               TypeToucheDeValidation& toucheValidation);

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

// Checks the text at the end of an input: an empty answer accepts it, any
// other is the message shown while the input goes on with its first text.
using TypeControleFinSaisie = std::function<QString(const QString& texte)>;

struct TypeParametresSaisieEnPlace {
  int32_t MaxLength = 0;
  bool AutoSelect = false;
  bool VideInterdit = false;
  // Null: ValidationParRetour.
  TypeValidateurTouche Validateur = nullptr;
  TypeProcKeyOverride Filtre;
  // An unchanged text validated by a click or a forced end abandons.
  bool AnnulerSiInchange = false;
  // Right-aligned digits (an integer field).
  bool Numerique = false;
  TypeControleFinSaisie Controle;
  // Title of the message of a refused text.
  QString TitreRefus;
};

// The input over a rectangle of the parent (in its coordinates).
bool SaisieTexteEnPlace(QWidget* parent, const QRect& rectangle, const TypeParametresSaisieEnPlace& parametres,
                        TypeToucheDeValidation& touche, QString& texte);

// The input over the control's input rectangle (IControleFacadeEdition,
// else the whole control); an unchanged text left by a click is abandoned.
bool SaisirTexteSurControle(QWidget* controle, int32_t maxLength, bool autoSelect, bool videInterdit,
                            TypeValidateurTouche validateur, TypeToucheDeValidation& touche, QString& texte,
                            TypeProcKeyOverride filtre = {});

// The input over a list cell; false at once when the list is not editable.
bool SaisirTexteDansListe(ISaisieDansListe* liste, int32_t colonne, int32_t ligne, int32_t maxLength,
                          bool autoSelect, bool videInterdit, TypeValidateurTouche validateur,
                          TypeToucheDeValidation& touche, QString& texte, TypeProcKeyOverride filtre = {});

// A whole number from minimum to maximum typed in place; a number out of
// range shows the range message (or message when given) and the input
// goes on; an unchanged value left by a click is abandoned.
bool SaisieEntierEnPlaceSansVide(QWidget* parent, const QRect& rectangle, int32_t minimum, int32_t maximum,
                                 bool autoSelect, TypeValidateurTouche validateur, TypeToucheDeValidation& touche,
                                 int32_t& valeur, const QString& message = {});

// The text of an integer field: the range message when the text is not a
// number from minimum to maximum, empty otherwise.
QString ControlerEntier(const QString& texte, int32_t minimum, int32_t maximum, const QString& message = {});

// The field of the input in progress, for tests and for code that must
// reach it (null when none runs).
QLineEdit* ChampSaisieEnCours();

}  // namespace orvane
