// The information-sheet service of the console (IMonsieurFiche): a sheet is
// an HTML resource of the language module holding a small JSON description
// (Part of the translated message panel); the panel builds the dialog box of
// its kind around it, shown modally. Showing never raises: an empty name, a
// missing or unreadable sheet answers 0.
//
//   TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IMonsieurFiche::IID,
//       IPtr<IMonsieurFiche>(Creer<TMonsieurFiche>()));
//
// Main thread only.
#pragma once

#include "application/monsieur_fiche.h"
#include "foundation/base/objet_interfacable.h"

namespace orvane {

class TMonsieurFiche : public TObjetInterfacable, public IMonsieurFiche {
 public:
  // Frees itself at its last release.
  TMonsieurFiche();

  int32_t AfficherFiche(const QString& nom) override;
  QString TitreFiche(const QString& nom) override;
  int32_t AfficherAide(const QString& identifiant) override { return AfficherFiche(identifiant); }
  QString TitreAide(const QString& identifiant) override { return TitreFiche(identifiant); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
