// The server's interlocutor and its services, reached as the console
// reaches a data server.
#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/canaux/connecteur_service_communication.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/intermediaire_service_communication.h"
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"
#include "communication/interlocuteurs/messages_interlocuteur.h"
#include "communication/canaux/point_dattache_client_socket.h"
#include "communication/interlocuteurs/service_invocable.h"
#include "foundation/base/fabrique_guid.h"
#include "foundation/base/format.h"
#include "testing/service_communication_essai.h"
#include "platform/reseau/sockets.h"
#include "testing/racines_temporaires_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"
#include "testing/serveur_essai/serveur_essai.h"
#include "testing/serveur_essai/serveur_essai_pour_test.h"
#include "testing/serveur_essai/sonde_serveur_essai.h"

#include <gtest/gtest.h>

#include <QFile>

#include <memory>
#include <vector>

namespace orvane::test {
namespace {

class InterlocuteurServeurEssaiTest : public ServiceEssai {
 protected:
  void SetUp() override { DeclarerMetaInfosServeurEssai(); }

  // A server on a socket and on a free TCP port; with its interlocutor unless told.
  std::unique_ptr<TServeurEssai> Demarrer(bool interlocuteur = true) {
    TOptionsServeurEssai options;
    options.port = 0;
    auto serveur = std::make_unique<TServeurEssai>(std::move(options), attente.get());
    if (interlocuteur) serveur->CreerInterlocuteur();
    QString erreur;
    EXPECT_EQ(serveur->Demarrer(erreur), 0) << erreur.toStdString();
    return serveur;
  }

  TRacinesTemporaires racines;
};

TEST_F(InterlocuteurServeurEssaiTest, AClientInterlocutorFetchesTheProxiesAndCallsTheEcho) {
  const auto serveur = Demarrer();
  EXPECT_TRUE(serveur->Interlocuteur()->GetListeProxies()->ProxyRecense(IEchoEssai::IID));

  plateforme::AdresseSocket adresse;
  ASSERT_TRUE(plateforme::TexteEnAdresseSocket("127.0.0.1", plateforme::kFamilleIPv4, adresse));
  adresse.DefinirPort(serveur->Port());
  const IPtr<IPointDAttacheCanauxCommunication> point(Creer<TPointDAttacheClientSocket>(adresse));
  const IPtr<IGestionAttenteMaxInterlocuteur> limite(Creer<TTimeoutInterlocuteur>(10000));
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), limite.get()));
  const IPtr<IConnecteurServiceCommunication> connecteur =
      CreerConnecteurServiceCommunication(point.get(), attente.get(), fabrique.get(), kProtocoleServeursDonnees);
  IPtr<TInterlocuteurServiceCommunication> client(
      Creer<TInterlocuteurServiceCommunication>(1024, connecteur.get(), TDocumentDom(), false));
  client->SetConnecteurActif(true);
  AttendreQue([&] { return !client->GetInterlocuteursConnectes().empty(); });
  ASSERT_EQ(client->GetInterlocuteursConnectes().size(), 1u);
  const TGUID idServeur = client->GetInterlocuteursConnectes().front()->GetIdInterlocuteurOrig();
  EXPECT_EQ(idServeur, serveur->Interlocuteur()->GetIdentifiant());

  TListeProxiesServicesInvocables proxies;
  const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(client.get(), idServeur, 0, 0);
  IPtr<IGestionDonneesAnnexes> gestion;
  RecupererProxiesDistants(&proxies, invocateur.get(), nullptr, nullptr, gestion);
  EXPECT_TRUE(proxies.ProxyRecense(IServiceVerificationContraintesApplicatives::IID));
  const IPtr<IEchoEssai> echo = proxies.GetService<IEchoEssai>();
  for (const QString& texte : {QString(), u"écho"_qs, QString(70000, u'é')}) EXPECT_EQ(echo->Echo(texte), texte);

  proxies.Vider();
  client->SetConnecte(false);
  client = nullptr;
}

TEST_F(InterlocuteurServeurEssaiTest, TheProbeBySocketAndByPort) {
  const auto serveur = Demarrer();
  for (const QString& cible : {QFile::decodeName(serveur->Socket()), u"127.0.0.1:%1"_qs.arg(serveur->Port())}) {
    SCOPED_TRACE(cible.toStdString());
    QString compteRendu;
    EXPECT_TRUE(SonderServeurEssai(cible, attente.get(), compteRendu)) << compteRendu.toStdString();
    EXPECT_TRUE(compteRendu.contains(QString::fromUtf16(kTexteSonde))) << compteRendu.toStdString();
  }
}

// Every failure ends within the delay with a reason, and reports failure.
TEST_F(InterlocuteurServeurEssaiTest, TheProbeFailsWithAReason) {
  const auto sansInterlocuteur = Demarrer(false);
  struct Cas {
    const char* nom;
    QString cible;
    QString attendu;
  };
  const std::vector<Cas> cas = {
      {"nobody listens", racines.Racine() + u"/absent.sock"_qs, u"Connexion impossible"_qs},
      {"frames only", QFile::decodeName(sansInterlocuteur->Socket()), u"ne s'est pas déclaré à temps"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    QString compteRendu;
    EXPECT_FALSE(SonderServeurEssai(c.cible, attente.get(), compteRendu, 300));
    EXPECT_TRUE(compteRendu.contains(c.attendu)) << compteRendu.toStdString();
  }
}

// Keeps the traces of the interlocutor it is subscribed to.
class TTracesInterlocuteurEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  TTracesInterlocuteurEssai() : TObjetInterfacable(true) {}
  void SurConnexion(IInterlocuteur*) override {}
  void SurDeconnexion(IInterlocuteur*) override {}
  void SurVerificationContraintesApplicatives(const TGUID&) override {}
  void SurAjoutIdentifiantImage(const TGUID&) override {}
  void SurSuppressionIdentifiantImage(const TGUID&) override {}
  void SurTrace(const QString& message) override { traces << message; }
  void SurErreur(IInterlocuteur*, const QString&) override {}
  void SurEnvoiNotification(IInterlocuteur*, const TGUID&, int32_t, bool&) override {}
  QStringList traces;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Three interlocutors: the server S in process and two consoles A and B
// on its socket, A's channel under its own secret. B learns A's identifier
// from the server's declarations and writes what it likes on its own channel.
class TroisInterlocuteursTest : public InterlocuteurServeurEssaiTest {
 protected:
  void SetUp() override {
    InterlocuteurServeurEssaiTest::SetUp();
    QString erreur;
    ASSERT_TRUE(serveur.Demarrer("{}", erreur)) << erreur.toStdString();
    s = serveur.EnProcessus()->Interlocuteur();
    s->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(abonne.get()), false);
    ASSERT_TRUE(a.Connecter(serveur.Socket(), kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    ASSERT_TRUE(b.Connecter(serveur.Socket(), kProtocoleFluxEssai, erreur)) << erreur.toStdString();
    a.RecupererProxies();
    ASSERT_TRUE(serveur.ArmerSecret(a));
    echo = a.Proxies().GetService<IEchoEssai>();
    ASSERT_EQ(echo->Echo(u"avant"_qs), u"avant"_qs);
    idA = a.Interlocuteur()->GetIdentifiant();
    idB = b.Interlocuteur()->GetIdentifiant();
    idS = s->GetIdentifiant();
    // B may know A from the server's declaration before the server has taken B's.
    ASSERT_TRUE(b.AttendreQue([&] { return b.Interlocuteur()->Route(idA) != nullptr && s->Route(idB) != nullptr; }));
    canalB = b.Interlocuteur()->Route(idS)->Intermediaire;
    ASSERT_TRUE(canalB);
    descriptionB = s->Route(idB)->Intermediaire->GetDescription();
  }
  void TearDown() override {
    if (s) s->GetAbonnes()->Desabonner(static_cast<IAbonneInterlocuteur*>(abonne.get()));
    echo = nullptr;
  }
  // What B writes on its channel, under the link's fixed key.
  void EcrireParB(const TGUID& source, const TGUID& cible, int32_t numero, int32_t autorisations,
                  const QByteArray& corps) {
    canalB->TransmettreMessage(b.Interlocuteur().get(), source, cible, numero,
                               autorisations | AutorisationChiffrementCleFixe, corps);
  }

  TServeurEssaiPourTest serveur{TypeLancementServeurEssai::EnProcessus, attente.get()};
  IPtr<TTracesInterlocuteurEssai> abonne{Creer<TTracesInterlocuteurEssai>()};
  TClientServeurEssai a{attente.get(), 10000};
  TClientServeurEssai b{attente.get(), 10000};
  IPtr<TInterlocuteurServiceCommunication> s;
  IPtr<IEchoEssai> echo;
  IPtr<IIntermediaire> canalB;
  TGUID idA, idB, idS;
  QString descriptionB;
};

// B writes messages in the name of A or of S: the server takes none of
// them and traces each with its number and B's channel only; A's session
// goes on, its channel under its own secret.
TEST_F(TroisInterlocuteursTest, AConsoleCannotActInAnothersName) {
  TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait;
  retrait.IdInterlocuteurDeclarant = idA;
  retrait.Interlocuteurs.resize(1);
  retrait.Interlocuteurs[0].Identifiant = idA;
  struct Ligne {
    const char* nom;
    TGUID source;
    TGUID cible;
    int32_t numero;
    int32_t autorisations;
    QByteArray corps;
  };
  const std::vector<Ligne> lignes = {
      {"requete au nom de A", idA, idS, 7, AutorisationRequete, EcrireCorpsRequete(IEchoEssai::IID, 0, {}, {})},
      {"appel sans reponse au nom de A", idA, idS, 0, AutorisationRequete,
       EcrireCorpsRequete(IEchoEssai::IID, 0, {}, {})},
      {"requete au nom de S vers A", idS, idA, 8, AutorisationRequete, EcrireCorpsRequete(IEchoEssai::IID, 0, {}, {})},
      {"reponse au nom de S a A", idS, idA, 1, AutorisationReponse, EcrireCorpsReponse(0, "forgée")},
      {"cle de A reposee au nom de A", idA, idA, 0, AutorisationDonneesIntermediaire,
       EcrireCorpsDonneesIntermediaire(idS, QByteArray(32, 'k'))},
      {"retrait des routes de A", idA, GuidAdresseRoutage, 0, AutorisationsRetrait, EcrireInfoRoutage(retrait)},
      // Last: a signal leaves B's end as the negotiated close of its channel.
      {"signal au nom de A", idA, idA, 0, AutorisationSignalIntermediaire, EcrireCorpsSignalIntermediaire(idS)},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.nom);
    abonne->traces.clear();
    EcrireParB(l.source, l.cible, l.numero, l.autorisations, l.corps);
    // A refused request is answered on B's channel with the routing error;
    // B passes that answer on toward its target through the server, which
    // refuses it too.
    const qsizetype attendues = (l.autorisations & AutorisationRequete) ? 2 : 1;
    EXPECT_TRUE(b.AttendreQue([&] { return abonne->traces.size() >= attendues; }));
    EXPECT_EQ(abonne->traces, QStringList(attendues, Format(SSourceNonRouteeParCanal, {l.numero, descriptionB})));
    EXPECT_EQ(echo->Echo(QString::fromUtf8(l.nom)), QString::fromUtf8(l.nom));
    EXPECT_NE(s->Route(idA), nullptr);
  }
}

// B declares an interlocutor X with a document attached. The server reads
// every attached document when it receives it: one that is too large or
// that it cannot read closes B's channel, and A never learns of X; one it
// reads reaches A as received, and A reads it too.
TEST_F(TroisInterlocuteursTest, AnAttachmentIsCheckedBeforeItIsPassedOn) {
  const QString texte = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><serveur nom=\"é\"/>"_qs;
  QByteArray utf16("\xFF\xFE");
  utf16.append(reinterpret_cast<const char*>(texte.utf16()), texte.size() * 2);
  struct Ligne {
    const char* nom;
    // The entry names B itself (known already) rather than a new X.
    bool entreeConnue;
    QByteArray attachee;
    bool refusee;
  };
  const std::vector<Ligne> lignes = {
      {"lisible en UTF-16", false, utf16, false},
      {"trop grande", false, "<r>" + QByteArray(300 << 10, 'x') + "</r>", true},
      {"illisible", false, "<r>", true},
      {"illisible sur une entree connue", true, "<r a='1' a='2'/>", true},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.nom);
    QString erreur;
    if (!b.Interlocuteur()->Route(idS)) {
      ASSERT_TRUE(b.Connecter(serveur.Socket(), kProtocoleFluxEssai, erreur)) << erreur.toStdString();
      idB = b.Interlocuteur()->GetIdentifiant();
      canalB = b.Interlocuteur()->Route(idS)->Intermediaire;
    }
    const TGUID idX = l.entreeConnue ? idB : TOvFactoryGUID::NouveauGUID();
    TypeInfoInterlocuteursConnectesPortableEtDeclarant declaration;
    declaration.IdInterlocuteurDeclarant = idB;
    declaration.Interlocuteurs.resize(1);
    TypeInfoInterlocuteurConnectePortable& x = declaration.Interlocuteurs[0];
    x.Identifiant = idX;
    x.IdCible = idX;
    x.IdInterlocuteurOrig = idX;
    x.IdInterlocuteurDeclarant = idB;
    x.InfoAttachee = l.attachee;
    EcrireParB(idB, GuidAdresseRoutage, 0, AutorisationsDeclaration, EcrireInfoRoutage(declaration));
    if (l.refusee) {
      EXPECT_TRUE(b.AttendreQue([&] { return b.Interlocuteur()->Route(idS) == nullptr; }));
      // A new X never reaches A (B itself goes once the server withdraws it).
      if (!l.entreeConnue) {
        EXPECT_EQ(a.Interlocuteur()->Route(idX), nullptr);
      }
    } else {
      ASSERT_TRUE(a.AttendreQue([&] { return a.Interlocuteur()->Route(idX) != nullptr; }));
      const TDocumentDom document = a.Interlocuteur()->Route(idX)->Cible->GetDocumentAttache();
      ASSERT_TRUE(document);
      EXPECT_EQ(document.documentElement().getAttribute(u"nom"_qs), u"é"_qs);
      EXPECT_NE(b.Interlocuteur()->Route(idS), nullptr);
    }
    EXPECT_EQ(echo->Echo(QString::fromUtf8(l.nom)), QString::fromUtf8(l.nom));
  }
}

}  // namespace
}  // namespace orvane::test
