// The bar of administered servers: the column at the left of the main
// window, one item per server (its picture, its name, its state line) in
// name order, and on top the item of the remote servers list when the
// console has one. Exactly one item is selected once laid out; selecting an
// item by a click announces the new active entity to the manager's
// subscribers (the main window among them), while a change made elsewhere
// selects without announcing again. Its layout is the pure function of
// console/services/disposition_barre_serveurs.h.
//
//   auto* barre = new TBarreServeursAdministrables(panneau);
//   barre->Initialiser(couleurs, selection, gestion, traitements, false, hauteurOutils);
//
// Main thread only.
#pragma once

#include "application/skin/couleur.h"
#include "application/skin/gestion_skin.h"
#include "foundation/base/interface.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <memory>

class QAction;
class QLabel;

namespace orvane {

class IGestionServeursAdministres;
class IGestionTraitementDiffere;
class TBarreServeursAdministrables;
class TEntiteAdministrable;
class TGestionServeurAdministre;
class TGestionServeurAdministreSignale;
class TOvFlatBoutonImage;
class TOvLabel;

// One item of the bar: picture, name and, for a server, the state line.
class TCustomControleServeurAdministrable : public QWidget {
 public:
  explicit TCustomControleServeurAdministrable(TBarreServeursAdministrables* barre);
  ~TCustomControleServeurAdministrable() override;

  // Stores the entity and the colours; shows the picture (48 x 48 empty without one).
  void Initialiser(TEntiteAdministrable* entite, const QImage& image, const TJeuxCouleurs& couleurs,
                   TColor couleurSelection);
  TEntiteAdministrable* Entite() const;
  QString Nom() const;
  bool Selectionne() const { return FSelectionne; }
  void SetSelectionne(bool selectionne);
  // Black and bold (highlighted) or white and plain, then laid out again.
  void AppliquerAspectTexte(bool surligne);
  bool TexteSurligne() const { return FSurligne; }
  // Places the children and sets the item's height from its parent's width.
  void Disposer();

 protected:
  void mousePressEvent(QMouseEvent* evenement) override;
  void enterEvent(QEnterEvent* evenement) override;
  void leaveEvent(QEvent* evenement) override;

  TBarreServeursAdministrables* FBarre;
  QLabel* FImage;
  TOvLabel* FNom;
  QLabel* FImageEtat;
  TOvLabel* FEtat;
  bool FAvecLigneEtat = false;

 private:
  void AppliquerFond();

  IPtr<TEntiteAdministrable> FEntite;
  TColor FCouleurSelection = 0;
  bool FSelectionne = false;
  bool FSurligne = false;
};

// The item of one administered server, following the server's notices,
// with its context menu ("Modifier les libellés ...", "Supprimer").
class TControleServeurAdministrable : public TCustomControleServeurAdministrable {
 public:
  explicit TControleServeurAdministrable(TBarreServeursAdministrables* barre);
  ~TControleServeurAdministrable() override;

  void Initialiser(TGestionServeurAdministreSignale* serveur, const QImage& image, const TJeuxCouleurs& couleurs,
                   TColor couleurSelection, bool occulterModificationLibelles, bool selectionne);
  TGestionServeurAdministreSignale* Serveur() const;
  // Hint, name and state line from the server.
  void ActualiserTextes();
  // Visibility, enabling and picture of the two actions, from the server's state.
  void ActualiserActions();
  QAction* ActionModifierLibelles() const { return FActionModifierLibelles; }
  QAction* ActionSupprimer() const { return FActionSupprimer; }

 protected:
  void contextMenuEvent(QContextMenuEvent* evenement) override;

 private:
  class TAbonne;
  IPtr<TGestionServeurAdministreSignale> FServeur;
  IPtr<IInterface> FAbonne;
  QAction* FActionModifierLibelles;
  QAction* FActionSupprimer;
  bool FOcculterModificationLibelles = false;
};

// The item of the remote servers list: no state line, no hint, no menu.
class TControleInstanciateurServeur : public TCustomControleServeurAdministrable {
 public:
  explicit TControleInstanciateurServeur(TBarreServeursAdministrables* barre);
  void Initialiser(TEntiteAdministrable* entite, const TJeuxCouleurs& couleurs, TColor couleurSelection);
};

class TBarreServeursAdministrables : public QWidget {
 public:
  explicit TBarreServeursAdministrables(QWidget* parent);
  ~TBarreServeursAdministrables() override;

  // Once (nothing when a manager is already given): the list item, the
  // subscription to the manager, an item per server, the layout.
  void Initialiser(const TJeuxCouleurs& couleurs, TColor couleurSelection, IGestionServeursAdministres* gestion,
                   IGestionTraitementDiffere* traitements, bool occulterModificationLibelles,
                   int32_t hautPremierElement);
  void AjouterControleServeur(TGestionServeurAdministreSignale* serveur, bool selectionner);
  // Selects the item (and unselects the others); with notifier, announces
  // the change of active entity to the manager's subscribers.
  void Selectionner(TCustomControleServeurAdministrable* element, bool notifier);
  // Refreshes the texts of the server's item, if any.
  void ActualiserServeur(const QString& identifiant);
  // Queues the removal of the server through the manager (confirmation asked).
  void DemanderSuppressionServeur(TGestionServeurAdministreSignale* serveur);
  void Disposer();
  // Moves the scroll offset by one item up (-1) or down (1).
  void Defiler(int32_t pas);

  // The subscriber operations of the manager.
  void SurAjoutServeur(TGestionServeurAdministre* serveur);
  void SurSuppressionServeur(TGestionServeurAdministre* serveur);
  void SurChangementServeurActif(TEntiteAdministrable* nouvelle);

  TControleServeurAdministrable* ControleServeur(const QString& identifiant) const;
  TControleInstanciateurServeur* ControleListe() const { return FControleListe; }
  // The items of the servers in their order.
  std::vector<TControleServeurAdministrable*> ControlesTries() const;
  TOvFlatBoutonImage* FlecheHaut() const { return FFlecheHaut; }
  TOvFlatBoutonImage* FlecheBas() const { return FFlecheBas; }
  int32_t Decalage() const { return FDecalage; }
  TColor CouleurBarre() const;
  // The shield of the commands that need the administrator's rights (null
  // when the console runs as an administrator).
  const QIcon& Bouclier() const { return FBouclier; }
  IGestionServeursAdministres* Gestion() const { return FGestion.get(); }

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  class TAbonne;
  std::map<QString, std::unique_ptr<TControleServeurAdministrable>> FControles;
  TControleInstanciateurServeur* FControleListe = nullptr;
  TJeuxCouleurs FCouleurs;
  TColor FCouleurSelection = 0;
  IPtr<IGestionServeursAdministres> FGestion;
  IPtr<IGestionTraitementDiffere> FTraitements;
  IPtr<IInterface> FAbonne;
  int32_t FHautPremierElement = 0;
  bool FOcculterModificationLibelles = false;
  TOvFlatBoutonImage* FFlecheHaut;
  TOvFlatBoutonImage* FFlecheBas;
  int32_t FDecalage = 0;
  QIcon FBouclier;
  bool FEnDisposition = false;
};

}  // namespace orvane
