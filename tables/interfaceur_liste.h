// What a list control knows of the display table it shows: the number of
// lines and the article on each (through a sort index), how a line is
// drawn as a group (cumul) row, how rows fold and unfold, which rows are
// children of which, and the handlers through which the table tells the
// list of its changes. TInterfaceurListe implements it for a display table,
// which binds its operations to its own virtual methods.
//
//   IPtr<IInterfaceurListe> i = table->Interfaceur();
//   i->SetSurModification([&](std::span<const Cardinal>, TypeGenreModificationXi) { liste.Recharger(); });
//   Cardinal premier = i->GetIndexTri()->NumeroALaPosition(1);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "tables/custom_xi.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace orvane {

class TIndexComparaison_;

// The kind of a change told to the list.
enum TypeGenreModificationXi : uint8_t { gmxAjout = 0, gmxModification = 1, gmxSuppression = 2, gmxVidage = 3 };
using TSurModificationXi = std::function<void(std::span<const Cardinal> numeros, TypeGenreModificationXi genre)>;
using TSurDestructionXi = std::function<void(TCustomXi* table)>;
using TSurChangementColonnes = std::function<void(const QStringList& colonnes)>;

// How a group row is drawn.
enum TypeDessinCumul : uint8_t { dcLigne = 0, dcLigneCustom = 1, dcTitre = 2, dcCellule = 3, dcCustom = 4 };

// Options of a group row, one bit each.
enum TypeOptionCumul : uint8_t {
  ocDeployable = 1u << 0,
  ocSelectionnable = 1u << 1,
  ocDraggable = 1u << 2,
  ocEditable = 1u << 3,
};

// What a cell of a group row is: not said yet, the first cell of its level,
// or a repetition of the cell above.
enum TypeCelluleCumul : uint8_t { ccNonDefinie, ccPremiereCelluleDeNiveau, ccRepetition };

// A button of a group row.
enum TypeBoutonCumul : uint8_t { bcPlus };

// How a group (cumul) row is drawn: unfolded or not, its level (1 = top)
// out of the deepest level, its caption, options and buttons.
struct TypeInfoCumul {
  bool EstDeploye = false;
  int32_t Level = 0;
  int32_t LevelMax = 0;
  TypeCelluleCumul CelluleCumul = ccNonDefinie;
  TypeDessinCumul DessinCumul = dcLigne;
  QString Texte;
  bool AvecCouleurs = true;
  uint8_t OptionsCumul = 0;
  // The column the table draws itself for dcLigneCustom, -1 for none.
  int32_t CustomColIndex = -1;
  // The indentation taken back at that column.
  int32_t CustomIndentNegatif = 0;
  std::vector<TypeBoutonCumul> BoutonsCumul;
  Cardinal NumeroArticle = 0;

  // The row of a level: no text, options {ocDeployable}, no custom column,
  // colours, no button. Level 0 under a positive deepest level becomes
  // level 1 of at least 2.
  static TypeInfoCumul CreateLevel(bool deploye, int32_t level, int32_t levelMax, TypeDessinCumul dessin) {
    TypeInfoCumul infos;
    infos.EstDeploye = deploye;
    infos.Level = level;
    infos.LevelMax = levelMax;
    if (level == 0 && levelMax > 0) {
      infos.Level = 1;
      infos.LevelMax = std::max(levelMax, 2);
    }
    infos.DessinCumul = dessin;
    infos.OptionsCumul = ocDeployable;
    return infos;
  }
  // Level 1 of 2.
  static TypeInfoCumul CreateLigneSeule(bool deploye, TypeDessinCumul dessin) {
    return CreateLevel(deploye, 1, 2, dessin);
  }
  void DeclarerTypeCellule(TypeCelluleCumul cellule) { CelluleCumul = cellule; }
  // Foldable: ocDeployable, not a title, and above the deepest level.
  bool EstDeployable() const {
    return (OptionsCumul & ocDeployable) != 0 && DessinCumul != dcTitre && Level < LevelMax;
  }
};

// The direction factors (+1 ascending, -1 descending) of sort criteria 1 and 2.
using TypeSensTris = std::array<int8_t, 2>;
// Both criteria ascending: the directions of a new interfacer.
constexpr TypeSensTris cSensTrisInitiaux{1, 1};

class IInterfaceurListe : public virtual IInterface {
 public:
  OV_INTERFACE(IInterfaceurListe, IInterface, "{8BD3F39C-2CE9-4328-ACB5-D2FEF0A30E02}")
  virtual TypeSensTris GetSensTris() = 0;
  virtual void SetSensTris(TypeSensTris sens) = 0;
  // False when the article is not a group row.
  virtual bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) = 0;
  // True when the visible lines changed.
  virtual bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) = 0;
  virtual bool DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                               std::vector<Cardinal>& numerosSelection) = 0;
  virtual bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) = 0;
  virtual bool ToutEstDeploye() = 0;
  virtual std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie) = 0;
  virtual Cardinal GetNumeroPere(Cardinal numero) = 0;
  virtual bool ArticleExiste(Cardinal numero) = 0;
  // The index whose order is the order of the lines (not owned).
  virtual TIndexComparaison_* GetIndexTri() = 0;
  virtual void SetIndexTri(TIndexComparaison_* index) = 0;
  virtual bool GetEstArbre() = 0;
  // Stores the flag only.
  virtual void SetEstArbre(bool valeur) = 0;
  virtual TSurModificationXi GetSurModification() = 0;
  virtual void SetSurModification(TSurModificationXi surModification) = 0;
  virtual TSurDestructionXi GetSurDestruction() = 0;
  virtual void SetSurDestruction(TSurDestructionXi surDestruction) = 0;
  virtual TSurChangementColonnes GetSurChangementColonnes() = 0;
  virtual void SetSurChangementColonnes(TSurChangementColonnes surChangement) = 0;
  // The list's drawing manager, kept for whoever draws in its cells.
  virtual IPtr<IInterface> GetDrawControlManager() = 0;
  virtual void SetDrawControlManager(IInterface* gestionnaire) = 0;

  // --- Bulk answers
  // True when the table knows that none of its articles is a group line
  // (GetInfosCumul false for each): a list then takes a range of lines
  // without asking each. False when it does not know.
  virtual bool SansLignesCumul() { return false; }
};

// The interfacer of a display table: the table binds the seven table
// operations at its creation. Frees itself at its last release.
class TInterfaceurListe : public TObjetInterfacable, public IInterfaceurListe {
 public:
  explicit TInterfaceurListe(TCustomXi* table);

  std::function<bool(Cardinal, TypeInfoCumul&)> FGetInfosCumul;
  std::function<bool(Cardinal, bool, bool&, std::vector<Cardinal>&)> FDeployer;
  std::function<bool(const std::vector<Cardinal>&, bool, bool&, std::vector<Cardinal>&)> FDeployerNumeros;
  std::function<bool(bool, bool&, std::vector<Cardinal>&)> FToutDeployer;
  std::function<bool()> FToutEstDeploye;
  std::function<std::vector<Cardinal>(Cardinal, bool, bool)> FGetListeFils;
  std::function<Cardinal(Cardinal)> FGetNumeroPere;
  std::function<bool()> FSansLignesCumul;

  TypeSensTris GetSensTris() override { return FSensTris; }
  void SetSensTris(TypeSensTris sens) override { FSensTris = sens; }
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool Deployer(Cardinal numero, bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool DeployerNumeros(const std::vector<Cardinal>& numeros, bool deployer, bool& changerSelection,
                       std::vector<Cardinal>& numerosSelection) override;
  bool ToutDeployer(bool deployer, bool& changerSelection, std::vector<Cardinal>& numeros) override;
  bool ToutEstDeploye() override { return FToutEstDeploye && FToutEstDeploye(); }
  std::vector<Cardinal> GetListeFils(Cardinal pere, bool filsDirects, bool trie) override;
  Cardinal GetNumeroPere(Cardinal numero) override { return FGetNumeroPere ? FGetNumeroPere(numero) : 0; }
  bool SansLignesCumul() override { return FSansLignesCumul && FSansLignesCumul(); }
  bool ArticleExiste(Cardinal numero) override { return FTable && FTable->ArticleExiste(numero); }
  TIndexComparaison_* GetIndexTri() override { return FIndexTri; }
  void SetIndexTri(TIndexComparaison_* index) override { FIndexTri = index; }
  bool GetEstArbre() override { return FEstArbre; }
  void SetEstArbre(bool valeur) override { FEstArbre = valeur; }
  TSurModificationXi GetSurModification() override { return FSurModification; }
  void SetSurModification(TSurModificationXi surModification) override {
    FSurModification = std::move(surModification);
  }
  // Whether a modification handler is set, without a copy of it.
  bool AvecSurModification() const { return static_cast<bool>(FSurModification); }
  TSurDestructionXi GetSurDestruction() override { return FSurDestruction; }
  void SetSurDestruction(TSurDestructionXi surDestruction) override { FSurDestruction = std::move(surDestruction); }
  TSurChangementColonnes GetSurChangementColonnes() override { return FSurChangementColonnes; }
  void SetSurChangementColonnes(TSurChangementColonnes surChangement) override {
    FSurChangementColonnes = std::move(surChangement);
  }
  IPtr<IInterface> GetDrawControlManager() override { return FDrawControlManager; }
  void SetDrawControlManager(IInterface* gestionnaire) override { FDrawControlManager = gestionnaire; }

  // The table is gone: its operations are no longer called.
  void OublierTable();

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  TSurModificationXi FSurModification;
  TSurDestructionXi FSurDestruction;
  TIndexComparaison_* FIndexTri = nullptr;
  bool FEstArbre = false;
  TCustomXi* FTable;
  IPtr<IInterface> FDrawControlManager;
  TypeSensTris FSensTris = cSensTrisInitiaux;
  TSurChangementColonnes FSurChangementColonnes;
};

}  // namespace orvane
