// The older, direct progress interface: what a task drives when it holds
// the progress screen itself rather than a progress object (progression.h).
//
//   progressable->Initialiser(lignes);       // 0 to lignes, shown
//   progressable->Avancer(1, 0);
//   progressable->SetOccupe(true);           // hourglass; steps ignored
//
// Main thread only, like the screens that implement it.
#pragma once

#include "foundation/base/objet_interfacable.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IProgressable : public virtual IInterface {
 public:
  OV_INTERFACE(IProgressable, IInterface, "{E57D0650-E704-4263-9663-C7D6D34DAC23}")
  // Bounds 0 to maximum, value 0, no options; then shown.
  virtual void Initialiser(int32_t maximum) = 0;
  // The maximum grows by ajoutMax first (when not 0), then the value moves
  // by the step; ignored while busy.
  virtual void Avancer(int32_t pas, int32_t ajoutMax) = 0;
  virtual void SetTitre(const QString& texte) = 0;
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t valeur) = 0;
  // Busy: the bar is disabled and the screen shows the hourglass; not busy:
  // the bar enabled again and the default cursor back.
  virtual void SetOccupe(bool occupe) = 0;
};

}  // namespace orvane
