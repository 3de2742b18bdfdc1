// The banner's "Ouvrir la base exemple ..." command
// (TGestionOuvertureBasesExemples): the examples of "ExConfig.ini" read,
// none told, the only one opened at once, else the one chosen in the
// "Bases exemples" pop-up handed to the server's opener.
//
//   TGestionOuvertureBasesExemples ouverture;
//   ouverture.Ouvrir(Interroger<IGestionOuvertureFichierBaseExemple>(gestionFichierBase).get());
//
// Main thread only.
#pragma once

#include "pages/bases_exemples.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

class TGestionOuvertureBasesExemples {
 public:
  // The folder searched (the program's when empty) and the depth of the search.
  QString Dossier;
  int32_t ProfondeurMax = kProfondeurMaxExConfig;
  // The choice among file names: the line chosen, -1 when cancelled; the
  // "Bases exemples" pop-up by default.
  std::function<int32_t(const QStringList& noms)> Choisir;

  TGestionOuvertureBasesExemples();
  // Nothing without an opener.
  void Ouvrir(IGestionOuvertureFichierBaseExemple* ouverture);
};

}  // namespace orvane
