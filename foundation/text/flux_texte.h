// Whole-text reading and writing over streams, the encoding taken from a
// byte-order mark when the bytes have one: a file (TFichierTexte), a memory
// buffer (TFluxMemoireTexte) and a resource of the program (TRessourceTexte).
// Each is the stream of its kind (a QIODevice, open from creation) with the
// whole-text operations added.
//
//   TFichierTexte f(chemin, QIODevice::ReadWrite | QIODevice::Truncate);
//   f.EcrireContenu(texte, TEncodage::UTF8());       // EF BB BF, then the text
//   QString relu;
//   f.LireContenu(relu, TEncodage::ANSI());          // the mark wins over the default
//
// Not thread-safe: a stream is used by one thread at a time.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/text/encodage.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace orvane {

// A file that cannot be opened, or created.
OV_DECLARER_EXCEPTION(EFOpenError, EStreamError);
OV_DECLARER_EXCEPTION(EFCreateError, EStreamError);
// A resource that the program does not hold.
OV_DECLARER_EXCEPTION(EResNotFound, Exception);

// The length of the byte-order mark at the start of the bytes, and in
// encodage the encoding it names: EF BB BF for UTF-8, FF FE for UTF-16
// little-endian, FE FF for UTF-16 big-endian, looked for in that order.
// Without a mark, parDefaut and 0. encodage is cleared first.
int32_t DetecterEncodage(QByteArrayView tampon, const TEncodage*& encodage, const TEncodage* parDefaut);
// Frees the encoding unless it is nullptr or a standard shared one, and
// clears the variable.
void LibererEncodage(const TEncodage*& encodage);
// Reads the whole stream from its start and decodes the bytes after the
// mark with the encoding detected (returned in detecte, the previous one
// released first); parDefaut serves bytes without a mark and must not be
// nullptr (EArgumentException). An empty stream gives an empty text. The
// result is the stream's size in bytes; EReadError "Erreur de lecture du
// flux" when the bytes cannot all be read.
int32_t LireTexteFlux(QIODevice& flux, QString& texte, const TEncodage* parDefaut, const TEncodage*& detecte);

// A text file, open from creation (QFile with its mode). Failing to open
// raises EFCreateError "Impossible de créer le fichier "%s". %s" when the mode
// truncates or must create, EFOpenError "Impossible d'ouvrir le fichier "%s".
// %s" otherwise.
class TFichierTexte : public QFile {
 public:
  TFichierTexte(const QString& nom, QIODevice::OpenMode mode);

  // The whole text (LireTexteFlux); the result is the file's size in bytes.
  int32_t LireContenu(QString& contenu, const TEncodage* parDefaut);
  // Truncates the file and writes, in one write, the encoding's preamble
  // and the text's bytes; an empty text leaves an empty file without
  // preamble. The result is the number of bytes written; EWriteError
  // "Erreur d'écriture du flux" when they cannot all be written, and
  // EArgumentException for a nullptr encoding.
  int32_t EcrireContenu(const QString& contenu, const TEncodage* encodage);
};

// A memory stream over a byte array of its own, open for reading and
// writing from creation, positioned at its start.
class TFluxMemoireTexte : public QBuffer {
 public:
  explicit TFluxMemoireTexte(const QByteArray& octets = QByteArray());

  int32_t LireContenu(QString& contenu, const TEncodage* parDefaut);
};

// A resource compiled into the program, read-only: the resource file
// ":/<type>/<nom>". EResNotFound "Ressource %s introuvable" when the program
// holds none of that name.
class TRessourceTexte : public QFile {
 public:
  TRessourceTexte(const QString& nom, const QString& type);

  int32_t LireContenu(QString& contenu, const TEncodage* parDefaut);
};

}  // namespace orvane
