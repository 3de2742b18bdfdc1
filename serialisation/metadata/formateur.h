// IFormatter: the interface through which every serialisable object,
// exception, result and call value is written and read, whatever the
// rendering behind it (binary, text, XML). A formatter writes a sequence of
// named elements and typed values on a byte stream and reads them back in the
// same order; objects travel as their meta-information name and content.
//
//   f->OuvrirElementEcriture(u"Objet"_qs);
//   f->EcrireChaine(nom);
//   f->FermerElementEcriture();
#pragma once

#include "foundation/base/guid.h"
#include "foundation/base/interface.h"
#include "foundation/base/objet.h"
#include "serialisation/metadata/descripteur_classe.h"
#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/metadata/methodes_parametrees_formateur.h"

#include <QByteArray>
#include <QChar>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringConverter>

#include <cstdint>

namespace orvane {

// Methods in slot order; each typed pair writes and reads one value.
class IFormatter : public virtual IInterface {
 public:
  OV_INTERFACE(IFormatter, IInterface, "{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}")

  // The byte stream written or read.
  virtual QIODevice* GetFlux() = 0;
  // The formatter's adapter for values given by their type information.
  virtual TMethodesParametreesFormateur* GetMethodesParametrees() = 0;
  // The text encoding (UTF-8 for every formatter of the system).
  virtual QStringConverter::Encoding GetEncodage() = 0;
  virtual void SetEncodage(QStringConverter::Encoding encodage) = 0;
  // Any object that the code driving the call wants its serialisers to reach
  // (a serialisation context); the formatter never looks at it.
  virtual IPtr<IInterface> GetContexte() = 0;
  virtual void SetContexte(IInterface* contexte) = 0;

  virtual void EcrireBooleen(bool valeur) = 0;
  virtual bool LireBooleen() = 0;
  virtual void EcrireShortInt(int8_t valeur) = 0;
  virtual int8_t LireShortInt() = 0;
  virtual void EcrireSmallInt(int16_t valeur) = 0;
  virtual int16_t LireSmallInt() = 0;
  virtual void EcrireInteger(int32_t valeur) = 0;
  virtual int32_t LireInteger() = 0;
  virtual void EcrireInt64(int64_t valeur) = 0;
  virtual int64_t LireInt64() = 0;
  virtual void EcrireEntier(int32_t valeur) = 0;
  virtual int32_t LireEntier() = 0;
  virtual void EcrireByte(uint8_t valeur) = 0;
  virtual uint8_t LireByte() = 0;
  virtual void EcrireWord(uint16_t valeur) = 0;
  virtual uint16_t LireWord() = 0;
  virtual void EcrireCardinal(uint32_t valeur) = 0;
  virtual uint32_t LireCardinal() = 0;
  virtual void EcrireUInt64(uint64_t valeur) = 0;
  virtual uint64_t LireUInt64() = 0;
  virtual void EcrireEntierNonSigne(uint32_t valeur) = 0;
  virtual uint32_t LireEntierNonSigne() = 0;
  virtual void EcrireSingle(float valeur) = 0;
  virtual float LireSingle() = 0;
  virtual void EcrireDouble(double valeur) = 0;
  virtual double LireDouble() = 0;
  // A date-time: days since 30 December 1899, the fraction being the time of day.
  virtual void EcrireDateHeure(double valeur) = 0;
  virtual double LireDateHeure() = 0;
  // One UTF-16 code unit.
  virtual void EcrireCaractere(QChar valeur) = 0;
  virtual QChar LireCaractere() = 0;
  virtual void EcrireChaine(const QString& valeur) = 0;
  virtual QString LireChaine() = 0;
  // A class, by its meta-information name; nil is "NIL".
  virtual void EcrireClasse(const TDescripteurClasse* classe) = 0;
  virtual const TDescripteurClasse* LireClasse() = 0;
  virtual void EcrireGUID(const TGUID& valeur) = 0;
  virtual TGUID LireGUID() = 0;
  virtual void EcrireOctets(const QByteArray& valeur) = 0;
  virtual QByteArray LireOctets() = 0;
  // The count, then the items.
  virtual void EcrireTableauEntiers(const QList<int32_t>& valeurs) = 0;
  virtual QList<int32_t> LireTableauEntiers() = 0;
  virtual void EcrireTableauCardinaux(const QList<uint32_t>& valeurs) = 0;
  virtual QList<uint32_t> LireTableauCardinaux() = 0;
  // Bytes as they are, without a count.
  virtual void EcrireBrut(const void* tampon, int64_t nombreOctets) = 0;
  virtual void LireBrut(void* tampon, int64_t nombreOctets) = 0;

  virtual void OuvrirElementEcriture(const QString& nom) = 0;
  virtual void OuvrirElementLecture(const QString& nom) = 0;
  virtual void FermerElementEcriture() = 0;
  virtual void FermerElementLecture() = 0;

  // An element "Objet": the object's meta-information name (or "NIL"), then
  // its content as the format writes it.
  virtual void EcrireObjet(IInterface* objet, TypeClasseFormatSerialisation format) = 0;
  // A new object built by its class's factory and filled by the format; nil for "NIL".
  virtual IPtr<IInterface> LireObjet(TypeClasseFormatSerialisation format) = 0;
  virtual void EcrireInstance(TObject* objet, TypeClasseFormatSerialisation format) = 0;
  // The same as an object owned by the caller (freed with Free or Liberer),
  // whatever its class does with its last reference.
  virtual TObject* LireInstance(TypeClasseFormatSerialisation format) = 0;

  // Asks the stream to make room for that many more bytes; writes nothing.
  virtual void ReserverCapacite(int64_t nombreOctets) = 0;
};

}  // namespace orvane
