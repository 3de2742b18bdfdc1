/*
 * Implements the timer interface with a single-shot QTimer whose expiry runs the SurExpiration
 * callback.
 */
#include "ui/drawing/bases/minuterie.h"

#include <QTimer>

namespace orvane {

namespace {

class TMinuterieQt : public IMinuterie {
 public:
  explicit TMinuterieQt(QObject* parent) : FTimer(parent) {
    FTimer.setSingleShot(true);
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      // The callback is looked up at expiry, so it may be set or replaced after creation; calling
      // an empty std::function would throw.
      if (SurExpiration) SurExpiration();
    });
  }
  void Demarrer(int32_t millisecondes) override { FTimer.start(millisecondes); }
  void Arreter() override { FTimer.stop(); }
  bool Active() const override { return FTimer.isActive(); }

 private:
  QTimer FTimer;
};

}  // namespace

std::unique_ptr<IMinuterie> CreerMinuterie(QObject* parent) { return std::make_unique<TMinuterieQt>(parent); }

}  // namespace orvane
