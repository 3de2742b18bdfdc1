// The application's hints: every tool tip of the program is shown in one
// hint window of ours (TOvHintCommun): plain text wrapped at 450 pixels (96
// DPI), or, when the text carries the HTML marker (MarquerTexteHTML), laid
// out as HTML at the width written after the marker. The window is
// frameless, never activated, drawn into a buffer and framed in the trait
// colour; an unchanged HTML text is not laid out again. THintManager, kept
// by the graphical application object, catches the tool-tip requests of
// every widget and shows them there; CacherHint cancels the hint shown: it
// goes, and no hint comes up again until the mouse has moved. Hints load
// nothing from outside: HTML pictures are dropped and links are not followed.
//
//   THintManager hints;        // for the life of the graphical application
//   widget->setToolTip(MarquerTexteHTML(u"<b>Serveur</b> arrêté"_qs, 300));
//
// Main thread only; one manager at a time.
#pragma once

#include "ui/html/document_html.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

namespace orvane {

// The width of a hint at 96 DPI when the text gives none.
inline constexpr int32_t kLargeurHintParDefaut = 450;

// The width a hint is laid out at, at that resolution: an HTML hint's width
// in brackets after the marker (the default without it or for 0), scaled, whatever the
// platform's maximum; a plain hint's the smaller of the platform's maximum
// (none when 0 or less) and the scaled default.
int32_t LargeurMiseEnPageHint(const QString& hint, int32_t largeurMaximale, int32_t dpi);

// The hint's rectangle fitted around a point of the work area: its top-left
// put on the point, moved up by its height when it passes the bottom, left
// by its width when it passes the right, then brought inside the left and
// top edges and cut to the area's size. A rectangle that fits at the point
// comes back as it was given.
QRect AjusterRectangleHint(const QRect& rectangle, const QPoint& point, const QRect& zone);

// The program's hint window.
class TOvHintCommun : public QWidget {
 public:
  explicit TOvHintCommun(QWidget* parent = nullptr);

  // The size of the hint's text (0, 0, width, height); empty when no form
  // of the program is active (no hint then).
  QRect CalcHintRect(int32_t largeurMaximale, const QString& hint);
  // Shows the hint in the rectangle, fitted around the point when given,
  // else around the mouse position.
  void ActivateHintData(const QRect& rectangle, const QString& hint, const QPoint* point);
  // Whether the hint may be hidden now: never from another thread than the main one.
  bool ShouldHideHint() const;

  // What is shown: the text as given, and the last computed rectangle.
  const QString& TexteAffiche() const { return FTexte; }
  const QRect& RectangleHint() const { return FRectangleHint; }
  const QImage& Tampon() const { return FTampon; }
  int32_t MargeHorizontale() const { return FMargeHorizontale; }
  int32_t MargeVerticale() const { return FMargeVerticale; }

 protected:
  void paintEvent(QPaintEvent* evenement) override;

 private:
  THtmlDocument FDocument;
  QImage FTampon;
  TypeDrawOptions FOptionsDessin = doForceFontSize | doCompactMode;
  QRect FRectangleHint;
  int32_t FMargeHorizontale = 3;
  int32_t FMargeVerticale = 1;
  QString FTexte;
};

class THintManager : public QObject {
 public:
  // Installs itself on the application: white hints, no tool-tip animation
  // in this process, every non-empty hint in the program's window.
  THintManager();
  ~THintManager() override;
  THintManager(const THintManager&) = delete;
  THintManager& operator=(const THintManager&) = delete;

  // The installed manager; null when none.
  static THintManager* Instance();
  // The hint window (created at the first hint).
  TOvHintCommun* FenetreHint();

  // The hint as it is shown: plain text as it is, HTML without its images.
  static QString TexteHint(const QString& hint);
  // Shows a hint for the widget near the global point: in the installed
  // manager's window, else as a plain tool tip.
  static void AfficherHint(QWidget* widget, const QPoint& position, const QString& hint);
  // Hides the hint shown; the next hint waits for a move of the mouse.
  static void CacherHint();
  // True while hints wait for the mouse to move.
  static bool HintAnnule();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  void Montrer(QWidget* widget, const QPoint& position, const QString& hint);
  void Masquer();

  std::unique_ptr<TOvHintCommun> FFenetre;
  QPointer<QWidget> FWidget;  // the widget whose hint shows
  QTimer FMinuterie;          // hides a hint left alone
  // Where the mouse was when the hint was cancelled, while it stays there.
  static bool FAnnule;
  static QPoint FPositionAnnulation;
};

}  // namespace orvane
