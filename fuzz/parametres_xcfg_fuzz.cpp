// Settings files are written by other programs and by hand: whatever bytes
// a ".xcfg" file holds, the store ends loaded from it (the file in place,
// its root "ROOT" in any case) or sets it aside (the bytes moved whole to
// the corrupt name, the error beside them, an empty store).
#include "application/persistance_parametres_applicatif.h"
#include "platform/dossiers_xdg.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

QByteArray Lire(const QString& chemin) {
  QFile f(chemin);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  static QTemporaryDir dossier;
  static const bool racine = [] {
    plateforme::FixerRacineDonneesMachine(dossier.path() + u"/machine"_qs);
    return true;
  }();
  (void)racine;
  const QByteArray octets(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const QString fichier = dossier.path() + u"/config.xcfg"_qs;
  const QString corrompu = dossier.path() + u"/config.corrompu.xcfg"_qs;
  QFile::remove(corrompu);
  {
    QFile f(fichier);
    Verifier(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    Verifier(f.write(octets) == octets.size());
  }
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
