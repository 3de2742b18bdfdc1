// PNG bytes through the picture class and the strip cutter: the header is
// read by our code, the pixels by Qt's reader under a size limit. No crash,
// no unbounded allocation, and a picture read has the size its header gave.
#include "fuzz/ecrans/application_fuzz.h"
#include "ui/drawing/image_png.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\nleak:libfreetype.so\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  orvane::test::CreerApplicationFuzz<QGuiApplication>(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  using namespace orvane;
  if (taille < 1) return 0;
  // The first byte chooses the cut; the rest is the file.
  const int32_t nombre = donnees[0] % 8;
  const QByteArray octets(reinterpret_cast<const char*>(donnees + 1), static_cast<qsizetype>(taille - 1));
  TypeEntetePng entete;
  const bool entete_lue = LireEntetePng(octets, entete);
  TOvPngImage bande;
  if (!bande.LoadFromBytes(octets)) {
    Verifier(bande.Vide());
    return 0;
  }
  Verifier(entete_lue && bande.Largeur() == entete.Largeur && bande.Hauteur() == entete.Hauteur);
  Verifier(bande.TypeCouleur() == entete.TypeCouleur);
  TGraphicsEtats etats;
  for (int32_t etat = 0; etat < 6; ++etat) {
    TGestionPngImage::AddOrUpdateState(etats, &bande, static_cast<EnumFBITypeImage>(etat), nombre);
    if (etats[static_cast<size_t>(etat)] && !etats[static_cast<size_t>(etat)]->Vide())
      Verifier(etats[static_cast<size_t>(etat)]->Hauteur() == bande.Hauteur());
  }
  return 0;
}
