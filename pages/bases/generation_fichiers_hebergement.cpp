/*
 * Has the administered server's hosting service generate the files, and turns the outcome into a
 * readable summary. The service fills a details array indexed by file kind;
 * LignesRapportHebergement flattens it into name and count lines, which ConstruireMessageStats can
 * render as text. The two report functions are free of state and need no server.
 */
#include "pages/bases/generation_fichiers_hebergement.h"

#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/format.h"
#include "pages/bases/gestion_fichier_base.h"

namespace orvane {

TTraitementGenerationFichiersHebergementAS::TTraitementGenerationFichiersHebergementAS(
    TGestionServeurAdministre* entite)
    : TObjetInterfacable(true), FEntite(entite) {
  // FNomBase keeps its default value when the entity has no file-base management.
  if (const TGestionASFichierBase* f = GestionASFichierBaseDe(entite)) FNomBase = f->InfosBaseChargee().NomFichier;
}

TypeStatutRetourGeneration TTraitementGenerationFichiersHebergementAS::GenererFichiers(
    const QString& dossier, const QString& numeroHebergement, bool ecraser, IProgression* /*progression*/,
    TArrayDetailFichierGenereH& details) {
  // Reset first, so a caller reusing the array finds no results of an earlier run, even when the
  // service is unavailable.
  details = TArrayDetailFichierGenereH{};
  IPtr<IServiceASGestionHebergement> service;
  if (!FEntite->TryGetService(service)) return TypeStatutRetourGeneration::SRG_OK;
  return service->GenererFichiers(dossier, numeroHebergement, ecraser, details);
}

bool TTraitementGenerationFichiersHebergementAS::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ITraitementGenerationFichiersHebergement>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

std::vector<TypeLigneMessage> LignesRapportHebergement(const TArrayDetailFichierGenereH& details) {
  std::vector<TypeLigneMessage> lignes;
  // This order is also the order of the lines in the message; kinds with a zero count are kept
  // here.
  for (const TypeGenreFichierHebergement genre :
       {GFH_ArchivesCourriers, GFH_DocumentsJoints, GFH_DocumentsJointsEtablissement, GFH_DocumentsJointsEleves,
        GFH_Photos})
    lignes.push_back({details[genre].NomFichier, details[genre].NombreElements});
  return lignes;
}

QString ConstruireMessageStats(std::span<const TypeLigneMessage> lignes) {
  struct Texte {
    const char16_t* extension;
    const TexteRessource* texte;
  };
  static const Texte kTextes[] = {
      {u".HPhotos", &SStatsPhotosHebergement},
      {u".HCourriers", &SStatsCourriersHebergement},
      {u".HDocJoints", &SStatsDocumentsJointsHebergement},
      {u".HDocJointEtablissement", &SStatsDocumentsEtablissementHebergement},
      {u".HDocJointEleve", &SStatsDocumentsEleveHebergement},
  };
  QString message;
  for (const TypeLigneMessage& ligne : lignes) {
    if (ligne.FNombreElements <= 0) continue;
    const qsizetype point = ligne.FNomFichier.lastIndexOf(u'.');
    // The extension keeps its dot and its case must match: "a.b.HPhotos" gives ".HPhotos", while a
    // name without a dot falls to the unknown-kind text.
    const QString extension = point < 0 ? QString() : ligne.FNomFichier.mid(point);
    const TexteRessource* texte = &SStatsInconnusHebergement;
    for (const Texte& t : kTextes)
      if (extension == QStringView(t.extension)) texte = t.texte;
    message += u"- "_qs + Format(*texte, {ligne.FNombreElements, ligne.FNomFichier}) + u"\r\n"_qs;
  }
  // Drops the last line break; the result is empty when no count is positive.
  return message.trimmed();
}

}  // namespace orvane
