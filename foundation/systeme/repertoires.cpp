#include "foundation/systeme/repertoires.h"

#include "foundation/systeme/chemins.h"
#include "foundation/systeme/filtre_noms.h"
#include "platform/fichiers_systeme.h"

#include <cerrno>
#include <vector>

namespace orvane {

namespace {

using plateforme::TypeEntree;

// Removes an entry of the folder (an empty folder with rmdir); a folder
// that refuses for want of its write right gets it back and is asked again,
// as a read-only folder does not protect its entries on the original platform.
bool SupprimerEntree(const QString& dossier, const QString& chemin, bool estDossier) {
  auto supprimer = [&] { return estDossier ? plateforme::SupprimerDossier(chemin) : plateforme::SupprimerFichier(chemin); };
  if (supprimer()) return true;
  if (errno != EACCES || !plateforme::RendreModifiable(dossier)) return false;
  return supprimer();
}

}  // namespace

bool TDirectory::CreateDirectory(const QString& chemin) {
  if (chemin.isEmpty()) return false;
  const QString complet = TPath::Developper(chemin);
  QString courant;
  for (const QString& partie : complet.split(u'/', Qt::SkipEmptyParts)) {
    courant += u'/' + partie;
    if (!plateforme::CreerDossier(courant, 0755) && errno != EEXIST) return false;
  }
  return Exists(complet);
}

bool TDirectory::DeleteContent(const QString& chemin, const QString& filtre) {
  const QString motif = TPath::Make(chemin, filtre, true);
  const QString dossier = TPath::Dossier(motif);
  const QString nomFiltre = TPath::NomFichier(motif);
  plateforme::TypeAttributsFichier attributs;
  // The folder is listed only when it is one itself, not through a link.
  if (!plateforme::LireAttributs(dossier, false, attributs) || attributs.type != TypeEntree::Dossier) return false;
  std::vector<plateforme::TypeEntreeDossier> entrees;
  if (!plateforme::ListerDossier(dossier, entrees)) return false;
  for (const plateforme::TypeEntreeDossier& e : entrees) {
    if (!CorrespondAuFiltre(e.nom, nomFiltre)) continue;
    const QString complet = dossier + e.nom;
    plateforme::RendreModifiable(complet);
    const bool estDossier = e.type == TypeEntree::Dossier;
    // A sub-folder's removal is tried even when emptying it failed, as Delete does.
    const bool contenu = !estDossier || DeleteContent(complet, u"*.*"_qs);
    if (!SupprimerEntree(dossier, complet, estDossier) || !contenu) return false;
  }
  return true;
}

bool TDirectory::Delete(const QString& chemin, bool recursive) {
  if (chemin.isEmpty()) return false;
  plateforme::TypeAttributsFichier attributs;
  if (plateforme::LireAttributs(chemin, false, attributs) && attributs.type == TypeEntree::Lien)
    return plateforme::SupprimerFichier(chemin);
  const bool contenu = !recursive || DeleteContent(chemin, u"*.*"_qs);
  const bool dossier = plateforme::SupprimerDossier(chemin);
  return contenu && dossier;
}

bool TDirectory::Exists(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return plateforme::LireAttributs(chemin, true, attributs) && attributs.type == TypeEntree::Dossier;
}

}  // namespace orvane
