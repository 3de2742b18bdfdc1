// The example bases installed with the console: "ExConfig.ini", found in the
// program's folder or below it, lists them in its "Base_" sections (the
// file of each, relative to the INI's folder, and whether it is a
// compressed archive). A server's base-file manager opens one as a working
// copy through IGestionOuvertureFichierBaseExemple.
//
//   for (const TypeBaseExemple& b : LireBasesExemples()) use(b.NomFichier, b.EstUneArchive);
//
// The search never follows links nor enters the system's pseudo file
// systems, and stops at a depth. Any thread.
#pragma once

#include "foundation/base/interface.h"
#include "foundation/base/textes_ressources.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

OV_TEXTE_RESSOURCE(SAucuneBaseExempleTrouvee,
                   "Aucune base exemple trouvée !\r\nVeuillez installer de nouveau le logiciel.");
OV_TEXTE_RESSOURCE(STitreBasesExemples, "Bases exemples");
OV_TEXTE_RESSOURCE(STitrePersonnaliserBaseExemple, "Personnalisez la base exemple en travaillant sur une copie");

inline constexpr char16_t kNomFichierExConfig[] = u"ExConfig.ini";
// How many folder levels below the program's folder the search descends by default.
inline constexpr int32_t kProfondeurMaxExConfig = 8;

struct TypeBaseExemple {
  // The example's file on the console's machine (full path).
  QString NomFichier;
  // Not given by the file: stays empty.
  QString Description;
  // A compressed archive of a base rather than a base.
  bool EstUneArchive = false;

  bool operator==(const TypeBaseExemple&) const = default;
};
using TypeBasesExemples = std::vector<TypeBaseExemple>;

class IGestionOuvertureFichierBaseExemple : public virtual IInterface {
 public:
  OV_INTERFACE(IGestionOuvertureFichierBaseExemple, IInterface, "{CFCB5E5B-C25E-49B4-88B4-6381BAC59DC1}")
  virtual void OuvrirBaseExemple(const TypeBaseExemple& exemple) = 0;
};

// The first "ExConfig.ini" depth first from the folder (the folder's own,
// then each sub-folder's in the order the file system lists them), at most
// profondeurMax levels down; empty when none.
QString TrouverFichierExConfig(const QString& dossier, int32_t profondeurMax = kProfondeurMaxExConfig);

// The examples an "ExConfig.ini" text describes, in section order: the
// sections whose name begins with "Base_" (case counts), "Chemin" relative
// to dossierFichier ("\" separating folders as "/" does), "Archive" an
// integer other than 0. Files are not checked.
TypeBasesExemples AnalyserExConfig(const QByteArray& octets, const QString& dossierFichier);

// The examples of the "ExConfig.ini" found from the folder (the program's
// when empty) whose file exists; empty without a file.
TypeBasesExemples LireBasesExemples(const QString& dossier = QString(), int32_t profondeurMax = kProfondeurMaxExConfig);

}  // namespace orvane
