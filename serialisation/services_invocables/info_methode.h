// The description of one method of an invocable service: its name, its
// parameters in declaration order (the result first, named "Result", when it
// returns a value), the security options it demands, the couplings between
// its parameters' containers, and the layout of its call frame
// (trame_appel.h), which CalculerDisposition derives from the parameters'
// declared modes and serialisers:
//
//   function F(A: Integer; const S: string; out R: Double): Boolean
//     Result  Offset 0   [mpSortant]                  (returned in register)
//     A       Offset 32  [mpEntrant]
//     S       Offset 40  [mpEntrant]                  (8 bytes, by value)
//     R       Offset 48  [mpSortant, mpParReference]
//     TaillePile 32, OffsetInterface 24, MasqueSse 0
//
// A method is complete once its parameters are built or read and
// CalculerDisposition has run; nothing changes it afterwards.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/couplage_parametres.h"
#include "serialisation/services_invocables/info_parametre.h"

#include <QString>

#include <cstdint>

namespace orvane {

class IFormatter;

// Owned by its service (created not freed on its last release).
class TInfoMethodeServiceInvocable : public TObjetInterfacable,
                                     public IFSTout,
                                     public IFSSerialisationGeneriqueV1,
                                     public IFSPourTrace {
 public:
  TInfoMethodeServiceInvocable();

  const QString& Nom() const { return nom_; }
  void SetNom(const QString& nom) { nom_ = nom; }
  // Bytes of the frame's argument area (the frame holds 24 more before it).
  int32_t TaillePile() const { return taillePile_; }
  // Parameter 0 is the result.
  bool AvecValeurRetour() const { return avecValeurRetour_; }
  void SetAvecValeurRetour(bool valeur) { avecValeurRetour_ = valeur; }
  // Security options demanded in addition to the service's.
  int32_t AutorisationsSpeciales() const { return autorisationsSpeciales_; }
  void SetAutorisationsSpeciales(int32_t valeur) { autorisationsSpeciales_ = valeur; }
  // The interface pointer's offset in the frame: 24 once laid out.
  int32_t OffsetInterface() const { return offsetInterface_; }
  // Bit i (1 to 3): argument register i carries a floating-point value.
  uint8_t MasqueSse() const { return masqueSse_; }

  TypeListeInfoParametresServiceInvocable& Parametres() { return parametres_; }
  const TypeListeInfoParametresServiceInvocable& Parametres() const { return parametres_; }
  TypeInfoCouplagesParametresServiceInvocable& InfoCouplages() { return infoCouplages_; }
  const TypeInfoCouplagesParametresServiceInvocable& InfoCouplages() const { return infoCouplages_; }

  int32_t NbParametres() const { return parametres_.Nombre(); }
  // No bound check.
  TInfoParametreServiceInvocable* GetParametre(int32_t indice) const { return parametres_[indice]; }
  // Appends that many empty parameters; the index of the first.
  int32_t CreerInfoParametres(int32_t nombre) { return parametres_.CreerInfoParametres(nombre); }
  // The result comes back in the result register: AvecValeurRetour, and
  // parameter 0's serialiser is 1, 2, 4 or 8 bytes and not managed.
  bool ResultatDansRegistre() const;

  // Derives each parameter's Modes and Offset, TaillePile, OffsetInterface
  // and MasqueSse. Every parameter must have a serialiser. A frame beyond
  // 32-bit sizes raises ERangeError.
  void CalculerDisposition();

  // TFSTout: Nom, AvecValeurRetour, AutorisationsSpeciales, the parameter
  // list, the coupling count and each coupling's paths. Reading lays the
  // method out after the parameter list.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: Nom, TaillePile, ResultatDansRegistre, AutorisationsSpeciales,
  // OffsetInterface - 8 (0 for 0), the parameter list. Reading keeps only
  // Nom, AutorisationsSpeciales and the list, then AvecValeurRetour := the
  // first parameter is named exactly "Result", and lays the method out.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Elements "Classe", "Nom", "AvecValeurRetour", "TaillePile",
  // "AutorisationsSpeciales", "OffsetInterface", "MasqueSse", "Parametres",
  // "InfoCouplages" (one "InfoCouplage" per coupling).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString nom_;
  int32_t taillePile_ = 0;
  bool avecValeurRetour_ = false;
  int32_t autorisationsSpeciales_ = 0;
  int32_t offsetInterface_ = 0;
  uint8_t masqueSse_ = 0;
  TypeListeInfoParametresServiceInvocable parametres_;
  TypeInfoCouplagesParametresServiceInvocable infoCouplages_;
};

}  // namespace orvane
