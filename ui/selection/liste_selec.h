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

#include <QPoint>
#include <QString>

#include <algorithm>

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

class QMenu;

namespace orvane {

OV_TEXTE_RESSOURCE(SSelectionNonSupprimable, "La sélection ne peut pas être supprimée.");
OV_TEXTE_RESSOURCE(STitreSuppressionImpossible, "Suppression impossible !");
OV_TEXTE_RESSOURCE(SLibelleNouveau, "Nouveau");

class TListeSelec;

// The options of a list, one bit each (the ordinal is the bit number).
enum TypeOptionListeSelec : uint8_t {
  cSelecAvecMultiSelection = 0,
  cSelecAvecCheck = 1,
  cSelecAvecLigneNouveau = 2,
  cSelecCentrer = 3,
  cSelecSansSeparateurColonne = 4,
  cSelecSansParseur = 5,
  cSelecEditableDoubleClic = 6,
  cSelecEditableCrayon = 7,
  cSelecEditionPure = 8,
  cSelecSupprPoubelle = 9,
  cSelecSupprAvecInfoFantome = 10,
  cSelecSupprSansInfoFantome = 11,
  cSelecDropAvecInfoFantome = 12,
  cSelecSansColorierSelection = 13,
  cSelecSelectionCellule = 14,
  cSelecToujoursValidable = 15,
  cSelecSelectionVideNonValidable = 16,
  cSelecItererCreation = 17,
  cSansAjusterLargeurAuto = 18,
  cSelecLectureSeule = 19,
  cSelecSansScrollBars = 20,
  cSelecAvecBoutonsFleches = 21,
  cSelecSansBoutonRecherche = 22,
  cSelecAvecColonnesManuelles = 23,
  cSelecAdapterHauteurLignes = 24,
  cSelecSansCocheGenerale = 25,
  cSelecAvecDocumentHtml = 26,
  cSelecParseurSurColonneDeTri = 27,
};
using TypeOptionsListeSelec = uint32_t;
constexpr TypeOptionsListeSelec OptionSelec(TypeOptionListeSelec o) { return 1u << o; }

enum TypeEtatValidation : uint8_t { cValidationOk, cValidationAbort, cValidationDebut };
enum TypeModeEditionSelec : uint8_t { cEditSelecCellule, cEditSelecLigne, cEditSelecNouveau };

// The list as its container and its content see it.
class IListeSelec : public virtual IInterface {
 public:
  OV_INTERFACE(IListeSelec, IInterface, "{B3956FC4-6E94-41CB-AEAC-12AEC2F420EA}")
  // The lines acted on.
  virtual std::vector<int32_t> GetLignesSelectionnees() = 0;
  virtual void SelectionnerLignes(const std::vector<int32_t>& lignes) = 0;
  virtual TListeSelec* GetListeSelec() = 0;
};

// What a list tells the window that contains it.
class IContainerListeSelec : public virtual IInterface {
 public:
  OV_INTERFACE(IContainerListeSelec, IInterface, "{2A5C2E56-5A7A-4A8D-9EF5-3946E80FCB84}")
  // The selected lines changed.
  virtual void SurSelectionModifiee(IListeSelec* liste) = 0;
  virtual void SurValidation(IListeSelec* liste, TypeEtatValidation etat) = 0;
  // Lines created (0, -1), modified (1, line), deleted (2, 0x80000000).
  virtual void SurListeModifiee(IListeSelec* liste, int32_t genre, int32_t ligne) = 0;
  virtual void SurEditionEnCours(IListeSelec* liste, bool enCours) = 0;
  // The list needs this size.
  virtual void AdapterTaille(IListeSelec* liste, int32_t largeur, int32_t hauteur) = 0;
};

// The content of a list: what it shows and what it does on the user's
// requests. Here a list of no line that refuses every change.
class TContenuSelec {
 public:
  virtual ~TContenuSelec() = default;

  // The interfacer of a display table, when the lines are its rows; null:
  // the lines are 0 .. NombreLignes - 1.
  virtual IInterfaceurListe* GetInterfaceur() { return nullptr; }
  virtual int32_t NombreLignes(TListeSelec* /*liste*/) { return 0; }
  virtual bool EstUnCumul(TListeSelec* /*liste*/, int32_t /*ligne*/) { return false; }
  // True when the edit was done; ligne may move to the next line to edit.
  virtual bool Editer(TListeSelec* /*liste*/, TypeModeEditionSelec /*mode*/, int32_t /*colonne*/, int32_t& /*ligne*/) {
    return false;
  }
  // The creation of a new line: first with cValidationDebut (false
  // refuses), then with the outcome.
  virtual bool Creer(TListeSelec* /*liste*/, TypeEtatValidation /*etat*/) { return false; }
  // An exception escaped an edit: true swallows it; false lets the list show it.
  virtual bool GererException(bool /*editionLigne*/, const std::exception& /*e*/) { return false; }
  // Shows "La sélection ne peut pas être supprimée." titled "Suppression impossible !".
  virtual void SignalerSuppressionImpossible(TListeSelec* liste, const std::vector<int32_t>& lignes);
  // Deletes the lines; true when done.
  virtual bool Supprimer(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) { return false; }
  virtual void ApresSuppression(TListeSelec* /*liste*/, const std::vector<int32_t>& /*lignes*/) {}
  // True when the list's options allow deletion.
  virtual bool PeutSupprimer(TListeSelec* liste, const std::vector<int32_t>& lignes, QString& message);
  virtual QString GetTexte(TListeSelec* /*liste*/, int32_t /*colonne*/, int32_t /*ligne*/) { return {}; }
  // The caption of a column's title.
  virtual QString GetTitre(TListeSelec* /*liste*/, int32_t /*colonne*/) { return {}; }
  virtual QString GetHint(TListeSelec* liste, int32_t colonne, int32_t ligne, bool& forcer) {
    forcer = false;
    return colonne < 0 ? QString() : GetTexte(liste, colonne, ligne);
  }
};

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
  // The content (not owned) with its options; the lines are filled at once.
  void SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options);
  TContenuSelec* Contenu() const { return FContenu; }
  TypeOptionsListeSelec Options() const { return FOptions; }
  bool AOption(TypeOptionListeSelec o) const { return FOptions & OptionSelec(o); }
  // Reads the content again, keeping the selection when asked.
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
  TContenuSelec* FContenu = nullptr;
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
