// The dynamic options editor: every option of one or more options wrappers
// in a tree list (a group row per wrapper, an option row per option with
// its number, identifier, description, type, value and a tick when at its
// default), where a value is changed, reset to its default, and the
// wrappers' option files saved or deleted.
//
// Local use: non-modal, every change applies at once to the running
// program; the window frees itself and its wrappers on close.
//
//   AfficherOptionsLocales(std::move(wrappers), u"Options dynamiques"_qs, 1, false);
//
// Server use: modal; nothing is applied nor written here, the names of the
// wrappers to save and to delete come back.
//
//   QStringList aSauver, aSupprimer;
//   if (EditerOptionsServeur(wrappers, u"Options dynamique du serveur"_qs, aSauver, aSupprimer)) ...
//
// Main thread only.
#pragma once

#include "application/parametres/options_orvane.h"
#include "application/parametres/options_wrapper.h"
#include "console/options_dynamiques/options_dynamiques.h"
#include "diagnostics/ecrans/fiche_parametrage_orvane_contrat.h"
#include "diagnostics/ecrans/options_test_contrat.h"
#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "tables/table_affichage_liste.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QWidget;

namespace orvane {

class TOvSkinListe;

// The sample option set of "Exemple", on a copy of its own.
class TOptionsWrapperTest : public TOptionsWrapperServeur<TypeOptionsTest> {};

class TOvFicheParametrageOrvane;

OV_TEXTE_RESSOURCE(STitreFicheParametrage, "Configuration");
OV_TEXTE_RESSOURCE(SColonneOptionIdentifiant, "Identifiant");
OV_TEXTE_RESSOURCE(SColonneOptionDescription, "Description");
OV_TEXTE_RESSOURCE(SColonneOptionType, "Type");
OV_TEXTE_RESSOURCE(SColonneOptionValeur, "Valeur");
OV_TEXTE_RESSOURCE(SColonneOptionDefaut, "Défaut");
OV_TEXTE_RESSOURCE(SCmdValeurParDefaut, "Valeur par défaut");
OV_TEXTE_RESSOURCE(SBtnValeursParDefaut, "Réinitialiser les valeurs par defaut [DEPLOYES]");
OV_TEXTE_RESSOURCE(SBtnSauvegarderOptions, "Sauvegarder");
OV_TEXTE_RESSOURCE(SHintSauvegarderOptions, "Sauvegarder les options");
OV_TEXTE_RESSOURCE(SBtnSupprimerSauvegarde, "Supprimer sauvegarde");
OV_TEXTE_RESSOURCE(SBtnExemple, "Exemple");
OV_TEXTE_RESSOURCE(SBtnAnnulerParametrage, "Annuler");
OV_TEXTE_RESSOURCE(SBtnOkParametrage, "Ok");
OV_TEXTE_RESSOURCE(SBtnFermerParametrage, "Fermer");
OV_TEXTE_RESSOURCE(STitreOptionsLocales, "Options dynamiques");
OV_TEXTE_RESSOURCE(SFormatSelectionOptions, "%d / %d");
OV_TEXTE_RESSOURCE(SJeuxDeTests, "Jeux de tests");

// The editor's display table: the root, then per wrapper a group row and
// its option rows. In tree mode the options hang under their group; in
// flat mode under the root, and the groups are hidden.
class TTableAffOptions : public TXiTableAffListe<TypeOption> {
 public:
  TTableAffOptions();

  // Empties the table and fills it from the wrappers (each initialised
  // first), in their order; the wrappers are not owned.
  void Charger(const std::vector<TOptionsWrapper*>& wrappers);
  // The tree order and the visibility rule computed again.
  void Rafraichir();

  // A group row (the root too): no parent, kept or current.
  static bool EstGroupe(const TypeOption& ligne) { return ligne.FPereBackup == 0 && ligne.FNumeroPere == 0; }
  bool EstOption(Cardinal numero) const;
  TOptionsWrapper* Wrapper(const TypeOption& ligne) const;
  const std::vector<TOptionsWrapper*>& Wrappers() const { return FWrappers; }
  // The row's texts and default flag read again from its wrapper.
  void RelireOption(Cardinal numero);
  // Resets the option of an option row to its default and reads it again;
  // false on any other row.
  bool ReinitialiserOption(Cardinal numero);
  // The option rows, in number order.
  std::vector<Cardinal> NumerosOptions() const;
  // The name of the row's group (a group row's own name); empty otherwise.
  QString NomGroupe(Cardinal numero) const;
  // The option rows counted for the selection label.
  int32_t NombreOptions() const;

  bool ModeArbre() { return GetEstArbre(); }
  // Switches the mode: group rows shown (tree, unfolded as deployes) or
  // hidden (flat), options under their group or under the root.
  void ChangerMode(bool arbre, bool deployes);
  TypeColonneListe ColonneTri() const { return FColonneTri; }
  void SetColonneTri(TypeColonneListe colonne) { FColonneTri = colonne; }
  // The direction of the option rows' order, +1 or -1.
  void SetSensTri(int32_t sens) { FSensTri = sens < 0 ? -1 : 1; }
  Cardinal Racine() const { return FRacine; }

  int32_t ComparerContenus(const TypeOption& a, const TypeOption& b) override;
  bool CalculerVisibilite(Cardinal numero) override;
  bool EstDeployableContenu(Cardinal numero, const TypeOption& contenu) override;
  bool GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) override;
  bool ToutEstDeploye() override;
  bool SansLignesCumul() override { return !GetEstArbre(); }

 private:
  void LireTextes(TypeOption& ligne) const;

  std::vector<TOptionsWrapper*> FWrappers;
  TypeColonneListe FColonneTri = TypeColonneListe::colId;
  int32_t FSensTri = 1;
  Cardinal FRacine = 0;
};

// A column of the editor's list.
class TInfoColonneOption : public TOvInfoColonneClientGraphique {
 public:
  TInfoColonneOption(TypeColonneListe type, TTableAffOptions* table, TOvFicheParametrageOrvane* fiche)
      : FType(type), FTableAffOptions(table), FFiche(fiche) {}

  bool GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell) override;
  // On an option row: the default column resets it, any other asks its value.
  void AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation& toucheFinale,
                                 bool& continuerEdition) override;
  bool EditableAvecProcedureEdition() override { return true; }

  TypeColonneListe Type() const { return FType; }

 private:
  TypeColonneListe FType;
  TTableAffOptions* FTableAffOptions;
  TOvFicheParametrageOrvane* FFiche;
};

class TOvFicheParametrageOrvane : public TOvSkinForm {
 public:
  // Owner: the main window.
  explicit TOvFicheParametrageOrvane(int32_t slotSkin = 1);
  ~TOvFicheParametrageOrvane() override;

  // Gives the wrapper the window's value input and appends it (not owned,
  // but freed with the window in the non-modal use).
  void AjouterWrapper(TOptionsWrapper* wrapper);

  bool Serveur() const { return FServeur; }
  void SetServeur(bool serveur) { FServeur = serveur; }
  bool NonModal() const { return FNonModal; }
  void SetNonModal(bool nonModal);
  const QStringList& OptionsASauvegarder() const { return FASauvegarder; }
  const QStringList& OptionsASupprimer() const { return FASupprimer; }

  TTableAffOptions* Table() const { return FTable; }
  TOvSkinListe* ListeParam() const { return FListeParam; }
  QAction* CmdValeurParDefaut() const { return FCmdValeurParDefaut; }
  QPushButton* BtnValeursParDefaut() const { return FBtnValeursParDefaut; }
  QPushButton* BtnSave() const { return FBtnSave; }
  QPushButton* BtnDelete() const { return FBtnDelete; }
  QPushButton* BtnDemo() const { return FBtnDemo; }
  QPushButton* BtnAnnuler() const { return FBtnAnnuler; }
  QPushButton* BtnFermer() const { return FBtnFermer; }

  // Loads the table from the wrappers and shows its lines, all unfolded.
  void Charger();
  // Switches between the tree and the flat list.
  void BasculerModeArbre();
  // Edits or resets the option of a row (a 1-based line of the list).
  void EditerLigne(int32_t ligne, TypeColonneListe colonne);
  // The selected option rows reset to their defaults.
  void ValeursParDefautSelection();
  // Every option row reset to its default.
  void ToutesValeursParDefaut();
  void Sauvegarder();
  void SupprimerSauvegarde();
  // "Exemple": the sample set "Test" read from its file, edited in a modal
  // editor "Jeux de tests", validated on OK.
  void OuvrirExemple();
  // The right label's text: selected rows / option rows.
  QString TexteSelection() const;
  // The left label's text: the group of the top row (tree mode).
  QString TexteGroupeHaut() const;
  // Reads the texts of every row again and repaints.
  void Repeindre();

 protected:
  void showEvent(QShowEvent* evenement) override;
  void closeEvent(QCloseEvent* evenement) override;
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  class TSaisieFiche;
  void AppliquerApresReinitialisation();
  void MettreAJourLignes();

  std::vector<TOptionsWrapper*> FWrappers;
  bool FNonModal = false;
  bool FServeur = false;
  QStringList FASauvegarder;
  QStringList FASupprimer;
  TTableAffOptions* FTable;
  IPtr<IOptionSaisiesDiverses> FSaisie;
  TOvSkinListe* FListeParam;
  QMenu* FPopUpListe;
  QAction* FCmdValeurParDefaut;
  QPushButton* FBtnValeursParDefaut;
  QPushButton* FBtnSave;
  QPushButton* FBtnDelete;
  QPushButton* FBtnDemo;
  QPushButton* FBtnAnnuler;
  QPushButton* FBtnFermer;
};

// The window with that skin and caption, in server mode or not; the
// example button only with avecExemple.
TOvFicheParametrageOrvane* CreerFicheParametrage(const QString& titre, int32_t slotSkin, bool avecExemple,
                                                 bool serveur);
// Modal over the wrappers (the caller's); true on OK with the names of the
// wrappers to save and to delete. The window is freed in every case.
bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& wrappers, const QString& titre,
                          QStringList& aSauvegarder, QStringList& aSupprimer);
// Non-modal over the wrappers, which the window frees with itself on close.
TOvFicheParametrageOrvane* AfficherOptionsLocales(std::vector<std::unique_ptr<TOptionsWrapper>> wrappers,
                                                  const QString& titre, int32_t slotSkin, bool avecExemple);

// The console's options editor (IEditeurOptionsDynamiques) over this
// window: the server's wrappers modal, the console's own non-modal.
class TEditeurOptionsDynamiquesFiche : public TObjetInterfacable, public IEditeurOptionsDynamiques {
 public:
  TEditeurOptionsDynamiquesFiche() : TObjetInterfacable(true) {}
  // On OK the names to save or to delete go to the commands.
  bool Editer(const QString& titre, const TypeListeWrappers& wrappers, ICommandesFichiersOptions* commandes) override;
  void AfficherOptionsLocales(const QString& titre, std::vector<std::unique_ptr<TOptionsWrapper>> wrappers) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
