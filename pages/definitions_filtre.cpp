/*
 * Builds one filter from two or more definitions by joining their masks with semicolons: *.a and
 * *.b give *.a;*.b. Otherwise tous is left untouched.
 */
#include "pages/definitions_filtre.h"

#include <QStringList>

namespace orvane {

bool TypeDefinitionsFiltre::TryContruireFiltreTous(TypeDefinitionFiltre& tous) const {
  if (!FAvecFiltreTous || FDefinitions.size() <= 1) return false;
  QStringList masques;
  for (const TypeDefinitionFiltre& d : FDefinitions) masques << d.Masque();
  const QString liste = masques.join(u';');
  tous = TypeDefinitionFiltre{u"%1 (%2)"_qs.arg(STousLesFichiers.Charger(), liste), liste, QString()};
  return true;
}

}  // namespace orvane
