// The user's custom dictionary of a language: a text file of one word per
// line ("default.dic" in the language's folder of the dictionary root).
// Read: the encoding from the byte-order mark (UTF-8, UTF-16 LE or BE),
// else UTF-8, else Latin-1 when the bytes are not valid UTF-8; lines end
// with CR LF, CR or LF; blank lines are no words; the first other line,
// when it holds "#LID", is a header kept apart. Written: in the encoding read, with its mark,
// the header first only when there is one, CR LF after every line.
//
//   TFichierDictionnaire d = LireFichierDictionnaire(octets);
//   d.Mots.append(u"Orvane"_qs);
//   RemplacerFichier(chemin, EcrireFichierDictionnaire(d), 0644);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace orvane::plateforme {

enum class TEncodageDictionnaire : uint8_t { Utf8, Utf8Marque, Utf16LE, Utf16BE, Latin1 };

struct TFichierDictionnaire {
  QString Entete;
  QStringList Mots;
  TEncodageDictionnaire Encodage = TEncodageDictionnaire::Utf8;
};

TFichierDictionnaire LireFichierDictionnaire(const QByteArray& octets);
QByteArray EcrireFichierDictionnaire(const TFichierDictionnaire& fichier);

// The dictionary root: "Spelling" in the maker's folder of the user's data
// folder, with a trailing separator; one folder per language tag below it.
QString RacineDictionnairesPersonnels();
// The custom dictionary file of a language: <root><tag>/default.dic.
QString CheminDictionnairePersonnel(const QString& langue);

}  // namespace orvane::plateforme
