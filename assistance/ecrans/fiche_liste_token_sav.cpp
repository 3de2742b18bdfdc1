/*
 * Shows the support tokens in a modal list, lets the user delete rows, and hands the result to a
 * manager. The first showEvent has the manager fill FTableAff; after that every deletion or sort
 * change goes through the table and then Rafraichir, which brings the list, the cancel button and
 * the delete action back in line with it. The columns keep no data of their own: GetInfosCell
 * reads the same table each time a cell is asked for. AfficherListeTokenSAV drives the sequence
 * and applies the changes only after a validated modal run.
 */
#include "assistance/ecrans/fiche_liste_token_sav.h"

#include "foundation/values/dates.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/placement_fiche.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

constexpr int32_t kLargeurInitialeColonne = 25;
constexpr int32_t kLargeurColonne = 125;
constexpr int32_t kHauteurPanelBouton = 26;

}  // namespace

// Answers one cell from the token at row numero. On a missing token it returns false before
// touching etat or infosCell. A new column type needs its own case in the switch, since otherwise
// infosCell would go back as received with a result of true.
bool TInfoColonneToken::GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell) {
  const TypeTokenSAV* token = FTableAff->ArticleEnPlace(numero);
  if (!token) return false;
  // The shading flag is combined with the state received, so the bits the caller already set are
  // kept.
  etat = static_cast<TListVelmoDrawState>(etat | (FTableAff->NumeroEnLigne(numero) > 0 ? gdAlternate1 : gdAlternate2));
  switch (FType) {
    case TypeColonneListeTokenSAV::colGenre:
      infosCell = TypeInfosCell::CreateStd(token->GenreRessource, kAlignementGauche, QString());
      break;
    case TypeColonneListeTokenSAV::colNom:
      infosCell = TypeInfosCell::CreateStd(token->Nom, kAlignementGauche, QString());
      break;
    case TypeColonneListeTokenSAV::colPrenom:
      infosCell = TypeInfosCell::CreateStd(token->Prenom, kAlignementGauche, QString());
      break;
    case TypeColonneListeTokenSAV::colValidite:
      infosCell = TypeInfosCell::CreateDate(token->DateFinValidite, TypeDateTimeFormat(dfAnnee4Digits));
      break;
  }
  return true;
}

// The table is created before the body runs because each column receives its pointer. The window
// owns it and releases it in the destructor.
TFicheListeTokenSAV::TFicheListeTokenSAV(QWidget* proprietaire)
    : TOvSkinForm(proprietaire), FTableAff(Creer<TTableAffTokenSAV>()) {
  setWindowTitle(SCaptionListeTokenSAV.Charger());
  setSizeGripEnabled(true);
  setMinimumSize(100, 100);
  resize(530, 417);

  ListeTokenSAV = new TOvSkinListe(this);
  ListeTokenSAV->setObjectName(u"ListeTokenSAV"_qs);
  ListeTokenSAV->SetVelmoOptions(AvecMultiSelec | AvecDragMulti | AvecSuppression | AvecDragDrop);
  ListeTokenSAV->SetAvecBoutonPoubelle(true);
  ListeTokenSAV->SetAvecBoutonExportCSV(false);
  // The column order follows the enum, whose values must therefore run from 0 to
  // kNombreColonnesTokenSAV - 1 without a gap.
  for (int32_t c = 0; c < kNombreColonnesTokenSAV; ++c) {
    const auto type = static_cast<TypeColonneListeTokenSAV>(c);
    auto* colonne = TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneToken>(
        ListeTokenSAV, nullptr, NomColonneTokenSAV(type), QString(), QString(), kLargeurInitialeColonne, QString(),
        false, nullptr, type, FTableAff, this);
    colonne->SetTitres(TitreColonneTokenSAV(type), QString());
    colonne->Largeur = kLargeurColonne;
  }
  // A single sort level is kept, and levels count from 1, hence the 1 here and in
  // ListeTokenSAVSurTrierColonnes.
  ListeTokenSAV->SetNombreTris(1);
  ListeTokenSAV->SetNomColonneTri(1, NomColonneTokenSAV(TypeColonneListeTokenSAV::colValidite));
  ListeTokenSAV->SetInterfaceur(FTableAff->Interfaceur());
  // The list's own deletion and the menu action both end in SupprimerSelection, so the two paths
  // cannot diverge.
  ListeTokenSAV->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  ListeTokenSAV->SurTrierColonnes = [this](QObject*, TypeTrisChanges) { ListeTokenSAVSurTrierColonnes(); };
  ListeTokenSAV->SurSelection = [this](QObject*) { ActualiserActionSupprimer(); };

  ActionSupprimerSelection = new QAction(SSupprimerLaSelection.Charger(), this);
  ActionSupprimerSelection->setObjectName(u"ActionSupprimerSelection"_qs);
  connect(ActionSupprimerSelection, &QAction::triggered, this, [this] { SupprimerSelection(); });
  FMenuListe = new QMenu(this);
  FMenuListe->addAction(ActionSupprimerSelection);
  connect(FMenuListe, &QMenu::aboutToShow, this, [this] { ActualiserActionSupprimer(); });
  ListeTokenSAV->SetPopupMenu(FMenuListe);

  PanelBouton = new QWidget(this);
  PanelBouton->setObjectName(u"PanelBouton"_qs);
  PanelBouton->setFixedHeight(kHauteurPanelBouton);
  BtnValider = new QPushButton(SBoutonValiderListeToken.Charger(), PanelBouton);
  BtnValider->setObjectName(u"BtnValider"_qs);
  BtnAnnuler = new QPushButton(SBoutonAnnulerListeToken.Charger(), PanelBouton);
  BtnAnnuler->setObjectName(u"BtnAnnuler"_qs);
  BtnAnnuler->setEnabled(false);
  // The button only ends the modal run with a result; the table reaches the manager later, from
  // AfficherListeTokenSAV.
  connect(BtnValider, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  connect(BtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  auto* boutons = new QHBoxLayout(PanelBouton);
  boutons->setContentsMargins(0, 0, 0, 0);
  boutons->addStretch(1);
  boutons->addWidget(BtnValider);
  boutons->addWidget(BtnAnnuler);
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(3, 3, 3, 3);
  colonne->addWidget(ListeTokenSAV, 1);
  colonne->addWidget(PanelBouton);
  SurPostResize = [this] { ListeTokenSAV->AjusterLargeursColonnes(); };
}

// The list is a child widget, which Qt destroys after this body, so it is still alive here. It
// must let go of the table's interface before the table is freed.
TFicheListeTokenSAV::~TFicheListeTokenSAV() {
  ListeTokenSAV->SetInterfaceur(nullptr);
  FTableAff->Free();
}

void TFicheListeTokenSAV::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Qt can send several show events to one window. Only the first gets past this line, so showing
  // it again does not refill the table and lose pending deletions.
  if (std::exchange(FRemplie, true)) return;
  RestaurerPlacementFiche(this, {}, QString(), 1);
  if (FGestionnaire) FGestionnaire->RemplirTable(FTableAff);
  // Comes after the fill and before Rafraichir, which asks the table for its modifications to
  // decide whether BtnAnnuler is enabled.
  FTableAff->RemettreCompteursAZero();
  Rafraichir();
}

void TFicheListeTokenSAV::done(int resultat) {
  // Saved before the base class closes the window, with the same arguments as the restoring call
  // so that the next opening finds it.
  SauverPlacementFiche(this, {}, QString());
  TOvSkinForm::done(resultat);
}

void TFicheListeTokenSAV::ListeTokenSAVSurTrierColonnes() {
  TypeColonneListeTokenSAV colonne{};
  // A name that matches no column leaves the current sort as it is.
  if (!ColonneTokenSAVDeNom(ListeTokenSAV->GetNomColonneTri(1), colonne)) return;
  FTableAff->SetColonneTri(colonne);
  Rafraichir();
}

void TFicheListeTokenSAV::SupprimerSelection() {
  // The line numbers are copied first because clearing the selection would lose them. They then go
  // to the table in one call, as removing rows one by one would shift the numbers still to come.
  std::vector<int32_t> lignes;
  for (int32_t n = 1; n <= ListeTokenSAV->NombreLignesSelectionnees(); ++n)
    lignes.push_back(ListeTokenSAV->GetLigneSelectionnee(n));
  ListeTokenSAV->ViderSelection();
  FTableAff->SupprimerLignes(lignes);
  Rafraichir();
}

void TFicheListeTokenSAV::Rafraichir() {
  // The table is refreshed first, since the line count and the button state below are read from
  // it.
  FTableAff->Rafraichir();
  ListeTokenSAV->SetNombreLignes(FTableAff->NombreLignes());
  ListeTokenSAV->AjusterLargeursColonnes();
  BtnAnnuler->setEnabled(FTableAff->AvecModifications());
  ActualiserActionSupprimer();
}

void TFicheListeTokenSAV::ActualiserActionSupprimer() {
  ActionSupprimerSelection->setVisible(ListeTokenSAV->VelmoOptions() & AvecSuppression);
  ActionSupprimerSelection->setEnabled(ListeTokenSAV->NombreLignesSelectionnees() > 0);
}

void TFicheListeTokenSAV::AppliquerModifications() {
  if (FGestionnaire) FGestionnaire->AppliquerModifications(FTableAff, FTableAff);
}

void AfficherListeTokenSAV(IGestionnaireListeTokenSAV* gestionnaire) {
  TFicheListeTokenSAV fiche(FichePrincipale());
  fiche.SetGestionnaire(gestionnaire);
  // Applied while fiche is still in scope, because its destructor frees the table being handed
  // over.
  if (fiche.ExecuterModal() == kResultatOk) fiche.AppliquerModifications();
}

}  // namespace orvane
