// A small host of drawn controls for the tests: a widget with a bitmap (the
// normal canvas) and an overlay (the second canvas, replayed over the
// bitmap at each paint), following the host's contract: placement paints
// into the bitmap, the hot look goes on the overlay, copying the bitmap
// again (update) drops the overlay, the mouse is routed to the controls.
#pragma once

#include "ui/drawing/canvas.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/bases/curseurs.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace orvane {

// Controls hold plain pointers to the host and its two canvases, so they must not outlive it. The
// host owns them and finds the one under the mouse by walking its list.
class THoteEssai : public QWidget {
 public:
  explicit THoteEssai(QSize taille = QSize(200, 100))
      : FBitmap(taille, QImage::Format_ARGB32_Premultiplied), FSurcouche(taille, QImage::Format_ARGB32_Premultiplied) {
    // Both pictures get their size once, in the initialisers; resizing the widget later does not
    // change them.
    resize(taille);
    // Without tracking, Qt sends move events only while a button is held, and hovering would never
    // make a control hot.
    setMouseTracking(true);
    // New pictures have undefined pixels, so both are filled before a canvas is opened on them.
    FBitmap.fill(Qt::white);
    FSurcouche.fill(Qt::transparent);
    FCanvasBitmap.emplace(&FBitmap);
    FCanvasSurcouche.emplace(&FSurcouche);
  }
  // Destroys the controls while the canvases they point to still exist.
  ~THoteEssai() override { Vider(); }

  template <class T>
  T* Ajouter(bool zoneSecondCanvas = false) {
    // T must derive from TDrawControl and take these four arguments. The host keeps ownership; the
    // returned pointer is good until Supprimer, Vider or the host's end.
    auto controle = std::make_unique<T>(this, &*FCanvasBitmap, &*FCanvasSurcouche, zoneSecondCanvas);
    T* resultat = controle.get();
    controle->OnAfterPaint = [this](TDrawControl* c) { CopierBitmap(c->GetBoundsRect()); };
    FControles.push_back(std::move(controle));
    return resultat;
  }
  // The radio buttons of a group uncheck each other.
  void GererGroupe(TDrawRadioButton* radio) {
    radio->OnGroupe = [this](TDrawControl* emetteur) {
      auto* coche = static_cast<TDrawRadioButton*>(emetteur);
      // An emitter that is itself unchecked skips the loop, so a button unchecked here does not
      // uncheck others in turn.
      if (coche->Checked())
        for (const std::unique_ptr<TDrawControl>& c : FControles) {
          auto* autre = dynamic_cast<TDrawRadioButton*>(c.get());
          if (autre && autre != coche && autre->Groupe() == coche->Groupe() && autre->Checked())
            autre->SetChecked(false);
        }
      coche->Paint();
      update();
    };
  }
  // The hot look goes: the overlay is emptied and the bitmap shown again.
  void CopierBitmap(const QRect& zone) {
    ++Copies;
    QPainter& p = FCanvasSurcouche->Peintre();
    p.save();
    // In the default mode, painting a transparent colour changes nothing; Source mode replaces the
    // pixels and so really erases them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(zone.isEmpty() ? FSurcouche.rect() : zone, Qt::transparent);
    p.restore();
    update(zone);
  }
  void Vider() {
    // Cleared first so that it never points to a destroyed control.
    FChaud = nullptr;
    FControles.clear();
  }
  void Supprimer(TDrawControl* controle) {
    if (FChaud == controle) FChaud = nullptr;
    std::erase_if(FControles, [controle](const std::unique_ptr<TDrawControl>& c) { return c.get() == controle; });
  }
  TDrawControl* Chaud() const { return FChaud; }
  const QImage& Bitmap() const { return FBitmap; }
  const QImage& Surcouche() const { return FSurcouche; }
  TCanvas* CanvasBitmap() { return &*FCanvasBitmap; }
  TCanvas* CanvasSurcouche() { return &*FCanvasSurcouche; }
  QSize TailleCaractere() const { return FCanvasBitmap->TextExtent(QStringLiteral("0")); }
  int32_t Copies = 0;
  QString Bulle;

 protected:
  TDrawControl* ControleEn(const QPoint& point) {
    // Where controls overlap, the one added first wins. A disabled control is skipped, so the
    // point falls through to the next.
    for (const std::unique_ptr<TDrawControl>& c : FControles)
      if (c->GetEnabled() && c->ContainsPoint(point)) return c.get();
    return nullptr;
  }
  void mouseMoveEvent(QMouseEvent* evenement) override {
    const QPoint point = evenement->position().toPoint();
    TDrawControl* dessous = ControleEn(point);
    if (dessous != FChaud) {
      if (FChaud) {
        // The old control is told first and its overlay wiped next; only then does the new one get
        // its hot look, which the wipe would otherwise erase where the two overlap.
        FChaud->SetMouseOver(false, TailleCaractere());
        CopierBitmap(FChaud->GetBoundsRect());
      }
      FChaud = dessous;
      if (FChaud) FChaud->SetMouseOver(true, TailleCaractere());
    }
    if (!FChaud) {
      unsetCursor();
      Bulle.clear();
      return;
    }
    FChaud->MouseMove(point.x(), point.y());
    setCursor(CurseurEcran(FChaud->GetCursorAt(point.x(), point.y())));
    Bulle = FChaud->GetHintAt(point.x(), point.y());
    update(FChaud->GetBoundsRect());
  }
  void mousePressEvent(QMouseEvent* evenement) override {
    if (evenement->button() != Qt::LeftButton) return;
    const QPoint point = evenement->position().toPoint();
    if (TDrawControl* c = ControleEn(point)) c->MouseDown(point.x(), point.y());
  }
  void mouseReleaseEvent(QMouseEvent* evenement) override {
    if (evenement->button() != Qt::LeftButton) return;
    const QPoint point = evenement->position().toPoint();
    if (TDrawControl* c = ControleEn(point)) c->Click();
    // Covers the whole list, as the mouse may have left the pressed control before the button came
    // up.
    for (const std::unique_ptr<TDrawControl>& c : FControles)
      if (c->Pressed()) c->Release();
  }
  void paintEvent(QPaintEvent* evenement) override {
    QPainter p(this);
    // Bitmap first, overlay second: its transparent pixels let the bitmap through.
    p.drawImage(evenement->rect(), FBitmap, evenement->rect());
    p.drawImage(evenement->rect(), FSurcouche, evenement->rect());
  }

 private:
  QImage FBitmap;
  QImage FSurcouche;
  // Declared after the pictures and before the controls: members are destroyed in reverse order,
  // so a canvas goes before the picture it paints on.
  std::optional<TCanvas> FCanvasBitmap;
  std::optional<TCanvas> FCanvasSurcouche;
  std::vector<std::unique_ptr<TDrawControl>> FControles;
  // Not owned: null or a control in FControles.
  TDrawControl* FChaud = nullptr;
};

}  // namespace orvane
