// Text formatters: formatters that render every value as a text token
// instead of binary fields, for diagnostics. TCustomFormateurTexte gives each
// typed value its text form and leaves the placement of the tokens to its
// subclasses; TFormateurTexte puts one token per line, indented by element,
// which gives a readable outline of an object (the XML formatter puts them
// between tags).
//
//   QString dump = ObjetEnTexte(objet);   // "Objet\r\n  NomMetaInfo\r\n    TPOINT\r\n  ..."
//
// Text forms, whatever the regional settings: Booleans "true" and "false";
// integers in decimal; floats in the general format with at most 15
// significant digits and "." ("0.5", "1E20"); date-times in ISO 8601 of the
// local time with milliseconds and the local offset ("2024-03-05T08:05:00.000+01:00",
// "Z" at offset zero, "0" for the zero date-time); a character as itself; a
// GUID in braces; bytes in Base64 with CR LF after every 76 characters.
// The plain-text formatter is write-only: reading a value from it fails on
// the conversion of the missing token.
#pragma once

#include "foundation/text/flux_texte.h"
#include "serialisation/formatters/custom_formateur.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringConverter>

#include <cstdint>
#include <functional>

namespace orvane {

// The base of the text formatters: the text forms of the typed values, each
// written with one EcrireTexte and read with one LireTexte and a conversion.
// Reading raises EConvertError: "'%s' n'est pas une valeur booléenne",
// "Débordement d'entier" for a number that does not fit the asked width,
// "L'expression "%s" n'a pas le nombre de caractères attendu." for a
// character, and the texts of malformed numbers, GUIDs and date-times.
class TCustomFormateurTexte : public TCustomFormateur {
 public:
  // Over the given memory stream (nil: a memory stream of its own); the
  // header is written in front of the first token when the stream is still
  // at its start.
  TCustomFormateurTexte(QStringConverter::Encoding encodage, TFluxMemoireTexte* flux, bool possedeFlux,
                        const QString& entete);

  // An empty token writes nothing. Otherwise the token (after the header at
  // position 0) in the formatter's encoding, without byte-order mark, in one
  // write; EWriteError "Erreur d'écriture dans le flux" when the stream takes
  // fewer bytes.
  virtual void EcrireTexte(const QString& jeton);
  // The next token; the base has none and gives the empty text.
  virtual QString LireTexte();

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
  // As the 8-byte float of the same value; read as one, then narrowed.
  void EcrireSingle(float valeur) override;
  float LireSingle() override;
  void EcrireDouble(double valeur) override;
  double LireDouble() override;
  // "0" for any value within 1E-12 of 0. Reading converts the text's instant
  // to local time; a text without offset is taken as local time already.
  void EcrireDateHeure(double valeur) override;
  double LireDateHeure() override;
  void EcrireCaractere(QChar valeur) override;
  QChar LireCaractere() override;
  void EcrireChaine(const QString& valeur) override;
  QString LireChaine() override;
  void EcrireGUID(const TGUID& valeur) override;
  TGUID LireGUID() override;
  void EcrireOctets(const QByteArray& valeur) override;
  // Characters outside the Base64 alphabet (the line breaks) are skipped.
  QByteArray LireOctets() override;
  // Base64 of the bytes, as a byte array; reading a length other than the
  // one asked raises EReadError "Erreur de lecture du flux".
  void EcrireBrut(const void* tampon, int64_t nombreOctets) override;
  void LireBrut(void* tampon, int64_t nombreOctets) override;

 protected:
  // Number format for floats: "." as decimal separator, no group separator.
  const QLocale& ReglagesFormat() const { return reglagesFormat_; }

 private:
  int64_t LireEntierSigne(int64_t minimum, int64_t maximum);
  uint64_t LireEntierNonSigneBorne(uint64_t maximum);

  QLocale reglagesFormat_;
  QString entete_;
};

// One token per line: the current indentation, the token, CR LF. An element
// writes its name on a line of its own and indents its content by one more
// unit. Write-only: reading yields no token.
class TFormateurTexte : public TCustomFormateurTexte {
 public:
  TFormateurTexte(QStringConverter::Encoding encodage, TFluxMemoireTexte* flux, bool possedeFlux, const QString& entete,
                  const QString& indentation);

  // The token on its own line; an empty token still writes its line.
  void EcrireTexte(const QString& jeton) override;

  void OuvrirElementEcriture(const QString& nom) override;
  // Only indents: there are no names to read.
  void OuvrirElementLecture(const QString& nom) override;
  void FermerElementEcriture() override;
  void FermerElementLecture() override;

 private:
  QString indentation_;
  QString indentationCourante_;
};

// The dump of an object (by its trace format, TFSPourTrace) as indented text
// in UTF-8, two spaces per level. Never raises an Exception: its message is
// the dump instead.
QString ObjetEnTexte(IInterface* objet);
QString InstanceEnTexte(TObject* objet);

// What the dumps share: ecrire writes through the formatter that creer makes
// over a memory stream, and the stream's text read as UTF-8 is the dump. Never
// raises an Exception: its message is the dump instead.
QString VidageFormateur(const std::function<IPtr<IFormatter>(TFluxMemoireTexte* flux)>& creer,
                        const std::function<void(IFormatter* formateur)>& ecrire);

}  // namespace orvane
