// The opening of a file that the file search found, for a product-family
// server: TGestionOuvertureFichierTrouveAdminServeur answers the search's
// IActionFichierTrouve by queuing a TTraitementOuvertureBase on the idle
// list of the application's deferred-job queue; the job waits until the
// other forms are closed and the input is left (the main form spared),
// then recovers an enciphered, compressed or hosting file as an archive
// and opens any other as a base.
//
//   OuvrirRechercheFichiers(extensions, Creer<TGestionOuvertureFichierTrouveAdminServeur>(serveur), ...);
//
// Main thread only.
#pragma once

#include "application/boucle/traitement_differe.h"
#include "foundation/base/objet_interfacable.h"
#include "pages/bases/recherche_fichiers.h"
#include "ui/forms/fiches/fermeture_fiches.h"

#include <QString>

namespace orvane {

class TEntiteAdministrable;

class TTraitementOuvertureBase : public TTraitementDiffereApresSortieSaisieEtFermetureFiches {
 public:
  // chemin: the file's full path; entite: kept while the job waits.
  TTraitementOuvertureBase(QWidget* epargne, const QString& chemin, TEntiteAdministrable* entite,
                           TypeFermeture fermeture = SortirSiEnSaisieEtFermerFiches);
  // False without a base-file manager; else the opening's result.
  bool Executer() override;

  const QString& Chemin() const { return FChemin; }

 private:
  QString FChemin;
  IPtr<TEntiteAdministrable> FEntite;
};

class TGestionOuvertureFichierTrouveAdminServeur : public TObjetInterfacable, public IActionFichierTrouve {
 public:
  // The entity is not owned.
  explicit TGestionOuvertureFichierTrouveAdminServeur(TEntiteAdministrable* entite);
  // Queues the job (idle list) with the full path; true.
  bool OuvrirFichierTrouve(const QString& chemin) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TEntiteAdministrable* FEntite;
};

}  // namespace orvane
