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
  // identite: the product fields (NomProduit, NomComposant, PaysDistrib,
  // Version, Plateforme, AdresseErreur); the others are Envoyer's.
  TServiceRapportErreur(ISessionsClientsHttp* sessionsHttp, const TypeValeursRapportErreur& identite,
                        TypeDelaisRapportErreur delais = {});

  // Builds the document and starts the post to url.
  void Envoyer(const QString& url, const TypeValeursRapportErreur& valeursParam);

 protected:
  // The answer and its error are dropped.
  void TraiterReponseHttp(const QByteArray& reponse, const QString& typeMime, TExceptionNonGeree& exception) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  TypeValeursRapportErreur FIdentite;
  TypeDelaisRapportErreur FDelais;
};

}  // namespace orvane
