// The information-sheet service: the help buttons of forms, title panels
// and message boxes open the information sheet of their help identifier (a
// short HTML page of the language module shown in a dialog box) and take its
// title as their hint. The console registers it under IMonsieurFiche;
// folders without widgets find it there.
//
//   IPtr<IMonsieurFiche> fiches;
//   if (TryGetMonsieurFiche(fiches)) fiches->AfficherFiche(u"MFicheAide"_qs);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IMonsieurFiche : public virtual IInterface {
 public:
  OV_INTERFACE(IMonsieurFiche, IInterface, "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}")
  // Shows the sheet and answers the modal result of the button that closed
  // it; 0 for an empty name, a missing or unreadable sheet. Never raises.
  virtual int32_t AfficherFiche(const QString& nom) = 0;
  // The sheet's title (empty when it has none); raises EResNotFound when
  // the sheet is missing.
  virtual QString TitreFiche(const QString& nom) = 0;
  // The same for a help identifier (a sheet name).
  virtual int32_t AfficherAide(const QString& identifiant) = 0;
  virtual QString TitreAide(const QString& identifiant) = 0;
};

// The registered information-sheet service: false and nil when none is.
inline bool TryGetMonsieurFiche(IPtr<IMonsieurFiche>& fiche) {
  return TSingletonDictionnaireExtensions::TryGetExtension(fiche);
}

}  // namespace orvane
