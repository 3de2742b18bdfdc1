#include "pages/ecrans/frame_utilisateur_connecte.h"

#include "application/gestion_cache_images.h"
#include "application/message_simple.h"
#include "ui/drawing/image_png.h"

#include <QAction>
#include <QHeaderView>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

using TCUC = TypeColonneUtilisateurConnecte;

// The indent of a relay's clients, in the list's units.
constexpr int32_t kIndentIndirect = 2;
constexpr int32_t kPasIndent = 8;

QIcon IconeDuCache(const QString& nom) {
  if (nom.isEmpty()) return QIcon();
  const TGraphic* image = ImageDuCache(nom);
  return image ? QIcon(QPixmap::fromImage(image->Image())) : QIcon();
}

bool AvecEspacesIndirect(TCUC colonne) { return colonne == TCUC::TCUC_NomUtil || colonne == TCUC::TCUC_EtatCnx; }

}  // namespace

TInfoColUtilisateurConnecte::TInfoColUtilisateurConnecte(TOvListeTableau* liste, const QString& nom,
                                                         const QString& titre, const QString& titreHint,
                                                         int32_t largeur)
    : TOvColonneTableau(liste, nom, titre, titreHint, largeur),
      FColonne(ColonneUtilisateurConnecteDeNom(nom)) {}

TypeCelluleListe TInfoColUtilisateurConnecte::Cellule(int32_t ligne) {
  TypeAffUtilisateurConnecte contenu;
  if (!FFrame || !FFrame->LigneAffichee(ligne, contenu)) return {};
  QString texte = contenu.StrAffiche[FColonne];
  if (!contenu.ConnexionDirecte && AvecEspacesIndirect(FColonne)) texte.prepend(u"  "_qs);
  return {texte};
}

TypeHintCelluleListe TInfoColUtilisateurConnecte::Hint(int32_t ligne) {
  TypeAffUtilisateurConnecte contenu;
  if (!FFrame || !FFrame->LigneAffichee(ligne, contenu)) return {};
  switch (FColonne) {
    case TCUC::TCUC_Poste: return {contenu.Poste};
    case TCUC::TCUC_NomUtil: return {contenu.StrIdentite};
    case TCUC::TCUC_Base: return {contenu.StrBase};
    case TCUC::TCUC_EtatCnx:
      if (contenu.ModeExclusif) return {SHintModeExclusif.Charger(), 0, true};
      if (contenu.ModeExclusifVerrouille) return {SHintModeExclusifVerrouille.Charger(), 0, true};
      return {};
    case TCUC::TCUC_Appli: return {contenu.StrVersion, 0, true};
    default: return {};
  }
}

bool TInfoColUtilisateurConnecte::Dessiner(QPainter* peintre, const QRect& rectangle, int32_t ligne, uint8_t etat) {
  TypeAffUtilisateurConnecte contenu;
  if (!FFrame || !FFrame->LigneAffichee(ligne, contenu)) return false;
  if (contenu.IdSession == FFrame->IdSessionCourante()) etat |= ecSurbrillance;
  int32_t indent = contenu.ConnexionDirecte ? 0 : kIndentIndirect * kPasIndent;
  if (FColonne == TCUC::TCUC_Poste) indent = FFrame->NiveauGroupe(contenu) * kPasIndent;
  QIcon image;
  QString texte = Cellule(ligne).Texte;
  switch (FColonne) {
    case TCUC::TCUC_EtatCnx:
      if (contenu.ModeExclusifVerrouille)
        image = IconeDuCache(u"ConnexionModeExclusifVerrouille"_qs);
      else if (contenu.ModeExclusif)
        image = IconeDuCache(u"ConnexionModeExclusif"_qs);
      break;
    case TCUC::TCUC_Appli: {
      IGestionColonneApplication* icones = FFrame->FournisseurIcones();
      const QString nom = icones ? icones->NomImageApplication(contenu.Produit, contenu.GenreClient) : QString();
      if (nom.isEmpty()) texte.clear();
      image = IconeDuCache(nom);
      break;
    }
    default: break;
  }
  DessinerCellule(peintre, rectangle, texte, image, indent, etat);
  return true;
}

TFrameUtilisateurConnecte::TFrameUtilisateurConnecte(QWidget* proprietaire, IServiceInfosServeur* source)
    : TOvSkinFrame(proprietaire),
      FListe(new TOvListeTableau(this)),
      FTable(Creer<TAffichageListeUtilisateurConnecte>()),
      FSource(source),
      FMenu(new QMenu(this)) {
  FListe->setObjectName(u"ListeConnections"_qs);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe);
  FObservateur = Creer<TObservateurActualisation>([this] { Actualiser(); });

  FListe->SetVelmoOptions(AvecMultiSelec | AvecSuppression | AvecModification);
  FListe->SetNombreTris(1);
  FListe->horizontalHeader()->setSectionsMovable(true);
  FListe->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  FListe->SetAvecBoutonRecherche(true);
  FListe->SetAvecBoutonFamilles(true);
  FListe->SetHintBoutonFamilles(SOrdonnerParMode.Charger());
  FListe->SetAvecBoutonExportCSV(false);
  FListe->SetShowHintTitre(true);
  FListe->SurSuppression = [this](TOvListeTableau*) { Deconnecter(); };
  FListe->SurForcerHint = [this](int32_t colonne, int32_t ligne) {
    auto* c = static_cast<TInfoColUtilisateurConnecte*>(FListe->Colonne(colonne));
    if (c->GenreColonne() == TCUC::TCUC_Appli) return true;
    TypeAffUtilisateurConnecte contenu;
    return c->GenreColonne() == TCUC::TCUC_EtatCnx && LigneAffichee(ligne, contenu) &&
           (contenu.ModeExclusif || contenu.ModeExclusifVerrouille);
  };
  FListe->SurTrierColonnes = [this](uint8_t) { TransmettreTris(); };
  FListe->OnBoutonFamillesClick = [this] {
    FTable->SetRegroupementParMode(FListe->BoutonFamillesEnfonce());
    FListe->SetNombreLignes(0);
    Actualiser();
  };
  FListe->SurSelection = [this] {
    const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
    FListe->SetTexteDrag(lignes.empty() ? u"???"_qs : lignes.front().StrAffiche[TCUC::TCUC_NomUtil]);
  };
  FListe->SetTexteDrag(u"???"_qs);
  connect(FMenu, &QMenu::aboutToShow, this, [this] { PreparerMenu(); });
  CreerColonnes();
}

TFrameUtilisateurConnecte::~TFrameUtilisateurConnecte() {
  if (FActions) FActions->SetObservateur(nullptr);
  FObservateur->Oublier();
  FListe->SetInterfaceur(nullptr);
  FTable->Free();
}

void TFrameUtilisateurConnecte::CreerColonnes() {
  FListe->SupprimerColonnes();
  FListe->SetFixedRows(1);
  FListe->SetInterfaceur(FTable->Interfaceur());
  std::vector<TCUC> ordre = {TCUC::TCUC_Poste};
  if (FFournisseurIcones) ordre.push_back(TCUC::TCUC_Appli);
  ordre.insert(ordre.end(), {TCUC::TCUC_EtatCnx, TCUC::TCUC_Mode, TCUC::TCUC_NomUtil, TCUC::TCUC_Base,
                             TCUC::TCUC_DureeCnx});
  for (const TCUC c : ordre) {
    const TypeDescriptionColonneUtilisateurConnecte& d = DescriptionColonneUtilisateurConnecte(c);
    auto* colonne = TOvColonneTableau::CreateTitre<TInfoColUtilisateurConnecte>(
        FListe, QString::fromUtf16(d.Nom), d.Titre->Charger(), d.TitreHint->Charger(), d.Largeur);
    colonne->SetFrame(this);
  }
  FListe->SetPopupMenu(FMenu);
  FListe->SetNombreTris(2);
  if (FListe->GetNomColonneTri(1).isEmpty())
    FListe->SetNomColonneTri(1, QString::fromUtf16(DescriptionColonneUtilisateurConnecte(TCUC::TCUC_Poste).Nom));
  if (FListe->GetNomColonneTri(2).isEmpty())
    FListe->SetNomColonneTri(2, QString::fromUtf16(DescriptionColonneUtilisateurConnecte(TCUC::TCUC_NomUtil).Nom));
  TransmettreTris();
}

void TFrameUtilisateurConnecte::TransmettreTris() {
  std::vector<TCUC> colonnes;
  for (int32_t rang = 1; rang <= FListe->NombreTris(); ++rang) {
    const QString nom = FListe->GetNomColonneTri(rang);
    if (!nom.isEmpty()) colonnes.push_back(ColonneUtilisateurConnecteDeNom(nom));
  }
  FTable->SetColonnesTri(colonnes);
  FListe->ActualiserDepuisTable();
}

void TFrameUtilisateurConnecte::SetActions(IActionAffichageUtilisateurConnecte* actions) {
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
  if (FFournisseurIcones) FFournisseurIcones->Initialiser();
  FTable->SetAvecVersions(FFournisseurIcones && FFournisseurIcones->AvecColonneApplication());
  CreerColonnes();
  Actualiser();
}

void TFrameUtilisateurConnecte::Actualiser() {
  if (FActualisationsSuspendues) {
    FActualisationDemandee = true;
    return;
  }
  if (!FTable || !FSource) return;
  FTable->Remplir(FSource.get());
  FListe->ActualiserDepuisTable();
}

int32_t TFrameUtilisateurConnecte::NiveauGroupe(const TypeAffUtilisateurConnecte& contenu) const {
  int32_t niveau = 0;
  TypeAffUtilisateurConnecte pere;
  for (Cardinal p = contenu.Pere; p != 0 && FTable->TryLireArticle(p, pere) && niveau < 3; p = pere.Pere) ++niveau;
  return niveau;
}

bool TFrameUtilisateurConnecte::LigneAffichee(int32_t ligne, TypeAffUtilisateurConnecte& contenu) const {
  const Cardinal numero = FListe->LigneEnNumero(ligne);
  return numero != 0 && FTable->TryLireArticle(numero, contenu);
}

std::vector<TypeAffUtilisateurConnecte> TFrameUtilisateurConnecte::LignesSelectionnees() const {
  std::vector<TypeAffUtilisateurConnecte> lignes;
  for (const int32_t l : FListe->LignesSelectionnees()) {
    TypeAffUtilisateurConnecte contenu;
    if (LigneAffichee(l, contenu)) lignes.push_back(contenu);
  }
  return lignes;
}

void TFrameUtilisateurConnecte::PreparerMenu() {
  FMenu->clear();
  const std::vector<TypeAffUtilisateurConnecte> lignes = LignesSelectionnees();
  if (lignes.empty()) return;
  QAction* deconnecter = FMenu->addAction(LibelleDeconnexion(lignes));
  deconnecter->setObjectName(u"ActionDeconnecter"_qs);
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
  if (lignes.size() == 1 && !PeutEtreDeconnecte(lignes.front(), FIdSessionCourante)) return;
  const QString question = QuestionDeconnexion(lignes);
  if (question.isEmpty()) return;
  if (DemanderConfirmation(question, QString()) != kResultatOui) return;
  // The sessions are taken before the first call: each call refreshes the
  // list, after which the selected lines may show other sessions.
  const std::vector<TGUID> sessions = SessionsADeconnecter(lignes, FIdSessionCourante);
  FActualisationsSuspendues = true;
  FActualisationDemandee = false;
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

void TFrameUtilisateurConnecte::RepartirLargeurs() {
  int32_t reste = width() - FListe->LargeurCadre();
  std::vector<int32_t> partagees;
  int32_t total = 0;
  for (int32_t i = 0; i < FListe->NombreColonnes(); ++i) {
    const TCUC c = static_cast<TInfoColUtilisateurConnecte*>(FListe->Colonne(i))->GenreColonne();
    if (c == TCUC::TCUC_Mode || c == TCUC::TCUC_EtatCnx || c == TCUC::TCUC_DureeCnx) {
      reste -= FListe->columnWidth(i);
    } else {
      partagees.push_back(i);
      total += FListe->columnWidth(i);
    }
  }
  if (reste <= 0 || total <= 0) return;
  for (const int32_t i : partagees)
    FListe->setColumnWidth(i, std::max(1, static_cast<int32_t>(int64_t{FListe->columnWidth(i)} * reste / total)));
}

}  // namespace orvane
