/*
 * Sends an error report on a request thread and takes no interest in the answer. Envoyer completes
 * the values with the identity given at construction, has GenererXml build the body, then starts
 * the thread and registers the service with the application.
 */
#include "assistance/service_rapport_erreur.h"

namespace orvane {

TServiceRapportErreur::TServiceRapportErreur(ISessionsClientsHttp* sessionsHttp,
                                             const TypeValeursRapportErreur& identite, TypeDelaisRapportErreur delais)
    : FSessionsHttp(sessionsHttp), FIdentite(identite), FDelais(delais) {}

void TServiceRapportErreur::Envoyer(const QString& url, const TypeValeursRapportErreur& valeursParam) {
  // Worked on a copy: the six fields below always come from FIdentite, whatever the caller put
  // there, while the client, machine and error fields remain the caller's.
  TypeValeursRapportErreur valeurs = valeursParam;
  valeurs.NomProduit = FIdentite.NomProduit;
  valeurs.NomComposant = FIdentite.NomComposant;
  valeurs.PaysDistrib = FIdentite.PaysDistrib;
  valeurs.Version = FIdentite.Version;
  valeurs.Plateforme = FIdentite.Plateforme;
  valeurs.AdresseErreur = FIdentite.AdresseErreur;
  auto* thread = new TThreadRequeteHttp(FSessionsHttp.get(), url, u"POST"_qs,
                                        u"Content-Type: application/xml; charset=\"utf-8\""_qs, GenererXml(valeurs),
                                        FDelais.Resolution, FDelais.Connexion, FDelais.Envoi, FDelais.Reception);
  SetThreadSecondaire(thread);
  thread->Start();
  AjouterAuxServicesApplication();
}

// Neither the answer nor a failure is used, and the exception is left as received.
void TServiceRapportErreur::TraiterReponseHttp(const QByteArray&, const QString&, TExceptionNonGeree&) {}

}  // namespace orvane
