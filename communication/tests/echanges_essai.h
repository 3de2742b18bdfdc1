// Test companions of exchanges between interlocutors: a local service whose
// work the test gives as a function, a subscriber of pending responses that
// writes what reaches it in a journal, an exception that asks for the
// communication to stop, a wait that runs the test's step between two tests
// of its condition (no real waiting), and a watcher of exchanges that
// writes what it is told.
#pragma once

#include "communication/interlocuteurs/arret_communication_necessaire.h"
#include "communication/interlocuteurs/gestion_attente_max_interlocuteur.h"
#include "communication/services/gestionnaire_reponses_services_invocables.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "communication/services/proxy_service_invocable_base.h"
#include "communication/tests/interlocuteurs_essai.h"
#include "foundation/base/classe_finalisable.h"
#include "foundation/base/format.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/services_application/services_application.h"
#include "foundation/systeme/attente.h"
#include "serialisation/metadata/exceptions_serialisables.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace orvane::test {

// What a local service proxy runs its calls on: nothing but its presence.
class TObjetServiceEssai : public TObjetInterfacable {
 public:
  TObjetServiceEssai() : TObjetInterfacable(true) {}
};

// A local service: each call runs `action` (method, parameters), whose
// bytes are the result; without one the result is "fait".
class TServiceEssai : public TProxyServiceInvocable {
 public:
  explicit TServiceEssai(const TGUID& guid) : TProxyServiceInvocable(guid, -1, false) {
    SetObjetService(Creer<TObjetServiceEssai>());
  }
  QByteArray Executer(int32_t indiceMethode, IInterface*, const QByteArray& parametres, int32_t) override {
    ++executions;
    return action ? action(indiceMethode, parametres) : QByteArrayLiteral("fait");
  }
  bool AppelSensUniquePossible() override { return false; }

  std::function<QByteArray(int32_t, const QByteArray&)> action;
  int executions = 0;
};

// Writes "reponse <octets>", "rappel <méthode> <octets>", "exception <classe>: <message>"
// and "terminer <lever> <message>".
class TAbonneReponseJournal : public TObjetInterfacable, public IAbonneReponseServiceInvocable {
 public:
  explicit TAbonneReponseJournal(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void SurReponse(int32_t indiceMethode, IInterface*, const QByteArray& octets, int32_t) override {
    if (indiceMethode == -1)
      *journal_ << u"reponse "_qs + QString::fromUtf8(octets);
    else
      *journal_ << u"rappel %1 %2"_qs.arg(indiceMethode).arg(QString::fromUtf8(octets));
  }
  void SurException(std::unique_ptr<Exception> e) override {
    *journal_ << u"exception %1: %2"_qs.arg(QString::fromUtf8(e->ClassName()), e->Message());
  }
  void Terminer(bool lever, const QString& message) override {
    *journal_ << u"terminer %1 %2"_qs.arg(lever).arg(message).trimmed();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneReponseServiceInvocable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

// Registers a journal subscriber under that number of the manager.
inline void AttendreSous(IGestionnaireReponsesServicesInvocables* gestionnaire, int32_t numero, QStringList* journal) {
  static_cast<TGestionnaireReponsesServicesInvocables*>(gestionnaire)->SetDernierNumero(numero - 1);
  gestionnaire->Ajouter(Creer<TAbonneReponseJournal>(journal));
}

class EArretEssai : public EExceptionSerialisable, public IArretCommunicationNecessaire {
 public:
  using EExceptionSerialisable::EExceptionSerialisable;
  const char* ClassName() const noexcept override { return "EArretEssai"; }
  [[noreturn]] void Relever() const override { throw *this; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IArretCommunicationNecessaire>(this, iid, objet) ||
           EExceptionSerialisable::GetInterface(iid, objet);
  }
};

// Tests the condition, then runs `pas`, until the condition is reached; a
// wait that `limite` steps do not end raises. `arret` plays the
// application's stop. The intervals asked for are recorded.
class TAttenteEssai : public TObjetInterfacable, public IAttente {
 public:
  TAttenteEssai() : TObjetInterfacable(true) {}
  void Reveiller(TThread*) override {}
  void Attendre(IConditionFinDAttente* condition, int64_t intervalle) override {
    intervalles.push_back(intervalle);
    ++enCours_;
    struct TFin {
      int* enCours;
      ~TFin() { --*enCours; }
    } fin{&enCours_};
    for (int i = 0; !condition->EstAtteinte(arret, false); ++i) {
      if (i >= limite || !pas) throw Exception(u"attente sans fin"_qs);
      pas();
    }
  }
  bool AttenteEnCours() override { return enCours_ > 0; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}

  std::function<void()> pas;
  bool arret = false;
  int limite = 100;
  std::vector<int64_t> intervalles;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  int enCours_ = 0;
};

// Writes "debut <numero> <autorisations>" and "fin <numero>".
class TGestionAttenteJournal : public TObjetInterfacable, public IGestionAttenteMaxInterlocuteur {
 public:
  explicit TGestionAttenteJournal(QStringList* journal) : TObjetInterfacable(true), journal_(journal) {}
  void DebutEchange(IInterlocuteur*, const TGUID&, const TGUID&, int32_t numero, int32_t autorisations) override {
    *journal_ << u"debut %1 %2"_qs.arg(numero).arg(autorisations, 0, 16);
  }
  void FinEchange(IInterlocuteur*, int32_t numero) override { *journal_ << u"fin %1"_qs.arg(numero); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionAttenteMaxInterlocuteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QStringList* journal_;
};

// Writes the annex data of calls as `ecrire` does; reads nothing.
class TGestionDonneesAnnexesEssai : public TObjetInterfacable, public IGestionDonneesAnnexes {
 public:
  TGestionDonneesAnnexesEssai() : TObjetInterfacable(true) {}
  void EcrireDonneesAnnexes(IFormatter* formateur, int32_t autorisations) override {
    if (ecrire) ecrire(formateur, autorisations);
  }
  IPtr<ITransactionBackendServices> LireDonneesAnnexes(IFormatter*, int32_t) override { return nullptr; }

  std::function<void(IFormatter*, int32_t)> ecrire;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IGestionDonneesAnnexes>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The service that the tests' interlocutors serve.
inline constexpr TGUID kService = TGUID::Parse("{E0000000-0000-4000-8000-0000000000E1}");

// Interlocutors named for the journals and let go at the end, channels over
// one queue of messages, the serialisable exceptions declared.
class EchangesEssai : public testing::Test {
 protected:
  EchangesEssai() {
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosInterlocuteur();
  }
  ~EchangesEssai() override {
    Deconnecter();
    TLimitesMessagesInterlocuteur::Definir({});
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
  }
  // Disconnects every interlocutor, which ends the calls still pending: a
  // fixture whose journals receive those ends calls it before they go.
  void Deconnecter() {
    for (const IPtr<TInterlocuteur>& i : interlocuteurs) i->SetConnecte(false);
    file.Pomper();
    for (const IPtr<TInterlocuteur>& i : interlocuteurs) i->SetConnecte(false);
  }

  IPtr<TInterlocuteur> Nouvel(const QString& nom) {
    IPtr<TInterlocuteur> i(Creer<TInterlocuteur>(0, nullptr, TDocumentDom(), false));
    noms.Nommer(i.get(), nom);
    abonnes.push_back(test::Abonner(i.get(), nom, &noms, &journalInterlocuteurs));
    interlocuteurs.push_back(i);
    return i;
  }
  // A local service of the interlocutor under kService.
  IPtr<TServiceEssai> Servir(IInterlocuteur* i) {
    IPtr<TServiceEssai> service(Creer<TServiceEssai>(kService));
    i->GetListeProxies()->AjouterProxy(service.get());
    return service;
  }
  std::unique_ptr<TCanalEssai> Relier(IInterlocuteur* a, IInterlocuteur* b, const QString& nom) {
    auto canal = std::make_unique<TCanalEssai>(a, b, nom, &file);
    canal->Ouvrir();
    file.Pomper();
    return canal;
  }
  static IPtr<IInterlocuteur> ImageDe(IInterlocuteur* i, IInterlocuteur* distant) {
    for (const IPtr<IInterlocuteur>& c : i->GetInterlocuteursConnectes())
      if (c->GetEstImage() && c->GetIdInterlocuteurOrig() == distant->GetIdentifiant()) return c;
    return nullptr;
  }
  static QString Texte(const TexteRessource& motif, const TGUID& id) { return Format(motif, {id.ToString()}); }

  test::TFileMessagesEssai file;
  test::TNoms noms;
  QStringList journalInterlocuteurs;
  std::vector<IPtr<test::TAbonneInterlocuteurEssai>> abonnes;
  std::vector<IPtr<TInterlocuteur>> interlocuteurs;
};

// Two interlocutors connected directly, whose calls a watcher sees, and the
// journal of what reaches A's waiting calls; the main-loop services are
// freed at the end.
class AttenteEssai : public EchangesEssai {
 protected:
  ~AttenteEssai() override {
    Deconnecter();
    TServicesApplication::Finaliser();
  }

  // A and B connected directly, a journal subscriber of A waiting under each number.
  void Preparer(std::initializer_list<int32_t> numeros) {
    a = Nouvel(u"A"_qs);
    b = Nouvel(u"B"_qs);
    ConnecterInterlocuteurs(a.get(), b.get());
    for (int32_t n : numeros) AttendreSous(a->GetGestionnaireReponses().get(), n, &reponses);
  }
  void Debut(IGestionAttenteMaxInterlocuteur* g, int32_t numero) {
    g->DebutEchange(a.get(), a->GetIdentifiant(), b->GetIdentifiant(), numero, 0);
  }
  static QString Interruption(const QString& message) {
    return u"exception EInterruptionAttenteReponse: "_qs + message;
  }

  IPtr<TInterlocuteur> a, b;
  QStringList reponses;
  int64_t maintenant = 0;
};

}  // namespace orvane::test
