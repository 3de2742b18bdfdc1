// An echo call with a 1 KiB string through a generic proxy, its invoker and
// the serving proxy of the service, beside the same values written and read
// by hand with the binary formatter: the request (the string), the reply
// (the string again), each written by one side and read by the other. The
// difference is what the descriptions, containers and generated dispatch
// cost per call. Then the same call between two connected interlocutors of
// the process, through an invoker of the interlocutors' own factory (request
// and answer bodies, exchange numbers, the pending answer and the wait),
// measured side by side with the hand-written values (bench/paire.h).
#include "bench/application.h"
#include "bench/paire.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "testing/contrats/essai_proxies_contrat.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstdlib>

namespace orvane::bench {
namespace {

const QString& Texte1Kio() {
  static const QString texte(1024, u'é');
  return texte;
}

class TServiceEcho : public TObjetInterfacable, public IEssaiProxies {
 public:
  TServiceEcho() : TObjetInterfacable(true) {}
  QString Echo(const QString& texte) override { return texte; }
  void Vide() override {}
  double Calculer(int32_t, double) override { return 0; }
  void Lire(QString&, TPoint&) override {}
  void Modifier(int32_t&, QString&) override {}
  TPoint Deplacer(const TPoint& point) override { return point; }
  TEntiers Longueurs(const TPoints&) override { return {}; }
  int32_t Additionner(std::span<const int32_t>) override { return 0; }
  IPtr<IEssaiAncetre> Relayer(IEssaiAncetre*) override { return nullptr; }
  void Rappeler(IEssaiRappel*, int32_t) override {}
  int64_t Decaler(int64_t echeance) override { return echeance; }
  void Echouer(const QString&) override {}
  void Attendre() override {}
  void Proteger() override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IEssaiProxies>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Hands the request straight to the serving proxy, as the link would.
class TInvocateurDirect : public TObjetInterfacable, public IInvocateurService {
 public:
  explicit TInvocateurDirect(IProxyServiceInvocable* servant) : TObjetInterfacable(true), servant_(servant) {}
  int32_t GetTypeDeClient() override { return 128; }
  bool GetIndicateurCreation() override { return false; }
  IPtr<IInterface> GetContexteSerialisation() override { return nullptr; }
  void Invoquer(QByteArray& resultat, const TGUID&, int32_t indiceMethode, QByteArray& parametres,
                int32_t autorisations, bool) override {
    resultat = servant_->Executer(indiceMethode, nullptr, parametres, autorisations);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IInvocateurService>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IProxyServiceInvocable> servant_;
};

void BM_EchoProxyGenerique(benchmark::State& etat) {
  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosFormats();
  DeclarerMetaInfosProxiesServicesInvocables();
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiProxies>()));
  IPtr<IProxyServiceInvocable> servant(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  IPtr<IEssaiProxies> service(Creer<TServiceEcho>());
  servant->SetObjetService(service.get());
  IPtr<IProxyServiceInvocable> appelant(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
  appelant->SetInvocateur(IPtr<IInvocateurService>(Creer<TInvocateurDirect>(servant.get())).get());
  const IPtr<IEssaiProxies> proxy = Interroger<IEssaiProxies>(appelant);
  if (proxy->Echo(Texte1Kio()) != Texte1Kio()) std::abort();
  for (auto _ : etat) benchmark::DoNotOptimize(proxy->Echo(Texte1Kio()));
}
BENCHMARK(BM_EchoProxyGenerique);

// One side writes the string into a new byte array, the other reads it back.
QString Traverser(const QString& texte) {
  QByteArray octets;
  {
    QBuffer flux(&octets);
    flux.open(QIODevice::WriteOnly);
    IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
    f->EcrireChaine(texte);
  }
  QBuffer flux(&octets);
  flux.open(QIODevice::ReadOnly);
  IPtr<IFormatter> f = Creer<TBinaryFormatter>(&flux);
  return f->LireChaine();
}

void BM_EchoFormateurAMain(benchmark::State& etat) {
  if (Traverser(Traverser(Texte1Kio())) != Texte1Kio()) std::abort();
  for (auto _ : etat) benchmark::DoNotOptimize(Traverser(Traverser(Texte1Kio())));
}
BENCHMARK(BM_EchoFormateurAMain);

// A serves nothing and calls; B serves the echo from its list of proxies.
void BM_EchoDeuxInterlocuteursContreFormateur(benchmark::State& etat) {
  Application();
  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosFormats();
  DeclarerMetaInfosExceptionsSerialisables();
  DeclarerMetaInfosProxiesServicesInvocables();
  DeclarerMetaInfosInterlocuteur();
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), nullptr));
  IPtr<TInterlocuteur> a(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false));
  IPtr<TInterlocuteur> b(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false));
  ConnecterInterlocuteurs(a.get(), b.get());
  IPtr<IInfoServiceInvocable> description(Creer<TInfoServiceInvocableAuto>(InfosInterfaceDe<IEssaiProxies>()));
  {
    IPtr<IProxyServiceInvocable> servant(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    servant->SetObjetService(IPtr<IEssaiProxies>(Creer<TServiceEcho>()).get());
    b->GetListeProxies()->AjouterProxy(servant.get());
    IPtr<IProxyServiceInvocable> appelant(Creer<TProxyGeneriqueServiceInvocable>(description.get(), -1, false));
    appelant->SetInvocateur(fabrique->CreerInvocateur(a.get(), b->GetIdentifiant(), 0, 0).get());
    const IPtr<IEssaiProxies> proxy = Interroger<IEssaiProxies>(appelant);
    if (proxy->Echo(Texte1Kio()) != Texte1Kio()) std::abort();
    MesurerPaire(
        etat, [&] { benchmark::DoNotOptimize(proxy->Echo(Texte1Kio())); },
        [] { benchmark::DoNotOptimize(Traverser(Traverser(Texte1Kio()))); });
    if (!a->GetGestionnaireReponses()->EstVide()) etat.SkipWithError("réponses en attente");
  }
  b->GetListeProxies()->Vider();
  a->SetConnecte(false);
  b->SetConnecte(false);
}
BENCHMARK(BM_EchoDeuxInterlocuteursContreFormateur);

}  // namespace
}  // namespace orvane::bench
