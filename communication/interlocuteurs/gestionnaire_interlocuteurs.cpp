/*
 * Keeps a list of published interlocutors and finds one by testing its function word against the
 * requested bits. Publication refuses overlapping words, so a given bit belongs to one published
 * interlocutor at most, provided the words do not change afterwards. The free functions look the
 * manager up in the extension registry at each call, then widen the search from published
 * interlocutors to those connected to a chosen publisher.
 */
#include "communication/interlocuteurs/gestionnaire_interlocuteurs.h"

#include "foundation/base/exceptions.h"
#include "serialisation/registry/dictionnaire_extensions.h"

#include <exception>
#include <utility>

namespace orvane {

TGestionnaireInterlocuteurs::~TGestionnaireInterlocuteurs() {
  // An exception leaving a destructor would end the program, so the one DepublierTout rethrows
  // stops here.
  try {
    DepublierTout();
  } catch (...) {
    // Each was disconnected as far as it could be.
  }
}

bool TGestionnaireInterlocuteurs::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IGestionnaireInterlocuteurs>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TGestionnaireInterlocuteurs::Publier(IInterlocuteur* interlocuteur) {
  const int32_t fonctions = interlocuteur->GetFonctions();
  for (const IPtr<IInterlocuteur>& publie : FInterlocuteurs) {
    // Words 6 and 4 share bit 4 and are refused; 6 and 8 share none and can both be published.
    if (publie->GetFonctions() & fonctions) throw Exception(SInterlocuteursMemesFonctions);
  }
  FInterlocuteurs.emplace_back(interlocuteur);
}

IPtr<IInterlocuteur> TGestionnaireInterlocuteurs::InterlocuteurDeFonctions(int32_t fonctions) {
  for (const IPtr<IInterlocuteur>& publie : FInterlocuteurs) {
    if (publie->GetFonctions() & fonctions) return publie;
  }
  return nullptr;
}

void TGestionnaireInterlocuteurs::DepublierTout() {
  // The copy holds its own references and keeps the loop valid if a disconnection changes the
  // published list.
  const TypeInterlocuteurs publies = FInterlocuteurs;
  std::exception_ptr premiere;
  for (const IPtr<IInterlocuteur>& publie : publies) {
    try {
      publie->SetConnecte(false);
      publie->SetGestionDonneesAnnexes(nullptr);
    } catch (...) {
      if (!premiere) premiere = std::current_exception();
    }
  }
  // Emptied before the rethrow, so the list is cleared even when a disconnection failed.
  FInterlocuteurs.clear();
  if (premiere) std::rethrow_exception(premiere);
}

void InstallerGestionnaireInterlocuteurs() {
  InstallerCreationGestionnaireInterlocuteurs(
      [] { return IPtr<IInterface>(static_cast<IGestionnaireInterlocuteurs*>(Creer<TGestionnaireInterlocuteurs>())); });
}

bool TryGetGestionnaireInterlocuteurs(IPtr<IGestionnaireInterlocuteurs>& gestionnaire) {
  return TSingletonDictionnaireExtensions::TryGetExtension<IGestionnaireInterlocuteurs>(gestionnaire);
}

IPtr<IInterlocuteur> InterlocuteurPublie(int32_t fonctions) {
  IPtr<IGestionnaireInterlocuteurs> gestionnaire;
  // A missing manager gives the same null result as a function nobody publishes.
  if (!TryGetGestionnaireInterlocuteurs(gestionnaire)) return nullptr;
  return gestionnaire->InterlocuteurDeFonctions(fonctions);
}

IPtr<IInterlocuteur> InterlocuteurConnecteDeFonctions(IInterlocuteur* interlocuteur, int32_t fonctions) {
  if (!interlocuteur) return nullptr;
  for (const IPtr<IInterlocuteur>& connecte : interlocuteur->GetInterlocuteursConnectes()) {
    if (connecte->GetFonctions() & fonctions) return connecte;
  }
  return nullptr;
}

IPtr<IInterlocuteur> InterlocuteurPublieOuConnecte(int32_t fonctions, int32_t fonctionsPublieur) {
  if (IPtr<IInterlocuteur> publie = InterlocuteurPublie(fonctions)) return publie;
  // The temporary pointer lives until the end of this statement, so the raw pointer stays valid
  // during the search; a null one simply finds nothing. For 8 and 4, this searches the connections
  // of the publisher of 4 for bit 8.
  return InterlocuteurConnecteDeFonctions(InterlocuteurPublie(fonctionsPublieur).get(), fonctions);
}

IPtr<IInterlocuteur> InterlocuteurPublieOuConnecteObligatoire(int32_t fonctions, int32_t fonctionsPublieur) {
  IPtr<IInterlocuteur> trouve = InterlocuteurPublieOuConnecte(fonctions, fonctionsPublieur);
  if (!trouve) throw Exception(SInterlocuteurNonTrouve);
  return trouve;
}

}  // namespace orvane
