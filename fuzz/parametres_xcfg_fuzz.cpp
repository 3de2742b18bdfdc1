// Settings files are written by other programs and by hand: whatever bytes
// a ".xcfg" file holds, the store ends loaded from it (the file in place,
// its root "ROOT" in any case) or sets it aside (the bytes moved whole to
// the corrupt name, the error beside them, an empty store).
#include "application/parametres/persistance_parametres_applicatif.h"
#include "fuzz/fichier_fuzz.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;
using namespace fuzz_fichier;

namespace {

QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const QString fichier = Dossier() + u"/config.xcfg"_qs;
  const QString corrompu = Dossier() + u"/config.corrompu.xcfg"_qs;
  QFile::remove(corrompu);
  Ecrire(fichier, donnees, taille);
  IPtr<TPersistanceParametresApplicatif> p = Creer<TPersistanceParametresApplicatif>(fichier, nullptr, u"1.0"_qs);
  const TNoeudDom racineDocument = p->Racine();
  Verifier(static_cast<bool>(racineDocument));
  Verifier(racineDocument.nodeName().toUpper() == u"ROOT"_qs);
  if (p->EstCorrompu()) {
    Verifier(!QFile::exists(fichier));
    Verifier(Lire(corrompu) == octets);
    Verifier(QFile::exists(corrompu + u".txt"_qs));
    Verifier(racineDocument.childNodes().length() == 0);
  } else {
    Verifier(Lire(fichier) == octets);
    // What loaded saves and loads again.
    Verifier(p->Sauver());
    IPtr<TPersistanceParametresApplicatif> relu = Creer<TPersistanceParametresApplicatif>(fichier, nullptr, u"1.0"_qs);
    Verifier(!relu->EstCorrompu());
  }
  QFile::remove(fichier);
  return 0;
}
