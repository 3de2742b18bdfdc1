// The window of the temporary accesses given to the maker's support
// ("Accès temporaires en cours donnés au services d'assistance d'ORVANE"):
// the tokens in a list sorted by one column (by validity at first); the
// user deletes rows (the list's dustbin, the Delete key or the context
// menu), which vanish at once; on "Valider" the token manager receives the
// table with them marked supprime. "Annuler" is enabled once something
// changed.
//
//   AfficherListeTokenSAV(gestionnaire);   // modal; the changes applied on OK
//
// Main thread only.
#pragma once

#include "assistance/gestionnaire_liste_token_sav.h"
#include "assistance/table_affichage_token_sav.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

class QAction;
class QMenu;
class QPushButton;

namespace orvane {

class TOvSkinListe;
class TFicheListeTokenSAV;

OV_TEXTE_RESSOURCE(SCaptionListeTokenSAV, "Accès temporaires en cours donnés au services d'assistance d'ORVANE");
OV_TEXTE_RESSOURCE(SBoutonValiderListeToken, "&Valider");
OV_TEXTE_RESSOURCE(SBoutonAnnulerListeToken, "&Annuler");
OV_TEXTE_RESSOURCE(SSupprimerLaSelection, "Supprimer la sélection");

// A column of the list: the token's kind, names as texts, the end of
// validity as a date with its year.
class TInfoColonneToken : public TOvInfoColonneClientGraphique {
 public:
  TInfoColonneToken(TypeColonneListeTokenSAV type, TTableAffTokenSAV* tableAff, TFicheListeTokenSAV* fiche)
      : FType(type), FTableAff(tableAff), FFiche(fiche) {}

  // Nothing for an absent token.
  bool GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell) override;
  TypeColonneListeTokenSAV Type() const { return FType; }

 private:
  TypeColonneListeTokenSAV FType;
  TTableAffTokenSAV* FTableAff;
  TFicheListeTokenSAV* FFiche;
};

class TFicheListeTokenSAV : public TOvSkinForm {
 public:
  explicit TFicheListeTokenSAV(QWidget* proprietaire);
  ~TFicheListeTokenSAV() override;

  // The manager that fills the table when the window shows.
  void SetGestionnaire(IGestionnaireListeTokenSAV* gestionnaire) { FGestionnaire = gestionnaire; }
  // The selected rows' tokens marked deleted and hidden.
  void SupprimerSelection();
  // Sorted again, the line count and the cancel button brought up to date.
  void Rafraichir();
  // The changes handed to the manager.
  void AppliquerModifications();

  TTableAffTokenSAV* TableAff() const { return FTableAff; }

  TOvSkinListe* ListeTokenSAV;
  QWidget* PanelBouton;
  QPushButton* BtnValider;
  QPushButton* BtnAnnuler;
  QAction* ActionSupprimerSelection;

 protected:
  // The saved placement restored, the table filled by the manager, once.
  void showEvent(QShowEvent* evenement) override;
  // The placement saved, whatever the result.
  void done(int resultat) override;

 private:
  void ListeTokenSAVSurTrierColonnes();
  void ActualiserActionSupprimer();

  TTableAffTokenSAV* FTableAff;
  QMenu* FMenuListe;
  IPtr<IGestionnaireListeTokenSAV> FGestionnaire;
  bool FRemplie = false;
};

// Shows the window modally over the main form with the manager; on
// "Valider" the manager applies the changes.
void AfficherListeTokenSAV(IGestionnaireListeTokenSAV* gestionnaire);

}  // namespace orvane
