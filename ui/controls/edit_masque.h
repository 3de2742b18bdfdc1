// The masked field: the skinned edit's look, button, timer and tip over a
// text typed against an edit mask. Masks are written in the toolkit's mask
// syntax (the one foundation/values/masque_saisie.h lays values out by) and
// translated for Qt's input masks by TraduireMasque.
//
//   auto* date = new TOvEditMask(page);
//   date->SetEditMask(MasquesSaisieDate().Masque);
//   date->OnValidation = [](TOvCustomMaskEdit*, bool& valide) { valide = true; };
//
// Against the plain field: a 2-pixel focus frame in the selection colour,
// the platform's background whatever the read-only state, no placeholder,
// no refused-key tips, releasing the button leaves the focus where it is.
// Leaving a changed field validates it: by OnValidation when set, else by
// the mask; refused, the field keeps the focus and says why (Escape gives
// back the text it had on entering). Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "foundation/values/reglages_regionaux.h"
#include "ui/controls/edit.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace orvane {

OV_TEXTE_RESSOURCE(SSaisieMasqueInvalide,
                   "Valeur saisie incorrecte. Utilisez la touche Échap pour abandonner les modifications");

// A mask of the toolkit for Qt. The toolkit's "0" is a required digit and
// "9" an optional one (Qt the other way round); L l A a C c become A a N n X
// x; "<>" becomes Qt's "!"; ":" and "/" stand for the time and date
// separators, "_" for a blank; "\" and the literals are kept (escaped where
// Qt reads them as mask characters). The second field (literals saved, "1"
// by default) and the third (the blank character, "_" by default) are kept,
// and so is the toolkit's "!" (optional characters as leading blanks).
struct TMasqueQt {
  QString Masque;              // for QLineEdit::setInputMask, ";blank" included
  bool AligneADroite = false;  // the toolkit's "!"
  bool ConserveLitteraux = true;
  QChar Blanc = u'_';
  QList<bool> Positions;  // per shown character: a position, else a literal
};
TMasqueQt TraduireMasque(QStringView masque, const TFormatSettings& reglages = ReglagesRegionauxCourants());
// The value of a shown text: with the literals saved, the text as shown
// (blanks included: a date's blank is "0", which Qt's own text would drop
// from the typed digits too); else only the characters typed in positions.
QString TexteSelonMasque(const TMasqueQt& masque, const QString& texteAffiche);

class TOvCustomMaskEdit : public TOvCustomEdit {
 public:
  explicit TOvCustomMaskEdit(QWidget* parent = nullptr, std::unique_ptr<IMinuterie> minuterie = nullptr,
                             TSourceCompteur horloge = SourceCompteurSysteme());

  QString EditMask() const { return FEditMask; }
  void SetEditMask(const QString& masque);
  const TMasqueQt& MasqueQt() const { return FMasque; }
  // The value: TexteSelonMasque of the shown text (the text without mask).
  QString Text() const;

  // Asked when a changed field is left; answering valid skips the mask's
  // own check.
  std::function<void(TOvCustomMaskEdit* champ, bool& valide)> OnValidation;

 protected:
  QPoint AncreInfoBulle(const QPoint& origine) const override;
  // The mask's refusal: the focus comes back and the tip says why.
  virtual void ErreurSaisieInvalide();
  void keyPressEvent(QKeyEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  QString FEditMask;
  TMasqueQt FMasque;
  QString FTexteEntree;
};

// The masked field placed on forms.
class TOvEditMask : public TOvCustomMaskEdit {
 public:
  using TOvCustomMaskEdit::TOvCustomMaskEdit;
};

}  // namespace orvane
