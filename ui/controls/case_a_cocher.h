// The console's check boxes and radio buttons: a glyph from the drawing
// routines beside a caption laid out as a small HTML document. A plain
// caption shows its accelerator underlined; with HTMLCaption it is HTML
// source as it is. Links of the caption open in the browser without
// toggling the control (OnBeforeBrowse may forbid the opening or let the
// click toggle as well); other nodes under the pointer are told through
// HitNodeMouseDown, HitNodeMouseMove and HitNodeMouseUp, and a node's title
// shows as the hint. The control sizes itself to its caption (AutoSize),
// against TargetWidth/TargetHeight or up to its parent's edge.
//
//   auto* option = new TOvCheckBox(page);
//   option->SetCaption(u"&Activer le <serveur>"_qs);   // "A" underlined, "<" escaped
//   option->SurClic = [&] { ... };                       // at each change of state
//   ChangerCocheSansClic(option, true);                  // SurClic stays silent
//
// Radio buttons uncheck the others of their parent with the same
// GroupeIndex, never Qt's auto-exclusivity. Clicks: the left button's
// release or the space key. The check box's click runs at every change of
// its state, code's included (ChangerCocheSansClic and CocherSansOnClick
// excepted). Main thread only.
#pragma once

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/html/document_html.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;

namespace orvane {

// Where a control's glyph or a group of buttons is packed: with
// taLeftJustify a check box's glyph sits at its right edge.
enum TLeftRight : uint8_t { taLeftJustify, taRightJustify };

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

// The caption as HTML source: the accelerators ("&" before the underlined
// character, "&&" for one "&", a trailing "&" dropped, later single ones
// deleted), escaped, each CR LF a line break, in a "pre" element in Arial.
// An empty caption gives an empty source.
QString SourceLegende(const QString& legende);
// Gives the caption to the document: as it is with html, else through
// SourceLegende.
void LegendeVersHTML(const QString& legende, bool html, THtmlDocument& document);

// What DisposerCaseHTML lays a caption out against, widget-free.
struct TypeParamDispositionCase {
  TAlign Align = alNone;
  bool FenetreCreee = false;
  QSize Taille;
  QPoint Position;
  QSize TailleParent;
  TMarges PaddingParent;
  bool AvecMarges = false;
  TMarges Marges;
  bool Redimensionner = false;
  int32_t TargetWidth = 0;
  int32_t TargetHeight = 0;
};
// The width and height available to the caption: the control's own along a
// stretched side (or the parent's less its padding and the control's
// margins before the control is shown); when not resizing, the control's;
// else the target size, or the larger of the control's size and the room
// up to the parent's far edge (less its padding).
QSize TailleDisponibleCase(const TypeParamDispositionCase& p);

// The nodes of a caption under the point; true consumes a release.
using THitNodeEvent =
    std::function<bool(QObject* sender, Qt::KeyboardModifiers modificateurs, Qt::MouseButtons boutons,
                       const std::vector<const THtmlBlock*>& blocs, const std::vector<const THtmlInLine*>& inlines)>;
// Asked before a link opens: execute (true on entry) false keeps it closed,
// coche (false on entry) true lets the click toggle the control as well.
using TOnBeforeBrowse = std::function<void(QObject* sender, const THtmlContent& lien, bool& execute, bool& coche)>;

// What check boxes and radio buttons share: the caption document, its
// layout and painting, the mouse over links and nodes, the hints.
class TOvCaseLegendeHTML : public QAbstractButton {
 public:
  ~TOvCaseLegendeHTML() override;

  QString Caption() const { return text(); }
  void SetCaption(const QString& texte);
  bool HTMLCaption() const { return FHTMLCaption; }
  void SetHTMLCaption(bool valeur);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool valeur);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool valeur);
  TLeftRight Alignment() const { return FAlignment; }
  void SetAlignment(TLeftRight valeur);
  int32_t TargetWidth() const { return FTaille.Largeur(); }
  void SetTargetWidth(int32_t valeur);
  int32_t TargetHeight() const { return FTaille.Hauteur(); }
  void SetTargetHeight(int32_t valeur);
  const TPolice& Police() const { return FPolice; }
  void SetPolice(const TPolice& police);
  // A change of resolution (from d to m dots per inch): the caption is laid
  // out again, and the box resized with AutoSize.
  void ChangeScale(int32_t m, int32_t d);
  // The action triggered by a click; a checkable one is unchecked with its
  // radio button.
  QAction* Action() const { return FAction; }
  void SetAction(QAction* action) { FAction = action; }
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool valeur) = 0;
  // While true, a change of state does not run the click.
  bool ClicksDisabled = false;
  // A number the form keeps with the control.
  int32_t Tag = 0;

  // Where the caption and the glyph were last placed.
  QRect RectangleTexte() const { return FRectTexte; }
  QRect RectangleGlyphe() const { return FRectGlyphe; }
  THtmlDocument& Document() { return FDocument; }
  // The link under the pointer at the last move; null when none.
  const THtmlInLine* LienSurvole() const { return FLienSurvole.get(); }

  // Runs at each click (a change of state, unless through the setters
  // that keep it silent).
  std::function<void()> SurClic;
  THitNodeEvent HitNodeMouseDown;
  THitNodeEvent HitNodeMouseMove;
  THitNodeEvent HitNodeMouseUp;
  TOnBeforeBrowse OnBeforeBrowse;

  // The size the caption asked for at the last auto-sized layout.
  QSize sizeHint() const override { return FTailleVoulue.isValid() ? FTailleVoulue : size(); }

 protected:
  explicit TOvCaseLegendeHTML(bool radio, QWidget* parent);
  // Ends the construction: the events that lay out or take the state count
  // from here on (the kind's state is not there before).
  void FinConstruction();

  // The action, then SurClic.
  virtual void Click();
  // Tells the change of state (toggled).
  void Changed();
  // The drawing state; true when it or the focus changed since last time.
  bool ActualiserEtatCase();
  virtual TypeEtatDessinCase EtatCase() const = 0;
  // Loads the caption into the document and lays out again.
  void ChargerLegende();
  // Lays out again (resizing with AutoSize).
  void Redisposer();
  // The glyph and text rectangles; resizes the control when asked; paints
  // on the canvas when given.
  void DisposerCaseHTML(TCanvas* canvas, bool redimensionner);

  void paintEvent(QPaintEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;
  void changeEvent(QEvent* evenement) override;
  bool event(QEvent* evenement) override;
  void mousePressEvent(QMouseEvent* evenement) override;
  void mouseMoveEvent(QMouseEvent* evenement) override;
  void mouseReleaseEvent(QMouseEvent* evenement) override;
  void focusInEvent(QFocusEvent* evenement) override;
  void focusOutEvent(QFocusEvent* evenement) override;

 private:
  bool DeclencherHitNode(const QPoint& point, Qt::KeyboardModifiers modificateurs, Qt::MouseButtons boutons,
                         const THitNodeEvent& evenement);
  void SuivreSurvolLien(const QPoint& point, Qt::MouseButtons boutons);
  // A click on the caption: opens the hovered link (true unless the click
  // toggles too) or raises HitNodeMouseUp.
  bool TraiterClicLien(const QPoint& point, Qt::KeyboardModifiers modificateurs, Qt::MouseButtons boutons);
  // The first title under the point (inlines first); empty when none.
  QString TitreSous(const QPoint& point) const;

  const bool FRadio;
  bool FAutoSize = true;
  bool FHTMLCaption = false;
  bool FWordWrap = false;
  bool FEnDisposition = false;
  bool FEnConstruction = true;
  TLeftRight FAlignment = taRightJustify;
  TypeEtatDessinCase FEtat;
  bool FFocus = false;
  TypeTailleSelonDPI FTaille;
  int32_t FDPI = 0;
  QRect FRectTexte;
  QRect FRectGlyphe;
  THtmlDocument FDocument;
  TPolice FPolice;
  QPointer<QAction> FAction;
  QPoint FPointAppui;
  std::unique_ptr<THtmlInLine> FLienSurvole;
  QString FTitreAffiche;
  QSize FTailleVoulue;
};

class TOvCustomCheckBox : public TOvCaseLegendeHTML {
 public:
  explicit TOvCustomCheckBox(QWidget* parent = nullptr);

  TCheckBoxState State() const { return FState; }
  // Sets the state; a change runs the click unless ClicksDisabled.
  void SetState(TCheckBoxState etat);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool valeur) { FAllowGrayed = valeur; }
  bool Checked() const override { return FState == cbChecked; }
  void SetChecked(bool valeur) override { SetState(valeur ? cbChecked : cbUnchecked); }
  // Sets the state with SurClic removed for the call.
  void CocherSansOnClick(bool valeur);

 protected:
  TypeEtatDessinCase EtatCase() const override;
  void nextCheckState() override;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
};

class TOvCheckBox : public TOvCustomCheckBox {
 public:
  explicit TOvCheckBox(QWidget* parent = nullptr) : TOvCustomCheckBox(parent) {}
};

class TOvRadioButton : public TOvCaseLegendeHTML {
 public:
  explicit TOvRadioButton(QWidget* parent = nullptr);

  bool Checked() const override { return FChecked; }
  // Unchecks the others of the group when it becomes checked, tells the
  // change, then clicks unless ClicksDisabled; TabStop follows the state.
  void SetChecked(bool valeur) override;
  // SetChecked with the click silent, even when it raises; chainable.
  TOvRadioButton* SetCheckedSansClic(bool valeur);
  void CocherSansOnClick(bool valeur);
  int32_t GroupeIndex() const { return FGroupeIndex; }
  void SetGroupeIndex(int32_t valeur) { FGroupeIndex = valeur; }
  bool TabStop() const;
  // Setting TabStop checks or unchecks the button.
  void SetTabStop(bool valeur);

 protected:
  void Click() override;
  TypeEtatDessinCase EtatCase() const override;
  void nextCheckState() override;

 private:
  void DecocherVoisins();
  void AppliquerTabStop(bool valeur);

  bool FChecked = false;
  int32_t FGroupeIndex = 0;
};

// Sets the state of any check box or radio button without its click
// handler: siblings are still unchecked and the change still told. On the
// toolkit's controls SurClic is removed for the call; on Qt's own, their
// signals are blocked meanwhile.
void ChangerCocheSansClic(QAbstractButton* bouton, bool coche);

}  // namespace orvane
