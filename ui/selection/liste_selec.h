// The selection list: a frame around a list panel (TOvSkinListe) that
// shows the lines of a content (TContenuSelec) and lets the user pick,
// edit, create and delete them. It knows nothing of what it shows: texts,
// titles, edits, creations and deletions are the content's; what matters to
// the window around it goes to an optional container (IContainerListeSelec).
// An exception that the content raises while it stores an edited cell is
// offered to the content (GererException), else shown by the list. Lines
// are numbered from 0 here, as the content numbers them.
//
// A column-layout store handed in (SetPersistanceColonnes) restores the
// layout once the columns are built and keeps it when the list goes; the
// key button opens the column chooser, the leading columns (the panel's
// free value) staying in front.
//
//   auto* liste = new TListeSelec(page, conteneur);
//   liste->DefinirColonnes({0, 1}, {-120, 1});
//   liste->DefinirColonnesEditables({1}, {0, 1});
//   liste->SetContenu(&contenu, cSelecAvecLigneNouveau | cSelecEditableDoubleClic | cSelecSupprAvecInfoFantome);
//   liste->PlacerDansPanneau(panneau, QPoint(0, 0));
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/persistance_colonnes.h"
#include "ui/lists/skin_liste.h"
#include "ui/selection/contenu_selec.h"
#include "ui/selection/type_liste_selec.h"

#include <QPoint>
#include <QString>

#include <algorithm>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <vector>

class QMenu;

namespace orvane {

OV_TEXTE_RESSOURCE(SLibelleNouveau, "Nouveau");

class TListeSelec;

class TListeSelec : public TOvSkinFrame {
 public:
  // conteneur: may be null.
  TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur);
  ~TListeSelec() override;

  // Places the list in the panel, its top left corner at that point.
  void PlacerDansPanneau(QWidget* panneau, const QPoint& position);
  // The content columns in order and their widths (positive: a weight of
  // what is left; negative: fixed pixels).
  void DefinirColonnes(const std::vector<int32_t>& colonnes, const std::vector<int32_t>& largeurs);
  // One height factor per title row.
  void DefinirLignesTitre(const std::vector<double>& facteurs);
  // The columns a double click edits, and those the new line's creation
  // asks in turn.
  void DefinirColonnesEditables(const std::vector<int32_t>& editables, const std::vector<int32_t>& ordreNouveau);
  void SetLibelleCreationCourt(const QString& libelle) { FListe->SetLibelleCreationCourt(libelle); }
  void SetLibelleCreationLong(const QString& libelle) { FListe->SetLibelleCreationLong(libelle); }
  // Called before the pop-up menu shows, with the selected lines.
  std::function<void(QMenu* menu, TListeSelec* liste, const std::vector<int32_t>& lignes)> ProcMenuContextuel;
  void SetAvecBoutonExportCSV(bool avec);
  // The content (not owned) with its options: told Attacher, then filled
  // (Remplir). False, the list left empty, when the content refuses the
  // filling (a simple content always does: SetContenuSimple is its entry).
  bool SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options);
  // A simple content with its count of lines.
  void SetContenuSimple(TContenuSelecSimple* contenu, int32_t nbLignes, TypeOptionsListeSelec options);
  TContenuSelec* Contenu() const { return FContenu; }
  TypeOptionsListeSelec Options() const { return FOptions; }
  bool AOption(TypeOptionListeSelec o) const { return FOptions & OptionSelec(o); }
  // Reads the content again (Remplir; a simple content keeps its count),
  // keeping the selection when asked.
  void Actualiser(bool conserverSelection);
  void SetHauteurMax(int32_t hauteur);
  void SetLargeurMax(int32_t largeur);
  // The width the columns need, within the maximum.
  int32_t LargeurNecessaire() const;
  int32_t HauteurNecessaire() const;

  // The selected lines in order.
  std::vector<int32_t> GetLignesSelectionnees() const;
  // Those lines selected only; the container is told.
  void SelectionnerLignes(const std::vector<int32_t>& lignes);
  int32_t NombreLignes() const;
  const std::vector<int32_t>& Colonnes() const { return FColonnes; }
  TOvSkinListe* ListeChoix() const { return FListe; }
  IListeSelec* Interface() const { return FInterface.get(); }
  // What the in-place inputs of a content type into: the grid, at the
  // grid's column showing a content column (-1 when not shown) and the
  // grid's row of a line (-1: the creation line).
  ISaisieDansListe* ZoneSaisie() const;
  int32_t ColonneSaisie(int32_t colonne) const;
  int32_t RowSaisie(int32_t ligne) const;

  // --- Column layout
  // The store (kept; null: none). Set before SetContenu, it restores the
  // layout once the columns are built; the list writes the layout into it
  // when it goes.
  void SetPersistanceColonnes(IPersistanceColonnes* persistance) { FPersistance = persistance; }
  IPersistanceColonnes* PersistanceColonnes() const { return FPersistance.get(); }
  // The layout read from or written into the store by the flags
  // (TypeDrapeauPersistanceColonnes); nothing without a store. True when the store knew a column.
  static constexpr int32_t kDrapeauxColonnes = dpcRangs | dpcLargeurs | dpcVisibilite | dpcValeurLibre;
  bool ChargerColonnes(int32_t drapeaux = kDrapeauxColonnes);
  void SauverColonnes(int32_t drapeaux = kDrapeauxColonnes);
  // The column chooser over the columns (the key button's click), the
  // leading columns kept fixed; a validated choice is written into the
  // store. False when cancelled or without a chooser.
  bool PersonnaliserColonnes();
  // The columns that stay in front: the panel's free value, kept with the layout.
  int32_t NombreColonnesEnTete() const { return FListe->ValeurLibre(); }
  void SetNombreColonnesEnTete(int32_t nombre) { FListe->SetValeurLibre(std::max(0, nombre)); }

  // --- Check marks
  // The line's state: the user's change over the state recorded at the
  // last filling (the content's initial state).
  TypeEtatCoche EtatCoche(int32_t ligne) const;
  TypeEtatCoche EtatCocheInitial(int32_t ligne) const;
  // Sets the line's state; by the user, the change is kept apart (an
  // unchecked pseudo state is not recorded).
  void SetEtatCoche(int32_t ligne, TypeEtatCoche etat, bool parUtilisateur);
  const TypeEnsemble<int32_t>& CochesUtilisateur() const { return FCochesUtilisateur; }
  const TypeEnsemble<int32_t>& DecochesUtilisateur() const { return FDecochesUtilisateur; }
  // 0 when no line with a box is checked, 1 when all are, 2 otherwise.
  uint8_t EtatCocheGeneraleDesLignes() const;
  // False for a line the grid's open search hides.
  bool LigneMontree(int32_t ligne) const;
  // Empties the grid's cell selection.
  void ViderCellulesSelectionnees();

  // Deletes the selected lines through the content (Delete key).
  void SupprimerSelection();
  // Edits a cell through the content; false on the creation line or a
  // column that is not editable.
  bool EditerCellule(int32_t ligne, int32_t colonne);
  // Creates a line through the content (the creation line's edit).
  bool CreerLigne();
  // The CSV text of the lines (titles first, ";" between cells).
  QString TexteCSV() const;
  // True when the choice can be validated: a line chosen (or the option
  // cSelecToujoursValidable), never with cSelecLectureSeule.
  bool EstValidable() const;
  // Ends the choice: the container is told that it was validated (a double
  // click on a line, when it does not edit, does the same).
  void Valider();

 private:
  class TInterface;
  class TColonne;
  void ReconstruireColonnes();
  void AfficherException(const std::exception& e);
  // The container told that the selection changed.
  void SelectionModifiee();
  // The title and creation rows as the options and title factors ask.
  void AppliquerLignesFixes();
  // The column shown at a grid column, null when none.
  TColonne* ColonneAffichee(int32_t col) const;

  TOvSkinListe* FListe;
  IPtr<IPersistanceColonnes> FPersistance;
  IPtr<IContainerListeSelec> FConteneur;
  IPtr<IListeSelec> FInterface;
  // Fills the lines from the content; false when it refused.
  bool Remplir(bool conserverSelection);
  // The grid shows the lines filled.
  void AfficherLignes(bool conserverSelection);
  void EnregistrerEtatsInitiaux();

  TContenuSelec* FContenu = nullptr;
  int32_t FNombreLignes = 0;
  TypeEnsemble<int32_t> FCochesUtilisateur;
  TypeEnsemble<int32_t> FDecochesUtilisateur;
  std::map<int32_t, TypeEtatCoche> FEtatsCocheInitiaux;
  TypeOptionsListeSelec FOptions = 0;
  std::vector<int32_t> FColonnes{0};
  std::vector<int32_t> FLargeurs{1};
  std::vector<int32_t> FColonnesEditables;
  std::vector<int32_t> FColonnesCreation;
  std::vector<double> FHauteursLignesTitre{1.0};
  int32_t FHauteurMax = INT32_MAX;
  int32_t FLargeurMax = INT32_MAX;
  QMenu* FMenu = nullptr;
};

}  // namespace orvane
