// The input-state service: the one record of the in-place input in progress
// (a small edit laid over a cell or a panel while the user types). An input
// registers its field while it runs; any other code asks whether an input
// is in progress, or ends it (validating or abandoning) before it changes
// what is displayed. While a field is registered, a click anywhere outside
// it (but in an open menu, a combo box's list, or a modal window above the
// field's form) ends the input as validated and is swallowed: a second click
// acts on its target.
//
//   TEnregistrementSaisie enregistrement(champ);      // for the time of the input's loop
//   ... loop until TSingletonGestionSaisies::EtatSaisie() != esInit ...
//
//   if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) ...   // an input was validated
//
// Main thread only; the state is program-wide.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QPointer>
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
  static void SetEtatSaisie(TEtatSaisie etat);
  // The current input test (by default: a field is registered and shown).
  static bool EstEnSaisie();
  // Ends the input in progress: abandoned (esAnnulation) or validated
  // (esValidationParSortirSiEnSaisie); the input's loop sees the state and
  // ends it. True when an input was in progress, false (nothing changed) otherwise.
  static bool SortirSiEnSaisie(bool abandonner);
  // Registers the field of the input that starts (state esInit, clicks
  // watched), or none when it ends (clicks no longer watched).
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* controle);
  static IPtr<IControleDynamiqueSaisie> ControleDynamiqueSaisie();
  // Replaces the input test; null restores the default one.
  static void AffecterFonctionTestEnSaisie(TypeFonctionTestEnSaisie test);
  // Whether a click on that widget leaves the input of that field untouched.
  static bool ClicDansSaisie(QWidget* cible, QWidget* saisie);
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
