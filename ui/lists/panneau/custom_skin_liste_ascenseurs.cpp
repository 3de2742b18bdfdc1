// What the list panel asks of its two bars (skin_liste.h): their creation,
// visibility, placement, scroll parameters and tool buttons.
#include "ui/lists/panneau/skin_liste.h"
#include "ui/lists/panneau/skin_liste_prive.h"

#include "tables/index_xi.h"
#include "ui/lists/grille/ascenseurs_liste.h"
#include "ui/lists/grille/infos_libelle.h"

#include <algorithm>

namespace orvane {

// Connects the list panel to its vertical and horizontal bars. An adapter answers the bars'
// questions from the panel's state and passes their actions back to it, while the panel's own
// methods forward visibility, scrolling, placement and button requests to the bars. Bars and
// adapter are created together and released together, and a method that forwards to a bar tests
// its pointer first, so it does nothing without one. Button states are recomputed in one place
// from the grid's selection, content and tree. The flag below is shared by all panels and keeps
// the export and import buttons hidden.
bool MasquerBoutonsCSV = false;

// The bars' and the labels' side of the panel.
class TOvCustomSkinListe::TPanneauAscenseurs final : public IPanneauAscenseurs, public IPanneauLibelles {
 public:
  explicit TPanneauAscenseurs(TOvCustomSkinListe& liste) : P(liste) {}
  QWidget* WidgetPanneau() override { return &P; }
  TOrvaneListe* Grille() override { return P.FListe; }
  int32_t LargeurAscenseurV() const override { return P.d->FLargeurAscenseurV; }
  int32_t HauteurAscenseurH() const override { return P.d->FHauteurAscenseurH; }
  bool AscenseurVVisible() const override { return P.AscenseurVVisible(); }
  bool AscenseurHVisible() const override { return P.AscenseurHVisible(); }
  int32_t MargeHaut() const override { return 0; }
  int32_t LargeurColonnesFixesDroite() const override { return P.LargeurColonnesFixesDroite(); }
  int32_t HauteurLignesFixesBas() const override { return P.HauteurLignesFixesBas(); }
  bool DispositionBloquee() const override { return P.d->FDispositionBloquee; }
  void DiffererMiseAJourAscenseurs() override { P.DiffererBarres(); }
  void Disposer() override { P.Disposer(); }
  void DebutDefilement(QObject* barre) override { P.DebutDefilement(barre); }
  void FinDefilement(QObject* barre) override { P.FinDefilement(barre); }
  bool EvenementBouton(TypeBoutonInterne genre, QObject* bouton) override {
    const TNotifyEvent* evenement = EvenementDe(genre);
    // Two different cases give false: the kind has no event at all (null pointer), or its event
    // has no handler attached.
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
    // The count is read before the chooser opens and compared afterwards, so levels are set only
    // when the call returns true and the number differs.
    int32_t niveaux = P.NombreNiveaux();
    if (P.PersonnaliserColonnes(fixes, {}, {}, {}, niveaux, niveaux, nullptr, true) && niveaux != P.NombreNiveaux())
      P.SetNombreNiveaux(niveaux);
  }
  void CopierListeCSV() override {
    P.FListe->CopierListe(&P, P.SurAccederHint, P.d->FGestionExportCSVMultiListes.get());
  }
  void BoutonFlecheClick(int32_t tag) override { P.BoutonFlecheClick(tag); }
  void SetNiveauCourant(int32_t niveau) override { P.SetNiveauCourant(niveau); }
  void BoutonNiveauClick(QObject* bouton) override {
    if (P.OnBoutonNiveauClick) P.OnBoutonNiveauClick(bouton);
  }

  // The labels sit on the horizontal bar, so their layout is that bar's. The pointer is tested
  // because the adapter exists before the bar is assigned.
  void DisposerBarreLibelles() override {
    if (P.d->FAscenseurH) P.d->FAscenseurH->DisposerControles();
  }
  void MettreAJourVisibiliteBarreLibelles() override {
    if (P.d->FAscenseurH) P.d->FAscenseurH->MettreAJourVisibilite();
  }
  void MettreAJourLibelles() override { P.MettreAJourLibelles(); }

 private:
  // Returns the address of the panel's event, not a copy, so the handler attached at the time of
  // the click is the one called. Kinds without an event here, such as the arrows, give null;
  // arrows and levels have their own click methods.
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

  // Not owned: the panel creates this adapter and deletes it in LibererAscenseurs.
  TOvCustomSkinListe& P;
};

// The order matters: both bars take the adapter in their constructor, and the two labels are built
// on label widgets that the horizontal bar supplies.
void TOvCustomSkinListe::CreerAscenseurs() {
  d->FPanneauAscenseurs = new TPanneauAscenseurs(*this);
  d->FAscenseurV = new TOvAscenseurVListe(d->FPanneauAscenseurs);
  d->FAscenseurH = new TOvAscenseurHListe(d->FPanneauAscenseurs);
  d->FLibelleExtraction.CreateLib(d->FPanneauAscenseurs, d->FAscenseurH->LabelExtraction());
  d->FLibelleSelection.CreateLib(d->FPanneauAscenseurs, d->FAscenseurH->LabelSelection());
}

void TOvCustomSkinListe::MettreAJourLibelles() {
  // The horizontal bar supplies the colour passed to the labels. Without it, or during
  // destruction, SurAfficherInfos is not raised either.
  if (!d->FAscenseurH || FEnDestruction) return;
  ::orvane::MettreAJourLibelles(*FListe, d->FLibelleExtraction, d->FLibelleSelection, d->FAscenseurH->Color());
  if (SurAfficherInfos) SurAfficherInfos(this);
}

// The bars go before the adapter they were built with. The pointers are then cleared, which turns
// later calls to the forwarding methods into no-ops.
void TOvCustomSkinListe::LibererAscenseurs() {
  delete d->FAscenseurV;
  delete d->FAscenseurH;
  d->FAscenseurV = nullptr;
  d->FAscenseurH = nullptr;
  delete d->FPanneauAscenseurs;
  d->FPanneauAscenseurs = nullptr;
}

// isHidden() looks at the bar's own state, so a shown bar still counts as visible while the panel
// or its window is not on screen.
bool TOvCustomSkinListe::AscenseurVVisible() const { return d->FAscenseurV && !d->FAscenseurV->isHidden(); }
bool TOvCustomSkinListe::AscenseurHVisible() const { return d->FAscenseurH && !d->FAscenseurH->isHidden(); }

bool TOvCustomSkinListe::ScrollBarHActive() const {
  // ScrollBarHVisible() also provides the null test that the second operand relies on.
  return ScrollBarHVisible() && d->FAscenseurH->ScrollBar()->isEnabled();
}

bool TOvCustomSkinListe::ScrollBarVVisible() const {
  return d->FAscenseurV && !d->FAscenseurV->ScrollBar()->isHidden();
}
bool TOvCustomSkinListe::ScrollBarHVisible() const {
  return d->FAscenseurH && !d->FAscenseurH->ScrollBar()->isHidden();
}
int32_t TOvCustomSkinListe::HauteurBoutonsAscenseurV() const {
  return d->FAscenseurV ? d->FAscenseurV->PositionCourante() : 0;
}
int32_t TOvCustomSkinListe::LargeurScrollBarV() const { return d->FLargeurAscenseurV - 2; }

void TOvCustomSkinListe::ActualiserParametres(bool vertical, bool horizontal) {
  if (vertical && d->FAscenseurV) d->FAscenseurV->ActualiserParametres();
  if (horizontal && d->FAscenseurH) d->FAscenseurH->ActualiserParametres();
}

void TOvCustomSkinListe::SynchroniserPositions() {
  if (d->FAscenseurV) d->FAscenseurV->SynchroniserPosition();
  if (d->FAscenseurH) d->FAscenseurH->SynchroniserPosition();
}

void TOvCustomSkinListe::MettreAJourVisibiliteAscenseurs() {
  if (d->FAscenseurV) d->FAscenseurV->MettreAJourVisibilite();
  if (d->FAscenseurH) d->FAscenseurH->MettreAJourVisibilite();
}

void TOvCustomSkinListe::DisposerControlesAscenseurs() {
  if (d->FAscenseurV) d->FAscenseurV->DisposerControles();
  if (d->FAscenseurH) d->FAscenseurH->DisposerControles();
}

// A hidden bar keeps its old geometry. For the horizontal bar, the left limit and right margin are
// set before the geometry, and its controls are laid out last, against the new size. With fixed
// columns a limiteFixes of 120 gives a left limit of 121; without them it is 0.
void TOvCustomSkinListe::PlacerAscenseurs(bool plein, int32_t limiteFixes) {
  if (AscenseurVVisible()) d->FAscenseurV->setGeometry(d->FRectAscenseurV);
  if (!AscenseurHVisible()) return;
  d->FAscenseurH->SetGaucheMinScrollBar(FListe->FixedCols() > 0 ? limiteFixes + 1 : 0);
  d->FAscenseurH->SetMargeDroite(plein);
  d->FAscenseurH->setGeometry(d->FRectAscenseurH);
  d->FAscenseurH->DisposerControles();
}

// Shows or hides the scroll bars inside the two bars, not the bars themselves, whose visibility is
// then re-evaluated. A style that is none of the three tested hides both.
void TOvCustomSkinListe::AppliquerScrollBars(TScrollStyle style) {
  if (d->FAscenseurV) d->FAscenseurV->ScrollBar()->setVisible(style == ssVertical || style == ssBoth);
  if (d->FAscenseurH) d->FAscenseurH->ScrollBar()->setVisible(style == ssHorizontal || style == ssBoth);
  MettreAJourVisibiliteAscenseurs();
}

// --- Tool buttons

bool TOvCustomSkinListe::AvecBouton(TypeBoutonInterne genre) const {
  // ExisteBouton is asked first, so a mere query never reaches GetBouton for a button that does
  // not exist.
  return d->FAscenseurV && d->FAscenseurV->ExisteBouton(genre) && !d->FAscenseurV->GetBouton(genre)->isHidden();
}

void TOvCustomSkinListe::SetAvecBouton(TypeBoutonInterne genre, bool avec) {
  if (!d->FAscenseurV) return;
  // Overrides the caller's wish. The flag is read at this moment only, so changing it later leaves
  // buttons already shown as they are until the next call.
  if ((genre == bExport || genre == bImport) && MasquerBoutonsCSV) avec = false;
  d->FAscenseurV->GetBouton(genre)->setVisible(avec);
  // The arrows go as a pair led by the up arrow, and MettreAJourBoutons tests only that one before
  // updating both.
  if (genre == bFlecheHaut) d->FAscenseurV->GetBouton(bFlecheBas)->setVisible(avec);
  d->FAscenseurV->DisposerControles();
  d->FAscenseurV->MettreAJourVisibilite();
}

void TOvCustomSkinListe::MettreAJourBoutons() {
  if (!d->FAscenseurV || FEnDestruction) return;
  const bool contenu = AvecContenu();
  if (AvecBouton(bFlecheHaut)) {
    bool haut = false;
    bool bas = false;
    // The hook takes the down state first, then the up state. When it returns true its answers are
    // used as they stand; otherwise they are worked out from the selection.
    if (!DemanderEtatBoutonsFleches(bas, haut)) {
      const int32_t nombre = FListe->NombreLignesSelectionnees();
      const int32_t ligne = nombre == 1 ? FListe->GetLigneSelectionnee(1) : 0;
      const int32_t creation = (FListe->VelmoOptions() & AvecCreation) ? 1 : 0;
      haut = contenu && nombre == 1 && std::max(1, FListe->FixedRows()) < ligne + creation;
      bas = nombre == 1 && ligne < FListe->RowCount() - FListe->FixedRows();
    }
    d->FAscenseurV->GetBouton(bFlecheHaut)->setEnabled(haut);
    d->FAscenseurV->GetBouton(bFlecheBas)->setEnabled(bas);
  }
  // Only a tree source has an expanded state to mirror; with another source, or none, the button
  // is left untouched.
  if (AvecBouton(bDeploiement))
    if (IInterfaceurListe* source = FListe->Interfaceur(); source && source->GetEstArbre())
      d->FAscenseurV->GetBouton(bDeploiement)->SetDownSansClic(source->ToutEstDeploye());
  if (AvecBouton(bRecherche)) d->FAscenseurV->GetBouton(bRecherche)->setEnabled(contenu);
}

void TOvCustomSkinListe::SetNombreNiveaux(int32_t nombre) {
  // Accepts 0 to 9. An unchanged count returns early, so the buttons are not rebuilt and the
  // current level is not reset.
  if (nombre < 0 || nombre > 9 || nombre == NombreNiveaux()) return;
  // CreerBoutonsNiveaux takes no count, so the grid receives the new one first.
  FListe->SetNombreNiveaux(nombre);
  if (d->FAscenseurV) d->FAscenseurV->CreerBoutonsNiveaux();
  if (nombre == 0) SetAvecBoutonSansCumul(false);
  if (d->FAscenseurV) {
    d->FAscenseurV->DisposerControles();
    d->FAscenseurV->MettreAJourVisibilite();
  }
  // Restarts at level 1, or at 0 when there are no levels: min(1, 3) is 1, min(1, 0) is 0.
  SetNiveauCourant(std::min(1, nombre));
}

bool TOvCustomSkinListe::AvecBoutonSansCumul() const {
  const TOvFlatBoutonImage* bouton =
      d->FAscenseurV ? d->FAscenseurV->BoutonNiveau(TOvAscenseurVListe::kSlotSansCumul) : nullptr;
  return bouton && !bouton->isHidden();
}

void TOvCustomSkinListe::SetAvecBoutonSansCumul(bool avec) {
  if (d->FAscenseurV) d->FAscenseurV->SetAvecBoutonSansCumul(avec);
}

}  // namespace orvane
