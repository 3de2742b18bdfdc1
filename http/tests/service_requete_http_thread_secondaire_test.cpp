#include "http/service_requete_http_thread_secondaire.h"

#include "foundation/network/exception_winhttp.h"
#include "http/sessions_clients_http.h"
#include "http/tests/thread_config_clients_http_essai.h"

namespace orvane {
namespace {

// Keeps what its handler received.
class TServiceEssai : public TServiceRequeteHttpThreadSecondaire {
 public:
  void Lancer(TThreadRequeteHttp* thread) {
    SetThreadSecondaire(thread);
    thread->Start();
  }
  int appels = 0;
  QByteArray corps;
  QString type;
  QString erreur;  // empty: no exception
  QString classe;

 protected:
  void TraiterReponseHttp(const QByteArray& reponse, const QString& typeMime, TExceptionNonGeree& exception) override {
    ++appels;
    corps = reponse;
    type = typeMime;
    if (exception) {
      erreur = exception->Message();
      classe = QString::fromLatin1(exception->ClassName());
    }
  }
};

using RequeteHttpThreadSecondaire = test::TThreadConfigClientsHttpEssai;

TEST_F(RequeteHttpThreadSecondaire, ReponsesTraiteesSurLeThreadPrincipal) {
  origine_.Route("/vide", {204, "No Content", {"Set-Cookie: s=1"}, {}});
  origine_.Route("/lent", {200, "OK", {}, "lent", 3000});
  const IPtr<ISessionsClientsHttp> pool(Creer<TSessionsClientsHttp>(thread_));
  const QString port = QString::number(origine_.Port());
  struct Cas {
    const char* nom;
    QString url;
    QString entetes;
    int32_t reception;
    QByteArray corps;
    QString type;
    QString erreur;  // empty: success; "*": the engine's exception
    QByteArray authorization;
  };
  const Cas cas[] = {
      {"204 sans corps", u"http://127.0.0.1:"_qs + port + u"/vide"_qs, {}, 30000, {}, {}, {}, {}},
      {"404",
       u"http://127.0.0.1:"_qs + port + u"/absent?x=1"_qs,
       u"X-Essai: 1"_qs,
       30000,
       "introuvable",
       {},
       u"Not Found"_qs,
       {}},
      {"délai dépassé", u"http://127.0.0.1:"_qs + port + u"/lent"_qs, {}, 300, {}, {}, u"*"_qs, {}},
      {"identifiants dans l'adresse",
       u"http://jean:s3cret@127.0.0.1:"_qs + port + u"/vide"_qs,
       {},
       30000,
       {},
       {},
       {},
       "Basic " + QByteArray("jean:s3cret").toBase64()},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const qsizetype avant = origine_.Requetes().size();
    const IPtr<TServiceEssai> service(Creer<TServiceEssai>());
    auto* thread = new TThreadRequeteHttp(pool.get(), c.url, u"GET"_qs, c.entetes, {}, 1000, 1000, 1000, c.reception);
    service->Lancer(thread);
    thread->WaitFor();
    service->Traiter();
    EXPECT_EQ(service->appels, 1);
    EXPECT_EQ(service->corps, c.corps);
    if (c.erreur == u"*"_qs)
      EXPECT_EQ(service->classe, u"EExceptionWinhttp"_qs) << service->erreur.toStdString();
    else
      EXPECT_EQ(service->erreur, c.erreur);
    const QList<test::TypeRequeteHttpEssai> recues = origine_.Requetes();
    ASSERT_EQ(recues.size(), avant + 1);
    EXPECT_EQ(recues.last().Entete("Authorization"), c.authorization);
    if (!c.entetes.isEmpty()) {
      EXPECT_EQ(recues.last().Entete("X-Essai"), "1");
    }
  }
}

}  // namespace
}  // namespace orvane
