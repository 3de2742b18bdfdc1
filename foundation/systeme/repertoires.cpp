/*
 * Creates, empties, removes and tests folders on top of the platform's file functions, reporting
 * success as a bool. Exists follows links, whereas Delete looks at the entry itself first, so that
 * a link is removed as a file.
 */
#include "foundation/systeme/repertoires.h"

#include "foundation/systeme/chemins.h"
#include "foundation/systeme/filtre_noms.h"
#include "platform/systeme/fichiers_systeme.h"

#include <cerrno>

namespace orvane {

namespace {

using plateforme::TypeEntree;

}  // namespace

bool TDirectory::CreateDirectory(const QString& chemin) {
  if (chemin.isEmpty()) return false;
  const QString complet = TPath::Developper(chemin);
  QString courant;
  // Works down from the root: "/var/lib/X" tries "/var", "/var/lib", then "/var/lib/X". EEXIST is
  // accepted even if the entry is not a folder, which is why the final answer comes from Exists.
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
  // The folder is emptied only when it is one itself, not through a link,
  // and every step below goes through handles, never by path again.
  return plateforme::ViderDossier(dossier, [&](const QString& nom) { return CorrespondAuFiltre(nom, nomFiltre); });
}

bool TDirectory::Delete(const QString& chemin, bool recursive) {
  if (chemin.isEmpty()) return false;
  plateforme::TypeAttributsFichier attributs;
  if (plateforme::LireAttributs(chemin, false, attributs) && attributs.type == TypeEntree::Lien)
    return plateforme::SupprimerFichier(chemin);
  // Without recursive this is true at once and the removal alone decides. Two separate statements
  // are needed: joined by &&, a failure on the content would skip the folder's removal.
  const bool contenu = !recursive || DeleteContent(chemin, u"*.*"_qs);
  const bool dossier = plateforme::SupprimerDossier(chemin);
  return contenu && dossier;
}

bool TDirectory::Exists(const QString& chemin) {
  plateforme::TypeAttributsFichier attributs;
  return plateforme::LireAttributs(chemin, true, attributs) && attributs.type == TypeEntree::Dossier;
}

}  // namespace orvane
