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
//
// Speed: over a memory stream (a QBuffer not in text mode) the formatter
// reads and writes the buffer's bytes in place and moves the stream's
// position as a read or write through the device would (the buffer then
// emits no readyRead or bytesWritten); other streams go through QIODevice.
// Between DiffererPosition and AppliquerPosition (TPositionDifferee) it
// keeps that position itself and moves the buffer once, at the end.
// A dynamic array of fixed-width scalars (integers, Single, Double, 64-bit
// integers) travels as one block once its length is checked, and its
// elements are laid out exactly as the element-by-element form.
#pragma once

#include "serialisation/formatters/custom_formateur.h"

#include <QBuffer>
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
  // Raises EReadError "Erreur de lecture du flux" when that many bytes
  // cannot follow: more than are left in a random-access stream, more than
  // the cap on one length in a sequential one. What reads a count of its own
  // checks it so before it makes room for the items.
  virtual void VerifierOctetsRestants(int64_t octets) = 0;
  // Nested pairs (TPositionDifferee). In between, reads and writes in place
  // in a memory stream keep the stream's position in the formatter, and the
  // stream is moved once: when the outermost pair ends, or when GetFlux hands
  // it out. Code that works on the stream meanwhile gets it through GetFlux.
  virtual void DiffererPosition() = 0;
  virtual void AppliquerPosition() = 0;
  // After the bytes of the memory stream were replaced through its buffer:
  // reading goes on at that position of the new bytes (the stream is moved
  // there unless deferred).
  virtual void RelireMemoire(int64_t position) = 0;
};

// Defers the moves of a binary formatter's memory stream for its scope;
// does nothing for another formatter.
//
//   const TPositionDifferee differee(formateur);
//   for (...) lignes.push_back(formateur->LireCardinal());
class TPositionDifferee {
 public:
  explicit TPositionDifferee(IFormatter* formateur);
  ~TPositionDifferee();
  TPositionDifferee(const TPositionDifferee&) = delete;
  TPositionDifferee& operator=(const TPositionDifferee&) = delete;

 private:
  IPtr<IBinaryFormatter> formateur_;
};

class TBinaryFormatter : public TCustomFormateur, public IBinaryFormatter {
 public:
  // The cap on one length read from a sequential stream, whose end is not
  // known: 64 MiB unless configured.
  static constexpr int64_t LongueurMaxFluxSequentielParDefaut = int64_t{64} << 20;

  // UTF-8, over the given stream (open) or over its own memory stream.
  explicit TBinaryFormatter(QIODevice* flux = nullptr, bool possedeFlux = false);
  TBinaryFormatter(QStringConverter::Encoding encodage, QIODevice* flux, bool possedeFlux);
  ~TBinaryFormatter() override;

  // Moves a memory stream to the position kept while deferred, first.
  QIODevice* GetFlux() override;

  // The cap on one length or count read from a sequential stream.
  void SetLongueurMaxFluxSequentiel(int64_t octets) { longueurMaxSequentiel_ = octets; }

  void Write(const void* valeur, uint8_t options, const TInfosType* infos) override;
  void Read(void* destination, uint8_t options, const TInfosType* infos) override;

  // The count, then the items as one block.
  void EcrireTableauEntiers(const QList<int32_t>& valeurs) final;
  QList<int32_t> LireTableauEntiers() final;
  void EcrireTableauCardinaux(const QList<uint32_t>& valeurs) final;
  QList<uint32_t> LireTableauCardinaux() final;

  // The primitives are final: the formatter's own composite writes and reads
  // reach their bytes without virtual dispatch.
  void EcrireBooleen(bool valeur) final;
  bool LireBooleen() final;
  void EcrireShortInt(int8_t valeur) final;
  int8_t LireShortInt() final;
  void EcrireSmallInt(int16_t valeur) final;
  int16_t LireSmallInt() final;
  void EcrireInteger(int32_t valeur) final;
  int32_t LireInteger() final;
  void EcrireInt64(int64_t valeur) final;
  int64_t LireInt64() final;
  void EcrireByte(uint8_t valeur) final;
  uint8_t LireByte() final;
  void EcrireWord(uint16_t valeur) final;
  uint16_t LireWord() final;
  void EcrireCardinal(uint32_t valeur) final;
  uint32_t LireCardinal() final;
  void EcrireUInt64(uint64_t valeur) final;
  uint64_t LireUInt64() final;
  void EcrireSingle(float valeur) final;
  float LireSingle() final;
  void EcrireDouble(double valeur) final;
  double LireDouble() final;
  void EcrireDateHeure(double valeur) final;
  double LireDateHeure() final;
  void EcrireCaractere(QChar valeur) final;
  QChar LireCaractere() final;
  // Longer than 2147483647 bytes: "Les éléments de plus de 2 Go ne sont pas gérés.".
  void EcrireChaine(const QString& valeur) final;
  QString LireChaine() final;
  void EcrireGUID(const TGUID& valeur) final;
  TGUID LireGUID() final;
  void EcrireOctets(const QByteArray& valeur) final;
  // A negative length raises ERangeError; one beyond what is left EReadError.
  QByteArray LireOctets() final;
  void EcrireBrut(const void* tampon, int64_t nombreOctets) final;
  void LireBrut(void* tampon, int64_t nombreOctets) final;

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
  void VerifierOctetsRestants(int64_t octets) override { VerifierLongueurLue(octets); }
  void DiffererPosition() override;
  void AppliquerPosition() override;
  void RelireMemoire(int64_t position) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
  void VerifierNombreLu(int64_t nombre, const TInfosType* element) override;

 private:
  void Ecrire(const void* octets, int64_t nombre);
  // The signed 32-bit length, then the bytes: one write in a memory stream.
  void EcrireAvecLongueur(const char* octets, int64_t nombre);
  // Room for nombre bytes at the position of a memory stream written in
  // place, the buffer lengthened when short; the caller fills it and seeks.
  char* ZoneEnPlace(QBuffer* memoire, int64_t position, int64_t nombre);
  void Lire(void* octets, int64_t nombre);
  // Reads up to nombre bytes without raising; the count read.
  int64_t LireAuPlus(void* octets, int64_t nombre);
  // The memory stream when it is read or written in place now, else nil.
  QBuffer* MemoireEnLecture();
  QBuffer* MemoireEnEcriture();
  // The memory stream's open mode; while deferred, kept with its position
  // from the first look when it is worked on in place.
  QIODevice::OpenMode ModeMemoire();
  // The memory stream's bytes: those kept while deferred.
  QByteArrayView OctetsMemoire(QBuffer* memoire) const;
  void RetenirOctets(const QByteArray& octets);
  // The stream's position, the one kept while deferred.
  int64_t PositionFlux() const { return memoireConnue_ ? position_ : Flux()->pos(); }
  void PlacerFlux(int64_t position);
  // Moves the memory stream to the position kept, which is kept no longer.
  void Rendre();
  // A fixed-width value, little-endian.
  template <class T>
  void EcrireFixe(T valeur);
  template <class T>
  T LireFixe();
  // Arrays of 32-bit values: the count, then one block.
  template <class T>
  void EcrireTableau32(const QList<T>& valeurs);
  template <class T>
  QList<T> LireTableau32();
  // The bytes of an element of that type in memory when they are also its
  // bytes on the wire (fixed-width scalars on a little-endian machine), else 0.
  static int32_t LargeurFixe(const TInfosType* infos);
  // Reads nombre elements of largeur bytes as one block; on a short read the
  // element cut short is cleared, as an element-by-element read leaves it.
  void LireBloc(char* elements, int64_t nombre, int32_t largeur);
  // The bytes left in a random-access stream; -1 for a sequential one.
  int64_t OctetsRestants() const;
  // Raises EReadError when a field of that many bytes cannot be there.
  void VerifierLongueurLue(int64_t octets) const;
  // The fewest bytes a value of that type takes on the wire.
  static int64_t TailleMinimaleFil(const TInfosType* infos, uint8_t options);
  QByteArray EnOctets(const QString& texte) const;
  // The text in UTF-8 as QString::toUtf8 gives it (a lone surrogate as
  // "?"), at sortie, which has room for 3 bytes per UTF-16 unit; the count.
  static int64_t EncoderUtf8(QStringView texte, char* sortie);
  QString Decoder(QByteArrayView octets) const;

  // Test-and-rewind: remembers the position (or opens a transaction on a
  // sequential stream) and goes back to it unless kept.
  class TMarque;

  int64_t longueurMaxSequentiel_ = LongueurMaxFluxSequentielParDefaut;
  // The stream when it is a memory stream, worked on in place.
  QBuffer* memoire_ = nullptr;
  // Pairs of DiffererPosition open; while some are, mode_ and position_ hold
  // the memory stream's state once memoireConnue_.
  int32_t differee_ = 0;
  bool memoireConnue_ = false;
  QIODevice::OpenMode mode_ = QIODevice::NotOpen;
  int64_t position_ = 0;
  // Once memoireConnue_: the buffer's bytes, and whether they are read in place.
  const char* octetsMemoire_ = nullptr;
  int64_t tailleMemoire_ = 0;
  bool lectureEnPlace_ = false;
};

}  // namespace orvane
