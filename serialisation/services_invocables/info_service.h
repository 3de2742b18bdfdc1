// The description of an invocable service: an interface, identified by its
// GUID, whose methods can be called across the client-server link. It lists
// the interface's methods in method-table order — the three root methods
// "QueryInterface", "_AddRef" and "_Release" first — each with its
// parameters and frame layout (info_methode.h). Both ends of a call use it
// (appel_service.h); descriptions are built from an interface's type
// information or read from the peer inside a serialised proxy, in the full
// (TFSTout), version-1 or trace form.
//
//   IPtr<TInfoServiceInvocable> s = Creer<TInfoServiceInvocable>();
//   s->SetGuidService(IMonService::IID);
//   s->SetNombreMethodes(4);
//   TInfoMethodeServiceInvocable* m = s->GetMethode(3);
//   ... parameters ..., then m->CalculerDisposition();
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/info_methode.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IFormatter;

class IInfoServiceInvocable : public virtual IInterface {
 public:
  OV_INTERFACE(IInfoServiceInvocable, IInterface, "{9CD0A60C-5742-45A3-9147-B151E1CAF5DB}")
  virtual TGUID GetGuidService() = 0;
  // No bound check: 0 <= indice < GetNombreMethodes.
  virtual TInfoMethodeServiceInvocable* GetMethode(int32_t indice) = 0;
  // The first method named nom, case ignored (in the user's locale); nil when none.
  virtual TInfoMethodeServiceInvocable* GetMethodeParNom(const QString& nom) = 0;
  // The three root methods included.
  virtual int32_t GetNombreMethodes() = 0;
  virtual QString GetNomService() = 0;
  // Communication security options that the whole service demands.
  virtual int32_t GetAutorisationsSpeciales() = 0;
  virtual void SetAutorisationsSpeciales(int32_t valeur) = 0;
  // False as soon as a parameter of a method has mpSortant and either strict
  // is true or the parameter lacks mpEntrant: without strict, in-out
  // parameters are tolerated, results and pure out parameters are not.
  virtual bool EstSansSortie(bool strict) = 0;
};

// Answered by objects that carry the description of the service they serve
// (the generic proxy, the program-wide multicast).
class IAvecInfoServiceInvocable : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecInfoServiceInvocable, IInterface, "{AFF270EC-4244-46DB-965F-6E11AC8CDDD3}")
  virtual IPtr<IInfoServiceInvocable> GetInfoServiceInvocable() = 0;
};

// Counted, freed on its last release; owns its methods.
class TInfoServiceInvocable : public TObjetInterfacable,
                              public IInfoServiceInvocable,
                              public IFSTout,
                              public IFSSerialisationGeneriqueV1,
                              public IFSPourTrace {
 public:
  // The most methods that a description read from a stream may have: a
  // process-wide setting, generous for any real interface, that keeps a
  // peer's count from making the reader build more than it sends.
  static constexpr int32_t NombreMaxMethodesParDefaut = 4096;
  static void SetNombreMaxMethodes(int32_t nombre);
  static int32_t NombreMaxMethodes();

  TInfoServiceInvocable();
  ~TInfoServiceInvocable() override;

  TGUID GetGuidService() override { return guidService_; }
  void SetGuidService(const TGUID& guid) { guidService_ = guid; }
  TInfoMethodeServiceInvocable* GetMethode(int32_t indice) override { return methodes_[static_cast<size_t>(indice)]; }
  TInfoMethodeServiceInvocable* GetMethodeParNom(const QString& nom) override;
  int32_t GetNombreMethodes() override { return static_cast<int32_t>(methodes_.size()); }
  // Frees the methods from index nombre on, then appends empty methods up to nombre.
  void SetNombreMethodes(int32_t nombre);
  QString GetNomService() override { return nomService_; }
  void SetNomService(const QString& nom) { nomService_ = nom; }
  int32_t GetAutorisationsSpeciales() override { return autorisationsSpeciales_; }
  void SetAutorisationsSpeciales(int32_t valeur) override { autorisationsSpeciales_ = valeur; }
  bool EstSansSortie(bool strict) override;

  // TFSTout: GuidService, NomService, AutorisationsSpeciales, the method
  // count, each method with the format. Reading refuses a count that is
  // negative, beyond what the stream can hold or beyond NombreMaxMethodes,
  // then creates and reads the methods one by one.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: as TFSTout without AutorisationsSpeciales, which reading sets to 256.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Elements "GuidService", "NomService", "AutorisationsSpeciales", and
  // "Methodes" holding an element "Methode" per method.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void LireMethodes(IFormatter* formateur, TypeClasseFormatSerialisation format);

  TGUID guidService_;
  std::vector<TInfoMethodeServiceInvocable*> methodes_;
  QString nomService_;
  int32_t autorisationsSpeciales_ = 0;
};

}  // namespace orvane
