/*
 * Checks the invokers that turn a method call into a message between interlocutors: service calls
 * that wait for an answer, callbacks that go out under the number of an exchange, and
 * notifications sent through an image. Interlocutors A and B are joined either directly, where the
 * service runs inside the call, or by a channel whose messages move only when the test pumps its
 * queue. A wait double runs a step of the test's choosing while a call waits, which lets answers,
 * a stop or a disconnection arrive at that moment. The journals record when watched exchanges
 * begin and end and what reached the pending responses.
 */
#include "communication/interlocuteurs/invocateurs_interlocuteur.h"

#include "communication/tests/echanges_essai.h"
#include "communication/tests/proxies_essai.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace orvane {
namespace {

using test::kService;
using test::TAttenteEssai;
using test::TServiceEssai;

class Invocateurs : public test::EchangesEssai {
 protected:
  Invocateurs() : attente(Creer<TAttenteEssai>()) {}
  // Disconnects here and not in the base destructor, because the wait and the journals below are
  // destroyed before the base, and ending exchanges may still write to them.
  ~Invocateurs() override { Deconnecter(); }

  // A service invoker of A toward B, watched or not.
  IPtr<IInvocateurService> InvocateurVers(IInterlocuteur* a, IInterlocuteur* b, bool surveille) {
    // Without watching, the factory receives a null manager and the exchange journal stays empty.
    const IPtr<IGestionAttenteMaxInterlocuteur> gestion =
        surveille ? IPtr<IGestionAttenteMaxInterlocuteur>(Creer<test::TGestionAttenteJournal>(&echanges)) : nullptr;
    const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
        Creer<TFabriqueInvocateursInterlocuteurs>(128, attente.get(), gestion.get()));
    // The factory and the manager are locals, so the invoker returned has to work after this
    // method has let them go.
    return fabrique->CreerInvocateur(a, b->GetIdentifiant(), 0, 0);
  }
  // The message of the exception the call raises ("" for none), after its class.
  static QString Appeler(IInvocateurService* invocateur, QByteArray& resultat, int32_t autorisations,
                         bool sensUnique = false) {
    // Passed as a variable because a completed two-way call empties it, which is checked after the
    // call. One-way calls are exempt from that check.
    QByteArray parametres = QByteArrayLiteral("p");
    try {
      invocateur->Invoquer(resultat, kService, 1, parametres, autorisations, sensUnique);
    } catch (const Exception& e) {
      return QString::fromUtf8(e.ClassName()) + u": "_qs + e.Message();
    }
    EXPECT_TRUE(sensUnique || parametres.isEmpty());
    return {};
  }

  IPtr<TAttenteEssai> attente;
  QStringList echanges;
  // What reaches the pending responses, kept until the interlocutors go.
  QStringList rappels;
};

TEST_F(Invocateurs, LaFabriqueDonneUnInvocateurDeServiceOuDeRappel) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(32, attente.get(), nullptr));
  // Exchange number 0 gives a service invoker and any other number, here 3, a callback invoker.
  const IPtr<IInvocateurService> service = fabrique->CreerInvocateur(a.get(), kService, 0, 0);
  EXPECT_EQ(service->GetTypeDeClient(), 32);
  EXPECT_FALSE(service->GetIndicateurCreation());
  EXPECT_TRUE(dynamic_cast<TInvocateurServiceInterlocuteur*>(service.get()));
  EXPECT_EQ(service->GetContexteSerialisation(), IPtr<IInterface>(a->GetContexteSerialisation()));
  const IPtr<IInvocateurService> rappel = fabrique->CreerInvocateur(a.get(), kService, 3, 0x100000);
  EXPECT_TRUE(rappel->GetIndicateurCreation());
  auto* callback = dynamic_cast<TInvocateurCallbackInterlocuteur*>(rappel.get());
  ASSERT_TRUE(callback);
  // The callback adds its own two flags to those it was given: it expects no answer, and routing
  // must stay silent when the target is missing.
  EXPECT_EQ(callback->Autorisations(), 0x100000 | AutorisationSansReponse | AutorisationRoutageSilencieux);
  const IPtr<IInvocateurService> notification = CreerInvocateurNotification(a.get(), 4);
  EXPECT_TRUE(notification->GetIndicateurCreation());
  EXPECT_EQ(notification->GetTypeDeClient(), 4);
}

// One call and what it must leave behind: the result or the exception, the lines of the exchange
// journal, and the intervals with which the wait was asked to run.
struct LigneAppel {
  const char* nom;
  bool surveille;
  bool sensUnique;
  bool echec;
  QString resultat;
  QString levee;
  QStringList echanges;
  std::vector<int64_t> intervalles;
};

TEST_F(Invocateurs, AppelsDuServiceEnConnexionDirecte) {
  // A watched call waits by intervals of 500 and an unwatched one with 0. A one-way call does not
  // wait at all, so even a failing service raises nothing in the caller. In a two-way call the
  // service's exception comes back under a serialisable class with its text kept.
  const std::vector<LigneAppel> lignes = {
      {"resultat surveille", true, false, false, u"fait"_qs, {}, {u"debut 1 0"_qs, u"fin 1"_qs}, {500}},
      {"resultat sans surveillance", false, false, false, u"fait"_qs, {}, {}, {0}},
      {"echec du service",
       true,
       false,
       true,
       {},
       u"EExceptionRendueSerialisable: refus"_qs,
       {u"debut 1 0"_qs, u"fin 1"_qs},
       {500}},
      {"sens unique", true, true, false, {}, {}, {}, {}},
      {"sens unique en echec", true, true, true, {}, {}, {}, {}},
  };
  for (const LigneAppel& l : lignes) {
    SCOPED_TRACE(l.nom);
    echanges.clear();
    attente->intervalles.clear();
    const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
    const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
    ConnecterInterlocuteurs(a.get(), b.get());
    const IPtr<TServiceEssai> service = Servir(b.get());
    // Neither of the expected values, so a service that never ran cannot pass for one that ran.
    int32_t numeroVu = -1;
    service->action = [&](int32_t, const QByteArray& p) {
      numeroVu = b->GetNumeroRequeteEnCours();
      EXPECT_EQ(p, QByteArrayLiteral("p"));
      if (l.echec) throw Exception(u"refus"_qs);
      return QByteArrayLiteral("fait");
    };
    // Old content, to show that a one-way call clears the result instead of leaving it. After an
    // exception the result is not compared.
    QByteArray resultat = "ancien";
    EXPECT_EQ(Appeler(InvocateurVers(a.get(), b.get(), l.surveille).get(), resultat, 0, l.sensUnique), l.levee);
    if (l.levee.isEmpty()) {
      EXPECT_EQ(QString::fromUtf8(resultat), l.resultat);
    }
    // A one-way call runs under number 0. A call with an answer takes number 1 in each row,
    // because the interlocutors are new.
    EXPECT_EQ(numeroVu, l.sensUnique ? 0 : 1);
    EXPECT_EQ(echanges, l.echanges);
    EXPECT_EQ(attente->intervalles, l.intervalles);
    // Nothing stays registered, one-way calls register nothing.
    EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());
    a->SetConnecte(false);
    b->SetConnecte(false);
  }
}

TEST_F(Invocateurs, LeServiceRepondPendantLAttente) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  Servir(b.get());
  // Moves one message per step of the wait. Nothing else pumps the queue here, so the request and
  // its answer can travel only while the caller waits.
  attente->pas = [this] { file.Pomper(1); };
  QByteArray resultat;
  EXPECT_EQ(Appeler(InvocateurVers(a.get(), b.get(), true).get(), resultat, 0), QString());
  EXPECT_EQ(resultat, QByteArrayLiteral("fait"));
  EXPECT_EQ(echanges, (QStringList{u"debut 1 0"_qs, u"fin 1"_qs}));
}

TEST_F(Invocateurs, LArretDeLApplicationNInterromptQueLesAppelsInterruptibles) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  const IPtr<TServiceEssai> service = Servir(b.get());
  attente->pas = [this] { file.Pomper(1); };
  attente->arret = true;
  const IPtr<IInvocateurService> invocateur = InvocateurVers(a.get(), b.get(), true);
  QByteArray resultat;
  // The stop ends the wait with an abort, and the journal still gets its end line, so a watcher is
  // not left with an open exchange.
  EXPECT_EQ(Appeler(invocateur.get(), resultat, 0), u"EAbort: "_qs + SAttenteInterrompueAvantReponse.Charger());
  EXPECT_EQ(echanges, (QStringList{u"debut 1 0"_qs, u"fin 1"_qs}));
  // Its answer, come later, finds a finished exchange.
  file.Pomper();
  // Giving up the wait does not recall the request: the service runs all the same, and its answer
  // is dropped without leaving anything registered.
  EXPECT_EQ(service->executions, 1);
  EXPECT_TRUE(a->GetGestionnaireReponses()->EstVide());

  // The stop is still requested. The flag alone makes this call wait for its answer.
  EXPECT_EQ(Appeler(invocateur.get(), resultat, AutorisationNonInterruptible), QString());
  EXPECT_EQ(resultat, QByteArrayLiteral("fait"));
}

TEST_F(Invocateurs, UneDeconnexionPendantLAttenteFermeLeCanal) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  Servir(b.get());
  // Disconnects the caller from inside its own wait. The call is marked as not interruptible,
  // which protects it from a stop but not from the loss of its channel.
  attente->pas = [&] { a->SetConnecte(false); };
  QByteArray resultat;
  EXPECT_EQ(Appeler(InvocateurVers(a.get(), b.get(), true).get(), resultat, AutorisationNonInterruptible),
            u"Exception: "_qs + SCanalCommunicationFermeInterlocuteur.Charger());
  // The second figure is the flags in hexadecimal: 0 in the calls made without any, 40000000 here.
  EXPECT_EQ(echanges, (QStringList{u"debut 1 40000000"_qs, u"fin 1"_qs}));
}

TEST_F(Invocateurs, UneRequeteQuiNePartPasLaisseSonAbonneEnregistre) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  const IPtr<IInvocateurService> invocateur = InvocateurVers(a.get(), b.get(), true);
  const IPtr<TServiceEssai> service = Servir(b.get());
  // Unlike the plain exception of the table above, this one is not turned into an answer. Over a
  // direct connection it comes straight back through the sending call.
  service->action = [](int32_t, const QByteArray&) -> QByteArray { throw test::EArretEssai(u"arrêt"_qs); };
  QByteArray resultat;
  EXPECT_EQ(Appeler(invocateur.get(), resultat, 0), u"EArretEssai: arrêt"_qs);
  EXPECT_TRUE(echanges.isEmpty());
  // The subscriber was registered before the sending, and the exception left before any wait
  // began, so the journal is empty and the registration remains.
  EXPECT_FALSE(a->GetGestionnaireReponses()->EstVide());
}

TEST_F(Invocateurs, LesRappelsRepartentSurLeNumeroDeLEchange) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  // Stands for a call of B still waiting under number 7. The callbacks that A sends with that
  // number must reach it.
  test::AttendreSous(b->GetGestionnaireReponses().get(), 7, &rappels);
  const int32_t abonnesAvant = a->GetAbonnes()->NombreAbonnes();
  {
    const IPtr<IInvocateurService> rappel(
        Creer<TInvocateurCallbackInterlocuteur>(a.get(), 0, b->GetIdentifiant(), 7, AutorisationGestionnaireReponses));
    // The invoker subscribes to A in order to learn when its target disappears, and has to
    // withdraw when it is destroyed.
    EXPECT_EQ(a->GetAbonnes()->NombreAbonnes(), abonnesAvant + 1);
    QByteArray resultat = "ancien";
    QByteArray parametres = "x";
    rappel->Invoquer(resultat, kService, 2, parametres, 0, false);
    // A callback never gets an answer, so the result is emptied even though the call was not
    // marked one-way.
    EXPECT_TRUE(resultat.isEmpty());
    EXPECT_EQ(rappels, QStringList{u"rappel 2 x"_qs});
  }
  // Destroyed with its target there: the end of the callback.
  EXPECT_EQ(rappels, (QStringList{u"rappel 2 x"_qs, u"terminer 0"_qs}));
  EXPECT_EQ(a->GetAbonnes()->NombreAbonnes(), abonnesAvant);
}

TEST_F(Invocateurs, UnRappelDontLaCibleADisparuNEnvoieRien) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  test::AttendreSous(b->GetGestionnaireReponses().get(), 7, &rappels);
  {
    const IPtr<TInvocateurCallbackInterlocuteur> rappel(
        Creer<TInvocateurCallbackInterlocuteur>(a.get(), 0, b->GetIdentifiant(), 7, AutorisationGestionnaireReponses));
    // Raises the subscribers' event by hand, so the target can be declared gone while B is in fact
    // still connected. Any message sent would then show on its side.
    const IPtr<IAbonneInterlocuteur> abonnes = InvocateurDe<IAbonneInterlocuteur>(a->GetAbonnes());
    abonnes->SurSuppressionIdentifiantImage(kService);
    EXPECT_FALSE(rappel->CibleDisparue());
    abonnes->SurSuppressionIdentifiantImage(b->GetIdentifiant());
    EXPECT_TRUE(rappel->CibleDisparue());
    QByteArray resultat;
    QByteArray parametres = "x";
    try {
      rappel->Invoquer(resultat, kService, 2, parametres, 0, false);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), SCanalCommunicationFermeInterlocuteur.Charger());
    }
  }
  EXPECT_TRUE(rappels.isEmpty());
  // Neither the callback nor its ending was sent, so the response waiting under number 7 in B is
  // still there.
  EXPECT_FALSE(b->GetGestionnaireReponses()->EstVide());
}

TEST_F(Invocateurs, LesNotificationsVontAuxIdentifiantsDImageAutorises) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  const IPtr<IInterlocuteur> image = ImageDe(a.get(), b.get());
  ASSERT_TRUE(image);
  QStringList journal;
  // B needs both a proxy, which turns the message received into an event, and a subscriber, which
  // writes the event in the journal as its name and the value.
  b->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(Creer<test::TProxyEssai<IEssaiAbonneA>>(u"b"_qs, &journal),
                                                           apiProxyDelencheInvocateur);
  b->GetGestionnaireInvocateursMultiplesCS()->GetInvocateur<IEssaiAbonneA>()->Abonner(
      test::AbonneEssai<IEssaiAbonneA>(u"s"_qs, &journal).get(), false);
  const IPtr<test::TAbonneInterlocuteurEssai> abonneImage =
      test::Abonner(image.get(), u"I"_qs, &noms, &journalInterlocuteurs);
  const IPtr<IInvocateurService> notification = CreerInvocateurNotification(image.get(), 0);
  const auto notifier = [&](int32_t valeur, int32_t autorisations) {
    QByteArray resultat = "ancien";
    QByteArray parametres = test::ParametresSignaler(valeur);
    notification->Invoquer(resultat, IEssaiAbonneA::IID, 3, parametres, autorisations, true);
    EXPECT_TRUE(resultat.isEmpty());
    // The notification is only queued by the call above. Pumping delivers it before the journal is
    // read.
    file.Pomper();
  };

  notifier(1, 0);
  EXPECT_EQ(journal, QStringList{u"s:1"_qs});
  // The call passed no flags: the invoker adds these three itself. The number is 0 because no
  // answer is awaited.
  EXPECT_EQ(canal->a->envoyes.back().autorisations,
            AutorisationRequete | AutorisationNotification | AutorisationRoutageSilencieux);
  EXPECT_EQ(canal->a->envoyes.back().numero, 0);

  // A veto, then another designated target: nothing is sent.
  abonneImage->refuserNotifications = true;
  notifier(2, 0);
  abonneImage->refuserNotifications = false;
  // Designates an identifier that is not B's, so a reserved notification finds no match. The
  // designation serves once and is cleared even though nothing was sent.
  image->SetIdCibleNotifications(kService);
  notifier(3, AutorisationNotificationReservee);
  EXPECT_EQ(journal, QStringList{u"s:1"_qs});
  EXPECT_TRUE(image->GetIdCibleNotifications().IsNull());

  // The designated target alone; it is cleared even when sending fails.
  image->SetIdCibleNotifications(b->GetIdentifiant());
  notifier(4, AutorisationNotificationReservee);
  EXPECT_EQ(journal, (QStringList{u"s:1"_qs, u"s:4"_qs}));
  EXPECT_TRUE(image->GetIdCibleNotifications().IsNull());
  image->SetIdCibleNotifications(b->GetIdentifiant());
  auto* gestion = Creer<test::TGestionDonneesAnnexesEssai>();
  // Fails while the message is being prepared, after the target was designated, so the check below
  // shows that an exception does not leave the designation for the next notification.
  gestion->ecrire = [](IFormatter*, int32_t) { throw Exception(u"annexes"_qs); };
  image->SetGestionDonneesAnnexes(gestion);
  EXPECT_THROW(notifier(5, AutorisationNotificationReservee), Exception);
  EXPECT_TRUE(image->GetIdCibleNotifications().IsNull());
  EXPECT_EQ(journal.size(), 2);
}

}  // namespace
}  // namespace orvane
