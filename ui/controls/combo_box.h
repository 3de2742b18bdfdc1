// The skinned drop-down list: a non-editable combo box by default, the fixed
// one-line height of the edits, a list that opens as wide as its widest item
// (recomputed after each change of the items), a grey italic default text
// while nothing is selected, and two drawing events: one for the items of
// the open list, one for the selected item in the closed box.
//
//   auto* choix = new TOvComboBox(page);
//   choix->addItems({u"Lundi"_qs, u"Mardi"_qs});
//   choix->SetDefaultText(u"Aucun jour"_qs);
//   choix->SelectionnerTexte(u"Mardi"_qs);   // 1
//
// Main thread only.
#pragma once

#include "ui/drawing/canvas.h"

#include <QComboBox>
#include <QString>

#include <cstdint>
#include <functional>

namespace orvane {

// The owner-draw state of an item (a set: the values are bits).
inline constexpr uint32_t odSelected = 0x0001;
inline constexpr uint32_t odDisabled = 0x0004;
inline constexpr uint32_t odFocus = 0x0010;
inline constexpr uint32_t odComboBoxEdit = 0x1000;

// Draws an item: the control, its canvas, the index, the rectangle's width
// and height, the rectangle and the state.
using TOvDrawItem = std::function<void(QWidget* control, TCanvas& cnvs, int32_t index, int32_t itemWidth,
                                       int32_t itemHeight, const QRect& txtRect, uint32_t state)>;
// The width an item needs in the list.
using TOvCalcItemWidth = std::function<int32_t(QWidget* control, TCanvas& cnvs, int32_t index)>;

// The width the open list needs: the widest of the items (largeurItem of
// each index) or, without items, the text's width; plus the scroll-bar
// width and 10.
int32_t LargeurNecessaireListe(int32_t nombreItems, const std::function<int32_t(int32_t)>& largeurItem,
                               int32_t largeurTexte, int32_t largeurAscenseur);

class TOvCustomComboBox : public QComboBox {
 public:
  explicit TOvCustomComboBox(QWidget* parent = nullptr);

  int32_t ItemIndex() const { return currentIndex(); }
  void SetItemIndex(int32_t index) { setCurrentIndex(index); }
  int32_t DropDownCount() const { return maxVisibleItems(); }
  void SetDropDownCount(int32_t nombre) { setMaxVisibleItems(nombre); }
  // Shown in grey italic while no item is selected; empty: none.
  QString DefaultText() const { return FDefaultText; }
  void SetDefaultText(const QString& texte);
  bool DefaultTextAffiche() const;
  // The index of the first item equal to the text (case ignored), then
  // selected; -1, the selection unchanged, when absent.
  int32_t SelectionnerTexte(const QString& texte);
  // The width the list needs (LargeurNecessaireListe in the box's font at
  // its resolution).
  int32_t LargeurNecessaire();
  // Whether the next opening recomputes the list's width.
  bool LargeurARecalculer() const { return FLargeurARecalculer; }
  // The list's minimum width as last set.
  int32_t LargeurListe() const { return FLargeurListe; }
  // The resolution went from d to m DPI: the height follows.
  void ChangeScale(int32_t m, int32_t d);
  // Recomputes the list's width when marked, then opens it.
  void showPopup() override;

  TOvDrawItem OnComboBoxDrawItem;
  TOvDrawItem OnClosedBoxDrawItem;
  TOvCalcItemWidth OnCalcItemWidth;

  static constexpr int32_t kHauteurConception = 20;
  static constexpr int32_t kDropDownCount = 30;

 protected:
  bool event(QEvent* evenement) override;
  void paintEvent(QPaintEvent* evenement) override;

 private:
  void AppliquerHauteur();
  bool FLargeurARecalculer = true;
  int32_t FLargeurListe = 0;
  int32_t FDPI = 0;
  QString FDefaultText;
};

// The combo box placed on forms.
class TOvComboBox : public TOvCustomComboBox {
 public:
  using TOvCustomComboBox::TOvCustomComboBox;
};

}  // namespace orvane
