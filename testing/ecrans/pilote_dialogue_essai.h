// The dialog driver of the screen tests: it waits for the next modal dialog
// and runs an action on it (fill fields, click a button), so that a test
// drives a dialog that its code under test opens and runs modally.
//
//   TPiloteDialogue pilote([](QDialog* d) { d->reject(); });
//   AfficherCertificat(certificat, nullptr);   // runs the dialog modally
//   EXPECT_TRUE(pilote.Execute());
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace orvane::test {

// Runs the action on the next modal dialog once it shows (within ten
// seconds). A dialog that never shows, or that the action leaves open,
// fails the test and is closed, so that a fault never hangs the tests.
class TPiloteDialogue {
 public:
  explicit TPiloteDialogue(std::function<void(QDialog*)> action) : action_(std::move(action)) {
    minuterie_.setInterval(10);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] { Tic(); });
    minuterie_.start();
  }
  TPiloteDialogue(const TPiloteDialogue&) = delete;
  TPiloteDialogue& operator=(const TPiloteDialogue&) = delete;

  bool Execute() const { return execute_; }

 private:
  void Tic() {
    auto* dialogue = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialogue && !execute_) {
      execute_ = true;
      action_(dialogue);
      return;
    }
    if (++tics_ > 1000 && dialogue) {
      ADD_FAILURE() << "dialogue resté ouvert";
      dialogue->reject();
    }
  }

  std::function<void(QDialog*)> action_;
  QTimer minuterie_;
  bool execute_ = false;
  int tics_ = 0;
};

// Chooses a file in a file dialog as the user would. The dialog leaves its
// name field alone while that field has the focus, which it may already
// have when the pilot acts: the focus goes first.
inline void ChoisirFichier(QFileDialog* dialogue, const QString& chemin) {
  if (QWidget* w = QApplication::focusWidget()) w->clearFocus();
  dialogue->selectFile(chemin);
}

}  // namespace orvane::test
