// A refresh of the connected-users list against the test server's program,
// with 1,000, 10,000 and 50,000 rows in its scenario: the call, the rows'
// transport and deserialisation, the tree and the sort of the display
// table, paired with std::sort of the same rows in memory by the same keys
// (workstation, user, then the connection time in reverse).
#include "bench/application.h"
#include "bench/paire.h"
#include "bench/programme_serveur_essai.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/attente_application.h"
#include "foundation/text/comparaisons.h"
#include "pages/publication/affichage_liste_utilisateur_connecte.h"
#include "testing/serveur_essai/client_serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"
#include "testing/services_serveur_administre_essai.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace orvane::bench {
namespace {

constexpr int kDelai = 60000;
// One fixed instant serves both the table's clock and the rows generated in memory, so neither
// follows the time of the run.
constexpr double kMaintenant = 46370.5;

void BM_ActualisationContreTri(benchmark::State& etat) {
  Application();
  test::DeclarerMetaInfosServeurEssai();
  const int32_t lignes = static_cast<int32_t>(etat.range(0));
  // Declared before the server and the client, which receive it as a bare pointer, and so released
  // after them.
  IPtr<TAttenteApplicationSansFenetre> attente(Creer<TAttenteApplicationSansFenetre>());
  const QString chemin = ProgrammeServeurEssai();
  // A missing program skips this bench with a message and lets the others run.
  if (chemin.isEmpty() || !QFileInfo(chemin).isExecutable()) {
    etat.SkipWithError("serveur_essai introuvable : donner son chemin dans OV_SERVEUR_ESSAI");
    return;
  }
  // The row count is written into the JSON: for 1,000 rows the text ends with
  // "utilisateurs_connectes_generes": 1000}.
  const QByteArray scenario =
      R"({"services": ["infos_serveur"], "utilisateurs_connectes_generes": )" + QByteArray::number(lignes) + "}";
  test::TServeurEssaiPourTest serveur(test::TypeLancementServeurEssai::Programme, attente.get(), chemin);
  test::TClientServeurEssai client(attente.get(), kDelai);
  QString erreur;
  // The connection is tried only once the server has started; both steps share erreur for their
  // message.
  if (!serveur.Demarrer(scenario, erreur) || !client.Connecter(serveur.Socket(), test::kProtocoleFluxEssai, erreur)) {
    etat.SkipWithError(erreur.toStdString().c_str());
    return;
  }
  // Made after the early returns, which thus have nothing to free; from here on, a failure goes
  // through the catch and reaches Free.
  auto* table = Creer<TAffichageListeUtilisateurConnecte>();
  table->Horloge = [] { return kMaintenant; };
  // The same keys as the reference sort below: change one with the other, or the two sides no
  // longer do the same ordering.
  table->SetColonnesTri({TypeColonneUtilisateurConnecte::TCUC_Poste, TypeColonneUtilisateurConnecte::TCUC_NomUtil});
  try {
    client.RecupererProxies();
    serveur.ArmerSecret(client);
    const IPtr<IServiceInfosServeur> service = client.Proxies().GetService<IServiceInfosServeur>();
    const TAffUtilisateurConnecteDynArray memoire = test::UtilisateursConnectesGeneresEssai(lignes, kMaintenant);
    MesurerPaire(
        etat,
        [&] {
          table->Remplir(service.get());
          // An empty list would pass for a very fast refresh; raising turns it into a skipped
          // bench.
          if (table->NombreArticles() == 0) throw Exception(u"aucune ligne reçue"_qs);
        },
        [&](TChrono& chrono) {
          // The copy is taken outside the measure, so each run sorts the generated order and not
          // an already sorted array.
          TAffUtilisateurConnecteDynArray copie = memoire;
          chrono.Mesurer([&] {
            std::sort(copie.begin(), copie.end(),
                      [](const TypeAffUtilisateurConnecte& a, const TypeAffUtilisateurConnecte& b) {
                        // The first comparison to return true decides by the sign of r. When
                        // workstation and user are both equal, the later connection comes first:
                        // 46370.4 before 46370.2.
                        int32_t r = 0;
                        if (ComparerChainesSansCasse(a.Poste, b.Poste, r) ||
                            ComparerChainesSansCasse(a.StrIdentite, b.StrIdentite, r))
                          return r < 0;
                        return a.HeureConnexion > b.HeureConnexion;
                      });
          });
          benchmark::DoNotOptimize(copie.data());
        });
  } catch (const Exception& e) {
    etat.SkipWithError(e.Message().toStdString().c_str());
  }
  table->Free();
}
// Measured in real time because the refresh waits for another process, whose work does not count
// in this one's CPU time.
BENCHMARK(BM_ActualisationContreTri)->Arg(1000)->Arg(10000)->Arg(50000)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orvane::bench
