/*
 * Lays out the about-the-base dialog, fills it from three references and writes a changed comment
 * back. The constructor builds only empty controls, so Initialiser has to run before the dialog is
 * shown: it stores the references, then fills the picture, the facts, the tabs and the comment.
 * FProduitMontre is shared by the picture and the version text, and FCommentaire keeps the comment
 * as it was read. Fermer compares the memo with FCommentaire to decide whether anything has to be
 * sent. AfficherAProposBase runs the whole sequence for one server.
 */
#include "pages/ecrans/fiche_a_propos_base.h"

#include "console/serveurs/gestion_serveur_administre.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/chemins.h"
#include "pages/ecrans/frames_a_propos_base.h"
#include "pages/bases/gestion_fichier_base.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/image_png.h"
#include "ui/drawing/skin/mise_a_echelle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

TOvLabel* Libelle(QWidget* parent, const QString& texte = QString()) {
  auto* label = new TOvLabel(parent);
  label->SetCaption(texte);
  return label;
}

// The layout is created here because PreparerFrames later calls layout()->addWidget on these
// panels; a panel without one would give a null layout there.
QWidget* Panneau(QWidget* parent) {
  auto* panneau = new QWidget(parent);
  auto* disposition = new QVBoxLayout(panneau);
  disposition->setContentsMargins(0, 0, 0, 0);
  return panneau;
}

// The page's single panel, client-aligned.
QWidget* Onglet(TOvPageControl* pages, const QString& titre, QWidget*& panneau) {
  auto* onglet = new QWidget(pages);
  auto* disposition = new QVBoxLayout(onglet);
  disposition->setContentsMargins(0, 0, 0, 0);
  panneau = Panneau(onglet);
  disposition->addWidget(panneau);
  pages->addTab(onglet, titre);
  return onglet;
}

}  // namespace

TFicheAProposBase::TFicheAProposBase(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  setWindowTitle(SCaptionInformationsBase.Charger());
  setSizeGripEnabled(true);
  auto* disposition = new QVBoxLayout(this);

  FPanelHaut = new QWidget(this);
  auto* haut = new QHBoxLayout(FPanelHaut);
  haut->setContentsMargins(MettreAEchelle(10), 0, 0, 0);
  FImg1 = new QLabel(FPanelHaut);
  haut->addWidget(FImg1, 0, Qt::AlignTop);
  FPanelInfosBase = new QWidget(FPanelHaut);
  auto* infos = new QGridLayout(FPanelInfosBase);
  FLabelValeurVersion = Libelle(FPanelInfosBase);
  infos->addWidget(FLabelValeurVersion, 0, 0, 1, 2);
  // Adds one caption and value row and returns the value label for PreparerInformations to fill.
  // Rows start at 1 because the version label spans both columns of row 0. The value can be
  // selected with the mouse, so that a path can be copied.
  const auto ligne = [this, infos](int rang, const QString& libelle) {
    infos->addWidget(Libelle(FPanelInfosBase, libelle), rang, 0);
    TOvLabel* valeur = Libelle(FPanelInfosBase);
    valeur->setTextInteractionFlags(Qt::TextSelectableByMouse);
    infos->addWidget(valeur, rang, 1);
    return valeur;
  };
  FLabelValeurBase = ligne(1, SLibelleBaseAPropos.Charger());
  FLabelValeurDate = ligne(2, SLibelleDerniereModification.Charger());
  FLabelValeurEmplacement = ligne(3, SLibelleEmplacement.Charger());
  FLabelValeurTaille = ligne(4, SLibelleTailleFichier.Charger());
  infos->setColumnStretch(1, 1);
  haut->addWidget(FPanelInfosBase, 1);
  disposition->addWidget(FPanelHaut);

  FPageControlBase = new TOvPageControl(this);
  FTabDernieresOperations = Onglet(FPageControlBase, SOngletDernieresOperations.Charger(), FPanelHistorique);
  FTabDonnees = Onglet(FPageControlBase, SOngletDonneesPrincipales.Charger(), FPanelRecapitulatif);
  FTabStructureGrille = Onglet(FPageControlBase, SOngletStructureGrille.Charger(), FPanelStructureBase);
  disposition->addWidget(FPageControlBase, 1);

  FLabelTitreCommentaire = Libelle(this);
  disposition->addWidget(FLabelTitreCommentaire);
  FMemoCommentaire = new QPlainTextEdit(this);
  // Tab moves to the next control instead of typing a tab into the comment.
  FMemoCommentaire->setTabChangesFocus(true);
  FMemoCommentaire->setFixedHeight(MettreAEchelle(60));
  // At most 255 characters: a longer text is cut as it is typed or pasted.
  QObject::connect(FMemoCommentaire, &QPlainTextEdit::textChanged, this, [this] {
    // setPlainText below emits textChanged again, so this handler re-enters itself once. With 300
    // characters pasted, the first pass keeps 255; the nested pass sees 255, returns at the test,
    // and the recursion ends. setPlainText also puts the cursor back at the start, hence the move
    // to the end, which lets typing go on there.
    const QString texte = FMemoCommentaire->toPlainText();
    if (texte.size() <= kLongueurMaxCommentaireBase) return;
    FMemoCommentaire->setPlainText(texte.left(kLongueurMaxCommentaireBase));
    QTextCursor curseur = FMemoCommentaire->textCursor();
    curseur.movePosition(QTextCursor::End);
    FMemoCommentaire->setTextCursor(curseur);
  });
  disposition->addWidget(FMemoCommentaire);

  auto* boutons = new QHBoxLayout;
  FBtnConsulterJournal = new TOvButton(this);
  FBtnConsulterJournal->setVisible(false);
  FBtnFermer = new TOvButton(this);
  FBtnFermer->SetDefault(true);
  boutons->addWidget(FBtnConsulterJournal);
  boutons->addStretch(1);
  boutons->addWidget(FBtnFermer);
  disposition->addLayout(boutons);
  FBtnFermer->SetCancel(true);
  QObject::connect(FBtnFermer, &QPushButton::clicked, this, [this] { Fermer(); });
}

void TFicheAProposBase::Initialiser(IInformationApplication* application, IGestionAProposBaseTremline* gestion,
                                    IFournisseurDonneesQuantitativesBaseKel* donnees) {
  FApplication = application;
  FGestion = gestion;
  FDonnees = donnees;
  // Set before PreparerImage and PreparerInformations, which both pass this member on.
  FProduitMontre = FApplication->Produit();
  // The captions.
  setWindowTitle(Format(SCaptionAProposBase, {FGestion->GetNomBase(false)}));
  FBtnFermer->SetCaption(SFermerAProposBase.Charger());
  FBtnConsulterJournal->SetCaption(SConsulterJournalOperations.Charger());
  FBtnConsulterJournal->setVisible(false);
  // The picture, the information and the frames.
  PreparerImage();
  PreparerInformations();
  PreparerFrames();
  // The comment, editable with the right to change it.
  FLabelTitreCommentaire->SetCaption(STitreCommentaireBase.Charger());
  QFont gras = FLabelTitreCommentaire->font();
  gras.setBold(true);
  FLabelTitreCommentaire->setFont(gras);
  // The right starts as false, so the memo is editable only if GetCommentaire grants it. A
  // disabled memo also keeps Fermer from sending anything.
  bool droit = false;
  FGestion->GetCommentaire(FCommentaire, droit);
  FMemoCommentaire->setPlainText(FCommentaire);
  FMemoCommentaire->setEnabled(droit);
  // The last operations' page first.
  FPageControlBase->setCurrentWidget(FTabDernieresOperations);
  // The layout: at least 400 x 450, or what the frames need.
  const QSize besoin = sizeHint();
  // The size hint is read after PreparerFrames, so it counts the frames just added. Without
  // scaling, a hint of 520 x 430 gives a dialog of 520 x 450.
  resize(std::max(MettreAEchelle(400), besoin.width()), std::max(MettreAEchelle(450), besoin.height()));
}

void TFicheAProposBase::PreparerImage() {
  try {
    const QString nom = NomImageAProposBase(FApplication->Produit(), FGestion->GetProduitFichierBase(),
                                            FGestion->GetNomBase(true), FProduitMontre);
    // An empty name is thrown so that it takes the same way out as a picture that fails to load:
    // the handler below hides the label and the dialog still opens.
    if (nom.isEmpty()) throw Exception(u"Pas d'image pour ce produit"_qs);
    FImg1->setPixmap(QPixmap::fromImage(ChargerPNGRessource(nom).Image()));
    FImg1->setVisible(true);
  } catch (const Exception&) {
    // The picture hidden, the information takes the whole width.
    FImg1->clear();
    FImg1->setVisible(false);
  }
}

void TFicheAProposBase::PreparerInformations() {
  QString taille;
  QString date;
  double dateModification = 0;
  // The call also returns the date as a number; the dialog shows only the text form.
  FGestion->GetTailleEtDate(taille, date, dateModification);
  FLabelValeurVersion->SetCaption(
      TexteVersionAProposBase(FApplication.get(), FGestion->GetVersionFichierBase(), FProduitMontre));
  FLabelValeurBase->SetCaption(FGestion->GetNomBase(false));
  FLabelValeurDate->SetCaption(date);
  // GetNomBase(true) gives the full path, where false gives the name shown above. The path's form
  // is worked out from the path itself and not assumed to be this machine's.
  const QString complet = FGestion->GetNomBase(true);
  FLabelValeurEmplacement->SetCaption(TPath::Dossier(complet, FormeCheminServeur(complet)));
  FLabelValeurTaille->SetCaption(taille);
  FPanelInfosBase->setVisible(true);
}

void TFicheAProposBase::PreparerFrames() {
  // The counts page and its tab are hidden together for this product. The counts frame is still
  // created further down, inside the hidden page.
  FTabDonnees->setVisible(FApplication->Produit() != POV_BRELCAMPRIM);
  FPageControlBase->setTabVisible(FPageControlBase->indexOf(FTabDonnees), FApplication->Produit() != POV_BRELCAMPRIM);
  IPtr<IFabriqueFramesAProposBase> fabrique;
  // With no frame factory registered, the tabs stay empty and the rest of the dialog works as
  // usual.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(fabrique)) return;
  FPanelHistorique->layout()->addWidget(fabrique->CreerFrameInformationBase(
      FPanelHistorique, FGestion.get(), STitreDernieresOperationsRealisees.Charger()));
  FPanelStructureBase->layout()->addWidget(
      fabrique->CreerFrameInfoStructureGrille(FPanelStructureBase, FGestion.get()));
  FPanelRecapitulatif->layout()->addWidget(
      fabrique->CreerFrameDonneesQuantitatives(FPanelRecapitulatif, FDonnees.get(), FApplication.get()));
}

void TFicheAProposBase::Fermer() {
  const QString texte = FMemoCommentaire->toPlainText();
  // FGestion is null if Initialiser never ran. The comment is sent before the modal result is set,
  // so an exception from the server leaves the dialog without a result.
  if (FGestion && FMemoCommentaire->isEnabled() && texte != FCommentaire) FGestion->ModifierCommentaire(texte);
  SetModalResult(kResultatOk);
}

void AfficherAProposBase(TGestionServeurAdministre* serveur, IInformationApplication* application) {
  try {
    // One try block covers the creation of the providers, the filling and the modal run, so a
    // failure before ExecuterModal means that no dialog appears.
    TFicheAProposBase fiche;
    const IPtr<IGestionAProposBaseTremline> gestion(Creer<TGestionAProposBaseAS>(serveur));
    const IPtr<IFournisseurDonneesQuantitativesBaseKel> donnees(
        Creer<TFournisseurDonneesQuantitativesBaseKelAS>(serveur));
    fiche.Initialiser(application, gestion.get(), donnees.get());
    fiche.ExecuterModal();
  } catch (const Exception&) {
    // Dropped silently.
  } catch (const std::exception&) {
  }
}

}  // namespace orvane
