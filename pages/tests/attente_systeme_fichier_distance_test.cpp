// The wait of one file-system request: a scripted wait delivers answers
// through a local multicast and steps an injected tick source, so that the
// first matching answer, the deadline and the application's end are seen
// exactly as the condition sees them.
#include "pages/bases/attente_systeme_fichier_distance.h"

#include "communication/interlocuteurs/curseur_ecran.h"
#include "foundation/base/exceptions.h"
#include "pages/bases/exceptions_gestion_fichier_distance.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/liste_meta_info.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using TNotif = IServiceNotifSystemeFichierADistance;
// Identifier of another call on the same multicast, whose answers the wait under test must ignore.
const TGUID kAutreId = TGUID::Parse("{11111111-2222-4333-8444-555555555555}");

// One step of a scripted wait: deliver something through the multicast,
// move the clock, or say that the application stops.
struct TEtape {
  // Receives the multicast's sender and the identifier of the wait under test; a step may ignore
  // that identifier to answer another call. When empty, nothing is sent.
  std::function<void(TNotif* notif, const TGUID& id)> envoyer;
  // Ticks added to the clock after the sending and before the condition is asked, so an answer and
  // a delay in one step are seen together.
  int64_t avance = 0;
  bool arret = false;
};

// Runs its steps, asking the condition after each one, as the application's
// wait does after each message; fails the test when the condition never ends.
class TAttenteScriptee : public TObjetInterfacable, public IAttente {
 public:
  TAttenteScriptee() : TObjetInterfacable(true) {}
  // Nothing to wake: the answers are sent from inside Attendre, on the thread that waits.
  void Reveiller(TThread*) override {}
  // Stands in for the application's message loop. It notes the interval and the cursor on entry,
  // then plays each step in order: send, advance the clock, ask the condition. It returns as soon
  // as the condition is met, so the steps that remain are not played.
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    intervalles.push_back(intervalle);
    curseurPendant = CurseurEcran();
    for (const TEtape& e : etapes) {
      if (e.envoyer) e.envoyer(InvocateurDe<TNotif>(multicast).get(), id);
      *maintenant += e.avance;
      if (condition->EstAtteinte(e.arret, false)) return;
    }
    // Reached when the steps run out, including when there are none: a script needs at least one
    // step, even an empty one, for the condition to be asked.
    ADD_FAILURE() << "la condition n'a jamais été atteinte";
  }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  std::vector<TEtape> etapes;
  IPtr<IInvocateurMultiple> multicast;
  TGUID id;
  // Points to the fixture's counter, the one the wait object reads as its clock, so a step that
  // advances it is seen by the deadline at once.
  int64_t* maintenant = nullptr;
  std::vector<int64_t> intervalles;
  int32_t curseurPendant = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente, IReveilThread>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// Links the three parts of each test: the multicast that carries answers, the scripted wait that
// sends them, and the wait object under test that subscribes to the same multicast. The clock is a
// plain counter shared by the last two.
class AttenteSystemeFichierADistanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    multicast = TInvocateurMultiple::Creer<TNotif>(geiAbandonner);
    attente = orvane::Creer<TAttenteScriptee>();
    attente->multicast = multicast;
    attente->id = id;
    attente->maintenant = &maintenant;
    // The cursor is set before the hook is installed, so this change does not enter the recorded
    // list.
    DefinirCurseurEcran(kCurseurDefaut);
    DefinirCrochetCurseurEcran([this](int32_t c) { curseurs.push_back(c); });
  }
  // The hook captures the fixture, so it is removed before the fixture is destroyed.
  void TearDown() override { DefinirCrochetCurseurEcran({}); }

  // A wait object of the call identifier, owned by the test.
  TAttenteSystemeFichierADistance::TPtr Attente(const TGUID& idAppel) {
    return TAttenteSystemeFichierADistance::Creer(idAppel, multicast.get(), attente.get(),
                                                  [this] { return maintenant; });
  }

  const TGUID id = TGUID::Parse("{A0000000-0000-4000-8000-000000000001}");
  // The clock does not start at 0 and is not reset between the cases of a test, so a deadline must
  // count from the start of its own wait. A wait started at 1000 still runs at 46000 and gives up
  // at 46001.
  int64_t maintenant = 1000;
  IPtr<IInvocateurMultiple> multicast;
  IPtr<TAttenteScriptee> attente;
  std::vector<int32_t> curseurs;
};

// One script and its outcome. An empty error text means that the call returns a value; otherwise
// the call must raise that text and the value is not looked at.
struct CasAttente {
  const char* nom;
  std::vector<TEtape> etapes;
  // Expected: the accessor's value, or the error text.
  bool accessible;
  QString erreur;
};

std::vector<CasAttente> Cas() {
  const auto reponse = [](bool v) {
    return [v](TNotif* n, const TGUID& i) { n->SurReponseEstUnCheminAccessibleAsync(i, v); };
  };
  // Drops the identifier it is given and answers for the other call.
  const auto autre = [](bool v) {
    return [v](TNotif* n, const TGUID&) { n->SurReponseEstUnCheminAccessibleAsync(kAutreId, v); };
  };
  // In DeuxiemeReponseIgnoree the first step already ends the wait. ReponsesEnUnSeulMessage goes
  // further: both answers are sent in one step, before the condition is asked, so the wait object
  // itself must keep the first, true, and disregard the false that follows.
  // ReponseApresUnAutreIdentifiant uses opposite values, so taking the wrong answer would return
  // true where false is expected.
  return {
      {"ReponseAttendue", {{reponse(true)}}, true, {}},
      {"ReponseApresUnAutreIdentifiant", {{autre(true)}, {reponse(false)}}, false, {}},
      {"DeuxiemeReponseIgnoree", {{reponse(true), 0}, {reponse(false)}}, true, {}},
      {"ReponsesEnUnSeulMessage",
       {{[](TNotif* n, const TGUID& i) {
         n->SurReponseEstUnCheminAccessibleAsync(i, true);
         n->SurReponseEstUnCheminAccessibleAsync(i, false);
       }}},
       true,
       {}},
      {"ExceptionDuServeur",
       {{[](TNotif* n, const TGUID& i) { n->SurException(i, u"Disque plein"_qs); }}, {reponse(true)}},
       false,
       u"Disque plein"_qs},
      {"ExceptionDUnAutreAppelIgnoree",
       {{[](TNotif* n, const TGUID&) { n->SurException(kAutreId, u"Pas pour moi"_qs); }}, {reponse(true)}},
       true,
       {}},
      // Exactly at the deadline it still waits; one tick later it gives up,
      // and the late answer finds the wait finished.
      {"DelaiDepasse",
       {{nullptr, 45000}, {nullptr, 1}, {reponse(true)}},
       false,
       u"Le serveur tarde à répondre. Le traitement est annulé."_qs},
      {"ArretDeLApplication", {{nullptr, 0, true}, {reponse(true)}}, false, u"Arrêt de l'application en cours..."_qs},
  };
}

TEST_F(AttenteSystemeFichierADistanceTest, FirstAnswerOfItsIdentifierDeadlineAndStop) {
  for (const CasAttente& c : Cas()) {
    SCOPED_TRACE(c.nom);
    attente->etapes = c.etapes;
    curseurs.clear();
    auto a = Attente(id);
    // The object subscribes when it is created, before any waiting.
    EXPECT_EQ(multicast->NombreAbonnes(), 1);
    if (c.erreur.isEmpty()) {
      EXPECT_EQ(a->AttendreCheminAccessible(), c.accessible);
    } else {
      try {
        a->AttendreCheminAccessible();
        ADD_FAILURE() << "aucune exception";
      } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.erreur);
      }
    }
    // The wait counts as finished in every case, also after a server error, a deadline or a stop.
    EXPECT_TRUE(a->EstTermine());
    // The hourglass during the wait, the cursor back after it, also on failure.
    EXPECT_EQ(attente->curseurPendant, kCurseurSablier);
    // Exactly two changes, in this order: a cursor set twice or not restored would show in the
    // list.
    EXPECT_EQ(curseurs, (std::vector<int32_t>{kCurseurSablier, kCurseurDefaut}));
    // Destroying the object must end its subscription, or the multicast would go on counting it.
    a.reset();
    EXPECT_EQ(multicast->NombreAbonnes(), 0);
  }
  // The interval handed to the application's wait equals the deadline of 45000 ticks.
  EXPECT_EQ(attente->intervalles.front(), 45000);
}

// Both objects subscribe to one multicast and receive every answer, so only the identifier sorts
// them. The answer for b is sent first, while a is waiting: a must not take it, and b must keep it
// until it is asked.
TEST_F(AttenteSystemeFichierADistanceTest, TwoWaitsInFlightEachKeepTheirOwnAnswer) {
  auto a = Attente(id);
  auto b = Attente(kAutreId);
  attente->etapes = {{[](TNotif* n, const TGUID& i) {
    n->SurReponseRepertoiresFilsAsync(kAutreId, std::vector<QString>{u"C:\\B"_qs});
    n->SurReponseRepertoiresFilsAsync(i, std::vector<QString>{u"C:\\A"_qs});
  }}};
  EXPECT_EQ(a->AttendreRepertoiresFils(), QStringList{u"C:\\A"_qs});
  // b's answer came while a waited: b finds it at once.
  attente->etapes = {{}};
  // True before b has waited at all: answers arrive through the subscription, not through the
  // waiting loop.
  EXPECT_TRUE(b->EstTermine());
  EXPECT_EQ(b->AttendreRepertoiresFils(), QStringList{u"C:\\B"_qs});
}

// Each block creates a wait, sends the one answer its accessor expects and checks the value that
// comes out. The steps may capture local variables by reference because they are played inside the
// accessor's call.
TEST_F(AttenteSystemeFichierADistanceTest, TheAccessorsReturnTheirAnswer) {
  // One drive and one share with different texts, so an exchange of the two lists would show.
  const TDisqueOuPartageDynArray disques{{u"Système"_qs, u"C:\\"_qs}};
  const TDisqueOuPartageDynArray partages{{u"\\\\s\\p"_qs, u"\\\\s\\p"_qs}};
  {
    auto a = Attente(id);
    attente->etapes = {{[&](TNotif* n, const TGUID& i) {
      n->SurReponseInfosServeurAsync(i, u"u"_qs, u"d"_qs, u"MACHINE"_qs, disques, partages);
    }}};
    const TypeInfosServeur infos = a->AttendreInfosServeur();
    EXPECT_EQ(infos.NomMachineServeur, u"MACHINE"_qs);
    ASSERT_EQ(infos.DisquesLocaux.size(), 1u);
    EXPECT_EQ(infos.DisquesLocaux[0].Chemin, u"C:\\"_qs);
    EXPECT_EQ(infos.PartagesMemorises.size(), 1u);
  }
  {
    auto a = Attente(id);
    attente->etapes = {{[&](TNotif* n, const TGUID& i) { n->SurReponsePartageMemorisesAsync(i, partages); }}};
    const TDisqueOuPartageDynArray lus = a->AttendrePartagesMemorises();
    ASSERT_EQ(lus.size(), 1u);
    EXPECT_EQ(lus[0].Nom, u"\\\\s\\p"_qs);
  }
  struct CasDroit {
    bool ok;
    QString texte;
    QString attendu;
  };
  for (const CasDroit& d : {CasDroit{false, u"Accès refusé"_qs, u"Accès refusé"_qs}, CasDroit{true, u"x"_qs, {}}}) {
    auto a = Attente(id);
    attente->etapes = {
        {[&](TNotif* n, const TGUID& i) { n->SurReponseTestDroitEcritureFichierAsync(i, d.ok, d.texte); }}};
    // Starts with a text so that the success case proves it is emptied.
    QString texte = u"avant"_qs;
    // The server's text is kept only with a refusal: false with "Accès refusé" returns that text,
    // true with "x" returns an empty one.
    EXPECT_EQ(a->AttendreDroitEcriture(texte), d.ok);
    EXPECT_EQ(texte, d.attendu);
  }
  {
    auto a = Attente(id);
    const TFichierOuRepertoireDynArray contenu{{true, u"base.sauv"_qs, 1536, 45000.5}};
    attente->etapes = {{[&](TNotif* n, const TGUID& i) { n->SurReponseRepertoiresEtFichiersAsync(i, contenu); }}};
    const TFichierOuRepertoireDynArray lu = a->AttendreRepertoiresEtFichiers();
    ASSERT_EQ(lu.size(), 1u);
    EXPECT_EQ(lu[0].Taille, 1536);
  }
  {
    auto a = Attente(id);
    attente->etapes = {{[](TNotif* n, const TGUID& i) { n->SurReponseRecupererContenuFichierAsync(i, "octets"); }}};
    EXPECT_EQ(a->AttendreContenuFichier(), QByteArray("octets"));
  }
  {
    auto a = Attente(id);
    attente->etapes = {{[](TNotif* n, const TGUID& i) { n->SurReponseEnregistrerContenuFichierAsync(i, true); }}};
    EXPECT_TRUE(a->AttendreEnregistrement());
  }
  // The answers without value end the wait alone.
  for (const auto& envoi : std::vector<std::function<void(TNotif*, const TGUID&)>>{
           [](TNotif*n, const TGUID&i) { n->SurReponseCreerDossierAsync(i); },
           [](TNotif*n, const TGUID&i) { n->SurReponseRenommerDossierAsync(i); },
           [](TNotif*n, const TGUID&i) { n->SurReponseDeclarerPartageAsync(i); },
           [](TNotif*n, const TGUID&i) { n->SurReponseSupprimerDeclarationPartageAsync(i); }}) {
    auto a = Attente(id);
    attente->etapes = {{envoi}};
    // No accessor matches these answers, so the wait is called directly; success means that it
    // ends without an exception.
    EXPECT_NO_THROW(a->Attendre());
  }
}

// A server's proxy that answers during the request itself, through the
// multicast: only a wait object subscribed before the request sees it.
class TProxyImmediat : public TObjetInterfacable, public TNotif {
 public:
  // The interface holds both the requests and their answers. Here requests are received and
  // answers go out through the multicast, so the answer methods of the proxy itself stay empty, as
  // do the requests that no test sends.
  explicit TProxyImmediat(IInvocateurMultiple* m) : TObjetInterfacable(true), FMulticast(m) {}
  TNotif* Notif() { return InvocateurDe<TNotif>(FMulticast).get(); }

  void GetInfosServeurAsync(const QString&, const TGUID&) override {}
  void SurReponseInfosServeurAsync(const TGUID&, const QString&, const QString&, const QString&,
                                   const TDisqueOuPartageDynArray&, const TDisqueOuPartageDynArray&) override {}
  void GetPartageMemorisesAsync(const QString&, const TGUID&) override {}
  void SurReponsePartageMemorisesAsync(const TGUID&, const TDisqueOuPartageDynArray&) override {}
  // The answer leaves before the request returns, and it is true for "C:\" alone, which lets a
  // test tell two successive calls apart.
  void EstUnCheminAccessibleAsync(const QString& c, const TGUID& i, const QString& chemin, bool, bool) override {
    cibles << c;
    Notif()->SurReponseEstUnCheminAccessibleAsync(i, chemin == u"C:\\"_qs);
  }
  void SurReponseEstUnCheminAccessibleAsync(const TGUID&, bool) override {}
  void TesterDroitEcritureFichierAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseTestDroitEcritureFichierAsync(const TGUID&, bool, const QString&) override {}
  void GetRepertoiresFilsAsync(const QString&, const TGUID&, const QString&, bool) override {}
  void SurReponseRepertoiresFilsAsync(const TGUID&, std::span<const QString>) override {}
  void GetRepertoiresEtFichiersAsync(const QString&, const TGUID&, const QString&, std::span<const QString>,
                                     bool) override {}
  void SurReponseRepertoiresEtFichiersAsync(const TGUID&, const TFichierOuRepertoireDynArray&) override {}
  // Refuses every creation with a message that includes the folder's name, and keeps the
  // identifier of each call for comparison.
  void CreerDossierAsync(const QString&, const TGUID& i, const QString&, const QString& nom) override {
    ids.push_back(i);
    Notif()->SurException(i, u"Refus de « "_qs + nom + u" »"_qs);
  }
  void SurReponseCreerDossierAsync(const TGUID&) override {}
  void RenommerDossierAsync(const QString&, const TGUID&, const QString&, const QString&, const QString&) override {}
  void SurReponseRenommerDossierAsync(const TGUID&) override {}
  void DeclarerPartageAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseDeclarerPartageAsync(const TGUID&) override {}
  void SupprimerDeclarationPartageAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseSupprimerDeclarationPartageAsync(const TGUID&) override {}
  void RecupererContenuFichierAsync(const QString&, const TGUID&, const QString&) override {}
  void SurReponseRecupererContenuFichierAsync(const TGUID&, const TBytes&) override {}
  // Only counts, without answering: the test that uses it expects no call to get this far.
  void EnregistrerContenuFichierAsync(const QString&, const TGUID&, const QString&, const TBytes&) override {
    ++enregistrements;
  }
  void SurReponseEnregistrerContenuFichierAsync(const TGUID&, bool) override {}
  void SurException(const TGUID&, const QString&) override {}

  QStringList cibles;
  std::vector<TGUID> ids;
  int enregistrements = 0;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<TNotif>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IPtr<IInvocateurMultiple> FMulticast;
};

TEST_F(AttenteSystemeFichierADistanceTest, TheClientSubscribesBeforeTheRequestLeavesAndFreesTheWait) {
  const IPtr<TProxyImmediat> proxy(orvane::Creer<TProxyImmediat>(multicast.get()));
  // The client receives the proxy for its requests and the multicast for the answers, and passes
  // "cible" as the target of each request.
  TClientSystemeFichierADistance client(proxy.get(), multicast.get(), u"cible"_qs, attente.get(),
                                        [this] { return maintenant; });
  // One empty step: the condition is asked once and the script sends nothing, so the result can
  // only come from the answer given during the request.
  attente->etapes = {{}};
  EXPECT_TRUE(client.EstUnCheminAccessible(u"C:\\"_qs, false, false));
  // The second call must not return the true of the first: its wait starts anew with its own
  // answer.
  EXPECT_FALSE(client.EstUnCheminAccessible(u"D:\\"_qs, false, false));
  EXPECT_EQ(proxy->cibles, (QStringList{u"cible"_qs, u"cible"_qs}));
  // The client frees the wait of each call, so no subscriber remains after the two successes.
  EXPECT_EQ(multicast->NombreAbonnes(), 0);

  // Each request a new identifier; the server's refusal raised, the wait freed.
  for (int i = 0; i < 2; ++i) {
    try {
      // The refusal arrives during the request, before the waiting starts, and must still be
      // raised to the caller with the server's text.
      client.CreerDossier(u"C:\\"_qs, u"x"_qs);
      ADD_FAILURE() << "aucune exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Refus de « x »"_qs);
    }
  }
  ASSERT_EQ(proxy->ids.size(), 2u);
  // Two identical requests still get different identifiers; otherwise a late answer to one could
  // end the wait of the other.
  EXPECT_NE(proxy->ids[0], proxy->ids[1]);
  // The subscription is also released when the call ends with an exception.
  EXPECT_EQ(multicast->NombreAbonnes(), 0);
}

TEST_F(AttenteSystemeFichierADistanceTest, AFileLargerThanOneMessageIsRefusedBeforeItLeaves) {
  const IPtr<TProxyImmediat> proxy(orvane::Creer<TProxyImmediat>(multicast.get()));
  TClientSystemeFichierADistance client(proxy.get(), multicast.get(), QString(), attente.get(),
                                        [this] { return maintenant; });
  // One byte above the limit, the smallest size that must be refused.
  const QByteArray trop(static_cast<qsizetype>(kTailleMaxContenuFichierADistance + 1), 'x');
  try {
    client.EnregistrerContenuFichier(u"C:\\gros.bin"_qs, trop);
    ADD_FAILURE() << "aucune exception";
  } catch (const Exception& e) {
    // Only the start is compared, up to the reason; the message may go on after it.
    EXPECT_TRUE(e.Message().startsWith(u"Le fichier « C:\\gros.bin » est trop volumineux"_qs))
        << e.Message().toStdString();
  }
  // The count of 0 shows that the refusal comes from the client, before the proxy is called.
  EXPECT_EQ(proxy->enregistrements, 0);
  EXPECT_EQ(multicast->NombreAbonnes(), 0);
}

TEST(ExceptionsGestionFichierADistanceTest, TravelWithTheirClassMessageAndTitle) {
  // The types must be declared before they are looked up by name below.
  DeclarerMetaInfosGestionFichierADistance();
  // Known by its name and by its GUID, as one entry.
  const IPtr<IMetaInfo> commandes = TSingletonMetaInfo::GetMetaInfoParNom(u"IFSFichierCommandes"_qs);
  ASSERT_TRUE(commandes);
  // The lookup by GUID is given another name on purpose: it must return the very same object as
  // the lookup by name, not an entry made for "autre".
  EXPECT_EQ(commandes.get(), TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, u"autre"_qs).get());
  struct CasException {
    // Held through the base class, so writing must find the real class from the object and not
    // from the type of the pointer.
    std::unique_ptr<EExceptionGestionFichierADistance> e;
    const char* classe;
  };
  std::vector<CasException> cas;
  cas.push_back({std::make_unique<EExceptionGestionFichierADistance>(u"Base verrouillée"_qs, u"Ouverture"_qs),
                 "EExceptionGestionFichierADistance"});
  cas.push_back({std::make_unique<EExceptionGFADDemandeEnregistrerSous>(u"Enregistrez sous"_qs, u"Copie"_qs),
                 "EExceptionGFADDemandeEnregistrerSous"});
  for (const CasException& c : cas) {
    SCOPED_TRACE(c.classe);
    // A new formatter for each exception, so that nothing written for one case is read by the
    // next.
    const IPtr<IBinaryFormatter> f(orvane::Creer<TBinaryFormatter>());
    EcrireExceptionSerialisable(f.get(), *c.e);
    // Writing leaves the stream at its end; reading has to start from the beginning.
    f->GetFlux()->seek(0);
    try {
      // Reading back gives an object that raises the exception again when Relever is called, so
      // the line after it must not be reached.
      LireExceptionSerialisable(f.get())->Relever();
      ADD_FAILURE() << "rien de relevé";
    } catch (const EExceptionGestionFichierADistance& lue) {
      // The handler catches the base class and would accept either exception; the class name
      // proves that the derived one has not come back as its base.
      EXPECT_STREQ(lue.ClassName(), c.classe);
      EXPECT_EQ(lue.Message(), c.e->Message());
      EXPECT_EQ(lue.FTitre, c.e->FTitre);
    }
  }
}

}  // namespace
}  // namespace orvane
