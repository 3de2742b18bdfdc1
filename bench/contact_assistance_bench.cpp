// The support web service's client sending a request with one attachment of
// 100 MiB to an origin of the loopback (400 chunks of 256 KiB, each a PUT
// answered "206" but the last, then the JSON post), against one PUT of the
// same bytes through the same HTTP engine. What the chunking, the request
// per chunk and the copy of the attachment cost; the ratio should stay
// below 1.25 (a throughput of at least 0.8 times the single PUT).
#include "assistance/gestion_contact_assistance.h"
#include "bench/paire.h"
#include "foundation/network/requete_http.h"
#include "foundation/systeme/attente_bloquante.h"
#include "testing/serveur_http_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

// One session for every request, no proxy.
class TSessionsBench : public test::TSessionsClientsHttpEssai {
 public:
  TSessionClientsHttp* GetSession() override { return &session_; }

 private:
  TSessionClientsHttp session_{{u"bench"_qs, {}, false, false, false}};
};

// Reads every request without keeping it: "206" to a chunk that is not
// the last, the service's acceptance otherwise.
void Servir(int socket, const std::atomic<bool>& arret) {
  test::TCanalEssai canal(socket, arret);
  QByteArray reste;
  test::TypeRequeteHttpEssai requete;
  while (!arret && test::LireRequeteEssai(canal, reste, requete)) {
    const QByteArray plage = requete.Entete("Content-Range");
    const qsizetype barre = plage.indexOf('/');
    const qsizetype tiret = plage.indexOf('-');
    const bool partiel = !plage.isEmpty() &&
                         plage.mid(tiret + 1, barre - tiret - 1).toLongLong() + 1 < plage.mid(barre + 1).toLongLong();
    const QByteArray corps =
        requete.Verbe() == "POST"
            ? QByteArray(R"({"Statut":0})")
            : QByteArray(R"({"Statut":0,"UploadStatus":0,"NomFichier":"b","IdentifiantFichier":"i"})");
    const QByteArray reponse =
        partiel ? QByteArray("HTTP/1.1 206 Partial Content\r\nSet-Cookie: s=1\r\nContent-Length: 0\r\n\r\n")
                : "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corps.size()) + "\r\n\r\n" + corps;
    if (!canal.Ecrire(reponse)) return;
  }
}

void PieceJointe100Mio(benchmark::State& etat) {
  const QByteArray octets(qsizetype{100} << 20, 'b');
  test::TEcouteEssai origine(Servir);
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  const IPtr<TSessionsBench> sessions(new TSessionsBench());
  TGestionContactAssistance contact(sessions.get(), attente.get(),
                                    u"http://127.0.0.1:%1/assistance/v1/"_qs.arg(origine.Port()));
  TClientHttp client(sessions->GetSession(), u"127.0.0.1"_qs, origine.Port());

  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        QBuffer flux;
        flux.setData(octets);
        flux.open(QIODevice::ReadOnly);
        chrono.Mesurer([&] {
          TMailAssistance mail;
          mail.AjouterFlux(u"base.zip"_qs, flux);
          const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
          if (r->EstErreur() || !r->GetTexte().endsWith(u"succès."_qs)) etat.SkipWithError("demande refusée");
        });
      },
      [&] {
        TRequeteHttp r(&client, attente.get(), u"PUT"_qs, u"/assistance/v1/Upload"_qs, false, false, u"HTTP/1.1"_qs);
        r.Executer(octets, u"Content-Type: application/octet-stream\r\n"_qs);
        if (r.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE) != u"200"_qs) etat.SkipWithError("PUT refusé");
      });
}
BENCHMARK(PieceJointe100Mio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
