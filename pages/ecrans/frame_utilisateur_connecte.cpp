/*
 * Lists the sessions connected to a server and lets an administrator disconnect them or ask them
 * for information. A table object filled from the service holds and sorts the rows, and the grid
 * only knows how many there are. Painting, hints, the menu and the selection all find their row
 * again through LigneAffichee. A change of sort reorders the table without asking the service,
 * while Actualiser fills it anew. The actions and the icon provider are optional and arrive
 * through setters.
 */
#include "pages/ecrans/frame_utilisateur_connecte.h"

#include "application/messages/message_simple.h"
#include "ui/lists/grille/peintres_cellules.h"

#include <QAction>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

using TCUC = TypeColonneUtilisateurConnecte;

// The indent of a relay's clients, in the list's units.
constexpr int32_t kIndentIndirect = 2;
// Multiplies both kinds of indent: a relay's client is shifted by 2 * 8 = 16, a session one group
// level down by 8.
constexpr int32_t kPasIndent = 8;

bool AvecEspacesIndirect(TCUC colonne) { return colonne == TCUC::TCUC_NomUtil || colonne == TCUC::TCUC_EtatCnx; }

}  // namespace

QString TInfoColUtilisateurConnecte::Texte(const TypeAffUtilisateurConnecte& contenu) const {
  QString texte = contenu.StrAffiche[FColonne];
  // These two spaces belong to the text itself and add to the shift that DessinerCellule applies
  // to the cell.
  if (!contenu.ConnexionDirecte && AvecEspacesIndirect(FColonne)) texte.prepend(u"  "_qs);
  return texte;
}

QString TInfoColUtilisateurConnecte::Hint(const TypeAffUtilisateurConnecte& contenu, bool& forcer) const {
  // Reset at each call, so the caller gets a definite answer for columns that do not force their
  // hint. The state column forces it only in an exclusive mode, the application column for every
  // row.
  forcer = false;
  switch (FColonne) {
    case TCUC::TCUC_Poste: return contenu.Poste;
    case TCUC::TCUC_NomUtil: return contenu.StrIdentite;
    case TCUC::TCUC_Base: return contenu.StrBase;
    case TCUC::TCUC_EtatCnx:
      forcer = contenu.ModeExclusif || contenu.ModeExclusifVerrouille;
      if (contenu.ModeExclusif) return SHintModeExclusif.Charger();
      if (contenu.ModeExclusifVerrouille) return SHintModeExclusifVerrouille.Charger();
      return {};
    case TCUC::TCUC_Appli: forcer = true; return contenu.StrVersion;
    default: return {};
  }
}

void TInfoColUtilisateurConnecte::DessinerCellule(int32_t, int32_t row, const QRect& rectangle,
                                                  TListVelmoDrawState etat) {
  TypeAffUtilisateurConnecte contenu;
  // LigneDeRow counts from 1 and LigneAffichee from 0, hence the - 1. A row without content is
  // left unpainted.
  if (!FFrame || !FFrame->LigneAffichee(Vue().LigneDeRow(row) - 1, contenu)) return;
  // The current session is painted as selected without being part of the list's selection.
  if (contenu.IdSession == FFrame->IdSessionCourante()) etat |= gdSelected;
  int32_t indent = contenu.ConnexionDirecte ? 0 : kIndentIndirect * kPasIndent;
  // In this column the depth in the groups replaces the indent of indirect connections: level 2
  // gives 16, level 0 gives none, whatever the connection.
  if (FColonne == TCUC::TCUC_Poste) indent = FFrame->NiveauGroupe(contenu) * kPasIndent;
  QString image;
  QString texte = Texte(contenu);
  switch (FColonne) {
    case TCUC::TCUC_EtatCnx:
      if (contenu.ModeExclusifVerrouille)
        image = u"ConnexionModeExclusifVerrouille"_qs;
      else if (contenu.ModeExclusif)
        image = u"ConnexionModeExclusif"_qs;
      break;
    case TCUC::TCUC_Appli: {
      IGestionColonneApplication* icones = FFrame->FournisseurIcones();
      image = icones ? icones->NomImageApplication(contenu.Produit, contenu.GenreClient) : QString();
      // Without a picture name the cell stays blank instead of falling back to its text.
      if (image.isEmpty()) texte.clear();
      break;
    }
    default: break;
  }
  TypeInfosCell infos = TypeInfosCell::CreateStd(texte, kAlignementGauche, QString());
  if (!image.isEmpty()) {
    infos.FDrawCell = TypeInfosCell::dwImage;
    infos.FNomRes = image;
    infos.FSinglePicHAlign = kAlignementGauche;
  }
  // The background fills the whole cell and only the content is shifted, so a selected row keeps
  // an unbroken colour.
  Peintres().FillStdCell(rectangle, etat);
  Peintres().DessinerContenuCellule(rectangle.adjusted(indent, 0, 0, 0), infos, etat, false);
}

TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(QWidget* proprietaire, IServiceInfosServeur* source)
    : TOvSkinFrame(proprietaire),
      FListe(new TOvSkinListe(this)),
      FTable(Creer<TAffichageListeUtilisateurConnecte>()),
      FSource(source),
      FMenu(new QMenu(this)) {
  FListe->setObjectName(u"ListeConnections"_qs);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe);
  // The observer wraps the refresh so that the actions can hold it without knowing the frame.
  // SetActions hands it over and the destructor makes it forget the frame.
  FObservateur = Creer<TObservateurActualisation>([this] { Actualiser(); });

  FListe->SetVelmoOptions(AvecMultiSelec | AvecSuppression | AvecModification);
  FListe->SetNombreTris(1);
  FListe->SetOptions(FListe->Options() | goColSizing | goColMoving);
  FListe->SetAvecBoutonRecherche(true);
  FListe->SetAvecBoutonFamilles(true);
  FListe->GetBouton(bCumulEnListe)->SetHints(SOrdonnerParMode.Charger(), SOrdonnerParMode.Charger());
  FListe->SetAvecBoutonExportCSV(false);
  FListe->SetShowHintTitre(true);
  // Deleting in the list runs the same method as the menu entry, with the same checks and the same
  // confirmation.
  FListe->SurSuppression = [this](QObject*) { Deconnecter(); };
  FListe->SurAccederHint = [this](QObject*, int32_t colonne, int32_t ligne, const QString&, int32_t&) {
    bool forcer = false;
    return HintCellule(colonne, ligne, forcer);
  };
  FListe->SurForcerHint = [this](QObject*, int32_t ligne, const QString& nom) {
    auto* c = dynamic_cast<TInfoColUtilisateurConnecte*>(FListe->Vue().GetColonneParNom(nom));
    TypeAffUtilisateurConnecte contenu;
    bool forcer = false;
    // Only the flag is wanted here; the text of the hint is dropped.
    if (c && LigneAffichee(ligne - 1, contenu)) c->Hint(contenu, forcer);
    return forcer;
  };
  FListe->SurTrierColonnes = [this](QObject*, TypeTrisChanges) { TransmettreTris(); };
  FListe->OnBoutonFamillesClick = [this](QObject*) {
    FTable->SetRegroupementParMode(FListe->GetBouton(bCumulEnListe)->GetDown());
    // Grouping changes which session each line shows, so the selection and the line count are
    // dropped before the table is filled again.
    FListe->ViderSelection();
    FListe->SetNombreLignes(0);
    Actualiser();
  };
  FListe->OnDragTitle = [this](QObject*, int32_t, int32_t) {
    const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
    return lignes.empty() ? u"???"_qs : lignes.front().StrAffiche[TCUC::TCUC_NomUtil];
  };
  // The entries depend on the selection and the actions, so the menu is rebuilt each time it
  // opens.
  connect(FMenu, &QMenu::aboutToShow, this, [this] { PreparerMenu(); });
  CreerColonnes();
}

TFrameUtilisateurConnecte::~TFrameUtilisateurConnecte() {
  // The order matters. The actions stop notifying, the observer drops its link to this frame, and
  // the list lets go of the table before the table is freed. The list is a child widget, destroyed
  // only after this body, so it must not keep a pointer into the table.
  if (FActions) FActions->SetObservateur(nullptr);
  FObservateur->Oublier();
  FListe->SetInterfaceur(nullptr);
  FTable->Free();
}

void TFrameUtilisateurConnecte::CreerColonnes() {
  // The sort columns are kept by name across the rebuild.
  const QString tri1 = FListe->GetNomColonneTri(1);
  const QString tri2 = FListe->GetNomColonneTri(2);
  FListe->SupprimerColonnes();
  FListe->SetFixedRows(1);
  FListe->SetInterfaceur(FTable->Interfaceur());
  // The provider decides whether the application column exists: seven columns with it, six
  // without, always starting with the same one.
  std::vector<TCUC> ordre = {TCUC::TCUC_Poste};
  if (FFournisseurIcones) ordre.push_back(TCUC::TCUC_Appli);
  ordre.insert(ordre.end(),
               {TCUC::TCUC_EtatCnx, TCUC::TCUC_Mode, TCUC::TCUC_NomUtil, TCUC::TCUC_Base, TCUC::TCUC_DureeCnx});
  for (const TCUC c : ordre) {
    const TypeDescriptionColonneUtilisateurConnecte& d = DescriptionColonneUtilisateurConnecte(c);
    const QString titre = d.Titre->Charger();
    TOvInfoColonneClientGraphique::CreateTitre<TInfoColUtilisateurConnecte>(
        FListe, nullptr, QString::fromUtf16(d.Nom), titre, titre, d.Largeur, d.TitreHint->Charger(), false, nullptr,
        this, c);
  }
  FListe->SetPopupMenu(FMenu);
  FListe->SetNombreTris(2);
  // On the first build no name was kept, so the sort falls back to TCUC_Poste, then TCUC_NomUtil.
  FListe->SetNomColonneTri(
      1, tri1.isEmpty() ? QString::fromUtf16(DescriptionColonneUtilisateurConnecte(TCUC::TCUC_Poste).Nom) : tri1);
  FListe->SetNomColonneTri(
      2, tri2.isEmpty() ? QString::fromUtf16(DescriptionColonneUtilisateurConnecte(TCUC::TCUC_NomUtil).Nom) : tri2);
  TransmettreTris();
}

void TFrameUtilisateurConnecte::TransmettreTris() {
  std::vector<TCUC> colonnes;
  for (int32_t rang = 1; rang <= FListe->NombreTris(); ++rang) {
    const QString nom = FListe->GetNomColonneTri(rang);
    // The rank gives the priority of the key. A rank without a column is skipped, so if only rank
    // 2 is set it becomes the first key.
    if (!nom.isEmpty()) colonnes.push_back(ColonneUtilisateurConnecteDeNom(nom));
  }
  FTable->SetColonnesTri(colonnes);
  PrendreLignes();
}

void TFrameUtilisateurConnecte::PrendreLignes() {
  // The count comes from the sort index, not from the service; without an index the list shows no
  // line.
  TIndexComparaison_* index = FTable->Interfaceur()->GetIndexTri();
  FListe->SetNombreLignes(index ? static_cast<int32_t>(index->Nombre()) : 0);
  FListe->Invalidate();
}

QString TFrameUtilisateurConnecte::HintCellule(int32_t colonne, int32_t ligne, bool& forcer) const {
  forcer = false;
  // Both numbers come in counted from 1, while GetColonneAffichee and LigneAffichee count from 0.
  // A column of another type or a line without content gives an empty hint.
  const auto* c = dynamic_cast<const TInfoColUtilisateurConnecte*>(FListe->Vue().GetColonneAffichee(colonne - 1));
  TypeAffUtilisateurConnecte contenu;
  return c && LigneAffichee(ligne - 1, contenu) ? c->Hint(contenu, forcer) : QString();
}

void TFrameUtilisateurConnecte::SetActions(IActionAffichageUtilisateurConnecte* actions) {
  // The former actions lose the observer before being replaced, so they can no longer refresh this
  // frame. The current session is read before the refresh because painting compares each row with
  // it.
  if (FActions) FActions->SetObservateur(nullptr);
  FActions = actions;
  if (FActions) {
    FActions->SetObservateur(FObservateur.get());
    FIdSessionCourante = FActions->GetIdSessionCourante();
  }
  Actualiser();
}

void TFrameUtilisateurConnecte::SetFournisseurIcones(IGestionColonneApplication* fournisseur) {
  FFournisseurIcones = fournisseur;
  // The provider is initialised before it is asked about the application column, and the columns
  // are rebuilt before the rows are filled.
  if (FFournisseurIcones) FFournisseurIcones->Initialiser();
  FTable->SetAvecVersions(FFournisseurIcones && FFournisseurIcones->AvecColonneApplication());
  CreerColonnes();
  Actualiser();
}

void TFrameUtilisateurConnecte::Actualiser() {
  // During a series of disconnections the request is only noted, so any number of notifications
  // ends in a single refill.
  if (FActualisationsSuspendues) {
    FActualisationDemandee = true;
    return;
  }
  if (!FTable || !FSource) return;
  FTable->Remplir(FSource.get());
  PrendreLignes();
}

int32_t TFrameUtilisateurConnecte::NiveauGroupe(const TypeAffUtilisateurConnecte& contenu) const {
  int32_t niveau = 0;
  TypeAffUtilisateurConnecte pere;
  // Climbs from parent to parent until there is none, one cannot be read, or three levels are
  // counted. A session whose parent has a parent without one gets 2; a chain of five gets 3. The
  // limit also ends the climb if the links form a loop.
  for (Cardinal p = contenu.Pere; p != 0 && FTable->TryLireArticle(p, pere) && niveau < 3; p = pere.Pere) ++niveau;
  return niveau;
}

bool TFrameUtilisateurConnecte::LigneAffichee(int32_t ligne, TypeAffUtilisateurConnecte& contenu) const {
  const TVueGrille grille = FListe->Vue();
  // Takes a line counted from 0, while the grid counts from 1. The content is to be used only when
  // the result is true; an article number of 0 means the line has none.
  if (ligne < 0 || ligne >= grille.NombreLignes()) return false;
  const Cardinal numero = grille.NumeroArticleDeLigne(ligne + 1);
  return numero != 0 && FTable->TryLireArticle(numero, contenu);
}

std::vector<TypeAffUtilisateurConnecte> TFrameUtilisateurConnecte::LignesSelectionnees() const {
  std::vector<TypeAffUtilisateurConnecte> lignes;
  for (int32_t n = 1; n <= FListe->NombreLignesSelectionnees(); ++n) {
    TypeAffUtilisateurConnecte contenu;
    // Selected lines that can no longer be read are left out, so the result may be shorter than
    // the selection.
    if (LigneAffichee(FListe->GetLigneSelectionnee(n) - 1, contenu)) lignes.push_back(contenu);
  }
  return lignes;
}

void TFrameUtilisateurConnecte::PreparerMenu() {
  FMenu->clear();
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty()) return;
  QAction* deconnecter = FMenu->addAction(LibelleDeconnexion(lignes));
  deconnecter->setObjectName(u"ActionDeconnecter"_qs);
  // Only a single line is tested here. With several the entry stays enabled, and
  // SessionsADeconnecter, which also receives the current session, picks the sessions to
  // disconnect.
  deconnecter->setEnabled(lignes.size() > 1 || PeutEtreDeconnecte(lignes.front(), FIdSessionCourante));
  connect(deconnecter, &QAction::triggered, this, [this] { Deconnecter(); });
  if (FActions && FActions->PermetDemanderInfos()) {
    QAction* infos = FMenu->addAction(SDemanderInfosClients.Charger());
    infos->setObjectName(u"ActionDemanderInfos"_qs);
    connect(infos, &QAction::triggered, this, [this] { DemanderInfos(); });
  }
}

void TFrameUtilisateurConnecte::Deconnecter() {
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty() || !FActions) return;
  // Tested again because a deletion in the list arrives here without going through the menu entry
  // and its enabled state.
  if (lignes.size() == 1 && !PeutEtreDeconnecte(lignes.front(), FIdSessionCourante)) return;
  const QString question = QuestionDeconnexion(lignes);
  if (question.isEmpty()) return;
  if (DemanderConfirmation(question, QString()) != kResultatOui) return;
  // The sessions are taken before the first call: each call refreshes the
  // list, after which the selected lines may show other sessions.
  const std::vector<TGUID> sessions = SessionsADeconnecter(lignes, FIdSessionCourante);
  FActualisationsSuspendues = true;
  FActualisationDemandee = false;
  // The destructor of this local object lifts the suspension however the method ends, even by an
  // exception. Five disconnections that each ask for a refresh thus cause one refill, after the
  // last.
  struct Fin {
    TFrameUtilisateurConnecte* frame;
    ~Fin() {
      frame->FActualisationsSuspendues = false;
      if (frame->FActualisationDemandee) frame->Actualiser();
    }
  } fin{this};
  for (const TGUID& session : sessions) FActions->Deconnecter(session, MDA_DeconnexionParAdministrateur);
}

void TFrameUtilisateurConnecte::DemanderInfos() {
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty() || !FActions) return;
  FActions->DemanderInfosClients(SessionsClientsDe(lignes));
}

void TFrameUtilisateurConnecte::resizeEvent(QResizeEvent* evenement) {
  TOvSkinFrame::resizeEvent(evenement);
  RepartirLargeurs();
}

// The mode, state and duration columns keep their width and the others share what is left, in
// proportion to their present widths. With 800 available and 200 fixed, 600 remain, so shared
// columns of 100 and 200 become 200 and 400.
void TFrameUtilisateurConnecte::RepartirLargeurs() {
  const TVueGrille grille = FListe->Vue();
  int32_t reste = width() - FListe->LargeurCadre();
  std::vector<TInfoColUtilisateurConnecte*> partagees;
  int32_t total = 0;
  for (int32_t col = 0; col < grille.ColCount(); ++col) {
    auto* c = dynamic_cast<TInfoColUtilisateurConnecte*>(grille.GetColonneAffichee(col));
    if (!c) continue;
    const TCUC genre = c->GenreColonne();
    if (genre == TCUC::TCUC_Mode || genre == TCUC::TCUC_EtatCnx || genre == TCUC::TCUC_DureeCnx) {
      reste -= grille.GetColWidths(col);
    } else {
      partagees.push_back(c);
      total += grille.GetColWidths(col);
    }
  }
  // With no room left or no shared width, the columns stay as they are; this also rules out a
  // division by zero.
  if (reste <= 0 || total <= 0) return;
  for (TInfoColUtilisateurConnecte* c : partagees)
    FListe->SetLargeurColonneParNom(
        c->Nom, std::max(1, static_cast<int32_t>(int64_t{grille.GetLargeurColonneParNom(c->Nom)} * reste / total)));
  FListe->Disposer();
}

}  // namespace orvane
