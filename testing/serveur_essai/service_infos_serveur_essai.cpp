/*
 * Publishes a scripted copy of a server's connected-user information and records what callers ask
 * of it. The constructor fills the double FEtat from the scenario; each served method then pairs
 * one line written through FAppels with one forwarded call to FEtat, which holds the rows and the
 * exclusive-mode flag. The line comes first, except where it must contain the values the double
 * returns. A test reaches the same double through the proxy list, so it sees the state that remote
 * calls changed.
 */
#include "testing/serveur_essai/service_infos_serveur_essai.h"

#include "foundation/base/exceptions.h"
#include "foundation/values/date_time.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QDateTime>
#include <QJsonArray>

namespace orvane::test {

namespace {

// Now as a local date-time.
double Maintenant() {
  // The clock gives milliseconds since 1970 in UTC; dividing by a day's milliseconds makes them a
  // fraction of days, so 43,200,000 ms adds 0.5 to DateTime1970 before the shift to local time.
  return UTCEnLocal(DateTime1970 + static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / MSecsPerDay);
}

// Looks the name up in the enum's type information, so the JSON lines carry names rather than
// numbers that would move if the enum were reordered.
template <class E>
QString NomValeur(E valeur) {
  return InfosTypeDe<E>()->NomValeur(static_cast<int64_t>(valeur));
}

}  // namespace

TServiceInfosServeurServeurEssai::TServiceInfosServeurServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                   const TScenarioEssai& scenario)
    : TServiceInvocable(proxies), FEtat(Creer<TServiceInfosServeurEssai>()), FAppels(scenario) {
  // Read once so that the generated rows and the scripted ones count back from the same instant.
  const double maintenant = Maintenant();
  FEtat->modeExclusif = scenario.serveurModeExclusif;
  FEtat->lignes = UtilisateursConnectesGeneresEssai(scenario.utilisateursConnectesGeneres, maintenant,
                                                    NomBaseServieScenarioEssai(scenario));
  for (const TUtilisateurConnecteScenarioEssai& u : scenario.utilisateursConnectes) {
    TypeAffUtilisateurConnecte ligne = u.ligne;
    // A negative age leaves the HeureConnexion already in the scenario's row; zero means connected
    // at creation, and 3600 gives 3600 / 86400, about 0.0417 day earlier.
    if (u.connecteDepuisSecondes >= 0)
      ligne.HeureConnexion = maintenant - static_cast<double>(u.connecteDepuisSecondes) / 86400.0;
    FEtat->lignes.push_back(ligne);
  }
}

void TServiceInfosServeurServeurEssai::GetInfosClientsConnectes(TypeFiltresAffSession filtresParam,
                                                                bool& serveurModeExclusif,
                                                                TAffUtilisateurConnecteDynArray& tableau) {
  QJsonArray filtres;
  // Only these two filters are looked for, so any other member of the set would reach the double
  // without appearing in the line.
  for (const TypeFiltreAffSession f :
       {TypeFiltreAffSession::FAS_ClientExecutable, TypeFiltreAffSession::FAS_ClientHttp})
    if (filtresParam.Contient(f)) filtres.append(NomValeur(f));
  // The count is of the rows held before the call is forwarded, whatever the filters are.
  FAppels.Noter({{u"methode"_qs, u"GetInfosClientsConnectes"_qs},
                 {u"filtres"_qs, filtres},
                 {u"lignes"_qs, static_cast<qint64>(FEtat->lignes.size())}});
  FEtat->GetInfosClientsConnectes(filtresParam, serveurModeExclusif, tableau);
}

void TServiceInfosServeurServeurEssai::DeconnecterClientConnecte(const TGUID& idSessionUtilisateur,
                                                                 TypeModeDeconnexionApplicatif mode) {
  // Noted before forwarding, so the request is on record even if the double raises.
  FAppels.Noter({{u"methode"_qs, u"DeconnecterClientConnecte"_qs},
                 {u"session"_qs, idSessionUtilisateur.ToString()},
                 {u"mode"_qs, NomValeur(mode)}});
  FEtat->DeconnecterClientConnecte(idSessionUtilisateur, mode);
}

void TServiceInfosServeurServeurEssai::DemanderInfosClients(const TypeSessionsClients& clientsSuspects) {
  QJsonArray clients;
  for (const TypeSessionClient& c : clientsSuspects)
    clients.append(QJsonObject{{u"session"_qs, c.IdSession.ToString()}, {u"poste"_qs, c.NomPoste}});
  FAppels.Noter({{u"methode"_qs, u"DemanderInfosClients"_qs}, {u"clients"_qs, clients}});
  FEtat->DemanderInfosClients(clientsSuspects);
}

void TServiceInfosServeurServeurEssai::NombreClientsConnectes(int32_t& nbClients, int32_t& nbRelais) {
  // The double runs first because the line reports the two counts it writes into the output
  // parameters.
  FEtat->NombreClientsConnectes(nbClients, nbRelais);
  FAppels.Noter({{u"methode"_qs, u"NombreClientsConnectes"_qs}, {u"clients"_qs, nbClients}, {u"relais"_qs, nbRelais}});
}

void TServiceInfosServeurServeurEssai::GetModeExclusifServeur(bool& serveurModeExclusif) {
  FEtat->GetModeExclusifServeur(serveurModeExclusif);
  FAppels.Noter({{u"methode"_qs, u"GetModeExclusifServeur"_qs}, {u"exclusif"_qs, serveurModeExclusif}});
}

void TServiceInfosServeurServeurEssai::SetNotifInfosClients(INotifInfosClients*) {
  throw Exception(u"SetNotifInfosClients n'est pas servi par le serveur d'essai."_qs);
}

void TServiceInfosServeurServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceInfosServeur>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

bool TServiceInfosServeurServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceInfosServeur>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

TServiceInfosServeurEssai* InfosServeurEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceInfosServeur> service;
  if (!proxies.TryGetService(service)) return nullptr;
  // The list may hold another implementation of the interface, for which the cast gives nullptr.
  // The pointer returned does not own the double: it stays valid only while something keeps the
  // service, and so its FEtat, alive.
  const auto* publie = dynamic_cast<TServiceInfosServeurServeurEssai*>(service.get());
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
