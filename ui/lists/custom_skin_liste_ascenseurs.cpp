// What the list panel asks of its two bars (skin_liste.h): their creation,
// visibility, placement, scroll parameters and tool buttons.
#include "ui/lists/skin_liste.h"

#include "tables/index_xi.h"
#include "ui/lists/ascenseurs_liste.h"
#include "ui/lists/infos_libelle.h"

#include <algorithm>

namespace orvane {

// Links the list panel and its vertical and horizontal bars in both directions. TPanneauAscenseurs
// answers the bars' questions about sizes and visibility and passes their clicks to the panel's
// handlers, while the panel's own methods push placement, scroll parameters and button states to
// the bars. CreerAscenseurs has to run first; the other methods test a bar pointer before using
// it, so a call made without bars skips them. This flag makes SetAvecBouton hide the export and
// import buttons even when asked to show them.
bool MasquerBoutonsCSV = false;

// The bars' and the labels' side of the panel.
class TOvCustomSkinListe::TPanneauAscenseurs final : public IPanneauAscenseurs, public IPanneauLibelles {
 public:
  // Keeps a reference, so the panel has to outlive this object. As a nested class it may use the
  // panel's private members.
  explicit TPanneauAscenseurs(TOvCustomSkinListe& liste) : P(liste) {}
  QWidget* WidgetPanneau() override { return &P; }
  TOrvaneListe* Grille() override { return P.FListe; }
  int32_t LargeurAscenseurV() const override { return P.FLargeurAscenseurV; }
  int32_t HauteurAscenseurH() const override { return P.FHauteurAscenseurH; }
  bool AscenseurVVisible() const override { return P.AscenseurVVisible(); }
  bool AscenseurHVisible() const override { return P.AscenseurHVisible(); }
  int32_t MargeHaut() const override { return 0; }
  int32_t LargeurColonnesFixesDroite() const override { return P.LargeurColonnesFixesDroite(); }
  int32_t HauteurLignesFixesBas() const override { return P.HauteurLignesFixesBas(); }
  bool DispositionBloquee() const override { return P.FDispositionBloquee; }
  void DiffererMiseAJourAscenseurs() override { P.DiffererBarres(); }
  void Disposer() override { P.Disposer(); }
  void DebutDefilement(QObject* barre) override { P.DebutDefilement(barre); }
  void FinDefilement(QObject* barre) override { P.FinDefilement(barre); }
  // False tells the bar that nothing ran, either because the kind has no handler here or because
  // none was assigned.
  bool EvenementBouton(TypeBoutonInterne genre, QObject* bouton) override {
    const TNotifyEvent* evenement = EvenementDe(genre);
    if (!evenement || !*evenement) return false;
    (*evenement)(bouton);
    return true;
  }
  void OuvrirRecherche() override { P.OuvrirRecherche(); }
  // The chooser over the grid's columns, the fixed ones kept in place.
  void PersonnaliserColonnes() override {
    QStringList fixes;
    for (int32_t col = 0; col < P.FListe->FixedCols(); ++col) {
      if (const TAbstractInfoColonne* c = P.FListe->GetColonneAffichee(col)) fixes.append(c->Nom);
    }
    int32_t niveaux = P.NombreNiveaux();
    // The count is applied only after an accepted choice that changed it, because SetNombreNiveaux
    // also rebuilds the level buttons and resets the current level.
    if (P.PersonnaliserColonnes(fixes, {}, {}, {}, niveaux, niveaux, nullptr, true) && niveaux != P.NombreNiveaux())
      P.SetNombreNiveaux(niveaux);
  }
  void CopierListeCSV() override { P.FListe->CopierListe(&P, P.SurAccederHint, P.FGestionExportCSVMultiListes.get()); }
  void BoutonFlecheClick(int32_t tag) override { P.BoutonFlecheClick(tag); }
  void SetNiveauCourant(int32_t niveau) override { P.SetNiveauCourant(niveau); }
  void BoutonNiveauClick(QObject* bouton) override {
    if (P.OnBoutonNiveauClick) P.OnBoutonNiveauClick(bouton);
  }

  // The labels belong to the horizontal bar, so laying out the label bar means laying out that
  // one.
  void DisposerBarreLibelles() override {
    if (P.FAscenseurH) P.FAscenseurH->DisposerControles();
  }
  void MettreAJourVisibiliteBarreLibelles() override {
    if (P.FAscenseurH) P.FAscenseurH->MettreAJourVisibilite();
  }
  void MettreAJourLibelles() override { P.MettreAJourLibelles(); }

 private:
  // Gives the address of the panel's handler, not a copy, so a handler assigned later is found at
  // the next click. Kinds missing from the switch, such as the arrows and the search, give
  // nullptr.
  const TNotifyEvent* EvenementDe(TypeBoutonInterne genre) const {
    switch (genre) {
      case bCle: return &P.OnBoutonCleClick;
      case bCrayon: return &P.OnBoutonCrayonClick;
      case bPlus: return &P.OnBoutonPlusClick;
      case bPoubelle: return &P.OnBoutonPoubelleClick;
      case bDeploiement: return &P.OnBoutonDeploiementClick;
      case bStat: return &P.OnBoutonStatClick;
      case bCumulEnListe: return &P.OnBoutonFamillesClick;
      case bExport: return &P.OnBoutonCSVClick;
      case bImport: return &P.OnBoutonImportClick;
      default: return nullptr;
    }
  }

  TOvCustomSkinListe& P;
};

// The order matters: both bars receive the panel object, and the two labels come from the
// horizontal bar. Earlier bars are not released here, so LibererAscenseurs has to run before a
// second call.
void TOvCustomSkinListe::CreerAscenseurs() {
  FPanneauAscenseurs = new TPanneauAscenseurs(*this);
  FAscenseurV = new TOvAscenseurVListe(FPanneauAscenseurs);
  FAscenseurH = new TOvAscenseurHListe(FPanneauAscenseurs);
  FLibelleExtraction.CreateLib(FPanneauAscenseurs, FAscenseurH->LabelExtraction());
  FLibelleSelection.CreateLib(FPanneauAscenseurs, FAscenseurH->LabelSelection());
}

void TOvCustomSkinListe::MettreAJourLibelles() {
  if (!FAscenseurH || FEnDestruction) return;
  ::orvane::MettreAJourLibelles(*FListe, FLibelleExtraction, FLibelleSelection, FAscenseurH->Color());
  // Runs after the labels are refreshed, so the handler finds them up to date.
  if (SurAfficherInfos) SurAfficherInfos(this);
}

// The bars go before the panel object they were built with. The pointers are then cleared, so that
// later calls see that there are no bars.
void TOvCustomSkinListe::LibererAscenseurs() {
  delete FAscenseurV;
  delete FAscenseurH;
  FAscenseurV = nullptr;
  FAscenseurH = nullptr;
  delete FPanneauAscenseurs;
  FPanneauAscenseurs = nullptr;
}

// isHidden() reads the bar's own state, whereas isVisible() would also need every parent to be
// shown. The layout can thus count the bar before the panel appears.
bool TOvCustomSkinListe::AscenseurVVisible() const { return FAscenseurV && !FAscenseurV->isHidden(); }
bool TOvCustomSkinListe::AscenseurHVisible() const { return FAscenseurH && !FAscenseurH->isHidden(); }

bool TOvCustomSkinListe::ScrollBarHActive() const {
  // ScrollBarHVisible() comes first because it also checks that the bar exists.
  return ScrollBarHVisible() && FAscenseurH->ScrollBar()->isEnabled();
}

// The bar and the scroll bar inside it are hidden separately: a bar may stay for its buttons
// alone.
bool TOvCustomSkinListe::ScrollBarVVisible() const { return FAscenseurV && !FAscenseurV->ScrollBar()->isHidden(); }
bool TOvCustomSkinListe::ScrollBarHVisible() const { return FAscenseurH && !FAscenseurH->ScrollBar()->isHidden(); }
int32_t TOvCustomSkinListe::HauteurBoutonsAscenseurV() const {
  return FAscenseurV ? FAscenseurV->PositionCourante() : 0;
}
int32_t TOvCustomSkinListe::LargeurScrollBarV() const { return FLargeurAscenseurV - 2; }

void TOvCustomSkinListe::ActualiserParametres(bool vertical, bool horizontal) {
  if (vertical && FAscenseurV) FAscenseurV->ActualiserParametres();
  if (horizontal && FAscenseurH) FAscenseurH->ActualiserParametres();
}

void TOvCustomSkinListe::SynchroniserPositions() {
  if (FAscenseurV) FAscenseurV->SynchroniserPosition();
  if (FAscenseurH) FAscenseurH->SynchroniserPosition();
}

void TOvCustomSkinListe::MettreAJourVisibiliteAscenseurs() {
  if (FAscenseurV) FAscenseurV->MettreAJourVisibilite();
  if (FAscenseurH) FAscenseurH->MettreAJourVisibilite();
}

void TOvCustomSkinListe::DisposerControlesAscenseurs() {
  if (FAscenseurV) FAscenseurV->DisposerControles();
  if (FAscenseurH) FAscenseurH->DisposerControles();
}

// FRectAscenseurV and FRectAscenseurH must already hold the new layout, as they are only applied
// here.
void TOvCustomSkinListe::PlacerAscenseurs(bool plein, int32_t limiteFixes) {
  if (AscenseurVVisible()) FAscenseurV->setGeometry(FRectAscenseurV);
  if (!AscenseurHVisible()) return;
  // With fixed columns ending at 120 the scroll bar may start at 121; without fixed columns it may
  // start at 0.
  FAscenseurH->SetGaucheMinScrollBar(FListe->FixedCols() > 0 ? limiteFixes + 1 : 0);
  FAscenseurH->SetMargeDroite(plein);
  FAscenseurH->setGeometry(FRectAscenseurH);
  // Qt sends no resize event when the size stays the same, so the controls are laid out explicitly
  // for a change of limit or margin alone.
  FAscenseurH->DisposerControles();
}

// A style other than the three tested hides both scroll bars. The bars refresh their own
// visibility last, once both scroll bars have their new state.
void TOvCustomSkinListe::AppliquerScrollBars(TScrollStyle style) {
  if (FAscenseurV) FAscenseurV->ScrollBar()->setVisible(style == ssVertical || style == ssBoth);
  if (FAscenseurH) FAscenseurH->ScrollBar()->setVisible(style == ssHorizontal || style == ssBoth);
  MettreAJourVisibiliteAscenseurs();
}

// --- Tool buttons

bool TOvCustomSkinListe::AvecBouton(TypeBoutonInterne genre) const {
  // ExisteBouton is asked before GetBouton, so a button that does not exist simply answers false.
  return FAscenseurV && FAscenseurV->ExisteBouton(genre) && !FAscenseurV->GetBouton(genre)->isHidden();
}

void TOvCustomSkinListe::SetAvecBouton(TypeBoutonInterne genre, bool avec) {
  if (!FAscenseurV) return;
  // The flag is read only here, so changing it has no effect on buttons already shown until the
  // next call.
  if ((genre == bExport || genre == bImport) && MasquerBoutonsCSV) avec = false;
  FAscenseurV->GetBouton(genre)->setVisible(avec);
  // The up arrow stands for the pair: it shows or hides the down arrow too, and MettreAJourBoutons
  // tests only the up arrow.
  if (genre == bFlecheHaut) FAscenseurV->GetBouton(bFlecheBas)->setVisible(avec);
  FAscenseurV->DisposerControles();
  FAscenseurV->MettreAJourVisibilite();
}

void TOvCustomSkinListe::MettreAJourBoutons() {
  if (!FAscenseurV || FEnDestruction) return;
  const bool contenu = AvecContenu();
  if (AvecBouton(bFlecheHaut)) {
    bool haut = false;
    bool bas = false;
    // A true answer means that both states were supplied, and the default rule is skipped. Note
    // that the down state is passed first.
    if (!DemanderEtatBoutonsFleches(bas, haut)) {
      const int32_t nombre = FListe->NombreLignesSelectionnees();
      const int32_t ligne = nombre == 1 ? FListe->GetLigneSelectionnee(1) : 0;
      const int32_t creation = (FListe->VelmoOptions() & AvecCreation) ? 1 : 0;
      haut = contenu && nombre == 1 && std::max(1, FListe->FixedRows()) < ligne + creation;
      bas = nombre == 1 && ligne < FListe->RowCount() - FListe->FixedRows();
    }
    FAscenseurV->GetBouton(bFlecheHaut)->setEnabled(haut);
    FAscenseurV->GetBouton(bFlecheBas)->setEnabled(bas);
  }
  if (AvecBouton(bDeploiement))
    if (IInterfaceurListe* source = FListe->Interfaceur(); source && source->GetEstArbre())
      FAscenseurV->GetBouton(bDeploiement)->SetDownSansClic(source->ToutEstDeploye());
  if (AvecBouton(bRecherche)) FAscenseurV->GetBouton(bRecherche)->setEnabled(contenu);
}

void TOvCustomSkinListe::SetNombreNiveaux(int32_t nombre) {
  // Counts outside 0 to 9 are ignored rather than clamped, and an unchanged count does not rebuild
  // the buttons.
  if (nombre < 0 || nombre > 9 || nombre == NombreNiveaux()) return;
  FListe->SetNombreNiveaux(nombre);
  // No count is passed here, so the grid has to be given the new one first.
  if (FAscenseurV) FAscenseurV->CreerBoutonsNiveaux();
  if (nombre == 0) SetAvecBoutonSansCumul(false);
  if (FAscenseurV) {
    FAscenseurV->DisposerControles();
    FAscenseurV->MettreAJourVisibilite();
  }
  // Level 1 becomes current as soon as there is one: 4 levels give 1, and 0 levels give 0.
  SetNiveauCourant(std::min(1, nombre));
}

bool TOvCustomSkinListe::AvecBoutonSansCumul() const {
  const TOvFlatBoutonImage* bouton =
      FAscenseurV ? FAscenseurV->BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul) : nullptr;
  return bouton && !bouton->isHidden();
}

void TOvCustomSkinListe::SetAvecBoutonSansCumul(bool avec) {
  if (FAscenseurV) FAscenseurV->SetAvecBoutonSansCumul(avec);
}

}  // namespace orvane
