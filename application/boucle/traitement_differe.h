// Deferred jobs: work decided now and done later on the main thread, from
// its event loop, once the job says that it may run (see
// gestion_traitement_differe.h for the queue). A job derives from
// TTraitementDiffere, gives Executer, and may answer GetEtatExecution
// itself to wait for its moment or give up.
//
//   class TActualiserBarre : public TTraitementDiffere {
//    public:
//     TActualiserBarre() : TTraitementDiffere(u"IdActualisationBarre"_qs) {}
//     bool Executer() override { barre->Actualiser(); return true; }
//   };
//   queue->AjouterTraitement(Creer<TActualiserBarre>(), true);
//
// Plain handlers are queued through three adapter jobs, which hold the
// objects they call guarded: a QObject gone, or a component gone, makes the
// job give up without calling anything; an interfaced object is kept alive
// by a counted reference. Main thread only.
#pragma once

#include "application/boucle/item_menu.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <type_traits>

namespace orvane {

// The answer of a job asked whether it may run.
enum TypeEtatTraitementDiffere : uint8_t {
  // Run it now.
  etdPret = 0,
  // Leave it queued and ask again later.
  etdEnAttente = 1,
  // Remove it from the queue without running it.
  etdAbandon = 2,
};

// One deferred job, a counted object.
class ITraitementDiffere : public virtual IInterface {
 public:
  OV_INTERFACE(ITraitementDiffere, IInterface, "{043B3F62-9AA6-446E-8362-72AB4B7D15EB}")
  // The job's identifier, empty for an anonymous job; only asked by
  // EstEnAttente.
  virtual QString GetIdentifiant() = 0;
  // Does the work; the queue ignores the answer.
  virtual bool Executer() = 0;
  // Asked before every attempt to run the job; applicationTerminee is the
  // application's terminated flag (ApplicationTerminee).
  virtual TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) = 0;
  // Offered every exception the job raises: pendantExecution false for one
  // of GetEtatExecution, true for one of Executer. True: the job dealt with it.
  virtual bool GererException(bool pendantExecution, const Exception& exception) = 0;
};

// The base of jobs: an identifier (empty unless the subclass gives one),
// ready until the application is terminated, then given up; exceptions left
// to the queue. Frees itself at its last release.
class TTraitementDiffere : public TObjetInterfacable, public ITraitementDiffere {
 public:
  explicit TTraitementDiffere(const QString& identifiant = QString());

  QString GetIdentifiant() override { return FIdentifiant; }
  bool Executer() override = 0;
  // etdAbandon when applicationTerminee, else etdPret.
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;
  // False.
  bool GererException(bool pendantExecution, const Exception& exception) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString FIdentifiant;
};

// The object a handler acts on (or a sender), held so that its going is
// seen: a QObject is watched, an interfaced object is kept alive by a
// counted reference, and nothing (null) never goes.
class TCibleGardee {
 public:
  TCibleGardee() = default;
  // Implicit, so that a handler's object or a sender is given as it is.
  TCibleGardee(QObject* objet) : FObjet(objet), FSurveillee(objet != nullptr) {}
  TCibleGardee(IInterface* objet) : FInterface(objet) {}

  // The objects of a class deriving from QObject are watched; the others
  // must be interfaced.
  template <class T>
  static TCibleGardee De(T* objet) {
    if constexpr (std::is_base_of_v<QObject, T>) {
      return TCibleGardee(static_cast<QObject*>(objet));
    } else {
      static_assert(std::is_base_of_v<IInterface, T>, "un QObject ou un objet interfacé");
      return TCibleGardee(static_cast<IInterface*>(objet));
    }
  }

  // True once a watched QObject was destroyed.
  bool Partie() const { return FSurveillee && FObjet.isNull(); }
  // The watched QObject (null when gone or when none).
  QObject* Objet() const { return FObjet.data(); }

 private:
  QPointer<QObject> FObjet;
  bool FSurveillee = false;
  IPtr<IInterface> FInterface;
};

// An event handler taking a sender, bound to the object it acts on.
struct TEvenementNotification {
  TCibleGardee Cible;
  std::function<void(QObject* emetteur)> Gestionnaire;
};

// A method without arguments bound to its object.
struct TMethodeDifferee {
  TCibleGardee Cible;
  std::function<void()> Methode;
};

template <class T>
TEvenementNotification EvenementNotification(T* objet, void (T::*methode)(QObject*)) {
  return {TCibleGardee::De(objet), [objet, methode](QObject* emetteur) { (objet->*methode)(emetteur); }};
}

template <class T>
TMethodeDifferee MethodeDifferee(T* objet, void (T::*methode)()) {
  return {TCibleGardee::De(objet), [objet, methode] { (objet->*methode)(); }};
}

// What the three adapter jobs share: an empty identifier, given up when the
// application is terminated or what they call went, ready otherwise;
// exceptions are not theirs to handle (False).
class TTraitementDiffereAdaptateur : public TObjetInterfacable, public ITraitementDiffere {
 public:
  TTraitementDiffereAdaptateur() : TObjetInterfacable(true) {}

  QString GetIdentifiant() override { return QString(); }
  TypeEtatTraitementDiffere GetEtatExecution(bool applicationTerminee) override;
  bool GererException(bool pendantExecution, const Exception& exception) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  // True when what the job calls went (or was never given).
  virtual bool CiblePartie() const = 0;
};

// Calls an event handler with a sender. With libererEmetteur the job owns
// the sender: it frees it after the handler, also when the handler raised,
// or when it is dropped without running.
class TTraitementDiffereNotifyEvent : public TTraitementDiffereAdaptateur {
 public:
  TTraitementDiffereNotifyEvent(TEvenementNotification evenement, QObject* emetteur, bool libererEmetteur);
  ~TTraitementDiffereNotifyEvent() override;

  // Calls the handler, catching every exception: False when one was raised
  // or when nothing could be called, else True.
  bool Executer() override;

 protected:
  bool CiblePartie() const override;

 private:
  void LibererEmetteur();

  TEvenementNotification FEvenement;
  TCibleGardee FEmetteur;
  bool FLibererEmetteur;
};

// Calls a method without arguments.
class TTraitementDiffereCallback : public TTraitementDiffereAdaptateur {
 public:
  explicit TTraitementDiffereCallback(TMethodeDifferee methode);

  // Calls the method, catching every exception: False when one was raised
  // or when nothing could be called, else True.
  bool Executer() override;

 protected:
  bool CiblePartie() const override;

 private:
  TMethodeDifferee FMethode;
};

// Clicks a menu item with a sender. The item's enabled state is not looked
// at; an item that lost its click handler (its component went) is given up.
class TTraitementDiffereMenu : public TTraitementDiffereAdaptateur {
 public:
  TTraitementDiffereMenu(IItemMenu* item, QObject* emetteur);

  // Calls the item's click handler, catching every exception: False when
  // one was raised or when nothing could be called, else True.
  bool Executer() override;

 protected:
  bool CiblePartie() const override;

 private:
  IPtr<IItemMenu> FItem;
  TCibleGardee FEmetteur;
};

}  // namespace orvane
