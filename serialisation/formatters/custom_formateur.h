// TCustomFormateur: the base of every formatter. It holds the byte stream,
// the text encoding and a context, and does everything that does not depend
// on the rendering: values given by their type description (enumerations and
// sets by name), classes and objects by their meta-information name, arrays
// of integers. The typed primitives and the elements are left to each
// concrete formatter (binary, text, XML).
//
//   IPtr<IFormatter> f = Creer<TBinaryFormatter>();      // over its own memory stream
//   f->EcrireObjet(objet, TFSTout::Classe());
//   f->GetMethodesParametrees()->Write(&couleur, 0, InfosTypeDe<TCouleur>());
//
// A formatter belongs to one thread at a time; it takes the meta-information
// catalogue's critical section around each lookup by name and each object
// creation, never while an object's content is written or read. After a
// failure the stream is wherever the failing operation left it: a formatter
// is not reused after a failure.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/metadata/meta_info.h"
#include "serialisation/metadata/methodes_parametrees_formateur.h"
#include "serialisation/typeinfo/infos_type.h"

#include <QIODevice>
#include <QStringConverter>

#include <cstdint>
#include <memory>

namespace orvane {

// Bits of the option byte of the writing and reading by type information.
// Enumerations and sets by name, even in the binary formatter.
inline constexpr uint8_t OptionParNom = 1;
// Reading tolerates unknown names and out-of-range values: an enumeration
// gets the type's lowest value, an unknown set member is skipped, set bits
// out of range are cleared.
inline constexpr uint8_t OptionTolerante = 2;

class TCustomFormateur;

// The adapter of a formatter: forwards to its Write and Read. Owned by the
// formatter, which it does not count.
class TMethodesParametreesCustomFormateur : public TMethodesParametreesFormateur {
 public:
  explicit TMethodesParametreesCustomFormateur(TCustomFormateur* formateur) : formateur_(formateur) {}
  void Write(const void* valeur, uint8_t options, const TInfosType* infos) override;
  void Read(void* destination, uint8_t options, const TInfosType* infos) override;

 private:
  TCustomFormateur* formateur_;
};

class TCustomFormateur : public TObjetInterfacable, public virtual IFormatter {
 public:
  static constexpr int32_t ProfondeurMaxObjets = 256;

  // Without a stream, the formatter makes an empty memory stream (a QBuffer,
  // open for reading and writing) and owns it whatever possedeFlux says.
  // Formatters free themselves with their last reference.
  TCustomFormateur(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux);
  ~TCustomFormateur() override;

  // Writes the value at the address as its description says. The base works
  // by name: integers, floats, strings and 64-bit integers through the typed
  // writes, an enumeration as its value's name, a set as its member count and
  // members' names in ascending order, a class reference by EcrireClasse.
  // Any other kind raises "%s.Write () ne sait pas écrire une donnée de type %s".
  // An enumeration value or set bit outside its type's range raises
  // ERangeError "Erreur d'écriture dans le flux". infos is never nil.
  virtual void Write(const void* valeur, uint8_t options, const TInfosType* infos);
  // Reads a value written by Write into the destination. An unknown name
  // raises ERangeError "Erreur de lecture du flux" unless OptionTolerante.
  virtual void Read(void* destination, uint8_t options, const TInfosType* infos);
  // The element "NomMetaInfo" holding the meta-information's name, or "NIL".
  virtual void EcrireMetaInfo(IMetaInfo* metaInfo);
  // Nil for "NIL" (exactly); otherwise the catalogue's entry of the name, case
  // ignored; an unknown name raises "Les méta-informations de nom "%s" sont
  // incomplètes ou manquantes.".
  virtual IPtr<IMetaInfo> LireMetaInfo();

  QIODevice* GetFlux() override { return flux_; }
  TMethodesParametreesFormateur* GetMethodesParametrees() final { return &adaptateur_; }
  QStringConverter::Encoding GetEncodage() final { return encodage_; }
  void SetEncodage(QStringConverter::Encoding encodage) final { encodage_ = encodage; }
  IPtr<IInterface> GetContexte() final { return contexte_; }
  void SetContexte(IInterface* contexte) final { contexte_ = contexte; }

  void EcrireEntier(int32_t valeur) final { EcrireInteger(valeur); }
  int32_t LireEntier() final { return LireInteger(); }
  void EcrireEntierNonSigne(uint32_t valeur) final { EcrireCardinal(valeur); }
  uint32_t LireEntierNonSigne() final { return LireCardinal(); }

  // By meta-information name, under the catalogue's critical section; nil is "NIL".
  void EcrireClasse(const TDescripteurClasse* classe) override;
  // Raises "Le type %s n'est pas une classe" for a name that is not a class's.
  const TDescripteurClasse* LireClasse() override;

  // The count, then each item by EcrireEntier / EcrireEntierNonSigne.
  void EcrireTableauEntiers(const QList<int32_t>& valeurs) override;
  QList<int32_t> LireTableauEntiers() override;
  void EcrireTableauCardinaux(const QList<uint32_t>& valeurs) override;
  QList<uint32_t> LireTableauCardinaux() override;

  // format is never nil. Raises "L'interface ne supporte pas
  // IAvecMetaInfoClasse" for an object that cannot name its class.
  void EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) final;
  // The object is built by the factory of the name read and is freed with its
  // last reference. Raises "Pas d'instanciateur pour les méta-informations de
  // nom %s" for a name without factory. Objects read inside the content of
  // objects nest at most ProfondeurMaxObjets deep (EReadError beyond): the
  // reading recurses, and a peer must not exhaust the stack.
  IPtr<IInterface> LireObjet(TypeClasseFormatSerialisation format) final;
  // Raises "La classe %s n'implémente pas IInterface" for such an object.
  void EcrireInstance(TObject* objet, TypeClasseFormatSerialisation format) final;
  // Owned by the caller; freed here when reading its content fails.
  TObject* LireInstance(TypeClasseFormatSerialisation format) final;

  // A memory stream grows its buffer once to its position plus the count;
  // other streams ignore it.
  void ReserverCapacite(int64_t nombreOctets) final;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

  // The stream errors of the concrete formatters: EReadError "Erreur de
  // lecture du flux" and EWriteError "Erreur d'écriture dans le flux".
  [[noreturn]] static void ErreurLecture();
  [[noreturn]] static void ErreurEcriture();

  // Checks a count of elements read off the stream before anything is sized
  // to it; the element kind lets a formatter bound it by what is left. The
  // base refuses a negative count (ERangeError, as a sized array would).
  virtual void VerifierNombreLu(int64_t nombre, const TInfosType* element);

  QIODevice* Flux() const { return flux_; }
  QStringConverter::Encoding Encodage() const { return encodage_; }

  // The ordinal of an enumeration value, checked against the type's range.
  static int64_t OrdinalAEcrire(const void* valeur, const TInfosType* infos);

 private:
  // An object built from the name read, or nil for "NIL"; owned by the caller.
  TObject* InstancierObjetLu();
  // Counts one more level of objects being read, for its scope.
  class TNiveauObjet;

  TMethodesParametreesCustomFormateur adaptateur_;
  bool possedeFlux_;
  QIODevice* flux_;
  QStringConverter::Encoding encodage_;
  IPtr<IInterface> contexte_;
  int32_t profondeurObjets_ = 0;
};

}  // namespace orvane
