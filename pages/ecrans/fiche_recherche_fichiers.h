// The file search dialog "Rechercher une base" (TRechercheFichiers): it
// scans a folder of the console's machine for files of the extension box's
// kinds, lists them (sortable by column), and opens the selected one
// through the given action or deletes it. Its folder history, extension
// text and bounds are kept in the application's settings
// ("RechercheFichiers"). OuvrirRechercheFichiers shows it modally with the
// console lock's activity watch suspended.
//
//   OuvrirRechercheFichiers({u".velmo"_qs, u".bak"_qs}, action.get(), verrouillage, choixRepertoire.get());
//
// Main thread only; the scan hands one turn to the event loop (through the
// application's wait) after each directory entry.
#pragma once

#include "foundation/base/textes_ressources.h"
#include "pages/bases/recherche_fichiers.h"
#include "ui/forms/fiches/fiche_skin.h"

#include <QFileIconProvider>
#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace orvane {

class IAttente;
class IGUIChoixRepertoire;
class IVerrouillageAdministrationAuthentification;
class TOvFlatBoutonImage;

OV_TEXTE_RESSOURCE(SRechercherUnFichier, "Rechercher un fichier");
OV_TEXTE_RESSOURCE(SRechercherUneBase, "Rechercher une base");
OV_TEXTE_RESSOURCE(SGroupeRechercher, "Rechercher");
OV_TEXTE_RESSOURCE(SLabelNom, "Nom :");
OV_TEXTE_RESSOURCE(SLabelDans, "Dans :");
OV_TEXTE_RESSOURCE(SBtnRechercher, "Rec&hercher");
OV_TEXTE_RESSOURCE(SBtnArreter, "Arr&êter");
OV_TEXTE_RESSOURCE(SLabelResultats, "Résultats");
OV_TEXTE_RESSOURCE(SBtnOuvrirFichierSelectionne, "Ouvrir le fichier sélectionné");
OV_TEXTE_RESSOURCE(SBtnAnnulerRecherche, "&Annuler");
OV_TEXTE_RESSOURCE_NOMME(SColonneNomRecherche, SColonneNom, "Nom :");
OV_TEXTE_RESSOURCE(SColonneDossier, "Dans le dossier");
OV_TEXTE_RESSOURCE_NOMME(SColonneTailleRecherche, SColonneTaille, "Taille");
OV_TEXTE_RESSOURCE(SColonneModifie, "Modifié");
OV_TEXTE_RESSOURCE(SOuvertureImpossibleArchive, "Ouverture impossible : aucune base trouvée dans cette archive !");
OV_TEXTE_RESSOURCE(SConfirmerSuppressionFichier, "Voulez-vous vraiment supprimer le fichier ?");
OV_TEXTE_RESSOURCE(SRechercherDans, "Rechercher dans :");
OV_TEXTE_RESSOURCE(SValiderRepertoire, "&Valider");

class TRechercheFichiers : public TOvSkinForm {
 public:
  // The settings store of the application level, from the interface
  // registry (none: nothing is stored); the start folder is the user's home.
  explicit TRechercheFichiers(QWidget* proprietaire = nullptr);
  // Keeps the bounds and saves the parameters when they changed.
  ~TRechercheFichiers() override;

  void SetExtensions(const QStringList& extensions);
  void SetAction(IActionFichierTrouve* action) { FAction = action; }
  void SetChoixRepertoire(IGUIChoixRepertoire* choix) { FChoixRepertoire = choix; }
  // The wait through which the scan hands turns to the loop; the registry's by default.
  void SetAttente(IAttente* attente);

  // The handlers, as the widgets run them.
  void BtnRechercherClick();
  void BtnArreterClick();
  void BtnOuvrirFichierClick();
  void BtnModifierClick();
  void ComboPathChange();
  void ComboRechChange();
  void SelectionChange();
  // The Delete key on the list.
  void SupprimerFichierSelectionne();
  // A click on a column's header.
  void TrierSurColonne(int32_t colonne);
  void MettreAJourBtnRechercher();
  // The search from the folder (a trailing separator added).
  void LancerRecherche(const QString& dossier);

  QComboBox* ComboPath() const { return FComboPath; }
  QComboBox* ComboRech() const { return FComboRech; }
  QPushButton* BtnRechercher() const { return FBtnRechercher; }
  QPushButton* BtnArreter() const { return FBtnArreter; }
  QPushButton* BtnOuvrirFichier() const { return FBtnOuvrirFichier; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }
  QTreeWidget* ListeRecherche() const { return FListeRecherche; }
  QLabel* PanelTrouve() const { return FPanelTrouve; }
  QGroupBox* GBFichierExtension() const { return FGBFichierExtension; }
  TStockageParametresRechercherBases* Parametres() const { return FParametres.get(); }
  const QString& RepertoireCourant() const { return FRepertoireCourant; }

 protected:
  bool eventFilter(QObject* objet, QEvent* evenement) override;
  // A close also stops the scan.
  void done(int resultat) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void RemplirComboPath();
  void AjouterLigne(const TypeLigne& ligne, Cardinal numero);
  void EcrireStatut();
  void AjusterColonnes();
  void InitialiserDimensions();
  // The selected row's path, or empty.
  QString CheminSelectionne() const;

  QString FRepertoireCourant;
  TXiLigne* FTable = nullptr;
  TParcoursFichiers* FParcours = nullptr;
  IPtr<IActionFichierTrouve> FAction;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
  IPtr<IAttente> FAttente;
  std::unique_ptr<TStockageParametresRechercherBases> FParametres;
  bool FDimensionsPretes = false;
  QFileIconProvider FIcones;

  QGroupBox* FGBFichierExtension;
  QLabel* FLabelNom;
  QLabel* FLabelDans;
  TOvFlatBoutonImage* FBtnModifier;
  QComboBox* FComboPath;
  QComboBox* FComboRech;
  QPushButton* FBtnRechercher;
  QPushButton* FBtnArreter;
  QLabel* FLabelResultat;
  QLabel* FPanelTrouve;
  QTreeWidget* FListeRecherche;
  QPushButton* FBtnOuvrirFichier;
  QPushButton* FBtnAnnuler;
};

// Shows the dialog modally with the extensions (leading dot), the action
// and the folder chooser, the caption when given, the lock's activity watch
// suspended meanwhile (resumed also on failure); its modal result.
int32_t OuvrirRechercheFichiers(const QStringList& extensions, IActionFichierTrouve* action,
                                IVerrouillageAdministrationAuthentification* verrouillage,
                                IGUIChoixRepertoire* choixRepertoire, const QString& caption = QString());

}  // namespace orvane
