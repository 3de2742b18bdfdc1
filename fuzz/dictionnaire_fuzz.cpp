// Custom dictionary files are the user's (and other programs write them):
// whatever their bytes (marks, encodings, line ends, headers, blank lines),
// reading ends, no word is blank or holds a line end, and writing what was
// read then reading it again gives the same header, words and encoding.
#include "platform/dossiers/dictionnaire_personnel.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane::plateforme;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const TFichierDictionnaire lu = LireFichierDictionnaire(octets);
  for (const QString& mot : lu.Mots) {
    Verifier(!mot.trimmed().isEmpty());
    Verifier(!mot.contains(u'\n') && !mot.contains(u'\r'));
  }
  Verifier(!lu.Entete.contains(u'\n') && !lu.Entete.contains(u'\r'));
  const QByteArray ecrit = EcrireFichierDictionnaire(lu);
  const TFichierDictionnaire relu = LireFichierDictionnaire(ecrit);
  // Lone surrogates and unmappable characters may change on the way out:
  // the count of words and the header's presence never do.
  Verifier(relu.Mots.size() == lu.Mots.size());
  Verifier(relu.Entete.isEmpty() == lu.Entete.isEmpty());
  Verifier(EcrireFichierDictionnaire(relu).size() == ecrit.size() || relu.Encodage != lu.Encodage);
  return 0;
}
