// The memo input dialog (TFicheMemo): a multi-line text asked modally, with
// a title, an indication below and the buttons "Annuler" and "Valider".
// Enter validates unless it inserts a line break (Shift + Enter always does).
//
//   QString texte;
//   if (SaisirMemo(u"Mémo"_qs, u"Titre"_qs, 0, 0, 0, texte, true, {}, false)) ...
//
// Main thread only.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <cstdint>

class QLabel;

namespace orvane {

class TOvButton;
class TOvSpellRichEdit;

OV_TEXTE_RESSOURCE(SCaptionMemo, "Mémo");
OV_TEXTE_RESSOURCE(SBoutonAnnulerMemo, "Annuler");
OV_TEXTE_RESSOURCE(SBoutonValiderMemo, "Valider");
OV_TEXTE_RESSOURCE(SRetourALaLigneMemo, "Pour insérer un retour à la ligne taper Maj. + Entrée");

class TFicheMemo : public TOvSkinForm {
 public:
  explicit TFicheMemo(QWidget* proprietaire);

  QLabel* LabelMemo;
  TOvSpellRichEdit* MemoTexte;
  QLabel* LabelRetourALaLigne;
  TOvButton* BtnAnnule;
  TOvButton* BtnValider;
  bool EntreeInsereRetour = false;

 protected:
  void showEvent(QShowEvent* evenement) override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;
};

// Shows TFicheMemo modally (at left/top when either is not 0, else centred
// on the main form); texte changes only when the user validates.
bool SaisirMemo(const QString& caption, const QString& titre, int32_t left, int32_t top, int32_t longueurMax,
                QString& texte, bool modifiable, const QString& indication, bool entreeInsereRetour);

}  // namespace orvane
