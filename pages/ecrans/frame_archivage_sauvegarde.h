// The page "Sauvegardes et archives" of a served base: the settings page
// (TFicheCPArchivageEtSauvegarde: the automatic backups' frequency and
// folder, the daily archive's hour, count, contents and folder, the resets,
// and "Voir les sauvegardes et archives"), its binding to a server
// (TFrameGestionArchivageSauvegardeAS: the manager subscribed to the
// server's refresh, the folder chooser, the restore dialog) and its
// factory. What is shown and sent is computed by the widget-free model
// (pages/bases/modele_archivage_sauvegarde.h); each change goes to the server at
// once and the page redraws. The two widget helpers of the backup settings
// (the frequency combo, the archive save dialog with its boxes) are here
// too (TUtilitaireParametresSauvegardeEcran).
//
//   InstallerEcransArchivageEtSauvegarde();   // the server models' place, before the console runs
//
// Main thread only.
#pragma once

#include "console/serveurs/affichage_as.h"
#include "contrats/fichier_base_tremline_contrat.h"
#include "foundation/values/date_time.h"
#include "pages/bases/modele_archivage_sauvegarde.h"
#include "pages/bases/utilitaire_parametres_sauvegarde.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/cadre.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QWidget;

namespace orvane {

class IGUIChoixRepertoire;
class TGestionServeurAdministre;
class TGestionASArchivageEtSauvegarde;
class TObservateurActualisation;
class TOvButton;
class TOvCheckBox;
class TOvGroupBox;
class TOvLabel;
class TOvPanelEdit;
class TOvPanelTitre;
struct TypeDefinitionsFiltre;

class TUtilitaireParametresSauvegardeEcran : public TUtilitaireParametresSauvegarde {
 public:
  // Clears the combo and adds the six frequencies (minutes with the product option).
  static void RemplirComboBoxFrequenceSauvegardes(QComboBox* combo);
  // The local save dialog with the group "Paramètres": one unchecked box
  // per offered kind, in kind order. When a name is chosen it is made a
  // full path and choisis holds the checked kinds.
  static bool ChoisirFichierArchiveAvecOptions(QString& nom, const TypeFichiersAnnexesArchives& offerts,
                                               TypeFichiersAnnexesArchives& choisis, const QString& filtres,
                                               const QString& extension, const QString& dossierInitial,
                                               const QString& titre, uint32_t options, QWidget* proprietaire);
};

class TFicheCPArchivageEtSauvegarde : public TOvSkinFrame {
 public:
  explicit TFicheCPArchivageEtSauvegarde(QWidget* proprietaire);
  // Leaves any in-place input.
  ~TFicheCPArchivageEtSauvegarde() override;

  // Keeps the manager (not counted) and displays.
  void DefinirGestion(IAdminGestionArchivageSauvegarde* gestion);
  // Keeps the archive-content options; "Documents joints" shows only when
  // they hold FAA_DocumentsJoints.
  void DefinirOptionsArchive(const TypeFichiersAnnexesArchives& options);
  // The manager's values on the widgets.
  void Afficher();

  // The handlers, as the widgets run them.
  void ComboBoxFrequenceChange(int32_t index);
  void SaisirHeure();
  void SaisirNombreArchives();
  void CBPhotosClick();
  void CBLettreEnvoyeeClick();
  void CBDocumentsJointsClick();
  void BtnParcourirClick(int32_t tag);
  void FBoutonReinitSauvegardeClick();
  void FBoutonReinitaliserArchiveClick();
  void BtnDefautClick();

  // The in-place inputs (replaceable in tests): the hour and the count,
  // each answering whether it was validated.
  std::function<bool(TDateTime& heure, QString& texte, TypeToucheDeValidation& touche)> SaisieHeure;
  std::function<bool(QString& texte, TypeToucheDeValidation& touche)> SaisieNombre;
  // The click on "Voir les sauvegardes et archives" (the binding's).
  std::function<void()> SurRestaurer;

  TModeleArchivageSauvegarde& Modele() { return FModele; }
  TOvPanelTitre* PanelTitre() const { return FPanelTitre; }
  TOvGroupBox* PanelSauvegarde() const { return FPanelSauvegarde; }
  TOvGroupBox* PanelArchivage() const { return FPanelArchivage; }
  QComboBox* ComboBoxFrequenceSauvegardes() const { return FComboFrequence; }
  TOvLabel* LabelFreq() const { return FLabelFreq; }
  TOvLabel* LabelRepertoireDestinationSauv() const { return FLabelRepertoireSauv; }
  TOvLabel* LabelRepertoireDestinationArch() const { return FLabelRepertoireArch; }
  TOvButton* BoutonReinitSauvegarde() const { return FBoutonReinitSauvegarde; }
  TOvButton* BoutonReinitaliserArchive() const { return FBoutonReinitArchive; }
  TOvPanelEdit* CheminRepertoireSauv() const { return FCheminSauv; }
  TOvPanelEdit* CheminRepertoireArch() const { return FCheminArch; }
  TOvButton* BtnParcourir() const { return FBtnParcourir; }
  TOvButton* BtnParcourirBis() const { return FBtnParcourirBis; }
  TOvPanelEdit* PanelHoraireArchivage() const { return FPanelHoraire; }
  TOvPanelEdit* PanelNbArchivesConservees() const { return FPanelNombre; }
  TOvCheckBox* CBPhotos() const { return FCBPhotos; }
  TOvCheckBox* CBLettreEnvoyee() const { return FCBLettreEnvoyee; }
  TOvCheckBox* CBDocumentsJoints() const { return FCBDocumentsJoints; }
  TOvButton* BtnRestaurerBase() const { return FBtnRestaurerBase; }
  TOvButton* BtnDefaut() const { return FBtnDefaut; }
  TOvLabel* LabelPasDeBase() const { return FLabelPasDeBase; }
  QWidget* PanelPrincipal() const { return FPanelPrincipal; }
  QWidget* PanelAvertissement() const { return FPanelAvertissement; }
  TOvLabel* LabelParametresLectureSeule() const { return FLabelLectureSeule; }

 protected:
  // The folder chooser of the binding; none here.
  virtual IGUIChoixRepertoire* ChoixRepertoire() { return nullptr; }
  // The wrapped texts follow the page's width.
  bool eventFilter(QObject* objet, QEvent* evenement) override;

 private:
  // The label column, the groups' heights and the warning's width after a display.
  void Disposer();

  TModeleArchivageSauvegarde FModele;
  std::vector<QWidget*> FLibelles;
  bool FAffichageEnCours = false;
  QWidget* FPanelPrincipal;
  TOvPanelTitre* FPanelTitre;
  TOvGroupBox* FPanelSauvegarde;
  QComboBox* FComboFrequence;
  TOvLabel* FLabelFreq;
  TOvLabel* FLabelRepertoireSauv;
  TOvButton* FBoutonReinitSauvegarde;
  TOvPanelEdit* FCheminSauv;
  TOvButton* FBtnParcourir;
  TOvGroupBox* FPanelArchivage;
  TOvPanelEdit* FPanelHoraire;
  TOvPanelEdit* FPanelNombre;
  TOvCheckBox* FCBPhotos;
  TOvCheckBox* FCBLettreEnvoyee;
  TOvCheckBox* FCBDocumentsJoints;
  TOvLabel* FLabelRepertoireArch;
  TOvButton* FBoutonReinitArchive;
  TOvPanelEdit* FCheminArch;
  TOvButton* FBtnParcourirBis;
  TOvButton* FBtnRestaurerBase;
  TOvButton* FBtnDefaut;
  TOvLabel* FLabelPasDeBase;
  QWidget* FPanelAvertissement;
  TOvLabel* FLabelLectureSeule;
};

class TFrameGestionArchivageSauvegardeAS : public TFicheCPArchivageEtSauvegarde {
 public:
  // The options narrowed to those pertinent for the base in memory (for the
  // timetable product, when they hold FAA_DocumentsJoints and the server
  // answers), the manager subscribed to the server's refresh and read, the
  // page shown and subscribed, the folder chooser taken.
  TFrameGestionArchivageSauvegardeAS(QWidget* proprietaire, TGestionServeurAdministre* modele,
                                     const TypeFichiersAnnexesArchives& options);
  // Unsubscribes the page, then the manager.
  ~TFrameGestionArchivageSauvegardeAS() override;

  // "Voir les sauvegardes et archives": the restore dialog with the action
  // 4, the server's two file proxies taken afresh (a missing one raises).
  void OuvrirRestauration();

  TGestionServeurAdministre* Entite() const { return FEntite; }
  TGestionASArchivageEtSauvegarde* Gestion() const { return FGestion; }

 protected:
  IGUIChoixRepertoire* ChoixRepertoire() override { return FChoixRepertoire.get(); }

 private:
  TGestionServeurAdministre* FEntite;
  TGestionASArchivageEtSauvegarde* FGestion;
  IPtr<TObservateurActualisation> FObservateur;
  IPtr<IGUIChoixRepertoire> FChoixRepertoire;
};

class TInstanciateurFrameGestionArchivageEtSauvegarde : public TInstanciateurFrameAS {
 public:
  TInstanciateurFrameGestionArchivageEtSauvegarde(TGestionServeurAdministre* modele,
                                                  const TypeFichiersAnnexesArchives& options);
  QWidget* CreerFrame(QWidget* proprietaire) override;

 private:
  TypeFichiersAnnexesArchives FOptions;
};

// The display mode that the page gives the restore dialog: 0 for the
// timetable product, else 4.
uint8_t ModeAffichageRestauration(TGestionServeurAdministre* modele);

// The product-family models' place of the page, made with the product's
// archive-content options.
void InstallerEcransArchivageEtSauvegarde();

}  // namespace orvane
