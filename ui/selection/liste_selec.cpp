/*
 * Drives a grid that shows a content object's lines and lets the user tick, select, edit and
 * validate them. SetContenu and SetContenuSimple both set the options, install the content,
 * rebuild and bind the columns, and end in InitialiserAffichage; the order matters, because each
 * step reads what the previous ones stored. The user's ticks and unticks live in two sets laid
 * over the initial states recorded from the content, and without check boxes the ticked set is the
 * selection itself. Changes go through SignalerChangementCoches, which lets the content amend the
 * marks and then informs the container. Lines count from 0 here but from 1 in the grid's
 * selection.
 */
#include "ui/selection/liste_selec.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "tables/index_xi.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/controles_dessines.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/document_html.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/panneau/info_colonne_client_graphique.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/vue_grille.h"
#include "ui/selection/info_colonne_liste_selec.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>
#include <span>

namespace orvane {

// The list as an interface, for the container and the content.
class TListeSelec::TInterface : public TObjetInterfacable, public IListeSelec {
 public:
  // The list creates this object in its constructor and passes itself; each call below is
  // forwarded to it.
  explicit TInterface(TListeSelec* liste) : TObjetInterfacable(true), FListe(liste) {}
  std::vector<int32_t> GetLignesCochees() override { return FListe->GetLignesCochees(); }
  void SetLignesCochees(const std::vector<int32_t>& lignes) override { FListe->SetLignesCochees(lignes); }
  std::vector<int32_t> GetLignesSelectionnees() override { return FListe->GetLignesSelectionnees(); }
  bool AuMoinsUneLigneCochee() override { return FListe->AuMoinsUneLigneCochee(); }
  std::vector<int32_t> GetLignesSelectionnables() override { return FListe->GetLignesSelectionnables(); }
  TypeEnsemble<int32_t> GetLignesCocheesParUtilisateur() override { return FListe->CochesUtilisateur(); }
  TypeEnsemble<int32_t> GetLignesDecocheesParUtilisateur() override { return FListe->DecochesUtilisateur(); }
  TypeListe<TypeCoordListeSelec> GetCellulesSelectionnees() override { return FListe->CellulesSelectionnees(); }
  void SelectionnerLignes(const std::vector<int32_t>& lignes) override { FListe->SelectionnerLignes(lignes); }
  bool EstValidable() override { return FListe->EstValidable(); }
  TListeSelec* GetListeSelec() override { return FListe; }

 protected:
  // IListeSelec is answered first, and other identifiers fall through to the base class.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IListeSelec>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Not owned. The interface must not be called once the list is destroyed, since nothing here
  // resets the pointer.
  TListeSelec* FListe;
};

namespace {

// This width and the panel height below are unscaled; they pass through MettreAEchelle where they
// are used.
constexpr int32_t kLargeurColonneCoche = 18;
constexpr int32_t kHauteurPanelTri = 21;
// The debug button's glyph.
constexpr uint32_t kGlypheTableAff = 61832;

}  // namespace

// Drops the grid's columns and creates them again from the content's titles and the current
// widths. FColonnes entries that are not displayed are created too, but hidden, so that lookups by
// NomColonne still find them.
void TListeSelec::ReconstruireColonnes() {
  TColonnesGrille& grille = FListe->Colonnes();
  FListe->SupprimerColonnes();
  const auto creer = [&](int32_t colonne, bool visible) {
    // Line -1 asks the content for the title row's text; without a content the title stays empty.
    const QString titre = FContenu ? FContenu->GetTitre(this, colonne, -1) : QString();
    const bool editable =
        std::find(FColonnesEditables.begin(), FColonnesEditables.end(), colonne) != FColonnesEditables.end();
    // Widths can be stored as negative numbers, as the constructor does, so the sign is dropped
    // before the grid gets the size.
    TInfoColonneListeSelec* c = TInfoColonneListeSelec::Create(this, NomColonne(colonne), colonne,
                                                               std::abs(LargeurCourante(colonne)), QString(), editable);
    c->SetTitres(titre, titre);
    if (!visible) grille.SetColonneVisible(NomColonne(colonne), false);
  };
  // The shown columns in display order, then the others hidden.
  for (const int32_t c : FColonnesAffichees) creer(c, !FColonnesMasquees.Contains(c));
  for (const int32_t c : FColonnes)
    if (std::find(FColonnesAffichees.begin(), FColonnesAffichees.end(), c) == FColonnesAffichees.end()) creer(c, false);
}

TListeSelec::TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur)
    : TListeSelec(proprietaire, conteneur, false) {}

// Builds the variant with both scroll bars, no CSV button and a limit of 25 in
// FNombreLignesMaxHauteur; the public constructor passes false and gets the other settings.
TListeSelec* TListeSelec::CreateBase(QWidget* proprietaire, IContainerListeSelec* conteneur) {
  return new TListeSelec(proprietaire, conteneur, true);
}

TListeSelec::TListeSelec(QWidget* proprietaire, IContainerListeSelec* conteneur, bool base)
    : TOvSkinFrame(proprietaire),
      FPanelTri(new TOvSkinPanel(this)),
      FLabelPar(new TOvLabel(FPanelTri)),
      FComboBoxTri(new TOvComboBox(FPanelTri)),
      FListe(new TOvSkinListe(this)),
      FMinuterieDefilement(new QTimer(this)),
      FConteneur(conteneur) {
  // Created before the events are connected, because SignalerChangementCoches and Valider hand
  // this interface to the container.
  FInterface = Creer<TInterface>(this);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->setSpacing(0);
  FPanelTri->setObjectName(u"PanelTri"_qs);
  FPanelTri->setFixedHeight(MettreAEchelle(kHauteurPanelTri));
  FPanelTri->hide();
  FLabelPar->setObjectName(u"LabelPar"_qs);
  FLabelPar->move(0, MettreAEchelle(3));
  FComboBoxTri->setObjectName(u"ComboBoxTri"_qs);
  SetLibelleRegroupement(SLibelleRegrouperPar.Charger());
  connect(FComboBoxTri, &QComboBox::currentIndexChanged, this, [this] { ComboBoxTriChange(); });
  disposition->addWidget(FPanelTri);
  disposition->addWidget(FListe);
  FListe->setObjectName(u"ListeChoix"_qs);
  FListe->SetShowHintTitre(true);
  FListe->SetOptions(FListe->Options() | goColSizing);
  FMinuterieDefilement->setSingleShot(true);
  FListe->SetLibelleCreationCourt(SLibelleNouveau.Charger());
  FListe->SetLibelleCreationLong(SLibelleNouveau.Charger());
  // The grid calls back whenever it shows its information, so captions are recomputed from their
  // providers and not stored once.
  FListe->SurAfficherInfos = [this](QObject*) { AppliquerLibelles(); };
  ConnecterEvenements();
  FListe->OnBoutonCSVClick = [this](QObject*) { QApplication::clipboard()->setText(TexteCSV()); };
  FListe->OnBoutonCleClick = [this](QObject*) { PersonnaliserColonnes(); };
  FMenu = new QMenu(this);
  FListe->SetPopupMenu(FMenu);
  // ProcMenuContextuel (SetPopupMenuProc) is called before the menu opens.
  connect(FMenu, &QMenu::aboutToShow, this, [this] {
    // The handler is tested at each opening, so it can be set, replaced or cleared at any time
    // after construction. It receives the selection as it stands at that moment.
    if (ProcMenuContextuel) ProcMenuContextuel(FMenu, this, GetLignesSelectionnees());
  });
  AppliquerLignesFixes();
  FListe->SetNombreLignes(0);
  resize(251, 304);
  // One column, as wide as the grid's inside.
  DefinirColonnes({0}, {-std::max(FLargeurColonneMin, FListe->width() - LargeurHorsColonnes())});
  if (base) {
    FListe->SetAvecBoutonExportCSV(false);
    FListe->SetScrollBars(ssBoth);
    FNombreLignesMaxHauteur = 25;
  } else {
    FNombreLignesMaxHauteur = INT32_MAX;
    setMinimumWidth(0);
    FListe->SetAvecBoutonExportCSV(true);
    FListe->SetScrollBars(ssVertical);
  }
}

// The columns are saved first, while the grid is still bound. The filter and handlers are then
// removed because Qt deletes child widgets in the QObject destructor, after this class's members
// are gone; a callback fired at that point would use a dead list.
TListeSelec::~TListeSelec() {
  SauverColonnes();
  FListe->Vue().Widget()->removeEventFilter(this);
  FMinuterieDefilement->disconnect(this);
  FListe->SurSelection = nullptr;
  FListe->SurRequeteSelection = nullptr;
  FListe->SurAfficherInfos = nullptr;
  FListe->SetInterfaceur(nullptr);
}

// setParent hides a widget, so show is needed afterwards, and the position is set after the change
// because it is relative to the new parent.
void TListeSelec::PlacerDansPanneau(QWidget* panneau, const QPoint& position) {
  setParent(panneau);
  move(position);
  show();
}

// Keeps both lists for later use and switches on the columns already in the grid. Nothing is
// switched off here, and a name the grid does not know is skipped; ReconstruireColonnes consults
// the editable list when it creates columns.
void TListeSelec::DefinirColonnesEditables(const std::vector<int32_t>& editables,
                                           const std::vector<int32_t>& ordreNouveau) {
  FColonnesEditables = editables;
  FColonnesCreation = ordreNouveau;
  // The columns of either list are editable.
  const TVueGrille grille = FListe->Vue();
  for (const std::vector<int32_t>* liste : {&editables, &ordreNouveau})
    for (const int32_t c : *liste)
      if (TAbstractInfoColonne* info = grille.GetColonneParNom(NomColonne(c))) info->SetEditable(true);
}

void TListeSelec::SetAvecBoutonExportCSV(bool avec) { FListe->SetAvecBoutonExportCSV(avec); }

// Must run before the content is filled, as the rest of the class reads FOptions and
// FSelectionDistincte to decide what a selection is.
void TListeSelec::DefinirOptions(TypeOptionsListeSelec options) {
  FOptions = options;
  const TypeOptionsListeSelec actions = OptionSelec(cSelecEditableDoubleClic) | OptionSelec(cSelecEditableCrayon) |
                                        OptionSelec(cSelecSupprPoubelle) | OptionSelec(cSelecSupprAvecInfoFantome) |
                                        OptionSelec(cSelecSupprSansInfoFantome) | OptionSelec(cSelecLectureSeule) |
                                        OptionSelec(cSelecAvecBoutonsFleches);
  FSelectionDistincte = AOption(cSelecAvecCheck) && (FOptions & actions) != 0;
  // Ticking alone makes the choice.
  if (AOption(cSelecAvecCheck) && !FSelectionDistincte)
    FOptions = (FOptions | OptionSelec(cSelecSansColorierSelection)) & ~OptionSelec(cSelecAvecMultiSelection);
  FOptionsDefinies = true;
}

// Binds the grid to the content's interface after the columns have been rebuilt. The click zones
// go first because they are keyed by grid position, and those positions may now belong to other
// cells.
void TListeSelec::LierGrille() {
  FZonesClic.clear();
  FListe->SetInterfaceur(FContenu ? FContenu->GetInterfaceur() : nullptr);
  AppliquerLignesFixes();
  for (const int32_t c : FColonnesMasquees) FListe->SetColonneVisible(NomColonne(c), false);
}

// Returns false when the content gives up filling; the new content is then already installed but
// InitialiserAffichage has not run. A null content is accepted and shows an empty list.
bool TListeSelec::SetContenu(TContenuSelec* contenu, TypeOptionsListeSelec options) {
  DefinirOptions(options);
  if (FContenu) {
    // Done while FContenu is still the old content, before its columns are replaced.
    SauverColonnes();
    // Setting the same content again keeps its label providers and the captions in use.
    if (FContenu != contenu) {
      // The old content forgotten: its labels and providers go with it.
      FListe->LibelleExtraction().SetAutomatique(true);
      FListe->LibelleSelection().SetAutomatique(true);
      FContenu->ProcTexteReference = nullptr;
      FContenu->ProcLibelleSelection = nullptr;
      FContenu->ProcLibelleExtraction = nullptr;
    }
  }
  FContenu = contenu;
  ReconstruireColonnes();
  LierGrille();
  if (!FContenu) {
    FNbLignes = 0;
    OublierClesRecherche();
    FCochesUtilisateur.Clear();
    FDecochesUtilisateur.Clear();
    InitialiserAffichage();
    return true;
  }
  FContenu->Attacher(this);
  // Told before the fill so that the content knows the sort columns when it builds its lines. The
  // list argument is null here; InitialiserAffichage repeats the call with the list.
  if (FColonneTri1 >= 0) FContenu->SurChangementColonnesTri(nullptr, FColonneTri1, FColonneTri2);
  if (!RemplirAvec({}, {}, false)) return false;
  InitialiserAffichage();
  return true;
}

// Lets the content fill itself from copies of the marks and the line count, which it may amend.
// Remplir returns true to give up, and in that case the count and marks held by the list are left
// unchanged. FContenu must not be null; both callers test it first.
bool TListeSelec::RemplirAvec(std::vector<int32_t> coches, std::vector<int32_t> decoches, bool conserverSelection) {
  int32_t nombre = FNbLignes;
  if (FContenu->Remplir(this, coches, decoches, nombre, conserverSelection)) return false;
  FNbLignes = std::max(0, nombre);
  OublierClesRecherche();
  FCochesUtilisateur.Assign(std::span<const int32_t>(coches));
  FDecochesUtilisateur.Assign(std::span<const int32_t>(decoches));
  return true;
}

// Installs a content whose line count is given by the caller, so Remplir is not called. Check
// boxes and multiple selection are removed from the options, which makes FCochesUtilisateur hold
// the chosen line, or nothing when ligneChoisie is negative.
void TListeSelec::SetContenuSimple(TContenuSelecSimple* contenu, int32_t nbLignes, int32_t ligneChoisie,
                                   TypeOptionsListeSelec options, int32_t largeur) {
  if (FContenu) SauverColonnes();
  DefinirOptions(options & ~(OptionSelec(cSelecAvecMultiSelection) | OptionSelec(cSelecAvecCheck)));
  FNbLignes = std::max(0, nbLignes);
  OublierClesRecherche();
  if (contenu) contenu->SetNombreLignes(FNbLignes);
  FCochesUtilisateur.Clear();
  if (ligneChoisie >= 0) FCochesUtilisateur.Add(ligneChoisie);
  FDecochesUtilisateur.Clear();
  FContenu = contenu;
  // The width is given in screen pixels and brought back to the unscaled unit: 320 with 20 outside
  // the columns gives 300 at a scale of 1, and 150 at a scale of 2. The inner max keeps the
  // divisor at 1 or more.
  if (largeur > 0 && FColonnes.size() <= 1) {
    // Declared at 96 DPI.
    DefinirColonnes({0}, {-std::max(1, (largeur - LargeurHorsColonnes()) / std::max(1, MettreAEchelle(1)))});
  }
  ReconstruireColonnes();
  LierGrille();
  if (FContenu) FContenu->Attacher(this);
  // The chosen line becomes the grid's selection as the display is built.
  InitialiserAffichage();
}

// Gives the content back to the caller and cuts its callbacks into this list, so that later
// changes or its destruction no longer reach the grid. The line count and the marks stay as they
// were.
TContenuSelec* TListeSelec::DetacherContenu() {
  TContenuSelec* contenu = FContenu;
  if (contenu)
    if (IInterfaceurListe* interfaceur = contenu->GetInterfaceur()) {
      interfaceur->SetSurModification(nullptr);
      interfaceur->SetSurDestruction(nullptr);
    }
  FListe->SetInterfaceur(nullptr);
  FContenu = nullptr;
  return contenu;
}

bool TListeSelec::Actualiser(bool conserverSelection) { return ActualiserAvecCoches(conserverSelection, {}, {}); }

// Refills the list with the user's marks plus those passed in. Returns false without a content or
// when the content gives up; the selection may already have been cleared by then if
// conserverSelection is false.
bool TListeSelec::ActualiserAvecCoches(bool conserverSelection, const std::vector<int32_t>& cochesAjoutees,
                                       const std::vector<int32_t>& decochesAjoutees) {
  std::vector<int32_t> coches = FCochesUtilisateur.Items();
  coches.insert(coches.end(), cochesAjoutees.begin(), cochesAjoutees.end());
  std::vector<int32_t> decoches = FDecochesUtilisateur.Items();
  decoches.insert(decoches.end(), decochesAjoutees.begin(), decochesAjoutees.end());
  // A selection of the grid's own (the chosen lines come back with the marks).
  const std::vector<int32_t> selection = FSelectionDistincte ? SelectionGrille() : std::vector<int32_t>{};
  if (!conserverSelection) {
    FListe->ViderSelection();
    FListe->ViderCellulesSelectionnees();
    FCellulesSelectionnees.Clear();
  }
  if (!FContenu || !RemplirAvec(std::move(coches), std::move(decoches), conserverSelection)) return false;
  // The initial states stay those of the last rebuild.
  SignalerChangementCoches(true, true);
  AjusterTaille();
  // Needed only for a separate grid selection. Otherwise SignalerChangementCoches has already
  // copied the marks to the grid.
  if (conserverSelection && FSelectionDistincte) SelectionnerLignes(selection);
  MettreAJourEtatBoutons();
  return true;
}

// Applies the options to the grid, and may run again each time a content is set; this is why
// handlers are cleared in the branches where their option is off.
void TListeSelec::InitialiserAffichage() {
  const TVueGrille grille = FListe->Vue();
  // The column must be in place before the sizes are computed further down. The states recorded
  // next are the reference that later ticks are compared with.
  if (AOption(cSelecAvecCheck)) AjouterColonneCoche();
  EnregistrerEtatsInitiaux();
  if (FColonneTri1 == -1) FOptions &= ~OptionSelec(cSelecParseurSurColonneDeTri);
  if (AOption(cSelecAvecBoutonsFleches)) {
    FListe->SetAvecBoutonsFleches(true);
    FListe->OnBoutonFlecheClick = [this](QObject*, intptr_t tag) { BoutonFlecheClick(tag); };
    FListe->SurUpdateEtatBoutonsFleches = [this](QObject*, bool& basActif, bool& hautActif) {
      EtatBoutonsFleches(basActif, hautActif);
    };
  } else {
    FListe->SetAvecBoutonsFleches(false);
    FListe->OnBoutonFlecheClick = nullptr;
    FListe->SurUpdateEtatBoutonsFleches = nullptr;
  }
  if (!AOption(cSelecSansBoutonRecherche)) FListe->SetAvecBoutonRecherche(true);
  // Only the AvecSelectionFixedCol bit survives from the grid's current flags; the other flags are
  // rebuilt from the list's options, so one left by an earlier content does not linger.
  TVelmoOptions velmo = FListe->VelmoOptions() & AvecSelectionFixedCol;
  if (AOption(cSelecAvecMultiSelection)) velmo |= AvecMultiSelec;
  if (AOption(cSelecSelectionCellule)) FListe->SetOptions(FListe->Options() | goCellSelect);
  // Check boxes rule out this flag, even when cSelecEditableDoubleClic is set.
  if (AOption(cSelecEditableDoubleClic) && !AOption(cSelecAvecCheck)) velmo |= AvecModification;
  if (AOption(cSelecSupprAvecInfoFantome)) velmo |= AvecSuppression;
  if (AOption(cSelecDropAvecInfoFantome)) velmo |= AvecDragDrop;
  FListe->SetNombreLignes(0);
  if (AOption(cSelecAvecLigneNouveau)) velmo |= AvecCreation;
  FListe->SetVelmoOptions(velmo);
  AppliquerLignesFixes();
  FListe->SetEditable(!AOption(cSelecLectureSeule));
  FListe->SetAvecColonneCoche(AOption(cSelecAvecCheck));
  FListe->SetAvecBoutonCrayon(AOption(cSelecEditableCrayon));
  FListe->OnBoutonCrayonClick =
      AOption(cSelecEditableCrayon) ? TNotifyEvent([this](QObject*) { EditerLignesChoisies(); }) : TNotifyEvent();
  FListe->SetAvecBoutonPoubelle(AOption(cSelecSupprPoubelle));
  FListe->OnBoutonPoubelleClick =
      AOption(cSelecSupprPoubelle) ? TNotifyEvent([this](QObject*) { SupprimerSelection(); }) : TNotifyEvent();
  // FBoutonDebug makes sure the button is added once, however often the display is initialised.
  // The click tests the content again because it may have been replaced or detached since.
  if (OptionsLibrairies().BoutonTableAffListesSelec && FContenu && FContenu->ProcVisualiserTable && !FBoutonDebug) {
    TOvSkinListeBoutonImage* bouton = FListe->AjouterBoutonImage(true, -1);
    bouton->SetGlyph(kGlypheTableAff, QColor());
    bouton->setToolTip(SVisualiserTableAffichage.Charger());
    connect(bouton, &QAbstractButton::clicked, this, [this] {
      if (FContenu && FContenu->ProcVisualiserTable) FContenu->ProcVisualiserTable(FListe);
    });
    FBoutonDebug = bouton;
  }
  if (AOption(cSansAjusterLargeurAuto)) FListe->SetScrollBars(ssBoth);
  AjusterTaille();
  if (!AOption(cSelecSansColorierSelection)) FListe->AfficherSelection();
  FListe->SetShowHintTitre(true);
  if (AOption(cSelecSansScrollBars)) FListe->SetScrollBars(ssNone);
  // Columns can be dragged only when the grid also has its key button, which opens
  // PersonnaliserColonnes.
  if (AOption(cSelecAvecColonnesManuelles) && FListe->AvecBoutonCle())
    FListe->SetOptions(FListe->Options() | goColMoving);
  if (AOption(cSelecAvecColonnesManuelles)) {
    FListe->SurAutoriserDeplacementColonne = [this](QObject*, int32_t depuis, int32_t vers) {
      return ListeChoixSurAutoriserDeplacementColonne(depuis, vers);
    };
    FListe->OnColumnMoved = [this](QObject*, int32_t depuis, int32_t vers) { ListeChoixColonneDeplacee(depuis, vers); };
    FListe->OnColWidthsChanged = [this](QObject*) { ListeChoixLargeursChangees(); };
    FListe->OnActionPersoColonne = [this](QObject*, TActionPersoColonne action) {
      return ListeChoixActionPersoColonne(action != pcParDefaut);
    };
  }
  FListe->SetOptions(FListe->Options() | goColSizing);
  // When ChargerColonnes returns false and automatic widths are off, the declared widths are used:
  // a declared -120 becomes 120, then is scaled to the screen.
  if (!ChargerColonnes() && AOption(cSansAjusterLargeurAuto)) {
    for (const int32_t colonne : FColonnes)
      if (TAbstractInfoColonne* c = grille.GetColonneParNom(NomColonne(colonne)))
        c->Largeur = MettreAEchelle(std::abs(LargeurDeclaree(colonne)));
  }
  if (FColonneTri1 >= 0 && FContenu) FContenu->SurChangementColonnesTri(this, FColonneTri1, FColonneTri2);
  if (FPersistance) AjusterTaille();
  FListe->MettreAJourLibelles();
  MettreAJourEtatBoutons();
  // Raised before the content's final hook, which therefore runs on a list already marked as
  // initialised.
  FAffichageInitialise = true;
  if (FContenu) FContenu->ApresInitialiserAffichage(this);
}

// Can be called again without harm: the fixed column count is assigned, not incremented, and an
// existing "Check" column ends the call. With content columns 0, 1 and 2 the box goes to rank 1
// and the others to 2, 3 and 4.
void TListeSelec::AjouterColonneCoche() {
  FListe->SetFixedCols(FNombreColonnesFixes + 1);
  TColonnesGrille& grille = FListe->Colonnes();
  if (grille.GetNumeroColonne(u"Check"_qs) >= 0) return;
  TInfoColonneListeSelec::Create(this, u"Check"_qs, -1, MettreAEchelle(kLargeurColonneCoche), QString(), true);
  grille.DeplacerColonne(u"Check"_qs, 1);
  int32_t rang = 2;
  for (const int32_t c : FColonnes) grille.DeplacerColonne(NomColonne(c), rang++);
}

// The trash button needs at least one selected line; the pencil also needs a cell that can be
// edited in one of those lines. Called after each change to the marks, the selection or the
// grouping.
void TListeSelec::MettreAJourEtatBoutons() {
  const std::vector<int32_t> lignes = GetLignesSelectionnees();
  if (AOption(cSelecSupprPoubelle) && FListe->AvecBoutonPoubelle())
    if (TOvFlatBoutonImage* poubelle = FListe->GetBouton(bPoubelle)) poubelle->setEnabled(!lignes.empty());
  if (AOption(cSelecEditableCrayon)) {
    int32_t ligne = -1;
    int32_t colonne = -1;
    const bool actif = !lignes.empty() && PremiereCelluleEditable(ligne, colonne);
    if (TOvFlatBoutonImage* crayon = FListe->GetBouton(bCrayon)) crayon->setEnabled(actif);
  }
  // With a grid 250 wide and the combo box at x = 60, the box gets at most 190. The test skips the
  // resize when there is no room, which would give a width of zero or less.
  if (FListe->width() > FComboBoxTri->x())
    FComboBoxTri->resize(std::min(FComboBoxTri->LargeurNecessaire(), FListe->width() - FComboBoxTri->x()),
                         FComboBoxTri->height());
}

// Searches line by line, then column by column in each line, so the topmost cell in selection
// order wins over one further left in a later line. The two outputs are written only on success.
bool TListeSelec::PremiereCelluleEditable(int32_t& ligne, int32_t& colonne) {
  const std::vector<int32_t> montrees = ColonnesMontrees();
  for (const int32_t l : GetLignesSelectionnees())
    for (const int32_t c : montrees)
      if (CelluleEditable(c, l)) {
        ligne = l;
        colonne = c;
        return true;
      }
  return false;
}

// The callback is removed while the combo box is refilled, because clear and setCurrentIndex emit
// currentIndexChanged, which the constructor connects to ComboBoxTriChange. It is set again once
// the index has settled.
void TListeSelec::DefinirRegroupement(const QStringList& entrees, int32_t index,
                                      std::function<void(TListeSelec* liste, int32_t entree)> procRegroupement) {
  FProcRegroupement = nullptr;
  FComboBoxTri->clear();
  FComboBoxTri->addItems(entrees);
  // The index is brought into range: with 3 entries, 7 becomes 2 and -1 becomes 0. Without entries
  // the box has no current item and the panel is hidden.
  FComboBoxTri->setCurrentIndex(entrees.isEmpty() ? -1 : std::clamp(index, 0, int32_t(entrees.size()) - 1));
  FProcRegroupement = std::move(procRegroupement);
  FPanelTri->setVisible(!entrees.isEmpty());
  FLargeurRegroupement = FComboBoxTri->x() + FComboBoxTri->LargeurNecessaire();
  MettreAJourEtatBoutons();
}

// Stores the columns only; the content hears of them in SetContenu or InitialiserAffichage. A
// negative first column means no sort, as both places test for it.
void TListeSelec::DefinirColonnesTri(int32_t colonneTri1, int32_t colonneTri2) {
  FColonneTri1 = colonneTri1;
  FColonneTri2 = colonneTri2;
}

// Takes a snapshot of the content's states, one entry per line, with kSansCoche for lines that
// have no box. Without check boxes it stays empty, and the readers below then treat each line as
// unrecorded.
void TListeSelec::EnregistrerEtatsInitiaux() {
  FEtatsCocheInitiaux.clear();
  if (!FContenu || !AOption(cSelecAvecCheck)) return;
  FEtatsCocheInitiaux.assign(static_cast<size_t>(FNbLignes), kSansCoche);
  for (int32_t l = 0; l < FNbLignes; ++l)
    if (FContenu->AvecCoche(l))
      FEtatsCocheInitiaux[size_t(l)] = static_cast<int8_t>(FContenu->GetEtatCocheInitial(this, l));
}

bool TListeSelec::EtatCocheEnregistre(int32_t ligne) const {
  return ligne >= 0 && ligne < static_cast<int32_t>(FEtatsCocheInitiaux.size()) &&
         FEtatsCocheInitiaux[size_t(ligne)] != kSansCoche;
}

// An unrecorded line counts as unticked here, whereas GetEtatCoche goes on to ask the content.
TypeEtatCoche TListeSelec::EtatCocheInitial(int32_t ligne) const {
  return EtatCocheEnregistre(ligne) ? static_cast<TypeEtatCoche>(FEtatsCocheInitiaux[size_t(ligne)]) : cEtatDecoche;
}

// The user's marks take precedence over the snapshot, and the snapshot over the content. A
// negative line is a title row and gets the general state.
TypeEtatCoche TListeSelec::GetEtatCoche(int32_t ligne) {
  if (ligne < 0) return FContenu ? static_cast<TypeEtatCoche>(FContenu->GetEtatCocheGenerale(this)) : cEtatDecoche;
  if (FCochesUtilisateur.Contains(ligne)) return cEtatCoche;
  if (FDecochesUtilisateur.Contains(ligne)) return cEtatDecoche;
  if (EtatCocheEnregistre(ligne)) return EtatCocheInitial(ligne);
  return FContenu && ligne < FNbLignes ? FContenu->GetEtatCocheInitial(this, ligne) : cEtatDecoche;
}

// A mark is stored only where the wanted state differs from the initial one. A line first ticked
// goes into the unticked set when cleared, and ticking it again merely removes that mark. Lines
// out of range are ignored.
void TListeSelec::SetEtatCoche(int32_t ligne, TypeEtatCoche etat, uint8_t mode, bool exclusif) {
  if (ligne < 0 || ligne >= FNbLignes || !FContenu) return;
  const TypeEtatCoche initial = EtatCocheInitial(ligne);
  const auto exclusivite = [&] {
    if (exclusif) AppliquerExclusivite(ligne);
  };
  switch (etat) {
    case cEtatDecoche:
      FCochesUtilisateur.Remove(ligne);
      // Pseudo-ticked and pseudo-mixed lines need no untick mark, because neither counts as a real
      // tick.
      if (initial != cEtatDecoche && initial != cEtatPseudoCoche && initial != cEtatPseudoMixte)
        FDecochesUtilisateur.Add(ligne);
      break;
    case cEtatCoche:
      FDecochesUtilisateur.Remove(ligne);
      if (initial != cEtatCoche) FCochesUtilisateur.Add(ligne);
      exclusivite();
      break;
    case cEtatMixte:
      // Back to the initial state.
      FCochesUtilisateur.Remove(ligne);
      FDecochesUtilisateur.Remove(ligne);
      exclusivite();
      break;
    default: break;
  }
  // Mode 2 leaves out the refresh, so that a caller changing several lines in a loop can refresh
  // once at the end.
  if (mode != 2) RafraichirApresCoche(ligne, etat == cEtatCoche);
}

// Unticks the ticked lines that cannot stay together with this one, after telling the content
// about each. The recursion stops at once: SetEtatCoche applies exclusivity when ticking or
// restoring, not when unticking. It scans the whole list, and FContenu must not be null.
void TListeSelec::AppliquerExclusivite(int32_t ligne) {
  for (int32_t a = 0; a < FNbLignes; ++a) {
    if (a == ligne || !EstCocheOuAssimile(GetEtatCoche(a)) || FContenu->SontCompatibles(this, a, ligne)) continue;
    FContenu->SurLigneIncompatible(this, a);
    SetEtatCoche(a, cEtatDecoche, 2, true);
  }
}

// Moves a line and its linked lines to the next state. Mode 0 is the user's own action, with
// exclusivity and refresh; SetLignesCochees passes 1 and notifies once itself. The line receives a
// new mark only if GetLignesLiees returns it among the linked lines.
void TListeSelec::BasculerCoche(int32_t ligne, uint8_t mode) {
  if (!FContenu || ligne < 0 || ligne >= FNbLignes || !FContenu->EstCocheModifiable(ligne)) return;
  const bool utilisateur = mode == 0;
  const std::vector<int32_t> liees = FContenu->GetLignesLiees(ligne);
  const TypeEtatCoche initial = EtatCocheInitial(ligne);
  const auto exclusivite = [&](int32_t l) {
    if (utilisateur) AppliquerExclusivite(l);
  };
  const auto cocherLiees = [&] {
    for (const int32_t l : liees) {
      FDecochesUtilisateur.Remove(l);
      FCochesUtilisateur.Add(l);
      exclusivite(l);
    }
  };
  // An existing mark is removed first and gives the state being left; without a mark, the line
  // leaves its initial state.
  TypeEtatCoche precedent = initial;
  if (FCochesUtilisateur.Contains(ligne)) {
    FCochesUtilisateur.Remove(ligne);
    for (const int32_t l : liees) FCochesUtilisateur.Remove(l);
    precedent = cEtatCoche;
  } else if (FDecochesUtilisateur.Contains(ligne)) {
    FDecochesUtilisateur.Remove(ligne);
    for (const int32_t l : liees) FDecochesUtilisateur.Remove(l);
    exclusivite(ligne);
    precedent = cEtatDecoche;
  }
  // A new mark is added only if removing the old one was not enough. An initially ticked line gets
  // an untick mark, and the next toggle removes it. An initially mixed line goes from mixed to
  // ticked, then unticked, then back to mixed.
  switch (precedent) {
    case cEtatDecoche:
      if (initial == cEtatDecoche) cocherLiees();
      break;
    case cEtatCoche:
      if (initial != cEtatDecoche)
        for (const int32_t l : liees) {
          FCochesUtilisateur.Remove(l);
          FDecochesUtilisateur.Add(l);
        }
      break;
    case cEtatMixte:
      if (initial != cEtatCoche) cocherLiees();
      break;
    default:
      // Pseudo states are the content's.
      break;
  }
  if (utilisateur)
    for (const int32_t l : liees) RafraichirApresCoche(l, precedent == cEtatDecoche || precedent == cEtatMixte);
}

// A true result means the content wants its lines filled again; otherwise repainting the grid is
// enough. The selection caption is updated here only when it is visible and no longer automatic.
void TListeSelec::RafraichirApresCoche(int32_t /*ligne*/, bool cochee) {
  if (SignalerChangementCoches(cochee, true))
    Actualiser(true);
  else
    FListe->Invalidate();
  TInfosLibelle& selection = FListe->LibelleSelection();
  if (AOption(cSelecAvecCheck) && selection.Visible() && !selection.Automatique())
    selection.SetCaption(TexteNombreLignes(FCochesUtilisateur.Count()));
  MettreAJourEtatBoutons();
}

// Submits copies of the marks to the content and takes them back if either call reports a change.
// The returned value is that of CompleterCoches alone, which RafraichirApresCoche reads as a
// request to refill.
bool TListeSelec::SignalerChangementCoches(bool modifie, bool parUtilisateur) {
  if (!FContenu) return false;
  std::vector<int32_t> coches = FCochesUtilisateur.Items();
  std::vector<int32_t> decoches = FDecochesUtilisateur.Items();
  // The two calls are kept in separate variables because a direct || would skip CompleterCoches
  // whenever the first returned true. The second also sees the marks as amended by the first.
  const bool r1 = FContenu->SurModificationCoches(this, modifie, parUtilisateur, coches, decoches);
  const bool r2 = FContenu->CompleterCoches(this, coches, decoches);
  if (r1 || r2) {
    FCochesUtilisateur.Assign(std::span<const int32_t>(coches));
    FDecochesUtilisateur.Assign(std::span<const int32_t>(decoches));
  }
  if (!AOption(cSelecAvecCheck)) {
    std::vector<int32_t> grille;
    for (const int32_t l : GetLignesCochees()) grille.push_back(l + 1);
    FSelectionParProgramme = true;
    FListe->SetLignesSelectionnees(grille);
    FSelectionParProgramme = false;
  }
  if (FConteneur && !AOption(cSelecEditionPure)) FConteneur->SurSelectionModifiee(FInterface.get());
  MettreAJourEtatBoutons();
  return r2;
}

uint8_t TListeSelec::EtatCocheGeneral() {
  const std::vector<int32_t> cochees = GetLignesCochees();
  if (cochees.empty()) return 0;
  for (const int32_t l : FiltrerLignesVisibles(GetLignesAvecCoche()))
    if (!std::binary_search(cochees.begin(), cochees.end(), l)) return 2;
  return 1;
}

bool TListeSelec::ToutesLignesMontrees() const { return !FListe->RechercheOuverte(); }

std::vector<int32_t> TListeSelec::FiltrerLignesVisibles(const std::vector<int32_t>& lignes) const {
  if (ToutesLignesMontrees()) return lignes;
  const TVueGrille grille = FListe->Vue();
  std::vector<int32_t> montrees;
  for (const int32_t l : lignes)
    if (grille.GetRowHeights(l + grille.FixedRows()) > 0) montrees.push_back(l);
  return montrees;
}

// With check boxes the result is in ascending order, which the binary search in EtatCocheGeneral
// needs. Initial pseudo states do not count, and a line outside the snapshot counts only if the
// user ticked it.
std::vector<int32_t> TListeSelec::GetLignesCochees() {
  if (!AOption(cSelecAvecCheck)) return FCochesUtilisateur.Items();
  std::vector<int32_t> lignes;
  for (int32_t l = 0; l < FNbLignes; ++l)
    if (FCochesUtilisateur.Contains(l) || (!FDecochesUtilisateur.Contains(l) && EtatCocheInitial(l) == cEtatCoche))
      lignes.push_back(l);
  return lignes;
}

// Toggles only the lines whose state differs: from 1 and 3 ticked to 3 and 5 wanted, it toggles 1
// and 5. Requested numbers outside the list are ignored, and the content and container are
// notified once at the end.
void TListeSelec::SetLignesCochees(const std::vector<int32_t>& lignes) {
  if (!FContenu) return;
  const std::set<int32_t> voulues(lignes.begin(), lignes.end());
  const std::vector<int32_t> cochees = GetLignesCochees();
  const std::set<int32_t> actuelles(cochees.begin(), cochees.end());
  std::set<int32_t> traitees;
  for (int32_t l = 0; l < FNbLignes; ++l) {
    // A line already toggled through a linked one is skipped; toggling it again would undo the
    // change.
    if (voulues.contains(l) == actuelles.contains(l) || traitees.contains(l)) continue;
    if (AOption(cSelecAvecCheck)) {
      // The content is asked twice: EstSelectionnable gives a first answer and SurRequeteSelection
      // can overturn it either way. A refused line keeps its state. Column -1 stands for the check
      // column.
      bool ok = FContenu->EstSelectionnable(this, l, -1);
      FContenu->SurRequeteSelection(this, l, -1, ok);
      if (!ok) continue;
    }
    BasculerCoche(l, 1);
    for (const int32_t liee : FContenu->GetLignesLiees(l)) traitees.insert(liee);
  }
  SignalerChangementCoches(true, true);
  TInfosLibelle& selection = FListe->LibelleSelection();
  if (AOption(cSelecAvecCheck) && selection.Visible() && !selection.Automatique())
    selection.SetCaption(TexteNombreLignes(FCochesUtilisateur.Count()));
  FListe->Invalidate();
}

// Accepts pseudo-ticked initial states through EstCocheOuAssimile, so it can return true while
// GetLignesCochees, which is stricter, returns nothing.
bool TListeSelec::AuMoinsUneLigneCochee() {
  if (!FCochesUtilisateur.IsEmpty()) return true;
  if (!AOption(cSelecAvecCheck)) return false;
  for (int32_t l = 0; l < static_cast<int32_t>(FEtatsCocheInitiaux.size()); ++l)
    if (EtatCocheEnregistre(l) && EstCocheOuAssimile(EtatCocheInitial(l)) && !FDecochesUtilisateur.Contains(l))
      return true;
  return false;
}

// The answer depends on the current column, which is passed to the content, and lines hidden by a
// search are left out.
std::vector<int32_t> TListeSelec::GetLignesSelectionnables() {
  std::vector<int32_t> lignes;
  if (!FContenu) return lignes;
  const int32_t colonne = ColonneContenuCourante();
  for (int32_t l = 0; l < FNbLignes; ++l)
    if (FContenu->EstSelectionnable(this, l, colonne)) lignes.push_back(l);
  return FiltrerLignesVisibles(lignes);
}

std::vector<int32_t> TListeSelec::GetLignesAvecCoche() {
  std::vector<int32_t> lignes;
  for (int32_t l = 0; FContenu && l < FNbLignes; ++l)
    if (FContenu->AvecCoche(l)) lignes.push_back(l);
  return lignes;
}

std::vector<int32_t> TListeSelec::GetLignesCochesEditables() {
  std::vector<int32_t> lignes;
  for (int32_t l = 0; FContenu && l < FNbLignes; ++l)
    if (FContenu->EstCocheModifiable(l)) lignes.push_back(l);
  return lignes;
}

// Uses the initial state and not the user's marks: these are ticks the content fixed from the
// start.
std::vector<int32_t> TListeSelec::GetLignesCocheesNonEditables() {
  std::vector<int32_t> lignes;
  for (int32_t l = 0; FContenu && l < FNbLignes; ++l)
    if (FContenu->AvecCoche(l) && EtatCocheInitial(l) == cEtatCoche && !FContenu->EstCocheModifiable(l))
      lignes.push_back(l);
  return lignes;
}

std::vector<int32_t> TListeSelec::GetLignesDEtatCocheInitial(TypeEtatCoche etat) {
  std::vector<int32_t> lignes;
  for (int32_t l = 0; FContenu && l < FNbLignes; ++l)
    if (FContenu->AvecCoche(l) && EtatCocheInitial(l) == etat) lignes.push_back(l);
  return lignes;
}

// Takes a set of states as a bit mask and compares it with the current state, user marks included,
// unlike GetLignesDEtatCocheInitial.
std::vector<int32_t> TListeSelec::GetLignesDEtatsCoches(TypeEtatsCoche etats) {
  std::vector<int32_t> lignes;
  for (int32_t l = 0; FContenu && l < FNbLignes; ++l)
    if (FContenu->AvecCoche(l) && (etats & EtatCoche(GetEtatCoche(l)))) lignes.push_back(l);
  return lignes;
}

// Counts the boxes that can be changed, ticked or not, rather than the choices made.
int32_t TListeSelec::GetNbChoix() { return static_cast<int32_t>(GetLignesCochesEditables().size()); }

// Pseudo-ticked lines are counted as ticked unless the user has unticked them, so the number can
// exceed the size of GetLignesCochees.
QString TListeSelec::GetLibelleSelectionAvecCheck() {
  int64_t nombre = 0;
  for (int32_t l = 0; l < FNbLignes; ++l)
    if (FCochesUtilisateur.Contains(l) ||
        (!FDecochesUtilisateur.Contains(l) && EstCocheOuAssimile(EtatCocheInitial(l))))
      ++nombre;
  return QString::number(nombre);
}

// The provider is called here to see whether it gives a text, and again by AppliquerLibelles, so
// it must bear repeated calls. A null hint leaves the previous hint provider in place.
void TListeSelec::SetLibelleExtraction(std::function<QString()> libelle, std::function<QString()> hint) {
  TInfosLibelle& extraction = FListe->LibelleExtraction();
  extraction.SetVisible(static_cast<bool>(libelle));
  if (libelle && !libelle().isEmpty()) {
    extraction.SetAutomatique(false);
    FournisseurLibelleExtraction = libelle;
  } else {
    FournisseurLibelleExtraction = nullptr;
  }
  if (hint) {
    extraction.SetHint(hint());
    FournisseurHintExtraction = hint;
  }
  if (FContenu && FContenu->ProcTexteReference) FContenu->ProcTexteReference(this, libelle);
  AppliquerLibelles();
}

// A missing provider, or one giving an empty text, puts the label back in automatic mode;
// AppliquerLibelles can then choose the content's provider or the count of ticks.
void TListeSelec::SetLibelleSelection(std::function<QString()> libelle) {
  TInfosLibelle& selection = FListe->LibelleSelection();
  selection.SetVisible(static_cast<bool>(libelle));
  if (libelle && !libelle().isEmpty()) {
    selection.SetAutomatique(false);
    FournisseurLibelleSelection = std::move(libelle);
  } else {
    selection.SetAutomatique(true);
    FournisseurLibelleSelection = nullptr;
  }
  AppliquerLibelles();
}

// Takes a provider from the content while a label is visible and automatic, then turns automatic
// mode off so that the provider is kept on later calls. SetContenu turns it on again when the
// content changes.
void TListeSelec::AppliquerLibelles() {
  TInfosLibelle& extraction = FListe->LibelleExtraction();
  TInfosLibelle& selection = FListe->LibelleSelection();
  if (FContenu && extraction.Visible() && extraction.Automatique()) {
    FournisseurLibelleExtraction = FContenu->ProcLibelleExtraction;
    if (FournisseurLibelleExtraction) extraction.SetAutomatique(false);
  }
  if (FContenu && selection.Visible() && selection.Automatique()) {
    FournisseurLibelleSelection = FContenu->ProcLibelleSelection;
    // With check boxes and no provider from the content, the caption falls back to the number of
    // ticked lines.
    if (!FournisseurLibelleSelection && AOption(cSelecAvecCheck))
      FournisseurLibelleSelection = [this] { return GetLibelleSelectionAvecCheck(); };
    if (FournisseurLibelleSelection) selection.SetAutomatique(false);
  }
  if (FournisseurLibelleExtraction) extraction.SetCaption(FournisseurLibelleExtraction());
  if (FournisseurHintExtraction) extraction.SetHint(FournisseurHintExtraction());
  if (FournisseurLibelleSelection) selection.SetCaption(FournisseurLibelleSelection());
  if (AOption(cSelecAvecCheck)) selection.SetFontColor(AuMoinsUneLigneCochee() ? clNone : TColor(0x808080));
}

void TListeSelec::ViderCellulesSelectionnees() { FListe->ViderCellulesSelectionnees(); }

std::vector<int32_t> TListeSelec::SelectionGrille() const {
  std::vector<int32_t> lignes;
  for (int32_t n = 1; n <= FListe->NombreLignesSelectionnees(); ++n)
    lignes.push_back(FListe->GetLigneSelectionnee(n) - 1);
  return lignes;
}

// With a separate grid selection, the ticks are not the selection; in the other cases they are.
std::vector<int32_t> TListeSelec::GetLignesSelectionnees() {
  return FSelectionDistincte ? SelectionGrille() : GetLignesCochees();
}

// With check boxes and no separate selection the call does nothing, as ticks are changed through
// SetLignesCochees. For the grid, negative lines are dropped and the rest shifted: -1, 0 and 4
// become 1 and 5.
void TListeSelec::SelectionnerLignes(const std::vector<int32_t>& lignes) {
  if (FSelectionDistincte) {
    std::vector<int32_t> grille;
    for (const int32_t l : lignes)
      if (l >= 0) grille.push_back(l + 1);
    FSelectionParProgramme = true;
    FListe->SetLignesSelectionnees(grille);
    FSelectionParProgramme = false;
    MettreAJourEtatBoutons();
  } else if (!AOption(cSelecAvecCheck)) {
    SetLignesCochees(lignes);
  }
}

int32_t TListeSelec::NombreLignes() const { return FNbLignes; }

ISaisieDansListe* TListeSelec::ZoneSaisie() const { return &SaisieDe(*FListe->Liste()); }

int32_t TListeSelec::ColonneSaisie(int32_t colonne) const {
  const TColonnesGrille& grille = FListe->Colonnes();
  return grille.GetPositionAffichageColonne(grille.GetNumeroColonne(NomColonne(colonne))) - 1;
}

// A negative line means the creation row; other lines are passed to the grid counted from 1.
int32_t TListeSelec::RowSaisie(int32_t ligne) const {
  const TVueGrille grille = FListe->Vue();
  return ligne < 0 ? grille.RowCreation() : grille.RowDeLigne(ligne + 1);
}

// Returns null for a column of another class and for the check column, whose content column is -1,
// so callers must test the result.
TInfoColonneListeSelec* TListeSelec::ColonneAffichee(int32_t col) const {
  auto* colonne = dynamic_cast<TInfoColonneListeSelec*>(FListe->Vue().GetColonneAffichee(col));
  return colonne && colonne->FColContenu >= 0 ? colonne : nullptr;
}

// Names the leading columns to the grid's dialog, taking fewer if the grid has fewer. If the
// dialog returns false, nothing is saved; otherwise the columns are saved and the container can
// adapt to the new size.
bool TListeSelec::PersonnaliserColonnes() {
  QStringList enTete;
  const TColonnesGrille& grille = FListe->Colonnes();
  for (int32_t rang = 0; rang < std::min(NombreColonnesEnTete(), grille.NombreColonnes()); ++rang)
    if (const TAbstractInfoColonne* c = grille.GetColonneOrdonnee(rang)) enTete << c->Nom;
  int32_t niveaux = FListe->NombreNiveaux();
  if (!FListe->PersonnaliserColonnes(enTete, {}, {}, {}, niveaux, niveaux, nullptr, false)) return false;
  SauverColonnes();
  if (FConteneur) FConteneur->AdapterTaille(FInterface.get(), LargeurNecessaire(), HauteurNecessaire());
  return true;
}

void TListeSelec::AfficherException(const std::exception& e) {
  AfficherInformation(QString::fromUtf8(e.what()), QString());
}

// The line is taken by value, so a line number changed during the edit is lost; EditerCelluleVers
// passes it back to the caller.
bool TListeSelec::EditerCellule(int32_t ligne, int32_t colonne) { return EditerCelluleVers(ligne, colonne); }

// A column that is not displayed gives a negative grid column, and the edit then receives an empty
// rectangle.
bool TListeSelec::EditerCelluleVers(int32_t& ligne, int32_t colonne) {
  const int32_t colonneListe = ColonneEnColonneListe(colonne);
  const QRect rectangle =
      colonneListe >= 0 ? FListe->Vue().CellRect(colonneListe, LigneEnLigneListe(ligne), false) : QRect();
  return EditerCellule(ligne, colonne, rectangle, true);
}

// Replaces the ticked set with one line and reports it as a change not made by the user. The line
// is not checked against the line count.
void TListeSelec::ChoisirSeuleLigne(int32_t ligne) {
  FCochesUtilisateur.Clear();
  FCochesUtilisateur.Add(ligne);
  SignalerChangementCoches(true, false);
  FListe->Invalidate();
}

// A read-only list, or an empty choice when the options forbid it, refuses before
// cSelecToujoursValidable is looked at. The content decides only when none of these options
// settles the matter.
bool TListeSelec::EstValidable() {
  if (!FContenu) return false;
  const bool r = !AOption(cSelecSelectionVideNonValidable) || AuMoinsUneLigneCochee();
  if (!r || AOption(cSelecLectureSeule)) return false;
  if (AOption(cSelecToujoursValidable)) return true;
  return FContenu->EstValidable(this, FCochesUtilisateur.Items(), FDecochesUtilisateur.Items());
}

// When the content does not accept the choice, it is asked to refill its lines: giving up ends in
// cValidationAbort, a successful refill in cValidationDebut. The container is informed once, at
// the end.
void TListeSelec::Valider() {
  if (!FContenu) return;
  TypeEtatValidation etat = cValidationOk;
  const auto signaler = [this, &etat] {
    if (FConteneur && !AOption(cSelecEditionPure)) FConteneur->SurValidation(FInterface.get(), etat);
  };
  try {
    std::vector<int32_t> coches = FCochesUtilisateur.Items();
    std::vector<int32_t> decoches = FDecochesUtilisateur.Items();
    if (!FContenu->Valider(this, coches, decoches)) {
      int32_t nombre = FNbLignes;
      if (FContenu->Remplir(this, coches, decoches, nombre, false)) {
        etat = cValidationAbort;
      } else {
        // The choice goes on with the refilled lines.
        etat = cValidationDebut;
        // As in RemplirAvec, the count and the marks are adopted only after a successful fill.
        FNbLignes = std::max(0, nombre);
        OublierClesRecherche();
        FCochesUtilisateur.Assign(std::span<const int32_t>(coches));
        FDecochesUtilisateur.Assign(std::span<const int32_t>(decoches));
        AjusterTaille();
      }
    }
  } catch (...) {
    // The container is informed on this path too, before the exception goes on to the caller.
    signaler();
    throw;
  }
  signaler();
}

// Exports the grid's columns in display order, with semicolons between fields and CRLF between
// lines. Columns without content, such as the check column, give an empty field, which keeps the
// cells under their titles. Lines hidden by a search are included.
QString TListeSelec::TexteCSV() const {
  QStringList lignes;
  QStringList titres;
  const int32_t colonnes = FListe->ColCount();
  for (int32_t c = 0; c < colonnes; ++c) titres << (ColonneAffichee(c) ? ColonneAffichee(c)->TitreCourt : QString());
  lignes << titres.join(u';');
  for (int32_t l = 0; l < NombreLignes(); ++l) {
    QStringList cellules;
    for (int32_t c = 0; c < colonnes; ++c) {
      QString texte = ColonneAffichee(c) ? ColonneAffichee(c)->Texte(l) : QString();
      // A text holding a separator, a quote or a line break is wrapped in quotes with its own
      // quotes doubled: 5" tube becomes "5"" tube".
      if (texte.contains(u';') || texte.contains(u'"') || texte.contains(u'\n'))
        texte = u'"' + texte.replace(u"\""_qs, u"\"\""_qs) + u'"';
      cellules << texte;
    }
    lignes << cellules.join(u';');
  }
  return lignes.join(u"\r\n"_qs);
}

}  // namespace orvane
