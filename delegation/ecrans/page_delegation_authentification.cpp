/*
 * Builds the settings page where an administrator defines authentication delegations, assigns one
 * to each login mode or space, and picks the server certificate. The page's model sits between the
 * widgets and the delegation manager: Actualiser reads the manager's state into the model, the
 * grid columns draw from the model, and user actions write to the manager and then call Actualiser
 * again. Construction only lays out widgets; Initialiser must follow before the lists have columns
 * or data. Dialogs and manager calls can let the page be destroyed, so the actions hold a QPointer
 * to it and test it before touching members again. The end of the unit derives the product page,
 * supplies its help anchors and registers the factories that create the page and its settings
 * forms.
 */
#include "delegation/ecrans/page_delegation_authentification.h"

#include "application/config_systeme/lancement_config_admin_windows.h"
#include "delegation/ecrans/frame_as_config_client_cas.h"
#include "delegation/ecrans/frame_parametres_client_cas.h"
#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "application/skin/gestion_cache_images.h"
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/ecrans/dialogues_certificats.h"
#include "foundation/network/verification_certificat_serveur.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/processus.h"
#include "pages/ecrans/frame_utilisateur_connecte.h"
#include "pages/publication/gestion_publication_serveur.h"
#include "sessions/vocabulaire_sessions.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/forms/fiches/fiche.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/controles_dessines_grille.h"
#include "ui/lists/grille/parties_grille.h"
#include "ui/lists/grille/peintres_cellules.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace orvane {

namespace {

using enum TypeDelegationAuthentification;

constexpr char16_t kCocheVerte[] = u"CocheVerte";
constexpr int32_t kLargeurActif = 50;
constexpr int32_t kLargeurColonneNomDelegation = 350;
constexpr int32_t kLargeurModeLogin = 200;
constexpr int32_t kLargeurDelegation = 100;
constexpr int32_t kHauteurGrpCertificat = 94;
constexpr int32_t kLargeurBtnGestionCertificat = 125;
constexpr int32_t kLargeurBtnImporterCertificat = 127;
constexpr char16_t kGlypheAideDelegation = 0xF128;
constexpr int32_t kGlypheParametres = 0xF013;
// The assignment grid's title rows: the merged title, then each column's.
constexpr int32_t kLignesTitreAffectations = 2;
// The super-column of the delegation columns on title row 0.
constexpr Cardinal kSurColonneDelegations = 1;

// Holds the replaceable launcher of the elevated import. The function-local static is returned by
// reference so that InstallerLanceurImportCertificatEleve can swap it in place; while it is empty,
// ImporterCertificat falls back to LancerImportParPkexec.
TLanceurImportCertificatEleve& LanceurImport() {
  static TLanceurImportCertificatEleve lanceur;
  return lanceur;
}

void LancerImportParPkexec(const QString& programme, const QStringList& arguments, IAttente* attente) {
  uint32_t code = 0;
  // The call needs a variable to receive the exit code, which is then dropped: the caller learns
  // of trouble only through an exception.
  LancerProcessusEtAttendre(programme, arguments, QString(), u"open"_qs, true, kAffichageNormal, true, nullptr, code,
                            attente, 0);
}

TypeCelluleLigne CelluleTexte(const QString& texte) {
  return TypeCelluleLigne{TypeInfosCell::CreateStd(texte, kAlignementGauche, QString()), false};
}

// A title of the assignment grid over the cells it spans: row 0 of a
// delegation column over its neighbours of the same super-column, the first
// column over both title rows. Each cell of the span draws it whole, so the
// last one painted leaves it whole.
void DessinerTitreEtendu(TAbstractInfoColonne& colonne, int32_t col, int32_t row, const QRect& rectangle,
                         const QString& titre) {
  // A working copy, because the span is computed into it while the cell's own rectangle stays
  // const.
  QRect zone = rectangle;
  colonne.Colonnes().CalculerRectSurColonne(colonne.Nom, col + 1, zone, row, true, false);
  colonne.Peintres().DessinerTitreTexte(zone, titre, titre);
}

// Widens a list's column so that the columns reach the list's right edge,
// never below the column's width when it started; follows the list's size.
class TColonneQuiRemplit : public QObject {
 public:
  // Members are initialised in declaration order, so FNom already holds the name when FMinimum is
  // read through it. Declaring FMinimum first would look up the width with an unset name, and
  // reading the parameter instead would use a moved-from string.
  TColonneQuiRemplit(TOvSkinListe* liste, QString nom)
      : QObject(liste), FListe(liste), FNom(std::move(nom)), FMinimum(liste->GetLargeurColonneParNom(FNom)) {
    // The list is this object's parent, so the filter is destroyed with the list it watches and
    // nobody has to keep a pointer to it.
    liste->installEventFilter(this);
    Ajuster();
  }
  bool eventFilter(QObject* objet, QEvent* evenement) override {
    if (objet == FListe && evenement->type() == QEvent::Resize) Ajuster();
    // Returning false lets the resize go on to the list, which still has to lay itself out.
    return false;
  }

 private:
  // With a starting width of 350, a list leaving room for 500 gives 500, while a narrow one
  // leaving 280 keeps 350 and the columns run past the edge.
  void Ajuster() { FListe->SetLargeurColonneParNom(FNom, std::max(FMinimum, FListe->LargeurPourRemplir(FNom))); }
  TOvSkinListe* FListe;
  QString FNom;
  int32_t FMinimum;
};

// Starts from the empty text cell and turns it into a centred image only when ticked, so an
// unticked cell is an ordinary blank one.
TypeCelluleLigne CelluleCoche(bool cochee) {
  TypeCelluleLigne cellule = CelluleTexte(QString());
  if (cochee) {
    cellule.Infos.FDrawCell = TypeInfosCell::dwImage;
    cellule.Infos.FNomRes = QString::fromUtf16(kCocheVerte);
    cellule.Infos.FSinglePicHAlign = kAlignementCentre;
  }
  return cellule;
}

}  // namespace

TLanceurImportCertificatEleve InstallerLanceurImportCertificatEleve(TLanceurImportCertificatEleve lanceur) {
  // The former launcher goes back to the caller, who can reinstall it later to restore the
  // previous behaviour.
  return std::exchange(LanceurImport(), std::move(lanceur));
}

// ---- Columns

TInfoColonneParametreDelegation* TInfoColonneParametreDelegation::CreatePrm(TFrameASDelegationAuthentification* frame,
                                                                            const QString& nom, int32_t largeur) {
  // The loaded caption serves as the column's name as well as its titles. That is why other
  // methods recognise a column by comparing Nom with SColonneActif.Charger(); giving the column a
  // different name here would break those tests.
  return CreateTitre<TInfoColonneParametreDelegation>(frame->ListeParametresDelegations(), nullptr, nom, nom, nom,
                                                      largeur, QString(), true, nullptr, frame);
}

// Works out a cell's content for both GetInfosCell and DessinerCellule, so a cell looks the same
// whichever of the two paths paints it.
void TInfoColonneParametreDelegation::Cellule(Cardinal numero, TypeInfosCell& infosCell) const {
  // Blank is the starting value and stays for a number without an entry and for an inactive set in
  // the active column.
  infosCell = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
  const TypeGestionParametreDelegationAuth* entree = FFrame->ModelePage().Entree(numero);
  if (!entree) return;
  if (Nom != SColonneActif.Charger())
    infosCell = TypeInfosCell::CreateStd(entree->Nom, kAlignementGauche, QString());
  else if (entree->Actif)
    infosCell = TypeInfosCell::CreateImage(QString::fromUtf16(kCocheVerte), kAlignementCentre, QString(),
                                           kAlignementCentre, QString(), kAlignementGauche);
}

bool TInfoColonneParametreDelegation::GetInfosCell(Cardinal numero, TListVelmoDrawState&, TypeInfosCell& infosCell) {
  // A cell with a button is drawn by the column.
  if (Nom != SColonneActif.Charger() && FFrame->BoutonParametres(numero)) return false;
  // The active column takes this path even on rows that have a settings button, because the button
  // belongs to the name column.
  Cellule(numero, infosCell);
  return true;
}

// Paints a name cell together with its settings button. The grid row is first turned into a list
// line and then into an article number, since both the model and the buttons are keyed by that
// number.
void TInfoColonneParametreDelegation::DessinerCellule(int32_t, int32_t row, const QRect& rectangle,
                                                      TListVelmoDrawState etat) {
  const TVueGrille grille = Vue();
  const Cardinal numero = grille.NumeroArticleDeLigne(grille.LigneDeRow(row));
  TypeInfosCell infos;
  Cellule(numero, infos);
  QRect zone = rectangle;
  // The button is placed first because its position decides how much room the text has. QRect's
  // right edge is inclusive: a button starting at x = 320 gives the text a right edge of 319, so
  // the two don't overlap.
  if (TDrawButton* bouton = FFrame->BoutonParametres(numero))
    zone.setRight(
        ControlesDessines().PlacerDrawControl(bouton, rectangle, kAlignementDroite, false, kAlignementCentre).left() -
        1);
  infos.FCellRect = zone;
  Peintres().DessinerContenuCellule(zone, infos, etat, false);
}

TInfoColonneModeLoginEspace* TInfoColonneModeLoginEspace::CreateLog(TFrameASDelegationAuthentification* frame,
                                                                    const QString& nom) {
  return CreateTitre<TInfoColonneModeLoginEspace>(frame->ListeAffectations(), nullptr, nom, nom, nom, kLargeurModeLogin,
                                                  QString(), true, nullptr, frame);
}

TypeCelluleLigne TInfoColonneModeLoginEspace::CelluleLigne(int32_t ligne) {
  const auto& lignes = FFrame->ModelePage().LignesAffectation();
  // The range is tested while the index is still signed; a negative line cast to size_t would
  // become a huge index.
  if (ligne < 0 || ligne >= static_cast<int32_t>(lignes.size())) return CelluleTexte(QString());
  return CelluleTexte(lignes[static_cast<size_t>(ligne)].NomEspace);
}

TInfoColonneDelegation* TInfoColonneDelegation::CreateDlg(TFrameASDelegationAuthentification* frame, const QString& nom,
                                                          TypeDelegationAuthentification protocole) {
  return CreateTitre<TInfoColonneDelegation>(frame->ListeAffectations(), nullptr, nom, nom, nom, kLargeurDelegation,
                                             QString(), true, nullptr, frame, protocole);
}

// The tick compares the line's single delegation with this column's protocol. Since the columns
// stand for different protocols, choosing another one moves the tick rather than adding a second.
// The daAucune column is ticked for lines without a delegation.
TypeCelluleLigne TInfoColonneDelegation::CelluleLigne(int32_t ligne) {
  const auto& lignes = FFrame->ModelePage().LignesAffectation();
  if (ligne < 0 || ligne >= static_cast<int32_t>(lignes.size())) return CelluleTexte(QString());
  return CelluleCoche(lignes[static_cast<size_t>(ligne)].TypeDelegation == FProtocole);
}

void TInfoColonneDelegation::DessinerCellule(int32_t col, int32_t row, const QRect& rectangle,
                                             TListVelmoDrawState etat) {
  // The model counts assignment lines from 0, hence the minus 1. The flag only changes how the
  // cell is drawn; a click is judged separately in CliquerAffectation.
  if (!FFrame->ModelePage().CelluleUtilisable(Vue().LigneDeRow(row) - 1, FProtocole)) etat |= gdNotEditable;
  TOvInfoColonneLigne::DessinerCellule(col, row, rectangle, etat);
}

// Row 0 carries the heading shared by the delegation columns and row 1 the column's own title.
QString TInfoColonneDelegation::TitreLigne(int32_t row) const {
  return row == 0 ? SDelegationDAuthentification.Charger() : TitreLong;
}

void TInfoColonneDelegation::DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle,
                                                  TListVelmoDrawState) {
  DessinerTitreEtendu(*this, col, row, rectangle, TitreLigne(row));
}

void TInfoColonneModeLoginEspace::DessinerCelluleTitre(int32_t col, int32_t row, const QRect& rectangle,
                                                       TListVelmoDrawState) {
  // The same title is given for both title rows, unlike the delegation columns, so the merged cell
  // reads as one.
  DessinerTitreEtendu(*this, col, row, rectangle, TitreLong);
}

// ---- The page

TFrameASDelegationAuthentification::TFrameASDelegationAuthentification(
    QWidget* owner, TGestionServeurAdministre* entite, IAttente* attente, IMonsieurFiche* aide,
    IGestionCacheImages* fournisseurImages, const std::vector<TypeModeDeLogin>& modesDeLogin,
    const std::vector<TypeOrdinalEspace>& espaces, const QString& prefixeExplication, const QString& explication)
    : TOvSkinFrame(owner),
      FEntite(entite),
      FGestion(entite->GetObjet<TGestionASDelegationsAuthentification>()),
      FAttente(attente),
      FAide(aide),
      FFournisseurImages(fournisseurImages),
      FModesDeLogin(modesDeLogin),
      FEspaces(espaces),
      FPrefixeExplication(prefixeExplication) {
  // Only widgets and connections are set up here. Filling the lists needs EstPublie and the name
  // methods of the derived page, which cannot be reached while this base constructor runs, so that
  // work waits for Initialiser.
  setObjectName(u"FrameASDelegationAuthentification"_qs);
  auto* disposition = new QVBoxLayout(this);

  FGrpDelegations = new TOvGroupBox(this);
  FGrpDelegations->setObjectName(u"grpDelegations"_qs);
  auto* dispositionDelegations = new QVBoxLayout(FGrpDelegations);
  FLabelExplication = new TOvLabel(FGrpDelegations);
  FLabelExplication->setObjectName(u"LabelExplication"_qs);
  FLabelExplication->setWordWrap(true);
  FLabelExplication->SetCaption(TexteExplicationDelegation(prefixeExplication, explication));
  FListeParametresDelegations = new TOvSkinListe(FGrpDelegations);
  FListeParametresDelegations->setObjectName(u"ListeParametresDelegations"_qs);
  FLabelModeLoginEspaces = new TOvLabel(FGrpDelegations);
  FLabelModeLoginEspaces->setObjectName(u"LabelModeLoginEspaces"_qs);
  FListeAffectations = new TOvSkinListe(FGrpDelegations);
  FListeAffectations->setObjectName(u"ListeAffectations"_qs);
  dispositionDelegations->addWidget(FLabelExplication);
  // The stretch of 1, with the one given to the group itself below, hands spare height to the
  // parameter list. The assignment list gets none because CreerColonnesAffectations fixes its
  // height.
  dispositionDelegations->addWidget(FListeParametresDelegations, 1);
  dispositionDelegations->addWidget(FLabelModeLoginEspaces);
  dispositionDelegations->addWidget(FListeAffectations);
  disposition->addWidget(FGrpDelegations, 1);

  FGrpCertificat = new TOvGroupBox(this);
  FGrpCertificat->setObjectName(u"grpCertificat"_qs);
  FGrpCertificat->setFixedHeight(kHauteurGrpCertificat);
  auto* dispositionCertificat = new QVBoxLayout(FGrpCertificat);
  FPnlObjetCertificat = new QWidget(FGrpCertificat);
  FPnlObjetCertificat->setObjectName(u"pnlObjetCertificat"_qs);
  auto* dispositionObjet = new QHBoxLayout(FPnlObjetCertificat);
  dispositionObjet->setContentsMargins(0, 0, 0, 0);
  FBtnAideCertificat = new TOvButton(FPnlObjetCertificat);
  FBtnAideCertificat->setObjectName(u"btnAideCertificat"_qs);
  FBtnAideCertificat->SetCaption(QString(QChar(kGlypheAideDelegation)));
  FLabelObjetCertificat = new TOvLabel(FPnlObjetCertificat);
  FLabelObjetCertificat->setObjectName(u"LabelObjetCertificat"_qs);
  FEditObjetCertificat = new TOvPanelEdit(FPnlObjetCertificat);
  FEditObjetCertificat->setObjectName(u"EditObjetCertificat"_qs);
  // The field only displays the subject; its text is set by the certificate methods and by
  // OuvrirParametres.
  FEditObjetCertificat->setEnabled(false);
  dispositionObjet->addWidget(FBtnAideCertificat);
  dispositionObjet->addWidget(FLabelObjetCertificat);
  dispositionObjet->addWidget(FEditObjetCertificat, 1);
  FPnlConteneurBoutonCertificat = new QWidget(FGrpCertificat);
  FPnlConteneurBoutonCertificat->setObjectName(u"pnlConteneurBoutonCertificat"_qs);
  auto* dispositionBoutons = new QHBoxLayout(FPnlConteneurBoutonCertificat);
  dispositionBoutons->setContentsMargins(0, 0, 0, 0);
  FBtnGestionCertificat = new TOvButton(FPnlConteneurBoutonCertificat);
  FBtnGestionCertificat->setObjectName(u"btnGestionCertificat"_qs);
  FBtnGestionCertificat->setMinimumWidth(kLargeurBtnGestionCertificat);
  FBtnImporterCertificat = new TOvButton(FPnlConteneurBoutonCertificat);
  FBtnImporterCertificat->setObjectName(u"btnImporterCertificat"_qs);
  FBtnImporterCertificat->setMinimumWidth(kLargeurBtnImporterCertificat);
  dispositionBoutons->addWidget(FBtnGestionCertificat);
  dispositionBoutons->addWidget(FBtnImporterCertificat);
  dispositionBoutons->addStretch();
  dispositionCertificat->addWidget(FPnlObjetCertificat);
  dispositionCertificat->addWidget(FPnlConteneurBoutonCertificat);
  disposition->addWidget(FGrpCertificat);

  // The certificate choice and the administrator test are stored as replaceable functions, with
  // the real dialog and the real group test as defaults. The store is kept in a local so that it
  // stays open while the dialog runs.
  ChoixCertificat = [](QWidget* proprietaire) {
    IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, true);
    return DialogueChoixCertificat(magasin.get(), proprietaire);
  };
  EstAdministrateur = [] { return EstMembreAdministrateurs(); };

  // Passing this as the context object makes Qt drop the connections when the page is destroyed.
  connect(FBtnGestionCertificat, &QPushButton::clicked, this, [this] { ChoisirCertificat(); });
  connect(FBtnImporterCertificat, &QPushButton::clicked, this, [this] { ImporterCertificat(); });
  connect(FBtnAideCertificat, &QPushButton::clicked, this, [this] { AfficherAide(); });
}

TFrameASDelegationAuthentification::~TFrameASDelegationAuthentification() {
  // The observer exists only once Initialiser has run. Its callback captures this page, so it is
  // disarmed and unsubscribed here; otherwise a later notification could call Actualiser on a
  // destroyed object.
  if (FObservateur) {
    FObservateur->Oublier();
    FEntite->DesabonnerActualisation(FObservateur.get(), false);
  }
  // The list lets go of the model's table before the model frees it.
  if (FInitialise) FListeParametresDelegations->SetInterfaceur(nullptr);
}

// Fills the page once and ignores later calls. The order matters: the model receives its modes and
// spaces before the assignment grid is sized from them, and both lists have their columns before
// the first Actualiser.
void TFrameASDelegationAuthentification::Initialiser() {
  if (FInitialise) return;
  // Set before the rest because Actualiser, called at the end and by the observer, returns at once
  // while this flag is false.
  FInitialise = true;
  InitialiserLibelles();

  FObservateur = Creer<TObservateurActualisation>([this] { Actualiser(); });
  FEntite->AbonnerActualisation(FObservateur.get(), false);

  // These calls create the assignment lines. CreerColonnesAffectations later takes its row count
  // and height from them, so modes added after it would not show.
  for (const TypeModeDeLogin mode : FModesDeLogin) FModele.AjouterModeDeLogin(mode, NomModeDeLogin(mode));
  for (const TypeOrdinalEspace espace : FEspaces) FModele.AjouterEspace(espace, NomEspace(espace));

  // Choosing and importing a certificate are offered only for a local entity; the subject stays
  // visible in other cases.
  if (!FEntite->Local()) FPnlConteneurBoutonCertificat->hide();
  // Decides the shield icon only. ImporterCertificat asks EstAdministrateur again at the click and
  // does not rely on this value.
  FImportEleve = !EstAdministrateur();
  if (FImportEleve) FBtnImporterCertificat->setIcon(style()->standardIcon(QStyle::SP_VistaShield));

  TOvSkinListe* liste = FListeParametresDelegations;
  liste->SetVelmoOptions(AvecSuppression | AvecModification);
  liste->SetAvecBoutonPoubelle(true);
  liste->SetAvecBoutonExportCSV(false);
  liste->SetInterfaceur(FModele.Table()->Interfaceur());
  // Clears whatever columns the list has, so that the two created below are numbers 0 and 1.
  liste->SupprimerColonnes();
  liste->SetFixedRows(1);
  // This column must be created first: the edit handler below treats column 0 as the active mark
  // and any other as the name.
  TInfoColonneParametreDelegation::CreatePrm(this, SColonneActif.Charger(), kLargeurActif);
  TInfoColonneParametreDelegation::CreatePrm(this, SColonneNomDelegation.Charger(), kLargeurColonneNomDelegation);
  new TColonneQuiRemplit(liste, SColonneNomDelegation.Charger());
  liste->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  liste->OnBoutonPoubelleClick = [this](QObject*) { SupprimerSelection(); };
  // A protocol row's add button defines a set, once the list has let go of
  // the click: the refresh that follows rebuilds the rows.
  liste->OnBoutonCumulClick = [this](QObject*, Cardinal numero, TypeBoutonCumul, const QRect&) {
    // The page is the timer's context, so nothing fires if it is destroyed meanwhile.
    // DefinirParametres looks the number up again and gives up if it no longer denotes a protocol
    // row.
    QTimer::singleShot(0, this, [this, numero] { DefinirParametres(numero); });
  };
  // The hint appears only over the name of an actual parameter set. The incoming line includes the
  // title row, hence the minus 1.
  liste->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString& nomCol, int32_t&) {
    const uint32_t numero = FModele.NumeroDeLigne(ligne - 1);
    return FModele.Entree(numero) && nomCol == SColonneNomDelegation.Charger() ? SConfigurerProtocole.Charger()
                                                                               : QString();
  };
  // The active mark switches, a set's name opens its settings; editing
  // never continues in the cell.
  liste->SurRequeteModification = [this](QObject*, const TListCoord& cellule) {
    const uint32_t numero = FModele.NumeroDeLigne(cellule.Y - FListeParametresDelegations->Vue().FixedRows());
    if (!FModele.Entree(numero)) return false;
    if (cellule.X == 0)
      BasculerActif(numero);
    else
      ConfigurerParametres(numero);
    return false;
  };

  CreerColonnesAffectations();
  Actualiser();
}

void TFrameASDelegationAuthentification::InitialiserLibelles() {
  FGrpDelegations->SetCaption(SGestionDesDelegations.Charger());
  FGrpCertificat->SetCaption(SGestionDuCertificat.Charger());
  FLabelObjetCertificat->SetCaption(SObjetDuCertificat.Charger());
  FBtnGestionCertificat->SetCaption(SChoisirUnCertificat.Charger());
  FBtnImporterCertificat->SetCaption(SImporterUnCertificat.Charger());
  FLabelModeLoginEspaces->SetCaption(SChoixDelegationModeConnexion.Charger());
}

QString TFrameASDelegationAuthentification::TitreColonneModes() { return SModeDeConnexion.Charger(); }

// Builds the assignment grid: one column of modes, one per displayed protocol, and a last one for
// no delegation. Run once from Initialiser, it fixes the protocol columns for the life of the
// page; Actualiser refreshes their contents but not their number.
void TFrameASDelegationAuthentification::CreerColonnesAffectations() {
  TOvSkinListe* liste = FListeAffectations;
  liste->SetVelmoOptions(AvecModification | SansSelection);
  liste->SetAvecBoutonExportCSV(false);
  liste->SupprimerColonnes();
  liste->SetFixedRows(kLignesTitreAffectations);
  TInfoColonneModeLoginEspace::CreateLog(this, TitreColonneModes());
  // The protocols come straight from the manager because the model has not been read yet at this
  // point. Without a manager the grid keeps only the mode column and the one for no delegation.
  if (FGestion) {
    for (const TypeDelegationAuthentification protocole : ProtocolesAffiches(EtatDelegations(*FGestion))) {
      TInfoColonneDelegation::CreateDlg(this, NomProtocole(protocole), protocole);
      // Columns are tied to the super-column by name, so this must use the same text as the
      // creation just above. The shared number is what lets their headings merge on title row 0.
      liste->Colonnes().SetSurColonne(NomProtocole(protocole), kSurColonneDelegations, 0);
    }
  }
  TInfoColonneDelegation::CreateDlg(this, SColonneAucune.Charger(), daAucune);
  liste->Colonnes().SetSurColonne(SColonneAucune.Charger(), kSurColonneDelegations, 0);
  liste->Colonnes().SetLibelleSurColonne(kSurColonneDelegations, SDelegationDAuthentification.Charger());
  new TColonneQuiRemplit(liste, TitreColonneModes());
  liste->SetNombreLignes(static_cast<int32_t>(FModele.LignesAffectation().size()));
  // Tall enough for every row and the titles, with the frame and the bar below.
  int32_t hauteur = 0;
  const TVueGrille grille = liste->Vue();
  // The extra 1 per row allows for the line between rows. Two titles and three modes at 20 pixels
  // give 5 × 21 = 105.
  for (int32_t row = 0; row < grille.RowCount(); ++row) hauteur += grille.GetRowHeights(row) + 1;
  // The difference between the list and its inner grid is what the frame and bar take: a list 60
  // high around a grid of 40 adds 20, giving 125 in the example. The maximum keeps a grid taller
  // than its list from shrinking the result.
  liste->setFixedHeight(hauteur + std::max(0, liste->height() - grille.Widget()->height()));
  liste->SurRequeteModification = [this](QObject*, const TListCoord& cellule) {
    CliquerAffectation(cellule.X, cellule.Y);
    return false;
  };
}

// Finds the settings button of a row by the article number written as text, the same key
// CreerBoutonsParametres gives it. Rows not marked as having a button return null, which the
// painting code takes to mean that the text may use the whole cell.
TDrawButton* TFrameASDelegationAuthentification::BoutonParametres(uint32_t numero) const {
  const TypeAffParametreDelegation* ligne = FModele.Table()->ArticleEnPlace(numero);
  if (!ligne || !ligne->FBtnParam) return nullptr;
  return ControlesDessinesDe(*FListeParametresDelegations->Liste()).TrouverBouton(QString::number(numero));
}

// Must run before the model is read again: it finds the buttons through the current rows and their
// numbers, and after a new read those could no longer match, leaving old buttons behind.
void TFrameASDelegationAuthentification::SupprimerBoutonsParametres() {
  for (auto e = FModele.Table()->GetEnumerateur(); e.MoveNext();)
    if (TDrawButton* bouton = BoutonParametres(e.Numero()))
      FListeParametresDelegations->GestionControlesDessines().SupprimerDrawControl(bouton);
}

void TFrameASDelegationAuthentification::CreerBoutonsParametres() {
  for (auto e = FModele.Table()->GetEnumerateur(); e.MoveNext();) {
    const TypeGestionParametreDelegationAuth* entree = FModele.Entree(e.Numero());
    // Skips rows that have no parameter set and sets not marked for a button.
    if (!entree || !e.Article()->FContenu.FBtnParam) continue;
    // Its settings button, after the click: the settings' refresh rebuilds the rows and their buttons.
    const TGUID id = entree->IdParametres;
    // The callback keeps the set's identifier and not its row number, since a refresh between the
    // click and the timer may renumber the rows.
    FListeParametresDelegations->GestionControlesDessines().CreerBoutonGlyphe(
        QString::number(e.Numero()), kGlypheParametres, SConfigurerProtocole.Charger(),
        [this, id](TDrawControl*) {
          QTimer::singleShot(0, this, [this, id] {
            // Finds the set's current number from its identifier. Zero means the set has gone
            // since the click, and nothing opens.
            if (const uint32_t n = FModele.NumeroDeParametres(id)) ConfigurerParametres(n);
          });
        },
        0, 0, TypeZoneControle::Cellule);
  }
}

// Brings the page in line with the manager; the observer and the successful actions both end up
// here. Old buttons go before the model is re-read and new ones are made after it, because they
// are keyed by row number. Pointers obtained from FModele.Entree must not be kept across this
// call.
void TFrameASDelegationAuthentification::Actualiser() {
  if (!FInitialise || !FGestion) return;
  const bool publie = EstPublie();
  SupprimerBoutonsParametres();
  FModele.Lire(EtatDelegations(*FGestion));
  CreerBoutonsParametres();
  FListeParametresDelegations->SetNombreLignes(FModele.Table()->NombreLignes());
  FListeParametresDelegations->Invalidate();
  // The model decides from the published state and what it has just read, so this has to come
  // after Lire.
  const TypeEtatBoutonsDelegation boutons = FModele.EtatBoutons(publie);
  FBtnGestionCertificat->setEnabled(boutons.Certificat);
  FBtnImporterCertificat->setEnabled(boutons.Certificat);
  FListeAffectations->setEnabled(boutons.Grille);
  FListeAffectations->Invalidate();
  AfficherSujetCertificat(FGestion->Certificat());
}

void TFrameASDelegationAuthentification::AfficherSujetCertificat(ICertificat* certificat) {
  // A null certificate empties the field, so a subject shown earlier doesn't linger once the
  // certificate is removed.
  FEditObjetCertificat->SetText(certificat ? certificat->NomSujet(CERT_X500_NAME_STR) : QString());
}

// Guards the commands that change parameter sets and tells the user why they are refused.
// CliquerAffectation tests EstPublie directly instead, and so refuses without a message.
bool TFrameASDelegationAuthentification::VerifierNonPublie() {
  if (!EstPublie()) return true;
  AfficherMessage(SCommandeIndisponibleServeurPublie.Charger());
  return false;
}

// Runs the settings form modally and returns true only if the user accepted and the page still
// exists. Callers rely on the second part: they use FGestion right after a true result without
// testing the page again.
bool TFrameASDelegationAuthentification::OuvrirParametres(IFournisseurInformationDelegation* fournisseur,
                                                          const QString& titre) {
  std::unique_ptr<QObject> fiche(fournisseur->CreerFrameParametres());
  if (!fiche) return false;
  // The form arrives as a QObject so that it can be deleted through the smart pointer, but is
  // driven through this interface. A form that doesn't implement it is destroyed and counts as a
  // cancellation.
  auto* parametres = dynamic_cast<IFrameASParametresDelegation*>(fiche.get());
  if (!parametres) return false;
  // The modal form runs its own event loop, during which the page itself may be deleted; the
  // QPointer then becomes null.
  QPointer<TFrameASDelegationAuthentification> garde(this);
  parametres->Initialiser(EstPublie(), titre, FGestion->Certificat());
  // The page is tested after Executer returns, since its result says nothing about whether the
  // page survived.
  if (!parametres->Executer() || !garde) return false;
  if (parametres->CertificatAReinitialiser()) {
    // Removing the certificate can also set off notifications, so the page is tested once more
    // before its field is cleared.
    FGestion->AffecterCertificat(nullptr);
    if (!garde) return false;
    FEditObjetCertificat->SetText(QString());
  }
  return true;
}

// Creates a parameter set for the protocol of the given row. The new provider belongs to this call
// until the form is accepted; on cancellation it is simply released and the manager has recorded
// no set.
void TFrameASDelegationAuthentification::DefinirParametres(uint32_t numeroProtocole) {
  if (!VerifierNonPublie()) return;
  const std::optional<TypeDelegationAuthentification> protocole = FModele.ProtocoleDeLigne(numeroProtocole);
  if (!protocole) return;
  IPtr<IFournisseurInformationDelegation> fournisseur = FGestion->NouveauFournisseur(*protocole);
  if (!fournisseur) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  if (!OuvrirParametres(fournisseur.get(), TitreParametresDelegation(*protocole))) return;
  // Registered only after acceptance, so the manager receives a provider the form has already
  // filled.
  FGestion->CreerParametres(fournisseur.get());
  if (garde) Actualiser();
}

// Opens an existing set for editing. Unlike creation and deletion it isn't blocked while the
// server is published: the form opens and is told of that state through its Initialiser.
void TFrameASDelegationAuthentification::ConfigurerParametres(uint32_t numero) {
  const TypeGestionParametreDelegationAuth* entree = FModele.Entree(numero);
  if (!entree || !entree->FournisseurInformation) return;
  // The provider outlives the re-read that replaces the manager's rows.
  IPtr<IFournisseurInformationDelegation> fournisseur = entree->FournisseurInformation;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  // The title is computed from the entry before the form opens. Afterwards the entry may have been
  // replaced by a refresh, so only the retained provider is used.
  if (!OuvrirParametres(fournisseur.get(), TitreParametresDelegation(entree->Protocole))) return;
  FGestion->ModifierParametres(fournisseur.get());
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::SupprimerSelection() {
  if (FListeParametresDelegations->NombreLignesSelectionnees() == 0) return;
  if (!VerifierNonPublie()) return;
  // Only the first selected line is handled. Selected lines are counted with the title row, hence
  // the minus 1 to reach the model's numbering.
  const uint32_t numero = FModele.NumeroDeLigne(FListeParametresDelegations->GetLigneSelectionnee(1) - 1);
  const TypeGestionParametreDelegationAuth* entree = FModele.Entree(numero);
  if (!entree) return;
  // Both values are copied before the question is shown, because a refresh while the dialog is
  // open can replace the entry they come from.
  const TypeDelegationAuthentification protocole = entree->Protocole;
  const TGUID id = entree->IdParametres;
  const QString question =
      QuestionSuppressionDelegation(FPrefixeExplication, FModele.Table()->LireArticle(numero).FNom);
  // Any answer other than yes, including closing the dialog, leaves the set in place.
  if (DemanderConfirmation(question, QString()) != kResultatOui) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  FGestion->SupprimerConfiguration(protocole, id);
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::BasculerActif(uint32_t numero) {
  if (!VerifierNonPublie()) return;
  const TypeGestionParametreDelegationAuth* entree = FModele.Entree(numero);
  if (!entree) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  // The new state is the opposite of the one last read into the model; the display changes only
  // when Actualiser reads the manager back.
  FGestion->AffecterActif(entree->Protocole, entree->IdParametres, !entree->Actif);
  if (garde) Actualiser();
}

// Turns a click in the assignment grid into a saved choice. The model takes the choice first, and
// its complete assignments are then sent to the manager, not just the line that changed.
void TFrameASDelegationAuthentification::CliquerAffectation(int32_t col, int32_t row) {
  // Column 0 holds the mode names and a negative column is no cell, so neither can choose a
  // protocol.
  if (col <= 0 || EstPublie()) return;
  const auto* colonne = dynamic_cast<TInfoColonneDelegation*>(FListeAffectations->Vue().GetColonneAffichee(col));
  if (!colonne || !FModele.ChoisirAffectation(row - kLignesTitreAffectations, colonne->Protocole())) return;
  // Called once the model holds the new choice and before the manager receives it, so anything
  // done here precedes the save.
  AvantEnregistrementAffectations();
  const TypeAffectationsDelegation affectations = FModele.Affectations();
  QPointer<TFrameASDelegationAuthentification> garde(this);
  FGestion->AffecterModesDeLoginOuEspaces(affectations.Modes, affectations.Espaces);
  if (garde) Actualiser();
}

// Lets the user pick a certificate and assigns it only if every check passes. The checks report a
// refusal by throwing, which skips the assignment and leaves the previous certificate and its
// displayed subject unchanged.
void TFrameASDelegationAuthentification::ChoisirCertificat() {
  QPointer<TFrameASDelegationAuthentification> garde(this);
  try {
    IPtr<ICertificat> certificat = ChoixCertificat(window());
    // Covers both a cancelled choice and a page destroyed while the dialog was open; the model is
    // read below, so the page must still exist.
    if (!certificat || !garde) return;
    VerifierCertificatServeurTLS(certificat.get());
    // A value means that a delegation refuses the certificate, and its text completes the error
    // message; no value means that none objects.
    if (const std::optional<QString> refus = DelegationRefusantCertificat(FModele.Etat(), certificat.get()))
      throw Exception(SCertificatNeCorrespondPasUrlService, {*refus});
    // The key is opened to the data servers' group once the certificate is accepted.
    try {
      // Has its own handler because failing to change the key's rights must not prevent the
      // certificate from being assigned.
      certificat->ModifierDroitsClePrivee(QString::fromUtf16(kSddlClePriveeDelegation));
    } catch (const Exception&) {
      // The key keeps its rights.
    }
    FGestion->AffecterCertificat(certificat.get());
    // Shows the subject from the local reference, so it doesn't depend on the manager having sent
    // a refresh.
    if (garde) AfficherSujetCertificat(certificat.get());
  } catch (const Exception& e) {
    if (garde) AfficherInformation(e.Message(), QString());
  }
}

// Imports a certificate in one of two ways: an administrator gets the assistant in this process,
// while another user has a separate elevated process started for the task. Neither path assigns
// the imported certificate; that remains the job of ChoisirCertificat.
void TFrameASDelegationAuthentification::ImporterCertificat() {
  if (!EstAdministrateur()) {
    // The elevation program is what gets launched, so the program to run with higher rights comes
    // first in its arguments, followed by the switch that asks for the import.
    const QStringList arguments{ProgrammeEleve(), QString::fromUtf16(kArgumentImportCertificat)};
    const QString programme = QString::fromUtf16(kProgrammeElevation);
    try {
      // An installed launcher takes precedence over the built-in one; both receive the same
      // program, arguments and wait object.
      if (LanceurImport())
        LanceurImport()(programme, arguments, FAttente.get());
      else
        LancerImportParPkexec(programme, arguments, FAttente.get());
    } catch (const EAbort&) {
      // The wait was interrupted: the import goes on by itself.
    } catch (const Exception& e) {
      AfficherInformation(e.Message(), QString());
    }
    return;
  }
  try {
    IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, true);
    AssistantImportCertificat(window(), SImportDeCertificats.Charger(), magasin.get(), true);
  } catch (const Exception& e) {
    AfficherInformation(e.Message(), QString());
  }
}

void TFrameASDelegationAuthentification::AfficherAide() {
  if (FAide) FAide->AfficherAide(QString::fromUtf16(kAncreAideCertificat));
}

// ---- The product family's page

namespace {

// Converts each kind to its ordinal in the same order and without removing duplicates; an empty
// list stays empty.
std::vector<TypeOrdinalEspace> OrdinauxEspaces(const std::vector<TypeGenreEspace>& genres) {
  std::vector<TypeOrdinalEspace> ordinaux;
  for (const TypeGenreEspace genre : genres) ordinaux.push_back(static_cast<TypeOrdinalEspace>(genre));
  return ordinaux;
}

}  // namespace

TFrameDelegationAuthentificationKel::TFrameDelegationAuthentificationKel(
    QWidget* owner, TGestionServeurAdministre* entite, IAttente* attente, IMonsieurFiche* aide,
    IGestionCacheImages* fournisseurImages, const std::vector<TypeModeDeLogin>& modesDeLogin,
    const std::vector<TypeGenreEspace>& espaces, const QString& prefixeExplication, const QString& explication)
    : TFrameASDelegationAuthentification(owner, entite, attente, aide, fournisseurImages, modesDeLogin,
                                         OrdinauxEspaces(espaces), prefixeExplication, explication),
      FPublication(entite->GetObjet<TGestionASPublicationServeurTremline>()) {}

// A server without a publication object counts as not published, which leaves the editing commands
// available.
bool TFrameDelegationAuthentificationKel::EstPublie() { return FPublication && FPublication->Actif(); }

QString TFrameDelegationAuthentificationKel::NomModeDeLogin(TypeModeDeLogin mode) {
  switch (mode) {
    case TypeModeDeLogin::ML_ModeAdministratif: return SModeAdministratifDelegation.Charger();
    case TypeModeDeLogin::ML_ModeEnseignant: return SModeEnseignantDelegation.Charger();
    case TypeModeDeLogin::ML_VieScolaire: return SModeVieScolaireDelegation.Charger();
    // Initialiser asks for the name of each configured mode, so a mode outside these three
    // interrupts the page's setup. Adding a mode to the page's parameters therefore requires a
    // case here.
    default: throw Exception(SModeLoginInconnu);
  }
}

// The factory below gives the page an empty list of spaces, so no line built through it uses this
// empty name.
QString TFrameDelegationAuthentificationKel::NomEspace(TypeOrdinalEspace) { return QString(); }

// ---- The factory

TInstanciateurFrameASDelegationAuthentificationTremline::TInstanciateurFrameASDelegationAuthentificationTremline(
    const TypeParametresPageDelegation& parametres, const QString& prefixeExplication)
    : TInstanciateurFrameAS(parametres.Modele),
      FParametres(parametres),
      FPrefixeExplication(prefixeExplication),
      FAttente(parametres.Attente),
      FMonsieurFiche(parametres.MonsieurFiche),
      FCacheImages(parametres.CacheImages) {}

QWidget* TInstanciateurFrameASDelegationAuthentificationTremline::CreerFrame(QWidget* proprietaire) {
  auto* modele = EntiteEn<TGestionServeurAdministre>();
  // The page takes bare pointers to the wait, help and image-cache objects that this factory
  // holds. The spaces are passed as an empty list, so the assignment grid contains login modes
  // only.
  return TOvSkinFrame::Construire<TFrameDelegationAuthentificationKel>(
      proprietaire, modele, FAttente.get(), FMonsieurFiche.get(), FCacheImages.get(), FParametres.ModesLogin,
      std::vector<TypeGenreEspace>{}, FPrefixeExplication, FParametres.Explication);
}

namespace {

enum class GenreProduit { Velmo, Brelcam, Autre };

// Groups products by the help they share: both Brelcam products map to one kind, and an unlisted
// product falls into Autre, which has no anchor of its own.
GenreProduit GenreDe(TypeProduitOrvane produit) {
  switch (produit) {
    case TypeProduitOrvane::POV_VELMO: return GenreProduit::Velmo;
    case TypeProduitOrvane::POV_BRELCAM:
    case TypeProduitOrvane::POV_BRELCAMPRIM: return GenreProduit::Brelcam;
    default: return GenreProduit::Autre;
  }
}

// The anchor of a product: its own, the Brelcam one, or none.
QString Ancre(GenreProduit genre, const char16_t* velmo, const char16_t* brelcam) {
  switch (genre) {
    case GenreProduit::Velmo: return QString::fromUtf16(velmo);
    case GenreProduit::Brelcam: return QString::fromUtf16(brelcam);
    case GenreProduit::Autre: break;
  }
  // Reached for Autre; the empty string stands for the absence of an anchor.
  return QString();
}

// Tolerates a missing model or missing application information. The unassigned product it then
// returns becomes Autre in GenreDe, so product-specific anchors come out empty and the shared ones
// remain.
TypeProduitOrvane ProduitDe(TGestionServeurAdministre* modele) {
  IInformationApplication* information = modele ? modele->InformationApplication() : nullptr;
  return information ? information->Produit() : TypeProduitOrvane::POV_NONASSIGNE;
}

}  // namespace

// The first and third anchors depend on the product, the second and fourth do not. For
// POV_BRELCAMPRIM the first is MFicheAuthentificationServeurSamlBRL; for an unlisted product it is
// empty. The values fill the structure by position, so their order must follow its fields.
TypeTableauContexteAideSaml AncresAideSaml(TypeProduitOrvane produit) {
  const GenreProduit g = GenreDe(produit);
  return {Ancre(g, u"MFicheAuthentificationServeurSamlVelmo", u"MFicheAuthentificationServeurSamlBRL"),
          u"MFicheUrlServeurSaml"_qs, Ancre(g, u"MFicheUrlPubliqueSamlVelmo", u"MFicheUrlPubliqueSamlBRL"),
          u"MFicheTelechargerMetadataSaml"_qs};
}

// Follows the same positional pattern as the SAML anchors: product-specific in first and third
// place, shared in second and fourth.
TypeTableauContexteAideWsFed AncresAideWsFed(TypeProduitOrvane produit) {
  const GenreProduit g = GenreDe(produit);
  return {Ancre(g, u"MFicheAuthentificationServeurAdfsVelmo", u"MFicheAuthentificationServeurAdfsBRL"),
          u"MFicheUrlServeurAdfs"_qs, Ancre(g, u"MFicheUrlPubliqueAdfsVelmo", u"MFicheUrlPubliqueAdfsBRL"),
          u"MFicheTelechargerMetadataAdfs"_qs};
}

const std::vector<TypeProfilUtilisateurCas>& ProfilsGroupesWsFed() {
  using enum TypeProfilUtilisateurCas;
  // Static because callers receive a reference, which has to stay valid after the function
  // returns.
  static const std::vector<TypeProfilUtilisateurCas> profils = {
      pucProfesseurs, pucEleves, pucParents, pucMaitresDeStage, pucInspecteurs, pucPersonnelsAdministratifs};
  return profils;
}

// Walks the same list as ProfilsGroupesWsFed, so label i describes profile i. The WS-Fed form
// receives the two lists separately; building the labels from another order would attach them to
// the wrong groups.
QStringList LibellesProfilsGroupesWsFed() {
  QStringList libelles;
  for (const TypeProfilUtilisateurCas profil : ProfilsGroupesWsFed()) libelles << LibelleProfilUtilisateurCas(profil);
  return libelles;
}

// ---- Settings-form providers

QObject* TFournisseurFrameParametresDelegationSamlKel::CreerFrame(IFournisseurInformationDelegation* fournisseur) {
  // The anchors are worked out each time a form is created, from the product the model reports at
  // that moment.
  return new TFrameParametresClientSaml(Modele(), MonsieurFiche(), fournisseur, AncresAideSaml(ProduitDe(Modele())));
}

QObject* TFournisseurFrameParametresDelegationWsFedKel::CreerFrame(IFournisseurInformationDelegation* fournisseur) {
  return new TFrameParametresClientWsFed(Modele(), MonsieurFiche(), fournisseur, ProfilsGroupesWsFed(),
                                         LibellesProfilsGroupesWsFed(), AncresAideWsFed(ProduitDe(Modele())));
}

// CAS supplies its form through CreerFrameConfiguration where the other two protocols use
// CreerFrame, and it passes no help anchors.
QObject* TFournisseurFrameParametresDelegationCasKel::CreerFrameConfiguration(
    IFournisseurInformationDelegation* fournisseur) {
  return new TFrameParametresClientCasKel(Modele(), MonsieurFiche(), fournisseur);
}

namespace {

// Gives the concrete providers one common creation signature returning the base type, so each
// instantiation can be registered as a plain function for its protocol.
template <class TFournisseur>
IPtr<TFournisseurFrameParametresDelegation> CreationFournisseurFrame(TGestionServeurAdministre* modele,
                                                                     IMonsieurFiche* aide) {
  return IPtr<TFournisseurFrameParametresDelegation>(Creer<TFournisseur>(modele, aide));
}

}  // namespace

// Connects the delegation code to its screens by registering creation functions, so that code can
// open forms without knowing their classes. It has to run before a delegation page or settings
// form is requested.
void InstallerEcransDelegationAuthentification() {
  InstallerDelegationAuthentification();
  InstallerCreationFicheConfigurationCas([](TFournisseurInformationsCas*, QObject* parent, bool lectureSeule) {
    // The cast yields null when the parent is not a widget, in which case the dialog is created
    // without a parent.
    auto* fiche = new TFicheAS_ConfigClientCas(qobject_cast<QWidget*>(parent));
    fiche->SetLectureSeule(lectureSeule);
    return fiche;
  });
  InstallerCreationFrameCasKelSimple([](QObject* fiche, QObject*, const QString& produit, bool lectureSeule) {
    // The form arrives as a plain QObject; one of another type is left untouched, with no frame
    // added.
    auto* dialogue = dynamic_cast<TFicheAS_ConfigClientCas*>(fiche);
    if (!dialogue) return;
    // The dialog is the frame's owner as well as the place where it is shown, so the frame doesn't
    // outlive it.
    dialogue->SetFrame(TOvSkinFrame::Construire<TFrameASConfigClientCasKelSimple>(dialogue, produit, lectureSeule));
  });
  // The three registrations tie each protocol to its own provider; a further protocol would need
  // its own line here to have a settings form.
  InstallerCreationFournisseurFrameParametres(daCAS,
                                              CreationFournisseurFrame<TFournisseurFrameParametresDelegationCasKel>);
  InstallerCreationFournisseurFrameParametres(daWsFed,
                                              CreationFournisseurFrame<TFournisseurFrameParametresDelegationWsFedKel>);
  InstallerCreationFournisseurFrameParametres(daSAML,
                                              CreationFournisseurFrame<TFournisseurFrameParametresDelegationSamlKel>);
  InstallerCreationInstanciateurPageDelegation([](const TypeParametresPageDelegation& parametres) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(parametres));
  });
}

}  // namespace orvane
