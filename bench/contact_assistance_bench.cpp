// The support web service's client sending a request with one attachment of
// 100 MiB to an origin of the loopback (400 chunks of 256 KiB, each a PUT
// answered "206" but the last, then the JSON post), against libcurl doing
// the same exchanges with one easy handle on one kept connection: each
// chunk read from the same stream and put with the same headers (its
// range, the cookie of the previous answer), the last answer's JSON read,
// then the same JSON posted and its answer read. What the request engine,
// its transfer thread and the client's own handling cost over libcurl;
// the ratio should stay below 1.25.
#include "assistance/gestion_contact_assistance.h"
#include "bench/paire.h"
#include "application/parametres/options_orvane.h"
#include "foundation/systeme/attente_bloquante.h"
#include "testing/serveur_http_essai.h"
#include "testing/sessions_clients_http_essai.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <curl/curl.h>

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

// One easy handle kept across the exchanges, as a client of the service
// written over libcurl would hold it: its answers' status, cookie and body.
class TClientCurl {
 public:
  explicit TClientCurl(const QByteArray& url) : FUrl(url), FEasy(curl_easy_init()) {
    curl_easy_setopt(FEasy, CURLOPT_PROXY, "");
    curl_easy_setopt(FEasy, CURLOPT_HEADERFUNCTION, &TClientCurl::Entete);
    curl_easy_setopt(FEasy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(FEasy, CURLOPT_WRITEFUNCTION, &TClientCurl::Corps);
    curl_easy_setopt(FEasy, CURLOPT_WRITEDATA, this);
  }
  ~TClientCurl() { curl_easy_cleanup(FEasy); }
  TClientCurl(const TClientCurl&) = delete;
  TClientCurl& operator=(const TClientCurl&) = delete;

  // The status; the body and the cookie set are kept.
  long Echanger(const char* verbe, const char* chemin, const QByteArray& corps, const QList<QByteArray>& entetesParam) {
    FCorps.clear();
    curl_slist* entetes = curl_slist_append(nullptr, "Expect:");
    for (const QByteArray& e : entetesParam) entetes = curl_slist_append(entetes, e.constData());
    if (!FCookie.isEmpty()) entetes = curl_slist_append(entetes, ("Cookie: " + FCookie).constData());
    const QByteArray url = FUrl + chemin;
    curl_easy_setopt(FEasy, CURLOPT_URL, url.constData());
    curl_easy_setopt(FEasy, CURLOPT_CUSTOMREQUEST, verbe);
    curl_easy_setopt(FEasy, CURLOPT_POSTFIELDS, corps.constData());
    curl_easy_setopt(FEasy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corps.size()));
    curl_easy_setopt(FEasy, CURLOPT_HTTPHEADER, entetes);
    long statut = 0;
    if (curl_easy_perform(FEasy) == CURLE_OK) curl_easy_getinfo(FEasy, CURLINFO_RESPONSE_CODE, &statut);
    curl_slist_free_all(entetes);
    return statut;
  }
  const QByteArray& Reponse() const { return FCorps; }

 private:
  static size_t Entete(char* donnees, size_t taille, size_t nombre, void* utilisateur) {
    const QByteArray ligne = QByteArray(donnees, qsizetype(taille * nombre)).trimmed();
    if (ligne.startsWith("Set-Cookie:")) static_cast<TClientCurl*>(utilisateur)->FCookie = ligne.mid(11).trimmed();
    return taille * nombre;
  }
  static size_t Corps(char* donnees, size_t taille, size_t nombre, void* utilisateur) {
    static_cast<TClientCurl*>(utilisateur)->FCorps.append(donnees, qsizetype(taille * nombre));
    return taille * nombre;
  }

  QByteArray FUrl;
  CURL* FEasy;
  QByteArray FCookie;
  QByteArray FCorps;
};

constexpr qsizetype kMorceau = TGestionContactAssistance::kTailleMorceau;

// The same request sent by libcurl: the chunks of the stream, then the post
// naming the stored file; false when the service refuses either.
bool EnvoyerAvecCurl(TClientCurl& client, QIODevice& flux, const QByteArray& cleApi) {
  const qint64 taille = flux.size();
  QJsonObject stocke;
  for (qint64 position = 0; position < taille;) {
    const QByteArray morceau = flux.read(kMorceau);
    if (morceau.isEmpty()) return false;
    QList<QByteArray> entetes{"Content-Type: application/octet-stream", "Api-Key: " + cleApi,
                              "X-Upload-Content-Name: base.zip"};
    if (morceau.size() != taille)
      entetes.append("Content-Range: bytes " + QByteArray::number(position) + '-' +
                     QByteArray::number(position + morceau.size() - 1) + '/' + QByteArray::number(taille));
    const long statut = client.Echanger("PUT", "Upload", morceau, entetes);
    position += morceau.size();
    if (statut == 206) continue;
    stocke = QJsonDocument::fromJson(client.Reponse()).object();
    if (statut != 200 || stocke.value(u"Statut"_qs).toInt(-1) != 0 || stocke.value(u"UploadStatus"_qs).toInt(-1) != 0)
      return false;
  }
  QJsonObject mail;
  for (const QString& cle :
       {u"AdresseExpediteur"_qs, u"AdresseDestinataire"_qs, u"ClientId"_qs, u"NomProduit"_qs, u"Sujet"_qs, u"Corps"_qs})
    mail.insert(cle, QString());
  mail.insert(u"PiecesJointes"_qs,
              QJsonArray{QJsonObject{{u"Nom"_qs, stocke.value(u"NomFichier"_qs)},
                                     {u"Identifiant"_qs, stocke.value(u"IdentifiantFichier"_qs)}}});
  const long statut = client.Echanger("POST", "Mail", QJsonDocument(mail).toJson(QJsonDocument::Compact),
                                      {"Content-Type: application/json; charset=utf-8", "Api-Key: " + cleApi});
  return statut == 200 && QJsonDocument::fromJson(client.Reponse()).object().value(u"Statut"_qs).toInt(-1) == 0;
}

void PieceJointe100Mio(benchmark::State& etat) {
  const QByteArray octets(qsizetype{100} << 20, 'b');
  test::TEcouteEssai origine(Servir);
  IPtr<IAttente> attente(new TAttenteBloquante(false));
  const IPtr<TSessionsBench> sessions(new TSessionsBench());
  TGestionContactAssistance contact(sessions.get(), attente.get(),
                                    u"http://127.0.0.1:%1/assistance/v1/"_qs.arg(origine.Port()));
  TClientCurl curl("http://127.0.0.1:" + QByteArray::number(origine.Port()) + "/assistance/v1/");
  const QByteArray cleApi = OptionsCommunProduits().CourrierAssistance.cleapi.toUtf8();

  const auto flux = [&](QBuffer& flux) {
    flux.setData(octets);
    flux.open(QIODevice::ReadOnly);
  };
  bench::MesurerPaire(
      etat,
      [&](bench::TChrono& chrono) {
        QBuffer pieceJointe;
        flux(pieceJointe);
        chrono.Mesurer([&] {
          TMailAssistance mail;
          mail.AjouterFlux(u"base.zip"_qs, pieceJointe);
          const IPtr<IResultat> r = contact.EnvoyerAttente(mail);
          if (r->EstErreur() || !r->GetTexte().endsWith(u"succès."_qs)) etat.SkipWithError("demande refusée");
        });
      },
      [&](bench::TChrono& chrono) {
        QBuffer pieceJointe;
        flux(pieceJointe);
        chrono.Mesurer([&] {
          if (!EnvoyerAvecCurl(curl, pieceJointe, cleApi)) etat.SkipWithError("demande refusée par libcurl");
        });
      });
}
BENCHMARK(PieceJointe100Mio)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
