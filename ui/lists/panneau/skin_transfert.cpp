/*
 * Lets the user move elements between two lists, an origin and a destination, with buttons,
 * double-clicks or drag and drop, and arrange the order of the destination. The elements live in
 * FOrigine and FDestination; a list's line n, counted from 1, stands for the element at index n -
 * 1, so row counts have to be brought in step after a change, before new lines can be selected. A
 * transfer reads the lines, asks SurRequetePassage about each element, lets SurRequeteTransfert
 * veto the whole, then changes both sides and selects again what moved or was refused.
 * Double-clicks call the same methods as the buttons, and drops click the buttons themselves.
 */
#include "ui/lists/panneau/skin_transfert.h"

#include "ui/lists/grille/info_colonne.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/grille/orvane_liste.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

// Copies the selected line numbers, so that a caller can go on using them after it has cleared or
// changed the list's selection.
std::vector<int32_t> Lignes(const TOvSkinListe* liste) {
  std::vector<int32_t> lignes;
  for (const Cardinal ligne : liste->GetNumerosSelectionnes()) lignes.push_back(static_cast<int32_t>(ligne));
  return lignes;
}

// Replaces the whole selection by the given lines, counted from 1. The set must be a separate
// copy, since the list's own selection is emptied first.
void Reselectionner(TOvSkinListe* liste, const TypeEnsemble<Cardinal>& lignes) {
  liste->ViderSelection();
  for (const Cardinal ligne : lignes) liste->SelectionnerLigne(static_cast<int32_t>(ligne));
}

}  // namespace

TOvSkinTransfert::TOvSkinTransfert(QWidget* proprietaire) : TOvSkinPanel(proprietaire) {
  SetCaption({});
  // DoPostResize leaves at once while the last button is missing, so this size is only laid out by
  // the explicit call that ends the constructor.
  resize(314, 174);
  FPanneauBoutons = new TOvSkinPanel(this);
  FPanneauBoutons->setObjectName(u"PanneauBoutons"_qs);
  FListeOrigine = CreerListe(u"SkinListeOrigine"_qs, true);
  FListeDestination = CreerListe(u"SkinListeDestination"_qs, false);
  FBoutonSelecVersDest = CreerBouton(u">>"_qs, &TOvSkinTransfert::SelecVersDest);
  FBoutonSelecVersOrig = CreerBouton(u"<<"_qs, &TOvSkinTransfert::SelecVersOrig);
  FBoutonToutVersDest = CreerBouton(STransfertTous.Charger(), &TOvSkinTransfert::ToutVersDest);
  FBoutonToutVersOrig = CreerBouton(STransfertAucun.Charger(), &TOvSkinTransfert::ToutVersOrig);
  FListeDestination->SetAvecBoutonsFleches(true);
  // The tag of the arrow button is used directly as the signed number of lines to move: -1 takes
  // the selection one line up.
  FListeDestination->OnBoutonFlecheClick = [this](QObject*, intptr_t tag) {
    DeplacerSelection(static_cast<int32_t>(tag));
  };
  DoPostResize();
}

TOvSkinTransfert::~TOvSkinTransfert() = default;

// Builds either list; origine chooses which of the panel's events and drag handlers it is wired
// to. The layout is held back while the options are set, and released only if BloquerDisposition
// answered true here.
TOvSkinListe* TOvSkinTransfert::CreerListe(const QString& nom, bool origine) {
  auto* liste = new TOvSkinListe(this);
  const bool bloque = liste->BloquerDisposition();
  liste->SetVelmoOptions(AvecMultiSelec | AvecDragMulti | AvecDragDrop);
  liste->SetRowCount(1);
  liste->SetColCount(1);
  liste->SetFixedCols(0);
  liste->SetFixedRows(1);
  liste->LibelleExtraction().SetVisible(false);
  liste->LibelleSelection().SetVisible(false);
  liste->SetAvecBoutonExportCSV(false);
  liste->SetScrollBars(ssVertical);
  liste->Liste()->SupprimerColonnes();
  liste->setObjectName(nom);
  if (bloque) liste->DebloquerDisposition();

  liste->SurSelection = [this, origine](QObject*) {
    if (origine)
      SelectionOrigineChangee();
    else
      SelectionDestinationChangee();
  };
  // The closures keep a pointer to the event member, not a copy of the event, and look it up at
  // each call. An event assigned after construction therefore still takes effect. The handler
  // receives the panel as sender instead of the inner list, and a request without a handler
  // answers false.
  const auto requete = [this](TRequeteEvent TOvSkinTransfert::*evenement) {
    return [this, evenement](QObject*, const TListCoord& cellule) {
      return (this->*evenement) ? (this->*evenement)(this, cellule) : false;
    };
  };
  const auto notification = [this](TNotifyEvent TOvSkinTransfert::*evenement) {
    return [this, evenement](QObject*) {
      if (this->*evenement) (this->*evenement)(this);
    };
  };
  liste->SurAvancer =
      requete(origine ? &TOvSkinTransfert::SurAvancerOrigine : &TOvSkinTransfert::SurAvancerDestination);
  liste->SurAccederAuPremier = requete(origine ? &TOvSkinTransfert::SurAccederAuPremierOrigine
                                               : &TOvSkinTransfert::SurAccederAuPremierDestination);
  liste->SurSauverPointeurs =
      notification(origine ? &TOvSkinTransfert::SurSauverOrigine : &TOvSkinTransfert::SurSauverDestination);
  liste->SurRestaurerPointeurs =
      notification(origine ? &TOvSkinTransfert::SurRestaurerOrigine : &TOvSkinTransfert::SurRestaurerDestination);
  liste->SurSuppression =
      notification(origine ? &TOvSkinTransfert::SurSuppressionOrigine : &TOvSkinTransfert::SurSuppressionDestination);
  // The handler gets the row without the title rows: with one fixed row, grid row 3 is passed as
  // 2.
  liste->OnDragTitle = [this, liste, origine](QObject* sender, int32_t col, int32_t row) {
    const TChaineEvent& evenement = origine ? SurInfoDragOrigine : SurInfoDragDestination;
    return evenement ? evenement(sender, col, row - liste->FixedRows()) : QString();
  };
  liste->OnMouseDown = [this, liste](QObject*, Qt::MouseButton, uint16_t, int32_t, int32_t) {
    SourisEnfoncee(liste, false);
  };
  liste->OnDblClick = [this, liste](QObject*) { SourisEnfoncee(liste, true); };
  liste->OnMouseUp = [this, liste](QObject*, Qt::MouseButton, uint16_t, int32_t, int32_t) { SourisRelachee(liste); };
  liste->SurAccederHint = [this, liste](QObject*, int32_t, int32_t ligne, const QString&, int32_t&) {
    return HintElement(liste, ligne);
  };
  liste->SurForcerHint = [](QObject*, int32_t, const QString&) { return true; };
  // The origin's drop handler starts the transfers in both directions, while the destination's
  // only deals with a change of position. Keeping that split avoids running one drop twice.
  if (origine) {
    liste->OnDragInfos = [this](QObject*, TDragControlOrvane* drag, TDragState etat, const TListCoord& de,
                                const TListCoord& vers) { InfosGlisserOrigine(drag, etat, de, vers); };
    liste->OnDropInfos = [this](QObject*, TDragControlOrvane*, TDropTargetInfo cible, const TListCoord&,
                                const TListCoord&) { DeposerOrigine(cible); };
  } else {
    liste->OnDragInfos = [this](QObject*, TDragControlOrvane* drag, TDragState etat, const TListCoord& de,
                                const TListCoord& vers) { InfosGlisserDestination(drag, etat, de, vers); };
    liste->OnDropInfos = [this](QObject*, TDragControlOrvane*, TDropTargetInfo cible, const TListCoord& de,
                                const TListCoord& vers) { DeposerDestination(cible, de, vers); };
    liste->SurUpdateEtatBoutonsFleches = [this](QObject*, bool& bas, bool& haut) { EtatFlechesDestination(bas, haut); };
  }
  liste->SetAvecBoutonRecherche(true);
  return liste;
}

// The method pointer is captured by value, so the one slot body serves the four transfers.
TOvButton* TOvSkinTransfert::CreerBouton(const QString& caption, void (TOvSkinTransfert::*transfert)()) {
  auto* bouton = new TOvButton(FPanneauBoutons);
  bouton->SetAutoSize(true);
  bouton->SetCaption(caption);
  QObject::connect(bouton, &QPushButton::clicked, this, [this, transfert] { (this->*transfert)(); });
  return bouton;
}

int32_t TOvSkinTransfert::QueryInterface(const TGUID& iid, void** objet) {
  // The cast to the interface has to come before the conversion to void*, because the interface's
  // part of the object may lie at another address than the panel itself.
  if (iid == ITransfertOrigineDestination::IID) {
    *objet = static_cast<ITransfertOrigineDestination*>(this);
    return S_OK;
  }
  return TOvSkinPanel::QueryInterface(iid, objet);
}

// --- Layout

void TOvSkinTransfert::DoPostResize() {
  TOvSkinPanel::DoPostResize();
  // FBoutonToutVersOrig is the last child created, so once it is set the lists and the other
  // buttons exist too. A resize during construction stops here.
  if (!FBoutonToutVersOrig) return;
  const TOvButton* boutons[] = {FBoutonSelecVersDest, FBoutonSelecVersOrig, FBoutonToutVersDest, FBoutonToutVersOrig};
  // The button column is as wide as the widest button, and each button counts for its height plus
  // a 2 pixel gap.
  int32_t largeurBoutons = 0;
  int32_t hauteurBoutons = 0;
  for (const TOvButton* bouton : boutons) {
    largeurBoutons = std::max(largeurBoutons, bouton->width());
    hauteurBoutons += bouton->height() + 2;
  }
  const int32_t hauteur = height();
  // The lists share what the buttons leave, and the destination takes the odd pixel. With a width
  // of 314 and buttons of 41, reste is 273: the origin gets 136, the buttons start at 136, and the
  // destination starts at 177 with 137, which ends exactly at 314.
  const int32_t reste = width() - largeurBoutons;
  const int32_t moitie = reste / 2;
  FListeOrigine->setGeometry(0, 0, moitie, hauteur);
  FPanneauBoutons->setGeometry(moitie, 0, largeurBoutons, hauteur);
  FListeDestination->setGeometry(largeurBoutons + moitie, 0, moitie + reste % 2, hauteur);
  int32_t y = (FPanneauBoutons->height() - hauteurBoutons) / 2;
  for (TOvButton* bouton : {FBoutonSelecVersDest, FBoutonSelecVersOrig, FBoutonToutVersDest, FBoutonToutVersOrig}) {
    bouton->setGeometry(0, y, largeurBoutons, bouton->height());
    y += bouton->height() + 2;
  }
  DimensionnerColonnes();
}

void TOvSkinTransfert::DimensionnerColonnes() {
  // A handler takes over the sizing entirely; neither the scroll bars nor the equal widths below
  // are then applied.
  if (SurDimensionnerColonnes) {
    SurDimensionnerColonnes(this);
    return;
  }
  for (TOvSkinListe* liste : {FListeOrigine, FListeDestination}) {
    liste->SetScrollBars(ssVertical);
    const int32_t colonnes = liste->ColCount();
    if (colonnes <= 0) continue;
    // The width inside the frame is split equally and the last column takes the remainder, so no
    // gap is left: 200 pixels over 3 columns give 66, 66 and 68.
    const int32_t place = liste->width() - liste->LargeurCadre();
    for (int32_t col = 0; col < colonnes; ++col)
      liste->Liste()->SetColWidths(col, place / colonnes + (col == colonnes - 1 ? place % colonnes : 0));
  }
}

// --- Content

void TOvSkinTransfert::AjouterHint(Cardinal element, const QString& hint) {
  // The first hint given for an element is kept; later ones for the same element are ignored.
  if (!FHints.contains(element)) FHints.insert(element, hint);
}

// Empties both sides, their selections and their columns. The row counts are not touched here, so
// Actualiser has to follow once the new content is in place.
void TOvSkinTransfert::Vider() {
  FOrigine.Clear();
  FDestination.Clear();
  FListeOrigine->ViderSelection();
  FListeDestination->ViderSelection();
  SupprimerColonnes();
}

// Brings the display in line with the two sides. It is needed after AjouterElement with actualiser
// false, and after RetirerElement or Vider, which do not call it.
void TOvSkinTransfert::Actualiser() {
  MettreAJourBoutons();
  NombresLignes();
  DimensionnerColonnes();
}

void TOvSkinTransfert::NombresLignes() {
  FListeOrigine->SetNombreLignes(FOrigine.Count());
  FListeDestination->SetNombreLignes(FDestination.Count());
}

void TOvSkinTransfert::ListeChange() {
  if (OnListeChange) OnListeChange(this);
}

// Returns false when the chosen side already holds the element; the other side is not checked. To
// add many elements, pass actualiser false and call Actualiser once at the end, since each refresh
// may question SurRequetePassage again.
bool TOvSkinTransfert::AjouterElement(Cardinal element, bool destination, bool actualiser) {
  bool ajoute;
  if (destination) {
    ajoute = !FDestination.Contains(element);
    if (ajoute) FDestination.Append(element);
  } else {
    ajoute = FOrigine.Add(element);
  }
  if (ajoute && actualiser) Actualiser();
  return ajoute;
}

// Line ligne leaves the list's selection; the selected lines after it move up by one.
void TOvSkinTransfert::RetirerLigne(TOvSkinListe* liste, int32_t ligne) {
  const TypeEnsemble<Cardinal> selection = liste->GetNumerosSelectionnes();
  TypeEnsemble<Cardinal> nouvelle;
  for (const Cardinal l : selection) {
    if (static_cast<int32_t>(l) < ligne)
      nouvelle.Add(l);
    else if (static_cast<int32_t>(l) > ligne)
      nouvelle.Add(l - 1);
  }
  Reselectionner(liste, nouvelle);
}

// Looks in the destination first and stops there if the element is found, so an element present on
// both sides leaves the destination only. An unknown element changes nothing.
void TOvSkinTransfert::RetirerElement(Cardinal element) {
  const int32_t position = FDestination.IndexOf(element);
  if (position >= 0) {
    RetirerLigne(FListeDestination, position + 1);
    FDestination.Delete(position);
    return;
  }
  int32_t place = 0;
  if (!FOrigine.FindPos(element, place)) return;
  RetirerLigne(FListeOrigine, place + 1);
  FOrigine.Remove(element);
}

// The arrows are shown only with a handler, because the handler is what changes the order:
// DeplacerSelection itself does not move any element.
void TOvSkinTransfert::SetOnMoveItem(const TTriEvent& evenement) {
  OnMoveItem = evenement;
  FListeDestination->SetAvecBoutonsFleches(static_cast<bool>(evenement));
  if (evenement)
    FListeDestination->OnBoutonFlecheClick = [this](QObject*, intptr_t tag) {
      DeplacerSelection(static_cast<int32_t>(tag));
    };
}

void TOvSkinTransfert::SetLibellesBoutonsTout(const QString& tous, const QString& aucun) {
  FBoutonToutVersDest->SetCaption(tous);
  FBoutonToutVersOrig->SetCaption(aucun);
  // New captions can change the width of the buttons, and the width of both lists depends on it.
  DoPostResize();
}

void TOvSkinTransfert::AjouterColonne(TypeListeSelection zone, TObject* colonne) {
  // Null or an object that is not a column description is ignored, and stays with the caller.
  auto* info = dynamic_cast<TAbstractInfoColonne*>(colonne);
  if (!info) return;
  (zone == TypeListeSelection::Origine ? FListeOrigine : FListeDestination)->Liste()->AjouterColonne(info);
}

void TOvSkinTransfert::SupprimerColonnes() {
  FListeOrigine->Liste()->SupprimerColonnes();
  FListeDestination->Liste()->SupprimerColonnes();
}

// Puts all the columns of a list under one common heading, number 1, labelled with the first long
// title that is not empty. A list with a single column needs no grouping and is skipped.
void TOvSkinTransfert::RegrouperTitres() {
  for (TOvSkinListe* liste : {FListeOrigine, FListeDestination}) {
    TOrvaneListe* grille = liste->Liste();
    if (grille->ColCount() <= 1) continue;
    QString libelle;
    for (int32_t col = 0; col < grille->ColCount(); ++col) {
      TAbstractInfoColonne* colonne = grille->GetColonneAffichee(col);
      if (!colonne) continue;
      grille->SetSurColonne(colonne->Nom, 1, 0);
      if (libelle.isEmpty()) libelle = colonne->TitreLong;
    }
    if (!libelle.isEmpty()) grille->SetLibelleSurColonne(1, libelle);
  }
}

// --- Button states

bool TOvSkinTransfert::Passe(Cardinal element, TypeRequete requete) const {
  // Without a handler every element may pass. The cast is needed because the event takes a
  // non-const sender.
  return !SurRequetePassage || SurRequetePassage(const_cast<TOvSkinTransfert*>(this), element, requete);
}

// Tells whether a transfer of the selection would move at least one element; one acceptance is
// enough. As this runs at each refresh of the buttons, the SurRequetePassage handler is called
// outside real transfers too and must not act as if one had begun.
template <class Cote>
bool TOvSkinTransfert::SelectionPasse(TOvSkinListe* liste, const Cote& cote, TypeRequete requete) const {
  if (!SurRequetePassage) return liste->NombreLignesSelectionnees() > 0;
  for (const Cardinal ligne : liste->GetNumerosSelectionnes()) {
    // The selection can briefly name lines that the side no longer has; this check comes before
    // the index to prevent a read past the end.
    if (static_cast<int32_t>(ligne) > cote.Count()) return false;
    if (Passe(cote[static_cast<int32_t>(ligne) - 1], requete)) return true;
  }
  return false;
}

// Same question for a whole side: it stops at the first element accepted, and an empty side gives
// false.
template <class Cote>
bool TOvSkinTransfert::UnElementPasse(const Cote& cote, TypeRequete requete) const {
  if (!SurRequetePassage) return !cote.IsEmpty();
  for (const Cardinal element : cote)
    if (Passe(element, requete)) return true;
  return false;
}

void TOvSkinTransfert::MettreAJourBoutons() {
  FBoutonSelecVersDest->setEnabled(SelectionPasse(FListeOrigine, FOrigine, TypeRequete::SelecVersDest));
  FBoutonSelecVersOrig->setEnabled(SelectionPasse(FListeDestination, FDestination, TypeRequete::SelecVersOrig));
  FBoutonToutVersDest->setEnabled(UnElementPasse(FOrigine, TypeRequete::ToutVersDest));
  // The search condition matches the early return in ToutVersOrig, so the button is not offered
  // when a click would do nothing.
  FBoutonToutVersOrig->setEnabled(!FListeDestination->RechercheOuverte() &&
                                  UnElementPasse(FDestination, TypeRequete::ToutVersOrig));
}

void TOvSkinTransfert::EtatFlechesDestination(bool& basActif, bool& hautActif) {
  const TypeEnsemble<Cardinal> selection = FListeDestination->GetNumerosSelectionnes();
  hautActif = !selection.IsEmpty() && selection[0] >= 2;
  if (hautActif && SurAutoriserBoutonHaut) hautActif = SurAutoriserBoutonHaut(this);
  basActif = !selection.IsEmpty() && static_cast<int32_t>(selection[selection.Count() - 1]) < FDestination.Count();
  if (basActif && SurAutoriserBoutonBas) basActif = SurAutoriserBoutonBas(this);
}

// --- Transfers

template <class Lire>
void TOvSkinTransfert::Demander(int32_t demandes, Lire lire, TypeRequete requete, TypeEnsemble<Cardinal>& acceptes,
                                TypeEnsemble<Cardinal>& refuses) const {
  std::vector<Cardinal> oui;
  std::vector<Cardinal> non;
  for (int32_t i = 1; i <= demandes; ++i) {
    const Cardinal element = lire(i);
    (Passe(element, requete) ? oui : non).push_back(element);
  }
  acceptes.Assign(std::span<const Cardinal>(oui));
  refuses.Assign(std::span<const Cardinal>(non));
}

// The last veto, called before anything has moved. The handler sees how many elements were
// requested and how many were accepted; false cancels the transfer even for the accepted ones.
bool TOvSkinTransfert::TransfertAutorise(int32_t demandes, int32_t accordes) {
  return !SurRequeteTransfert ||
         SurRequeteTransfert(this, static_cast<Cardinal>(demandes), static_cast<Cardinal>(accordes));
}

// Takes out one occurrence per element, the first, and keeps the order of the rest: removing 7
// from 7, 3, 7 leaves 3, 7. retires remembers what has already been taken out.
void TOvSkinTransfert::RetirerDeDestination(const TypeEnsemble<Cardinal>& elements) {
  std::vector<Cardinal> restants;
  restants.reserve(static_cast<size_t>(FDestination.Count()));
  TypeEnsemble<Cardinal> retires;
  for (const Cardinal element : FDestination) {
    if (elements.Contains(element) && !retires.Contains(element)) {
      retires.Add(element);
      continue;
    }
    restants.push_back(element);
  }
  FDestination.Assign(std::move(restants));
}

void TOvSkinTransfert::VersDestination(const TypeEnsemble<Cardinal>& acceptes, const TypeEnsemble<Cardinal>& refuses) {
  FOrigine.Remove(acceptes);
  for (const Cardinal element : acceptes) FDestination.Append(element);
  if (SurPassageVersDestination) SurPassageVersDestination(this, acceptes.Items());
  TypeEnsemble<Cardinal> lignes;
  int32_t place = 0;
  for (const Cardinal element : refuses)
    if (FOrigine.FindPos(element, place)) lignes.Add(static_cast<Cardinal>(place + 1));
  Reselectionner(FListeOrigine, lignes);
}

// As in VersDestination, the event comes after both sides have changed. The selections are left to
// the callers.
void TOvSkinTransfert::VersOrigine(const TypeEnsemble<Cardinal>& acceptes) {
  RetirerDeDestination(acceptes);
  FOrigine.Add(acceptes);
  if (SurPassageVersOrigine) SurPassageVersOrigine(this, acceptes.Items());
}

// Elements absent from the origin are skipped. The row counts must already include newly arrived
// elements, which is why callers run Actualiser first.
void TOvSkinTransfert::SelectionnerOrigine(const TypeEnsemble<Cardinal>& elements) {
  int32_t place = 0;
  for (const Cardinal element : elements)
    if (FOrigine.FindPos(element, place)) FListeOrigine->SelectionnerLigne(place + 1);
}

// The line of each element's first occurrence.
void TOvSkinTransfert::SelectionnerDestination(const TypeEnsemble<Cardinal>& elements) {
  if (elements.IsEmpty()) return;
  TypeEnsemble<Cardinal> vus;
  int32_t ligne = 0;
  for (const Cardinal element : FDestination) {
    ++ligne;
    if (elements.Contains(element) && vus.Add(element)) FListeDestination->SelectionnerLigne(ligne);
  }
}

// Both sides and the selection stay as they were if the transfer is vetoed, but ListeChange and
// the refresh still run.
void TOvSkinTransfert::SelecVersDest() {
  const std::vector<int32_t> lignes = Lignes(FListeOrigine);
  TypeEnsemble<Cardinal> acceptes, refuses;
  const auto demandes = static_cast<int32_t>(lignes.size());
  Demander(
      demandes, [&](int32_t i) { return FOrigine[lignes[static_cast<size_t>(i - 1)] - 1]; }, TypeRequete::SelecVersDest,
      acceptes, refuses);
  const bool autorise = TransfertAutorise(demandes, acceptes.Count());
  if (autorise) {
    FListeDestination->ViderSelection();
    VersDestination(acceptes, refuses);
  }
  // The destination has grown, so its new rows must exist before SelectionnerDestination can
  // select the elements that arrived.
  NombresLignes();
  ListeChange();
  if (autorise) SelectionnerDestination(acceptes);
  Actualiser();
}

void TOvSkinTransfert::SelecVersOrig() {
  const std::vector<int32_t> lignes = Lignes(FListeDestination);
  TypeEnsemble<Cardinal> acceptes, refuses;
  const auto demandes = static_cast<int32_t>(lignes.size());
  Demander(
      demandes, [&](int32_t i) { return FDestination[lignes[static_cast<size_t>(i - 1)] - 1]; },
      TypeRequete::SelecVersOrig, acceptes, refuses);
  const bool autorise = TransfertAutorise(demandes, acceptes.Count());
  if (autorise) {
    FListeOrigine->ViderSelection();
    FListeDestination->ViderSelection();
    VersOrigine(acceptes);
    // Refused elements are found again by value, because the removals have shifted their lines.
    // The destination has only shrunk, so these rows already exist without a new count.
    SelectionnerDestination(refuses);
  }
  ListeChange();
  Actualiser();
  // The origin's new rows exist only after Actualiser. Selecting them changes what the buttons
  // depend on, hence the second update of their states.
  if (autorise) {
    SelectionnerOrigine(acceptes);
    MettreAJourBoutons();
  }
}

void TOvSkinTransfert::ToutVersDest() {
  if (FOrigine.IsEmpty()) return;
  // Kept because the loop below may select every line; a veto then puts this selection back.
  const TypeEnsemble<Cardinal> avant = FListeOrigine->GetNumerosSelectionnes();
  // The number of elements comes from the displayed rows and serves to index FOrigine, so the row
  // count must match the content. Six rows with one title row request 5 elements, at indexes 0 to
  // 4.
  const int32_t demandes = FListeOrigine->RowCount() - FListeOrigine->FixedRows();
  if (FToutSelectionnerSurToutTransferer)
    for (int32_t ligne = 1; ligne <= demandes; ++ligne) FListeOrigine->SelectionnerLigne(ligne);
  TypeEnsemble<Cardinal> acceptes, refuses;
  Demander(
      demandes, [&](int32_t i) { return FOrigine[i - 1]; }, TypeRequete::ToutVersDest, acceptes, refuses);
  const bool autorise = TransfertAutorise(demandes, acceptes.Count());
  if (autorise)
    VersDestination(acceptes, refuses);
  else
    Reselectionner(FListeOrigine, avant);
  NombresLignes();
  ListeChange();
  if (autorise) SelectionnerDestination(acceptes);
  Actualiser();
}

void TOvSkinTransfert::ToutVersOrig() {
  // Guards direct calls as well, not just the button, which is disabled in that case.
  if (FListeDestination->RechercheOuverte()) return;
  const TypeEnsemble<Cardinal> avant = FListeDestination->GetNumerosSelectionnes();
  const int32_t demandes = FListeDestination->RowCount() - FListeDestination->FixedRows();
  if (FToutSelectionnerSurToutTransferer)
    for (int32_t ligne = 1; ligne <= demandes; ++ligne) FListeDestination->SelectionnerLigne(ligne);
  TypeEnsemble<Cardinal> acceptes, refuses;
  Demander(
      demandes, [&](int32_t i) { return FDestination[i - 1]; }, TypeRequete::ToutVersOrig, acceptes, refuses);
  const bool autorise = TransfertAutorise(demandes, acceptes.Count());
  if (autorise) {
    // The selection is cleared after the move, which drops the lines selected above; only the
    // refused elements are then selected, at their new lines.
    VersOrigine(acceptes);
    FListeDestination->ViderSelection();
    SelectionnerDestination(refuses);
  } else {
    Reselectionner(FListeDestination, avant);
  }
  Actualiser();
  // Follows Actualiser so that the rows of the returned elements exist; ListeChange then comes
  // last, with both selections in place.
  if (autorise) SelectionnerOrigine(acceptes);
  ListeChange();
}

// --- Order of the destination

void TOvSkinTransfert::DeplacerSelection(int32_t delta) {
  const std::vector<int32_t> lignes = Lignes(FListeDestination);
  const int32_t nombre = FDestination.Count();
  for (const int32_t ligne : lignes)
    if (ligne < 1 || ligne > nombre) return;
  for (const int32_t ligne : lignes)
    if (ligne + delta < 1 || ligne + delta > nombre) return;
  FListeDestination->ViderSelection();
  // The elements are read at the time of each call, so each step sees what the handler did in the
  // previous one.
  const auto deplacer = [&](int32_t ligne) {
    if (OnMoveItem) OnMoveItem(this, FDestination[ligne - 1], FDestination[ligne - 1 + delta]);
  };
  if (delta < 0)
    std::for_each(lignes.begin(), lignes.end(), deplacer);
  else
    std::for_each(lignes.rbegin(), lignes.rend(), deplacer);
  for (const int32_t ligne : lignes) FListeDestination->SelectionnerLigne(ligne + delta);
  Actualiser();
  ListeChange();
}

// --- Selection and mouse

void TOvSkinTransfert::SelectionOrigineChangee() {
  if (FDoubleClic) return;
  FListeDestination->ViderSelection();
  MettreAJourBoutons();
  if (SurSelectionOrigine) SurSelectionOrigine(this);
  FListeDestination->Invalidate();
}

void TOvSkinTransfert::SelectionDestinationChangee() {
  if (FDoubleClic) return;
  FListeOrigine->ViderSelection();
  MettreAJourBoutons();
  if (SurSelectionDestination) SurSelectionDestination(this);
  FListeOrigine->Invalidate();
}

void TOvSkinTransfert::SourisEnfoncee(TOvSkinListe* liste, bool doubleClic) {
  // Set before the transfer starts, because the selection handlers test it. It stays true until
  // the next ordinary press, so SourisRelachee can still recognise the end of a double-click.
  FDoubleClic = doubleClic;
  if (!doubleClic) return;
  if (liste == FListeOrigine)
    SelecVersDest();
  else
    SelecVersOrig();
}

void TOvSkinTransfert::SourisRelachee(TOvSkinListe* liste) {
  // The release that ends a double-click would otherwise leave lines selected in the list that was
  // clicked.
  if (FDoubleClic) liste->ViderSelection();
}

QString TOvSkinTransfert::HintElement(TOvSkinListe* liste, int32_t row) const {
  int32_t position = row - liste->FixedRows();
  if (liste == FListeDestination && (liste->VelmoOptions() & AvecCreation)) ++position;
  const bool origine = liste == FListeOrigine;
  const int32_t nombre = origine ? FOrigine.Count() : FDestination.Count();
  // Rows that match no element, such as a title row giving -1, get an empty hint. An element
  // without a registered hint gets one too, as QHash and QMap return a default value for an
  // unknown key.
  if (position < 0 || position >= nombre) return {};
  return FHints.value(origine ? FOrigine[position] : FDestination[position]);
}

// --- Drag and drop

void TOvSkinTransfert::InfosGlisserOrigine(TDragControlOrvane* drag, TDragState, const TListCoord&, const TListCoord&) {
  // A drag from the other list is accepted exactly when the matching button is enabled, so both
  // ways of transferring follow the same rules. Lines dragged within the origin are refused.
  if (drag->Control() == FListeDestination->Liste()) {
    const bool accepte = FBoutonSelecVersOrig->isEnabled();
    drag->SetAcceptDrag(accepte);
    drag->SetLookDragAction(dlaDeplacement);
    drag->Hint = (accepte ? STransfertRetirerSelection : STransfertRetraitImpossible).Charger();
  } else {
    drag->SetAcceptDrag(false);
    drag->SetLookDragAction(dlaAucun);
  }
}

void TOvSkinTransfert::InfosGlisserDestination(TDragControlOrvane* drag, TDragState etat, const TListCoord& origine,
                                               const TListCoord& destination) {
  if (drag->Control() == FListeOrigine->Liste()) {
    const bool accepte = FBoutonSelecVersDest->isEnabled();
    drag->SetAcceptDrag(accepte);
    drag->SetLookDragAction(dlaDeplacement);
    drag->Hint = (accepte ? STransfertAjouterSelection : STransfertAjoutImpossible).Charger();
    return;
  }
  if (etat == dsDragLeave) return;
  drag->SetLookDragAction(dlaChangerPosition);
  const int32_t nombre = FDestination.Count();
  // Positions outside 0 to nombre are turned away before OnAcceptMove is asked about them.
  if (origine.Y < 0 || destination.Y < 0 || origine.Y > nombre || destination.Y > nombre) {
    drag->SetLookDragAction(dlaAucun);
    drag->Hint.clear();
    return;
  }
  const int32_t fixes = FListeDestination->FixedRows();
  const int32_t p = origine.Y - fixes;
  const int32_t q = destination.Y - fixes;
  // Passing the same position twice asks whether the line may move at all; the second call asks
  // about the target. The two answers select different hints. From row 3 to row 1 with one title
  // row, the handler gets (2, 2), then (2, 0), and the mark is drawn on top.
  const bool deplacable = !OnAcceptMove || OnAcceptMove(this, p, p);
  const bool accepte = deplacable && (!OnAcceptMove || OnAcceptMove(this, p, q));
  drag->SetAcceptDrag(accepte);
  if (accepte) {
    drag->OverlayLine = destination.Y < origine.Y ? TDragControlOrvane::dlpTop : TDragControlOrvane::dlpBottom;
    drag->HintParDefaut();
  } else if (!deplacable) {
    drag->Hint = STransfertLigneNonDeplacable.Charger();
  } else {
    drag->Hint = (FListeDestination->NombreLignesSelectionnees() == 1 ? STransfertLigneNonDeposable
                                                                      : STransfertLignesNonDeposables)
                     .Charger();
  }
}

// QPushButton's click() does nothing on a disabled button, so a drop cannot bypass the state set
// by MettreAJourBoutons.
void TOvSkinTransfert::DeposerOrigine(TDropTargetInfo cible) {
  if (cible == dtiReceiveDrop)
    FBoutonSelecVersOrig->click();
  else if (cible == dtiOuterDrop)
    FBoutonSelecVersDest->click();
}

void TOvSkinTransfert::DeposerDestination(TDropTargetInfo cible, const TListCoord& origine,
                                          const TListCoord& destination) {
  if (cible != dtiExchangePos) return;
  // Row 0 is a title and is no target. The distance between the rows becomes the shift of the
  // whole selection: from row 4 to row 2, each selected line moves by -2.
  if (destination.Y > 0 && destination.Y != origine.Y) DeplacerSelection(destination.Y - origine.Y);
}

}  // namespace orvane
