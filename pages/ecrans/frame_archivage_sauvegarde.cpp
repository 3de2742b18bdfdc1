/*
 * Builds the settings page for automatic backups and daily archives, then binds it to an
 * administered server. A widget event runs a handler, which hands the new value to the model;
 * except for the three boxes, the handler then calls Afficher to rewrite the widgets from the
 * model and lay them out again. FAffichageEnCours marks that rewriting, so that the combo and box
 * handlers ignore it. The server binding narrows the archive options, subscribes the manager,
 * reads it, and only then gives it to the page; its observer redraws the page at later refreshes.
 */
#include "pages/ecrans/frame_archivage_sauvegarde.h"

#include "application/skin/couleur.h"
#include "application/services/gui_choix_fichier.h"
#include "communication/services/liste_proxies_services_invocables.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/base/exceptions.h"
#include "foundation/services_application/information_application.h"
#include "pages/ecrans/frame_utilisateur_connecte.h"
#include "pages/ecrans/lignes_parametres.h"
#include "pages/bases/gestion_archivage_sauvegarde.h"
#include "pages/bases/gestion_exploitation_archive.h"
#include "pages/bases/gestion_fichier_base.h"
#include "pages/bases/restauration_base.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/controls/saisie_duree.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/choix/dialogue_fichiers.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QEvent>
#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// Widths before scaling: they go through MettreAEchelle where they are used, so they must not be
// given to resize as they stand.
constexpr int32_t kLargeurChampCourt = 60;
constexpr int32_t kLargeurBoutonParcourir = 25;
constexpr int32_t kLargeurAvertissement = 200;

// The Qt parent owns the new label and deletes it, so callers keep plain pointers.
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

// The browse button, at the size of its caption.
TOvButton* BoutonParcourir(QWidget* parent) {
  // The width is the caption's plus 12 scaled units, but at least 25 scaled units. At scale 1, a
  // caption of 10 pixels gives 22, so 25 is kept; one of 16 gives 28.
  auto* bouton = Bouton(parent, u"…"_qs);
  bouton->resize(std::max(bouton->fontMetrics().horizontalAdvance(bouton->text()) + MettreAEchelle(12),
                          MettreAEchelle(kLargeurBoutonParcourir)),
                 bouton->height());
  return bouton;
}

// Shared by the backup and archive folder rows. Both states are written in full, so a folder that
// becomes reachable again loses the red, the bold and the reset button left by the previous
// display.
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
  // Another ending, such as tvAucune, leaves the focus where it is.
  if (touche != tvRetour && touche != tvTabulationAvant && touche != tvTabulationArriere) return;
  QWidget* suivant = touche == tvTabulationArriere ? controle->previousInFocusChain() : controle->nextInFocusChain();
  if (suivant) suivant->setFocus();
}

}  // namespace

// ---- TUtilitaireParametresSauvegardeEcran ----

void TUtilitaireParametresSauvegardeEcran::RemplirComboBoxFrequenceSauvegardes(QComboBox* combo) {
  // Emptied first so that a second call does not double the entries. The order of the entries
  // matters: the page passes the chosen index straight to the model and selects by the model's
  // index.
  combo->clear();
  combo->addItems(LibellesFrequenceSauvegardes());
}

// On a cancelled dialog the answer is false and choisis keeps what the caller put in it.
bool TUtilitaireParametresSauvegardeEcran::ChoisirFichierArchiveAvecOptions(
    QString& nom, const TypeFichiersAnnexesArchives& offerts, TypeFichiersAnnexesArchives& choisis,
    const QString& filtres, const QString& extension, const QString& dossierInitial, const QString& titre,
    uint32_t options, QWidget* proprietaire) {
  // genres and etats run in parallel: box i of the dialog stands for genres[i], so neither may be
  // reordered or filtered alone.
  const std::vector<TypeFichierAnnexeArchive> genres = GenresOfferts(offerts);
  std::vector<bool> etats(genres.size(), false);
  if (!TOvDialogueFichiers::ChoisirFichierPourSauvegardeAvecBoitesACocher(
          nom, filtres, extension, SParametresOptionsArchive.Charger(), LibellesGenres(genres), etats, dossierInitial,
          titre, options, proprietaire))
    return false;
  // A relative name is resolved against the current directory now, so a later change of that
  // directory cannot move the target.
  nom = QFileInfo(nom).absoluteFilePath();
  // Emptied before the loop, so kinds that the caller had set beforehand do not survive unchecked.
  // With three kinds offered and etats {false, true, false}, only the second is included.
  choisis = TypeFichiersAnnexesArchives{};
  for (size_t i = 0; i < genres.size(); ++i)
    if (etats[i]) choisis.Inclure(genres[i]);
  return true;
}

// ---- TFicheCPArchivageEtSauvegarde ----

TFicheCPArchivageEtSauvegarde::TFicheCPArchivageEtSauvegarde(QWidget* proprietaire) : TOvSkinFrame(proprietaire) {
  // FPanelHoraire is read when the input is run, not here, so the function can be set before the
  // panel is created. The same holds for FPanelNombre below.
  SaisieHeure = [this](TDateTime& heure, QString& texte, TypeToucheDeValidation& touche) {
    return SaisirDureeSurControle(FPanelHoraire, false, nullptr, touche, heure, texte);
  };
  SaisieNombre = [this](QString& texte, TypeToucheDeValidation& touche) {
    return SaisirTexteSurControle(FPanelNombre, 3, true, false, nullptr, touche, texte);
  };
  const int32_t marge = MargePage();
  FPanelAvertissement = new QWidget(this);
  SetAlign(FPanelAvertissement, alRight);
  FLabelLectureSeule = Libelle(FPanelAvertissement, QString());
  FLabelLectureSeule->SetWordWrap(true);
  FLabelLectureSeule->SetCouleurPolice(clRed);
  AjouterTexteLigne(FPanelAvertissement, FLabelLectureSeule);
  SetPadding(FPanelAvertissement, {0, marge, marge, 0});

  FPanelPrincipal = new QWidget(this);
  SetAlign(FPanelPrincipal, alClient);
  FPanelTitre = new TOvPanelTitre(FPanelPrincipal);
  FPanelTitre->SetCaption(STitreParametresSauvegardeArchivage.Charger());
  SetAlign(FPanelTitre, alTop);

  // The backups: the frequency, then the folder.
  FPanelSauvegarde = new TOvGroupBox(FPanelPrincipal);
  FPanelSauvegarde->SetCaption(SSauvegardeAutomatique.Charger());
  auto* libelleFrequence = Libelle(FPanelSauvegarde, SFrequenceSauvegardes.Charger());
  FComboFrequence = new TOvComboBox(FPanelSauvegarde);
  // Filled before the resize that follows, because the combo's size hint depends on its entries.
  TUtilitaireParametresSauvegardeEcran::RemplirComboBoxFrequenceSauvegardes(FComboFrequence);
  FComboFrequence->resize(FComboFrequence->sizeHint().width(), FComboFrequence->height());
  FLabelFreq = Libelle(FPanelSauvegarde, QString());
  FLabelFreq->SetAutoSize(true);
  AjouterLigne(FPanelSauvegarde, libelleFrequence, {FComboFrequence, FLabelFreq});
  FLabelRepertoireSauv = Libelle(FPanelSauvegarde, SRepertoireDestinationArchivage.Charger());
  FCheminSauv = new TOvPanelEdit(FPanelSauvegarde);
  FBtnParcourir = BoutonParcourir(FPanelSauvegarde);
  FBoutonReinitSauvegarde = Bouton(FPanelSauvegarde, SReinitialiser.Charger());
  AjouterLigne(FPanelSauvegarde, FLabelRepertoireSauv, {}, FCheminSauv, {FBtnParcourir, FBoutonReinitSauvegarde});

  // The daily archive: its hour, count, contents and folder.
  FPanelArchivage = new TOvGroupBox(FPanelPrincipal);
  FPanelArchivage->SetCaption(SArchivageDeLaBase.Charger());
  auto* libelleHeure = Libelle(FPanelArchivage, SArchivageChaqueJourA.Charger());
  FPanelHoraire = new TOvPanelEdit(FPanelArchivage);
  FPanelHoraire->resize(MettreAEchelle(kLargeurChampCourt), FPanelHoraire->height());
  AjouterLigne(FPanelArchivage, libelleHeure, {FPanelHoraire});
  auto* libelleNombre = Libelle(FPanelArchivage, SNombreArchivesConservees.Charger());
  FPanelNombre = new TOvPanelEdit(FPanelArchivage);
  FPanelNombre->resize(MettreAEchelle(kLargeurChampCourt), FPanelNombre->height());
  AjouterLigne(FPanelArchivage, libelleNombre, {FPanelNombre});
  auto* libelleCases = Libelle(FPanelArchivage, SArchiverLes.Charger());
  FCBPhotos = new TOvCheckBox(FPanelArchivage);
  FCBPhotos->SetCaption(SPhotos.Charger());
  FCBLettreEnvoyee = new TOvCheckBox(FPanelArchivage);
  FCBLettreEnvoyee->SetCaption(SCourriersEnvoyes.Charger());
  FCBDocumentsJoints = new TOvCheckBox(FPanelArchivage);
  FCBDocumentsJoints->SetCaption(SDocumentsJoints.Charger());
  AjouterLigne(FPanelArchivage, libelleCases, {FCBPhotos, FCBLettreEnvoyee, FCBDocumentsJoints});
  FLabelRepertoireArch = Libelle(FPanelArchivage, SRepertoireDestinationArchivage.Charger());
  FCheminArch = new TOvPanelEdit(FPanelArchivage);
  FBtnParcourirBis = BoutonParcourir(FPanelArchivage);
  FBoutonReinitArchive = Bouton(FPanelArchivage, SReinitialiser.Charger());
  AjouterLigne(FPanelArchivage, FLabelRepertoireArch, {}, FCheminArch, {FBtnParcourirBis, FBoutonReinitArchive});
  // The labels of both groups share one list, so Disposer aligns them as a single column across
  // the two boxes.
  FLibelles = {libelleFrequence, FLabelRepertoireSauv, libelleHeure, libelleNombre, libelleCases, FLabelRepertoireArch};
  for (QWidget* groupe : {static_cast<QWidget*>(FPanelSauvegarde), static_cast<QWidget*>(FPanelArchivage)}) {
    SetAlign(groupe, alTop);
    SetMargins(groupe, {marge, marge, marge, 0});
    SetAlignWithMargins(groupe, true);
  }

  FBtnRestaurerBase = Bouton(FPanelPrincipal, SVoirSauvegardesEtArchives.Charger());
  FBtnDefaut = Bouton(FPanelPrincipal, SReinitialiserLesParametres.Charger());
  QWidget* boutons = AjouterLigne(FPanelPrincipal, nullptr, {FBtnRestaurerBase}, nullptr, {FBtnDefaut});
  SetMargins(boutons, {marge, marge, marge, 0});
  // The text is taken once, from a display computed before any manager is set; Afficher later
  // changes only this label's visibility.
  FLabelPasDeBase = Libelle(FPanelPrincipal, FModele.Afficher(false).TextePasDeBase);
  FLabelPasDeBase->SetWordWrap(true);
  FLabelPasDeBase->SetCouleurPolice(clBlack);
  FLabelPasDeBase->hide();
  AjouterTexteLigne(FPanelPrincipal, FLabelPasDeBase);
  SetMargins(FLabelPasDeBase, {marge, marge, marge, 0});
  // Resizing the main panel does not pass through a handler of the page, so the filter is what
  // triggers the new layout of its lines.
  FPanelPrincipal->installEventFilter(this);

  // Qt emits activated for a user's choice only, not for the setCurrentIndex made by Afficher. It
  // also fires when the same entry is chosen again.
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
  // Tested at the click and not at the connection, so a binding may set SurRestaurer after this
  // constructor; until then the button does nothing.
  connect(FBtnRestaurerBase, &QPushButton::clicked, this, [this] {
    if (SurRestaurer) SurRestaurer();
  });
  // Brings the documents box in line with the model's initial options, as no display has run yet.
  DefinirOptionsArchive(FModele.OptionsArchive());
  Disposer();
}

// An in-place input works over this page's panels, so it has to end before Qt destroys them with
// the page.
TFicheCPArchivageEtSauvegarde::~TFicheCPArchivageEtSauvegarde() { TSingletonGestionSaisies::SortirSiEnSaisie(false); }

void TFicheCPArchivageEtSauvegarde::DefinirGestion(IAdminGestionArchivageSauvegarde* gestion) {
  // The model keeps a pointer that is not counted: the manager must stay alive for as long as the
  // page can display or change settings.
  FModele.DefinirGestion(gestion);
  Afficher();
}

// Only the box's visibility changes here. The box's value and the layout wait for the next
// Afficher or Disposer.
void TFicheCPArchivageEtSauvegarde::DefinirOptionsArchive(const TypeFichiersAnnexesArchives& options) {
  FModele.DefinirOptionsArchive(options);
  FCBDocumentsJoints->setVisible(options.Contient(TypeFichierAnnexeArchive::FAA_DocumentsJoints));
}

// Copies one computed display to the widgets, so the fields come from the same reading of the
// model. It can be called again at will, and the handlers rely on it to replace what was typed
// with what the model now holds.
void TFicheCPArchivageEtSauvegarde::Afficher() {
  const bool enMinutes = TUtilitaireParametresSauvegarde::EnMinutes();
  const TypeAffichageArchivageSauvegarde a = FModele.Afficher(enMinutes);
  // Must be set before the first widget is written: a handler set off by the rewriting would
  // otherwise send the displayed value back as if the user had chosen it.
  FAffichageEnCours = true;
  FPanelSauvegarde->setVisible(a.BaseChargee);
  FPanelArchivage->setVisible(a.BaseChargee);
  FPanelAvertissement->setVisible(a.BaseChargee);
  FBtnDefaut->setVisible(a.BaseChargee);
  FBtnRestaurerBase->setVisible(a.BaseChargee);
  FLabelPasDeBase->setVisible(!a.BaseChargee);
  // Without a loaded base the fields keep their former contents, which stay hidden with their
  // groups.
  if (a.BaseChargee) {
    FComboFrequence->setCurrentIndex(a.IndexFrequence);
    FLabelFreq->SetCaption(a.LibelleFrequence);
    AppliquerRepertoire(FLabelRepertoireSauv, FBoutonReinitSauvegarde, FCheminSauv, a.Sauvegarde);
    AppliquerRepertoire(FLabelRepertoireArch, FBoutonReinitArchive, FCheminArch, a.Archivage);
    FPanelHoraire->SetText(a.HeureArchivage);
    FPanelNombre->SetText(a.NombreArchives);
    // The state is changed without running SurClic, so a redraw does not count as a click on the
    // box.
    ChangerCocheSansClic(FCBPhotos, a.Photos);
    ChangerCocheSansClic(FCBLettreEnvoyee, a.LettresEnvoyees);
    ChangerCocheSansClic(FCBDocumentsJoints, a.DocumentsJoints);
  }
  // Disabling the panel also disables its children in Qt, the restore button included. The
  // read-only text sits in the other panel and so is not greyed.
  FPanelPrincipal->setEnabled(!a.LectureSeule);
  FLabelLectureSeule->SetCaption(a.TexteLectureSeule);
  FLabelLectureSeule->setVisible(a.LectureSeule);
  FAffichageEnCours = false;
  Disposer();
}

// The order matters: the label column sets the room left on the lines, the lines set the groups'
// heights, and the main panel comes last because it stacks those groups.
void TFicheCPArchivageEtSauvegarde::Disposer() {
  AlignerColonneLibelles(FLibelles);
  for (TOvGroupBox* groupe : {FPanelSauvegarde, FPanelArchivage}) {
    AjusterLignes(groupe);
    groupe->AjusterHauteur();
  }
  // isHidden is used because it tells whether the label itself was hidden. isVisible would also be
  // false while the page is not yet on screen, and the warning would then get a width of 0 instead
  // of 200 scaled units.
  FPanelAvertissement->resize(FLabelLectureSeule->isHidden() ? 0 : MettreAEchelle(kLargeurAvertissement),
                              FPanelAvertissement->height());
  AjusterLignes(FPanelAvertissement);
  AjusterLignes(FPanelPrincipal);
}

bool TFicheCPArchivageEtSauvegarde::eventFilter(QObject* objet, QEvent* evenement) {
  // Only resizes of the main panel count; the event is still passed on, so the panel handles it as
  // usual.
  if (objet == FPanelPrincipal && evenement->type() == QEvent::Resize) AjusterLignes(FPanelPrincipal);
  return TOvSkinFrame::eventFilter(objet, evenement);
}

void TFicheCPArchivageEtSauvegarde::ComboBoxFrequenceChange(int32_t index) {
  if (FAffichageEnCours) return;
  // The index is the position in the list filled by RemplirComboBoxFrequenceSauvegardes.
  FModele.ChoisirFrequence(index);
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::SaisirHeure() {
  // Without a manager there is no current hour to start from, so the click is ignored.
  if (!FModele.Gestion()) return;
  // The input starts from the manager's hour, not from the text on the panel, and receives the new
  // one in the same variable.
  TDateTime heure = FModele.Gestion()->GetParametresArchivage().HeureArchivage;
  QString texte;
  TypeToucheDeValidation touche = tvAucune;
  // An abandoned input changes neither the panel nor the model, and the focus does not move.
  if (!SaisieHeure(heure, texte, touche)) return;
  FPanelHoraire->SetText(texte);
  FModele.ChangerHeure(heure);
  Afficher();
  // Done last, once the redraw has settled which widgets are visible and enabled.
  DeplacerFocus(FPanelHoraire, touche);
}

void TFicheCPArchivageEtSauvegarde::SaisirNombreArchives() {
  if (!FModele.Gestion()) return;
  QString texte = QString::number(FModele.Gestion()->GetParametresArchivage().NombreArchivesMax);
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisieNombre(texte, touche)) return;
  // A text that the model refuses ends here: the panel keeps the former count and the focus stays.
  if (!FModele.ChangerNombreArchives(texte)) return;
  FPanelNombre->SetText(texte.trimmed());
  Afficher();
  // Unlike the hour, the count keeps the focus on tvRetour: only the two tab exits move it. After
  // tvRetour, the hour field passes the focus to the next widget and this one does not.
  if (touche == tvTabulationAvant || touche == tvTabulationArriere) DeplacerFocus(FPanelNombre, touche);
}

// No redraw follows, since the box already shows its new state; the same goes for the two other
// boxes.
void TFicheCPArchivageEtSauvegarde::CBPhotosClick() {
  if (!FAffichageEnCours) FModele.CocherPhotos(FCBPhotos->Checked());
}

void TFicheCPArchivageEtSauvegarde::CBLettreEnvoyeeClick() {
  if (!FAffichageEnCours) FModele.CocherLettresEnvoyees(FCBLettreEnvoyee->Checked());
}

void TFicheCPArchivageEtSauvegarde::CBDocumentsJointsClick() {
  if (!FAffichageEnCours) FModele.CocherDocumentsJoints(FCBDocumentsJoints->Checked());
}

// Both browse buttons come here; tag tells the model which folder to start from and which to
// change. An open in-place input is ended before the modal dialog takes over.
void TFicheCPArchivageEtSauvegarde::BtnParcourirClick(int32_t tag) {
  TSingletonGestionSaisies::SortirSiEnSaisie(false);
  IGUIChoixRepertoire* choix = ChoixRepertoire();
  // The base page has no chooser, so its browse buttons only end the current input.
  if (!choix) return;
  // The same variable carries the starting folder in and the chosen folder out; it reaches the
  // model only when the dialog is accepted.
  QString repertoire = FModele.RepertoireInitial(tag);
  if (choix->ChoisirRepertoire(repertoire, false, SRechercherUnDossier.Charger(), QString()))
    FModele.ChangerRepertoire(tag, repertoire);
  // Runs after a cancelled choice too.
  Afficher();
}

void TFicheCPArchivageEtSauvegarde::FBoutonReinitSauvegardeClick() {
  // Ended first, so that no input stays open over a field that the redraw is about to rewrite. The
  // two other resets do the same.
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
  // A console without application information falls on the 4 side, like a product other than
  // POV_VELMO.
  IInformationApplication* application = modele->InformationApplicationConsole();
  return application && application->Produit() == POV_VELMO ? 0 : 4;
}

TFrameGestionArchivageSauvegardeAS::TFrameGestionArchivageSauvegardeAS(QWidget* proprietaire,
                                                                       TGestionServeurAdministre* modele,
                                                                       const TypeFichiersAnnexesArchives& options)
    : TFicheCPArchivageEtSauvegarde(proprietaire),
      FEntite(modele),
      FGestion(modele->GetObjet<TGestionASArchivageEtSauvegarde>()) {
  // The narrowing comes before the first display, so the documents box does not appear and then
  // vanish. The service is asked for last in the condition, hence only when documents are offered
  // and the product is POV_VELMO.
  TypeFichiersAnnexesArchives retenues = options;
  IInformationApplication* application = modele->InformationApplicationConsole();
  IPtr<IServiceInfosFichiersServeur> infos;
  // A server without the service keeps the options as they are.
  if (options.Contient(TypeFichierAnnexeArchive::FAA_DocumentsJoints) && application &&
      application->Produit() == POV_VELMO && modele->TryGetService(infos))
    retenues = infos->FichiersAnnexesArchivesPertinentsBaseEnMemoire(options);
  DefinirOptionsArchive(retenues);
  // GetObjet may give no manager; the page is then built without one, but is still subscribed and
  // wired below.
  if (FGestion) {
    modele->AbonnerActualisation(FGestion, true);
    // Read before DefinirGestion, whose display would otherwise show the manager's values from
    // before this read.
    FGestion->Actualiser();
    DefinirGestion(FGestion);
  }
  // The callback captures the page, which is why the destructor has to detach the observer.
  FObservateur = Creer<TObservateurActualisation>([this] { Afficher(); });
  modele->AbonnerActualisation(FObservateur.get(), false);
  SurRestaurer = [this] { OuvrirRestauration(); };
  // Taken once and held for the page's life; ChoixRepertoire lends it out as a plain pointer.
  FChoixRepertoire = modele->GUIChoixRepertoire(false, 0);
}

TFrameGestionArchivageSauvegardeAS::~TFrameGestionArchivageSauvegardeAS() {
  // The second argument repeats the one used to subscribe: false for the page's observer, true for
  // the manager. Keep each pair equal when changing either side.
  FEntite->DesabonnerActualisation(FObservateur.get(), false);
  // Done while the page is still whole: once this destructor ends, running the callback would call
  // Afficher on a destroyed object.
  FObservateur->Oublier();
  if (FGestion) FEntite->DesabonnerActualisation(FGestion, true);
}

void TFrameGestionArchivageSauvegardeAS::OuvrirRestauration() {
  // Fetched at each opening and not kept in the page. The fetch precedes the test of the restore
  // extension, so a missing service raises even where no restore dialog is installed.
  const IPtr<IServiceInfosFichiersServeur> infos = FEntite->GetService<IServiceInfosFichiersServeur>();
  const IPtr<IServiceRechercheSauvegardeArchivage> recherche =
      FEntite->GetService<IServiceRechercheSauvegardeArchivage>();
  const IPtr<IRestaurationBase> restauration = TSingletonDictionnaireExtensions::GetExtension<IRestaurationBase>();
  TGestionASFichierBase* fichier = GestionASFichierBaseDe(FEntite);
  if (!restauration) return;
  // The two proxies are lent as plain pointers; the local counted pointers keep them alive until
  // the call returns.
  restauration->OuvrirRestauration(FEntite->GetObjet<TGestionASExploitationArchive>(), infos.get(), recherche.get(),
                                   FGestion, fichier, kActionMettreEnService, ModeAffichageRestauration(FEntite));
}

// ---- TInstanciateurFrameGestionArchivageEtSauvegarde ----

TInstanciateurFrameGestionArchivageEtSauvegarde::TInstanciateurFrameGestionArchivageEtSauvegarde(
    TGestionServeurAdministre* modele, const TypeFichiersAnnexesArchives& options)
    : TInstanciateurFrameAS(modele), FOptions(options) {}

// Each call makes a new page for the given owner, with the options kept by value when the factory
// was created.
QWidget* TInstanciateurFrameGestionArchivageEtSauvegarde::CreerFrame(QWidget* proprietaire) {
  return TOvSkinFrame::Construire<TFrameGestionArchivageSauvegardeAS>(proprietaire,
                                                                      EntiteEn<TGestionServeurAdministre>(), FOptions);
}

// Only records how to make the factory. The model's options are read when the function runs for
// that model, not at installation, so models with different options get different pages from this
// single registration.
void InstallerEcransArchivageEtSauvegarde() {
  InstallerCreationInstanciateurPage(pstSauvegardeEtArchivage, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameGestionArchivageEtSauvegarde>(
        modele, FichiersAnnexesDepuisEntier(modele->OptionsPageSauvegarde())));
  });
}

}  // namespace orvane
