/*
 * Turns a found path into a job that runs later. The action keeps a plain pointer to the entity,
 * while the job holds a counted reference for as long as it waits. The base-file manager and the
 * kind of opening are looked up when the job runs, not when it is queued.
 */
#include "pages/ecrans/ouverture_fichier_trouve.h"

#include "application/boucle/gestion_traitement_differe.h"
#include "console/serveurs/entite_administrable.h"
#include "pages/bases/genre_fichier_base.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QFileInfo>

namespace orvane {

TTraitementOuvertureBase::TTraitementOuvertureBase(QWidget* epargne, const QString& chemin,
                                                   TEntiteAdministrable* entite, TypeFermeture fermeture)
    : TTraitementDiffereApresSortieSaisieEtFermetureFiches(epargne, QString(), std::move(fermeture)),
      FChemin(chemin),
      FEntite(entite) {}

bool TTraitementOuvertureBase::Executer() {
  TGestionASFichierBase* gestion = GestionASFichierBaseDe(FEntite.get());
  if (!gestion) return false;
  // suffix() returns what follows the last dot, without it: "Lycee.velmo" gives "velmo", hence the
  // dot put back before the comparison.
  const QString extension = u'.' + QFileInfo(FChemin).suffix();
  if (EstExtensionChiffree(extension) || EstExtensionCompresseeOuHebergement(extension))
    return gestion->RecupererBaseCompactee(FChemin);
  return gestion->OuvrirFichierBase(FChemin, false);
}

TGestionOuvertureFichierTrouveAdminServeur::TGestionOuvertureFichierTrouveAdminServeur(TEntiteAdministrable* entite)
    : TObjetInterfacable(true), FEntite(entite) {}

bool TGestionOuvertureFichierTrouveAdminServeur::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IActionFichierTrouve>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

bool TGestionOuvertureFichierTrouveAdminServeur::OuvrirFichierTrouve(const QString& chemin) {
  // The path is made absolute now, because a relative one would depend on the current directory at
  // the time the job runs.
  const IPtr<ITraitementDiffere> traitement(
      Creer<TTraitementOuvertureBase>(FichePrincipale(), QFileInfo(chemin).absoluteFilePath(), FEntite));
  IPtr<IGestionTraitementDiffere> file;
  if (TSingletonDictionnaireExtensions::TryGetExtension(file)) file->AjouterTraitement(traitement.get(), false);
  return true;
}

}  // namespace orvane
