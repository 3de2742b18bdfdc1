// Typing into in-place inputs in screen tests: each text, in order, goes
// into the input that opens next, followed by Return; an input that stays
// open after its Return, or that opens when no text is left, is left with
// Escape.
//
//   test::SaisiesEnPlace saisies({u"10.0.0.1"_qs, u"8080"_qs});
//   liste->CreerLigne();   // its inputs take the texts as they open
#pragma once

#include "ui/controls/saisie_en_place.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <deque>
#include <utility>

namespace orvane::test {

class SaisiesEnPlace {
 public:
  explicit SaisiesEnPlace(std::deque<QString> textes) : textes_(std::move(textes)) {
    minuterie_.setInterval(1);
    QObject::connect(&minuterie_, &QTimer::timeout, [this] {
      QLineEdit* champ = ChampSaisieEnCours();
      if (!champ) return;
      if (champ == dernier_ || textes_.empty()) {
        QKeyEvent echap(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(champ, &echap);
        return;
      }
      dernier_ = champ;
      champ->setText(textes_.front());
      textes_.pop_front();
      QKeyEvent retour(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(champ, &retour);
    });
    minuterie_.start();
  }

 private:
  std::deque<QString> textes_;
  // The last input typed into (null once it is freed).
  QPointer<QLineEdit> dernier_;
  QTimer minuterie_;
};

}  // namespace orvane::test
