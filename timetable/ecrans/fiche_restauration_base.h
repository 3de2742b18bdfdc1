// The restore dialog of a served base (TFicheRestaurationBase), thin: it
// lists the server's backup and archive folders and the backups and
// archives typed or chosen in them, and puts the chosen one into service
// in the order of the server's half (IGestionExploitationArchive): the
// actions allowed asked first, the target name asked through the base-file
// manager's save chooser (initial name: the base in memory), the actions
// before the change (a backup or an archive of the current base when the
// target is the base in memory), the server's stop confirmed, then the
// file put into service; on success every open form but the main window
// is closed, the console being disconnected.
//
//   TFicheRestaurationBase fiche(exploitation, infos, recherche, gestion, util, kActionMettreEnService, 0);
//   fiche.DefinirFichier(u"C:\\Sauvegardes\\Lycee.sauv"_qs, kGenreEntreeSauvegarde);
//   fiche.MettreEnService();
//
// Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "pages/gestion_archivage_sauvegarde.h"
#include "pages/gestion_exploitation_archive.h"
#include "pages/gestion_fichier_base.h"
#include "pages/restauration_base.h"
#include "ui/forms/fiches/fiche_skin.h"

class QComboBox;
class QLineEdit;

namespace orvane {

class TOvButton;
class TOvLabel;
struct TypeCreationsServicesConsole;

OV_TEXTE_RESSOURCE(STitreRestaurationBase, "Sauvegardes et archives");
OV_TEXTE_RESSOURCE(SDossierSauvegardesRestauration, "Dossier des sauvegardes : %s");
OV_TEXTE_RESSOURCE(SDossierArchivesRestauration, "Dossier des archives : %s");
OV_TEXTE_RESSOURCE(SFichierAMettreEnService, "Fichier à mettre en service :");
OV_TEXTE_RESSOURCE(SGenreSauvegarde, "Sauvegarde");
OV_TEXTE_RESSOURCE(SGenreArchive, "Archive");
OV_TEXTE_RESSOURCE(SMettreEnServiceRestauration, "Mettre en service");
OV_TEXTE_RESSOURCE(SFermerRestauration, "Fermer");
OV_TEXTE_RESSOURCE(STitreNomMiseEnService, "Mettre en service sous");

class TFicheRestaurationBase : public TOvSkinForm {
 public:
  TFicheRestaurationBase(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                         IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
                         IASUtilFichier* utilFichier, TypeActionsRestauration actions, uint8_t modeAffichage,
                         QWidget* proprietaire = nullptr);

  // The file to put into service and its kind (kGenreEntreeSauvegarde or
  // kGenreEntreeArchive).
  void DefinirFichier(const QString& fichier, uint8_t genre);
  // The sequence above; true when the file was put into service.
  bool MettreEnService();

  bool MiseEnServiceOfferte() const { return FMiseEnServiceOfferte; }
  QLineEdit* EditFichier() const { return FEditFichier; }
  QComboBox* ComboGenre() const { return FComboGenre; }
  TOvButton* BtnMettreEnService() const { return FBtnMettreEnService; }
  TOvLabel* LabelSauvegardes() const { return FLabelSauvegardes; }
  TOvLabel* LabelArchives() const { return FLabelArchives; }
  uint8_t ModeAffichage() const { return FModeAffichage; }

 private:
  IPtr<IGestionExploitationArchive> FExploitation;
  IPtr<IServiceInfosFichiersServeur> FInfos;
  IPtr<IServiceRechercheSauvegardeArchivage> FRecherche;
  IAdminGestionArchivageSauvegarde* FGestion;
  IASUtilFichier* FUtilFichier;
  uint8_t FModeAffichage;
  bool FMiseEnServiceOfferte;
  TOvLabel* FLabelSauvegardes;
  TOvLabel* FLabelArchives;
  QLineEdit* FEditFichier;
  QComboBox* FComboGenre;
  TOvButton* FBtnMettreEnService;
  TOvButton* FBtnFermer;
};

// The routine that the page finds in the registry: the dialog, modal.
class TRestaurationBase : public TObjetInterfacable, public IRestaurationBase {
 public:
  TRestaurationBase() : TObjetInterfacable(true) {}
  void OuvrirRestauration(IGestionExploitationArchive* exploitation, IServiceInfosFichiersServeur* infos,
                          IServiceRechercheSauvegardeArchivage* recherche, IAdminGestionArchivageSauvegarde* gestion,
                          IASUtilFichier* utilFichier, TypeActionsRestauration actions, uint8_t modeAffichage) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

}  // namespace orvane
