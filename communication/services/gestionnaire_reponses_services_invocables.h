// The pending responses of one interlocutor: it numbers every exchange that
// expects an answer and keeps, under that number, the subscriber the answer
// must reach (a waiting call, or a callback object lent to the peer). The
// interlocutor hands it every response, exception response and callback call
// that arrives, and asks it to end what is pending when its peer goes.
//
//   IPtr<IGestionnaireReponsesServicesInvocables> g = Creer<TGestionnaireReponsesServicesInvocables>();
//   const int32_t numero = g->Ajouter(abonne);           // 1, 2, ... 2147483647, then 1 again
//   g->Repondre(numero, -1, contexte, octets, 0);         // final: SurReponse, then Terminer
//
// The manager holds the only lasting reference to each pending subscriber.
// Main thread only; no lock.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/containers/noeuds_recycles.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace orvane {

// Where the answer of one exchange goes.
class IAbonneReponseServiceInvocable : public virtual IInterface {
 public:
  OV_INTERFACE(IAbonneReponseServiceInvocable, IInterface, "{92B79020-3B6A-4112-9B55-83E531DCBE49}")
  // indiceMethode: -1 for a final response, else the method of a callback call.
  virtual void SurReponse(int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& octets,
                          int32_t autorisations) = 0;
  // The exception answered; the subscriber takes it over.
  virtual void SurException(std::unique_ptr<Exception> exception) = 0;
  virtual void Terminer(bool lever, const QString& message) = 0;
};

class IGestionnaireReponsesServicesInvocables : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionnaireReponsesServicesInvocables, IInterface, "{31B5AC6B-51BD-431F-9670-FCC66A9657FC}")
  // Registers the subscriber under the next free number and answers it.
  virtual int32_t Ajouter(IAbonneReponseServiceInvocable* abonne) = 0;
  // A final response (indiceMethode -1) ends the exchange: the subscriber is
  // removed, then gets SurReponse and Terminer (no raise, no text). A
  // callback call (any other method) reaches SurReponse and keeps the entry.
  // A number not pending is ignored.
  virtual void Repondre(int32_t numero, int32_t indiceMethode, IInterface* contexteSerialisation,
                        const QByteArray& octets, int32_t autorisations) = 0;
  // Ends the exchange with the exception (SurException, then Terminer with no
  // raise and no text). A number not pending frees the exception.
  virtual void RepondreException(int32_t numero, std::unique_ptr<Exception> exception) = 0;
  // Ends the exchange of that number (0: every pending one) with Terminer.
  virtual void Interrompre(int32_t numero, bool lever, const QString& message) = 0;
  virtual bool EstVide() = 0;
};

// Self-freeing. Destroying it releases the subscribers still pending without ending them.
class TGestionnaireReponsesServicesInvocables : public TObjetInterfacable,
                                                public IGestionnaireReponsesServicesInvocables {
 public:
  TGestionnaireReponsesServicesInvocables();

  // Numbers run from 1 to 2147483647 and start again at 1; 0 is never given.
  // After the numbers wrap, a number still pending is skipped.
  int32_t Ajouter(IAbonneReponseServiceInvocable* abonne) override;
  void Repondre(int32_t numero, int32_t indiceMethode, IInterface* contexteSerialisation, const QByteArray& octets,
                int32_t autorisations) override;
  void RepondreException(int32_t numero, std::unique_ptr<Exception> exception) override;
  // With 0 the pending subscribers are taken out first, then each is ended
  // in number order (one that raises does not keep the others from ending;
  // the first exception is raised afterwards); subscribers added meanwhile stay.
  void Interrompre(int32_t numero, bool lever, const QString& message) override;
  bool EstVide() override { return FAbonnes.empty(); }

  // For tests: makes the next number follow this one.
  void SetDernierNumero(int32_t numero) { FDernierNumero = numero; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  // Removes the entry and hands its subscriber over; nil when not pending.
  IPtr<IAbonneReponseServiceInvocable> Extraire(int32_t numero);

  using TypeAbonnes = std::map<int32_t, IPtr<IAbonneReponseServiceInvocable>>;
  TypeAbonnes FAbonnes;
  TNoeudsRecycles<TypeAbonnes> FNoeudsAbonnes;
  int32_t FDernierNumero = 0;
};

}  // namespace orvane
