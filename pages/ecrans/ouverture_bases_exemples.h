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

#include "pages/bases/bases_exemples.h"
#include "pages/bases/table_affichage_bases_exemples.h"
#include "ui/selection/contenu_selec_aff.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

// The examples' file names in the pop-up's list, titled "Bases exemples";
// the list chooses one line (no check boxes).
class TContenuBasesExemples : public TContenuSelecAff<TypeAffBaseExemple> {
 public:
  explicit TContenuBasesExemples(const QStringList& noms);
  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
  // The chosen example's position among the names; -1 when none is chosen.
  int32_t IndiceChoisi() const;
};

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
