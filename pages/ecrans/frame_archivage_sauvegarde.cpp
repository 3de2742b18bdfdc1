#include "pages/ecrans/frame_archivage_sauvegarde.h"

#include "application/couleur.h"
#include "application/gui_choix_fichier.h"
#include "communication/liste_proxies_services_invocables.h"
#include "console/gestion_serveur_administre_tremline.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/information_application.h"
#include "pages/ecrans/frame_utilisateur_connecte.h"
#include "pages/gestion_archivage_sauvegarde.h"
#include "pages/gestion_exploitation_archive.h"
#include "pages/gestion_fichier_base.h"
#include "pages/restauration_base.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/controls/saisie_duree.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/forms/dialogue_fichiers.h"
#include "ui/forms/panel_titre.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <vector>

namespace orvane {

namespace {

TOvLabel* Libelle(QWidget* parent, const QString& texte) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  return label;
}

TOvButton* Bouton(QWidget* parent, const QString& texte) {
  auto* bouton = new TOvButton(parent);
  bouton->SetCaption(texte);
  return bouton;
}

void AppliquerRepertoire(TOvLabel* label, TOvButton* reinit, TOvPanelEdit* chemin,
                         const TypeAffichageRepertoire& repertoire) {
  label->SetCaption(repertoire.Libelle);
  label->SetCouleurPolice(repertoire.Inaccessible ? clRed : clBlack);
  QFont police = label->font();
  police.setBold(repertoire.Inaccessible);
  label->setFont(police);
  reinit->setVisible(repertoire.Inaccessible);
  chemin->SetText(repertoire.Texte);
  chemin->SetHint(repertoire.Texte);
}

// A validated input ended by one of its navigation exits moves the focus:
// backwards for a backward tab, forwards otherwise.
void DeplacerFocus(QWidget* controle, TypeToucheDeValidation touche) {
  if (touche != tvRetour && touche != tvTabulationAvant && touche != tvTabulationArriere) return;
  QWidget* suivant = touche == tvTabulationArriere ? controle->previousInFocusChain() : controle->nextInFocusChain();
  if (suivant) suivant->setFocus();
}

}  // namespace

// ---- TUtilitaireParametresSauvegardeEcran ----

void TUtilitaireParametresSauvegardeEcran::RemplirComboBoxFrequenceSauvegardes(QComboBox* combo) {
  combo->clear();
  combo->addItems(LibellesFrequenceSauvegardes());
}

bool TUtilitaireParametresSauvegardeEcran::ChoisirFichierArchiveAvecOptions(
    QString& nom, const TypeFichiersAnnexesArchives& offerts, TypeFichiersAnnexesArchives& choisis,
    const QString& filtres, const QString& extension, const QString& dossierInitial, const QString& titre,
    uint32_t options, QWidget* proprietaire) {
  const std::vector<TypeFichierAnnexeArchive> genres = GenresOfferts(offerts);
  std::vector<bool> etats(genres.size(), false);
  if (!TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
          nom, filtres, extension, SParametresOptionsArchive.Charger(), LibellesGenres(genres), etats,
          dossierInitial, titre, options, proprietaire))
    return false;
  nom = QFileInfo(nom).absoluteFilePath();
  choisis = TypeFichiersAnnexesArchives{};
  for (size_t i = 0; i < genres.size(); ++i)
    if (etats[i]) choisis.Inclure(genres[i]);
  return true;
}

// ---- TFicheCPArchivageEtSauvegarde ----

TFicheCPArchivageEtSauvegarde::TFicheCPArchivageEtSauvegarde(QWidget* proprietaire) : TOvSkinFrame(proprietaire) {
  SaisieHeure = [this](TDateTime& heure, QString& texte, TypeToucheDeValidation& touche) {
    return SaisirDureeSurControle(FPanelHoraire, false, nullptr, touche, heure, texte);
  };
  SaisieNombre = [this](QString& texte, TypeToucheDeValidation& touche) {
    return SaisirTexteSurControle(FPanelNombre, 3, true, false, nullptr, touche, texte);
  };
  auto* racine = new QHBoxLayout(this);
  FPanelPrincipal = new QWidget(this);
  racine->addWidget(FPanelPrincipal, 1);
  auto* disposition = new QVBoxLayout(FPanelPrincipal);

  FPanelTitre = new TOvPanelTitre(FPanelPrincipal);
  FPanelTitre->SetCaption(STitreParametresSauvegardeArchivage.Charger());
  disposition->addWidget(FPanelTitre);

  FPanelSauvegarde = new TOvGroupBox(FPanelPrincipal);
  FPanelSauvegarde->SetCaption(SSauvegardeAutomatique.Charger());
  auto* sauv = new QGridLayout(FPanelSauvegarde);
  sauv->addWidget(Libelle(FPanelSauvegarde, SFrequenceSauvegardes.Charger()), 0, 0);
  FComboFrequence = new TOvComboBox(FPanelSauvegarde);
  TUtilitaireParametresSauvegardeEcran::RemplirComboBoxFrequenceSauvegardes(FComboFrequence);
  sauv->addWidget(FComboFrequence, 0, 1);
  FLabelFreq = Libelle(FPanelSauvegarde, QString());
  sauv->addWidget(FLabelFreq, 0, 2);
  FLabelRepertoireSauv = Libelle(FPanelSauvegarde, SRepertoireDestination.Charger());
  sauv->addWidget(FLabelRepertoireSauv, 1, 0);
  FCheminSauv = new TOvPanelEdit(FPanelSauvegarde);
  sauv->addWidget(FCheminSauv, 1, 1);
  FBtnParcourir = Bouton(FPanelSauvegarde, u"…"_qs);
  sauv->addWidget(FBtnParcourir, 1, 2);
  FBoutonReinitSauvegarde = Bouton(FPanelSauvegarde, SReinitialiser.Charger());
  sauv->addWidget(FBoutonReinitSauvegarde, 1, 3);
  disposition->addWidget(FPanelSauvegarde);

  FPanelArchivage = new TOvGroupBox(FPanelPrincipal);
  FPanelArchivage->SetCaption(SArchivageDeLaBase.Charger());
  auto* arch = new QGridLayout(FPanelArchivage);
  arch->addWidget(Libelle(FPanelArchivage, SArchivageChaqueJourA.Charger()), 0, 0);
  FPanelHoraire = new TOvPanelEdit(FPanelArchivage);
  arch->addWidget(FPanelHoraire, 0, 1);
  arch->addWidget(Libelle(FPanelArchivage, SNombreArchivesConservees.Charger()), 1, 0);
  FPanelNombre = new TOvPanelEdit(FPanelArchivage);
  arch->addWidget(FPanelNombre, 1, 1);
  arch->addWidget(Libelle(FPanelArchivage, SArchiverLes.Charger()), 2, 0);
  auto* cases = new QHBoxLayout;
  FCBPhotos = new TOvCheckBox(FPanelArchivage);
  FCBPhotos->SetCaption(SPhotos.Charger());
  FCBLettreEnvoyee = new TOvCheckBox(FPanelArchivage);
  FCBLettreEnvoyee->SetCaption(SCourriersEnvoyes.Charger());
  FCBDocumentsJoints = new TOvCheckBox(FPanelArchivage);
  FCBDocumentsJoints->SetCaption(SDocumentsJoints.Charger());
  cases->addWidget(FCBPhotos);
  cases->addWidget(FCBLettreEnvoyee);
  cases->addWidget(FCBDocumentsJoints);
  arch->addLayout(cases, 2, 1, 1, 3);
  FLabelRepertoireArch = Libelle(FPanelArchivage, SRepertoireDestination.Charger());
  arch->addWidget(FLabelRepertoireArch, 3, 0);
  FCheminArch = new TOvPanelEdit(FPanelArchivage);
  arch->addWidget(FCheminArch, 3, 1);
  FBtnParcourirBis = Bouton(FPanelArchivage, u"…"_qs);
  arch->addWidget(FBtnParcourirBis, 3, 2);
  FBoutonReinitArchive = Bouton(FPanelArchivage, SReinitialiser.Charger());
  arch->addWidget(FBoutonReinitArchive, 3, 3);
  disposition->addWidget(FPanelArchivage);

  auto* boutons = new QHBoxLayout;
  FBtnRestaurerBase = Bouton(FPanelPrincipal, SVoirSauvegardesEtArchives.Charger());
  FBtnDefaut = Bouton(FPanelPrincipal, SReinitialiserLesParametres.Charger());
  boutons->addWidget(FBtnRestaurerBase);
  boutons->addStretch(1);
  boutons->addWidget(FBtnDefaut);
  disposition->addLayout(boutons);
  FLabelPasDeBase = Libelle(FPanelPrincipal, FModele.Afficher(false).TextePasDeBase);
  FLabelPasDeBase->SetWordWrap(true);
  FLabelPasDeBase->SetCouleurPolice(clBlack);
  FLabelPasDeBase->hide();
  disposition->addWidget(FLabelPasDeBase);
  disposition->addStretch(1);

  FPanelAvertissement = new QWidget(this);
  auto* avertissement = new QVBoxLayout(FPanelAvertissement);
  FLabelLectureSeule = Libelle(FPanelAvertissement, QString());
  FLabelLectureSeule->SetWordWrap(true);
  FLabelLectureSeule->SetCouleurPolice(clRed);
  avertissement->addWidget(FLabelLectureSeule);
  avertissement->addStretch(1);
  racine->addWidget(FPanelAvertissement);

  connect(FComboFrequence, qOverload<int>(&QComboBox::activated), this,
          [this](int index) { ComboBoxFrequenceChange(index); });
  FPanelHoraire->SurClic = [this] { SaisirHeure(); };
  FPanelNombre->SurClic = [this] { SaisirNombreArchives(); };
  FCBPhotos->SurClic = [this] { CBPhotosClick(); };
  FCBLettreEnvoyee->SurClic = [this] { CBLettreEnvoyeeClick(); };
  FCBDocumentsJoints->SurClic = [this] { CBDocumentsJointsClick(); };
  connect(FBtnParcourir, &QPushButton::clicked, this, [this] { BtnParcourirClick(kTagRepertoireSauvegarde); });
  connect(FBtnParcourirBis, &QPushButton::clicked, this, [this] { BtnParcourirClick(kTagRepertoireArchivage); });
  connect(FBoutonReinitSauvegarde, &QPushButton::clicked, this, [this] { FBoutonReinitSauvegardeClick(); });
  connect(FBoutonReinitArchive, &QPushButton::clicked, this, [this] { FBoutonReinitaliserArchiveClick(); });
  connect(FBtnDefaut, &QPushButton::clicked, this, [this] { BtnDefautClick(); });
  connect(FBtnRestaurerBase, &QPushButton::clicked, this, [this] {
    if (SurRestaurer) SurRestaurer();
  });
  DefinirOptionsArchive(FModele.OptionsArchive());
}

TFicheCPArchivageEtSauvegarde::~TFicheCPArchivageEtSauvegarde() { TSingletonGestionSaisies::SortirSiEnSaisie(false); }

void TFicheCPArchivageEtSauvegarde::DefinirGestion(IAdminGestionArchivageSauvegarde* gestion) {
  FModele.DefinirGestion(gestion);
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::DefinirOptionsArchive(const TypeFichiersAnnexesArchives& options) {
  FModele.DefinirOptionsArchive(options);
  FCBDocumentsJoints->setVisible(options.Contient(TypeFichierAnnexeArchive::FAA_DocumentsJoints));
}

void TFicheCPArchivageEtSauvegarde::Afficher() {
  const bool enMinutes = TUtilitaireParametresSauvegarde::EnMinutes();
  const TypeAffichageArchivageSauvegarde a = FModele.Afficher(enMinutes);
  FAffichageEnCours = true;
  FPanelSauvegarde->setVisible(a.BaseChargee);
  FPanelArchivage->setVisible(a.BaseChargee);
  FPanelAvertissement->setVisible(a.BaseChargee);
  FBtnDefaut->setVisible(a.BaseChargee);
  FBtnRestaurerBase->setVisible(a.BaseChargee);
  FLabelPasDeBase->setVisible(!a.BaseChargee);
  if (a.BaseChargee) {
    FComboFrequence->setCurrentIndex(a.IndexFrequence);
    FLabelFreq->SetCaption(a.LibelleFrequence);
    AppliquerRepertoire(FLabelRepertoireSauv, FBoutonReinitSauvegarde, FCheminSauv, a.Sauvegarde);
    AppliquerRepertoire(FLabelRepertoireArch, FBoutonReinitArchive, FCheminArch, a.Archivage);
    FPanelHoraire->SetText(a.HeureArchivage);
    FPanelNombre->SetText(a.NombreArchives);
    ChangerCocheSansClic(FCBPhotos, a.Photos);
    ChangerCocheSansClic(FCBLettreEnvoyee, a.LettresEnvoyees);
    ChangerCocheSansClic(FCBDocumentsJoints, a.DocumentsJoints);
  }
  FPanelPrincipal->setEnabled(!a.LectureSeule);
  FLabelLectureSeule->SetCaption(a.TexteLectureSeule);
  FLabelLectureSeule->setVisible(a.LectureSeule);
  FAffichageEnCours = false;
}

void TFicheCPArchivageEtSauvegarde::ComboBoxFrequenceChange(int32_t index) {
  if (FAffichageEnCours) return;
  FModele.ChoisirFrequence(index);
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::SaisirHeure() {
  if (!FModele.Gestion()) return;
  TDateTime heure = FModele.Gestion()->GetParametresArchivage().HeureArchivage;
  QString texte;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisieHeure(heure, texte, touche)) return;
  FPanelHoraire->SetText(texte);
  FModele.ChangerHeure(heure);
  Afficher();
  DeplacerFocus(FPanelHoraire, touche);
}

void TFicheCPArchivageEtSauvegarde::SaisirNombreArchives() {
  if (!FModele.Gestion()) return;
  QString texte = QString::number(FModele.Gestion()->GetParametresArchivage().NombreArchivesMax);
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisieNombre(texte, touche)) return;
  if (!FModele.ChangerNombreArchives(texte)) return;
  FPanelNombre->SetText(texte.trimmed());
  Afficher();
  if (touche == tvTabulationAvant || touche == tvTabulationArriere) DeplacerFocus(FPanelNombre, touche);
}

void TFicheCPArchivageEtSauvegarde::CBPhotosClick() {
  if (!FAffichageEnCours) FModele.CocherPhotos(FCBPhotos->Checked());
}

void TFicheCPArchivageEtSauvegarde::CBLettreEnvoyeeClick() {
  if (!FAffichageEnCours) FModele.CocherLettresEnvoyees(FCBLettreEnvoyee->Checked());
}

void TFicheCPArchivageEtSauvegarde::CBDocumentsJointsClick() {
  if (!FAffichageEnCours) FModele.CocherDocumentsJoints(FCBDocumentsJoints->Checked());
}

void TFicheCPArchivageEtSauvegarde::BtnParcourirClick(int32_t tag) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  IGUIChoixRepertoire* choix = ChoixRepertoire();
  if (!choix) return;
  QString repertoire = FModele.RepertoireInitial(tag);
  if (choix->ChoisirRepertoire(repertoire, false, SRechercherUnDossier.Charger(), QString()))
    FModele.ChangerRepertoire(tag, repertoire);
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitSauvegardeClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  FModele.ReinitialiserSauvegarde();
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitaliserArchiveClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  FModele.ReinitialiserArchivage();
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::BtnDefautClick() {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  FModele.ParametresParDefaut();
  Afficher();
}

// ---- TFrameGestionArchivageSauvegardeAS ----

uint8_t ModeAffichageRestauration(TGestionServeurAdministre* modele) {
  IInformationApplication* application = modele->InformationApplicationConsole();
  return application && application->Produit() == POV_VELMO ? 0 : 4;
}

TFrameGestionArchivageSauvegardeAS::TFrameGestionArchivageSauvegardeAS(QWidget* proprietaire,
                                                                       TGestionServeurAdministre* modele,
                                                                       const TypeFichiersAnnexesArchives& options)
    : TFicheCPArchivageEtSauvegarde(proprietaire),
      FEntite(modele),
      FGestion(modele->GetObjet<TGestionASArchivageEtSauvegarde>()) {
  TypeFichiersAnnexesArchives retenues = options;
  IInformationApplication* application = modele->InformationApplicationConsole();
  IPtr<IServiceInfosFichiersServeur> infos;
  // A server without the service keeps the options as they are.
  if (options.Contient(TypeFichierAnnexeArchive::FAA_DocumentsJoints) && application &&
      application->Produit() == POV_VELMO && modele->TryGetService(infos))
    retenues = infos->FichiersAnnexesArchivesPertinentsBaseEnMemoire(options);
  DefinirOptionsArchive(retenues);
  if (FGestion) {
    modele->AbonnerActualisation(FGestion, true);
    FGestion->Actualiser();
    DefinirGestion(FGestion);
  }
  FObservateur = Creer<TObservateurActualisation>([this] { Afficher(); });
  modele->AbonnerActualisation(FObservateur.get(), false);
  SurRestaurer = [this] { OuvrirRestauration(); };
  FChoixRepertoire = modele->GUIChoixRepertoire(false, 0);
}

TFrameGestionArchivageSauvegardeAS::~TFrameGestionArchivageSauvegardeAS() {
  FEntite->DesabonnerActualisation(FObservateur.get(), false);
  FObservateur->Oublier();
  if (FGestion) FEntite->DesabonnerActualisation(FGestion, true);
}

void TFrameGestionArchivageSauvegardeAS::OuvrirRestauration() {
  const IPtr<IServiceInfosFichiersServeur> infos = FEntite->GetService<IServiceInfosFichiersServeur>();
  const IPtr<IServiceRechercheSauvegardeArchivage> recherche =
      FEntite->GetService<IServiceRechercheSauvegardeArchivage>();
  const IPtr<IRestaurationBase> restauration = TSingletonDictionnaireExtensions::GetExtension<IRestaurationBase>();
  TGestionASFichierBase* fichier = GestionASFichierBaseDe(FEntite);
  if (!restauration) return;
  restauration->OuvrirRestauration(FEntite->GetObjet<TGestionASExploitationArchive>(), infos.get(), recherche.get(),
                                   FGestion, fichier, kActionMettreEnService, ModeAffichageRestauration(FEntite));
}

// ---- TInstanciateurFrameGestionArchivageEtSauvegarde ----

TInstanciateurFrameGestionArchivageEtSauvegarde::TInstanciateurFrameGestionArchivageEtSauvegarde(
    TGestionServeurAdministre* modele, const TypeFichiersAnnexesArchives& options)
    : TInstanciateurFrameAS(modele), FOptions(options) {}

QWidget* TInstanciateurFrameGestionArchivageEtSauvegarde::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameGestionArchivageSauvegardeAS>(proprietaire,
                                                                      EntiteEn<TGestionServeurAdministre>(), FOptions);
}

void InstallerEcransArchivageEtSauvegarde() {
  InstallerCreationInstanciateurPage(pstSauvegardeEtArchivage, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameGestionArchivageEtSauvegarde>(
        modele, FichiersAnnexesDepuisEntier(modele->OptionsPageSauvegarde())));
  });
}

}  // namespace orvane
