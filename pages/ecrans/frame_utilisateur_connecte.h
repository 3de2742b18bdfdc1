// The list of a server's connected users (TFrameUtilisateurConnecte): a
// skinned list over the display table TAffichageListeUtilisateurConnecte,
// its columns (TInfoColUtilisateurConnecte) drawing the row texts, the
// exclusive-use pictures and the application pictures, its pop-up menu that
// disconnects the selected rows or asks them for their information through
// the action object, and the grouping button that groups rows by user mode.
//
//   auto* liste = TOvSkinFrame::Construire<TFrameUtilisateurConnecte>(page, service.get());
//   liste->SetActions(action.get());      // refreshes
//   liste->SetFournisseurIcones(icones.get());
//
// Disconnecting several rows collects their sessions first, then
// disconnects each session and refreshes once at the end. Main thread only.
#pragma once

#include "pages/publication/action_utilisateurs_connectes_as.h"
#include "pages/publication/affichage_liste_utilisateur_connecte.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/lists/elements/gestion_colonne_application.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QMenu>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace orvane {

// What a refresh service or an action object refreshes on behalf of a
// widget: it calls the widget's refresh until the widget forgets it.
class TObservateurActualisation : public TObjetInterfacable, public IActualisable {
 public:
  explicit TObservateurActualisation(std::function<void()> actualiser)
      : TObjetInterfacable(true), FActualiser(std::move(actualiser)) {}
  void Actualiser() override {
    if (FActualiser) FActualiser();
  }
  void Oublier() { FActualiser = nullptr; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IActualisable>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<void()> FActualiser;
};

class TFrameUtilisateurConnecte;

class TInfoColUtilisateurConnecte : public TOvInfoColonneClientGraphique {
 public:
  TInfoColUtilisateurConnecte(TFrameUtilisateurConnecte* frame, TypeColonneUtilisateurConnecte colonne)
      : FColonne(colonne), FFrame(frame) {}

  TypeColonneUtilisateurConnecte GenreColonne() const { return FColonne; }

  // The row's text (two leading spaces for a client of a relay in the user
  // and state columns).
  QString Texte(const TypeAffUtilisateurConnecte& contenu) const;
  // The row's hint in this column, and whether it shows even when the text is not cut.
  QString Hint(const TypeAffUtilisateurConnecte& contenu, bool& forcer) const;
  // The application session's row highlighted; the indent of a relay's
  // client; the exclusive-use picture before the state; the application's
  // picture before its text.
  void DessinerCellule(int32_t col, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) override;

 private:
  TypeColonneUtilisateurConnecte FColonne;
  TFrameUtilisateurConnecte* FFrame;
};

class TFrameUtilisateurConnecte : public TOvSkinFrame {
 public:
  // The data source may be none: the list then stays empty.
  TFrameUtilisateurConnecte(QWidget* proprietaire, IServiceInfosServeur* source);
  ~TFrameUtilisateurConnecte() override;

  // Detaches the previous action object, attaches this one with the list as
  // observer, reads the application session from it and refreshes.
  void SetActions(IActionAffichageUtilisateurConnecte* actions);
  // Keeps and initialises the provider, takes its versions flag into the
  // table, builds the columns again and refreshes.
  void SetFournisseurIcones(IGestionColonneApplication* fournisseur);
  // Fills the table from the source and takes its line count.
  void Actualiser();
  // What the action object refreshes.
  IActualisable* Observateur() const { return FObservateur.get(); }

  TOvSkinListe* ListeConnections() const { return FListe; }
  TAffichageListeUtilisateurConnecte* Table() const { return FTable; }
  IGestionColonneApplication* FournisseurIcones() const { return FFournisseurIcones.get(); }
  const TGUID& IdSessionCourante() const { return FIdSessionCourante; }
  QMenu* MenuContextuel() const { return FMenu; }

  // The row shown on a line (0 first); false when there is none.
  bool LigneAffichee(int32_t ligne, TypeAffUtilisateurConnecte& contenu) const;
  // The number of group rows above the row (its indent in the first column).
  int32_t NiveauGroupe(const TypeAffUtilisateurConnecte& contenu) const;
  // The selected rows, in line order.
  std::vector<TypeAffUtilisateurConnecte> LignesSelectionnees() const;
  // Builds the pop-up menu's items for the selection (as when it opens).
  void PreparerMenu();
  // Disconnects the selection after the confirmation of its kind.
  void Deconnecter();
  // Asks the selected clients for their information.
  void DemanderInfos();

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  void CreerColonnes();
  // The sort columns of levels 1 and 2 to the table, then the lines sorted again.
  void TransmettreTris();
  void RepartirLargeurs();
  // The list takes the table's line count.
  void PrendreLignes();
  // The hint of the cell (panel numbering: column and line from 1).
  QString HintCellule(int32_t colonne, int32_t ligne, bool& forcer) const;

  TOvSkinListe* FListe;
  TAffichageListeUtilisateurConnecte* FTable;
  IPtr<IActionAffichageUtilisateurConnecte> FActions;
  IPtr<IGestionColonneApplication> FFournisseurIcones;
  TGUID FIdSessionCourante;
  IPtr<IServiceInfosServeur> FSource;
  IPtr<TObservateurActualisation> FObservateur;
  QMenu* FMenu;
  // While disconnecting several rows, refreshes wait for the end.
  bool FActualisationsSuspendues = false;
  bool FActualisationDemandee = false;
};

}  // namespace orvane
