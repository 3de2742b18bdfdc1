// Typed named parameters: small serialisable objects that carry one value of
// a fixed data type with a name and a free-value flag, so that serialised
// data naming a parameter class (TPARAMETREBOOLEEN...) can be written and read
// back into a new parameter by the catalogue's factories. There is one class
// per data type, each with a companion class of static operations that
// clears, writes and reads a value of the type and declares the type's
// meta-information.
//
//   IPtr<IParametreInteger> p = Creer<TParametreInteger>();
//   p->SetNom(u"Nombre"_qs);
//   p->SetValeur(-5);
//   f->EcrireObjet(p.get(), TFSTout::Classe());   // the name, the flag, then the value
//
// Declaring a parameter class links its class meta-information and its data
// type's: the class answers IAvecMetaInfoTypeDonnee (the type's
// meta-information, counted) and the type answers IAvecClasseParametre (the
// first class linked to it, not counted: the class counts its extension, which
// counts the type, and a counted way back would make a cycle). The links are
// declared at start-up (DeclarerMetaInfosParametres) and on every first use.
//
// Wire rule kept for peers: a byte value travels as a 32-bit integer and is
// cut to its low 8 bits when read (300 reads as 44).
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/meta_info.h"
#include "serialisation/metadata/objet_serialisable.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <utility>

namespace orvane {

class IFormatter;

// ---- Interfaces

class ICustomParametre : public virtual IInterface {
 public:
  OV_INTERFACE(ICustomParametre, IInterface, "{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}")
  virtual QString GetNom() = 0;
  virtual void SetNom(const QString& nom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual void SetLibererValeur(bool liberer) = 0;
  // Copies the source's name, flag and value (see TCustomParametre::Assigner).
  virtual void Assigner(ICustomParametre* source) = 0;
};

// The meta-information of a parameter class's data type.
class IAvecMetaInfoTypeDonnee : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecMetaInfoTypeDonnee, IInterface, "{562E19EB-E9DE-4043-8C4C-C79148289B61}")
  virtual IPtr<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(IMetaInfo* metaInfo) = 0;
};

// The parameter class that holds a data type.
class IAvecClasseParametre : public virtual IInterface {
 public:
  OV_INTERFACE(IAvecClasseParametre, IInterface, "{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}")
  virtual IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() = 0;
  // Not counted: the caller keeps the class meta-information alive.
  virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* metaInfo) = 0;
  // Does nothing: the first class linked to a data type stays linked.
  virtual void AjouterClasse(const TDescripteurClasse* classe) = 0;
};

// The typed interface of each data type: the value.
class IParametreBooleen : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreBooleen, ICustomParametre, "{BB724B66-4DB2-412F-97E0-C83D40888493}")
  virtual bool GetValeur() = 0;
  virtual void SetValeur(bool valeur) = 0;
};

class IParametreByte : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreByte, ICustomParametre, "{E4119604-CC4E-43F0-B233-9416EAFD138F}")
  virtual uint8_t GetValeur() = 0;
  virtual void SetValeur(uint8_t valeur) = 0;
};

class IParametreBytes : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreBytes, ICustomParametre, "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}")
  virtual QByteArray GetValeur() = 0;
  virtual void SetValeur(QByteArray valeur) = 0;
};

class IParametreCardinal : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreCardinal, ICustomParametre, "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}")
  virtual uint32_t GetValeur() = 0;
  virtual void SetValeur(uint32_t valeur) = 0;
};

// A date-time: days since 1899-12-30, the fraction being the time of day.
class IParametreDateTime : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreDateTime, ICustomParametre, "{4BE75FF8-C12C-42F6-83D8-71A45509477F}")
  virtual double GetValeur() = 0;
  virtual void SetValeur(double valeur) = 0;
};

class IParametreDouble : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreDouble, ICustomParametre, "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}")
  virtual double GetValeur() = 0;
  virtual void SetValeur(double valeur) = 0;
};

class IParametreInt64 : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreInt64, ICustomParametre, "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}")
  virtual int64_t GetValeur() = 0;
  virtual void SetValeur(int64_t valeur) = 0;
};

class IParametreInteger : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreInteger, ICustomParametre, "{F90C7656-A512-40A2-928E-3ECD57D22DBF}")
  virtual int32_t GetValeur() = 0;
  virtual void SetValeur(int32_t valeur) = 0;
};

class IParametreIntegerDynArray : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreIntegerDynArray, ICustomParametre, "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}")
  virtual QList<int32_t> GetValeur() = 0;
  virtual void SetValeur(QList<int32_t> valeur) = 0;
};

class IParametreString : public virtual ICustomParametre {
 public:
  OV_INTERFACE(IParametreString, ICustomParametre, "{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}")
  virtual QString GetValeur() = 0;
  virtual void SetValeur(QString valeur) = 0;
};

// ---- Companion classes: the operations on a value of each data type.

// The base of the companions, used through their static operations only.
// Each companion gives:
//   using TypeValeur;                     the C++ type of a value
//   Vider(valeur, liberer)                 zero, false, 0.0 or empty (liberer is not used)
//   Serialiser(valeur, formateur, format)  the value through the formatter
//   Deserialiser(formateur, format)        the value read back
//   DeclarerMetaInfo()                     the data type's meta-information, declared on first use
class TCustomMethodes : public TClasseNonInstanciable {};

template <class T>
class TMethodesValeur : public TCustomMethodes {
 public:
  using TypeValeur = T;
  static void Vider(T& valeur, bool /*liberer*/) { valeur = T{}; }
};

// "BOOLEAN": EcrireBooleen / LireBooleen.
class TMethodesBooleen : public TMethodesValeur<bool> {
 public:
  static void Serialiser(bool valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static bool Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "INTEGER", "LONGINT" (with a GUID of its own): the value widened to a
// 32-bit EcrireEntier; LireEntier cut to its low 8 bits.
class TMethodesByte : public TMethodesValeur<uint8_t> {
 public:
  static void Serialiser(uint8_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static uint8_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "TBYTES", "TBYTEDYNARRAY": EcrireOctets / LireOctets.
class TMethodesBytes : public TMethodesValeur<QByteArray> {
 public:
  static void Serialiser(const QByteArray& valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static QByteArray Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "CARDINAL", "LONGWORD", "LONGCARD", "UINT32": EcrireEntierNonSigne / LireEntierNonSigne.
class TMethodesCardinal : public TMethodesValeur<uint32_t> {
 public:
  static void Serialiser(uint32_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static uint32_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "TDateTime": EcrireDateHeure / LireDateHeure.
class TMethodesDateTime : public TMethodesValeur<double> {
 public:
  static void Serialiser(double valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static double Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "DOUBLE", "REAL": EcrireDouble / LireDouble.
class TMethodesDouble : public TMethodesValeur<double> {
 public:
  static void Serialiser(double valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static double Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "INT64": EcrireInt64 / LireInt64.
class TMethodesInt64 : public TMethodesValeur<int64_t> {
 public:
  static void Serialiser(int64_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static int64_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "INTEGER", "LONGINT": EcrireEntier / LireEntier.
class TMethodesInteger : public TMethodesValeur<int32_t> {
 public:
  static void Serialiser(int32_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static int32_t Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "TINTEGERDYNARRAY": EcrireTableauEntiers / LireTableauEntiers (the count, then the items).
class TMethodesIntegerDynArray : public TMethodesValeur<QList<int32_t>> {
 public:
  static void Serialiser(const QList<int32_t>& valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static QList<int32_t> Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// "STRING": EcrireChaine / LireChaine.
class TMethodesString : public TMethodesValeur<QString> {
 public:
  static void Serialiser(const QString& valeur, IFormatter* formateur, TypeClasseFormatSerialisation format);
  static QString Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format);
  static IPtr<IMetaInfo> DeclarerMetaInfo();
};

// ---- Parameters

// The base of the parameters: a name and the free-value flag. Its full form
// (IFSTout) is the name, the flag, then the value; its trace form the
// elements "Nom", "LibererValeur" and "Valeur"; its element form
// (IFSElements) the value alone.
class TCustomParametre : public TObjetSerialisable,
                         public virtual ICustomParametre,
                         public IFSPourTrace,
                         public IFSElements {
  OV_CLASSE_SERIALISABLE(TCustomParametre, TObjetSerialisable, "TCUSTOMPARAMETRE")
  // Parameters made by code default to freeing themselves with their last
  // reference; the factories of readers give false, as for every object read.
  explicit TCustomParametre(bool liberationAuto = true);

  QString GetNom() override { return nom_; }
  void SetNom(const QString& nom) override { nom_ = nom; }
  bool GetLibererValeur() override { return libererValeur_; }
  void SetLibererValeur(bool liberer) override { libererValeur_ = liberer; }
  // The source's name and flag; each parameter class then copies the value
  // through its typed interface. A source of another data type raises
  // EIntfCastError "Interface non supportée", the name and flag already copied.
  void Assigner(ICustomParametre* source) override;

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

  virtual void SerialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  // Replaces the value by the one read, without clearing it first.
  virtual void DeserialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) = 0;
  // The meta-information of the parameter's data type.
  virtual IPtr<IMetaInfo> DeclarerMetaInfoValeur() const = 0;

  // Links a parameter class's meta-information and its data type's, once:
  // nothing when the class already answers IAvecMetaInfoTypeDonnee; the data
  // type keeps the first class linked to it.
  static void LierTypeDonnee(IMetaInfoClasse* classe, IMetaInfo* typeDonnee);

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  QString nom_;
  bool libererValeur_ = false;
};

// A parameter of one data type, through its companion M and its typed interface I.
template <class M, class I>
class TParametreValeur : public TCustomParametre, public I {
 public:
  using TypeValeur = typename M::TypeValeur;

  explicit TParametreValeur(bool liberationAuto) : TCustomParametre(liberationAuto) {}
  ~TParametreValeur() override { M::Vider(valeur_, GetLibererValeur()); }

  TypeValeur GetValeur() override { return valeur_; }
  // Clears the old value, then keeps the new one.
  void SetValeur(TypeValeur valeur) override {
    M::Vider(valeur_, GetLibererValeur());
    valeur_ = std::move(valeur);
  }

  void Assigner(ICustomParametre* source) override {
    TCustomParametre::Assigner(source);
    SetValeur(As<I>(source)->GetValeur());
  }
  void SerialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    M::Serialiser(valeur_, formateur, format);
  }
  void DeserialiserValeur(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    valeur_ = M::Deserialiser(formateur, format);
  }
  IPtr<IMetaInfo> DeclarerMetaInfoValeur() const override { return M::DeclarerMetaInfo(); }

  // The class's factories, then the links with its data type.
  static void DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) {
    TObjetSerialisable::DeclarerInstanciateurs(metaInfo);
    LierTypeDonnee(metaInfo, M::DeclarerMetaInfo().get());
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<I>(static_cast<I*>(this), iid, objet) || TCustomParametre::GetInterface(iid, objet);
  }

 private:
  TypeValeur valeur_{};
};

class TParametreBooleen : public TParametreValeur<TMethodesBooleen, IParametreBooleen> {
  OV_CLASSE_SERIALISABLE(TParametreBooleen, TCustomParametre, "TPARAMETREBOOLEEN")
  explicit TParametreBooleen(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreByte : public TParametreValeur<TMethodesByte, IParametreByte> {
  OV_CLASSE_SERIALISABLE(TParametreByte, TCustomParametre, "TPARAMETREBYTE")
  explicit TParametreByte(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreBytes : public TParametreValeur<TMethodesBytes, IParametreBytes> {
  OV_CLASSE_SERIALISABLE(TParametreBytes, TCustomParametre, "TPARAMETREBYTES")
  explicit TParametreBytes(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreCardinal : public TParametreValeur<TMethodesCardinal, IParametreCardinal> {
  OV_CLASSE_SERIALISABLE(TParametreCardinal, TCustomParametre, "TPARAMETRECARDINAL")
  explicit TParametreCardinal(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreDateTime : public TParametreValeur<TMethodesDateTime, IParametreDateTime> {
  OV_CLASSE_SERIALISABLE(TParametreDateTime, TCustomParametre, "TPARAMETREDATETIME")
  explicit TParametreDateTime(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreDouble : public TParametreValeur<TMethodesDouble, IParametreDouble> {
  OV_CLASSE_SERIALISABLE(TParametreDouble, TCustomParametre, "TPARAMETREDOUBLE")
  explicit TParametreDouble(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreInt64 : public TParametreValeur<TMethodesInt64, IParametreInt64> {
  OV_CLASSE_SERIALISABLE(TParametreInt64, TCustomParametre, "TPARAMETREINT64")
  explicit TParametreInt64(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreInteger : public TParametreValeur<TMethodesInteger, IParametreInteger> {
  OV_CLASSE_SERIALISABLE(TParametreInteger, TCustomParametre, "TPARAMETREINTEGER")
  explicit TParametreInteger(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreIntegerDynArray : public TParametreValeur<TMethodesIntegerDynArray, IParametreIntegerDynArray> {
  OV_CLASSE_SERIALISABLE(TParametreIntegerDynArray, TCustomParametre, "TPARAMETREINTEGERDYNARRAY")
  explicit TParametreIntegerDynArray(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

class TParametreString : public TParametreValeur<TMethodesString, IParametreString> {
  OV_CLASSE_SERIALISABLE(TParametreString, TCustomParametre, "TPARAMETRESTRING")
  explicit TParametreString(bool liberationAuto = true) : TParametreValeur(liberationAuto) {}
};

// Start-up declarations, in this order: the interfaces "IAvecMetaInfoTypeDonnee"
// and "IAvecClasseParametre"; the array extension interfaces
// "IInstanciateurArray", "IAvecMetaInfoTypeElements" and "IAvecClasseArray";
// then each parameter class (with its links) and its typed interface
// ("IParametreBooleen" ... "IParametreString"), in the order of the classes above.
void DeclarerMetaInfosParametres();

}  // namespace orvane
