// One error report posted to the maker in the background: the document is
// built on the main thread, posted by a request thread and the end collected
// at idle; whatever the answer, the user is told nothing.
//
//   IPtr<TServiceRapportErreur> s(Creer<TServiceRapportErreur>(pool, identite));
//   s->Envoyer(url, valeurs);
//
// Main thread only.
#pragma once

#include "assistance/rapport_erreur.h"
#include "http/service_requete_http_thread_secondaire.h"

namespace orvane {

class TServiceRapportErreur : public TServiceRequeteHttpThreadSecondaire {
 public:
  // AIdentite: the product fields (NomProduit, NomComposant, PaysDistrib,
  // Version, Plateforme, AdresseErreur); the others are Envoyer's.
  TServiceRapportErreur(ISessionsClientsHttp* ASessionsHttp, const TypeValeursRapportErreur& AIdentite);

  // Builds the document and starts the post to AUrl.
  void Envoyer(const QString& AUrl, const TypeValeursRapportErreur& AValeurs);

  static constexpr int32_t DelaiResolution = 0;
  static constexpr int32_t DelaiConnexion = 60000;
  static constexpr int32_t DelaiEnvoi = 30000;
  static constexpr int32_t DelaiReception = 30000;

 protected:
  // The answer and its error are dropped.
  void TraiterReponseHttp(const QByteArray& AReponse, const QString& ATypeMime,
                          TExceptionNonGeree& AException) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  TypeValeursRapportErreur FIdentite;
};

}  // namespace orvane
