/*
 * Drives two or three TInterlocuteur objects through requests, answers, interruptions,
 * notifications and relay messages, and checks what each side runs, traces and receives. Peers
 * joined by ConnecterInterlocuteurs call each other directly, so an answer has arrived when
 * TransmettreRequete returns. Peers joined by Relier exchange messages through a channel, and
 * nothing is delivered until file.Pomper() runs. A test registers the waiting call with
 * AttendreSous before it sends under that number, because an answer that finds no wait is dropped.
 * The received events are then compared as an ordered list, in which "terminer 0" closes a
 * completed wait.
 */
#include "communication/interlocuteurs/interlocuteur.h"

#include "communication/tests/echanges_essai.h"
#include "communication/tests/proxies_essai.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "testing/abonnes_essai.h"
#include "testing/contrats/abonnes_essai_contrat.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <vector>

namespace orvane {
namespace {

using test::kService;
using test::TAbonneReponseJournal;
using test::TCanalEssai;
using test::TServiceEssai;

constexpr TGUID kInconnu = TGUID::Parse("{E0000000-0000-4000-8000-0000000000E2}");
constexpr TGUID kEtranger = TGUID::Parse("{E0000000-0000-4000-8000-0000000000E3}");

class Echanges : public test::EchangesEssai {
 protected:
  // The answer a's call of the test service, sent as coming from source, gets from b.
  static QString ReponseA(TInterlocuteur* a, const TGUID& source, TInterlocuteur* b) {
    // The waiting call is given the address of this local list, so it must not still be writing
    // there once the function has returned.
    QStringList reponses;
    test::AttendreSous(a->GetGestionnaireReponses().get(), 1, &reponses);
    a->TransmettreRequete(source, b->GetIdentifiant(), 1, 0, kService, 0, {}, {});
    a->GetGestionnaireReponses()->Interrompre(0, false, {});
    // Only the first event is returned, without the "terminer 0" that follows an answer. If
    // nothing was received, value(0) gives an empty string instead of failing.
    return reponses.value(0);
  }
};

// Selects which identifier of the request is replaced, or what is prepared on A or B before
// sending. The switch in the row loop applies it.
enum class Route { Cible, CibleInconnue, SourceInconnue, CibleEtrangere, SourceBloquee };
// What the service does once reached: return "fait", throw an ordinary Exception, or throw
// EArretEssai. The ordinary one is turned into an answer or a trace, while the last one crosses B
// and comes out of the sender's call.
enum class Issue { Resultat, Echec, Arret };

// One request with its expected effects. The first five fields set up the call; the others say
// what the source, the service, the sender and B's subscriber must see.
struct LigneRequete {
  const char* nom;
  // 0 means that no answer is expected, and the loop then registers no wait.
  int32_t numero;
  int32_t autorisations;
  Route route;
  Issue issue;
  // What the waiting call at the source receives.
  QStringList reponses;
  // 0 when the request must be stopped before the service, 1 when the service must run, even if it
  // then throws.
  int executions;
  // The exception that reaches the sender of the request: "" for none.
  QString levee;
  // What B traces: a one-way call that failed in its services.
  QStringList tracesB;
};

// A is the caller, B serves kService; both connected directly.
TEST_F(Echanges, TableDesRequetes) {
  const QString vers = u"Routage impossible vers %1"_qs;
  const QString depuis = u"Routage impossible depuis %1"_qs;
  // A failure inside the service, or a blocked source, reaches the caller under this class name,
  // whereas routing errors keep their own class.
  const QString rendue = u"exception EExceptionRendueSerialisable: "_qs;
  const QString inconnu = kInconnu.ToString();
  // The 2 is the method number that the loop passes to TransmettreRequete; both must change
  // together.
  const QString echec = Format(SRequeteSansReponseEnEchec, {kService.ToString(), 2, u"refus"_qs});
  // Rows are best read in pairs. An unknown source with number 5 raises at the sender and runs
  // nothing, since the answer would have no way back; with number 0 no way back is needed and the
  // service runs once. A failing service answers under number 5, but under number 0, or with
  // AutorisationSansReponse, the failure only shows as a trace at B. The foreign target row sets
  // the silent flag and still expects plain ERoutageImpossible.
  const std::vector<LigneRequete> lignes = {
      {"numero 0 servi sans reponse", 0, 0, Route::Cible, Issue::Resultat, {}, 1, {}, {}},
      {"numero 0 en echec sans reponse", 0, 0, Route::Cible, Issue::Echec, {}, 1, {}, {echec}},
      {"reponse attendue", 5, 0, Route::Cible, Issue::Resultat, {u"reponse fait"_qs, u"terminer 0"_qs}, 1, {}, {}},
      {"echec repondu", 5, 0, Route::Cible, Issue::Echec, {rendue + u"refus"_qs, u"terminer 0"_qs}, 1, {}, {}},
      {"0x80000 servi sans reponse", 5, AutorisationSansReponse, Route::Cible, Issue::Resultat, {}, 1, {}, {}},
      {"0x80000 en echec sans reponse", 5, AutorisationSansReponse, Route::Cible, Issue::Echec, {}, 1, {}, {echec}},
      {"cible inconnue",
       5,
       0,
       Route::CibleInconnue,
       Issue::Resultat,
       {u"exception ERoutageImpossible: "_qs + vers.arg(inconnu), u"terminer 0"_qs},
       0,
       {},
       {}},
      {"cible inconnue silencieuse",
       5,
       AutorisationRoutageSilencieux,
       Route::CibleInconnue,
       Issue::Resultat,
       {u"exception ERoutageImpossibleSilencieux: "_qs + vers.arg(inconnu), u"terminer 0"_qs},
       0,
       {},
       {}},
      {"cible inconnue sans reponse", 0, 0, Route::CibleInconnue, Issue::Resultat, {}, 0, {}, {}},
      {"source inconnue",
       5,
       0,
       Route::SourceInconnue,
       Issue::Resultat,
       {},
       0,
       u"ERoutageImpossible: "_qs + depuis.arg(inconnu),
       {}},
      {"source inconnue silencieuse",
       5,
       AutorisationRoutageSilencieux,
       Route::SourceInconnue,
       Issue::Resultat,
       {},
       0,
       u"ERoutageImpossibleSilencieux: "_qs + depuis.arg(inconnu),
       {}},
      {"source inconnue sans reponse", 0, 0, Route::SourceInconnue, Issue::Resultat, {}, 1, {}, {}},
      {"route locale vers une cible etrangere",
       5,
       AutorisationRoutageSilencieux,
       Route::CibleEtrangere,
       Issue::Resultat,
       {u"exception ERoutageImpossible: "_qs + vers.arg(kEtranger.ToString()), u"terminer 0"_qs},
       0,
       {},
       {}},
      {"source bloquee",
       5,
       0,
       Route::SourceBloquee,
       Issue::Resultat,
       {rendue + u"bloquée pour l'essai"_qs, u"terminer 0"_qs},
       0,
       {},
       {}},
      {"source bloquee sans reponse", 0, 0, Route::SourceBloquee, Issue::Resultat, {}, 0, {}, {}},
      {"arret de la communication", 5, 0, Route::Cible, Issue::Arret, {}, 1, u"EArretEssai: arrêt"_qs, {}},
      {"arret sans reponse attendue", 0, 0, Route::Cible, Issue::Arret, {}, 1, u"EArretEssai: arrêt"_qs, {}},
  };
  // Each row gets a new pair, so a blocking or an added route from one row cannot influence the
  // next.
  for (const LigneRequete& l : lignes) {
    SCOPED_TRACE(l.nom);
    const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
    const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
    // Nouvel appends one subscriber per interlocutor, so back() is B's only as long as B is the
    // last one created.
    const IPtr<test::TAbonneInterlocuteurEssai> abonneB = abonnes.back();
    ConnecterInterlocuteurs(a.get(), b.get());
    const IPtr<TServiceEssai> service = Servir(b.get());
    TGUID appelantVu;
    // Starts at -1 because 0 is a valid number: a service that never ran cannot be mistaken for
    // one that served request 0.
    int32_t numeroVu = -1;
    // Caller and number are read inside the action, before it may throw, because they are only set
    // while the request is being served.
    service->action = [&](int32_t, const QByteArray&) -> QByteArray {
      appelantVu = b->GetIdInterlocuteurAppelant();
      numeroVu = b->GetNumeroRequeteEnCours();
      if (l.issue == Issue::Echec) throw Exception(u"refus"_qs);
      if (l.issue == Issue::Arret) throw test::EArretEssai(u"arrêt"_qs);
      return QByteArrayLiteral("fait");
    };
    QStringList reponses;
    // For rows where no answer may come, such as number 5 with AutorisationSansReponse, the wait
    // is still registered, so that an unwanted answer would be recorded.
    if (l.numero != 0) test::AttendreSous(a->GetGestionnaireReponses().get(), l.numero, &reponses);

    TGUID source = a->GetIdentifiant();
    TGUID cible = b->GetIdentifiant();
    switch (l.route) {
      case Route::Cible: break;
      case Route::CibleInconnue: cible = kInconnu; break;
      case Route::SourceInconnue: source = kInconnu; break;
      case Route::CibleEtrangere:
        // A is given a route to kEtranger that leads to A itself. The lookup therefore succeeds,
        // but the interlocutor found is not the target, which is a different case from having no
        // route.
        a->AjouterInterlocuteursConnectes({{kEtranger, IPtr<IInterlocuteur>(a.get()), {}, {}, false}}, nullptr, false);
        cible = kEtranger;
        break;
      // A duration of 0 sets no expiry, so the blocking holds whatever the counter says.
      case Route::SourceBloquee: b->Bloquer(a->GetIdentifiant(), 0, u"bloquée pour l'essai"_qs); break;
    }
    // Connecting may already have left traces; only those added after this point are compared.
    const qsizetype tracesAvant = abonneB->traces.size();
    QString levee;
    try {
      // The connection is direct, so service, answer and any exception are all over when this line
      // is left; no pumping is needed.
      a->TransmettreRequete(source, cible, l.numero, l.autorisations, kService, 2, QByteArrayLiteral("p"), {});
    } catch (const Exception& e) {
      // levee stays empty when nothing is thrown, which is what rows with an empty expectation
      // compare with.
      levee = QString::fromUtf8(e.ClassName()) + u": "_qs + e.Message();
    }
    EXPECT_EQ(levee, l.levee);
    EXPECT_EQ(reponses, l.reponses);
    EXPECT_EQ(abonneB->traces.mid(tracesAvant), l.tracesB);
    EXPECT_EQ(service->executions, l.executions);
    if (l.executions > 0) {
      // The service sees the source written in the request, not the object that sent it: in the
      // row "source inconnue sans reponse" that is kInconnu.
      EXPECT_EQ(appelantVu, source);
      EXPECT_EQ(numeroVu, l.numero);
    }
    // The caller and the number served are put back, whatever happened.
    EXPECT_TRUE(b->GetIdInterlocuteurAppelant().IsNull());
    // Holds for the rows where the service throws too, so the restoring must also happen while an
    // exception unwinds through B.
    EXPECT_EQ(b->GetNumeroRequeteEnCours(), 0);
    a->SetConnecte(false);
    b->SetConnecte(false);
  }
}

// Once disconnected, requests, answers, relay data and relay signals must all fail with the same
// closed-channel text.
TEST_F(Echanges, UnInterlocuteurDeconnecteRefuseToutEchange) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const TGUID id = a->GetIdentifiant();
  a->SetConnecte(false);
  const QString ferme = SCanalCommunicationFermeInterlocuteur.Charger();
  // Gives the message of the exception raised by the call, or an empty string when the call goes
  // through, so a missing refusal shows up as a difference.
  const auto texte = [](auto&& appel) {
    try {
      appel();
    } catch (const Exception& e) {
      return e.Message();
    }
    return QString();
  };
  // A's own identifier serves as source and target, so the refusal depends on the closed state and
  // not on an unknown route.
  EXPECT_EQ(texte([&] { a->TransmettreRequete(id, id, 0, 0, kService, 0, {}, {}); }), ferme);
  EXPECT_EQ(texte([&] { a->TransmettreReponse(id, id, 1, 0, 0, {}); }), ferme);
  EXPECT_EQ(texte([&] { a->TransmettreDonneesIntermediaire(id, id, id, {}); }), ferme);
  EXPECT_EQ(texte([&] { a->TransmettreSignalIntermediaire(id, id, id); }), ferme);
}

// Follows one request over a channel and back, then writes two badly addressed requests directly
// on A's end to see how B's side answers them.
TEST_F(Echanges, UneRequeteTraverseUnCanalEtSaReponseRevient) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  // canal->a is the end held by A and canal->b the one held by B; each keeps in envoyes the
  // messages written on it.
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  const IPtr<TServiceEssai> service = Servir(b.get());
  service->action = [&](int32_t methode, const QByteArray& p) {
    // The request was read with the silent routing bit.
    return QByteArray::number(methode) + p;
  };
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 3, &reponses);
  // The service returns the method number followed by the parameter, so method 7 with "x" must
  // come back as "7x".
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 3, 0, kService, 7, QByteArrayLiteral("x"), {});
  // Checked before pumping: the message leaves with the request bit alone. The silent bit seen on
  // the answer further down is added when B reads the request.
  EXPECT_EQ(canal->a->envoyes.back().autorisations, AutorisationRequete);
  EXPECT_TRUE(reponses.isEmpty());
  file.Pomper();
  EXPECT_EQ(reponses, (QStringList{u"reponse 7x"_qs, u"terminer 0"_qs}));
  EXPECT_EQ(canal->b->envoyes.back().autorisations, AutorisationRoutageSilencieux | AutorisationReponse);

  // A target that the far side does not know: the error answer comes back silent.
  reponses.clear();
  test::AttendreSous(a->GetGestionnaireReponses().get(), 4, &reponses);
  // Written on the channel itself because A has no route to kInconnu and would settle the error on
  // its own side, without B ever reading the request.
  canal->a->TransmettreMessage(a.get(), a->GetIdentifiant(), kInconnu, 4, AutorisationRequete,
                               EcrireCorpsRequete(kService, 0, {}, {}));
  file.Pomper();
  EXPECT_EQ(reponses,
            (QStringList{u"exception ERoutageImpossibleSilencieux: "_qs + Texte(SRoutageImpossibleVers, kInconnu),
                         u"terminer 0"_qs}));

  // A source that the far side cannot route to: the reading answers at once through the channel.
  canal->b->envoyes.clear();
  canal->a->TransmettreMessage(a.get(), kInconnu, b->GetIdentifiant(), 9, AutorisationRequete,
                               EcrireCorpsRequete(kService, 0, {}, {}));
  file.Pomper();
  // ASSERT, not EXPECT, since front() on an empty list would be undefined.
  ASSERT_EQ(canal->b->envoyes.size(), 1u);
  const test::TypeMessageEssai& r = canal->b->envoyes.front();
  // The answer is addressed to an identifier B has no route to. It can only leave because it goes
  // out on the channel that brought the request.
  EXPECT_EQ(r.cible, kInconnu);
  EXPECT_EQ(r.numero, 9);
  // The received flags, the request bit turned into the answer bit.
  EXPECT_EQ(r.autorisations, AutorisationReponse);
  const std::unique_ptr<EExceptionSerialisable> e = b->DeserialiserException(LireCorpsReponse(r.corps).Donnees);
  EXPECT_STREQ(e->ClassName(), "ERoutageImpossibleSilencieux");
  EXPECT_EQ(e->Message(), Texte(SRoutageImpossibleDepuis, kInconnu));
  // Only the first, well addressed request ran the service; both routing errors were settled
  // before it.
  EXPECT_EQ(service->executions, 1);
}

// A's call makes B call A again before B has answered. Each level must keep its own caller and
// number, and B must find its outer ones again after the inner call.
TEST_F(Echanges, UnServiceRappelleSonAppelantPendantQuIlEstServi) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  const IPtr<TServiceEssai> serviceA = Servir(a.get());
  const IPtr<TServiceEssai> serviceB = Servir(b.get());
  // Wraps what it receives: "x" goes to B, B adds "!", and A's service returns "A(x!)" to the
  // inner wait.
  serviceA->action = [&](int32_t, const QByteArray& p) {
    EXPECT_EQ(a->GetIdInterlocuteurAppelant(), b->GetIdentifiant());
    return u"A(%1)"_qs.arg(QString::fromUtf8(p)).toUtf8();
  };
  QStringList interne;
  serviceB->action = [&](int32_t, const QByteArray& p) {
    // B calls back into A while A's call waits; its own caller stays A, number 1.
    test::AttendreSous(b->GetGestionnaireReponses().get(), 8, &interne);
    b->TransmettreRequete(b->GetIdentifiant(), a->GetIdentifiant(), 8, 0, kService, 0, p + "!", {});
    // Checked after the inner call has finished, when a caller that was overwritten instead of
    // restored would show.
    EXPECT_EQ(b->GetIdInterlocuteurAppelant(), a->GetIdentifiant());
    EXPECT_EQ(b->GetNumeroRequeteEnCours(), 1);
    return QByteArrayLiteral("B");
  };
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 1, &reponses);
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 1, 0, kService, 0, QByteArrayLiteral("x"), {});
  EXPECT_EQ(interne, (QStringList{u"reponse A(x!)"_qs, u"terminer 0"_qs}));
  EXPECT_EQ(reponses, (QStringList{u"reponse B"_qs, u"terminer 0"_qs}));
  // A was a callee only during the inner call, so no caller may remain once everything has
  // returned.
  EXPECT_TRUE(a->GetIdInterlocuteurAppelant().IsNull());
}

// Requests flagged AutorisationGestionnaireReponses go to B's own waits instead of a service: the
// number picks the wait and the method number becomes the callback number.
TEST_F(Echanges, LesAppelsDuGestionnaireDeReponsesSontDesRappels) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  QStringList rappels;
  test::AttendreSous(b->GetGestionnaireReponses().get(), 7, &rappels);
  // Number 7 names a wait at B, not one at A. AutorisationSansReponse keeps B from sending A an
  // answer under that number.
  const int32_t drapeaux = AutorisationGestionnaireReponses | AutorisationSansReponse;
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 7, drapeaux, {}, 0, QByteArrayLiteral("u"), {});
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 7, drapeaux, {}, 4, QByteArrayLiteral("v"), {});
  // Method -1 ends the wait, recorded as "terminer 0". The next callback, number 5, finds no wait
  // and leaves no event.
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 7, drapeaux, {}, -1, {}, {});
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 7, drapeaux, {}, 5, QByteArrayLiteral("w"), {});
  EXPECT_EQ(rappels, (QStringList{u"rappel 0 u"_qs, u"rappel 4 v"_qs, u"terminer 0"_qs}));
  EXPECT_TRUE(b->GetGestionnaireReponses()->EstVide());
}

TEST_F(Echanges, UneReponseSansAttenteEstRemiseAuGestionnaireQuandMeme) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 2, &reponses);
  // Numbers 1 and 3 wait for nothing: dropped by the manager; 2 is answered.
  for (int32_t n : {1, 2, 3}) b->TransmettreReponse(b->GetIdentifiant(), a->GetIdentifiant(), n, 0, 0, "r");
  EXPECT_EQ(reponses, (QStringList{u"reponse r"_qs, u"terminer 0"_qs}));
  // An answer toward an unknown target is dropped without a word; one that
  // cannot be read is dropped with a trace.
  const IPtr<test::TAbonneInterlocuteurEssai> abonneA = abonnes.front();
  // Taken just before the two dropped answers, so the first must leave this count unchanged and
  // the second must add exactly one trace on A, the receiving side.
  const qsizetype tracesAvant = abonneA->traces.size();
  b->TransmettreReponse(b->GetIdentifiant(), kInconnu, 2, 0, 0, "r");
  EXPECT_EQ(abonneA->traces.size(), tracesAvant);
  b->TransmettreReponse(b->GetIdentifiant(), a->GetIdentifiant(), 2, 0, 1, "illisible");
  const QStringList traces = abonneA->traces.mid(tracesAvant);
  ASSERT_EQ(traces.size(), 1);
  // Only the start is compared: the reason is formatted as an empty string here, while the real
  // trace carries the text of the reading error.
  EXPECT_TRUE(traces[0].startsWith(Format(SReponsePerdue, {2, QString()}))) << traces[0].toStdString();
}

// A wait ends on whichever reaches it first, answer or interruption, and the later one must change
// nothing. The order of the messages in the queue decides.
TEST_F(Echanges, UneInterruptionArriveApresLaReponseDejaRecue) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  Servir(b.get());
  const TGUID ida = a->GetIdentifiant();
  const TGUID idb = b->GetIdentifiant();

  // The answer is in flight toward A when A interrupts the call: the
  // interruption comes back through the channel after it, and finds nothing.
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 1, &reponses);
  a->TransmettreRequete(ida, idb, 1, 0, kService, 0, {}, {});
  // Delivers the request only. B has served it and its answer is now queued, ahead of the
  // interruption made next.
  ASSERT_EQ(file.Pomper(1), 1);
  a->InterrompreAttente(ida, idb, 1, 0, u"trop long"_qs);
  EXPECT_TRUE(reponses.isEmpty());
  file.Pomper();
  EXPECT_EQ(reponses, (QStringList{u"reponse fait"_qs, u"terminer 0"_qs}));

  // Interrupted before the answer: the call fails, the late answer finds nothing.
  reponses.clear();
  test::AttendreSous(a->GetGestionnaireReponses().get(), 2, &reponses);
  a->TransmettreRequete(ida, idb, 2, 0, kService, 0, {}, {});
  // The request has not been delivered yet, so the queue holds request, then interruption. B's
  // answer can only be queued while the request is served, hence behind the interruption.
  a->InterrompreAttente(ida, idb, 2, 0, u"trop long"_qs);
  file.Pomper();
  EXPECT_EQ(reponses, (QStringList{u"exception EInterruptionAttenteReponse: trop long"_qs, u"terminer 0"_qs}));
}

// Without a channel there is no queue: the interruption ends the wait before InterrompreAttente
// returns. No request is sent, as the wait alone is enough.
TEST_F(Echanges, UneInterruptionSansCanalRevientParLaCible) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 4, &reponses);
  a->InterrompreAttente(a->GetIdentifiant(), b->GetIdentifiant(), 4, 0, u"fin"_qs);
  EXPECT_EQ(reponses, (QStringList{u"exception EInterruptionAttenteReponse: fin"_qs, u"terminer 0"_qs}));

  // A target gone: the interruption still reaches the waiting call.
  reponses.clear();
  test::AttendreSous(a->GetGestionnaireReponses().get(), 5, &reponses);
  a->InterrompreAttente(a->GetIdentifiant(), kInconnu, 5, 0, u"fin"_qs);
  EXPECT_EQ(reponses, (QStringList{u"exception EInterruptionAttenteReponse: fin"_qs, u"terminer 0"_qs}));
}

// Notifications sent to an image whose services are not ready are kept up to a limit, replayed in
// order when initialisation ends, and delivered directly afterwards.
TEST_F(Echanges, NotificationsDUneImageEnAttenteDeSesServices) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const auto canal = Relier(a.get(), b.get(), u"ab"_qs);
  const IPtr<IInterlocuteur> image = ImageDe(a.get(), b.get());
  ASSERT_TRUE(image);
  auto* imageT = static_cast<TInterlocuteur*>(image.get());
  ASSERT_FALSE(image->GetServicesPrets());
  TLimitesMessagesInterlocuteur limites;
  // With room for two, notifications 1 and 2 are kept and 3 is dropped with a trace: the newest is
  // lost, not the oldest.
  limites.NotificationsEnAttente = 2;
  TLimitesMessagesInterlocuteur::Definir(limites);
  // Subscribed before the first notification, otherwise the trace of the dropped one would go
  // unseen.
  const IPtr<test::TAbonneInterlocuteurEssai> abonneImage =
      test::Abonner(image.get(), u"I"_qs, &noms, &journalInterlocuteurs);

  // Number 0 asks for no answer, so a dropped notification is reported to the image's subscriber
  // and not to A.
  const auto notifier = [&](int32_t valeur) {
    a->TransmettreRequete(a->GetIdentifiant(), image->GetIdentifiant(), 0, AutorisationNotification, IEssaiAbonneA::IID,
                          3, test::ParametresSignaler(valeur), {});
  };
  for (int32_t v : {1, 2, 3}) notifier(v);
  ASSERT_EQ(imageT->NotificationsEnAttente().size(), 2u);
  ASSERT_EQ(abonneImage->traces.size(), 1);
  EXPECT_TRUE(abonneImage->traces.front().startsWith(u"Notification ignorée : 2 notifications"_qs));

  QStringList journal;
  // This proxy writes to the same journal under the name "image". The expected lists hold only
  // "s:" entries, so a delivery through it would make the comparison fail.
  auto* proxy = Creer<test::TProxyEssai<IEssaiAbonneA>>(u"image"_qs, &journal);
  image->GetGestionnaireInvocateursMultiplesCS()->AjouterProxy(proxy, apiProxyDelencheInvocateur);
  TGestionnaireInvocateursMultiplesCS local;
  local.GetInvocateur<IEssaiAbonneA>()->Abonner(test::AbonneEssai<IEssaiAbonneA>(u"s"_qs, &journal).get(), false);
  // The local subscriber has to be in place before this call, because the kept notifications are
  // replayed during it.
  imageT->TerminerInitialisationServices(&local);
  EXPECT_TRUE(image->GetServicesPrets());
  EXPECT_EQ(journal, (QStringList{u"s:1"_qs, u"s:2"_qs}));
  EXPECT_TRUE(imageT->NotificationsEnAttente().empty());

  // Ready: delivered at once, and only once.
  notifier(4);
  // A second end of initialisation must replay nothing: the journal gains only "s:4", from the
  // direct delivery.
  imageT->TerminerInitialisationServices(&local);
  EXPECT_EQ(journal, (QStringList{u"s:1"_qs, u"s:2"_qs, u"s:4"_qs}));
  // The services are released while local still exists, since it is destroyed at the end of the
  // test.
  image->LibererServices(&local);
}

// B has no proxy for this interface. With number 6 the failure comes back to A as an exception
// answer, although notifications are otherwise sent without expecting one.
TEST_F(Echanges, UneNotificationEnEchecEstRepondueQuandUneReponseEstAttendue) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  QStringList reponses;
  test::AttendreSous(a->GetGestionnaireReponses().get(), 6, &reponses);
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 6, AutorisationNotification, IEssaiAbonneA::IID, 3,
                        test::ParametresSignaler(1), {});
  EXPECT_EQ(reponses,
            (QStringList{u"exception EExceptionRendueSerialisable: "_qs + Texte(SProxyNonRecense, IEssaiAbonneA::IID),
                         u"terminer 0"_qs}));
}

// Checks the exact limit of a timed blocking, with a counter in milliseconds that the test moves
// by hand.
TEST_F(Echanges, BlocagesMesuresSurLeCompteur) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  const IPtr<TServiceEssai> service = Servir(b.get());
  int64_t maintenant = 1000;
  // The counter source reads this local by reference, so each assignment to maintenant moves B's
  // clock at once.
  b->SetSourceCompteur([&] { return maintenant; });
  b->Bloquer(a->GetIdentifiant(), 2, u"deux minutes"_qs);
  b->Bloquer(kEtranger, 0, u"toujours"_qs);

  const auto appeler = [&](const TGUID& source) { return ReponseA(a.get(), source, b.get()); };
  const QString refus = u"exception EExceptionRendueSerialisable: deux minutes"_qs;
  EXPECT_EQ(appeler(a->GetIdentifiant()), refus);
  // 2 minutes are 120000 ms. At an elapsed time of exactly 120000 the source is still refused; one
  // more millisecond and it is served.
  maintenant = 1000 + 120000;
  EXPECT_EQ(appeler(a->GetIdentifiant()), refus);
  maintenant = 1000 + 120001;
  EXPECT_EQ(appeler(a->GetIdentifiant()), u"reponse fait"_qs);
  // The expired blocking was dropped on the way; the one of 0 minutes stays.
  ASSERT_EQ(b->Blocages().size(), 1u);
  EXPECT_EQ(b->Blocages().front().Raison, u"toujours"_qs);
  // Three calls were made and two refused; a refused call never reaches the service.
  EXPECT_EQ(service->executions, 1);
  // Routes withdrawn purge the blockings on the test's tick count while it lives.
  Deconnecter();
}

// Requests served while no source is blocked do not read the counter; a
// blocking made afterwards is still checked on the next one.
TEST_F(Echanges, SansBlocageLeCompteurNEstPasLu) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  const IPtr<TServiceEssai> service = Servir(b.get());
  int lectures = 0;
  // Counts its own readings and returns a fixed time, so the count depends only on how often B
  // asks.
  b->SetSourceCompteur([&] {
    ++lectures;
    return int64_t{1000};
  });
  const auto appeler = [&] { return ReponseA(a.get(), a->GetIdentifiant(), b.get()); };
  for (int i = 0; i < 3; ++i) EXPECT_EQ(appeler(), u"reponse fait"_qs);
  EXPECT_EQ(lectures, 0);
  // A new blocking must take effect on the very next call, so any shortcut for "nothing blocked"
  // has to be cancelled by Bloquer.
  b->Bloquer(a->GetIdentifiant(), 0, u"toujours"_qs);
  EXPECT_EQ(appeler(), u"exception EExceptionRendueSerialisable: toujours"_qs);
  // The fourth call was refused, so the count stays at the three served before the blocking.
  EXPECT_EQ(service->executions, 3);
  Deconnecter();
}

// One case for AutoriserEnvoiNotification: whether a designated target is set, the flags, the
// target aimed at and the subscriber's veto, then the expected decision and whether the subscriber
// was asked.
struct LigneAutorisation {
  const char* nom;
  bool cibleDesignee;
  int32_t autorisations;
  bool versLaCibleDesignee;
  bool veto;
  bool autorise;
  bool abonneConsulte;
};

TEST_F(Echanges, AutorisationDEnvoiDesNotifications) {
  // A reserved notification is refused only when a target is designated and another one is aimed
  // at, and then the subscriber is not even asked. In the other cases the subscriber decides, so
  // its veto is enough to refuse.
  const std::vector<LigneAutorisation> lignes = {
      {"0x2000 sans cible designee", false, AutorisationNotificationReservee, false, false, true, true},
      {"0x2000 vers la cible designee", true, AutorisationNotificationReservee, true, false, true, true},
      {"0x2000 vers une autre cible", true, AutorisationNotificationReservee, false, false, false, false},
      {"sans 0x2000 vers une autre cible", true, 0, false, false, true, true},
      {"veto d'un abonne", false, 0, false, true, false, true},
  };
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  // Both identifiers are named so that the journal entries and noms.Nom(cible) give the same
  // readable text.
  noms.Nommer(kEtranger, u"X"_qs);
  noms.Nommer(kInconnu, u"Y"_qs);
  for (const LigneAutorisation& l : lignes) {
    SCOPED_TRACE(l.nom);
    journalInterlocuteurs.clear();
    // A null identifier clears the designated target. It is set in each row because the same
    // interlocutor serves them all.
    a->SetIdCibleNotifications(l.cibleDesignee ? kEtranger : TGUID{});
    abonnes.front()->refuserNotifications = l.veto;
    const TGUID cible = l.versLaCibleDesignee ? kEtranger : kInconnu;
    EXPECT_EQ(a->AutoriserEnvoiNotification(cible, l.autorisations), l.autorise);
    EXPECT_EQ(journalInterlocuteurs,
              l.abonneConsulte ? QStringList{u"A: notification "_qs + noms.Nom(cible)} : QStringList{});
  }
}

// The check applies to the caller being served, so it is made from inside the service action, the
// only time B has a current caller.
TEST_F(Echanges, ContraintesApplicativesDeLAppelantCourant) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  ConnecterInterlocuteurs(a.get(), b.get());
  const IPtr<TServiceEssai> service = Servir(b.get());
  service->action = [&](int32_t, const QByteArray&) {
    b->VerifierContraintesApplicatives();
    return QByteArray();
  };
  // Clears what was logged before the request, so that the exact comparison sees the check alone.
  journalInterlocuteurs.clear();
  a->TransmettreRequete(a->GetIdentifiant(), b->GetIdentifiant(), 0, 0, kService, 0, {}, {});
  EXPECT_EQ(journalInterlocuteurs, QStringList{u"B: contraintes A"_qs});
}

TEST_F(Echanges, DonneesAnnexesEcritesParLeGestionnaire) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  // With no handler installed the annex data are simply empty.
  EXPECT_TRUE(a->GetDonneesAnnexes(0x20).isEmpty());
  auto* gestion = Creer<test::TGestionDonneesAnnexesEssai>();
  // The flags passed to GetDonneesAnnexes reach the handler. 0x20 is written as the four bytes 20
  // 00 00 00, low byte first; "é" as its length 2 on four bytes, then c3 a9.
  gestion->ecrire = [](IFormatter* formateur, int32_t autorisations) {
    formateur->EcrireInteger(autorisations);
    formateur->EcrireChaine(u"é"_qs);
  };
  a->SetGestionDonneesAnnexes(gestion);
  // The flags, then the text as a UTF-8 block.
  EXPECT_EQ(a->GetDonneesAnnexes(0x20), QByteArray::fromHex("20000000"
                                                            "02000000"
                                                            "c3a9"));
}

// In a chain A-B-C, the third identifier says who acts as relay. That one hands the data to its
// own channel toward the target, and the target itself receives nothing.
TEST_F(Echanges, DonneesEtSignauxPourLIntermediaireDuRelais) {
  const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
  const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
  const IPtr<TInterlocuteur> c = Nouvel(u"C"_qs);
  const auto ab = Relier(a.get(), b.get(), u"ab"_qs);
  const auto bc = Relier(b.get(), c.get(), u"bc"_qs);
  const TGUID ida = a->GetIdentifiant();
  const TGUID idc = c->GetIdentifiant();

  // A's own relay: its channel toward C takes the data at once.
  a->TransmettreDonneesIntermediaire(ida, idc, ida, "k1");
  a->TransmettreSignalIntermediaire(ida, idc, ida);
  EXPECT_EQ(ab->a->relais, (QStringList{u"cle k1"_qs, u"signal"_qs}));
  // Nothing was queued: when A is its own relay, its channel end takes data and signal locally
  // without sending a message.
  EXPECT_TRUE(file.Pomper() == 0);

  // B as relay: the data travel to B, whose channel toward C takes them.
  a->TransmettreDonneesIntermediaire(ida, idc, b->GetIdentifiant(), "k2");
  a->TransmettreSignalIntermediaire(ida, idc, b->GetIdentifiant());
  // With B as relay, A sends a real message, and its end of the channel records no new relay
  // entry.
  EXPECT_EQ(ab->a->envoyes.back().autorisations, AutorisationSignalIntermediaire);
  file.Pomper();
  // bc->a is B's end toward C. It takes both entries, while C's end stays empty because they
  // concern the relay and not C.
  EXPECT_EQ(bc->a->relais, (QStringList{u"cle k2"_qs, u"signal"_qs}));
  EXPECT_TRUE(bc->b->relais.isEmpty());

  // Nothing for the own route, nothing raised for an unknown target.
  a->TransmettreDonneesIntermediaire(ida, ida, ida, "k3");
  a->TransmettreDonneesIntermediaire(ida, kInconnu, ida, "k3");
  a->TransmettreSignalIntermediaire(ida, kInconnu, ida);
  // Still the two entries of the first step: neither the calls with k3 nor the signal to an
  // unknown target added any.
  EXPECT_EQ(ab->a->relais.size(), 2);
}

// A, S and B: A and B each joined to S by a channel, as two consoles to a
// server. B writes on its end of its channel messages in the name of others;
// S takes none of them, traces each with its number and channel only, and
// answers a request with the routing error on B's channel.
TEST_F(Echanges, UnCanalNAgitPasAuNomDUnAutre) {
  // One message written by B under another identity; source and target are given as letters,
  // turned into identifiers by the lambda id.
  struct Ligne {
    const char* nom;
    // The source B writes in; the target; number; flags; body.
    char source;
    char cible;
    int32_t numero;
    int32_t autorisations;
    // Whether the routing error goes back on B's channel.
    bool erreurRenvoyee;
  };
  // All rows with the request bit expect a routing error, even with number 0, where a request that
  // is accepted would get no answer. Answers, relay messages and withdrawals are dropped with a
  // trace alone.
  const std::vector<Ligne> lignes = {
      {"requete au nom de A", 'A', 'S', 7, AutorisationRequete, true},
      {"appel sans reponse au nom de A", 'A', 'S', 0, AutorisationRequete, true},
      {"notification au nom de A", 'A', 'S', 0, AutorisationRequete | AutorisationNotification, true},
      {"requete au nom de S vers A", 'S', 'A', 7, AutorisationRequete, true},
      {"reponse au nom de S a l'appel de A", 'S', 'A', 5, AutorisationReponse, false},
      {"donnees du relais au nom de A", 'A', 'A', 0, AutorisationDonneesIntermediaire, false},
      {"signal du relais au nom de A", 'A', 'A', 0, AutorisationSignalIntermediaire, false},
      {"retrait au nom de A", 'A', 'S', 0, AutorisationsRetrait, false},
  };
  for (const Ligne& l : lignes) {
    SCOPED_TRACE(l.nom);
    const IPtr<TInterlocuteur> a = Nouvel(u"A"_qs);
    const IPtr<TInterlocuteur> s = Nouvel(u"S"_qs);
    const IPtr<TInterlocuteur> b = Nouvel(u"B"_qs);
    const auto as = Relier(a.get(), s.get(), u"as"_qs);
    const auto bs = Relier(b.get(), s.get(), u"bs"_qs);
    const IPtr<TServiceEssai> serviceS = Servir(s.get());
    const IPtr<TServiceEssai> serviceA = Servir(a.get());
    // B does know a route to A, through S. The refusal therefore comes from the channel the
    // message arrives on, not from A being unknown.
    ASSERT_NE(b->Route(a->GetIdentifiant()), nullptr);
    // What comes back to B stays on its end.
    bs->a->local = nullptr;
    QStringList reponsesA;
    // Number 5 is the one used by the answer row, so an answer let through by S would complete
    // this wait and show up in reponsesA.
    test::AttendreSous(a->GetGestionnaireReponses().get(), 5, &reponsesA);
    const auto id = [&](char c) { return c == 'A' ? a->GetIdentifiant() : s->GetIdentifiant(); };
    QByteArray corps;
    // The body has to match the flags, so that a refusal is not caused by unreadable content.
    if (l.autorisations & AutorisationRequete) corps = EcrireCorpsRequete(kService, 0, {}, {});
    if (l.autorisations & AutorisationReponse) corps = EcrireCorpsReponse(0, "forgée");
    if (l.autorisations & AutorisationDonneesIntermediaire)
      corps = EcrireCorpsDonneesIntermediaire(s->GetIdentifiant(), "cle forgée");
    if (l.autorisations & AutorisationSignalIntermediaire) corps = EcrireCorpsSignalIntermediaire(s->GetIdentifiant());
    if (l.autorisations & AutorisationRetrait) {
      TypeInfoInterlocuteursConnectesPortableEtDeclarant retrait;
      // The withdrawal declares A as gone in A's own name. If S applied it, S would lose its route
      // to A, which is checked after pumping.
      retrait.IdInterlocuteurDeclarant = a->GetIdentifiant();
      retrait.Interlocuteurs.push_back({});
      retrait.Interlocuteurs.back().Identifiant = a->GetIdentifiant();
      corps = EcrireInfoRoutage(retrait);
    }
    // Subscribers are added in the order A, S, B, so the last but one is S's for this row.
    const IPtr<test::TAbonneInterlocuteurEssai> abonneS = abonnes[abonnes.size() - 2];
    const qsizetype tracesAvant = abonneS->traces.size();
    // Written on B's end of the channel, so the source in the message is the one given here and
    // not one chosen by B's normal sending path.
    bs->a->TransmettreMessage(b.get(), id(l.source), id(l.cible), l.numero, l.autorisations, corps);
    file.Pomper();

    EXPECT_EQ(serviceS->executions + serviceA->executions, 0);
    EXPECT_TRUE(reponsesA.isEmpty()) << reponsesA.join(u'|').toStdString();
    // as->b is S's end toward A, where relay data or signals would be recorded if S acted on them.
    EXPECT_TRUE(as->b->relais.isEmpty()) << as->b->relais.join(u'|').toStdString();
    EXPECT_NE(s->Route(a->GetIdentifiant()), nullptr);
    const QStringList traces = abonneS->traces.mid(tracesAvant);
    EXPECT_EQ(traces, QStringList{Format(SSourceNonRouteeParCanal, {l.numero, bs->b->GetDescription()})});
    std::vector<test::TypeMessageEssai> renvoyes;
    // Only answers are kept, as S may have sent other kinds of messages on this end.
    for (const test::TypeMessageEssai& m : bs->b->envoyes) {
      if (m.autorisations & AutorisationReponse) renvoyes.push_back(m);
    }
    EXPECT_EQ(renvoyes.size(), l.erreurRenvoyee ? 1u : 0u);
    // EXPECT_EQ does not stop the test, so the size is tested again before renvoyes[0] is read.
    if (l.erreurRenvoyee && renvoyes.size() == 1) {
      EXPECT_EQ(renvoyes[0].cible, id(l.source));
      EXPECT_EQ(renvoyes[0].numero, l.numero);
      const auto e = s->DeserialiserException(LireCorpsReponse(renvoyes[0].corps).Donnees);
      EXPECT_STREQ(e->ClassName(), "ERoutageImpossibleSilencieux");
      EXPECT_EQ(e->Message(), Texte(SRoutageImpossibleDepuis, id(l.source)));
    }

    // B in its own name is served as before.
    QStringList reponsesB;
    test::AttendreSous(b->GetGestionnaireReponses().get(), 9, &reponsesB);
    // B's end was cut off above to keep returned messages from reaching B; it must be joined again
    // or the answer to request 9 would not arrive.
    bs->a->local = b.get();
    b->TransmettreRequete(b->GetIdentifiant(), s->GetIdentifiant(), 9, 0, kService, 0, {}, {});
    file.Pomper();
    // A refused message must not close or block the channel: the next honest request from B on it
    // is served normally.
    EXPECT_EQ(reponsesB, (QStringList{u"reponse fait"_qs, u"terminer 0"_qs}));
    Deconnecter();
  }
}

}  // namespace
}  // namespace orvane
