// The folder of the program file (the "bin" folder) and its platform level.
// A program built for a platform may sit in <bin>/<configuration>/<level>/
// (for instance bin\Release\win64\ on Windows, bin/Release/
// linux64/ here): its bin folder is then <bin>, and the platform-specific
// files it loads (such as collation libraries) are looked for in a
// sub-folder of <bin> followed by the level.
//
//   DossierBinPlateforme(u"Collations"_qs, true);   // "<bin>/Collations/linux64/"
//
// The records of the main program (index true) and of the module holding
// this code (index false) are filled on first use and kept for the life of
// the process; first use belongs to start-up, on the main thread.
#pragma once

#include "foundation/systeme/chemins.h"

#include <QString>

namespace orvane {

struct TypeNomEtPlateformeDossierBin {
  // The bin folder, with its trailing separator.
  QString Nom;
  // The platform level when the file lies in one under a bin folder, else empty.
  QString Plateforme;
  // The folder between the bin folder and the platform level, else empty.
  QString Configuration;
};

// The platform level of this system's programs.
inline constexpr char16_t kNiveauPlateformeLocal[] = u"linux64";
// The platform level of Windows programs.
inline constexpr char16_t kNiveauPlateformeWindows[] = u"win64";

// The record of a program file's path: its folder, or the bin folder above
// <configuration>/<level>/ when the folder contains the level (win64 for
// the Windows form, linux64 for the local one).
TypeNomEtPlateformeDossierBin DecomposerDossierBin(const QString& cheminFichier, TypeFormeChemin forme = kFormeLocale);

// The cached record of the main program (true) or of this code's module (false).
TypeNomEtPlateformeDossierBin InfosDossierBin(bool programmePrincipal);
// Its Nom.
QString DossierExecutable(bool programmePrincipal);
// Nom + sousDossier + separator, then Plateforme + separator when it is not empty.
QString DossierBinPlateforme(const QString& sousDossier, bool programmePrincipal);

}  // namespace orvane
