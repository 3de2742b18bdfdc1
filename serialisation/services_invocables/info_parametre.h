// The description of one parameter of a method of an invocable service: its
// name, where its value (or the value's address) lies in the call frame, its
// modes and the serialiser of its value. The same class describes a field of
// a record serialiser (Offset: the field's offset in the record) and the two
// sub-parameters of an array serialiser ("Elements", "Elements.@Indice").
// Its operations forward to the serialiser; those that free values pass
// liberer only when the parameter does not say NePasLibererLaValeur.
//
// TypeListeInfoParametresServiceInvocable is the ordered list of parameter
// descriptions that a method, a record or an array owns, with its forms.
//
//   TInfoParametreServiceInvocable* p = methode->GetParametre(1);
//   p->SetSerialisateur(Creer<TSerialisateurParametreString>());
//   p->CopierValeur(p->AdresseValeur(trame), conteneur->AdresseValeur(), false);
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "serialisation/services_invocables/conteneur_parametre.h"
#include "serialisation/services_invocables/modes_parametre.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class IFormatter;

// Owned by the list that holds it (created not freed on its last release).
class TInfoParametreServiceInvocable : public TObjetInterfacable,
                                       public IFSTout,
                                       public IFSSerialisationGeneriqueV1,
                                       public IFSSerialisationGeneriqueV1SousParametre,
                                       public IFSPourTrace {
 public:
  TInfoParametreServiceInvocable();

  const QString& Nom() const { return nom_; }
  void SetNom(const QString& nom) { nom_ = nom; }
  // Where the value (or its address) lies in the frame; for a record field,
  // its offset in the record.
  int32_t Offset() const { return offset_; }
  void SetOffset(int32_t offset) { offset_ = offset; }
  // The modes as declared.
  TypeModesParametre ModesAPriori() const { return modesAPriori_; }
  void SetModesAPriori(TypeModesParametre modes) { modesAPriori_ = modes; }
  // The effective modes, derived by CalculerDisposition.
  TypeModesParametre Modes() const { return modes_; }
  void SetModes(TypeModesParametre modes) { modes_ = modes; }
  bool AMode(TypeModeParametre mode) const { return modes_.Contient(mode); }
  ISerialisateurParametre* Serialisateur() const { return serialisateur_.get(); }
  // Raises "Les types sérialisateurs de paramètres sont incompatibles." when
  // the parameter has a serialiser, the new one is not nil and the new one
  // is not compatible with it; otherwise stores the new one. Taken counted,
  // so that a new serialiser refused here goes with the call.
  void SetSerialisateur(IPtr<ISerialisateurParametre> serialisateur);
  // Never free owned objects of this value, whatever the caller asks.
  bool NePasLibererLaValeur() const { return nePasLibererLaValeur_; }
  void SetNePasLibererLaValeur(bool valeur) { nePasLibererLaValeur_ = valeur; }
  // Set on the sub-parameters of arrays; carried in the forms only.
  bool PlusieursParametres() const { return plusieursParametres_; }
  void SetPlusieursParametres(bool valeur) { plusieursParametres_ = valeur; }

  // trame + Offset; with mpParReference, the address stored there.
  void* AdresseValeur(uint8_t* trame) const;
  // Stores the address at trame + Offset.
  void StockerAdresse(uint8_t* trame, void* adresse) const;
  // Modes exactly [mpEntrant, mpSortant].
  bool EstEntrantSortant() const;

  // The serialiser's container, named after Nom.
  TConteneurParametre* CreerConteneur() const;
  void CopierValeur(const void* source, void* destination, bool liberer) const;
  void FinaliserValeur(void* adresse, bool liberer) const;
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) const;
  // The serialiser's Ecrire and Lire.
  void EcrireValeur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                    bool enPlace) const;
  void LireValeur(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
                  bool enPlace) const;
  int32_t Taille() const;
  int32_t Alignement() const;
  bool EstGere() const;
  int32_t NombreRegistres() const;
  // False with mpParReference; else the serialiser's.
  bool EstFlottant() const;
  // Taille rounded up to a multiple of 8.
  int64_t TailleSurPile() const;

  // TFSTout: Nom, ModesAPriori (Byte), the serialiser (Object),
  // NePasLibererLaValeur, PlusieursParametres. The object read must be a
  // parameter serialiser; nil fails "Erreur de lecture du flux".
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: Nom, Offset - 8 (0 for 0), Modes (Byte), then as TFSTout.
  // Reading ignores the offset and takes the byte as ModesAPriori.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Sub-parameter form: the version-1 form with Offset as it is.
  void SerialiserSousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserSousParametre(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Elements "Classe", "Nom", "Offset", "ModesAPriori" and "Modes" (one
  // element "Mode" per member), "Serialisateur" (its trace form),
  // "NePasLibererLaValeur", "PlusieursParametres".
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  void SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format, int32_t offsetEcrit);
  void DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format);
  void LireSerialisateur(IFormatter* formateur, TypeClasseFormatSerialisation format);

  QString nom_;
  int32_t offset_ = 0;
  TypeModesParametre modesAPriori_;
  TypeModesParametre modes_;
  IPtr<ISerialisateurParametre> serialisateur_;
  bool nePasLibererLaValeur_ = false;
  bool plusieursParametres_ = false;
};

// The ordered, owned parameter descriptions of a method, a record or an array.
class TypeListeInfoParametresServiceInvocable {
 public:
  // The most parameters (or record fields) that a list read from a stream
  // may hold: a process-wide setting, generous for any real interface, that
  // keeps a peer's count from making the reader build more than it sends.
  static constexpr int32_t NombreMaxParametresParDefaut = 2048;
  static void SetNombreMaxParametres(int32_t nombre);
  static int32_t NombreMaxParametres();

  TypeListeInfoParametresServiceInvocable() = default;
  TypeListeInfoParametresServiceInvocable(const TypeListeInfoParametresServiceInvocable&) = delete;
  TypeListeInfoParametresServiceInvocable& operator=(const TypeListeInfoParametresServiceInvocable&) = delete;
  ~TypeListeInfoParametresServiceInvocable() { Vider(); }

  int32_t Nombre() const { return static_cast<int32_t>(infoParametres_.size()); }
  // No bound check: 0 <= indice < Nombre.
  TInfoParametreServiceInvocable* operator[](int32_t indice) const {
    return infoParametres_[static_cast<size_t>(indice)];
  }
  // Appends that many new empty descriptions; the index of the first.
  int32_t CreerInfoParametres(int32_t nombre);
  // Frees every description and empties the list.
  void Vider();

  // An Integer count, then each parameter with the format.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) const;
  // Reads the count (refused when negative, beyond what the stream can hold
  // or beyond NombreMaxParametres), empties the list, then creates and reads
  // the descriptions one by one: a stream that ends early fails before the
  // count's worth of descriptions exists.
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  // Per parameter, an element "Parametre" with it in the format; no count.
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) const;

 private:
  std::vector<TInfoParametreServiceInvocable*> infoParametres_;
};

// Raises EReadError "Erreur de lecture du flux" for a count read off the
// formatter's stream that is negative or larger than the bytes left in it
// (a sequential stream: larger than the binary formatter's cap).
void VerifierNombreLuService(IFormatter* formateur, int64_t nombre);

}  // namespace orvane
