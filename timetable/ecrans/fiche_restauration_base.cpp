#include "timetable/ecrans/fiche_restauration_base.h"

#include "foundation/base/format.h"
#include "ui/controls/controles_skin.h"
#include "ui/forms/fiches/fermeture_fiches.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orvane {

TFicheRestaurationBase::TFicheRestaurationBase(IGestionExploitationArchive* exploitation,
                                               IServiceInfosFichiersServeur* infos,
                                               IServiceRechercheSauvegardeArchivage* recherche,
                                               IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                               TypeActionsRestauration actions, uint8_t modeAffichage,
                                               QWidget* proprietaire)
    : TOvSkinForm(proprietaire, 1),
      FExploitation(exploitation),
      FInfos(infos),
      FRecherche(recherche),
      FGestion(gestion),
      FUtilFichier(utilFichier),
      FModeAffichage(modeAffichage),
      FMiseEnServiceOfferte((exploitation->FiltrerActionsPossibles(actions) & kActionMettreEnService) != 0) {
  setWindowTitle(STitreRestaurationBase.Charger());
  auto* disposition = new QVBoxLayout(this);
  FLabelSauvegardes = new TOvLabel(this);
  FLabelArchives = new TOvLabel(this);
  if (FGestion) {
    FLabelSauvegardes->SetCaption(
        Format(SDossierSauvegardesRestauration, {FGestion->GetParametresSauvegarde().RepertoireSauvegarde}));
    FLabelArchives->SetCaption(
        Format(SDossierArchivesRestauration, {FGestion->GetParametresArchivage().RepertoireArchivage}));
  }
  disposition->addWidget(FLabelSauvegardes);
  disposition->addWidget(FLabelArchives);
  auto* fichier = new QHBoxLayout;
  auto* libelle = new TOvLabel(this);
  libelle->SetCaption(SFichierAMettreEnService.Charger());
  FEditFichier = new QLineEdit(this);
  FComboGenre = new QComboBox(this);
  FComboGenre->addItem(SGenreSauvegarde.Charger(), kGenreEntreeSauvegarde);
  FComboGenre->addItem(SGenreArchive.Charger(), kGenreEntreeArchive);
  fichier->addWidget(libelle);
  fichier->addWidget(FEditFichier, 1);
  fichier->addWidget(FComboGenre);
  disposition->addLayout(fichier);
  auto* boutons = new QHBoxLayout;
  boutons->addStretch(1);
  FBtnMettreEnService = new TOvButton(this);
  FBtnMettreEnService->SetCaption(SMettreEnServiceRestauration.Charger());
  FBtnMettreEnService->setVisible(FMiseEnServiceOfferte);
  FBtnFermer = new TOvButton(this);
  FBtnFermer->SetCaption(SFermerRestauration.Charger());
  boutons->addWidget(FBtnMettreEnService);
  boutons->addWidget(FBtnFermer);
  disposition->addLayout(boutons);
  connect(FBtnMettreEnService, &QPushButton::clicked, this, [this] { MettreEnService(); });
  connect(FBtnFermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
}

void TFicheRestaurationBase::DefinirFichier(const QString& fichier, uint8_t genre) {
  FEditFichier->setText(fichier);
  FComboGenre->setCurrentIndex(std::max(0, FComboGenre->findData(genre)));
}

bool TFicheRestaurationBase::MettreEnService() {
  const QString fichier = FEditFichier->text().trimmed();
  if (!FMiseEnServiceOfferte || fichier.isEmpty() || !FUtilFichier) return false;
  const uint8_t genre = static_cast<uint8_t>(FComboGenre->currentData().toUInt());
  const QString baseEnService = FInfos ? FInfos->NomCompletBaseEnMemoire() : QString();
  QString nom = baseEnService;
  if (!FUtilFichier->ChoisirNomEnregistrerSous(false, baseEnService, STitreNomMiseEnService.Charger(), nom))
    return false;
  TypesActionAFaireAvant avant;
  if (!baseEnService.isEmpty() && nom.compare(baseEnService, Qt::CaseInsensitive) == 0)
    avant.Inclure(genre == kGenreEntreeArchive ? TypeActionAFaireAvant::eAAFA_Archivage
                                               : TypeActionAFaireAvant::eAAFA_Sauvegarde);
  if (!FExploitation->ConfirmerArretServeur(QString())) return false;
  if (!FExploitation->MettreEnServiceFichier(fichier, nom, avant)) return false;
  // The console is disconnected: every form but the main window goes.
  FermerToutesLesFiches(FichePrincipale());
  SetModalResult(kResultatOk);
  return true;
}

void TRestaurationBase::OuvrirRestauration(IGestionExploitationArchive* exploitation,
                                           IServiceInfosFichiersServeur* infos,
                                           IServiceRechercheSauvegardeArchivage* recherche,
                                           IAdminGestionArchivageSauvegarde* gestion, IASUtilFichier* utilFichier,
                                           TypeActionsRestauration actions, uint8_t modeAffichage) {
  TFicheRestaurationBase fiche(exploitation, infos, recherche, gestion, utilFichier, actions, modeAffichage,
                               FicheParentePourDialogue(nullptr));
  fiche.ExecuterModal();
}

bool TRestaurationBase::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IRestaurationBase>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
