// A single-shot timer behind an interface, so that tests expire it by hand
// (testing/ecrans/minuterie_essai.h) instead of waiting.
//
//   std::unique_ptr<IMinuterie> m = CreerMinuterie(this);
//   m->SurExpiration = [this] { Repeter(); };
//   m->Demarrer(150);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class QObject;

namespace orvane {

class IMinuterie {
 public:
  virtual ~IMinuterie() = default;
  virtual void Demarrer(int32_t millisecondes) = 0;
  virtual void Arreter() = 0;
  virtual bool Active() const = 0;
  std::function<void()> SurExpiration;
};

// A Qt timer owned by the parent's thread.
std::unique_ptr<IMinuterie> CreerMinuterie(QObject* parent);

}  // namespace orvane
