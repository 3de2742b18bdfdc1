// Test companions of interlocutors: a subscriber that writes every event in a
// journal under the names the test gives to interlocutors and identifiers; a
// channel between two interlocutors whose two ends record the messages
// handed to them and deliver them, in order, only when the test pumps the
// queue (as the main loop drains a communication service); and a connector
// that counts its activations.
#pragma once

#include "communication/interlocuteurs/abonne_interlocuteur_contrat.h"
#include "communication/interlocuteurs/interlocuteur.h"
#include "foundation/base/objet_interfacable.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <map>
#include <utility>
#include <vector>

namespace orvane::test {

// Names of interlocutors and identifiers, for readable journals.
class TNoms {
 public:
  void Nommer(const TGUID& id, const QString& nom) { noms_[id] = nom; }
  void Nommer(IInterlocuteur* i, const QString& nom) { Nommer(i->GetIdentifiant(), nom); }
  QString Nom(const TGUID& id) const {
    const auto it = noms_.find(id);
    return it == noms_.end() ? u"?"_qs : it->second;
  }
  QString Nom(IInterlocuteur* i) const { return i ? Nom(i->GetIdentifiant()) : u"nil"_qs; }

 private:
  std::map<TGUID, QString> noms_;
};

class TAbonneInterlocuteurEssai : public TObjetInterfacable, public IAbonneInterlocuteur {
 public:
  TAbonneInterlocuteurEssai(QString nom, const TNoms* noms, QStringList* journal)
      : TObjetInterfacable(true), nom_(std::move(nom)), noms_(noms), journal_(journal) {}

  void SurConnexion(IInterlocuteur* interlocuteur) override { Ecrire(u"connexion "_qs + noms_->Nom(interlocuteur)); }
  void SurDeconnexion(IInterlocuteur* interlocuteur) override {
    Ecrire(u"deconnexion "_qs + noms_->Nom(interlocuteur));
  }
  void SurVerificationContraintesApplicatives(const TGUID& id) override { Ecrire(u"contraintes "_qs + noms_->Nom(id)); }
  void SurAjoutIdentifiantImage(const TGUID& id) override { Ecrire(u"+image "_qs + noms_->Nom(id)); }
  void SurSuppressionIdentifiantImage(const TGUID& id) override { Ecrire(u"-image "_qs + noms_->Nom(id)); }
  void SurTrace(const QString& message) override { traces << message; }
  void SurErreur(IInterlocuteur*, const QString& message) override { Ecrire(u"erreur "_qs + message); }
  void SurEnvoiNotification(IInterlocuteur*, const TGUID& cible, int32_t, bool& autoriser) override {
    Ecrire(u"notification "_qs + noms_->Nom(cible));
    if (refuserNotifications) autoriser = false;
  }

  QStringList traces;
  bool refuserNotifications = false;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneInterlocuteur>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  void Ecrire(const QString& texte) { *journal_ << nom_ + u": "_qs + texte; }

  QString nom_;
  const TNoms* noms_;
  QStringList* journal_;
};

// Subscribes a journal subscriber to the interlocutor.
inline IPtr<TAbonneInterlocuteurEssai> Abonner(IInterlocuteur* i, const QString& nom, const TNoms* noms,
                                               QStringList* journal) {
  IPtr<TAbonneInterlocuteurEssai> abonne(Creer<TAbonneInterlocuteurEssai>(nom, noms, journal));
  i->GetAbonnes()->Abonner(static_cast<IAbonneInterlocuteur*>(abonne.get()), false);
  return abonne;
}

struct TypeMessageEssai {
  TGUID source, cible;
  int32_t numero = 0;
  int32_t autorisations = 0;
  QByteArray corps;
};

class TBoutCanalEssai;

// The messages in flight on every channel of a test, first in, first out.
class TFileMessagesEssai {
 public:
  void Empiler(TBoutCanalEssai* arrivee, TypeMessageEssai message);
  // Delivers until nothing is in flight, at most `limite` messages (a test
  // that loops fails instead of hanging); answers the count delivered.
  int Pomper(int limite = 1000);

 private:
  std::deque<std::pair<IPtr<IIntermediaire>, TypeMessageEssai>> file_;
};

// One end of a channel: what its interlocutor sends through it arrives at the
// other end's interlocutor, with the other end as emitter. A message to be
// returned (AutorisationARetourner) comes back to its own interlocutor
// instead, ends exchanged, after what is already in flight. A closed
// channel drops what it is handed. The data and signals meant for the
// channel itself are recorded in `relais`.
class TBoutCanalEssai : public TObjetInterfacable, public IIntermediaireCommunication {
 public:
  TBoutCanalEssai(QString description, TFileMessagesEssai* file)
      : TObjetInterfacable(true), description_(std::move(description)), file_(file) {}

  QString GetDescription() override { return description_; }
  void TransmettreMessage(IIntermediaire*, const TGUID& source, const TGUID& cible, int32_t numero,
                          int32_t autorisations, QByteArray corps) override {
    envoyes.push_back({source, cible, numero, autorisations, corps});
    if (ferme) return;
    if (autorisations & AutorisationARetourner) {
      file_->Empiler(this, {cible, source, numero, autorisations & ~AutorisationARetourner, corps});
      return;
    }
    if (!autre) return;
    file_->Empiler(autre, {source, cible, numero, autorisations, corps});
  }
  void DefinirCleChiffrement(const QByteArray& secret) override { relais << u"cle "_qs + QString::fromUtf8(secret); }
  void SignalerIntermediaire() override { relais << u"signal"_qs; }
  void Livrer(const TypeMessageEssai& m) {
    if (ferme || !local) return;
    local->TransmettreMessage(this, m.source, m.cible, m.numero, m.autorisations, m.corps);
  }

  // Not counted: the ends and their interlocutors refer to each other.
  TBoutCanalEssai* autre = nullptr;
  IInterlocuteur* local = nullptr;
  bool ferme = false;
  std::vector<TypeMessageEssai> envoyes;
  QStringList relais;

  // The messages sent with these flags.
  std::vector<TypeMessageEssai> Envoyes(int32_t autorisations) const {
    std::vector<TypeMessageEssai> r;
    for (const TypeMessageEssai& m : envoyes) {
      if (m.autorisations == autorisations) r.push_back(m);
    }
    return r;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IIntermediaireCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QString description_;
  TFileMessagesEssai* file_;
};

inline void TFileMessagesEssai::Empiler(TBoutCanalEssai* arrivee, TypeMessageEssai message) {
  file_.emplace_back(IPtr<IIntermediaire>(arrivee), std::move(message));
}

inline int TFileMessagesEssai::Pomper(int limite) {
  int livres = 0;
  while (!file_.empty() && livres < limite) {
    auto [arrivee, message] = std::move(file_.front());
    file_.pop_front();
    dynamic_cast<TBoutCanalEssai*>(arrivee.get())->Livrer(message);
    ++livres;
  }
  return livres;
}

// A channel opened between two interlocutors: each side declares what it
// reaches through its end, as a communication service does when a channel opens.
struct TCanalEssai {
  IPtr<TBoutCanalEssai> a, b;

  TCanalEssai(IInterlocuteur* ia, IInterlocuteur* ib, const QString& nom, TFileMessagesEssai* file)
      : a(Creer<TBoutCanalEssai>(nom + u"/a"_qs, file)), b(Creer<TBoutCanalEssai>(nom + u"/b"_qs, file)) {
    a->autre = b.get();
    b->autre = a.get();
    a->local = ia;
    b->local = ib;
  }
  void Ouvrir() {
    a->local->DeclarerInterlocuteurs(a.get());
    b->local->DeclarerInterlocuteurs(b.get());
  }
  void Fermer() {
    a->ferme = true;
    b->ferme = true;
  }
  // The ends may outlive the channel in routes: they then carry nothing.
  ~TCanalEssai() {
    Fermer();
    for (TBoutCanalEssai* bout : {a.get(), b.get()}) {
      bout->autre = nullptr;
      bout->local = nullptr;
    }
  }
  TCanalEssai(const TCanalEssai&) = delete;
  TCanalEssai& operator=(const TCanalEssai&) = delete;
};

class TConnecteurEssai : public TObjetInterfacable, public IConnecteurInterlocuteur {
 public:
  TConnecteurEssai() : TObjetInterfacable(true) {}
  bool EstActif() override { return actif; }
  void Activer(bool valeur) override {
    actif = valeur;
    activations << valeur;
  }
  IPtr<IInterface> GetFabriqueInvocateurs() override { return fabrique; }

  IPtr<IInterface> fabrique;
  bool actif = false;
  QList<bool> activations;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConnecteurInterlocuteur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

}  // namespace orvane::test
