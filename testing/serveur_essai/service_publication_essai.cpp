/*
 * Simulates a server's publication control: parameters can be edited while it is stopped, and
 * starting or stopping can be refused by script. TServicePublicationEssai holds the state and the
 * recorded calls, and TServicePublicationServeurEssai publishes it and links its calls to the
 * scenario's file. Setters note the call, check that the service is stopped, then store. Starting
 * and stopping first consume a queued refusal, if there is one, and change the active flag only
 * when none was raised.
 */
#include "testing/serveur_essai/service_publication_essai.h"

#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "console/services/erreur_activation_desactivation_serveur.h"
#include "foundation/base/exceptions.h"
#include "foundation/network/adresses_winsock.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"

#include <QJsonArray>

namespace orvane::test {

TServicePublicationEssai::TServicePublicationEssai() : TObjetInterfacable(true), parametres(ParametresParDefaut()) {}

TypeParametresPublication TServicePublicationEssai::ParametresParDefaut() {
  TypeParametresPublication p;
  p.ActiverUDP = true;
  p.ListeAdressesEcoutes = {u"127.0.0.1"_qs};
  p.PortUDP = 49300;
  p.AdresseGroupeMulticastIPV4 = u"239.192.0.48"_qs;
  p.PortTCP = 49200;
  return p;
}

// Keeps the call in memory before passing it to the optional observer, so an observer that looks
// at appels already finds it there.
void TServicePublicationEssai::Noter(const QJsonObject& appel) {
  appels.push_back(appel);
  if (surAppel) surAppel(appel);
}

// Consumes one refusal per call, in queue order: with two queued, the first two attempts fail and
// the third goes through. The callers depend on Relever not returning, since what follows Refuser
// records and applies a success.
void TServicePublicationEssai::Refuser(std::deque<std::unique_ptr<EExceptionSerialisable>>& refus, QJsonObject& appel) {
  if (refus.empty()) return;
  // Taken out of the queue before raising, so the next attempt does not meet the same refusal; the
  // local pointer owns the exception meanwhile.
  const std::unique_ptr<EExceptionSerialisable> suivant = std::move(refus.front());
  refus.pop_front();
  appel[u"resultat"_qs] = u"refus"_qs;
  appel[u"classe"_qs] = QString::fromLatin1(suivant->DescripteurClasseObjet().nom);
  Noter(appel);
  suivant->Relever();
}

void TServicePublicationEssai::VerifierModifiable() {
  // Setters call this after Noter and before any assignment, so an attempt made in service is
  // recorded yet leaves the parameters untouched.
  if (actif) throw EExceptionSerialisable(QString::fromUtf16(kRefusPublicationEnService));
}

TypeParametresPublication TServicePublicationEssai::GetParametresPublication() {
  Noter({{u"methode"_qs, u"GetParametresPublication"_qs}});
  return parametres;
}

void TServicePublicationEssai::SetActiverUDP(bool activer) {
  Noter({{u"methode"_qs, u"SetActiverUDP"_qs}, {u"activer"_qs, activer}});
  VerifierModifiable();
  parametres.ActiverUDP = activer;
}

void TServicePublicationEssai::SetPortUDP(uint16_t portUDP) {
  Noter({{u"methode"_qs, u"SetPortUDP"_qs}, {u"port"_qs, portUDP}});
  VerifierModifiable();
  parametres.PortUDP = portUDP;
}

void TServicePublicationEssai::SetAdresseGroupeMulticastIPV4(const QString& adresseParam) {
  Noter({{u"methode"_qs, u"SetAdresseGroupeMulticastIPV4"_qs}, {u"adresse"_qs, adresseParam}});
  VerifierModifiable();
  TypeAdresseWinsock adresse;
  // The colon test is separate from the parse: a text with a port after the address is refused
  // even if the parse accepts it. The stored group is not changed on refusal.
  if (!EssayerChaineEnAdresseWinsock(adresse, kFamilleIPv4, adresseParam) || adresseParam.contains(u':'))
    throw EExceptionSerialisable(QString::fromUtf16(kRefusGroupeMulticast).arg(adresseParam));
  parametres.AdresseGroupeMulticastIPV4 = NormaliserAdresseIPv4(adresseParam);
}

void TServicePublicationEssai::SetPortTCP(uint16_t portTCP) {
  Noter({{u"methode"_qs, u"SetPortTCP"_qs}, {u"port"_qs, portTCP}});
  VerifierModifiable();
  parametres.PortTCP = portTCP;
}

void TServicePublicationEssai::SetAdresseEcoute(const QString& adresseEcoute) {
  Noter({{u"methode"_qs, u"SetAdresseEcoute"_qs}, {u"adresse"_qs, adresseEcoute}});
  VerifierModifiable();
  // Stored as received, with no format check; the ListeAdressesEcoutes filled by the defaults is
  // left alone.
  parametres.AdresseEcoute = adresseEcoute;
}

void TServicePublicationEssai::Reserve6() { Noter({{u"methode"_qs, u"Reserve6"_qs}}); }

void TServicePublicationEssai::InitialiserParametres() {
  Noter({{u"methode"_qs, u"InitialiserParametres"_qs}});
  VerifierModifiable();
  // Replaces the whole record, so an AdresseEcoute set earlier is lost too.
  parametres = ParametresParDefaut();
}

void TServicePublicationEssai::MettreEnService(const TypeContexteActivation& contexte) {
  QJsonObject appel{{u"methode"_qs, u"MettreEnService"_qs},
                    {u"verifier_emplacement_base"_qs, contexte.VerifierEmplacementBase},
                    {u"verifier_archive_sauvegarde"_qs, contexte.VerifierArchiveSauvegarde}};
  // The request is passed by reference because Refuser completes it with the result and class
  // before noting it. One call thus gives one entry, either refused or accepted.
  Refuser(refusMiseEnService, appel);
  appel[u"resultat"_qs] = u"en_service"_qs;
  // Noted before the flag changes, so an observer called from here still sees the former state. A
  // start while already active is accepted again.
  Noter(appel);
  actif = true;
}

void TServicePublicationEssai::ArreterMiseEnService(const TypeContexteDesactivation& contexte) {
  QJsonObject appel{{u"methode"_qs, u"ArreterMiseEnService"_qs},
                    {u"motif"_qs, static_cast<int>(contexte.Motif)},
                    {u"verifier_clients"_qs, contexte.VerifierClients}};
  // Has its own queue, so refusals scripted for starting never affect stopping.
  Refuser(refusArret, appel);
  appel[u"resultat"_qs] = u"arrete"_qs;
  Noter(appel);
  actif = false;
}

TypeInfosEtatServeur TServicePublicationEssai::GetInfosEtatServeur() {
  Noter({{u"methode"_qs, u"GetInfosEtatServeur"_qs}});
  return TypeInfosEtatServeur{actif};
}

void TServicePublicationEssai::Reserve11() { Noter({{u"methode"_qs, u"Reserve11"_qs}}); }

TServicePublicationServeurEssai::TServicePublicationServeurEssai(TListeProxiesServicesInvocables* proxies,
                                                                 const TScenarioEssai& scenario)
    : TServiceInvocable(proxies),
      FEtat(Creer<TServicePublicationEssai>()),
      FAppels(std::make_shared<TFichierAppelsEssai>(scenario)) {
  // The callback shares ownership of the file instead of capturing this, so it remains usable if
  // the double outlives the service.
  FEtat->surAppel = [appels = FAppels](const QJsonObject& appel) { appels->Noter(appel); };
  FEtat->actif = scenario.publication.actif;
  // Scenario order becomes the order of refusal. An unknown class makes CreerRefusPublicationEssai
  // raise, which stops the construction at once rather than at the first start.
  for (const TRefusPublicationScenarioEssai& r : scenario.publication.refusMiseEnService)
    FEtat->refusMiseEnService.push_back(CreerRefusPublicationEssai(r));
  for (const TRefusPublicationScenarioEssai& r : scenario.publication.refusArret)
    FEtat->refusArret.push_back(CreerRefusPublicationEssai(r));
}

std::unique_ptr<EExceptionSerialisable> CreerRefusPublicationEssai(const TRefusPublicationScenarioEssai& refus) {
  for (const TDescripteurClasseException* descripteur : DescripteursErreursActivationServeur()) {
    if (refus.classe != QString::fromLatin1(descripteur->nom)) continue;
    std::unique_ptr<EExceptionSerialisable> e = descripteur->creer();
    // Refers to the object e owns, so the settings below end up in the exception returned. A
    // reference cast raises std::bad_cast if a listed class is not of this family.
    auto& erreur = dynamic_cast<EErreurActivationDesactivationServeur&>(*e);
    erreur.SetMessage(refus.message);
    erreur.FTitre = refus.titre;
    erreur.FRecuperable = refus.recuperable;
    // Pointer casts give nullptr for other classes, so the fields specific to one refusal are set
    // only where they exist; elsewhere the scenario's values for them are ignored.
    if (auto* emplacement = dynamic_cast<EErreurMiseEnServiceEmplacementBaseInaproprie*>(&erreur)) {
      emplacement->FNomBase = refus.nomBase;
      emplacement->FDisqueReseau = refus.disqueReseau;
    }
    if (auto* clients = dynamic_cast<EErreurArretMiseEnServiceClientsConnectes*>(&erreur)) {
      clients->FNomServeurDonnees = refus.nomServeurDonnees;
      clients->FDecompteSessions = refus.decompte;
    }
    return e;
  }
  throw Exception(u"Classe de refus inconnue : %1"_qs.arg(refus.classe));
}

void TServicePublicationServeurEssai::EnregistrerProxies() {
  const IPtr<IInfoServiceInvocable> description(
      Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IServiceASPublicationServeur>()));
  EnregistrerProxy(
      IPtr<IProxyServiceInvocable>(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false)).get());
}

bool TServicePublicationServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceASPublicationServeur>(this, iid, objet) ||
         TServiceInvocable::GetInterface(iid, objet);
}

TServicePublicationEssai* PublicationEssai(const TListeProxiesServicesInvocables& proxies) {
  IPtr<IServiceASPublicationServeur> service;
  if (!proxies.TryGetService(service)) return nullptr;
  auto* publie = dynamic_cast<TServicePublicationServeurEssai*>(service.get());
  // Null when the published service is of another class. The double is not owned by the caller and
  // must not be used once the service is gone.
  return publie ? &publie->Etat() : nullptr;
}

}  // namespace orvane::test
