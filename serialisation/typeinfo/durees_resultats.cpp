/*
 * Turns a failed duration reading into an error object; the constructors that take a text or a
 * failure get their wording from TEchecChaineEnDuree::Message, so it is the same whichever is
 * used.
 */
#include "serialisation/typeinfo/durees_resultats.h"

namespace orvane {

TErreurChaineEnDuree::TErreurChaineEnDuree(const QString& chaine)
    : TErreur(TEchecChaineEnDuree{chaine, QString()}.Message()) {}

TErreurChaineEnDuree::TErreurChaineEnDuree(const QString& chaine, const TexteRessource& detail,
                                           ArgumentsFormat arguments)
    : TErreur(TEchecChaineEnDuree{chaine, Format(detail, arguments)}.Message()) {}

TErreurChaineEnDuree::TErreurChaineEnDuree(const TEchecChaineEnDuree& echec) : TErreur(echec.Message()) {}

IPtr<IErreur> TryChaineEnDuree(const TCustomFormateurDuree& formateur, const QString& chaine, TypeDuree& duree) {
  const TResultatLectureDuree echec = formateur.TryChaineEnDuree(chaine, duree);
  // The formatter's result tests false on success, and a null pointer then means no error.
  if (!echec) return nullptr;
  return static_cast<IErreur*>(Creer<TErreurChaineEnDuree>(*echec));
}

void DeclarerMetaInfosDurees() { TErreurChaineEnDuree::DeclarerMetaInfoClasse(); }

}  // namespace orvane
