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

// The time-outs of the post, in milliseconds (0: none).
struct TypeDelaisRapportErreur {
  int32_t Resolution = 0;
  int32_t Connexion = 60000;
  int32_t Envoi = 30000;
  int32_t Reception = 30000;
};

class TServiceRapportErreur : public TServiceRequeteHttpThreadSecondaire {
 public:
  // AIdentite: the product fields (NomProduit, NomComposant, PaysDistrib,
  // Version, Plateforme, AdresseErreur); the others are Envoyer's.
  TServiceRapportErreur(ISessionsClientsHttp* ASessionsHttp, const TypeValeursRapportErreur& AIdentite,
                        TypeDelaisRapportErreur ADelais = {});

  // Builds the document and starts the post to AUrl.
  void Envoyer(const QString& AUrl, const TypeValeursRapportErreur& AValeurs);

 protected:
  // The answer and its error are dropped.
  void TraiterReponseHttp(const QByteArray& AReponse, const QString& ATypeMime,
                          TExceptionNonGeree& AException) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  TypeValeursRapportErreur FIdentite;
  TypeDelaisRapportErreur FDelais;
};

}  // namespace orvane
