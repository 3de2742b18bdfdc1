// The information-sheet service of the console (IMonsieurFiche): a sheet is
// an HTML resource of the language module holding a small JSON description
// (traduction_editeur.h); the panel builds the skinned box of its kind
// around it, owned by the dialog owner of the moment, shown and waited for.
// Showing never raises: an empty name, a missing or unreadable sheet
// answers 0. LienDocumentationSecurite is the address of the documentation
// page on strengthening security.
//
//   TSingletonDictionnaireExtensions::GetDictionnaireExtensions().AjouterExtension(IMonsieurFiche::IID,
//       IPtr<IMonsieurFiche>(Creer<TMonsieurFiche>()));
//
// Main thread only.
#pragma once

#include "application/messages/monsieur_fiche.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>

namespace orvane {

class IInformationApplication;

// The page "comment-renforcer-securite" of the maker's site for the
// identity, the language and the flag, as a product documentation link.
QString LienDocumentationSecurite(IInformationApplication* identite, const QString& langue, const QString& drapeau);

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
