/*
 * Lets the user choose which columns a list shows, in what order, and which of them serve as cumul
 * levels. ConstruireAffichage loads the descriptors, numbers the columns and fills two transfer
 * lists; the events of those lists then update the descriptors, FOrdre and FColonnesCumulees,
 * which the Get methods read back as results. The state is keyed by column name, while the lists
 * handle element numbers, which are one-based positions in FNoms. SetSurcolonnes must come before
 * ConstruireAffichage, and Reinitialiser before a reload. The derived dialog adds boxes that
 * change how many columns certain helpers contribute.
 */
#include "ui/lists/panneau/fiche_choix_colonne.h"

#include "application/skin/gestion_cache_images.h"
#include "application/messages/message_simple.h"
#include "foundation/text/comparaisons.h"
#include "foundation/text/texte_html.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/image_png.h"
#include "ui/forms/fiches/panneau_grille.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/visionneuse_html.h"
#include "ui/lists/grille/info_colonne_choix_colonne.h"

#include <QDebug>
#include <QSignalBlocker>

#include <algorithm>
#include <set>

namespace orvane {

namespace {

// The largest number of cumul levels the count box offers.
constexpr int32_t kNombreCumulsListe = 8;

}  // namespace

// --- Creation

TFicheCPChoixColonne::TFicheCPChoixColonne(QWidget* proprietaire) : TOvSkinForm(proprietaire, 1) {
  // The controls must exist before DoCreate, which sets captions on them and measures the
  // explanation text. The call is qualified because virtual dispatch does not reach a derived
  // class during construction; the derived form runs its own DoCreate from its own constructor.
  Construire();
  TFicheCPChoixColonne::DoCreate();
  TerminerCreation();
}

TFicheCPChoixColonne::~TFicheCPChoixColonne() {
  // Set before anything is released, so that a reference dropped during destruction and reaching
  // _Release cannot schedule a second deletion.
  FEnDestruction = true;
  // Cleared early so that a list change during teardown cannot call back into a decorator.
  SurChangement = nullptr;
  // The lists' columns refer back to the form: released before the lists go.
  if (FPanneauTransfert) FPanneauTransfert->SupprimerColonnes();
  FTransfert = nullptr;
  FDecorateur = nullptr;
}

// The form as its stored description gives it.
void TFicheCPChoixColonne::Construire() {
  setObjectName(u"FicheCPChoixColonne"_qs);
  setWindowTitle(SChoixColonnePersonnalisation.Charger());
  resize(467, 424);
  SetPadding(this, {1, 1, 1, 1});
  SetResizeable(true);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);

  FGBDefinitionCumul = new TOvGroupBox(this);
  FGBDefinitionCumul->setObjectName(u"GB_DefinitionCumul"_qs);
  FGBDefinitionCumul->resize(465, 73);
  SetAlign(FGBDefinitionCumul, alTop);
  FGBDefinitionCumul->SetCaption(u"#Definition des cumuls"_qs);

  FPanelDefinitionCumuls = new TOvGridPanel(FGBDefinitionCumul, 2, 2);
  FPanelDefinitionCumuls->setObjectName(u"PanelDefinitionCumuls"_qs);
  FPanelDefinitionCumuls->resize(453, 42);
  SetAlign(FPanelDefinitionCumuls, alTop);
  TCellCollection& lignes = FPanelDefinitionCumuls->RowCollection();
  lignes[0] = TCellItem{ssAuto, 100, 0};
  lignes[1] = TCellItem{ssAuto, 40, 0};

  FHTMLViewer = new TOvHTMLViewer(FPanelDefinitionCumuls);
  FHTMLViewer->setObjectName(u"HTMLViewerDefinitionCumuls"_qs);
  FHTMLViewer->SetRemoveScroll(true);
  FHTMLViewer->setFrameShape(QFrame::NoFrame);
  SetAlign(FHTMLViewer, alTop);
  FPanelDefinitionCumuls->AjouterControle(FHTMLViewer, 0, 0, 2, 1);

  FLabelNombreCumuls = new TOvLabel(FPanelDefinitionCumuls);
  FLabelNombreCumuls->setObjectName(u"LabelNombreCumuls"_qs);
  FLabelNombreCumuls->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FLabelNombreCumuls->SetAutoSize(true);
  SetAlign(FLabelNombreCumuls, alLeft);
  FPanelDefinitionCumuls->AjouterControle(FLabelNombreCumuls, 0, 1);

  FCBNombresCumuls = new TOvComboBox(FPanelDefinitionCumuls);
  FCBNombresCumuls->setObjectName(u"CBNombresCumuls"_qs);
  FCBNombresCumuls->resize(60, FCBNombresCumuls->height());
  SetAlign(FCBNombresCumuls, alLeft);
  SetMargins(FCBNombresCumuls, {kMargesParDefaut.Left, 0, 0, 0});
  SetAlignWithMargins(FCBNombresCumuls, true);
  FPanelDefinitionCumuls->AjouterControle(FCBNombresCumuls, 1, 1);
  // Connected before the box has any entries, which is why the methods that fill it or set its
  // index block its signals.
  QObject::connect(FCBNombresCumuls, &QComboBox::currentIndexChanged, this, [this] { CBNombresCumulsChange(); });

  FPanelPiedDePage = new TOvSkinPanel(this);
  FPanelPiedDePage->setObjectName(u"PanelPiedDePage"_qs);
  FPanelPiedDePage->SetCaption({});
  FPanelPiedDePage->resize(459, 25);
  SetAlign(FPanelPiedDePage, alBottom);
  SetAlignWithMargins(FPanelPiedDePage, true);

  const auto bouton = [this](const QString& nom, const QString& legende, int32_t resultat) {
    auto* b = new TOvButton(FPanelPiedDePage);
    b->setObjectName(nom);
    b->SetCaption(legende);
    b->SetModalResult(resultat);
    SetAlign(b, alRight);
    return b;
  };
  // The three buttons and the help button all align right, so their order on screen is settled
  // only in ApresAffichage.
  FBtnAnnuler = bouton(u"BtnAnnuler"_qs, u"&Annuler"_qs, kResultatChoixAnnule);
  FBtnAnnuler->SetCancel(true);
  FBtnFermer = bouton(u"BtnFermer"_qs, u"&Fermer"_qs, kResultatChoixValide);
  FBtnLargeursParDefaut = bouton(u"BtnLargeursParDefaut"_qs, u"Largeurs par défaut des colonnes"_qs, 0);
  FBtnLargeursParDefaut->SetAutoSize(false);
  FBtnLargeursParDefaut->resize(195, FBtnLargeursParDefaut->height());
  // The stored binding: no visible effect until SetSurLargeursParDefaut.
  FClicLargeursParDefaut = [] {};
  // The click goes through the stored function instead of a direct connection, so
  // SetSurLargeursParDefaut can replace the action without reconnecting the signal.
  QObject::connect(FBtnLargeursParDefaut, &QPushButton::clicked, this, [this] {
    if (FClicLargeursParDefaut) FClicLargeursParDefaut();
  });
  FBtnFicheAide = new TOvFlatBoutonImage(FPanelPiedDePage);
  FBtnFicheAide->setObjectName(u"BtnFicheAide"_qs);
  FBtnFicheAide->resize(20, 19);
  SetAlign(FBtnFicheAide, alRight);
  SetAlignWithMargins(FBtnFicheAide, true);
  SetAide(QString::fromUtf16(kAideChoixColonne), FBtnFicheAide);
}

// Resets the state and sets the loaded captions, then sizes the group box from the inside out: the
// text gives the viewer height, the viewer the grid height, and the grid the group height. Each
// step reads the result of the one before, so the order matters.
void TFicheCPChoixColonne::DoCreate() {
  FNoms.clear();
  FOrdre.clear();
  FColonnesCumulees.clear();
  FDescriptifs.clear();
  FNombreCumuls = 0;
  FAvecZeroCumul = true;
  FGBDefinitionCumul->SetCaption(SChoixColonneDefinitionCumuls.Charger());
  FLabelNombreCumuls->SetCaption(SChoixColonneNombreCumuls.Charger());
  FBtnFermer->SetCaption(SChoixColonneValider.Charger());
  FBtnAnnuler->SetCaption(SChoixColonneAnnuler.Charger());
  FBtnLargeursParDefaut->SetCaption(SChoixColonneLargeurParDefaut.Charger());
  // Stays hidden until a caller supplies an action through SetSurLargeursParDefaut.
  FBtnLargeursParDefaut->hide();
  const QString html = u"%1 %2"_qs.arg(HTMLImageDuCache(u"Sigma"_qs, QMargins(), QString(), QString()),
                                       EchapperHTML(SChoixColonneExplicationSigma.Charger()));
  FHTMLViewer->SetMaxSize(FPanelDefinitionCumuls->width(), 0);
  FHTMLViewer->LoadHTMLString(html);
  // The text height depends on the width it wraps to, so it is measured at the grid's width.
  // Adding 0.5 before the cast rounds to the nearest pixel: 31.6 gives 32, 31.4 gives 31.
  const int32_t hauteurTexte =
      static_cast<int32_t>(FHTMLViewer->TailleDocument(FPanelDefinitionCumuls->width()).height() + 0.5);
  FHTMLViewer->resize(FPanelDefinitionCumuls->width(), hauteurTexte);
  AjusterGridPanelAuContenu(FPanelDefinitionCumuls);
  SetAlign(FPanelDefinitionCumuls, alTop);
  FGBDefinitionCumul->SetHauteurContenu(FPanelDefinitionCumuls->height());
  FModeCumulee = false;
  FAvecSurcolonnes = false;
  FSurcolonnes.Clear();
}

void TFicheCPChoixColonne::ApresAffichage() {
  TOvSkinForm::ApresAffichage();
  OrdonnerControlesAlignes({FBtnFermer, FBtnAnnuler, FBtnLargeursParDefaut, FBtnFicheAide});
}

// The list columns are dropped before the base class ends the dialog, while the form they point to
// is still whole.
void TFicheCPChoixColonne::done(int resultat) {
  OvSkinFormClose();
  TOvSkinForm::done(resultat);
}

// Reached on closing, possibly before ConstruireListes has created the panel, hence the null test.
// The destructor makes the same call for a form that is destroyed without going through done.
void TFicheCPChoixColonne::OvSkinFormClose() {
  if (FPanneauTransfert) FPanneauTransfert->SupprimerColonnes();
}

// --- Life by interface references

void TFicheCPChoixColonne::DetruireALaLiberation() { FDetruireALaLiberation = true; }

int32_t TFicheCPChoixColonne::QueryInterface(const TGUID& iid, void** objet) {
  if (RepondreInterfaces<IFicheCPChoixColonne>(this, iid, objet)) return S_OK;
  return TOvSkinForm::QueryInterface(iid, objet);
}

int32_t TFicheCPChoixColonne::_AddRef() { return ++FReferences; }

int32_t TFicheCPChoixColonne::_Release() {
  const int32_t reste = --FReferences;
  // The flag FEnDestruction makes this happen once: a later AddRef and Release pair that brings
  // the count back to zero does not queue another deletion.
  if (reste == 0 && FDetruireALaLiberation && !FEnDestruction) {
    FEnDestruction = true;
    hide();
    // Deletion is deferred to the event loop because the last reference may be released from
    // inside one of the form's own signal handlers.
    deleteLater();
  }
  return reste;
}

// --- Reading the elements

QString TFicheCPChoixColonne::NomElement(Cardinal element) const {
  // Element numbers start at 1, so element 1 is FNoms[0]. Zero, the number of an unknown name, and
  // numbers past the end give an empty name, for which the descriptor lookups normally find
  // nothing.
  if (element < 1 || element > static_cast<Cardinal>(FNoms.size())) return {};
  return FNoms[static_cast<qsizetype>(element) - 1];
}

// A name that is not found gives indexOf -1 and therefore element 0, which NomElement maps back to
// an empty name.
Cardinal TFicheCPChoixColonne::ElementDeNom(const QString& nom) const {
  return static_cast<Cardinal>(FNoms.indexOf(nom) + 1);
}

// The pointer leads into FDescriptifs itself, so it must not be kept across an insertion or a
// clear. Null means the name is unknown.
const TypeDescriptifColonne* TFicheCPChoixColonne::Descriptif(const QString& nom) const {
  const auto trouve = FDescriptifs.constFind(nom);
  return trouve == FDescriptifs.cend() ? nullptr : &*trouve;
}

bool TFicheCPChoixColonne::EstVisible(const QString& nom) const {
  const TypeDescriptifColonne* d = Descriptif(nom);
  return d && d->Visible;
}

bool TFicheCPChoixColonne::EstCumulable(const QString& nom) const {
  const TypeDescriptifColonne* d = Descriptif(nom);
  return d && d->Cumulable;
}

// Takes a zero-based position, unlike GetNomColonne, which takes a one-based line and subtracts 1
// before calling here.
QString TFicheCPChoixColonne::NomDestination(int32_t position) const {
  if (!FTransfert) return {};
  const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
  if (position < 0 || position >= destination.Count()) return {};
  return NomElement(destination[position]);
}

bool TFicheCPChoixColonne::DestinationContient(Cardinal element) const {
  return FTransfert && FTransfert->GetElementsDestination().Contains(element);
}

// Goes from selected line to element to name: the selection holds one-based lines of the
// destination list, not element numbers. Lines outside the list are skipped.
QStringList TFicheCPChoixColonne::NomsSelectionDestination() const {
  QStringList noms;
  if (!FTransfert) return noms;
  const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
  for (const Cardinal ligne : FTransfert->GetSelectionDestination())
    if (ligne >= 1 && static_cast<int32_t>(ligne) <= destination.Count())
      noms.append(NomElement(destination[static_cast<int32_t>(ligne) - 1]));
  return noms;
}

QString TFicheCPChoixColonne::GetNomColonne(TypeListeSelection zone, int32_t ligne) {
  if (!FTransfert || ligne < 1) return {};
  if (zone == TypeListeSelection::Destination) return NomDestination(ligne - 1);
  const TypeEnsemble<Cardinal> origine = FTransfert->GetElementsOrigine();
  if (ligne > origine.Count()) return {};
  return NomElement(origine[ligne - 1]);
}

// --- Filling

void TFicheCPChoixColonne::ConstruireAffichage(const std::vector<TypeDescriptifColonne>& descriptifs,
                                               int32_t /*nombreChoix*/, const QString& titre, bool avecZeroCumul,
                                               int32_t nombreCumuls, int32_t nombreCumulsMax, bool deuxColonnes) {
  // The steps below depend on each other: the descriptors give the names, the sorted names give
  // the element numbers, and the lists are filled with those numbers. FNoms must therefore not be
  // sorted again once ConstruireListes has run.
  FAvecZeroCumul = avecZeroCumul;
  FNombreCumuls = nombreCumuls;
  FNombreCumulsMax = nombreCumulsMax;
  // A maximum of zero turns cumuls off: the box is hidden and the count forced to 0. Otherwise a
  // count of 0 is raised to 1 when zero is not allowed, before the box is filled, so that the
  // entry selected exists.
  if (FNombreCumulsMax != 0) {
    if (FNombreCumuls == 0 && !FAvecZeroCumul) FNombreCumuls = 1;
    RemplirNombresCumuls(FNombreCumulsMax);
    FGBDefinitionCumul->show();
  } else {
    FGBDefinitionCumul->hide();
    FNombreCumuls = 0;
  }
  ChargerDescriptifs(descriptifs);
  FDeuxColonnes = deuxColonnes;
  FNoms = FDescriptifs.keys();
  // Sorted by long label without regard to case; the stable sort keeps columns with equal labels
  // in the order in which keys() gave them. This order only fixes the numbering, while the display
  // order stays in FOrdre.
  std::stable_sort(FNoms.begin(), FNoms.end(), [this](const QString& a, const QString& b) {
    int32_t r = 0;
    ComparerChainesSansCasse(FDescriptifs[a].LibelleLong, FDescriptifs[b].LibelleLong, r);
    return r < 0;
  });
  ConstruireListes();
  Changement();
  // Comes after ConstruireListes because the check on the count reads the destination list and
  // refuses while there is no transfer panel. A refusal is ignored here, and the count stays as
  // CalculerColonnesCumulees left it.
  SetNombreCumuls(FNombreCumuls);
  setWindowTitle(titre);
  SetAide(QString::fromUtf16(FOrdreFixe ? kAideChoixColonneOrdreFixe : kAideChoixColonne), nullptr);
}

// Fills FDescriptifs and FOrdre, folding the sub-columns of one super-column into a single entry.
// With super-columns on, the descriptors A, B (index 3), C (index 3), D give three entries: A, the
// super-column at the place of B, then D. Both containers are added to, not cleared.
void TFicheCPChoixColonne::ChargerDescriptifs(const std::vector<TypeDescriptifColonne>& descriptifs) {
  int32_t fixes = 0;
  std::set<int32_t> numeros;
  const auto ajouter = [&](const TypeDescriptifColonne& d) {
    if (FDescriptifs.contains(d.Nom)) {
      // Two descriptors of one name: the first is kept.
      qWarning().noquote() << u"Personnalisation des colonnes : colonne en double ignorée :"_qs << d.Nom;
      return false;
    }
    FDescriptifs.insert(d.Nom, d);
    if (d.Fixe) ++fixes;
    return true;
  };
  for (const TypeDescriptifColonne& d : descriptifs) {
    if (d.Nom.isEmpty()) continue;
    if (FAvecSurcolonnes && d.IndexSurcolonne > 0) {
      TypeDescriptifColonne surcolonne;
      // The first sub-column met under an index creates the super-column and fixes its place in
      // the display order. One supplied through SetSurcolonnes is used as it stands and only gets
      // its place in FOrdre.
      if (!FSurcolonnes.TryGetValue(d.IndexSurcolonne, surcolonne)) {
        surcolonne = TypeDescriptifColonne::CreateSurcol(d.LibelleCourt, d);
        FOrdre.append(surcolonne.Nom);
        surcolonne.EstAutogen = true;
        FSurcolonnes.AddOrSetValue(d.IndexSurcolonne, surcolonne);
      } else if (surcolonne.EstAutogen) {
        // A generated super-column's name grows with its sub-columns: the
        // display order follows it.
        const QString ancien = surcolonne.Nom;
        surcolonne.AjouterSouscolonne(d);
        const qsizetype position = FOrdre.indexOf(ancien);
        if (position >= 0) FOrdre[position] = surcolonne.Nom;
        FSurcolonnes.AddOrSetValue(d.IndexSurcolonne, surcolonne);
      } else if (!FOrdre.contains(surcolonne.Nom)) {
        FOrdre.append(surcolonne.Nom);
      }
      // Super-columns are only noted here and enter FDescriptifs after the loop, since a generated
      // one still changes its name and content as later sub-columns join it. The set keeps each
      // index once.
      numeros.insert(d.IndexSurcolonne);
      continue;
    }
    if (ajouter(d)) FOrdre.append(d.Nom);
  }
  for (const int32_t numero : numeros) {
    TypeDescriptifColonne surcolonne;
    if (FSurcolonnes.TryGetValue(numero, surcolonne)) ajouter(surcolonne);
  }
  // The order is fixed when each loaded descriptor is marked Fixe, which also holds for an empty
  // load (0 equals 0). ElementDeplace then ignores moves, and another help page is shown.
  FOrdreFixe = fixes == FDescriptifs.size();
}

// Creates the transfer panel on the first call and reuses it afterwards; Vider empties it so that
// a second ConstruireAffichage does not pile up columns and elements.
void TFicheCPChoixColonne::ConstruireListes() {
  if (!FTransfert) {
    FPanneauTransfert = new TOvSkinTransfert(this);
    FPanneauTransfert->setObjectName(u"Transfert"_qs);
    FTransfert = FPanneauTransfert;
    FPanneauTransfert->SetToutSelectionnerSurToutTransferer(true);
  }
  FTransfert->Vider();
  const auto colonnes = [this](TypeListeSelection zone, const QString& titre) {
    // Both layouts take the same total width: 50 plus 130 for two columns, 180 for one.
    if (FDeuxColonnes) {
      FTransfert->AjouterColonne(zone, new TInfoColonneChoixColonne(this, zone, u"1"_qs, titre, 50));
      FTransfert->AjouterColonne(zone, new TInfoColonneChoixColonne(this, zone, u"2"_qs, titre, 130));
    } else {
      FTransfert->AjouterColonne(zone, new TInfoColonneChoixColonne(this, zone, u"2"_qs, titre, 180));
    }
  };
  colonnes(TypeListeSelection::Destination, SChoixColonneAffichees.Charger());
  colonnes(TypeListeSelection::Origine, SChoixColonneCachees.Charger());
  FTransfert->RegrouperTitres();
  SetAlign(FPanneauTransfert, alClient);
  SetAlignWithMargins(FPanneauTransfert, true);
  FPanneauTransfert->show();
  FTransfert->SetLibellesBoutonsTout(SChoixColonneToutes.Charger(), SChoixColonneAucune.Charger());

  FTransfert->SetOnListeChange([this](QObject*) { ListeChangee(); });
  FTransfert->SetSurRequetePassage(
      [this](QObject*, Cardinal element, TypeRequete requete) { return PassageAutorise(element, requete); });
  // Accepts every transfer as such; the per-element decision is left to PassageAutorise.
  FTransfert->SetSurRequeteTransfert([](QObject*, Cardinal, Cardinal) { return true; });
  FTransfert->SetOnAcceptMove(
      [this](QObject*, int32_t origine, int32_t cible) { return DeplacementAutorise(origine, cible); });
  FTransfert->SetSurInfoDragDestination(
      [this](QObject*, int32_t, int32_t row) { return LibelleGlisser(TypeListeSelection::Destination, row); });
  FTransfert->SetSurInfoDragOrigine(
      [this](QObject*, int32_t, int32_t row) { return LibelleGlisser(TypeListeSelection::Origine, row); });
  FTransfert->SetSurPassageVersOrigine(
      [this](QObject*, const std::vector<Cardinal>& elements) { MettreAJourVisibles(elements); });
  FTransfert->SetSurPassageVersDestination(
      [this](QObject*, const std::vector<Cardinal>& elements) { PassageVersDestination(elements); });
  // Gives the first selected destination line, or -1 with nothing selected, which turns both move
  // buttons off.
  const auto premiereLigne = [this] {
    const TypeEnsemble<Cardinal> selection = FTransfert->GetSelectionDestination();
    return selection.IsEmpty() ? -1 : static_cast<int32_t>(selection[0]);
  };
  FTransfert->SetSurAutoriserBoutonHaut([this, premiereLigne](QObject*) {
    const int32_t f = premiereLigne();
    return f >= 0 && DeplacementAutorise(f, f - 1);
  });
  FTransfert->SetSurAutoriserBoutonBas([this, premiereLigne](QObject*) {
    const int32_t f = premiereLigne();
    return f >= 0 && DeplacementAutorise(f, f + 1);
  });
  FTransfert->SetOnMoveItem([this](QObject*, Cardinal inf, Cardinal sup) { ElementDeplace(inf, sup); });

  FPanneauTransfert->ViderHints();
  // Walks FOrdre and not FNoms, so that elements enter the lists in display order. Names without a
  // descriptor are passed over. A FixedRight column is entered as shown even if its Visible flag
  // is off.
  for (const QString& nom : FOrdre) {
    const TypeDescriptifColonne* d = Descriptif(nom);
    if (!d) continue;
    const Cardinal element = ElementDeNom(nom);
    FTransfert->AjouterElement(element, d->Visible || d->FixedRight, false);
    FPanneauTransfert->AjouterHint(element, d->Hint.isEmpty() ? d->LibelleLong : d->Hint);
  }
  CalculerColonnesCumulees();
  FTransfert->Actualiser();
}

// --- Count of cumul levels

void TFicheCPChoixColonne::RemplirNombresCumuls(int32_t nombre) {
  // A count out of range is brought to the list limit, and the loop also stops at
  // FNombreCumulsMax. A maximum of 3 gives 0 to 3, or 1 to 3 when zero is not allowed; a maximum
  // of 12 gives entries up to 8.
  if (nombre <= 0 || nombre > kNombreCumulsListe) nombre = kNombreCumulsListe;
  // Clearing and filling the box moves its index, which would otherwise run CBNombresCumulsChange
  // on a half-filled list and alter the count.
  const QSignalBlocker bloqueur(FCBNombresCumuls);
  FCBNombresCumuls->clear();
  for (int32_t n = FAvecZeroCumul ? 0 : 1; n <= nombre; ++n)
    if (n <= kNombreCumulsListe && n <= FNombreCumulsMax) FCBNombresCumuls->addItem(QString::number(n));
  SelectionnerNombreCumuls();
}

void TFicheCPChoixColonne::SelectionnerNombreCumuls() {
  const QSignalBlocker bloqueur(FCBNombresCumuls);
  // Without a zero entry the list starts at 1, so a count of 3 sits at index 2; with the zero
  // entry it sits at index 3. CBNombresCumulsChange applies the reverse mapping, and the two must
  // change together.
  FCBNombresCumuls->SetItemIndex(!FAvecZeroCumul && FNombreCumuls > 0 ? FNombreCumuls - 1 : FNombreCumuls);
}

void TFicheCPChoixColonne::CBNombresCumulsChange() {
  const int32_t nombre = FCBNombresCumuls->ItemIndex() + (FAvecZeroCumul ? 0 : 1);
  if (SetNombreCumuls(nombre)) return;
  // On refusal FNombreCumuls is unchanged, so this puts the box back on the count still in force
  // before the message appears.
  SelectionnerNombreCumuls();
  AfficherInformation(SChoixColonneCumulImpossible.Charger(), SChoixColonneModificationImpossible.Charger());
}

// Checks before it stores, so a refused count leaves the state untouched. Both lists are repainted
// because a new count can change which columns are cumulated without moving any element.
bool TFicheCPChoixColonne::SetNombreCumuls(int32_t nombre) {
  if (!NombreCumulsPossible(nombre)) return false;
  FNombreCumuls = nombre;
  CalculerColonnesCumulees();
  if (FTransfert) {
    FTransfert->Actualiser();
    FPanneauTransfert->ListeOrigine()->Invalidate();
    FPanneauTransfert->ListeDestination()->Invalidate();
  }
  return true;
}

// With FModeCumulee the cumulable columns may stand anywhere in the destination; otherwise the
// first ones must all be cumulable. For a destination A, B, C where only B is not cumulable, a
// count of 2 passes in the first case and fails in the second.
bool TFicheCPChoixColonne::NombreCumulsPossible(int32_t nombre) const {
  if (!FTransfert) return false;
  const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
  if (destination.Count() < nombre) return false;
  if (FModeCumulee) {
    int32_t cumulables = 0;
    for (const Cardinal element : destination) {
      if (EstCumulable(NomElement(element))) ++cumulables;
      if (cumulables >= nombre) return true;
    }
    return false;
  }
  for (int32_t i = 0; i < nombre; ++i)
    if (!EstCumulable(NomElement(destination[i]))) return false;
  return true;
}

// Rebuilds the cumulated names from FOrdre and the Visible flags, not from the destination list,
// so both must be up to date before the call.
void TFicheCPChoixColonne::CalculerColonnesCumulees() {
  FColonnesCumulees.clear();
  for (const QString& nom : FOrdre) {
    if (FColonnesCumulees.size() >= FNombreCumuls) break;
    const TypeDescriptifColonne* d = Descriptif(nom);
    if (!d || !d->Visible) continue;
    if (FModeCumulee) {
      if (d->Cumulee) FColonnesCumulees.append(nom);
    } else if (!d->Cumulable) {
      // Without FModeCumulee the levels are an unbroken run of leading visible columns. The first
      // one that is not cumulable ends the run and lowers the count: with a count of 3 and A and B
      // cumulable but C not, the count drops to 2 and the box follows.
      FNombreCumuls = static_cast<int32_t>(FColonnesCumulees.size());
      SelectionnerNombreCumuls();
      break;
    } else {
      FColonnesCumulees.append(nom);
    }
  }
  if (!FModeCumulee) return;
  // Columns marked Cumulee were taken first; any levels still free go to other visible cumulable
  // columns in display order. The contains test keeps a marked column from being added twice.
  for (const QString& nom : FOrdre) {
    if (FColonnesCumulees.size() >= FNombreCumuls) break;
    const TypeDescriptifColonne* d = Descriptif(nom);
    if (d && d->Visible && d->Cumulable && !FColonnesCumulees.contains(nom)) FColonnesCumulees.append(nom);
  }
}

// --- The transfer panel's events

void TFicheCPChoixColonne::Changement() {
  if (SurChangement) SurChangement();
}

void TFicheCPChoixColonne::ListeChangee() {
  CalculerColonnesCumulees();
  Changement();
}

void TFicheCPChoixColonne::MettreAJourVisibles(const std::vector<Cardinal>& elements) {
  for (const Cardinal element : elements) {
    const auto trouve = FDescriptifs.find(NomElement(element));
    // Reads the flag from the destination list instead of assuming a direction, so the same method
    // serves passages both ways.
    if (trouve != FDescriptifs.end()) trouve->Visible = DestinationContient(element);
  }
}

void TFicheCPChoixColonne::PassageVersDestination(const std::vector<Cardinal>& elements) {
  MettreAJourVisibles(elements);
  // Puts a column shown again back at its place in FOrdre instead of at the end. With the order A,
  // B, C, hiding B and showing it again leaves it between A and C.
  FTransfert->TrierDestination([this](const Cardinal& a, const Cardinal& b) {
    int32_t r = 0;
    ComparerEntiers(static_cast<int32_t>(FOrdre.indexOf(NomElement(a))),
                    static_cast<int32_t>(FOrdre.indexOf(NomElement(b))), r);
    return r;
  });
}

// Decides whether an element may change lists. Unknown, always visible and FixedRight columns may
// not. A cumulated column needs a further test, since its departure leaves a level that a later
// column has to take over.
bool TFicheCPChoixColonne::PassageAutorise(Cardinal element, TypeRequete requete) const {
  const QString nom = NomElement(element);
  const TypeDescriptifColonne* d = Descriptif(nom);
  if (!d) return false;
  bool resultat = !(d->ToujoursVisible || d->FixedRight);
  if (FNombreCumuls > 0 && EstCumulee(nom)) {
    const QStringList selection = NomsSelectionDestination();
    auto i = static_cast<int32_t>(FOrdre.indexOf(nom));
    int32_t j = 0;
    int32_t k = 1;
    QString x;
    // Scans the columns after this one. Here k counts the levels to hold, this one included, and j
    // the visible, cumulable, unselected columns found. With A and B cumulated, only A selected
    // and C cumulable, j and k are both 2 at C, so the scan ends on a replacement. If C is visible
    // but not cumulable, the scan stops there and A is refused.
    while (true) {
      if (!x.isEmpty() && EstVisible(x) && !EstCumulee(x) && !selection.contains(x) && j >= k) break;
      if (i + 1 >= FOrdre.size()) break;
      x = FOrdre[i + 1];
      const bool visible = EstVisible(x);
      if (visible && EstCumulee(x)) ++k;
      if (visible && EstCumulable(x) && !selection.contains(x)) ++j;
      if (visible && !EstCumulable(x)) break;
      ++i;
    }
    if (x.isEmpty() || !EstCumulable(x)) {
      resultat = false;
    } else if (i + 1 >= FDescriptifs.size()) {
      if (k < j) resultat = false;
    } else if (!EstVisible(x) || EstCumulee(x) || (EstSelection(requete) && selection.contains(x))) {
      resultat = false;
    }
  }
  return resultat;
}

bool TFicheCPChoixColonne::DeplacementAutorise(int32_t origine, int32_t cible) const {
  if (FModeCumulee) return true;
  if (!FTransfert) return false;
  const int32_t delta = cible - origine;
  const int32_t nombre = FTransfert->GetElementsDestination().Count();
  const auto bloquee = [this](const QString& nom) {
    const TypeDescriptifColonne* d = Descriptif(nom);
    return d && (d->Fixe || d->FixedRight);
  };
  for (const Cardinal ligneSelection : FTransfert->GetSelectionDestination()) {
    const auto ligne = static_cast<int32_t>(ligneSelection);
    if (ligne < 1 || ligne > nombre) return false;
    const QString colonne = NomDestination(ligne - 1);
    if (bloquee(colonne)) return false;
    const int32_t position = ligne - 1 + delta;
    if (position < 0 || position >= nombre) return false;
    if (cible == origine) continue;
    const QString autre = NomDestination(position);
    // The column whose place is taken is tested as well, since a fixed column must not be pushed
    // aside by another one.
    if (bloquee(autre)) return false;
    // When a count of zero is not allowed, a non-cumulable column may not take the place of a
    // cumulated one, because that would cut the run of levels short.
    if (!FAvecZeroCumul && !EstCumulable(colonne) && EstCumulee(autre)) return false;
    // A cumulated column may leave the block only if the first column after it can fill the gap.
    // With a count of 2, position 2 is the third column, and it must be cumulable.
    if (FNombreCumuls > 0 && cible > FNombreCumuls && EstCumulee(colonne) &&
        !EstCumulable(NomDestination(FNombreCumuls)))
      return false;
  }
  return true;
}

// Both arguments are element numbers, turned into destination positions before the move is tested.
// The destination list and FOrdre are moved together, and the levels recomputed after that because
// they are read from FOrdre.
void TFicheCPChoixColonne::ElementDeplace(Cardinal inf, Cardinal sup) {
  if (FOrdreFixe || !FTransfert) return;
  const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
  const int32_t a = destination.IndexOf(inf);
  const int32_t b = destination.IndexOf(sup);
  if (a < 0 || b < 0 || !DeplacementAutorise(a, b)) return;
  FTransfert->DeplacerDestination(a, b);
  DeplacerOrdre(inf, sup);
  if (EstCumulable(NomElement(sup))) CalculerColonnesCumulees();
}

void TFicheCPChoixColonne::DeplacerOrdre(Cardinal inf, Cardinal sup) {
  // Positions are looked up again by name because FOrdre also holds hidden columns. With A, H, B
  // where H is hidden, moving A onto B goes from 0 to 1 in the destination but from 0 to 2 here.
  const qsizetype de = FOrdre.indexOf(NomElement(inf));
  const qsizetype vers = FOrdre.indexOf(NomElement(sup));
  if (de >= 0 && vers >= 0) FOrdre.move(de, vers);
  Changement();
}

QString TFicheCPChoixColonne::LibelleGlisser(TypeListeSelection zone, int32_t row) const {
  if (!FTransfert || row < 0) return {};
  Cardinal element = 0;
  if (zone == TypeListeSelection::Destination) {
    const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
    if (row >= destination.Count()) return {};
    element = destination[row];
  } else {
    const TypeEnsemble<Cardinal> origine = FTransfert->GetElementsOrigine();
    if (row >= origine.Count()) return {};
    element = origine[row];
  }
  const TypeDescriptifColonne* d = Descriptif(NomElement(element));
  if (!d) return {};
  // The label falls back from long to short to hint. A font symbol takes precedence over an image;
  // in both cases the text is escaped because it becomes part of HTML, while the plain return
  // leaves it as it is.
  QString texte = d->LibelleLong;
  if (texte.isEmpty()) texte = d->LibelleCourt;
  if (texte.isEmpty()) texte = d->Hint;
  if (d->InfoOrvaFont.Initialized())
    return MarquerTexteHTML(
        InfoCharVersHTML(d->InfoOrvaFont, QString(), 0, QString(), QString()) + u' ' + EchapperHTML(texte), 0);
  if (d->Image) {
    const TGraphic image(*d->Image);
    return MarquerTexteHTML(GraphicVersHTMLImg(&image) + u' ' + EchapperHTML(texte), 0);
  }
  return texte;
}

// Appends without sorting, so the element numbers already in the lists stay valid; the new column
// gets the next one, 6 after five names. The caller must first check that the name is new, as
// nothing here does.
Cardinal TFicheCPChoixColonne::AjouterDescriptif(const TypeDescriptifColonne& descriptif) {
  FNoms.append(descriptif.Nom);
  FOrdre.append(descriptif.Nom);
  FDescriptifs.insert(descriptif.Nom, descriptif);
  return static_cast<Cardinal>(FNoms.size());
}

// --- Options of the caller

void TFicheCPChoixColonne::SetSurLargeursParDefaut(const TNotifyEvent& evenement) {
  FBtnLargeursParDefaut->show();
  FClicLargeursParDefaut = [this, evenement] {
    if (evenement) evenement(this);
  };
}

void TFicheCPChoixColonne::SetDecorateur(IDecorateurChoixColonne* decorateur) {
  // Null is ignored and does not detach the current decorator; RetirerDecorateur does that.
  if (!decorateur) return;
  FDecorateur = decorateur;
  QWidget* controle = decorateur->GetControle();
  if (controle) {
    controle->setParent(this);
    if (Align(controle) == alBottom)
      OrdonnerControlesAlignes({FPanelPiedDePage, controle});
    else if (Align(controle) == alTop)
      OrdonnerControlesAlignes({FGBDefinitionCumul, controle});
    // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
    controle->show();
  }
  if (decorateur->GetAvecSuivi()) SurChangement = [this] { NotifierDecorateur(); };
}

void TFicheCPChoixColonne::RetirerDecorateur() {
  if (FDecorateur) {
    QWidget* controle = FDecorateur->GetControle();
    // Detaching the control keeps the form from deleting it along with its other children. A
    // control that has since been given another parent is left alone.
    if (controle && controle->parentWidget() == this) {
      controle->hide();
      controle->setParent(nullptr);
    }
  }
  FDecorateur = nullptr;
}

void TFicheCPChoixColonne::NotifierDecorateur() {
  // SurChangement stays installed after RetirerDecorateur, so the null test is what stops
  // notifications from then on.
  if (!FDecorateur || !FDecorateur->GetAvecSuivi()) return;
  QStringList noms;
  for (const QString& nom : GetNomsColonnesAffichees()) noms.append(nom);
  FDecorateur->ColonnesModifiees(noms, FNombreCumuls);
}

// Empties what ChargerDescriptifs adds to. Without this, a reload would treat known names as
// duplicates and keep their old descriptors. FNoms is not cleared because ConstruireAffichage
// replaces it.
void TFicheCPChoixColonne::Reinitialiser() {
  FDescriptifs.clear();
  FOrdre.clear();
  if (FTransfert) FTransfert->SetOnMoveItem([this](QObject*, Cardinal inf, Cardinal sup) { ElementDeplace(inf, sup); });
  FOrdreFixe = false;
}

void TFicheCPChoixColonne::SetSurcolonnes(const TTableSurcolonnes& surcolonnes, bool avecSurcolonnes) {
  FSurcolonnes = surcolonnes;
  FAvecSurcolonnes = avecSurcolonnes;
}

// --- Results

int32_t TFicheCPChoixColonne::GetColonnesAffichees(std::vector<std::pair<QString, bool>>& colonnes) {
  colonnes.clear();
  if (!FTransfert) return 0;
  const TypeListe<Cardinal> destination = FTransfert->GetElementsDestination();
  const TypeEnsemble<Cardinal> origine = FTransfert->GetElementsOrigine();
  int32_t affichees = 0;
  for (const QString& nom : FOrdre) {
    const Cardinal element = ElementDeNom(nom);
    if (destination.Contains(element)) {
      colonnes.emplace_back(nom, true);
      ++affichees;
    } else if (origine.Contains(element)) {
      colonnes.emplace_back(nom, false);
    }
  }
  return affichees;
}

TypeListe<QString> TFicheCPChoixColonne::GetNomsColonnesAffichees() {
  TypeListe<QString> noms;
  if (!FTransfert) return noms;
  for (const Cardinal element : FTransfert->GetElementsDestination()) noms.Append(NomElement(element));
  return noms;
}

// Gives copies of the descriptors with final rank, visibility and cumul state, replacing a
// super-column by its sub-columns. For A, S with three sub-columns, and B, the ranks are 1, then 2
// to 4, then 5: decalage becomes 2 after S, and B gets 2 + 2 + 1.
THashSet<TypeDescriptifColonne> TFicheCPChoixColonne::GetDescriptifs() {
  THashSet<TypeDescriptifColonne> resultat;
  int32_t decalage = 0;
  for (qsizetype i = 0; i < FOrdre.size(); ++i) {
    const TypeDescriptifColonne* d = Descriptif(FOrdre[i]);
    if (!d) continue;
    const bool affichee = DestinationContient(ElementDeNom(d->Nom));
    const auto rang = static_cast<int32_t>(i);
    if (FAvecSurcolonnes && d->IndexSurcolonne > 0 && !d->Souscolonnes.empty()) {
      int32_t ajoutees = 0;
      bool cumulDonne = false;
      for (const TypeDescriptifColonne& sous : d->Souscolonnes) {
        TypeDescriptifColonne copie = sous;
        copie.Rang = rang + decalage + ajoutees + 1;
        copie.Visible = affichee;
        copie.Cumulee = false;
        // A super-column counts as one level, so only its first cumulable sub-column carries the
        // mark.
        if (!cumulDonne && copie.Cumulable && EstCumulee(d->Nom)) {
          copie.Cumulee = true;
          cumulDonne = true;
        }
        resultat.Add(copie);
        ++ajoutees;
      }
      if (ajoutees > 1) decalage += ajoutees - 1;
    } else {
      TypeDescriptifColonne copie = *d;
      copie.Rang = rang + decalage + 1;
      copie.Visible = affichee;
      copie.Cumulee = EstCumulee(d->Nom);
      resultat.Add(copie);
    }
  }
  return resultat;
}

// --- The column-count variant

TFicheCPChoixColonneDynamique::TFicheCPChoixColonneDynamique(
    QWidget* proprietaire, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires)
    : TFicheCPChoixColonne(proprietaire), FUtilitaires(utilitaires) {
  // The starting state is saved before any box can change it, so that AnnulerNombres has something
  // to go back to. FUtilitaires is not yet built while the base constructor runs, so the rows are
  // created here.
  for (const auto& utilitaire : FUtilitaires)
    if (utilitaire) utilitaire->MemoriserEtat();
  TFicheCPChoixColonneDynamique::DoCreate();
}

TFicheCPChoixColonneDynamique::~TFicheCPChoixColonneDynamique() = default;

// The inherited part ran in the base constructor.
void TFicheCPChoixColonneDynamique::DoCreate() {
  FPanneauNombres = new TOvSkinPanel(this);
  FPanneauNombres->setObjectName(u"PanneauNombres"_qs);
  FPanneauNombres->SetCaption({});
  SetAlign(FPanneauNombres, alTop);
  SetAlignWithMargins(FPanneauNombres, true);
  FPanneauNombres->resize(width(), ConstruireLignesNombres());
  OrdonnerControlesAlignes({GB_DefinitionCumul(), FPanneauNombres});
  QObject::connect(BtnAnnuler(), &QPushButton::clicked, this, [this] { AnnulerNombres(); });
}

// Builds one row for each helper that has a label and returns the total height, margins included,
// from which the enclosing panel is sized.
int32_t TFicheCPChoixColonneDynamique::ConstruireLignesNombres() {
  int32_t total = 0;
  std::vector<QWidget*> lignes;
  for (size_t i = 0; i < FUtilitaires.size(); ++i) {
    IUtilitaireAffichageColonneDynamique* utilitaire = FUtilitaires[i].get();
    if (!utilitaire || utilitaire->GetLibelle().isEmpty()) continue;
    auto* ligne = new TOvSkinPanel(FPanneauNombres);
    ligne->SetCaption({});
    SetMargins(ligne, {kMargesParDefaut.Left, 5, kMargesParDefaut.Right, kMargesParDefaut.Bottom});
    SetAlign(ligne, alTop);
    SetAlignWithMargins(ligne, true);
    auto* libelle = new TOvLabel(ligne);
    libelle->SetAutoSize(true);
    libelle->SetCaption(utilitaire->GetLibelle());
    SetMargins(libelle, {kMargesParDefaut.Left, kMargesParDefaut.Top, 5, kMargesParDefaut.Bottom});
    SetAlign(libelle, alLeft);
    SetAlignWithMargins(libelle, true);
    auto* boite = new TOvComboBox(ligne);
    // Holds the index in FUtilitaires, not the row number; the two differ as soon as a helper
    // without a label has been skipped.
    boite->setProperty("Tag", static_cast<int>(i));
    SetAlign(boite, alLeft);
    for (int32_t n = 0; n <= utilitaire->GetNombreMax(); ++n) boite->addItem(QString::number(n));
    // Entries run from 0 to the maximum, so index and count are the same number. The signal is
    // connected only after this, so the initial selection does not count as a change.
    boite->SetItemIndex(utilitaire->GetNombre());
    QObject::connect(boite, &QComboBox::currentIndexChanged, this, [this, boite] { NombreColonnesChange(boite); });
    ligne->resize(ligne->width(), boite->height());
    OrdonnerControlesAlignes({libelle, boite});
    lignes.push_back(ligne);
    FBoites.push_back(boite);
    const TMarges marges = Margins(ligne);
    total += ligne->height() + marges.Top + marges.Bottom;
  }
  if (!lignes.empty()) OrdonnerControlesAlignes(lignes);
  return total;
}

// Applies a new count by adding or removing the names the helper returns for it. An equal count
// only refreshes the lists. After Liberer the index test ends the method, since FUtilitaires is
// then empty.
void TFicheCPChoixColonneDynamique::NombreColonnesChange(TOvComboBox* boite) {
  const int32_t index = boite->property("Tag").toInt();
  if (index < 0 || static_cast<size_t>(index) >= FUtilitaires.size() || !Transfert()) return;
  IUtilitaireAffichageColonneDynamique* utilitaire = FUtilitaires[static_cast<size_t>(index)].get();
  const int32_t nombre = boite->ItemIndex();
  const int32_t courant = utilitaire->GetNombre();
  const QStringList noms = utilitaire->GetNomsColonnes(nombre);
  ITransfertOrigineDestination* transfert = Transfert();
  if (nombre > courant) {
    for (const QString& nom : noms) {
      auto element = static_cast<Cardinal>(Noms().indexOf(nom) + 1);
      // A column removed earlier keeps its descriptor and number, so raising the count again
      // reuses them instead of registering the name twice.
      if (!GetDescriptifsParNom().contains(nom)) {
        const auto rang = static_cast<int32_t>(Noms().size()) + 1;
        element = AjouterDescriptif(TypeDescriptifColonne::Create(
            nom, utilitaire->GetLibelleCourt(nom), utilitaire->GetLibelleLong(nom), utilitaire->GetHint(nom),
            utilitaire->GetVisible(nom), false, false, rang, 0));
      }
      // An element already in either list is left where it is, which avoids a duplicate and
      // respects the user's choice to show or hide it.
      if (transfert->GetElementsDestination().Contains(element) || transfert->GetElementsOrigine().Contains(element))
        continue;
      if (utilitaire->GetVisible(nom))
        transfert->AjouterDestination(element);
      else
        transfert->AjouterOrigine(element);
    }
  } else if (nombre < courant) {
    for (const QString& nom : noms) {
      const auto element = static_cast<Cardinal>(Noms().indexOf(nom) + 1);
      // Zero means the name was never registered. Removal affects the lists only: the name stays
      // in FNoms, so the numbers of the other elements do not shift.
      if (element > 0) transfert->RetirerElement(element);
    }
  }
  transfert->Actualiser();
}

void TFicheCPChoixColonneDynamique::AnnulerNombres() {
  for (const auto& utilitaire : FUtilitaires)
    if (utilitaire) utilitaire->AnnulerModifications();
}

void TFicheCPChoixColonneDynamique::Liberer() { FUtilitaires.clear(); }

// --- Creator

IPtr<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::Creer(QWidget* proprietaire) {
  auto* fiche = new TFicheCPChoixColonne(proprietaire);
  // Set before the first reference is taken, so that the release of the last one finds the flag
  // and the form goes away without an explicit delete.
  fiche->DetruireALaLiberation();
  return IPtr<IFicheCPChoixColonne>(fiche);
}

IPtr<IFicheCPChoixColonne> TInstanciateurFicheCPColonne::CreerDynamique(
    QWidget* proprietaire, const std::vector<IPtr<IUtilitaireAffichageColonneDynamique>>& utilitaires) {
  auto* fiche = new TFicheCPChoixColonneDynamique(proprietaire, utilitaires);
  fiche->DetruireALaLiberation();
  return IPtr<IFicheCPChoixColonne>(fiche);
}

// Answers for its own interface first and asks the base class only if that fails.
bool TInstanciateurFicheCPColonne::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurFicheChoixColonne>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
