// The timetable's frames of the about-the-base dialog: the history of the
// base's last operations under a title in a skinned list
// (TFrameKelInformationBase), the structure of its grid
// (TFrameInfoStructureGrille) and its counts in one selection list per group
// (TFrameDonneesQuantitatives); TFabriqueFramesAProposBase makes them for
// the dialog (the counts of an identity card showing fewer kinds),
// registered with the console's tools by InstallerCreationsTimetable.
//
//   auto* historique = new TFrameKelInformationBase(panneau, gestion, u"Dernières opérations réalisées"_qs);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/ecrans/frames_a_propos_base.h"
#include "timetable/donnees_quantitatives_base.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/selection/contenu_selec_aff.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace orvane {

class TOvLabel;
class TOvSkinListe;

// The history of the base's operations under a title, newest first as the
// source gives them: one title row, then one row per operation with its
// date, the icon of the application that did it, its label and the
// picture of its mode; no selection, each cell with its hint.
class TFrameKelInformationBase : public QWidget {
 public:
  TFrameKelInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion, const QString& titre);
  TOvLabel* Titre() const { return FTitre; }
  TOvSkinListe* Liste() const { return FListe; }
  IGestionAProposBaseTremline* Source() const { return FSource; }
  // The hint of a data line's cell (operations from 1) in the column of that name.
  QString HintCellule(int32_t operation, const QString& nomColonne) const;
  bool HintForce(int32_t operation, const QString& nomColonne) const;

 protected:
  void resizeEvent(QResizeEvent* evenement) override;

 private:
  TOvLabel* FTitre;
  TOvSkinListe* FListe;
  IGestionAProposBaseTremline* FSource;
};

// A column of the history: the cells of one of its four columns.
class TInfoColonneListeOperations : public TOvInfoColonneLigne {
 public:
  TInfoColonneListeOperations(TFrameKelInformationBase* frame, int32_t colonne) : FFrame(frame), FColonne(colonne) {}
  TypeCelluleLigne CelluleLigne(int32_t ligne) override;
  bool GetEditable() override { return false; }

 private:
  TFrameKelInformationBase* FFrame;
  int32_t FColonne;
};

// The grid's summary (LignesInfoStructureGrille), read once from the
// manager: bold titles, each row a label and its bold value; it fills the
// structure panel of the about-base form.
class TFrameInfoStructureGrille : public QWidget {
 public:
  TFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion);
  // The lines as "label value", a title alone.
  QStringList Lignes() const;

 private:
  std::vector<std::pair<TOvLabel*, TOvLabel*>> FLignes;
};

// The rows of one group in a selection list, titled by the group's label.
class TContenuAffKelDonneesQuantitatives : public TContenuSelecAff<TypeAffDonneeQuantitativeBase> {
 public:
  // Owns the table.
  explicit TContenuAffKelDonneesQuantitatives(TTableAffKelDonneesQuantitatives* table) : TContenuSelecAff(table) {}
  TTableAffKelDonneesQuantitatives* Table() const { return static_cast<TTableAffKelDonneesQuantitatives*>(TableAff()); }
  // The group's label over the labels, nothing over the counts.
  QString GetTitre(TListeSelec* liste, int32_t colonne, TypeLigneTitre ligne) override;
};

// The base's counts side by side, one selection list per group
// ("Ressources", "Données Velmo", "Données Brelcam") in that order, all of
// the width of the widest; a group without a kind shown has no list.
class TFrameDonneesQuantitatives : public QWidget {
 public:
  // From a card when depuisCarteIdentite (fewer kinds shown).
  TFrameDonneesQuantitatives(QWidget* parent, IFournisseurDonneesQuantitativesBaseKel* donnees,
                             IInformationApplication* application, bool depuisCarteIdentite);
  ~TFrameDonneesQuantitatives() override;

  // Every list given the largest width asked; the lists' total width, 3
  // pixels at the screen's scale between neighbours.
  int32_t AjusterLargeurListes();
  QWidget* PanelDonnees() const { return FPanelDonnees; }
  // The lists shown, in the groups' order.
  const std::vector<TListeSelec*>& Listes() const { return FListes; }
  // The content of each list, in the same order.
  std::vector<TContenuAffKelDonneesQuantitatives*> Contenus() const;
  int32_t HauteurMax() const { return FHauteurMax; }

 private:
  class TConteneur;
  void Initialiser(IFournisseurDonneesQuantitativesBaseKel* donnees, IInformationApplication* application,
                   bool depuisCarteIdentite);

  QWidget* FPanelDonnees;
  IPtr<TConteneur> FConteneur;
  std::vector<std::unique_ptr<TContenuAffKelDonneesQuantitatives>> FContenus;
  std::vector<TListeSelec*> FListes;
  int32_t FLargeurMax = 0;
  int32_t FHauteurMax = 0;
};

class TFabriqueFramesAProposBase : public TObjetInterfacable, public IFabriqueFramesAProposBase {
 public:
  TFabriqueFramesAProposBase() : TObjetInterfacable(true) {}
  QWidget* CreerFrameInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion,
                                     const QString& titre) override;
  QWidget* CreerFrameInfoStructureGrille(QWidget* parent, IGestionAProposBaseTremline* gestion) override;
  QWidget* CreerFrameDonneesQuantitatives(QWidget* parent, IFournisseurDonneesQuantitativesBaseKel* donnees,
                                          IInformationApplication* application) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
