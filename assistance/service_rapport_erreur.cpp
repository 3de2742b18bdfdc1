#include "assistance/service_rapport_erreur.h"

namespace orvane {

TServiceRapportErreur::TServiceRapportErreur(ISessionsClientsHttp* ASessionsHttp,
                                             const TypeValeursRapportErreur& AIdentite, TypeDelaisRapportErreur ADelais)
    : FSessionsHttp(ASessionsHttp), FIdentite(AIdentite), FDelais(ADelais) {}

void TServiceRapportErreur::Envoyer(const QString& AUrl, const TypeValeursRapportErreur& AValeurs) {
  TypeValeursRapportErreur valeurs = AValeurs;
  valeurs.NomProduit = FIdentite.NomProduit;
  valeurs.NomComposant = FIdentite.NomComposant;
  valeurs.PaysDistrib = FIdentite.PaysDistrib;
  valeurs.Version = FIdentite.Version;
  valeurs.Plateforme = FIdentite.Plateforme;
  valeurs.AdresseErreur = FIdentite.AdresseErreur;
  auto* thread = new TThreadRequeteHttp(FSessionsHttp.get(), AUrl, u"POST"_qs,
                                        u"Content-Type: application/xml; charset=\"utf-8\""_qs, GenererXml(valeurs),
                                        FDelais.Resolution, FDelais.Connexion, FDelais.Envoi, FDelais.Reception);
  SetThreadSecondaire(thread);
  thread->Start();
  AjouterAuxServicesApplication();
}

void TServiceRapportErreur::TraiterReponseHttp(const QByteArray&, const QString&, TExceptionNonGeree&) {}

}  // namespace orvane
