/*
 * Builds the filter text of a file dialog from a list of file kinds: the all-files entry, then
 * each definition, preceded by its group's entry where that group first appears. An empty list
 * gives an empty text.
 */
#include "application/services/definitions_filtre.h"

#include "foundation/base/format.h"

#include <QStringList>

namespace orvane {

OV_TEXTE_RESSOURCE(SFiltreTitreEtMasques, "%s (%s)");
OV_TEXTE_RESSOURCE(SEntreeFiltreTitreEtMasques, "%s (%s)|%s|");
OV_TEXTE_RESSOURCE(SEntreeFiltreDefinition, "%s (*%s)|*%s");

bool TypeDefinitionsFiltre::TryContruireFiltreTous(TypeDefinitionFiltre& tous) const {
  // A single definition would only have its own mask repeated. On false, tous is left untouched.
  if (!FAvecFiltreTous || FDefinitions.size() <= 1) return false;
  QStringList masques;
  for (const TypeDefinitionFiltre& d : FDefinitions) masques << d.Masque();
  const QString liste = masques.join(u';');
  tous = TypeDefinitionFiltre{Format(SFiltreTitreEtMasques, {STousLesFichiers.Charger(), liste}), liste, QString()};
  return true;
}

QString TypeDefinitionsFiltre::ConstruireChaineFiltre() const {
  QString chaine;
  if (TypeDefinitionFiltre tous; TryContruireFiltreTous(tous))
    chaine += Format(SEntreeFiltreTitreEtMasques, {STousLesFichiers.Charger(), tous.Extension, tous.Extension});
  QStringList groupesVus;
  for (size_t i = 0; i < FDefinitions.size(); ++i) {
    const TypeDefinitionFiltre& d = FDefinitions[i];
    if (!d.TitreRegroupement.isEmpty() && !groupesVus.contains(d.TitreRegroupement)) {
      groupesVus << d.TitreRegroupement;
      QStringList masques;
      // Starting at i misses nothing: this group was not seen before, so no earlier definition
      // belongs to it.
      for (size_t j = i; j < FDefinitions.size(); ++j)
        if (FDefinitions[j].TitreRegroupement == d.TitreRegroupement) masques << FDefinitions[j].Masque();
      const QString liste = masques.join(u';');
      chaine += Format(SEntreeFiltreTitreEtMasques, {d.TitreRegroupement, liste, liste});
    }
    chaine += Format(SEntreeFiltreDefinition, {d.Titre, d.Extension, d.Extension});
    // The other entries carry their own trailing separator because a definition always follows
    // them; the last definition must end without one.
    if (i + 1 < FDefinitions.size()) chaine += u'|';
  }
  return chaine;
}

}  // namespace orvane
