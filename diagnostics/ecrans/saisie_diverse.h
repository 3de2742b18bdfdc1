// The typed value dialog: one value of a kind (32-bit signed or unsigned,
// 64-bit, real, text, set of numbers 0 to 255, date) asked in a dialog with
// OK and Cancel, through a drop-down list when an integer's values have
// names and check boxes when a set's members have names. A value is left as
// it was on Cancel, on closing, or when what was typed cannot be read.
//
//   TProprietes::TypeValeurProp valeur(int32_t{2});
//   if (SaisirValeurProp(valeur, u"Niveau"_qs, bouton, {u"A"_qs, u"B"_qs, u"C"_qs}, 1)) ...   // B shown
//
// Whole numbers are typed as text and read back within their type's range.
// Main thread only.
#pragma once

#include "serialisation/xml/proprietes.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QLineEdit;
class QScrollArea;

namespace orvane {

class TOvCheckBox;
class TOvComboBox;
class TOvEdit;
class TOvEditDateCalendar;
class TOvNumericEdit;

// The kinds of value, and the field of TypeValeurProp each one reads.
enum TypeSaisieDiverse : int32_t {
  sdEntier = 0,     // VInteger
  sdCardinal = 1,   // VCardinal
  sdEntier64 = 2,   // VInt64
  sdReel = 3,       // VDouble
  sdTexte = 4,      // VString
  sdEnsemble = 5,   // VSet
  sdDateHeure = 6,  // VTDateTime
};

class TFrameDeSaisieDiverse : public TOvSkinFrame {
 public:
  explicit TFrameDeSaisieDiverse(QWidget* proprietaire = nullptr);
  ~TFrameDeSaisieDiverse() override;

  // Shows the kind's editor filled from the value; a named integer's value
  // is its name's place plus the lowest value (a cardinal's its place), a
  // named set's member i stands for i plus the lowest value; only the set's
  // first tailleEnsemble bytes count. The frame takes the editors' height,
  // 800 at most.
  void Preparer(int32_t genre, const TProprietes::TypeValeurProp& valeur, const QStringList& noms, int32_t valeurBasse,
                int32_t tailleEnsemble);
  // Reads the editor back; false, the value unchanged, when what is shown
  // cannot be read (no name chosen, not a 64-bit number, not a set).
  bool Lire(TProprietes::TypeValeurProp& valeur) const;

  TOvEdit* EditChaine() const { return FEditChaine; }
  TOvNumericEdit* EditNumerique() const { return FEditNumerique; }
  TOvComboBox* ComboSaisie() const { return FComboSaisie; }
  TOvEditDateCalendar* EditDate() const { return FEditDate; }
  const std::vector<TOvCheckBox*>& CasesEnsemble() const { return FCases; }
  QWidget* EditeurFocus() const { return FEditeurFocus; }
  // What Enter in a field does (the dialog's OK).
  std::function<void()> SurEntree;

 protected:
  void keyReleaseEvent(QKeyEvent* evenement) override;

 private:
  int32_t FGenre = -1;
  QStringList FNoms;
  int32_t FValeurBasse = 0;
  int32_t FTailleEnsemble = 0;
  QScrollArea* FScrollBoxSaisie;
  QWidget* FContenu;
  TOvEdit* FEditChaine;
  TOvNumericEdit* FEditNumerique;
  TOvComboBox* FComboSaisie;
  TOvEditDateCalendar* FEditDate;
  std::vector<TOvCheckBox*> FCases;
  QWidget* FEditeurFocus = nullptr;
};

// The dialog over the value (owner the main window, centred on the control
// when one is given); true only when closed with OK and the value read.
bool SaisirValeurDiverse(TProprietes::TypeValeurProp& valeur, const QString& titre, QWidget* controle, int32_t genre,
                         const QStringList& noms, int32_t valeurBasse, int32_t tailleEnsemble);
// The same for a property value of its own kind (a set of 32 bytes);
// booleans, sub-trees and blocks answer false at once. The kind is kept.
bool SaisirValeurProp(TProprietes::TypeValeurProp& valeur, const QString& titre, QWidget* controle,
                      const QStringList& noms, int32_t valeurBasse);

}  // namespace orvane
