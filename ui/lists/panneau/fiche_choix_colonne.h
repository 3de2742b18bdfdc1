// The column chooser: the modal dialog in which the user picks which
// columns of a list are shown (right list) or hidden (left list), in which
// order the shown ones come, and how many of the first shown ones are
// cumulated (the list's grouping levels). It works on column descriptors
// and answers through IFicheCPChoixColonne; the creator stored in
// InstanciateurFicheChoixColonne makes it. Elements of its transfer panel
// are 1-based positions in the names sorted by long caption.
//
//   IPtr<IFicheCPChoixColonne> fiche = InstanciateurFicheChoixColonne->Creer(parent);
//   fiche->ConstruireAffichage(descriptifs, 0, titre, false, 2, 5, false);
//   if (fiche->ShowModal() == kResultatChoixValide) fiche->GetColonnesAffichees(choix);
//
// The form lives as long as an interface reference holds it (deleted later
// once the last one goes). The variant TFicheCPChoixColonneDynamique adds
// one number box per column-count object above the lists. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "ui/forms/fiches/fiche_skin.h"
#include "ui/lists/elements/choix_colonne.h"
#include "ui/lists/panneau/skin_transfert.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

namespace orvane {

class TOvButton;
class TOvComboBox;
class TOvFlatBoutonImage;
class TOvGridPanel;
class TOvGroupBox;
class TOvHTMLViewer;
class TOvLabel;
class TOvSkinPanel;

OV_TEXTE_RESSOURCE(SChoixColonnePersonnalisation, "Personnalisation des listes");
OV_TEXTE_RESSOURCE(SChoixColonneDefinitionCumuls, "Définition des cumuls");
OV_TEXTE_RESSOURCE(SChoixColonneNombreCumuls, "Nombre de rubriques à cumuler :");
OV_TEXTE_RESSOURCE(SChoixColonneValider, "Valider");
OV_TEXTE_RESSOURCE(SChoixColonneAnnuler, "Annuler");
OV_TEXTE_RESSOURCE(SChoixColonneLargeurParDefaut, "Largeur par défaut des colonnes");
OV_TEXTE_RESSOURCE(SChoixColonneExplicationSigma,
                   ": seules les colonnes marquées de ce symbole sont cumulables, leur ordre détermine leur niveau "
                   "de cumul.");
OV_TEXTE_RESSOURCE(SChoixColonneAffichees, "Colonnes affichées");
OV_TEXTE_RESSOURCE(SChoixColonneCachees, "Colonnes cachées");
OV_TEXTE_RESSOURCE(SChoixColonneToutes, "Toutes");
OV_TEXTE_RESSOURCE(SChoixColonneAucune, "Aucune");
OV_TEXTE_RESSOURCE(SChoixColonneCumulImpossible, "Seules les colonnes marquées de (Σ) peuvent être cumulables");
OV_TEXTE_RESSOURCE(SChoixColonneModificationImpossible, "Modification impossible");

// The help identifiers of the dialog.
inline constexpr char16_t kAideChoixColonne[] = u"MFichePersonnaliserLaListe";
inline constexpr char16_t kAideChoixColonneOrdreFixe[] = u"MFichePersoListeSaufOrdre";

class TFicheCPChoixColonne : public TOvSkinForm, public IFicheCPChoixColonne {
 public:
  // Skin slot 1; the dialog is built at once.
  explicit TFicheCPChoixColonne(QWidget* proprietaire);
  ~TFicheCPChoixColonne() override;
  TFicheCPChoixColonne(const TFicheCPChoixColonne&) = delete;
  TFicheCPChoixColonne& operator=(const TFicheCPChoixColonne&) = delete;

  // From then on the form is deleted (later) when its last interface
  // reference goes.
  void DetruireALaLiberation();

  // --- IInterface: counted once DetruireALaLiberation was called.
  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override;
  int32_t _Release() override;

  // --- IFicheCPChoixColonne
  void ConstruireAffichage(const std::vector<TypeDescriptifColonne>& descriptifs, int32_t nombreChoix,
                           const QString& titre, bool avecZeroCumul, int32_t nombreCumuls, int32_t nombreCumulsMax,
                           bool deuxColonnes) override;
  void SetSurLargeursParDefaut(const TNotifyEvent& evenement) override;
  void SetDecorateur(IDecorateurChoixColonne* decorateur) override;
  void RetirerDecorateur() override;
  void Reinitialiser() override;
  void SetModeCumulee(bool valeur) override { FModeCumulee = valeur; }
  // Nothing in the standard chooser.
  void Liberer() override {}
  void SetAvecSurcolonnes(bool valeur) override { FAvecSurcolonnes = valeur; }
  void SetSurcolonnes(const TTableSurcolonnes& surcolonnes, bool avecSurcolonnes) override;
  int32_t GetColonnesAffichees(std::vector<std::pair<QString, bool>>& colonnes) override;
  TypeListe<QString> GetNomsColonnesAffichees() override;
  THashSet<TypeDescriptifColonne> GetDescriptifs() override;
  int32_t GetNombreCumuls() override { return FNombreCumuls; }
  int32_t GetNombreCumulsMax() override { return FNombreCumulsMax; }
  bool GetOrdreFixe() override { return FOrdreFixe; }
  QString GetNomColonne(TypeListeSelection zone, int32_t ligne) override;
  const QStringList& GetColonnesCumulees() override { return FColonnesCumulees; }
  const QHash<QString, TypeDescriptifColonne>& GetDescriptifsParNom() override { return FDescriptifs; }
  int32_t ShowModal() override { return ExecuterModal(); }
  bool GetModeCumulee() override { return FModeCumulee; }

  // --- Controls
  TOvGroupBox* GB_DefinitionCumul() const { return FGBDefinitionCumul; }
  TOvGridPanel* PanelDefinitionCumuls() const { return FPanelDefinitionCumuls; }
  TOvHTMLViewer* HTMLViewerDefinitionCumuls() const { return FHTMLViewer; }
  TOvLabel* LabelNombreCumuls() const { return FLabelNombreCumuls; }
  TOvComboBox* CBNombresCumuls() const { return FCBNombresCumuls; }
  TOvSkinPanel* PanelPiedDePage() const { return FPanelPiedDePage; }
  TOvButton* BtnAnnuler() const { return FBtnAnnuler; }
  TOvButton* BtnFermer() const { return FBtnFermer; }
  TOvButton* BtnLargeursParDefaut() const { return FBtnLargeursParDefaut; }
  TOvFlatBoutonImage* BtnFicheAide() const { return FBtnFicheAide; }
  // Null before the first ConstruireAffichage.
  TOvSkinTransfert* Transfert() const { return FPanneauTransfert; }

  const QStringList& Noms() const { return FNoms; }
  const QStringList& Ordre() const { return FOrdre; }
  bool DeuxColonnes() const { return FDeuxColonnes; }
  bool AvecZeroCumul() const { return FAvecZeroCumul; }
  const TTableSurcolonnes& Surcolonnes() const { return FSurcolonnes; }

  // Raised after each change of the choice.
  std::function<void()> SurChangement;

  // --- Rules and handlers
  // The chosen count when the shown columns can carry it; false, nothing
  // changed, otherwise.
  bool SetNombreCumuls(int32_t nombre);
  bool NombreCumulsPossible(int32_t nombre) const;
  void CalculerColonnesCumulees();
  void CBNombresCumulsChange();
  bool PassageAutorise(Cardinal element, TypeRequete requete) const;
  // 0-based positions (or a line and that line plus or minus one).
  bool DeplacementAutorise(int32_t origine, int32_t cible) const;
  void ElementDeplace(Cardinal inf, Cardinal sup);
  QString LibelleGlisser(TypeListeSelection zone, int32_t row) const;
  // Empties both lists' columns, which hold references to the form.
  void OvSkinFormClose();

 protected:
  void ApresAffichage() override;
  void done(int resultat) override;
  // The named parts of the form after its controls were made.
  virtual void DoCreate();
  // Makes a column known: its name goes last among the names and in the
  // display order, its descriptor is stored; its element.
  Cardinal AjouterDescriptif(const TypeDescriptifColonne& descriptif);

 private:
  void Construire();
  void ChargerDescriptifs(const std::vector<TypeDescriptifColonne>& descriptifs);
  void ConstruireListes();
  void RemplirNombresCumuls(int32_t nombre);
  // Selects the count box's entry of the current count, without its event.
  void SelectionnerNombreCumuls();
  void ListeChangee();
  void MettreAJourVisibles(const std::vector<Cardinal>& elements);
  void PassageVersDestination(const std::vector<Cardinal>& elements);
  void DeplacerOrdre(Cardinal inf, Cardinal sup);
  void NotifierDecorateur();
  void Changement();
  bool EstVisible(const QString& nom) const;
  bool EstCumulable(const QString& nom) const;
  bool EstCumulee(const QString& nom) const { return FColonnesCumulees.contains(nom); }
  const TypeDescriptifColonne* Descriptif(const QString& nom) const;
  QString NomElement(Cardinal element) const;
  // The name shown at a 0-based position of the right list (empty outside).
  QString NomDestination(int32_t position) const;
  QStringList NomsSelectionDestination() const;
  bool DestinationContient(Cardinal element) const;
  Cardinal ElementDeNom(const QString& nom) const;

  TOvGroupBox* FGBDefinitionCumul = nullptr;
  TOvGridPanel* FPanelDefinitionCumuls = nullptr;
  TOvHTMLViewer* FHTMLViewer = nullptr;
  TOvLabel* FLabelNombreCumuls = nullptr;
  TOvComboBox* FCBNombresCumuls = nullptr;
  TOvSkinPanel* FPanelPiedDePage = nullptr;
  TOvButton* FBtnAnnuler = nullptr;
  TOvButton* FBtnFermer = nullptr;
  TOvButton* FBtnLargeursParDefaut = nullptr;
  TOvFlatBoutonImage* FBtnFicheAide = nullptr;
  std::function<void()> FClicLargeursParDefaut;

  QStringList FNoms;
  QStringList FOrdre;
  QStringList FColonnesCumulees;
  QHash<QString, TypeDescriptifColonne> FDescriptifs;
  int32_t FNombreCumuls = 0;
  int32_t FNombreCumulsMax = 0;
  bool FOrdreFixe = false;
  bool FDeuxColonnes = false;
  bool FAvecZeroCumul = true;
  bool FModeCumulee = false;
  bool FAvecSurcolonnes = false;
  IPtr<IDecorateurChoixColonne> FDecorateur;
  IPtr<ITransfertOrigineDestination> FTransfert;
  TOvSkinTransfert* FPanneauTransfert = nullptr;
  TTableSurcolonnes FSurcolonnes;

  int32_t FReferences = 0;
  bool FDetruireALaLiberation = false;
  bool FEnDestruction = false;
};

// The chooser of lists whose number of columns of some kinds the user
// chooses: one number box per column-count object with a caption.
class TFicheCPChoixColonneDynamique : public TFicheCPChoixColonne {
 public:
  // Each object is told MemoriserEtat once.
  TFicheCPChoixColonneDynamique(QWidget* proprietaire,
                                const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires);
  ~TFicheCPChoixColonneDynamique() override;

  // Releases the column-count objects.
  void Liberer() override;

  TOvSkinPanel* PanneauNombres() const { return FPanneauNombres; }
  // The number box of each object with a caption, in the objects' order.
  const std::vector<TOvComboBox*>& BoitesNombres() const { return FBoites; }
  // The columns of the box's object follow the number chosen in it.
  void NombreColonnesChange(TOvComboBox* boite);
  // Every object back to the state it memorised (the cancel button).
  void AnnulerNombres();

 protected:
  void DoCreate() override;

 private:
  int32_t ConstruireLignesNombres();

  std::vector<IPtr<IUtilitaireAffichageColonneDynamique>> FUtilitaires;
  TOvSkinPanel* FPanneauNombres = nullptr;
  std::vector<TOvComboBox*> FBoites;
};

class TInstanciateurFicheCPColonne : public TObjetInterfacable, public IInstanciateurFicheChoixColonne {
 public:
  TInstanciateurFicheCPColonne() : TObjetInterfacable(true) {}

  IPtr<IFicheCPChoixColonne> Creer(QWidget* proprietaire) override;
  IPtr<IFicheCPChoixColonne> CreerDynamique(
      QWidget* proprietaire, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
