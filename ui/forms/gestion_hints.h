// The application's hint manager: it shows the hints (tool tips) of every
// widget of the program. A hint in HTML is shown with its images removed,
// so that no hint ever loads a picture or anything else from outside;
// CacherHint cancels the hint shown: it goes, and no hint comes up again
// until the mouse has moved.
//
//   THintManager hints;        // for the life of the graphical application
//
// Main thread only; one at a time.
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

namespace orvane {

class THintManager : public QObject {
 public:
  // Installs itself on the application.
  THintManager();
  ~THintManager() override;
  THintManager(const THintManager&) = delete;
  THintManager& operator=(const THintManager&) = delete;

  // The hint as it is shown: plain text as it is, HTML without its images.
  static QString TexteHint(const QString& hint);
  // Hides the hint shown; the next hint waits for a move of the mouse.
  static void CacherHint();
  // True while hints wait for the mouse to move.
  static bool HintAnnule();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // Where the mouse was when the hint was cancelled, while it stays there.
  static bool FAnnule;
  static QPoint FPositionAnnulation;
};

}  // namespace orvane
