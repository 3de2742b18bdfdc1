/*
 * Builds the reference-counted context from the first identifier source that answers, and derives
 * the default identifier from the executable's path.
 */
#include "application/identite/contexte_execution.h"

#include "foundation/base/guid.h"
#include "foundation/crypto/empreintes.h"
#include "foundation/values/ligne_de_commande.h"

#include <QByteArray>
#include <QLocale>

namespace orvane {

TContexteExecution::TContexteExecution(TypeGenreContexteExecution genre, const QString& identifiant)
    : TObjetInterfacable(true), FGenre(genre), FIdentifiant(identifiant) {}

bool TContexteExecution::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IContexteExecution>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

QString IdentifiantContexteParDefaut(const QString& cheminExecutable) {
  // The 16 digest bytes exactly fill a GUID. Changing the upper-casing or the digest would give an
  // installed program another identifier, and so another folder wherever one is named after it.
  const TypeEmpreinteMd5 empreinte = EmpreinteMd5DeChaine(QLocale().toUpper(cheminExecutable));
  return TGUID::FromBytes(QByteArray(reinterpret_cast<const char*>(empreinte.data()), empreinte.size())).ToString();
}

IPtr<IContexteExecution> CreerContexteExecution(const QString& commutateur, TypeGenreContexteExecution genre,
                                                const QString& identifiant, bool parDefautSiAbsent,
                                                bool aucunSiAbsent) {
  QString valeur = identifiant;
  // The command line is consulted only when no identifier was given.
  if (valeur.isEmpty() && !TLigneDeCommande::ValeurParam(commutateur, valeur)) {
    // Tested first, so with both flags true the default wins and null is not returned.
    if (parDefautSiAbsent) {
      valeur = IdentifiantContexteParDefaut(TLigneDeCommande::ParamStr(0));
    } else if (aucunSiAbsent) {
      return nullptr;
    } else {
      throw Exception(SSansParametresExecution);
    }
  }
  return Creer<TContexteExecution>(genre, valeur);
}

}  // namespace orvane
