// The input-state service: the one record of the in-place input in progress
// (a small edit laid over a cell or a panel while the user types). An input
// registers its field while it runs; any other code asks whether an input
// is in progress, or ends it (validating or abandoning) before it changes
// what is displayed. While a field is registered, an application event
// filter watches the mouse: a click anywhere outside the field (but in an
// open menu, a combo box's list, or a modal window above the field's form)
// ends the input as validated and is swallowed: a second click acts on its
// target. The filter is removed with the field.
//
//   TEnregistrementSaisie enregistrement(champ);      // for the time of the input's loop
//   ... loop until TSingletonGestionSaisies::EtatSaisie() != esInit ...
//
//   if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) ...   // an input was validated
//
// Main thread only; the state is program-wide.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QEvent>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace orvane {

// The state of the input in progress.
enum TEtatSaisie : uint8_t {
  esInit = 0,
  esAnnulation = 1,
  esError = 2,
  esValidationParClavier = 3,
  esValidationParClickAilleurs = 4,
  esValidationParSortirSiEnSaisie = 5,
};

// Which key validated an input.
enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite,
};

// The dynamic property of a form that says whether the form handles keys
// before its controls (its Escape closing it); an in-place input sets it to
// false for its time and puts back what it found. Absent: true.
inline constexpr char kProprieteKeyPreview[] = "KeyPreview";

// Implemented by every in-place field.
class IControleDynamiqueSaisie : public virtual IInterface {
 public:
  OV_INTERFACE(IControleDynamiqueSaisie, IInterface, "{58366D2B-98DB-4F02-993B-22A3F5383FA0}")
  // True while the field is shown.
  virtual bool EstVisible() = 0;
  // The field's widget.
  virtual QWidget* HandleFenetre() = 0;
  // True when the field's text is empty.
  virtual bool EstVide() = 0;
};

// Answers whether an input is in progress.
using TypeFonctionTestEnSaisie = std::function<bool()>;

class TSingletonGestionSaisies {
 public:
  TSingletonGestionSaisies() = delete;

  static TEtatSaisie EtatSaisie();
  // The only way fields, the watch and the input loops change the state.
  static void SetEtatSaisie(TEtatSaisie etat);
  // Asks the current input test (TestEnSaisieParDefaut unless replaced).
  static bool EstEnSaisie();
  // A field is registered and shown.
  static bool TestEnSaisieParDefaut();
  // Ends the input in progress: abandoned (esAnnulation) or validated
  // (esValidationParSortirSiEnSaisie); the input's loop sees the state and
  // ends it. True when an input was in progress, false (nothing changed) otherwise.
  static bool SortirSiEnSaisie(bool abandonner);
  // Registers the field of the input that starts (kept, state esInit, the
  // watch installed), or none when it ends (the watch removed, the record
  // cleared). The field must stay alive until it is unregistered.
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* controle);
  static IPtr<IControleDynamiqueSaisie> ControleDynamiqueSaisie();
  // Replaces the input test; null restores the default one.
  static void AffecterFonctionTestEnSaisie(TypeFonctionTestEnSaisie test);
  // Whether a click on that widget leaves the input of that field untouched:
  // ClicDansSaisie below over the facts read from the widgets.
  static bool ClicDansSaisie(QWidget* cible, QWidget* saisie);
  // The same over the four facts: the target is the field itself; a modal
  // window other than the field's own is in use (the field's window is
  // disabled); the target or one of its parents is the field; the target
  // lies in a pop-up window (an open menu, a combo box's dropped list).
  static bool ClicDansSaisie(bool memeFenetre, bool modaleAuDessus, bool cibleDansSaisie, bool dansSurgissante);
  // Whether the watch considers that mouse event: left press and double
  // click, right and middle press, release and double click, and a left
  // press on a window's frame.
  static bool EvenementSourisSurveille(QEvent::Type type, Qt::MouseButton bouton);
  // True while the watch is installed.
  static bool SurveillanceInstallee();
};

// Registers a field for its lifetime (the time of one input), also when an
// exception leaves the input.
class TEnregistrementSaisie {
 public:
  explicit TEnregistrementSaisie(IControleDynamiqueSaisie* controle) {
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(controle);
  }
  ~TEnregistrementSaisie() { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }
  TEnregistrementSaisie(const TEnregistrementSaisie&) = delete;
  TEnregistrementSaisie& operator=(const TEnregistrementSaisie&) = delete;
};

}  // namespace orvane
