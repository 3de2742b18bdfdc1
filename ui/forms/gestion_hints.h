// The application's hint manager: it shows the hints (tool tips) of every
// widget of the program. A hint in HTML is shown with its images removed,
// so that no hint ever loads a picture or anything else from outside;
// CacherHint cancels the hint shown.
//
//   THintManager hints;        // for the life of the graphical application
//
// Main thread only; one at a time.
#pragma once

#include <QObject>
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
  static void CacherHint();

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
};

}  // namespace orvane
