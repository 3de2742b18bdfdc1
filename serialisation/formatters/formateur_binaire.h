// TBinaryFormatter: the formatter that writes values as fixed-width binary
// fields. It is the encoding of everything that crosses the client-server
// link and of the stored binary streams. The stream carries no tags, names
// or header: element names produce no bytes, so both ends must write and
// read the same sequence of values.
//
// Wire form (little-endian, two's complement, IEEE 754): Booleans and 8-bit
// integers 1 byte, 16-bit 2, 32-bit 4, 64-bit 8; a character its UTF-16 code
// unit; a string or byte array a signed 32-bit length then the bytes (strings
// in UTF-8); a GUID its 16-byte memory layout; an object its meta-information
// name as a string (or "NIL") then its content. By type description, an
// enumeration is its ordinal on 4 bytes, a set its bytes as they lie in
// memory, a dynamic array its count then its elements.
//
//   QBuffer tampon; tampon.open(QIODevice::ReadWrite);
//   IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>(&tampon);
//   f->EcrireChaine(u"é"_qs);                  // 02 00 00 00 C3 A9
//   tampon.seek(0);
//   QString s = f->LireChaine();
//
// A read that runs past the end of the data raises EReadError "Erreur de
// lecture du flux"; what was read before stays consumed. A length or count
// read off the stream is checked against the bytes left in it (or, for a
// sequential stream, against a cap) before anything is sized to it.
#pragma once

#include "serialisation/formatters/custom_formateur.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace orvane {

class IBinaryFormatter : public virtual IFormatter {
 public:
  OV_INTERFACE(IBinaryFormatter, IFormatter, "{8108BB82-8C3D-43F2-9B13-B5E18CE1B96A}")

  // The source's size as unsigned 32-bit, then its bytes from its start (its
  // position ends at its end). Larger than 4294967295 bytes: "Les éléments
  // de plus de 4 Go ne sont pas gérés.".
  virtual void EcrireFlux(QIODevice* source) = 0;
  // Reads the size and copies that many bytes into the destination at its position.
  virtual void LireFlux(QIODevice* destination) = 0;
  // Consumes a length-prefixed field equal to these bytes and answers true;
  // otherwise leaves the position where it was and answers false. Never
  // raises on short data.
  virtual bool TesterOctets(const QByteArray& octets) = 0;
  // TesterOctets of the text in the formatter's encoding.
  virtual bool TesterChaine(const QString& texte) = 0;
  // The same for a signed 32-bit value.
  virtual bool TesterEntier(int32_t valeur) = 0;
};

class TBinaryFormatter : public TCustomFormateur, public IBinaryFormatter {
 public:
  // The cap on one length read from a sequential stream, whose end is not
  // known: 64 MiB unless configured.
  static constexpr int64_t LongueurMaxFluxSequentielParDefaut = int64_t{64} << 20;

  // UTF-8, over the given stream (open) or over its own memory stream.
  explicit TBinaryFormatter(QIODevice* flux = nullptr, bool possedeFlux = false);
  TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux);

  // The cap on one length or count read from a sequential stream.
  void SetLongueurMaxFluxSequentiel(int64_t octets) { longueurMaxSequentiel_ = octets; }

  void Write(const void* valeur, uint8_t options, const TInfosType* infos) override;
  void Read(void* destination, uint8_t options, const TInfosType* infos) override;

  void EcrireBooleen(bool valeur) override;
  bool LireBooleen() override;
  void EcrireShortInt(int8_t valeur) override;
  int8_t LireShortInt() override;
  void EcrireSmallInt(int16_t valeur) override;
  int16_t LireSmallInt() override;
  void EcrireInteger(int32_t valeur) override;
  int32_t LireInteger() override;
  void EcrireInt64(int64_t valeur) override;
  int64_t LireInt64() override;
  void EcrireByte(uint8_t valeur) override;
  uint8_t LireByte() override;
  void EcrireWord(uint16_t valeur) override;
  uint16_t LireWord() override;
  void EcrireCardinal(uint32_t valeur) override;
  uint32_t LireCardinal() override;
  void EcrireUInt64(uint64_t valeur) override;
  uint64_t LireUInt64() override;
  void EcrireSingle(float valeur) override;
  float LireSingle() override;
  void EcrireDouble(double valeur) override;
  double LireDouble() override;
  void EcrireDateHeure(double valeur) override;
  double LireDateHeure() override;
  void EcrireCaractere(QChar valeur) override;
  QChar LireCaractere() override;
  // Longer than 2147483647 bytes: "Les éléments de plus de 2 Go ne sont pas gérés.".
  void EcrireChaine(const QString& valeur) override;
  QString LireChaine() override;
  void EcrireGUID(const TGUID& valeur) override;
  TGUID LireGUID() override;
  void EcrireOctets(const QByteArray& valeur) override;
  // A negative length raises ERangeError; one beyond what is left EReadError.
  QByteArray LireOctets() override;
  void EcrireBrut(const void* tampon, int64_t nombreOctets) override;
  void LireBrut(void* tampon, int64_t nombreOctets) override;

  // Element names produce no bytes.
  void OuvrirElementEcriture(const QString& nom) override;
  void OuvrirElementLecture(const QString& nom) override;
  void FermerElementEcriture() override;
  void FermerElementLecture() override;

  void EcrireFlux(QIODevice* source) override;
  void LireFlux(QIODevice* destination) override;
  bool TesterOctets(const QByteArray& octets) override;
  bool TesterChaine(const QString& texte) override;
  bool TesterEntier(int32_t valeur) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  void VerifierNombreLu(int64_t nombre, const TInfosType* element) override;

 private:
  void Ecrire(const void* octets, int64_t nombre);
  void Lire(void* octets, int64_t nombre);
  // Reads up to nombre bytes without raising; the count read.
  int64_t LireAuPlus(void* octets, int64_t nombre);
  // The bytes left in a random-access stream; -1 for a sequential one.
  int64_t OctetsRestants() const;
  // Raises EReadError when a field of that many bytes cannot be there.
  void VerifierLongueurLue(int64_t octets) const;
  // The fewest bytes a value of that type takes on the wire.
  static int64_t TailleMinimaleFil(const TInfosType* infos, uint8_t options);
  QByteArray EnOctets(const QString& texte) const;

  // Test-and-rewind: remembers the position (or opens a transaction on a
  // sequential stream) and goes back to it unless kept.
  class TMarque;

  int64_t longueurMaxSequentiel_ = LongueurMaxFluxSequentielParDefaut;
};

}  // namespace orvane
