/*
 * Builds the security settings page of a client-server application and keeps its widgets in step
 * with a model that holds the settings. The constructor creates bare widgets; Initialiser must
 * follow, since it creates the model that the texts, columns and handlers use. User changes go
 * from a control to the model, and the display comes back through AfficherValeurs, which refills
 * the controls, then the mode texts, then the row counts. The grids hold no data of their own:
 * columns ask the page, which finds the list's kind and queries the model. The administered-server
 * variant also subscribes that model to the server's refresh, and a factory creates such pages on
 * demand.
 */
#include "pages/ecrans/fiche_parametre_securite_client_serveur.h"

#include "application/messages/message_simple.h"
#include "console/serveurs/gestion_serveur_administre_tremline.h"
#include "foundation/base/exceptions.h"
#include "pages/publication/gestion_cache_parametres_securite.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/controls/saisie_en_place.h"
#include "ui/lists/grille/edition_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/peintres_cellules.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// Indexed by CreateCol's indexNom. The page creates columns 0 and 2, and DessinerCellule
// recognises the start column by comparing its name with "ColIP1", so a rename here must be made
// there too.
constexpr const char16_t* kNomsColonnes[] = {u"ColIP1", u"ColPrefixe", u"ColIP2"};
constexpr int32_t kLargeurColonne = 100;

// Works on a copy of the widget's font so that its family and size are kept and the weight alone
// changes.
void Gras(QWidget* w, bool gras) {
  QFont f = w->font();
  f.setBold(gras);
  w->setFont(f);
}

}  // namespace

// ---- TInfoColonneListeCommune ----

TInfoColonneListeCommune* TInfoColonneListeCommune::CreateCol(TFicheParametreSecuriteClientServeur* page,
                                                              TOvSkinListe* liste, int32_t indexNom, int32_t largeur,
                                                              const QString& hint) {
  const QString titre = indexNom == 0 ? SColonneDe.Charger() : SColonneA.Charger();
  return TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneListeCommune>(
      liste, nullptr, QString::fromUtf16(kNomsColonnes[indexNom]), titre, titre, largeur, hint, false, nullptr, page);
}

// The model numbers its text columns 0 (start) and 1 (end), whatever the grid's column number,
// hence the test on the column's name.
void TInfoColonneListeCommune::DessinerCellule(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState etat) {
  const TypeParametreSecuriteClientServeur genre = FPage->GenreDe(Liste());
  const QString texte = FPage->Modele()->TexteCellule(genre, Nom == u"ColIP1"_qs ? 0 : 1, row);
  // A text wider than its cell shows its end.
  QFont police = Peintres().PoliceCanvas();
  // The text is drawn in bold, so it has to be measured in bold; with the regular font a slightly
  // too long address would be taken as fitting.
  police.setBold(true);
  // The 4 pixels are kept back from the cell's width: in a 100 pixel cell, a text of 97 is already
  // aligned right and one of 96 still aligned left.
  const bool large = QFontMetrics(police).horizontalAdvance(texte) > rectangle.width() - 4;
  Peintres().DrawStdCell(rectangle, texte, etat, large ? kAlignementDroite : kAlignementGauche, fsBold,
                         TModeleParametreSecuriteClientServeur::CouleurGenre(genre));
}

void TInfoColonneListeCommune::DessinerCelluleCreation(int32_t, int32_t, const QRect&, TListVelmoDrawState) {}

// The page does the whole edit and sets continuerEdition; the validation key is not passed on, as
// EditerCellule keeps its own.
void TInfoColonneListeCommune::AppliquerProcedureEdition(int32_t col, int32_t row, TypeToucheDeValidation&,
                                                         bool& continuerEdition) {
  FPage->EditerCellule(Liste(), col, row, continuerEdition);
}

// ---- TFicheParametreSecuriteClientServeur ----

TFicheParametreSecuriteClientServeur::TFicheParametreSecuriteClientServeur(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire) {
  // No model exists yet at this point: Actualiser, AfficherValeurs and the column handlers may not
  // be used before Initialiser has run.
  Construire();
}

// Handlers are cut first, so that a tab or slider change during the teardown cannot call back into
// a half-destroyed page. The journal frame was given the model and the lists draw from it, so they
// are deleted explicitly here instead of being left to the parent widget, which would delete them
// after the model is gone.
TFicheParametreSecuriteClientServeur::~TFicheParametreSecuriteClientServeur() {
  FPageControl->SurChangement = nullptr;
  FTrackBar->disconnect(this);
  // The journal frame and the lists go with the widgets; the model after them.
  delete FFrameJournal;
  FFrameJournal = nullptr;
  // The loop variable is a reference to the array's slot, so the slot itself becomes null and
  // IndexListe skips it while the remaining lists go.
  for (TOvSkinListe*& liste : FListes) {
    delete liste;
    liste = nullptr;
  }
  // The model is null when the page is destroyed without Initialiser having been called.
  if (FModele) FModele->Free();
}

QSlider* TFicheParametreSecuriteClientServeur::TrackBarNiveau() const { return FTrackBar; }

// Creates the widgets without texts, values or handlers. Signals are connected later, in
// InitialiserTextes, so the ranges and default states set here reach no one.
void TFicheParametreSecuriteClientServeur::Construire() {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  FPanelTitre = new TOvPanelTitre(this);
  disposition->addWidget(FPanelTitre);
  FPageControl = new TOvPageControl(this);
  disposition->addWidget(FPageControl, 1);

  FOngletAdresses = new QWidget(FPageControl);
  auto* adresses = new QVBoxLayout(FOngletAdresses);
  // Both radio buttons share the same parent, which makes Qt treat them as mutually exclusive
  // without a button group. Giving them different parents would let both be checked.
  FRadioInterdire = new QRadioButton(FOngletAdresses);
  FRadioControler = new QRadioButton(FOngletAdresses);
  FRadioInterdire->setChecked(true);
  FLabelInfoMode = new QLabel(FOngletAdresses);
  FLabelInfoMode->setWordWrap(true);
  auto* modes = new QHBoxLayout;
  modes->addWidget(FRadioInterdire);
  modes->addWidget(FRadioControler);
  modes->addStretch();
  adresses->addLayout(modes);
  adresses->addWidget(FLabelInfoMode);

  // Records the list under its enum value as well as creating it; IndexListe later turns a grid
  // back into that value by its position in the array.
  const auto creerListe = [this](TypeListeAdressesSecurite l, QWidget* parent) {
    auto* liste = new TOvSkinListe(parent);
    FListes[l] = liste;
    return liste;
  };
  auto* controles = new QHBoxLayout;
  for (const TypeListeAdressesSecurite l : {lasPrivilegiees, lasControleesOuInterdites}) {
    auto* colonne = new QVBoxLayout;
    FLabelsListes[l] = new QLabel(FOngletAdresses);
    Gras(FLabelsListes[l], true);
    colonne->addWidget(FLabelsListes[l]);
    auto* info = new QLabel(FOngletAdresses);
    colonne->addWidget(info);
    (l == lasPrivilegiees ? FLabelInfoPrivilegiees : FLabelInfoControlees) = info;
    colonne->addWidget(creerListe(l, FOngletAdresses), 1);
    controles->addLayout(colonne, 1);
  }
  auto* applications = new QVBoxLayout;
  FCaseFiltrage = new QCheckBox(FOngletAdresses);
  applications->addWidget(FCaseFiltrage);
  FGroupeApplications = new QGroupBox(FOngletAdresses);
  auto* groupe = new QVBoxLayout(FGroupeApplications);
  FLabelInterdirePour = new QLabel(FGroupeApplications);
  // Each application list gets a panel of its own, so that InitialiserTextes can hide the list,
  // its label and its boxes together.
  for (int32_t l = kPremiereListeApplication; l < kNombreListesAdressesSecurite; ++l) {
    auto* panel = new QWidget(FGroupeApplications);
    auto* p = new QVBoxLayout(panel);
    p->setContentsMargins(0, 0, 0, 0);
    FLabelsListes[l] = new QLabel(panel);
    p->addWidget(FLabelsListes[l]);
    p->addWidget(creerListe(static_cast<TypeListeAdressesSecurite>(l), panel), 1);
    if (l == lasServeur) {
      p->addWidget(FLabelInterdirePour);
      // Boxes 0 to 3 belong to the lasServeur list. This numbering must match CasesInterdiction(),
      // which supplies the captions, and the index given to the model's SetCaseInterdiction.
      for (int32_t c = 0; c < 4; ++c) p->addWidget(FCases[static_cast<size_t>(c)] = new QCheckBox(panel));
    } else {
      // The other application lists have one box each, numbered on from 4: lasServeurHttp gives 4
      // + 0 = 4, the list after it 4 + 1 = 5. This relies on the enum values being consecutive
      // from lasServeurHttp.
      const int32_t c = 4 + (l - lasServeurHttp);
      p->addWidget(FCases[static_cast<size_t>(c)] = new QCheckBox(panel));
    }
    FPanelsApplications[static_cast<size_t>(l - kPremiereListeApplication)] = panel;
    groupe->addWidget(panel, 1);
  }
  applications->addWidget(FGroupeApplications, 1);
  controles->addLayout(applications, 1);
  adresses->addLayout(controles, 1);

  FGroupeNiveau = new QGroupBox(FOngletAdresses);
  auto* niveau = new QVBoxLayout(FGroupeNiveau);
  FTrackBar = new TOvTrackBar(FGroupeNiveau);
  FTrackBar->SetMin(kNiveauSecuriteMin);
  FTrackBar->SetMax(kNiveauSecuriteMax);
  FTrackBar->setPageStep(1);
  niveau->addWidget(FTrackBar);
  auto* libelles = new QHBoxLayout;
  for (QLabel*& label : FLabelsNiveaux) {
    label = new QLabel(FGroupeNiveau);
    libelles->addWidget(label);
  }
  niveau->addLayout(libelles);
  FLabelTitreNiveau = new QLabel(FGroupeNiveau);
  Gras(FLabelTitreNiveau, true);
  niveau->addWidget(FLabelTitreNiveau);
  for (QLabel*& label : FLabelsDescriptions) {
    label = new QLabel(FGroupeNiveau);
    niveau->addWidget(label);
  }
  adresses->addWidget(FGroupeNiveau);
  Gras(FRadioInterdire, true);
  Gras(FRadioControler, true);
  Gras(FCaseFiltrage, true);

  FOngletConnexions = new QWidget(FPageControl);
  auto* connexions = new QVBoxLayout(FOngletConnexions);
  FPanelVoirConnexions = new QWidget(FOngletConnexions);
  // A layout constructed with a widget installs itself on it; Initialiser gets it back through
  // layout() to insert the control panel, and the journal panel works the same way.
  new QVBoxLayout(FPanelVoirConnexions);
  connexions->addWidget(FPanelVoirConnexions);
  FOngletJournal = new QWidget(FPageControl);
  auto* journal = new QVBoxLayout(FOngletJournal);
  FPanelJournal = new QWidget(FOngletJournal);
  new QVBoxLayout(FPanelJournal);
  journal->addWidget(FPanelJournal);
  // The order of these three calls fixes the tab indexes 0, 1 and 2 that InitialiserTextes uses to
  // set the captions.
  FPageControl->addTab(FOngletAdresses, QString());
  FPageControl->addTab(FOngletConnexions, QString());
  FPageControl->addTab(FOngletJournal, QString());
}

void TFicheParametreSecuriteClientServeur::Initialiser(TGestionCacheParametresSecurite* cache,
                                                       IInformationApplication* informationApplication,
                                                       IInterface* identite1, IInterface* identite2,
                                                       uint32_t ensembleApplications, const QString& identifiantAide) {
  // The page owns this model through a raw pointer and releases it with Free in the destructor. It
  // has to exist before the journal frame and InitialiserTextes, which both receive or read it.
  FModele = Creer<TModeleParametreSecuriteClientServeur>(cache, ensembleApplications, informationApplication);
  FModele->SetEstEnSaisie([] { return TSingletonGestionSaisies::EstEnSaisie(); });
  // The way back from the model to the screen: the radio buttons and the filtering box only tell
  // the model of a click, and this callback redraws the whole state from the model's values.
  FModele->SetSurMode([this] { AfficherValeurs(); });

  FPanneauControle = new TFrameCP_PanneauControleSecuriteClientServeur(FPanelVoirConnexions);
  FPanelVoirConnexions->layout()->setContentsMargins(0, 0, 0, 0);
  FPanelVoirConnexions->layout()->addWidget(FPanneauControle);
  FPanneauControle->SurRafraichir = [this](QObject*) { PanneauControleSurRafraichir(); };
  FPanneauControle->SurViderListeIPSuspendues = [this](QObject*) { PanneauControleSurViderListeIPSuspendues(); };

  FFrameJournal = new TFrameJournalDesEvenements(FPanelJournal);
  FPanelJournal->layout()->addWidget(FFrameJournal);
  FFrameJournal->Initialiser(FModele, {QString::fromUtf16(kCategorieJournalSecurite)}, {}, informationApplication,
                             identite1, identite2);
  InitialiserTextes(identifiantAide);
}

// Goes beyond the texts: it also sets the visibility of the application lists, creates the
// columns, connects the controls, and does the first load and display. The order matters, because
// the handlers need the model and the display needs the columns' lists.
void TFicheParametreSecuriteClientServeur::InitialiserTextes(const QString& identifiantAide) {
  FPanelTitre->SetCaption(u' ' + STitreParametresSecurite.Charger());
  FPageControl->setTabText(0, SOngletGestionAdresses.Charger());
  FPageControl->setTabText(1, SOngletVoirConnexions.Charger());
  FPageControl->setTabText(2, SOngletJournalSecurite.Charger());
  FRadioInterdire->setText(SInterdireParDefaut.Charger());
  FRadioControler->setText(SControlerParDefaut.Charger());
  FLabelInfoPrivilegiees->setText(SInfoPrivilegiees.Charger());
  FCaseFiltrage->setText(SFiltrageApplications.Charger());
  FGroupeNiveau->setTitle(SNiveauControle.Charger());
  FLabelInterdirePour->setText(SInterdireCesAdressesPour.Charger() + u" :"_qs);
  for (int32_t c = 0; c < kNombreCasesInterdiction; ++c)
    FCases[static_cast<size_t>(c)]->setText(CasesInterdiction()[static_cast<size_t>(c)].Libelle->Charger());
  // Listed in level order, so entry n is the caption of level n + 1: index 0 is level 1.
  const TexteRessource* niveaux[] = {&SNiveauDesactive, &SNiveauFaible, &SNiveauMoyen, &SNiveauEleve};
  for (size_t n = 0; n < FLabelsNiveaux.size(); ++n) FLabelsNiveaux[n]->setText(niveaux[n]->Charger());
  for (int32_t l = kPremiereListeApplication; l < kNombreListesAdressesSecurite; ++l) {
    const auto liste = static_cast<TypeListeAdressesSecurite>(l);
    FLabelsListes[l]->setText(FModele->LibelleListe(liste));
    PanelApplication(liste)->setVisible(FModele->ListeVisible(liste));
  }
  FGroupeApplications->setVisible(FModele->ApplicationsVisibles());
  FCaseFiltrage->setVisible(FModele->ApplicationsVisibles());
  // A provisional display, with the third label in bold, until AfficherValeurs shows the loaded
  // level below.
  AfficherNiveau(3);
  InitialiserColonnes();

  // The controls' changes reach the model, which saves.
  connect(FTrackBar, &QSlider::valueChanged, this, [this] { ChangerLeNiveauDeSecurite(); });
  connect(FRadioInterdire, &QRadioButton::clicked, this, [this] { FModele->SetControlerParDefaut(false); });
  connect(FRadioControler, &QRadioButton::clicked, this, [this] { FModele->SetControlerParDefaut(true); });
  connect(FCaseFiltrage, &QCheckBox::clicked, this, [this](bool coche) { FModele->SetFiltrageApplications(coche); });
  for (int32_t c = 0; c < kNombreCasesInterdiction; ++c)
    connect(FCases[static_cast<size_t>(c)], &QCheckBox::clicked, this,
            [this, c](bool coche) { FModele->SetCaseInterdiction(c, coche); });
  FPageControl->SurChangement = [this](int32_t index) { ChangerOnglet(index); };

  FModele->ChargerParametres();
  AfficherValeurs();
  // Installed after the load and the first display, so that a modification signalled during either
  // of them does not start a save of values just read.
  FModele->SetSurModification([this] { FModele->SurModificationDonnees(); });
  FPageControl->setCurrentWidget(FOngletAdresses);
  Actualiser();
  FPanelTitre->SetIdentifiantAide(identifiantAide);
}

void TFicheParametreSecuriteClientServeur::InitialiserColonnes() {
  for (TOvSkinListe* liste : FListes) {
    liste->SetVelmoOptions(AvecCreation | AvecSuppression | AvecModification);
    // The title row and the creation row.
    liste->SetFixedRows(2);
    liste->SetLibelleCreationLong(u"< "_qs + SNouvelleAdresse.Charger() + u" >"_qs);
    // Name indexes 0 and 2 give "ColIP1" and "ColIP2"; they are indexes into the names table, not
    // column positions in the grid.
    TInfoColonneListeCommune::CreateCol(this, liste, 0, kLargeurColonne, SAideColonneDebut.Charger());
    TInfoColonneListeCommune::CreateCol(this, liste, 2, kLargeurColonne, SAideColonneFin.Charger());
    // No fixed column: a click on a row's start address selects the row, on the creation row starts the entry.
    liste->SetFixedCols(0);
    // The selection is a line number, whereas the model works with grid rows, hence the conversion
    // by RowDeLigne. With no positive line number nothing is deleted.
    liste->SurSuppression = [this, liste](QObject*) {
      const int32_t ligne = liste->GetLigneSelectionnee(1);
      if (ligne > 0) FModele->Supprimer(GenreDe(liste->Liste()), liste->Vue().RowDeLigne(ligne));
    };
    // The creation row's entry keeps the grid's order; elsewhere Return and
    // the arrows move along the row.
    liste->SurContinuerEdition = [](TOrvaneListe* grille, const TListCoord& cellule, TypeToucheDeValidation touche,
                                    TListCoord& decalage) {
      if (EditionDe(*grille).SaisieCreationEnCours()) {
        EditionDe(*grille).ContinuerEditionParDefaut(cellule, touche, decalage);
        return;
      }
      // The first value is the column step: +1 for Return and the right arrow, -1 for the left
      // arrow, 0 for other keys. The second stays 0, so the edit does not leave its row.
      decalage = {touche == tvRetour || touche == tvFlecheDroite ? 1 : touche == tvFlecheGauche ? -1 : 0, 0};
    };
    // Rows 0 and 1 are the title and creation rows and give an empty text; dragging has a caption
    // from row 2 on, the first data row.
    liste->OnDragTitle = [this, liste](QObject*, int32_t, int32_t row) {
      return row >= liste->FixedRows() ? FModele->TexteFantome(GenreDe(liste->Liste()), row) : QString();
    };
  }
}

// The grid must belong to one of the page's lists. For an unknown one the result is the size of
// FListes, one past the last valid index, and the callers use the result without testing it.
int32_t TFicheParametreSecuriteClientServeur::IndexListe(const TOrvaneListe* listeParam) const {
  const auto liste = std::find_if(FListes.begin(), FListes.end(),
                                  [listeParam](const TOvSkinListe* l) { return l && l->Liste() == listeParam; });
  return static_cast<int32_t>(liste - FListes.begin());
}

// The kind is asked of the model at each call rather than stored with the list, so drawing,
// editing and deleting follow the model's current answer.
TypeParametreSecuriteClientServeur TFicheParametreSecuriteClientServeur::GenreDe(const TOrvaneListe* liste) const {
  return FModele->GenreListe(static_cast<TypeListeAdressesSecurite>(IndexListe(liste)));
}

// Runs the entry of one cell from start to end. The model supplies the initial text and its
// maximum length, the in-place editor changes the text, and the model then validates it. The
// creation caption is set again after each stage, because the model's creation text may differ
// while an entry is in progress.
void TFicheParametreSecuriteClientServeur::EditerCellule(TOrvaneListe* liste, int32_t colonne, int32_t row,
                                                         bool& continuer) {
  // Set before anything else so that the early return of a cancelled entry also ends the chained
  // edit.
  continuer = false;
  const TypeParametreSecuriteClientServeur genre = GenreDe(liste);
  TOvSkinListe* panneau = FListes[static_cast<size_t>(IndexListe(liste))];
  QString texte;
  int32_t longueur = 0;
  FModele->DebuterEdition(genre, colonne, row, texte, longueur);
  panneau->SetLibelleCreationLong(FModele->TexteCreation(genre));
  panneau->Invalidate();
  TypeToucheDeValidation touche = tvAucune;
  // A false result means the input was not validated: the model is told to drop the entry, and the
  // caption goes back to the one outside an edit.
  if (!SaisirTexteDansListe(&SaisieDe(*liste), colonne, row, longueur, true, false, ValidationSaisieEnchainee, touche,
                            texte)) {
    FModele->AbandonnerEdition();
    panneau->SetLibelleCreationLong(FModele->TexteCreation(genre));
    panneau->Invalidate();
    return;
  }
  const auto resultat = FModele->ValiderEdition(genre, colonne, texte);
  if (resultat == TModeleParametreSecuriteClientServeur::reEnregistree) {
    // The row count has to be updated before the selection, otherwise the row of a newly added
    // address may not exist in the grid yet. The model's current row is then converted to a line
    // number, the reverse of what deletion does.
    AjusterNombreLignes();
    panneau->ViderSelection();
    panneau->SelectionnerLigne(TVueGrille(*liste).LigneDeRow(FModele->LigneCourante()));
  }
  panneau->SetLibelleCreationLong(FModele->TexteCreation(genre));
  panneau->Invalidate();
  // Lets the model chain the cells: if it still has an entry open after this cell, the grid goes
  // on to the next one.
  continuer = FModele->EditionEnCours();
}

void TFicheParametreSecuriteClientServeur::AfficherValeurs() {
  {
    // Without the blocker, SetPosition would emit valueChanged and send the level just read back
    // to the model as if the user had chosen it. The level's texts are therefore refreshed by the
    // explicit call that follows.
    const QSignalBlocker bloqueur(FTrackBar);
    FTrackBar->SetPosition(FModele->Niveau());
  }
  AfficherNiveau(FModele->Niveau());
  for (int32_t c = 0; c < kNombreCasesInterdiction; ++c)
    FCases[static_cast<size_t>(c)]->setChecked(FModele->CaseInterdiction(c));
  FCaseFiltrage->setChecked(FModele->FiltrageApplications());
  // Qt refuses to uncheck the checked button of an exclusive pair, so both calls are needed. Going
  // back to "interdire", setChecked(false) here has no effect, and it is the next line, checking
  // the other button, that unchecks this one.
  FRadioControler->setChecked(FModele->ControlerParDefaut());
  FRadioInterdire->setChecked(!FModele->ControlerParDefaut());
  ActualiserMode();
}

// Reads the filtering box and the radio button, not the model, so the controls must already show
// the current values; AfficherValeurs calls it last for that reason.
void TFicheParametreSecuriteClientServeur::ActualiserMode() {
  const bool filtrage = FCaseFiltrage->isChecked();
  // The loop starts at the first application list: the two general lists stay usable whatever the
  // filtering.
  for (int32_t l = kPremiereListeApplication; l < kNombreListesAdressesSecurite; ++l) {
    FListes[l]->setEnabled(filtrage);
    FLabelsListes[l]->setEnabled(filtrage);
  }
  for (QCheckBox* c : FCases) c->setEnabled(filtrage);
  FLabelInterdirePour->setEnabled(filtrage);
  const bool interdire = FRadioInterdire->isChecked();
  FLabelInfoMode->setText(interdire ? SInfoModeInterdire.Charger() : SInfoModeControler.Charger());
  FLabelsListes[lasPrivilegiees]->setText(FModele->LibelleListe(lasPrivilegiees));
  FLabelsListes[lasControleesOuInterdites]->setText(FModele->LibelleListe(lasControleesOuInterdites));
  // The second list holds the exceptions to the default rule: when addresses are forbidden by
  // default its note is the one on controlled addresses, otherwise the one on forbidden addresses.
  FLabelInfoControlees->setText(interdire ? SInfoControlees.Charger() : SInfoInterdites.Charger());
  AjusterNombreLignes();
}

void TFicheParametreSecuriteClientServeur::AjusterNombreLignes() {
  // An entry in progress is ended first, since the row it refers to may move or disappear when the
  // counts change.
  FModele->TerminerEdition();
  for (TOvSkinListe* liste : FListes) {
    const TypeParametreSecuriteClientServeur genre = GenreDe(liste->Liste());
    // The model's count includes the title and creation rows, while the list expects data lines
    // alone: a count of 5 with 2 fixed rows gives 3 lines, and a count of 2 an empty list.
    liste->SetNombreLignes(FModele->NombreLignes(genre) - liste->FixedRows());
    liste->SetLibelleCreationLong(FModele->TexteCreation(genre));
    liste->Invalidate();
  }
}

// Level numbers start at 1 and label indexes at 0, so level 3 puts label 2 in bold. The first
// label is red at level 1 and black at the others. A level out of range leaves no label in bold
// and keeps the previous title and descriptions.
void TFicheParametreSecuriteClientServeur::AfficherNiveau(int32_t niveau) {
  for (QLabel* label : FLabelsNiveaux) Gras(label, false);
  FLabelsNiveaux[0]->setStyleSheet(niveau == 1 ? u"color: #FF0000"_qs : u"color: #000000"_qs);
  if (niveau < kNiveauSecuriteMin || niveau > kNiveauSecuriteMax) return;
  const TypeDescriptionNiveauSecurite d = DescriptionNiveauSecurite(niveau);
  FLabelTitreNiveau->setText(d.Titre);
  for (size_t i = 0; i < FLabelsDescriptions.size(); ++i) FLabelsDescriptions[i]->setText(d.Descriptions[i]);
  Gras(FLabelsNiveaux[static_cast<size_t>(niveau - 1)], true);
}

// Reached through valueChanged, thus not when AfficherValeurs moves the slider with its signals
// blocked.
void TFicheParametreSecuriteClientServeur::ChangerLeNiveauDeSecurite() {
  AfficherNiveau(FTrackBar->Position());
  FModele->ChangerLeNiveauDeSecurite(FTrackBar->Position());
}

// The help button and the level group are shown with the address tab alone. The button may be
// absent, hence the test on the pointer.
void TFicheParametreSecuriteClientServeur::ChangerOnglet(int32_t index) {
  const bool adresses = FPageControl->widget(index) == FOngletAdresses;
  if (TOvBoutonTitre* aide = FPanelTitre->BoutonAideControle()) aide->setVisible(adresses);
  FGroupeNiveau->setVisible(adresses);
  if (FPageControl->widget(index) == FOngletConnexions) ActualiserPanneauControle();
  FPanelTitre->update();
}

// Reloads the entries but leaves the panel's level as it was; ActualiserPanneauControle sets both.
void TFicheParametreSecuriteClientServeur::PanneauControleSurRafraichir() {
  FPanneauControle->ChargerDepuisCache(FModele->Cache());
}

void TFicheParametreSecuriteClientServeur::PanneauControleSurViderListeIPSuspendues() {
  TGestionCacheParametresSecurite* cache = FModele->Cache();
  // With no cache there is no server list to clear, and the request is ignored.
  if (!cache) return;
  cache->EffacerListeNoire();
  // A refresh that fails is reported in a message, so the exception does not escape into the
  // control panel's event.
  try {
    cache->Actualiser();
  } catch (const Exception& e) {
    AfficherMessage(e.Message());
  }
}

void TFicheParametreSecuriteClientServeur::ActualiserPanneauControle() {
  // The level comes from the slider, so the panel shows what the address tab currently displays.
  FPanneauControle->SetNiveau(FTrackBar->Position());
  FPanneauControle->ChargerDepuisCache(FModele->Cache());
}

// ---- TFicheParametreSecuriteClientServeurAS ----

TFicheParametreSecuriteClientServeurAS::TFicheParametreSecuriteClientServeurAS(
    QWidget* proprietaire, TGestionServeurAdministre* entite, IInterface* identite1, IInterface* identite2,
    uint32_t ensembleApplications, const QString& identifiantAide)
    : TFicheParametreSecuriteClientServeur(proprietaire), FEntite(entite) {
  Initialiser(entite->GetObjet<TGestionCacheParametresSecurite>(), entite->InformationApplication(), identite1,
              identite2, ensembleApplications, identifiantAide);
  // The model, not the page, is subscribed, and it does not exist before Initialiser. The
  // destructor must pass the same model and the same false to undo this subscription.
  FEntite->AbonnerActualisation(Modele(), false);
}

// Runs before the base destructor, which frees the model: the server is thus rid of its reference
// while the model is still alive.
TFicheParametreSecuriteClientServeurAS::~TFicheParametreSecuriteClientServeurAS() {
  FEntite->DesabonnerActualisation(Modele(), false);
}

// ---- TInstanciateurFrameParametreSecuriteClientServeurAS ----

TInstanciateurFrameParametreSecuriteClientServeurAS::TInstanciateurFrameParametreSecuriteClientServeurAS(
    TGestionServeurAdministre* serveur, IInterface* identite1, IInterface* identite2, uint32_t ensembleApplications,
    const QString& identifiantAide)
    : TInstanciateurFrameAS(serveur),
      FIdentite1(identite1),
      FIdentite2(identite2),
      FEnsembleApplications(ensembleApplications),
      FIdentifiantAide(identifiantAide) {}

// Returns a new page at each call, with proprietaire as its parent widget. The factory keeps its
// own references to the two identities, so they are still valid however late the page is
// requested.
QWidget* TInstanciateurFrameParametreSecuriteClientServeurAS::CreerFrame(QWidget* proprietaire) {
  return new TFicheParametreSecuriteClientServeurAS(proprietaire, EntiteEn<TGestionServeurAdministre>(),
                                                    FIdentite1.get(), FIdentite2.get(), FEnsembleApplications,
                                                    FIdentifiantAide);
}

// The page gets its cache from the server with GetObjet, so the cache's place is installed along
// with the page's.
void InstallerEcransParametresSecurite() {
  InstallerCacheParametresSecurite();
  // The function is stored and run later with a server's model: the sessions, the waiting object
  // and the options are read at that moment, not during the installation.
  InstallerCreationInstanciateurPage(pstParametresSecurite, [](TGestionServeurAdministreServeurTremline* modele) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameParametreSecuriteClientServeurAS>(
        modele, modele->SessionsClientsHttp(), modele->AttentePages(),
        static_cast<uint32_t>(modele->OptionsPageSecurite()), QString::fromUtf16(kAideParametresSecurite)));
  });
}

}  // namespace orvane
