/*
 * Loads the connected workstations into FModele, then rebuilds the list around it: columns, sort
 * and row count. The list is handed no cell text; each column passes its paint call to the frame,
 * which asks the model for the cell at that moment. The sort lives twice, as the list's sort
 * column and as the model's sort kind, and both InitialiserListe and LireGenreTri copy the first
 * into the second. The buttons change no data themselves: they fire events, and new rows appear
 * only if the handler reloads the model.
 */
#include "pages/ecrans/frame_cp_panneau_controle_securite_client_serveur.h"

#include "application/skin/couleur.h"
#include "ui/drawing/skin/utilitaires_couleur.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/peintres_cellules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The red behind a suspended workstation's state: the palette red of the
// light theme, dark enough for the text's contrasting colour (white) in
// every theme and state.
constexpr TColor kFondSuspendu = CouleurRGB(0xDC001E);

}  // namespace

// ---- TInfoColonneVelmoSortedStringListIPPosteConnecte ----

TInfoColonneVelmoSortedStringListIPPosteConnecte* TInfoColonneVelmoSortedStringListIPPosteConnecte::CreateCol(
    TFrameCP_PanneauControleSecuriteClientServeur* frame, TOvSkinListe* liste, int32_t indexNom, int32_t largeur,
    const QString& hint) {
  // The index serves unchecked as enum value and as table position, so it must lie below
  // kNombreColonnesPanneauControle, and the enum must keep the table's order.
  const auto colonne = static_cast<TypeColonnePanneauControle>(indexNom);
  const TypeDescriptionColonnePanneauControle& d = ColonnesPanneauControle()[colonne];
  const QString titre = d.Titre->Charger();
  // The table's Nom becomes the column's key: sorting and resizing find the column again by that
  // name, not by its translated title.
  return TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneVelmoSortedStringListIPPosteConnecte>(
      liste, nullptr, QString::fromUtf16(d.Nom), titre, titre, largeur, hint, false, nullptr, frame, colonne);
}

void TInfoColonneVelmoSortedStringListIPPosteConnecte::DessinerCellule(int32_t, int32_t row, const QRect& rectangle,
                                                                       TListVelmoDrawState etat) {
  FFrame->DessinerCellule(FColonne, rectangle, Vue().LigneDeRow(row) - 1, etat);
}

// ---- TFrameCP_PanneauControleSecuriteClientServeur ----

TFrameCP_PanneauControleSecuriteClientServeur::TFrameCP_PanneauControleSecuriteClientServeur(QWidget* proprietaire)
    : TOvSkinFrame(proprietaire) {
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* haut = new QHBoxLayout;
  FLabelDerniereConnexion = new QLabel(this);
  FBoutonRafraichir = new TOvButton(this);
  haut->addWidget(FLabelDerniereConnexion);
  haut->addWidget(FBoutonRafraichir);
  haut->addStretch();
  disposition->addLayout(haut);
  FLabelIPPosteConnecte = new QLabel(this);
  disposition->addWidget(FLabelIPPosteConnecte);
  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"VelmoSortedStringListIPPosteConnecte"_qs);
  disposition->addWidget(FListe, 1);
  FBoutonVider = new TOvButton(this);
  auto* bas = new QHBoxLayout;
  bas->addWidget(FBoutonVider);
  bas->addStretch();
  disposition->addLayout(bas);

  FBoutonRafraichir->SetCaption(SPanneauControleRafraichir.Charger());
  FLabelIPPosteConnecte->setText(SPanneauControleAdressesIPConnectees.Charger());
  FBoutonVider->SetCaption(SPanneauControleDebloquerIPSuspendues.Charger());
  connect(FBoutonRafraichir, &QPushButton::clicked, this, [this] { VelmoSpeedButtonRafraichirClick(); });
  connect(FBoutonVider, &QPushButton::clicked, this, [this] { OvbsSkinButtonViderListeIPSuspendues1Click(); });

  FListe->SetFixedRows(1);
  FListe->SetShowHintTitre(true);
  // One sort level only; every read or write of the sort column below uses level 1.
  FListe->SetNombreTris(1);
  FListe->SurTrierColonnes = [this](QObject*, TypeTrisChanges) { LireGenreTri(); };
  // The list's own resizes reach eventFilter, which fits the address column again.
  FListe->installEventFilter(this);
  InitialiserListe();
  QFont gras = FLabelDerniereConnexion->font();
  gras.setBold(true);
  FLabelDerniereConnexion->setFont(gras);
}

TFrameCP_PanneauControleSecuriteClientServeur::~TFrameCP_PanneauControleSecuriteClientServeur() {
  // The filter and the callback go first, so that nothing the list does while dying calls back
  // into this frame. Left to the QWidget destructor, the list would outlive FModele, which is
  // destroyed before the base class.
  FListe->removeEventFilter(this);
  FListe->SurTrierColonnes = nullptr;
  // The columns draw from the model: the list goes first.
  delete FListe;
  FListe = nullptr;
}

void TFrameCP_PanneauControleSecuriteClientServeur::ChargerDepuisCache(TGestionCacheParametresSecurite* cache) {
  // The model comes first: the caption, the sort and the row count are all read from it by the
  // rebuild.
  FModele.ChargerDepuisCache(cache);
  InitialiserListe();
}

void TFrameCP_PanneauControleSecuriteClientServeur::InitialiserListe() {
  const QString libelle = LibelleDerniereConnexion(FModele.Niveau());
  // A level without a caption leaves the former text in place.
  if (!libelle.isEmpty()) FLabelDerniereConnexion->setText(libelle);

  // Read before the columns are removed, while the list still has the column the user sorted by.
  const uint8_t genre = GenreTriDeColonne(FListe->GetNomColonneTri(1));
  FModele.SetGenreTri(genre);
  FListe->SupprimerColonnes();
  for (int32_t c = 0; c < kNombreColonnesPanneauControle; ++c) {
    const TypeDescriptionColonnePanneauControle& d = ColonnesPanneauControle()[static_cast<size_t>(c)];
    TInfoColonneVelmoSortedStringListIPPosteConnecte::CreateCol(this, FListe, c, d.Largeur,
                                                                d.Hint ? d.Hint->Charger() : QString());
  }
  // The columns are new: the list's sort goes back to its column, or to the time.
  FListe->SetNomColonneTri(1, NomColonneDeGenreTri(FModele.GenreTri()));
  FListe->SetNombreLignes(FModele.NombreLignes());
  // New columns start at their table widths and no resize event follows a rebuild, so the fit is
  // called by hand.
  VelmoSortedStringListIPPosteConnecteResize();
  FListe->Invalidate();
}

void TFrameCP_PanneauControleSecuriteClientServeur::LireGenreTri() {
  // No rebuild is needed after a sort change: repainting asks the model for each cell again, now
  // in the new order.
  FModele.SetGenreTri(GenreTriDeColonne(FListe->GetNomColonneTri(1)));
  FListe->Invalidate();
}

void TFrameCP_PanneauControleSecuriteClientServeur::VelmoSpeedButtonRafraichirClick() {
  FListe->setVisible(false);
  if (SurRafraichir) SurRafraichir(this);
  FListe->setVisible(true);
}

void TFrameCP_PanneauControleSecuriteClientServeur::OvbsSkinButtonViderListeIPSuspendues1Click() {
  // Suspensions are lifted before the refresh, so that the reloaded rows show the result. The
  // refresh runs even when no handler is bound.
  if (SurViderListeIPSuspendues) SurViderListeIPSuspendues(this);
  VelmoSpeedButtonRafraichirClick();
}

void TFrameCP_PanneauControleSecuriteClientServeur::VelmoSortedStringListIPPosteConnecteResize() {
  if (!FListe) return;
  const QString nom = QString::fromUtf16(ColonnesPanneauControle()[cpcIP].Nom);
  if (!FListe->Colonnes().ColonneAffichee(nom)) return;
  // The other columns may need more than the list has: 340 pixels of them in a list of 300 would
  // leave -40, held at 0.
  FListe->SetLargeurColonneParNom(nom, std::max(0, FListe->LargeurPourRemplir(nom)));
  FListe->Disposer();
}

bool TFrameCP_PanneauControleSecuriteClientServeur::eventFilter(QObject* objet, QEvent* evenement) {
  // The event is only observed; it still goes on to the list, which handles its own resize.
  if (objet == FListe && evenement->type() == QEvent::Resize) VelmoSortedStringListIPPosteConnecteResize();
  return TOvSkinFrame::eventFilter(objet, evenement);
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCellule(TypeColonnePanneauControle colonne,
                                                                    const QRect& rectangle, int32_t ligne,
                                                                    TListVelmoDrawState etat) {
  const TypeCellulePosteConnecte c = FModele.Cellule(colonne, ligne);
  TPeintresCellules& peintres = PeintresDe(*FListe->Liste());
  TBrushStyle brosse = bsSolid;
  TColor couleurTexte = c.TexteRouge ? clRed : clNone;
  if (c.FondRouge) {
    TCanvas canvas = peintres.CanvasDessin();
    canvas.SetBrushStyle(bsSolid);
    canvas.SetBrushColor(CouleurQt(kFondSuspendu));
    canvas.FillRect(rectangle);
    // The red is already painted, so the text is drawn with a clear brush that leaves it visible.
    brosse = bsClear;
    // On the red, the text takes its contrasting colour, selected or not.
    couleurTexte = CouleurTexteContrastee(kFondSuspendu);
    // Only the selection bit is dropped, the rest of the state is kept; a suspended row thus stays
    // red when selected.
    etat = static_cast<TListVelmoDrawState>(etat & ~gdSelected);
  }
  // The styles are bits, so a cell can be bold and italic at once; 0 is plain text.
  const TFontStyles style = (c.Gras ? fsBold : 0) | (c.Italique ? fsItalic : 0);
  peintres.DrawStdCell(rectangle, c.Texte, etat, c.Centre ? kAlignementCentre : kAlignementGauche, style, couleurTexte,
                       brosse);
}

}  // namespace orvane
