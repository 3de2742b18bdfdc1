/*
 * Ties a client column to the grid that shows it: it finds the grid behind a panel, hands a column
 * to the grid and fills the column's titles and widths from a display service.
 */
#include "ui/lists/info_colonne_client_graphique.h"

#include "foundation/base/dictionnaire_objet_par_classe.h"
#include "ui/lists/orvane_liste.h"
#include "ui/lists/skin_liste.h"

namespace orvane {

TOrvaneListe* TOvInfoColonneClientGraphique::GrilleDe(TOvSkinListe* liste) { return liste ? liste->Liste() : nullptr; }

void TOvInfoColonneClientGraphique::AjouterAGrille(TOrvaneListe* grille, TAbstractInfoColonne* colonne) {
  grille->AjouterColonne(colonne);
}

// The service is called without a null test, so the caller must pass one.
void TOvInfoColonneClientGraphique::InitialiserUtil(const QString& nom, IUtilitaireAffichageColonneStr* utilitaire) {
  TAbstractInfoColonneBase::CreateTitre(nom, utilitaire->GetLibelleCourt(nom), utilitaire->GetLibelleLong(nom),
                                        utilitaire->GetLargeur(nom), utilitaire->GetHint(nom),
                                        utilitaire->GetToujoursVisible(nom), utilitaire->GetImage(nom));
  ChaineLargeurInitialeUC = utilitaire->GetChaineLargeurInitiale(nom);
}

void TOvInfoColonneClientGraphique::RecupererObjets(TDictionnaireObjetParClasse* objets) {
  TAbstractInfoColonne::RecupererObjets(objets);
  if (!objets) return;
  // Without a panel among the objects, VelmoStringList keeps its value.
  if (auto* panneau = dynamic_cast<TOvSkinListe*>(objets->Get_(ClasseDe<TOvSkinListe>(), true)))
    VelmoStringList = panneau->Liste();
}

}  // namespace orvane
