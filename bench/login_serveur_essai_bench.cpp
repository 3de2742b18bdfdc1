// Logins per second against the test server's program, with 1, 100 and
// 10,000 users in its scenario (the server finds the user by the first
// enciphered block, the others listed before it), paired with the round trip of
// one call of its echo service on the same connection. The login is the
// console's (testing/serveur_essai/login_essai.h): four calls under the
// link's fixed key, the key computations on both sides, a new session and
// secret each time.
#include "bench/application.h"
#include "bench/paire.h"
#include "bench/programme_serveur_essai.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "sessions/donnees_annexes_session.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/login_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

namespace orvane::bench {
namespace {

// Every start, connection and call is bounded by this delay (milliseconds).
constexpr int kDelai = 10000;

void BM_LoginContreEcho(benchmark::State& etat) {
  Application();
  test::DeclarerMetaInfosServeurEssai();
  const int64_t utilisateurs = etat.range(0);
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString chemin = ProgrammeServeurEssai();
  if (chemin.isEmpty() || !QFileInfo(chemin).isExecutable()) {
    etat.SkipWithError("serveur_essai introuvable : donner son chemin dans OV_SERVEUR_ESSAI");
    return;
  }
  const QString motDePasse = u"Mot-de-passe-1"_qs;
  const QByteArray scenario = R"({"services": ["authentification"], "authentification": {"utilisateurs_fictifs": )" +
                              QByteArray::number(utilisateurs - 1) + R"(, "utilisateurs": [)" +
                              test::UtilisateurJsonEssai(u"admin"_qs, motDePasse, 1) + "]}}";
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::Programme, attente.get(), chemin);
  test::TClientServeurEssai client(attente.get(), kDelai);
  QString erreur;
  if (!serveur.Demarrer(scenario, erreur) || !client.Connecter(serveur.Socket(), test::kProtocoleFluxEssai, erreur)) {
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  try {
    // As a server model: the token memory in the image's context, whose
    // services are then fetched (with the server's annex-data managers).
    const IPtr<IInterlocuteur> image = client.Interlocuteur()->GetInterlocuteursConnectes().front();
    const IPtr<TMemorisationJetonLogin> memoire(Creer<TMemorisationJetonLogin>());
    image->SetSourceContexteSerialisation(
        IPtr<IContexteSerialisation>(Creer<TContexteSerialisationMemorisationJeton>(memoire.get())).get());
    image->InitialiserServices(nullptr);
    const IPtr<IServiceASAuthentification> service = image->GetListeProxies()->GetService<IServiceASAuthentification>();
    const IPtr<IEchoEssai> echo = image->GetListeProxies()->GetService<IEchoEssai>();
    const QString texte = u"écho"_qs;
    if (!service || !echo || echo->Echo(texte) != texte) throw Exception(u"services absents"_qs);
    MesurerPaire(
        etat, [&] { benchmark::DoNotOptimize(test::LoguerEssai(*service, image.get(), u"admin"_qs, motDePasse)); },
        [&] { benchmark::DoNotOptimize(echo->Echo(texte)); });
  } catch (const Exception& e) {
    etat.SkipWithError(e.Message().toStdString().c_str());
    return;
  }
  etat.counters["logins_par_seconde"] =
      benchmark::Counter(1e9 / (etat.counters["propre_ns"].value), benchmark::Counter::kDefaults);
}
BENCHMARK(BM_LoginContreEcho)->Arg(1)->Arg(100)->Arg(10000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
