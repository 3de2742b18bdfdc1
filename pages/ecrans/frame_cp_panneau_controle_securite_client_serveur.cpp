#include "pages/ecrans/frame_cp_panneau_controle_securite_client_serveur.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

// ---- TInfoColonneVelmoSortedStringListIPPosteConnecte ----

TInfoColonneVelmoSortedStringListIPPosteConnecte::TInfoColonneVelmoSortedStringListIPPosteConnecte(
    TFrameCP_PanneauControleSecuriteClientServeur* AFrame, TOvListeTableau* AListe, TypeColonnePanneauControle AColonne,
    int32_t ALargeur, const QString& AHint)
    : TOvColonneTableauPage(
          AListe, QString::fromUtf16(ColonnesPanneauControle()[AColonne].Nom), ALargeur, AHint),
      FFrame(AFrame),
      FColonne(AColonne) {}

TInfoColonneVelmoSortedStringListIPPosteConnecte* TInfoColonneVelmoSortedStringListIPPosteConnecte::CreateCol(
    TFrameCP_PanneauControleSecuriteClientServeur* AFrame, TOvListeTableau* AListe, int32_t AIndexNom, int32_t ALargeur,
    const QString& AHint) {
  return new TInfoColonneVelmoSortedStringListIPPosteConnecte(
      AFrame, AListe, static_cast<TypeColonnePanneauControle>(AIndexNom), ALargeur, AHint);
}

TypeCelluleListe TInfoColonneVelmoSortedStringListIPPosteConnecte::Cellule(int32_t ligne) {
  const TypeCellulePosteConnecte c = FFrame->FModele.Cellule(FColonne, ligne);
  TypeCelluleListe cellule;
  cellule.Texte = c.Texte;
  cellule.Italique = c.Italique;
  cellule.Centree = c.Centre;
  if (c.TexteRouge) cellule.Couleur = 0x0000FF;
  return cellule;
}

bool TInfoColonneVelmoSortedStringListIPPosteConnecte::DessinerCellule(QPainter* peintre, const QRect& rectangle,
                                                                       int32_t ligne, uint8_t etat) {
  FFrame->DessinerCellule(FColonne, peintre, rectangle, ligne, etat);
  return true;
}

QString TInfoColonneVelmoSortedStringListIPPosteConnecte::DessinerCelluleTitre() {
  return ColonnesPanneauControle()[FColonne].Titre->Charger();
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
  FListe = new TOvListeTableau(this);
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
  FListe->SetNombreTris(1);
  FListe->SurTrierColonnes = [this](uint8_t) { LireGenreTri(); };
  FListe->installEventFilter(this);
  InitialiserListe();
  QFont gras = FLabelDerniereConnexion->font();
  gras.setBold(true);
  FLabelDerniereConnexion->setFont(gras);
}

TFrameCP_PanneauControleSecuriteClientServeur::~TFrameCP_PanneauControleSecuriteClientServeur() {
  FListe->removeEventFilter(this);
  FListe->SurTrierColonnes = nullptr;
  // The columns draw from the model: the list goes first.
  delete FListe;
  FListe = nullptr;
}

void TFrameCP_PanneauControleSecuriteClientServeur::ChargerDepuisCache(TGestionCacheParametresSecurite* ACache) {
  FModele.ChargerDepuisCache(ACache);
  InitialiserListe();
}

void TFrameCP_PanneauControleSecuriteClientServeur::InitialiserListe() {
  const QString libelle = LibelleDerniereConnexion(FModele.Niveau());
  if (!libelle.isEmpty()) FLabelDerniereConnexion->setText(libelle);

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
  VelmoSortedStringListIPPosteConnecteResize();
  FListe->viewport()->update();
}

void TFrameCP_PanneauControleSecuriteClientServeur::LireGenreTri() {
  FModele.SetGenreTri(GenreTriDeColonne(FListe->GetNomColonneTri(1)));
  FListe->viewport()->update();
}

void TFrameCP_PanneauControleSecuriteClientServeur::VelmoSpeedButtonRafraichirClick() {
  FListe->setVisible(false);
  if (SurRafraichir) SurRafraichir(this);
  FListe->setVisible(true);
}

void TFrameCP_PanneauControleSecuriteClientServeur::OvbsSkinButtonViderListeIPSuspendues1Click() {
  if (SurViderListeIPSuspendues) SurViderListeIPSuspendues(this);
  VelmoSpeedButtonRafraichirClick();
}

void TFrameCP_PanneauControleSecuriteClientServeur::VelmoSortedStringListIPPosteConnecteResize() {
  if (!FListe || FListe->NombreColonnes() <= cpcIP) return;
  const int32_t grille = FListe->showGrid() ? 1 : 0;
  int32_t derniere = FListe->NombreColonnes() - 1;
  while (derniere > 0 && !FListe->ColonneVisible(derniere)) --derniere;
  int32_t autres = 0;
  for (int32_t c = 0; c < FListe->NombreColonnes(); ++c) {
    if (c == cpcIP || !FListe->ColonneVisible(c)) continue;
    // The last shown column stretches to what is left: its own width counts.
    autres += (c == derniere ? FListe->Colonne(c)->Largeur() : FListe->columnWidth(c)) + grille;
  }
  FListe->setColumnWidth(cpcIP, std::max(0, FListe->width() - FListe->LargeurCadre() - autres - grille));
}

bool TFrameCP_PanneauControleSecuriteClientServeur::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListe && evenement->type() == QEvent::Resize) VelmoSortedStringListIPPosteConnecteResize();
  return TOvSkinFrame::eventFilter(objet, evenement);
}

void TFrameCP_PanneauControleSecuriteClientServeur::DessinerCellule(TypeColonnePanneauControle AColonne,
                                                                    QPainter* APeintre, const QRect& ARectangle,
                                                                    int32_t ALigne, uint8_t AEtat) {
  const TypeCellulePosteConnecte c = FModele.Cellule(AColonne, ALigne);
  const QPalette& palette = FListe->palette();
  const bool surbrillance = (AEtat & ecSurbrillance) != 0;
  APeintre->save();
  APeintre->fillRect(ARectangle, c.FondRouge      ? QColor(Qt::red)
                                 : surbrillance ? palette.color(QPalette::Highlight)
                                                : QColor(Qt::white));
  QFont police = FListe->font();
  police.setBold(c.Gras);
  police.setItalic(c.Italique);
  APeintre->setFont(police);
  APeintre->setPen(c.TexteRouge                   ? QColor(Qt::red)
                   : surbrillance && !c.FondRouge ? palette.color(QPalette::HighlightedText)
                                                  : QColor(Qt::black));
  APeintre->setClipRect(ARectangle);
  APeintre->drawText(ARectangle.adjusted(2, 0, -2, 0), Qt::AlignVCenter | (c.Centre ? Qt::AlignHCenter : Qt::AlignLeft),
                     c.Texte);
  // Back to black text on white for the next cell.
  APeintre->restore();
}

}  // namespace orvane
