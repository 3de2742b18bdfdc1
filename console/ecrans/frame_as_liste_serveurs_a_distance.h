// The page of the remote servers list (TFrameASListeServeursADistance): a
// title over the selection list of the remote servers, one row per entry
// with a new row to add one, edited in place, and the button "Administrer"
// that shows the selected server. Its content (TContenuServeursADistance)
// types the cells with the rules of console/serveurs/table_aff_serveur_a_distance.h
// and hands every change to the list; its factory
// (TInstanciateurFrameASListeServeursADistance) is made by the entity once
// InstallerPageListeServeursADistance has run.
//
//   InstallerPageListeServeursADistance();   // before the entity makes its pages
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "console/serveurs/table_aff_serveur_a_distance.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/selection/contenu_selec_aff.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace orvane {

class IListeServeursAdministresADistance;
class TEntiteAdministrableListeServeursADistance;
class TOvButton;
class TOvPanelTitre;

OV_TEXTE_RESSOURCE(STitreListeServeursADistance, "Liste des serveurs administrés à distance");
OV_TEXTE_RESSOURCE(SNouveauServeurADistance, "Administrer un nouveau serveur");
OV_TEXTE_RESSOURCE(SAdministrerServeurADistance, "Administrer");
OV_TEXTE_RESSOURCE(SSupprimerAdministrationADistance, "Supprimer l'administration à distance");

// The content of the page's list: its rows are the table's; its edits go to
// the list through the table.
class TContenuServeursADistance : public TContenuSelecAff<TypeAffServeurADistance> {
 public:
  // Owns the table; the entity is not owned.
  TContenuServeursADistance(TEntiteAdministrableListeServeursADistance* entite, TTableAffServeurADistance* table,
                            uint16_t portParDefaut);

  TTableAffServeurADistance* Table() const { return FTable; }
  TEntiteAdministrableListeServeursADistance* Entite() const { return FEntite; }
  // Called after an address or a port of an existing row was stored: the
  // list then gives that entry a new identifier, later.
  std::function<void()> SurAdresseOuPortModifie;

  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
  // Text fields for the name, the domain name and the description, a port
  // field for the port; any other column is refused.
  bool SaisirArticle(TListeSelec* liste, TypeModeEditionSelec mode, int32_t colonne, int32_t& ligne,
                     TypeAffServeurADistance& article) override;
  // The cell is stored with its column (AppliquerEditionCellule).
  void ModifierArticle(const TypeAffServeurADistance& article, Cardinal numero, int32_t ligne) override;
  void AppliquerEditionCellule(Cardinal numero, const TypeAffServeurADistance& article, int32_t colonne) override;
  void InitialiserNouvelArticle(TypeAffServeurADistance& article) override;
  void AjouterArticle(const TypeAffServeurADistance& article, Cardinal& numero) override;
  // Exactly one row, named by a non-empty name.
  bool PeutSupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& numeros, QString& message) override;
  // Removes the server after the question; False, the rows being rebuilt.
  bool SupprimerArticles(TListeSelec* liste, const std::vector<Cardinal>& numeros) override;
  // A cancelled result: "Ce nom est déjà utilisé dans la liste !".
  bool GererException(bool editionLigne, const std::exception& e) override;

 private:
  TEntiteAdministrableListeServeursADistance* FEntite;
  IPtr<IListeServeursAdministresADistance> FListe;
  uint16_t FPortParDefaut;
  TTableAffServeurADistance* FTable;
};

class TFrameASListeServeursADistance : public TOvSkinFrame {
 public:
  // Empty title: "Liste des serveurs administrés à distance"; empty
  // new-row caption: "Administrer un nouveau serveur".
  TFrameASListeServeursADistance(QWidget* proprietaire, TEntiteAdministrableListeServeursADistance* entite,
                                 uint16_t portParDefaut, const QString& titreListe,
                                 const QString& libelleNouvelleLigne);
  ~TFrameASListeServeursADistance() override;

  // Shows the selected row's server (exactly one row).
  void BtnAdministrerClick();
  // The list's pop-up: "Administrer" and "Supprimer l'administration à
  // distance" for exactly one row held by the table; empty otherwise.
  void InitialiserPopupMenuListeServeurs(QMenu* menu, TListeSelec* liste, const std::vector<int32_t>& lignes);
  // Removes the selected row's server (exactly one row), after the question.
  void SupprimerSelection();
  // The rows again from the list, keeping the selection.
  void Reconstruire();

  TOvPanelTitre* PanelTitreListe() const { return FPanelTitreListe; }
  TOvButton* BtnAdministrer() const { return FBtnAdministrer; }
  TListeSelec* Liste() const { return FListe; }
  TContenuServeursADistance* Contenu() const { return FContenu.get(); }

 protected:
  void Initialiser() override;
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  class TConteneur;
  void PanelPrincipalResize();
  // The table's article of the one selected row; 0 otherwise.
  Cardinal NumeroSelectionUnique() const;

  TEntiteAdministrableListeServeursADistance* FEntite;
  uint16_t FPortParDefaut;
  QString FLibelleNouvelleLigne;
  QWidget* FPanelPrincipal;
  TOvPanelTitre* FPanelTitreListe;
  QWidget* FPanelListe;
  QWidget* FPanelBouton;
  TOvButton* FBtnAdministrer;
  TListeSelec* FListe = nullptr;
  IPtr<TConteneur> FConteneur;
  std::unique_ptr<TContenuServeursADistance> FContenu;
};

// The page factory of the remote servers list.
class TInstanciateurFrameASListeServeursADistance : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameASListeServeursADistance(TEntiteAdministrable* entite, uint16_t portParDefaut,
                                              const QString& titreListe, const QString& libelleNouvelleLigne);

  // The page over the entity as the remote servers list; another entity
  // raises EInvalidCast.
  QWidget* CreerFrame(QWidget* proprietaire) override;

 private:
  uint16_t FPortParDefaut;
  QString FTitreListe;
  QString FLibelleNouvelleLigne;
};

// Makes the remote servers list's entity give its page this factory.
void InstallerPageListeServeursADistance();

}  // namespace orvane
