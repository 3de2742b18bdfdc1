// The list panel TOvCustomSkinListe: construction, layout, painting,
// properties and the relays of the grid's reports (skin_liste.h).
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "application/skin/couleur.h"
#include "tables/index_xi.h"
#include "ui/controls/list_box.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/metriques_systeme.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/bases/touches_virtuelles.h"
#include "ui/forms/choix/champ_recherche_intelligente.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>
#include <QSizePolicy>

#include <algorithm>

namespace orvane {

// --- The grid's reports, turned into the panel's events.

class TOvCustomSkinListe::TRelais final : public IRelaisPanneauListe {
 public:
  // The grid receives the relay as a plain pointer and reports to the panel through it. The relay
  // lives in the panel's private part, so the grid has to be destroyed before that part is
  // released.
  explicit TRelais(TOvCustomSkinListe& liste) : P(liste) {}

  // Without a handler the cell can be selected: the answer starts as true and a handler can only
  // change it through its reference.
  bool SelectCell(int32_t col, int32_t row) override {
    bool peutSelectionner = true;
    if (P.OnSelectCell) P.OnSelectCell(&P, col, row, peutSelectionner);
    return peutSelectionner;
  }
  void TopLeftChanged() override {
    // The layout comes first because Disposer computes the grid's extent from TopRow and LeftCol.
    // The bars then take the new positions, and the screen's handler finds both up to date.
    P.Disposer();
    P.SynchroniserPositions();
    Notifier(P.OnTopLeftChanged);
  }
  void RowCountChanging() override {}
  void RowCountChanged() override {
    // The bars' ranges are refreshed before their positions. The cached minimum column widths are
    // emptied when the number of rows changes, and the screen is told last.
    P.MettreAJourBoutons();
    P.ActualiserParametres(true, false);
    P.SynchroniserPositions();
    P.d->FLargeursColonnesMin.clear();
    P.MettreAJourLibelles();
    if (P.OnRowCountChanged) P.OnRowCountChanged(&P);
  }
  void PreTopLeftChanged(const TListCoord& ancien, const TListCoord& nouveau) override {
    if (P.OnPreTopLeftChanged) P.OnPreTopLeftChanged(&P, ancien, nouveau);
  }
  bool SurCreation() override { return P.SurCreation && P.SurCreation(&P); }
  void SurModification() override { Notifier(P.SurModification); }
  void SurSuppression() override {
    // The handler runs first because it carries out the deletion on the screen's side; the buttons
    // then reflect what is left.
    Notifier(P.SurSuppression);
    P.MettreAJourBoutons();
  }
  void RowHeightsChanged() override {
    P.Disposer();
    P.ActualiserParametres(true, false);
    Notifier(P.OnRowHeightsChanged);
  }
  void TailleColonneChangee(int32_t numero) override {
    P.ActualiserParametres(false, true);
    if (P.SurTailleColonneChangee) P.SurTailleColonneChangee(&P, numero);
  }
  void ColWidthsChanged() override {
    P.ActualiserParametres(false, true);
    Notifier(P.OnColWidthsChanged);
    P.Disposer();
  }
  bool BarreRechercheAffichee() override { return P.RechercheOuverte(); }
  // Empty both when the search is closed and when its box holds no text. AppuiSouris therefore
  // tests BarreRechercheAffichee first, and closes the bar only if it is open and empty.
  QString TexteRecherche() override { return P.RechercheOuverte() ? P.d->FRecherche->text() : QString(); }
  void ActiverRechercherEncore() override { P.ActiverRelancerRecherche(); }
  void FermerRecherche() override { P.FermerRecherche(false); }
  void AjusterCellulesLignesFixes() override { P.AjusterCellulesLignesFixes(); }
  void AjusterCellulesColonnesFixes() override { P.AjusterCellulesColonnesFixes(); }
  TCanvas* CanvasZoneFixe(TypeZoneControle zone) override { return P.CanvasZone(zone); }
  QPoint OrigineZoneFixe(TypeZoneControle zone) override { return P.OrigineZoneFixe(zone); }
  bool DessinCellulesFixesEnCours() override { return P.d->FDessinFixesEnCours; }
  void RepeindreCellulesFixes() override { P.update(); }
  void RafraichirZonesFixes() override {
    // Nothing to refresh without bottom rows or right-hand columns. Otherwise the flag makes the
    // next paintEvent rebuild their images; update alone would draw the old ones again.
    if (P.d->FLignesFixesBas.empty() && P.d->FColonnesFixesDroite.empty()) return;
    P.d->FRepeindreFixes = true;
    P.update();
  }
  bool SurRequeteCreation(const TListCoord& cellule) override {
    // No creation while the search is open, whatever the screen's handler would answer.
    if (P.RechercheOuverte()) return false;
    return Requete(P.SurRequeteCreation, cellule);
  }
  bool SurRequeteModification(const TListCoord& cellule) override { return Requete(P.SurRequeteModification, cellule); }
  bool SurRequeteSuppression(const TListCoord& cellule) override {
    // The answer is kept aside so that the search restart is enabled whether the deletion is
    // accepted or refused.
    const bool accepte = Requete(P.SurRequeteSuppression, cellule);
    P.ActiverRelancerRecherche();
    return accepte;
  }
  bool SurRequeteDeplacement(const TListCoord& cellule) override { return Requete(P.SurRequeteDeplacement, cellule); }
  bool SurRequeteSelection(const TListCoord& cellule) override { return Requete(P.SurRequeteSelection, cellule); }
  // Tells whether a handler is assigned, not what it answers; SurRequeteSelection gives the answer
  // for a given cell.
  bool SelectionDemandeeParCellule() override { return static_cast<bool>(P.SurRequeteSelection); }
  void DragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                 const TListCoord& destination) override {
    P.DoDragInfos(drag, etat, origine, destination);
  }
  void DropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                 const TListCoord& destination) override {
    P.DoDropInfos(drag, cible, origine, destination);
  }
  void ColumnMoved(int32_t ancienne, int32_t nouvelle) override {
    P.Disposer();
    if (P.OnColumnMoved) P.OnColumnMoved(&P, ancienne, nouvelle);
  }
  void RafraichirLibellesTri() override { P.ConstruireMenuTri(); }
  void BloquerDisposition() override { P.BloquerDisposition(); }
  void DebloquerDisposition() override { P.DebloquerDisposition(); }
  int32_t CritereTri(const QString& nomColonne) override { return P.CritereTri(nomColonne); }
  int32_t ValeurLibre() override { return P.d->FValeurLibre; }
  int32_t NiveauCourant() override { return P.d->FNiveauCourant; }
  void SurAutoriserChangerTailleColonne(int32_t col, bool& accepter) override {
    if (P.SurAutoriserChangerTailleColonne) P.SurAutoriserChangerTailleColonne(&P, col, accepter);
  }
  void SurAutoriserDeplacementColonne(int32_t col, int32_t destination, bool& accepter) override {
    // The value received in accepter is replaced: the panel's virtual rule decides, and it
    // consults the screen's handler itself.
    accepter = P.AutoriserDeplacementColonne(col, destination);
  }
  void RowMoved(int32_t depuis, int32_t vers) override {
    if (P.OnRowMoved) P.OnRowMoved(&P, depuis, vers);
  }
  void CalculerLargeurColonne(int32_t col, int32_t& largeur, bool& continuer) override {
    // The sender is the grid here, as for the editing and HTML events, while most other events
    // pass the panel. A handler that casts its sender relies on this difference.
    if (P.OnCalcColWidth) P.OnCalcColWidth(P.FListe, col, largeur, continuer);
  }
  bool BarreVerticaleActive() override { return P.ScrollBarVVisible(); }
  void SelectionChangee() override {
    // The screen's handler comes first so that the labels and buttons refreshed afterwards take
    // account of what it changed.
    Notifier(P.SurSelection);
    P.MettreAJourLibelles();
    P.Invalidate();
    P.MettreAJourBoutons();
  }
  void RequeteSelectionBloc() override { Notifier(P.SurRequeteSelectionBloc); }
  void Deploiement(bool deployer, Cardinal numero) override { P.Deploiement(deployer, numero); }
  void SurSauverPointeurs() override { Notifier(P.SurSauverPointeurs); }
  void SurAccederAuPremier(const TListCoord& cellule) override {
    if (P.SurAccederAuPremier) P.SurAccederAuPremier(&P, cellule);
  }
  void SurAvancer(const TListCoord& cellule) override {
    if (P.SurAvancer) P.SurAvancer(&P, cellule);
  }
  void SurRestaurerPointeurs() override { Notifier(P.SurRestaurerPointeurs); }

  bool SurContinuerEdition(const TListCoord& cellule, TypeToucheDeValidation touche, TListCoord& offset) override {
    // The result says whether a handler exists, so the grid knows whether offset was put before a
    // handler or left as it was.
    const bool traite = static_cast<bool>(P.SurContinuerEdition);
    if (traite) P.SurContinuerEdition(P.FListe, cellule, touche, offset);
    P.ActiverRelancerRecherche();
    return traite;
  }
  void SurTerminerEdition() override {
    if (P.SurTerminerEdition) P.SurTerminerEdition(P.FListe);
    P.MettreAJourBoutons();
  }
  void SelectKind(TypeCellSelectKind& genre) override {
    if (!P.OnSelectKind) return;
    // The report carries no cell, so it is found from the pointer's present position, converted
    // from screen to grid coordinates. The kind keeps the grid's value when no handler is
    // assigned.
    const QPoint point = P.FListe->mapFromGlobal(QCursor::pos());
    const TListCoord cellule = P.FListe->MouseCoord(point.x(), point.y());
    P.OnSelectKind(&P, cellule.X, cellule.Y, genre);
  }
  void SelectCustomRect(const TListCoord& cellule, QRect& rectangle) override {
    if (!P.OnSelectCustomRect) return;
    // The kind is not passed by the grid; it is deduced from goCellSelect, cell by cell when the
    // option is set, by whole rows otherwise.
    const TypeCellSelectKind genre = (P.FListe->Options() & goCellSelect) ? ctkCell : ctkRow;
    P.OnSelectCustomRect(&P, cellule.X, cellule.Y, genre, srdCellOverlay, rectangle);
  }
  void EditCustomRect(const TListCoord& cellule, QRect& rectangle) override {
    if (P.OnEditCustomRect) P.OnEditCustomRect(&P, cellule.X, cellule.Y, rectangle);
  }
  void RafraichirBarres() override {
    P.ActualiserParametres(true, true);
    P.SynchroniserPositions();
  }
  void Redisposer() override { P.Disposer(); }

  void BeforeMouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) override {
    P.DoBeforeMouseDown(bouton, ShiftStateDe(touches, bouton), point.x(), point.y());
  }
  void MouseDown(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) override {
    P.DoMouseDown(bouton, ShiftStateDe(touches, bouton), point.x(), point.y());
  }
  void MouseUp(Qt::MouseButton bouton, Qt::KeyboardModifiers touches, const QPoint& point) override {
    P.DoMouseUp(bouton, ShiftStateDe(touches, bouton), point.x(), point.y());
  }
  void MouseMove(Qt::KeyboardModifiers touches, const QPoint& point) override {
    P.DoMouseMove(ShiftStateDe(touches, Qt::NoButton), point.x(), point.y());
  }
  void Click() override { Notifier(P.OnClick); }
  void DblClick() override { Notifier(P.OnDblClick); }
  void MouseEnter() override { Notifier(P.OnMouseEnter); }
  void MouseLeave() override { Notifier(P.OnMouseLeave); }
  bool HtmlBeforeBrowse(int32_t col, int32_t row, const QString& lien) override {
    // Links open by default. A handler that sets executer to false makes RelachementSouris leave
    // the link closed.
    bool executer = true;
    if (P.OnHtmlBeforeBrowse) P.OnHtmlBeforeBrowse(P.FListe, col, row, lien, executer);
    return executer;
  }
  void HtmlNodeMouseUp(int32_t col, int32_t row, TAbstractInfoColonne* colonne,
                       const std::vector<const THtmlBlock*>& blocs,
                       const std::vector<const THtmlInLine*>& inlines) override {
    if (P.OnHtmlNodeMouseUp) P.OnHtmlNodeMouseUp(P.FListe, col, row, colonne, blocs, inlines);
  }
  void HtmlNodeMouseMove(int32_t col, int32_t row, TAbstractInfoColonne* colonne,
                         const std::vector<const THtmlBlock*>& blocs,
                         const std::vector<const THtmlInLine*>& inlines) override {
    if (P.OnHtmlNodeMouseMove) P.OnHtmlNodeMouseMove(P.FListe, col, row, colonne, blocs, inlines);
  }
  bool BoutonCumulClick(Cardinal numero, TypeBoutonCumul bouton, const QRect& rectangle) override {
    // False means that nobody listens; the grid then treats the release on the button as an
    // ordinary release on the cell.
    if (!P.OnBoutonCumulClick) return false;
    P.OnBoutonCumulClick(&P, numero, bouton, rectangle);
    return true;
  }
  bool HintBoutonCumul(Cardinal numero, TypeBoutonCumul bouton, QString& texte) override {
    if (!P.OnBoutonCumulHint) return false;
    texte = P.OnBoutonCumulHint(numero, bouton);
    return true;
  }
  int32_t NombreTris() override { return P.NombreTris(); }
  TPanneauTri* PanneauTri() override { return &P; }
  QString HintCellule(const TListCoord& cellule, const QPoint&) override {
    return P.FListe->HintCelluleListe(cellule,
                                      {&P, P.d->FShowHintTitre, P.OnHintTitre, P.SurAccederHint, P.SurForcerHint});
  }
  void DragTitle(const TListCoord& cellule, QString& titre) override {
    // An empty title is a valid answer: DebuterGlisserLignes then takes the group's or the cell's
    // text instead.
    titre = P.OnDragTitle ? P.OnDragTitle(&P, cellule.X, cellule.Y) : QString();
  }
  bool DragCreate(const TListCoord& cellule, TDragControlOrvane* drag) override {
    return P.DoDragCreate(cellule, drag);
  }
  void ContextPopup(const QPoint& point, bool& traite) override {
    // The point arrives in screen coordinates and is given to the handler in those of the panel. A
    // handler that sets traite keeps the menu from opening.
    if (P.OnContextPopup) P.OnContextPopup(&P, P.mapFromGlobal(point), traite);
  }
  void KeyDown(uint16_t& touche, Qt::KeyboardModifiers shift) override {
    // The panel's shortcut acts first, but the key is cleared only at the end, so OnKeyDown is
    // still called after a shortcut. Escape closes the search with true, where the grid's own
    // request uses false.
    const bool raccourci = P.ToucheControle(touche, shift);
    if (P.OnKeyDown) P.OnKeyDown(&P, touche, shift);
    if (touche == VK_ESCAPE) P.FermerRecherche(true);
    // A shortcut that acted is spent: the grid would take the focus back.
    if (raccourci) touche = 0;
  }
  bool Parseur(const QString& texte, int32_t& ligne) override {
    if (!P.SurParseur) return false;
    ligne = P.SurParseur(&P, texte);
    return true;
  }
  bool SurTerminerCreation() override {
    // Without a handler the creation counts as finished. The buttons are refreshed whichever way
    // the handler answers.
    const bool termine = !P.SurTerminerCreation || P.SurTerminerCreation(P.FListe);
    P.MettreAJourBoutons();
    return termine;
  }
  bool ExportMultiListes() override { return P.d->FGestionExportCSVMultiListes != nullptr; }
  void IndexationLigne(int32_t col, int32_t row, TypeIndexation& type, QString& texte) override {
    // Without a handler the text is emptied, so the caller does not keep a former value; type is
    // left as it came.
    if (P.OnIndexationLigne)
      P.OnIndexationLigne(P.FListe, col, row, type, texte);
    else
      texte.clear();
  }

 private:
  void Notifier(const TNotifyEvent& evenement) {
    if (evenement) evenement(&P);
  }
  // The common rule of the requests: no handler means yes. A screen restricts an action by
  // assigning a handler that returns false.
  bool Requete(const TRequeteEvent& evenement, const TListCoord& cellule) {
    return !evenement || evenement(&P, cellule);
  }

  TOvCustomSkinListe& P;
};

// --- Free zone

void TInfosZoneLibre::SetCaption(const QString& caption) {
  // Trimmed before the comparison, so adding spaces around the same text costs no layout. A
  // caption made of spaces becomes empty, and CalculerHauteurZoneLibre then gives the zone a
  // height of 0.
  const QString texte = caption.trimmed();
  if (texte == FCaption) return;
  FCaption = texte;
  FSkinListe->Disposer();
}

void TInfosZoneLibre::SetVisible(bool visible) {
  if (visible == FVisible) return;
  FVisible = visible;
  // The zone takes its height from the grid, so showing or hiding it needs a full layout and not
  // just a repaint.
  FSkinListe->Disposer();
}

// --- Construction and destruction

TOvCustomSkinListe::TOvCustomSkinListe(QWidget* proprietaire) : TOvCustomSkinListe(proprietaire, TCreateurListe()) {}

// The order matters: the relay must exist before the grid that receives it, and the grid before
// the bars and the settings applied to it. createur lets a caller supply its own grid class; an
// empty one gives a plain TOrvaneListe.
TOvCustomSkinListe::TOvCustomSkinListe(QWidget* proprietaire, const TCreateurListe& createur)
    : TOvCustomSkinPanel(proprietaire), d(std::make_unique<Prive>()) {
  d->FRelais = std::make_unique<TRelais>(*this);
  const int32_t dpi = CurrentPPI(this);
  // Two pixels are added to the system's bar width, at the panel's own resolution: a system width
  // of 17 reserves 19. The height of the horizontal bar is obtained the same way.
  d->FLargeurAscenseurV = MetriqueSysteme(SM_CXVSCROLL, dpi) + 2;
  d->FDPIEchelle = dpi;
  // The fixed cells follow the mouse without a button.
  setMouseTracking(true);
  // In a layout the panel takes the room its neighbours leave, as a scrolling view does.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  d->FHauteurAscenseurH = MetriqueSysteme(SM_CYHSCROLL, dpi) + 2;
  d->FHauteurZoneLibre = 0;
  d->FAvecTitre = true;
  // Locked while the panel is built: the Disposer calls made by SetScrollBars and the other
  // setters below, or by a report from the new grid, are only recorded. They would otherwise run
  // before FListe, the bars and the free zone all exist.
  d->FDispositionBloquee = true;
  FListe = createur ? createur(this, d->FRelais.get()) : new TOrvaneListe(this, d->FRelais.get());
  FListe->setObjectName(u"Liste"_qs);
  // The second function lets the grid ask at any moment whether a handler is assigned. OnDrawCell
  // can thus be set or removed after construction without registering anything again.
  FListe->SetOnDrawCell(
      [this](QObject*, int32_t col, int32_t row, QRect& rectangle, TListVelmoDrawState etat) {
        if (OnDrawCell) OnDrawCell(this, col, row, rectangle, etat);
      },
      [this] { return static_cast<bool>(OnDrawCell); });
  CreerAscenseurs();
  d->FZoneLibre = std::make_unique<TInfosZoneLibre>(this);
  SetScrollBars(ssBoth);
  d->FShowHintTitre = false;
  d->FNiveauCourant = 0;
  d->FValeurLibre = 0;
  SetColor(CouleurFondPanneau());
  SetAvecBoutonExportCSV(true);
  FListe->SetCouleurFondNonEditable(EstModeSombre() ? clBlack : clWhite);
  // The panel takes the size of its grid at the start; the layout itself waits for the window's
  // creation or the first resize.
  setGeometry(x(), y(), FListe->width(), FListe->height());
  // Layout unlocked without running what was deferred.
  d->FDispositionBloquee = false;
  d->FDispositionDifferee = 0;
}

TOvCustomSkinListe::~TOvCustomSkinListe() {
  // Set first because Disposer and Invalidate test it and do nothing from then on, whatever the
  // deletions below report.
  FEnDestruction = true;
  // The search box goes first: its edit's focus loss must not reach a panel being destroyed.
  delete d->FPanneauRecherche;
  d->FPanneauRecherche = nullptr;
  d->FRecherche = nullptr;
  // The bars and the grid are deleted in the body, while the private part and its relay are still
  // alive. Left to the base class, the grid's end would come after the relay it points to. The
  // pointer is then emptied, since several methods test it.
  LibererAscenseurs();
  delete FListe;
  FListe = nullptr;
}

// Defined here, where TRelais is a complete type: a unique_ptr must know the whole type to destroy
// what it owns.
TOvCustomSkinListe::Prive::Prive() = default;
TOvCustomSkinListe::Prive::~Prive() = default;

// --- State read and written as it is

TOvAscenseurVListe* TOvCustomSkinListe::AscenseurV() const { return d->FAscenseurV; }
TOvAscenseurHListe* TOvCustomSkinListe::AscenseurH() const { return d->FAscenseurH; }
TInfosZoneLibre* TOvCustomSkinListe::ZoneLibre() const { return d->FZoneLibre.get(); }
bool TOvCustomSkinListe::DispositionBloquee() const { return d->FDispositionBloquee; }
uint8_t TOvCustomSkinListe::DispositionDifferee() const { return d->FDispositionDifferee; }
// Notes that the bars' visibility has to be worked out again; DebloquerDisposition does it when
// the lock is lifted.
void TOvCustomSkinListe::DiffererBarres() { d->FDispositionDifferee |= kDiffereBarres; }
QRect TOvCustomSkinListe::RectangleAscenseurV() const { return d->FRectAscenseurV; }
QRect TOvCustomSkinListe::RectangleAscenseurH() const { return d->FRectAscenseurH; }
int32_t TOvCustomSkinListe::HauteurZoneLibre() const { return d->FHauteurZoneLibre; }
bool TOvCustomSkinListe::Plein() const { return d->FPlein; }
int32_t TOvCustomSkinListe::NombreDispositions() const { return d->FNombreDispositions; }
bool TOvCustomSkinListe::AvecTitre() const { return d->FAvecTitre; }
TCursor TOvCustomSkinListe::Cursor() const { return d->FCurseur; }
TCursor TOvCustomSkinListe::DragCursor() const { return d->FDragCursor; }
bool TOvCustomSkinListe::ShowHintTitre() const { return d->FShowHintTitre; }
void TOvCustomSkinListe::SetShowHintTitre(bool valeur) { d->FShowHintTitre = valeur; }
IGestionExportCSVMultiListes* TOvCustomSkinListe::GestionExportCSVMultiListes() const {
  return d->FGestionExportCSVMultiListes.get();
}
void TOvCustomSkinListe::SetGestionExportCSVMultiListes(IGestionExportCSVMultiListes* gestion) {
  d->FGestionExportCSVMultiListes = gestion;
}
int32_t TOvCustomSkinListe::NiveauCourant() const { return d->FNiveauCourant; }
int32_t TOvCustomSkinListe::ValeurLibre() const { return d->FValeurLibre; }
void TOvCustomSkinListe::SetValeurLibre(int32_t valeur) { d->FValeurLibre = valeur; }
TInfosLibelle& TOvCustomSkinListe::LibelleExtraction() { return d->FLibelleExtraction; }
TInfosLibelle& TOvCustomSkinListe::LibelleSelection() { return d->FLibelleSelection; }
QMenu* TOvCustomSkinListe::PopupMenu() const { return d->FPopupMenu; }
int32_t TOvCustomSkinListe::LargeurAscenseurV() const { return d->FLargeurAscenseurV; }
int32_t TOvCustomSkinListe::HauteurAscenseurH() const { return d->FHauteurAscenseurH; }
TOvSmartSearch* TOvCustomSkinListe::ChampRecherche() const { return d->FRecherche; }
TOvFlatBoutonImage* TOvCustomSkinListe::BoutonRelancerRecherche() const { return d->FBoutonRelancerRecherche; }
TOvSkinPanel* TOvCustomSkinListe::PanneauRecherche() const { return d->FPanneauRecherche; }
const std::vector<TOvCustomSkinListe::TypeRowHeight>& TOvCustomSkinListe::HauteursLignesRecherche() const {
  return d->FHauteursLignesRecherche;
}
int32_t TOvCustomSkinListe::NombreLignesFixesBas() const { return static_cast<int32_t>(d->FLignesFixesBas.size()); }
TypeFixedBottomRow* TOvCustomSkinListe::LigneFixeBas(int32_t index) const {
  // at() checks the index and throws std::out_of_range; a negative index becomes a huge size_t and
  // is refused in the same way. Valid indexes run from 0 to NombreLignesFixesBas() - 1.
  return d->FLignesFixesBas.at(static_cast<size_t>(index)).get();
}
int32_t TOvCustomSkinListe::NombreCellulesTitreBas() const { return d->FNombreCellulesTitreBas; }
int32_t TOvCustomSkinListe::NombreColonnesFixesDroite() const {
  return static_cast<int32_t>(d->FColonnesFixesDroite.size());
}
TypeFixedRightCol* TOvCustomSkinListe::ColonneFixeDroite(int32_t index) const {
  return d->FColonnesFixesDroite.at(static_cast<size_t>(index)).get();
}
// Only sets the flag, without asking for a repaint: the images are rebuilt at the next paintEvent,
// whatever causes it.
void TOvCustomSkinListe::RepeindreFixes() { d->FRepeindreFixes = true; }
const std::vector<int32_t>& TOvCustomSkinListe::LargeursColonnesMin() const { return d->FLargeursColonnesMin; }
void TOvCustomSkinListe::SetMenuPopup(TOvPopupMenu* menu) { d->FMenuPopup = menu; }
QRect TOvCustomSkinListe::RectCibleFichier() const { return d->FRectCibleFichier; }
const QString& TOvCustomSkinListe::MessageZoneVide() const { return d->FMessageZoneVide; }
const QImage& TOvCustomSkinListe::BitmapLignesFixesBas() const { return d->FBitmapLignesFixesBas; }
const QImage& TOvCustomSkinListe::BitmapColonnesFixesDroite() const { return d->FBitmapColonnesFixesDroite; }
bool TOvCustomSkinListe::RepeindreFixesEnAttente() const { return d->FRepeindreFixes; }

// --- Lock and layout

bool TOvCustomSkinListe::BloquerDisposition() {
  // The lock is a flag and not a count: one DebloquerDisposition lifts it however many calls were
  // made. The result, true when the layout was free, tells a nested caller whether it is the one
  // that took the lock.
  d->FDispositionDifferee = 0;
  const bool libre = !d->FDispositionBloquee;
  d->FDispositionBloquee = true;
  FListe->DebuterChangementsDifferes();
  return libre;
}

void TOvCustomSkinListe::DebloquerDisposition() {
  // The grid ends its deferred changes while the panel is still locked, so the layouts they
  // request merge into one recorded bit. The bits are then copied and cleared before the work is
  // done, and the bars' visibility is settled before Disposer, which reads it.
  FListe->TerminerChangementsDifferes();
  d->FDispositionBloquee = false;
  const uint8_t differe = d->FDispositionDifferee;
  d->FDispositionDifferee = 0;
  if (differe & kDiffereBarres) MettreAJourVisibiliteAscenseurs();
  if (differe & kDiffereDisposition) Disposer();
  if (!d->FLignesFixesBas.empty()) ReinitialiserLignesFixes();
  MettreAJourBoutons();
}

// The height depends on the width because the caption wraps. It is the larger of 1.2 times the
// text's height and 1.5 times a default row: a text of 20 with rows of 18 gives max(24, 27) = 27,
// a text of 40 gives max(48, 27) = 48. A hidden zone or an empty caption gives 0.
int32_t TOvCustomSkinListe::CalculerHauteurZoneLibre(int32_t largeur) const {
  if (!d->FZoneLibre || !d->FZoneLibre->Visible() || d->FZoneLibre->Caption().isEmpty()) return 0;
  const QFontMetrics mesure(FListe->PoliceCanvas());
  const QRect texte =
      mesure.boundingRect(QRect(0, 0, std::max(largeur, 1), 100000), Qt::TextWordWrap, d->FZoneLibre->Caption());
  return std::max(static_cast<int32_t>(texte.height() * 1.2), static_cast<int32_t>(FListe->DefaultRowHeight() * 1.5));
}

// Shares the panel between the grid, the fixed zones, the free zone and the bars. The width is
// settled first, then the free zone's height, which depends on it, then the grid's height, and
// finally the bars' rectangles. Under the lock the request is only recorded; during destruction or
// without a grid it is dropped.
void TOvCustomSkinListe::Disposer() {
  if (d->FDispositionBloquee) {
    d->FDispositionDifferee |= kDiffereDisposition;
    return;
  }
  if (FEnDestruction || !FListe) return;
  ++d->FNombreDispositions;
  // An open drop-down list is hidden, because the cell it hangs from may move or change size.
  if (FListe->ListeDeroulanteOuverte()) FListe->LinkerListBox()->Hide();
  const bool barreV = AscenseurVVisible();
  const bool barreH = AscenseurHVisible();
  const int32_t r = LargeurColonnesFixesDroite();
  // One pixel is kept on the left for the frame, and on the right either the bar or one more
  // pixel. A panel 400 wide with a bar of 19 and no right-hand columns leaves 400 - 0 - 1 - 19 =
  // 380; without the bar, 398. The height follows the same rule.
  int32_t largeur = width() - r - 1 - (barreV ? d->FLargeurAscenseurV : 1);
  const int32_t b = HauteurLignesFixesBas();
  int32_t hauteur = height() - b - 1 - (barreH ? d->FHauteurAscenseurH : 1);
  TypeInfosDessinGrille infos;
  FListe->CalculerInfosDessinXY(infos, largeur, hauteur);
  // False in a single case: no right-hand columns, no bottom rows, and a horizontal bar both
  // visible and active. The vertical bar then sticks to the panel's right edge; otherwise it
  // stands against the grid and its right-hand columns.
  const bool plein = !(r <= 0 && b <= 0 && barreH && ScrollBarHActive());

  if (barreV) {
    // The grid keeps to its columns, taking back those scrolled out on the left while they fit.
    int32_t couvert = infos.LimiteGrilleH;
    bool ajoute = false;
    // With 380 available, 300 covered and scrolled-out columns of 50 and 40 separated by a line of
    // 1, the first fits (350) and the second does not (350 + 41 = 391), so the grid is 350 wide.
    // The column nearest to LeftCol is counted without its line.
    for (int32_t col = FListe->LeftCol() - 1; col >= FListe->FixedCols(); --col) {
      const int32_t pas = FListe->GetColWidths(col) + (col == FListe->LeftCol() - 1 ? 0 : infos.LargeurTraitH);
      if (couvert + pas > largeur) break;
      couvert += pas;
      ajoute = true;
    }
    largeur = couvert;
    // When no column was taken back and the last one is fully shown, the line after it is dropped
    // from the width.
    if (plein && !ajoute && infos.DerniereColonneEntiere == FListe->ColCount() - 1) largeur -= infos.LargeurTraitH;
  }

  // Called with the final width, since the caption wraps to it. The zone's height is then taken
  // from the grid, and the drawing measures are computed again because both dimensions have
  // changed.
  d->FHauteurZoneLibre = CalculerHauteurZoneLibre(largeur);
  hauteur -= d->FHauteurZoneLibre;
  FListe->CalculerInfosDessinXY(infos, largeur, hauteur);

  int32_t hauteurV = hauteur + 2;
  int32_t hautH = height() - d->FHauteurAscenseurH;
  if (b > 0) {
    // Same reasoning as for the columns, applied upwards from TopRow: rows scrolled out above are
    // counted while they fit, so that the bottom rows sit right under the last data row. Rows of
    // zero height are hidden and skipped without ending the search.
    int32_t couvert = infos.LimiteGrilleV;
    for (int32_t row = FListe->TopRow() - 1; row >= FListe->FixedRows(); --row) {
      const int32_t h = FListe->GetRowHeights(row);
      if (h <= 0) continue;
      if (couvert + h + infos.LargeurTraitV > hauteur) break;
      couvert += h + infos.LargeurTraitV;
    }
    hauteur = couvert;
    if (infos.DerniereLigneEntiere == FListe->RowCount() - 1) hauteur -= infos.LargeurTraitV;
    const int32_t boutons = HauteurBoutonsAscenseurV();
    if (hauteur < boutons) hauteur = 2 * LargeurScrollBarV() + boutons - b;
    // The vertical bar keeps room for its buttons plus twice its width even when the grid is lower
    // than that. The horizontal bar then goes just below the bottom rows instead of the panel's
    // lower edge.
    hauteurV = std::max(2 * LargeurScrollBarV() + boutons, hauteur + 2);
    hautH = hauteur + b + 1;
  }

  // Continuing with 400 and a bar of 19: attached to an unshortened grid of 380 the bar starts at
  // 380 + 0 + 1 = 381, and stuck to the edge at 400 - 19 = 381. The two differ once the grid has
  // been narrowed to its columns or right-hand columns exist.
  const int32_t gaucheV = plein ? largeur + r + 1 : width() - d->FLargeurAscenseurV;
  d->FRectAscenseurV = barreV ? QRect(gaucheV, 0, d->FLargeurAscenseurV, hauteurV) : QRect();
  // Without the vertical bar the horizontal one runs to the panel's right edge.
  const int32_t largeurH = plein ? largeur + 2 : (barreV ? gaucheV : width());
  d->FRectAscenseurH = barreH ? QRect(0, hautH, largeurH, d->FHauteurAscenseurH) : QRect();
  d->FPlein = plein;
  PlacerAscenseurs(plein, infos.LimiteFixeH);

  // Placed at (1, 1) to leave room for the frame; a panel too small for its bars gives negative
  // sizes, brought back to 0. The fixed images depend on this geometry, hence the flag, and the
  // bars' parameters are refreshed once the grid has its size.
  FListe->setGeometry(1, 1, std::max(largeur, 0), std::max(hauteur, 0));
  d->FRepeindreFixes = true;
  ActualiserParametres(true, true);
  update();
}

QRect TOvCustomSkinListe::RectangleListe() const { return FListe ? FListe->geometry() : QRect(); }

QRect TOvCustomSkinListe::RectangleZoneLibre() const {
  if (d->FHauteurZoneLibre <= 0) return {};
  // The zone lies under the grid and its bottom rows. When there are bottom rows the horizontal
  // bar sits between them and the zone, so its height is added; otherwise the bar is at the
  // panel's lower edge, below the zone.
  const int32_t haut =
      FListe->height() + 1 + HauteurLignesFixesBas() + (HauteurLignesFixesBas() > 0 ? d->FHauteurAscenseurH : 0);
  return QRect(0, haut, FListe->width(), d->FHauteurZoneLibre);
}

// --- Painting

void TOvCustomSkinListe::Invalidate() {
  // Repaints the panel, the grid and the images of the fixed cells. It does nothing during
  // destruction, when the grid may already be gone.
  if (FEnDestruction) return;
  update();
  if (FListe) FListe->update();
  d->FRepeindreFixes = true;
}

void TOvCustomSkinListe::SetAvecTitre(bool valeur) {
  if (valeur == d->FAvecTitre) return;
  d->FAvecTitre = valeur;
  update();
}

QRect TOvCustomSkinListe::RectangleCadre() const {
  if (!d->FAvecTitre || !FListe) return {};
  // The frame leaves out the check column. Its right and bottom sides fall on the first pixel of
  // each visible bar, or one pixel past the grid where there is no bar. A QRect built from two
  // points includes both of them.
  const int32_t gauche = FListe->AvecColonneCoche() ? FListe->LargeurColonneCoche() : 0;
  const QRect grille = FListe->geometry();
  const int32_t droite = AscenseurVVisible() ? d->FRectAscenseurV.left() : grille.right() + 1;
  const int32_t bas = AscenseurHVisible() ? d->FRectAscenseurH.top() : grille.bottom() + 1;
  return QRect(QPoint(gauche, 0), QPoint(droite, bas));
}

QRect TOvCustomSkinListe::RectangleCoin() const {
  if (!d->FAvecTitre || !AscenseurVVisible() || !AscenseurHVisible()) return {};
  // The square left between the ends of the two bars. With the horizontal bar covering 0 to 381
  // and the vertical one 381 to 399, it spans 382 to 399 in width. Bars that leave no gap give an
  // invalid rectangle, returned as an empty one.
  const QRect coin(QPoint(d->FRectAscenseurH.right() + 1, d->FRectAscenseurV.bottom() + 1),
                   QPoint(d->FRectAscenseurV.right(), d->FRectAscenseurH.bottom()));
  return coin.isValid() ? coin : QRect();
}

// The caption is drawn with the grid's font, the same one CalculerHauteurZoneLibre measures with,
// so the wrapped text matches the reserved height. A line in the grid's colour is then drawn along
// its lower edge.
void TOvCustomSkinListe::PeindreZoneLibre(QPainter& peintre) {
  const QRect zone = RectangleZoneLibre();
  if (zone.isEmpty()) return;
  const int32_t marge = FListe->MargeCellule();
  const QRect texte = zone.adjusted(marge, 0, -marge, 0);
  peintre.setFont(FListe->PoliceCanvas());
  peintre.setPen(CouleurQt(CouleurTexte(true)));
  peintre.drawText(texte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, d->FZoneLibre->Caption());
  peintre.setPen(CouleurQt(FListe->CouleurLignes()));
  const int32_t y = FListe->geometry().bottom() + 1;
  peintre.drawLine(0, y, FListe->geometry().right() + 1, y);
}

void TOvCustomSkinListe::PeindreCadre(QPainter& peintre) {
  const QRect cadre = RectangleCadre();
  if (cadre.isEmpty()) return;
  const QColor trait = CouleurQt(FListe->CouleurLignes());
  peintre.setPen(trait);
  peintre.setBrush(Qt::NoBrush);
  // A QRect outline spans one pixel past right() and bottom().
  peintre.drawRect(cadre.adjusted(0, 0, -1, -1));
  const QRect coin = RectangleCoin();
  if (coin.isEmpty()) return;
  peintre.fillRect(coin, CouleurQt(CouleurFondNeutre()));
  peintre.drawRect(coin.adjusted(0, 0, -1, -1));
}

void TOvCustomSkinListe::paintEvent(QPaintEvent* evenement) {
  TOvCustomSkinPanel::paintEvent(evenement);
  // The images are rebuilt before the painter is opened on the panel, and drawn only if they
  // exist. The frame is painted last so that the images and the free zone do not cover it.
  if (d->FRepeindreFixes) PeindreCellulesFixes();
  QPainter peintre(this);
  if (!d->FBitmapLignesFixesBas.isNull())
    peintre.drawImage(OrigineZoneFixe(TypeZoneControle::PiedPanneau), d->FBitmapLignesFixesBas);
  if (!d->FBitmapColonnesFixesDroite.isNull())
    peintre.drawImage(OrigineZoneFixe(TypeZoneControle::DroitePanneau), d->FBitmapColonnesFixesDroite);
  PeindreZoneLibre(peintre);
  PeindreCadre(peintre);
}

void TOvCustomSkinListe::resizeEvent(QResizeEvent* evenement) {
  TOvCustomSkinPanel::resizeEvent(evenement);
  // Disposer also ends by refreshing these parameters, but returns early under the lock; the
  // direct call keeps the bars in step with the new size even then.
  ActualiserParametres(true, true);
  Disposer();
}

void TOvCustomSkinListe::ApresCreateWnd() {
  TOvCustomSkinPanel::ApresCreateWnd();
  Disposer();
}

void TOvCustomSkinListe::AppliquerJeuxCouleurs(const TJeuxCouleurs& jeu) {
  // The grid takes the colours before JeuxCouleursAppliques runs, so anything that step reads from
  // the grid is already up to date.
  FListe->AppliquerJeuxCouleurs(jeu);
  JeuxCouleursAppliques();
}

void TOvCustomSkinListe::DoPostInitSkinData(QObject* sender) {
  if (TOvSkinData* donnees = GetOvSkinData()) AppliquerJeuxCouleurs(donnees->JeuCouleurs);
  FListe->update();
  TOvCustomSkinPanel::DoPostInitSkinData(sender);
}

void TOvCustomSkinListe::contextMenuEvent(QContextMenuEvent* evenement) {
  if (d->FPopupMenu && evenement->isAccepted()) {
    // Receives the requests made on the panel around the grid. AfficherMenuContextuel treats a
    // point outside the grid like a keyboard request, so the menu opens at the first selected cell
    // or line and not under the pointer.
    FListe->AfficherMenuContextuel(evenement->globalPos(), d->FPopupMenu);
    evenement->accept();
    return;
  }
  TOvCustomSkinPanel::contextMenuEvent(evenement);
}

void TOvCustomSkinListe::SetPopupMenu(QMenu* menu) {
  // The menu is kept twice: the grid opens it for requests on its cells, the panel for those made
  // around it.
  d->FPopupMenu = menu;
  FListe->SetMenuContextuel(menu);
}

// --- Virtual operations

void TOvCustomSkinListe::BoutonFlecheClick(intptr_t tag) {
  if (OnBoutonFlecheClick) OnBoutonFlecheClick(this, tag);
  MettreAJourBoutons();
  Invalidate();
}

bool TOvCustomSkinListe::DemanderEtatBoutonsFleches(bool& basActif, bool& hautActif) {
  // False means that no handler decided, and both states are then left as the caller set them.
  if (!SurUpdateEtatBoutonsFleches) return false;
  SurUpdateEtatBoutonsFleches(this, basActif, hautActif);
  return true;
}

void TOvCustomSkinListe::Deploiement(bool deployer, Cardinal /*numero*/) {
  if (SurDeploiement) SurDeploiement(this, deployer);
  MettreAJourBoutons();
}

bool TOvCustomSkinListe::AvecContenu() const {
  // The source's sort index decides when there is one; a source without an index falls through to
  // the row count. With 1 fixed row, 1 row means empty and 2 rows mean content.
  if (IInterfaceurListe* source = FListe->Interfaceur())
    if (TIndexComparaison_* index = source->GetIndexTri()) return index->Nombre() > 0;
  return FListe->RowCount() > FListe->FixedRows();
}

void TOvCustomSkinListe::DoBeforeMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  // The screen chooses, press by press, between selecting cells and whole rows. If a grid in row
  // mode gets ctkCell, goCellSelect is switched on before the selection takes place, and stays on
  // until a later press asks for ctkRow. OnBeforeMouseDown is raised after the switch and sees the
  // new mode.
  const TListCoord cellule = FListe->MouseCoord(x, y);
  const bool parCellule = FListe->Options() & goCellSelect;
  TypeCellSelectKind genre = parCellule ? ctkCell : ctkRow;
  if (OnSelectKind) OnSelectKind(this, cellule.X, cellule.Y, genre);
  if (genre == ctkCell && !parCellule) FListe->SetOptions(FListe->Options() | goCellSelect);
  if (genre == ctkRow && parCellule) FListe->SetOptions(FListe->Options() & ~goCellSelect);
  if (OnBeforeMouseDown) OnBeforeMouseDown(this, bouton, shift, x, y);
}

void TOvCustomSkinListe::DoMouseDown(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  if (OnMouseDown) OnMouseDown(this, bouton, shift, x, y);
}

void TOvCustomSkinListe::DoMouseMove(uint16_t shift, int32_t x, int32_t y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TOvCustomSkinListe::DoMouseUp(Qt::MouseButton bouton, uint16_t shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(this, bouton, shift, x, y);
}

bool TOvCustomSkinListe::DoDragCreate(const TListCoord& origine, TDragControlOrvane* drag) {
  // Without a handler the drag is accepted; a refusal makes the grid give up the drag and go on
  // with the move.
  return !OnDragCreate || OnDragCreate(this, origine, drag);
}

void TOvCustomSkinListe::DoDragInfos(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                                     const TListCoord& destination) {
  if (OnDragInfos) OnDragInfos(this, drag, etat, origine, destination);
}

void TOvCustomSkinListe::DoDropInfos(TDragControlOrvane* drag, TDropTargetInfo cible, const TListCoord& origine,
                                     const TListCoord& destination) {
  if (!OnDropInfos) return;
  OnDropInfos(this, drag, cible, origine, destination);
  MettreAJourBoutons();
}

bool TOvCustomSkinListe::AutoriserDeplacementColonne(int32_t col, int32_t destination) {
  // With a check column, column 0 can neither move nor be displaced: moving 2 to 0 is refused, 2
  // to 1 is allowed. The handler is consulted only for a move the options already permit, so it
  // can refuse but never grant more.
  bool accepter = (FListe->Options() & goColMoving) && (!FListe->AvecColonneCoche() || (col > 0 && destination > 0));
  if (accepter && SurAutoriserDeplacementColonne) accepter = SurAutoriserDeplacementColonne(this, col, destination);
  return accepter;
}

// --- Properties

void TOvCustomSkinListe::SetCursor(TCursor curseur) {
  d->FCurseur = curseur;
  FListe->setCursor(CurseurEcran(curseur));
}

TCursor TOvCustomSkinListe::HintCursor() const { return FListe->HintCursor(); }
void TOvCustomSkinListe::SetHintCursor(TCursor curseur) { FListe->SetHintCursor(curseur); }
TCursor TOvCustomSkinListe::NormalCursor() const { return FListe->NormalCursor(); }
void TOvCustomSkinListe::SetNormalCursor(TCursor curseur) { FListe->SetNormalCursor(curseur); }
int32_t TOvCustomSkinListe::FixedCols() const { return FListe->FixedCols(); }

void TOvCustomSkinListe::SetFixedCols(int32_t nombre) {
  FListe->SetFixedCols(nombre);
  // The number of fixed columns bounds the search for columns to take back in Disposer, so the
  // layout has to be done again.
  Disposer();
}

int32_t TOvCustomSkinListe::FixedRows() const { return FListe->FixedRows(); }

void TOvCustomSkinListe::SetFixedRows(int32_t nombre) {
  FListe->SetFixedRows(nombre);
  MettreAJourBoutons();
}

int32_t TOvCustomSkinListe::ColCount() const { return FListe->ColCount(); }

void TOvCustomSkinListe::SetColCount(int32_t nombre) {
  FListe->SetColCount(nombre);
  ActualiserParametres(false, true);
}

int32_t TOvCustomSkinListe::RowCount() const { return FListe->RowCount(); }
void TOvCustomSkinListe::SetRowCount(int32_t nombre) { FListe->SetRowCount(nombre); }
int32_t TOvCustomSkinListe::DefaultMinColWidth() const { return FListe->DefaultMinColWidth(); }
void TOvCustomSkinListe::SetDefaultMinColWidth(int32_t largeur) { FListe->SetDefaultMinColWidth(largeur); }
int32_t TOvCustomSkinListe::DefaultColWidth() const { return FListe->DefaultColWidth(); }
void TOvCustomSkinListe::SetDefaultColWidth(int32_t largeur) { FListe->SetDefaultColWidth(largeur); }
int32_t TOvCustomSkinListe::DefaultRowHeight() const { return FListe->DefaultRowHeight(); }
void TOvCustomSkinListe::SetDefaultRowHeight(int32_t hauteur) { FListe->SetDefaultRowHeight(hauteur); }

void TOvCustomSkinListe::SetDragCursor(TCursor curseur) {
  d->FDragCursor = curseur;
  FListe->SetDragCursor(curseur);
}

bool TOvCustomSkinListe::Editable() const { return FListe->Editable(); }
void TOvCustomSkinListe::SetEditable(bool valeur) { FListe->SetEditable(valeur); }
TVelmoOptions TOvCustomSkinListe::VelmoOptions() const { return FListe->VelmoOptions(); }
void TOvCustomSkinListe::SetVelmoOptions(TVelmoOptions options) { FListe->SetVelmoOptions(options); }

bool TOvCustomSkinListe::Enabled() const {
  // Until the native window exists the answer is true, whatever SetEnabled has set on the grid;
  // afterwards it is the grid's own state, since SetEnabled acts on the grid and not on the panel.
  if (!testAttribute(Qt::WA_WState_Created)) return true;
  return FListe->isEnabled();
}

void TOvCustomSkinListe::SetEnabled(bool actif) { FListe->setEnabled(actif); }
int32_t TOvCustomSkinListe::ListLineWidth() const { return FListe->ListLineWidth(); }
void TOvCustomSkinListe::SetListLineWidth(int32_t largeur) { FListe->SetListLineWidth(largeur); }
bool TOvCustomSkinListe::AutoriserTri(int32_t x, int32_t y, const QString& nomColonne) {
  bool accepter = true;
  if (SurAutoriserTri) SurAutoriserTri(this, x, y, nomColonne, accepter);
  return accepter;
}

void TOvCustomSkinListe::TrierColonnes(TypeTrisChanges tris) {
  if (SurTrierColonnes) SurTrierColonnes(this, tris);
}
TListOptions TOvCustomSkinListe::Options() const { return FListe->Options(); }
void TOvCustomSkinListe::SetOptions(TListOptions options) { FListe->SetOptions(options); }

TScrollStyle TOvCustomSkinListe::ScrollBars() const {
  // Nothing is stored: the style is worked out from the two bars' settings, so it follows any
  // change made to either of them.
  const bool v = ScrollBarVVisible();
  const bool h = ScrollBarHVisible();
  if (v && h) return ssBoth;
  if (v) return ssVertical;
  if (h) return ssHorizontal;
  return ssNone;
}

void TOvCustomSkinListe::SetScrollBars(TScrollStyle style) {
  AppliquerScrollBars(style);
  Disposer();
}

int32_t TOvCustomSkinListe::NombreNiveaux() const { return FListe->NombreNiveaux(); }

void TOvCustomSkinListe::SetNiveauCourant(int32_t niveau) {
  // Accepted values run from 0 to NombreNiveaux() included, and 0, the level without grouping,
  // only if AvecBoutonSansCumul() allows it. With 3 levels, 4 and -1 are ignored. The value is
  // only stored; nothing is folded or repainted here.
  if (niveau < 0 || niveau > NombreNiveaux()) return;
  if (niveau == 0 && !AvecBoutonSansCumul()) return;
  if (niveau == d->FNiveauCourant) return;
  d->FNiveauCourant = niveau;
}

QString TOvCustomSkinListe::LibelleCreationCourt() const { return FListe->LibelleCreationCourt(); }

void TOvCustomSkinListe::SetLibelleCreationCourt(const QString& libelle) {
  // The grid takes both labels in one call, so the one that does not change is read back and
  // passed along; SetLibelleCreationLong does the same the other way round.
  FListe->SetLibellesCreation(libelle, FListe->LibelleCreationLong());
}

QString TOvCustomSkinListe::LibelleCreationLong() const { return FListe->LibelleCreationLong(); }

void TOvCustomSkinListe::SetLibelleCreationLong(const QString& libelle) {
  FListe->SetLibellesCreation(FListe->LibelleCreationCourt(), libelle);
}

// --- Accessors

IInterfaceurListe* TOvCustomSkinListe::GetInterfaceur() const { return FListe->Interfaceur(); }
void TOvCustomSkinListe::SetInterfaceur(IInterfaceurListe* interfaceur) { FListe->SetInterfaceur(interfaceur); }
int32_t TOvCustomSkinListe::GetLigneSelectionnee(int32_t n) const { return FListe->GetLigneSelectionnee(n); }
int32_t TOvCustomSkinListe::NombreLignesSelectionnees() const { return FListe->NombreLignesSelectionnees(); }
bool TOvCustomSkinListe::SelectionnerLigne(int32_t ligne) { return FListe->SelectionnerLigne(ligne); }
bool TOvCustomSkinListe::DeselectionnerLigne(int32_t ligne) { return FListe->DeselectionnerLigne(ligne); }
void TOvCustomSkinListe::AfficherSelection() { FListe->AfficherSelection(); }
TypeEnsemble<Cardinal> TOvCustomSkinListe::GetNumerosSelectionnes() const { return FListe->NumerosSelectionnes(); }

void TOvCustomSkinListe::ViderSelection() {
  // Also refreshes the buttons, unlike ViderSelectionGrille, which goes straight to the grid.
  FListe->ViderSelection();
  MettreAJourBoutons();
}

void TOvCustomSkinListe::SetNombreLignes(int32_t nombre) {
  // The search restart is enabled and the buttons are refreshed around the change.
  // SetNombreLignesGrille sets the same count without either step, for screens that look after
  // them.
  ActiverRelancerRecherche();
  FListe->SetNombreLignes(nombre);
  MettreAJourBoutons();
}

// --- The grid for screens

TVueGrille TOvCustomSkinListe::Vue() const { return TVueGrille(*FListe); }
void TOvCustomSkinListe::SetNombreLignesGrille(int32_t nombre) { FListe->SetNombreLignes(nombre); }
void TOvCustomSkinListe::ViderSelectionGrille() { FListe->ViderSelection(); }
void TOvCustomSkinListe::SetRowHeights(int32_t row, int32_t hauteur) { FListe->SetRowHeights(row, hauteur); }
void TOvCustomSkinListe::RendreVisible(TListCoord cellule) { FListe->RendreVisible(cellule); }
void TOvCustomSkinListe::SetLignesSelectionnees(std::span<const int32_t> lignes) {
  FListe->SetLignesSelectionnees(lignes);
}
void TOvCustomSkinListe::AnnulerSelection() { FListe->AnnulerSelection(); }
void TOvCustomSkinListe::PeindreGrille() { FListe->PeindreGrille(); }
void TOvCustomSkinListe::ViderCellulesSelectionnees() { FListe->ViderCellulesSelectionnees(); }
int32_t TOvCustomSkinListe::GetLargeurColonneParNom(const QString& nom) const {
  return FListe->GetLargeurColonneParNom(nom);
}
void TOvCustomSkinListe::SetLargeurColonneParNom(const QString& nom, int32_t largeur) {
  FListe->SetLargeurColonneParNom(nom, largeur);
}
void TOvCustomSkinListe::SetColonneVisible(const QString& nom, bool visible) {
  FListe->SetColonneVisible(nom, visible);
}
void TOvCustomSkinListe::SetColWidths(int32_t col, int32_t largeur) { FListe->SetColWidths(col, largeur); }
void TOvCustomSkinListe::SupprimerColonnes() { FListe->SupprimerColonnes(); }
int32_t TOvCustomSkinListe::CalculerLargeurOptimale(int32_t col, bool appliquer) {
  return FListe->CalculerLargeurOptimale(col, appliquer);
}
TColonnesGrille& TOvCustomSkinListe::Colonnes() const { return *FListe; }
QStringList TOvCustomSkinListe::ExporterLignesCSV(QChar delimiteur, QObject* panneau,
                                                  const TSurAccederHintEvent& surAccederHint, int32_t& nombreColonnes) {
  return FListe->ExporterLignesCSV(delimiteur, panneau, surAccederHint, nombreColonnes);
}

int32_t TOvCustomSkinListe::GetTopRow() const { return FListe->TopRow(); }
void TOvCustomSkinListe::SetTopRow(int32_t row) { FListe->SetTopRow(row); }
int32_t TOvCustomSkinListe::GetLeftCol() const { return FListe->LeftCol(); }
TCanvas TOvCustomSkinListe::CanvasListe() const { return FListe->CanvasDessin(); }

TypeInfosDessinGrille TOvCustomSkinListe::InfosDessin() const {
  TypeInfosDessinGrille infos;
  FListe->CalculerInfosDessin(infos);
  return infos;
}

QRect TOvCustomSkinListe::RectangleCellule(int32_t col, int32_t row, bool ligneEntiere) const {
  // For a single cell, the cell's own rectangle; for the whole line, the box from column 0 to the
  // last column of that row, in which case col is not used.
  if (!ligneEntiere) return FListe->CellRect(col, row, false);
  return FListe->BoxRect(0, row, FListe->ColCount() - 1, row, false);
}

TListCoord TOvCustomSkinListe::CelluleSousPoint(int32_t x, int32_t y) const { return FListe->MouseCoord(x, y); }
TColor TOvCustomSkinListe::CouleurFondCellule(TListVelmoDrawState etat) const {
  return FListe->CouleurFondCellule(etat);
}
TColor TOvCustomSkinListe::CouleurSelectionListe() const { return FListe->CouleurSelectionListe(); }
bool TOvCustomSkinListe::GetAvecColonneCoche() const { return FListe->AvecColonneCoche(); }

void TOvCustomSkinListe::SetAvecColonneCoche(bool valeur) {
  FListe->SetAvecColonneCoche(valeur);
  // The check column is column 0 and has to stay in place while scrolling, so at least one fixed
  // column is ensured. Switching it off leaves the number of fixed columns as it is.
  if (valeur && FListe->FixedCols() < 1) FListe->SetFixedCols(1);
  Invalidate();
}

int32_t TOvCustomSkinListe::XNonDefile(int32_t x) const {
  TypeInfosDessinGrille infos;
  FListe->CalculerInfosDessin(infos);
  // Converts a visible abscissa into the one it would have without horizontal scrolling; the fixed
  // part never scrolls. If the first scrollable column starts at 20 and the first visible one at
  // 170, x = 100 becomes 100 + 170 - 20 = 250. The + 1 passes from the grid's columns, counted
  // from 0, to displayed columns counted from 1.
  if (x < infos.LimiteFixeH) return x;
  const int32_t premiere = FListe->FixedCols();
  const int32_t visible = FListe->LeftCol();
  if (visible >= FListe->ColCount() || premiere >= FListe->ColCount()) return x;
  const int32_t xVisible = FListe->GetXColonne(FListe->GetNomColonneAffichee(visible + 1));
  const int32_t xPremiere = FListe->GetXColonne(FListe->GetNomColonneAffichee(premiere + 1));
  return x + xVisible - xPremiere;
}

int32_t TOvCustomSkinListe::LargeurPourRemplir(int32_t numero) const {
  // The width that makes the columns fill the panel exactly if only this one changes: 500 wide, a
  // column of 80 and a total of 450 give 130. A total of 560 gives 20, and a larger one can give a
  // negative result that callers have to expect.
  return width() + FListe->GetLargeurColonne(numero) - LargeurTotaleColonnes();
}

int32_t TOvCustomSkinListe::LargeurPourRemplir(const QString& nom) const {
  const int32_t numero = FListe->GetNumeroColonne(nom);
  // Numbers start at 1, so an unknown name gives 0, not a width to apply.
  return numero > 0 ? LargeurPourRemplir(numero) : 0;
}

// --- Drawn controls

IDrawControlManager& TOvCustomSkinListe::GestionControlesDessines() const { return FListe->GestionControlesDessines(); }

int32_t TOvCustomSkinListe::QueryInterface(const TGUID& iid, void** objet) {
  // The drawn controls belong to the grid, so its manager answers for the panel; every other
  // interface is left to the base class.
  if (iid == IDrawControlManager::IID) {
    *objet = &GestionControlesDessines();
    return S_OK;
  }
  return TOvCustomSkinPanel::QueryInterface(iid, objet);
}

// --- Empty-area message

void TOvCustomSkinListe::SetMessageZoneVide(const QString& message) {
  // An unchanged text costs nothing. The hook is installed once, at the first message, because
  // each installation wraps the former one and repeating it would paint the message several times.
  // Later texts only change the stored value, read at each pass.
  if (message == d->FMessageZoneVide) return;
  d->FMessageZoneVide = message;
  // The grid calls back once its pass is painted, after the hook it already had.
  if (!d->FAvecSurDessinMessage) {
    d->FAvecSurDessinMessage = true;
    FListe->SetSurDessin([this, avant = FListe->SurDessin()](int32_t etape, bool& parDefaut) {
      if (avant) avant(etape, parDefaut);
      if (etape == 2) PeindreMessageZoneVide();
    });
  }
  FListe->update();
}

void TOvCustomSkinListe::PeindreMessageZoneVide() {
  // The message fills what lies below the last drawn row: rows ending at 60 in a grid 200 high
  // leave a zone of 140. Nothing is drawn when the rows reach the bottom or the canvas has no
  // surface. The painter is shared with the grid, hence save and restore around the change of pen.
  if (d->FMessageZoneVide.isEmpty()) return;
  const TypeInfosDessinGrille infos = InfosDessin();
  const QRect zone(0, infos.LimiteGrilleV, FListe->width(), FListe->height() - infos.LimiteGrilleV);
  TCanvas canvas = FListe->CanvasDessin();
  if (zone.height() <= 0 || !canvas.HandleAllocated()) return;
  QPainter& peintre = canvas.Peintre();
  peintre.save();
  peintre.setPen(FListe->palette().color(QPalette::PlaceholderText));
  peintre.drawText(zone.adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap, d->FMessageZoneVide);
  peintre.restore();
}

}  // namespace orvane
