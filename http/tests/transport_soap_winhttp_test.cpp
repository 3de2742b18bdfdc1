#include "http/transport_soap_winhttp.h"

#include "foundation/systeme/attente_bloquante.h"
#include "testing/serveur_http_essai.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace orvane {
namespace {

using test::TServeurHttpEssai;

// Marks what it rewrites.
class TPatcheurEssai : public TObjetInterfacable, public IPatcheurAppelSoap {
 public:
  TPatcheurEssai() : TObjetInterfacable(true) {}
  QByteArray PatcherRequete(const QByteArray& requete) override { return requete + "<!--requete-->"; }
  QByteArray PatcherReponse(const QByteArray& reponse) override {
    ++reponses;
    return "patchee:" + reponse;
  }
  QString PatcherSoapAction(const QString& soapAction) override { return soapAction + u"Patchee"_qs; }
  int reponses = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IPatcheurAppelSoap>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

QByteArray Faute(const char16_t* espace) {
  return "<e:Envelope xmlns:e=\"" + QString::fromUtf16(espace).toUtf8() +
         "\"><e:Body><e:Fault><faultstring>non</faultstring></e:Fault></e:Body></e:Envelope>";
}

class TransportSoapWinHTTP : public ::testing::Test {
 protected:
  IPtr<INoeudWebSoap> Noeud(uint32_t options, IPatcheurAppelSoap* patcheur = nullptr) {
    IPtr<INoeudWebSoap> noeud;
    TFabriqueInvocateursSoapWinHttp::Creer(
        INoeudWebSoap::IID, u"http://127.0.0.1:%1/service?wsdl=0"_qs.arg(origine_.Port()), &session_, attente_.get(),
        {}, u"X-Essai: 1"_qs, options, nullptr, true, patcheur, reinterpret_cast<void**>(&noeud));
    return noeud;
  }
  QByteArray Appeler(INoeudWebSoap* noeud, const QString& action, const QString& enveloppe = u"<env/>"_qs) {
    noeud->AvantExecution(action);
    QBuffer reponse;
    reponse.open(QIODevice::WriteOnly);
    noeud->Executer(enveloppe, &reponse);
    return reponse.data();
  }

  TServeurHttpEssai origine_;
  TSessionClientsHttp session_{{u"Essai/1.0"_qs, {}, false, false, false}};
  const IPtr<IAttente> attente_{new TAttenteBloquante(false)};
};

// The content type and SOAPAction lines of both versions.
TEST_F(TransportSoapWinHTTP, EntetesDesDeuxVersions) {
  origine_.Route("/service", {200, "OK", {"Content-Type: text/xml"}, "<ok/>"});
  struct Cas {
    const char* nom;
    uint32_t options;
    QString action;
    QByteArray typeMime;
    bool avecSoapAction;
    QByteArray soapAction;
  };
  const Cas cas[] = {
      {"1.1", 0, u"urn:Service#Lire"_qs, "text/xml; charset=utf-8", true, "\"urn:Service#Lire\""},
      {"1.1 sans action", 0, {}, "text/xml; charset=utf-8", true, ""},
      {"1.1 action vide entre guillemets", 0, u"\"\""_qs, "text/xml; charset=utf-8", true, "\"\""},
      {"1.2",
       wnoSoap12,
       u"urn:Service#Lire"_qs,
       "application/soap+xml; charset=utf-8;action=\"urn:Service#Lire\"",
       false,
       {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const IPtr<INoeudWebSoap> noeud = Noeud(c.options);
    EXPECT_EQ(Appeler(noeud.get(), c.action, u"<env>é</env>"_qs), "<ok/>");
    const test::TypeRequeteHttpEssai r = origine_.Requetes().last();
    EXPECT_EQ(r.ligne, "POST /service?wsdl=0 HTTP/1.1");
    EXPECT_EQ(r.Entete("Content-Type"), c.typeMime);
    EXPECT_EQ(r.AEntete("SOAPAction"), c.avecSoapAction);
    EXPECT_EQ(r.Entete("SOAPAction"), c.soapAction);
    EXPECT_EQ(r.Entete("X-Essai"), "1");
    EXPECT_EQ(r.corps, QString(u"<env>é</env>"_qs).toUtf8());
  }
}

// Error replies: a fault of the version goes back as a response, anything
// else raises with the status and the body decoded.
TEST_F(TransportSoapWinHTTP, FautesEtErreurs) {
  struct Cas {
    const char* nom;
    uint32_t options;
    test::TypeRouteHttpEssai route;
    bool exception;
    QString message;
  };
  const Cas cas[] = {
      {"faute 1.1", 0, {500, "Internal Server Error", {"Content-Type: text/xml"}, Faute(kEspaceNomsSoap11)}, false, {}},
      {"faute 1.2",
       wnoSoap12,
       {500, "Err", {"Content-Type: application/soap+xml"}, Faute(kEspaceNomsSoap12)},
       false,
       {}},
      {"faute d'une autre version",
       0,
       {500, "Err", {"Content-Type: text/xml"}, Faute(kEspaceNomsSoap12)},
       true,
       QString::fromUtf8(Faute(kEspaceNomsSoap12))},
      {"page HTML",
       0,
       {500, "Err", {"Content-Type: text/html; charset=iso-8859-1"}, "<p>d\xe9j\xe0</p>"},
       true,
       u"<p>déjà</p>"_qs},
      {"XML illisible", 0, {503, "Err", {"Content-Type: text/xml"}, "<Fault"}, true, u"<Fault"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    origine_.Route("/service", c.route);
    const IPtr<INoeudWebSoap> noeud = Noeud(c.options);
    try {
      EXPECT_EQ(Appeler(noeud.get(), u"a"_qs), c.route.corps);
      EXPECT_FALSE(c.exception);
    } catch (const EExceptionSoapWinhttp& e) {
      EXPECT_TRUE(c.exception);
      EXPECT_EQ(e.FCodeHttp, c.route.statut);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

// The patcher rewrites the request, the action and a response that is not empty.
TEST_F(TransportSoapWinHTTP, PatcheurEtFlux) {
  const IPtr<TPatcheurEssai> patcheur(Creer<TPatcheurEssai>());
  const IPtr<INoeudWebSoap> noeud = Noeud(0, patcheur.get());
  origine_.Route("/service", {200, "OK", {}, "<ok/>"});
  EXPECT_EQ(Appeler(noeud.get(), u"urn:a"_qs), "patchee:<ok/>");
  EXPECT_EQ(origine_.Requetes().last().Entete("SOAPAction"), "\"urn:aPatchee\"");
  EXPECT_EQ(origine_.Requetes().last().corps, "<env/><!--requete-->");
  origine_.Route("/service", {200, "OK", {}, {}});
  QBuffer requete;
  requete.setData("<flux/>");
  requete.open(QIODevice::ReadOnly);
  requete.read(3);
  EXPECT_TRUE(noeud->ExecuterFluxEnMemoire(&requete).isEmpty());
  EXPECT_EQ(origine_.Requetes().last().corps, "<flux/><!--requete-->");
  EXPECT_EQ(patcheur->reponses, 1);

  void* autre = nullptr;
  EXPECT_THROW(TFabriqueInvocateursSoapWinHttp::Creer(IPatcheurAppelSoap::IID, u"http://127.0.0.1:1/"_qs, &session_,
                                                      attente_.get(), {}, {}, 0, nullptr, false, nullptr, &autre),
               EIntfCastError);
  EXPECT_EQ(autre, nullptr);
}

}  // namespace
}  // namespace orvane
