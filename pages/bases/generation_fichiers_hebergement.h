// The console side of the hosting files of a product-family server: the
// treatment (TTraitementGenerationFichiersHebergementAS) asks the server's
// IServiceASGestionHebergement to write, into a folder, the files that the
// loaded base refers to, marked with the school's hosting number; a server
// without the service answers success with empty details. The report of a
// generation lists the kinds with at least one element (ConstruireMessageStats).
//
//   IPtr<ITraitementGenerationFichiersHebergement> t(Creer<TTraitementGenerationFichiersHebergementAS>(modele));
//   TArrayDetailFichierGenereH details;
//   if (t->GenererFichiers(dossier, numero, false, nullptr, details) == TypeStatutRetourGeneration::SRG_OK) ...
//
// Main thread only.
#pragma once

#include "contrats/gestion_hebergement_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"

#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace orvane {

class IProgression;
class TGestionServeurAdministre;

OV_TEXTE_RESSOURCE(SStatsPhotosHebergement, "%d photos générées (fichier %s)");
OV_TEXTE_RESSOURCE(SStatsCourriersHebergement, "%d courriers archivés générés (fichier %s)");
OV_TEXTE_RESSOURCE(SStatsDocumentsJointsHebergement, "%d documents joints générés (fichier %s)");
OV_TEXTE_RESSOURCE(SStatsDocumentsEtablissementHebergement, "%d documents joints établissement générés (fichier %s)");
OV_TEXTE_RESSOURCE(SStatsDocumentsEleveHebergement, "%d documents joints élève générés (fichier %s)");
OV_TEXTE_RESSOURCE(SStatsInconnusHebergement, "%d éléments inconnus (fichier %s)");
OV_TEXTE_RESSOURCE(STitreGenerationTerminee, "La génération est terminée");

class ITraitementGenerationFichiersHebergement : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementGenerationFichiersHebergement, IInterface, "{D5A1C8E2-7F3B-4E96-B04D-9C2E61A7F38B}")
  // The loaded base's full name, as held at creation.
  virtual QString GetNomBase() = 0;
  // The progress object is not used by the server's treatment.
  virtual TypeStatutRetourGeneration GenererFichiers(const QString& dossier, const QString& numeroHebergement,
                                                     bool ecraser, IProgression* progression,
                                                     TArrayDetailFichierGenereH& details) = 0;
};

class TTraitementGenerationFichiersHebergementAS : public TObjetInterfacable,
                                                   public ITraitementGenerationFichiersHebergement {
 public:
  // Copies the loaded base's name from the entity's base-file manager (empty without one).
  explicit TTraitementGenerationFichiersHebergementAS(TGestionServeurAdministre* entite);

  QString GetNomBase() override { return FNomBase; }
  TypeStatutRetourGeneration GenererFichiers(const QString& dossier, const QString& numeroHebergement, bool ecraser,
                                             IProgression* progression, TArrayDetailFichierGenereH& details) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TGestionServeurAdministre* FEntite;
  QString FNomBase;
};

struct TypeLigneMessage {
  QString FNomFichier;
  int32_t FNombreElements = 0;
};

// The report's lines in their order: archived letters, attached documents,
// school documents, pupil documents, photos.
std::vector<TypeLigneMessage> LignesRapportHebergement(const TArrayDetailFichierGenereH& details);

// One "- " text "\r\n" per line with elements, its text chosen by the exact
// extension of its file name (from the last dot); the whole trimmed.
QString ConstruireMessageStats(std::span<const TypeLigneMessage> lignes);

}  // namespace orvane
