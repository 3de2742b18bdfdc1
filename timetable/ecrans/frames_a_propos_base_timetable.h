// The timetable's frames of the about-the-base dialog, thin: the history of
// the base's last operations under a title (TFrameKelInformationBase), the
// structure of its grid (TFrameInfoStructureGrille) and its main counts
// (TFrameDonneesQuantitatives); TFabriqueFramesAProposBase makes them for
// the dialog, registered with the console's tools by InstallerCreationsTimetable.
//
//   auto* historique = new TFrameKelInformationBase(panneau, gestion, u"Dernières opérations réalisées"_qs);
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/ecrans/frames_a_propos_base.h"

#include <QWidget>

class QTreeWidget;

namespace orvane {

class TOvLabel;

OV_TEXTE_RESSOURCE(SColonneDateOperation, "Date");
OV_TEXTE_RESSOURCE(SColonneLibelleOperation, "Opération");
OV_TEXTE_RESSOURCE(SColonneApplicationOperation, "Application");
OV_TEXTE_RESSOURCE(SOperationAutomatique, "(automatique)");
OV_TEXTE_RESSOURCE(SColonneDonnee, "Donnée");
OV_TEXTE_RESSOURCE(SColonneNombre, "Nombre");

// The history of the base's operations, newest first as the server gives them.
class TFrameKelInformationBase : public QWidget {
 public:
  TFrameKelInformationBase(QWidget* parent, IGestionAProposBaseTremline* gestion, const QString& titre);
  TOvLabel* Titre() const { return FTitre; }
  QTreeWidget* Liste() const { return FListe; }

 private:
  TOvLabel* FTitre;
  QTreeWidget* FListe;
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

// The base's counts by kind of data, in the kinds' order.
class TFrameDonneesQuantitatives : public QWidget {
 public:
  TFrameDonneesQuantitatives(QWidget* parent, IFournisseurDonneesQuantitativesBaseKel* donnees,
                             IInformationApplication* application);
  QTreeWidget* Liste() const { return FListe; }

 private:
  QTreeWidget* FListe;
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
