#include "delegation/ecrans/page_delegation_authentification.h"

#include "application/config_systeme/lancement_config_admin_windows.h"
#include "application/messages/message_simple.h"
#include "application/messages/monsieur_fiche.h"
#include "application/skin/gestion_cache_images.h"
#include "delegation/parametres_delegation_authentification.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/crypto/magasin_certificats.h"
#include "foundation/ecrans/dialogues_certificats.h"
#include "foundation/network/verification_certificat_serveur.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/informations_systeme.h"
#include "foundation/systeme/processus.h"
#include "pages/ecrans/frame_utilisateur_connecte.h"
#include "pages/gestion_publication_serveur.h"
#include "sessions/vocabulaire_sessions.h"
#include "ui/controls/controles_skin.h"
#include "ui/controls/group_box.h"
#include "ui/forms/fiches/fiche.h"
#include "ui/lists/orvane_liste.h"
#include "ui/lists/skin_liste.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace orvane {

namespace {

using enum TypeDelegationAuthentification;

constexpr char16_t kCocheVerte[] = u"CocheVerte";
constexpr int32_t kLargeurActif = 50;
constexpr int32_t kLargeurNomDelegation = 350;
constexpr int32_t kLargeurModeLogin = 200;
constexpr int32_t kLargeurDelegation = 100;
constexpr int32_t kHauteurGrpCertificat = 94;
constexpr int32_t kLargeurBtnGestionCertificat = 125;
constexpr int32_t kLargeurBtnImporterCertificat = 127;
constexpr char16_t kGlypheAide = 0xF128;
// The assignment grid's title rows: the merged title, then each column's.
constexpr int32_t kLignesTitreAffectations = 2;

QString NomLigneProtocole(TypeDelegationAuthentification protocole) {
  return Format(SProtocoleDelegation, {NomProtocole(protocole)});
}

TLanceurImportCertificatEleve& LanceurImport() {
  static TLanceurImportCertificatEleve lanceur;
  return lanceur;
}

void LancerImportParPkexec(const QString& programme, const QStringList& arguments, IAttente* attente) {
  uint32_t code = 0;
  LancerProcessusEtAttendre(programme, arguments, QString(), u"open"_qs, true, kAffichageNormal, true, nullptr, code,
                            attente, 0);
}

TypeCelluleLigne CelluleTexte(const QString& texte) {
  return TypeCelluleLigne{TypeInfosCell::CreateStd(texte, kAlignementGauche, QString()), false};
}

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
  return std::exchange(LanceurImport(), std::move(lanceur));
}

// ---- TTableAffParametreDelegation

void TTableAffParametreDelegation::Vider() {
  FLignes.clear();
  FVisibles.clear();
}

uint32_t TTableAffParametreDelegation::Ajouter(const TypeAffParametreDelegation& ligne) {
  FLignes.push_back(ligne);
  return NombreArticles();
}

bool TTableAffParametreDelegation::InfoCumul(uint32_t numero, int32_t& niveau, int32_t& niveaux, bool& deploye) const {
  const TypeAffParametreDelegation& ligne = Article(numero);
  if (ligne.FNumeroPere != 0) return false;
  niveau = 1;
  niveaux = 2;
  deploye = ligne.FEstDeploye;
  return true;
}

void TTableAffParametreDelegation::Deployer(uint32_t numero, bool deploye) {
  Article(numero).FEstDeploye = deploye;
  Actualiser();
}

void TTableAffParametreDelegation::DeployerTout(bool deploye) {
  for (TypeAffParametreDelegation& ligne : FLignes)
    if (ligne.FNumeroPere == 0) ligne.FEstDeploye = deploye;
  Actualiser();
}

bool TTableAffParametreDelegation::ToutDeploye() const {
  return std::ranges::all_of(FLignes, [](const auto& l) { return l.FNumeroPere != 0 || l.FEstDeploye; });
}

void TTableAffParametreDelegation::Actualiser() {
  for (TypeAffParametreDelegation& ligne : FLignes)
    ligne.FVisible = ligne.FNumeroPere == 0 || Article(ligne.FNumeroPere).FEstDeploye;
  // Roots by sort key, each followed by its visible children by name.
  std::vector<uint32_t> racines;
  for (uint32_t n = 1; n <= NombreArticles(); ++n)
    if (Article(n).FNumeroPere == 0) racines.push_back(n);
  std::ranges::stable_sort(racines, {}, [&](uint32_t n) { return Article(n).FChampTri; });
  FVisibles.clear();
  for (const uint32_t racine : racines) {
    FVisibles.push_back(racine);
    std::vector<uint32_t> enfants;
    for (uint32_t n = 1; n <= NombreArticles(); ++n)
      if (Article(n).FNumeroPere == racine && Article(n).FVisible) enfants.push_back(n);
    std::ranges::stable_sort(enfants, [&](uint32_t a, uint32_t b) {
      return QString::localeAwareCompare(Article(a).FNom, Article(b).FNom) < 0;
    });
    FVisibles.insert(FVisibles.end(), enfants.begin(), enfants.end());
  }
}

// ---- Columns

TInfoColonneParametreDelegation* TInfoColonneParametreDelegation::CreatePrm(TFrameASDelegationAuthentification* frame,
                                                                            TTableAffParametreDelegation* table,
                                                                            const QString& nom, int32_t largeur) {
  return CreateTitre<TInfoColonneParametreDelegation>(frame->ListeParametresDelegations(), nullptr, nom, nom, nom,
                                                      largeur, QString(), true, nullptr, frame, table);
}

TypeCelluleLigne TInfoColonneParametreDelegation::CelluleLigne(int32_t ligne) {
  const uint32_t numero = FFrame->NumeroDeLigne(ligne);
  if (numero == 0) return CelluleTexte(QString());
  const TypeAffParametreDelegation& article = FTableAffParametreDelegation->Article(numero);
  const bool colonneActif = Nom == SColonneActif.Charger();
  if (article.FNumeroPere == 0) {
    // Across the line, from the first column.
    TypeCelluleLigne cellule = CelluleTexte(colonneActif ? article.FNom : QString());
    cellule.Etendue = colonneActif;
    return cellule;
  }
  const QList<TypeGestionParametreDelegationAuth>& parametres = FFrame->Gestion()->Parametres();
  if (article.FIndice < 0 || article.FIndice >= parametres.size()) return CelluleTexte(QString());
  const TypeGestionParametreDelegationAuth& entree = parametres[article.FIndice];
  return colonneActif ? CelluleCoche(entree.Actif) : CelluleTexte(entree.Nom);
}

TInfoColonneModeLoginEspace* TInfoColonneModeLoginEspace::CreateLog(TFrameASDelegationAuthentification* frame,
                                                                    const QString& nom) {
  return CreateTitre<TInfoColonneModeLoginEspace>(frame->ListeAffectations(), nullptr, nom, nom, nom, kLargeurModeLogin,
                                                  QString(), true, nullptr, frame);
}

TypeCelluleLigne TInfoColonneModeLoginEspace::CelluleLigne(int32_t ligne) {
  const auto& lignes = FFrame->LignesAffectation();
  if (ligne < 0 || ligne >= static_cast<int32_t>(lignes.size())) return CelluleTexte(QString());
  return CelluleTexte(lignes[static_cast<size_t>(ligne)].NomEspace);
}

TInfoColonneDelegation* TInfoColonneDelegation::CreateDlg(TFrameASDelegationAuthentification* frame, const QString& nom,
                                                          TypeDelegationAuthentification protocole) {
  return CreateTitre<TInfoColonneDelegation>(frame->ListeAffectations(), nullptr, nom, nom, nom, kLargeurDelegation,
                                             QString(), true, nullptr, frame, protocole);
}

TypeCelluleLigne TInfoColonneDelegation::CelluleLigne(int32_t ligne) {
  const auto& lignes = FFrame->LignesAffectation();
  if (ligne < 0 || ligne >= static_cast<int32_t>(lignes.size())) return CelluleTexte(QString());
  return CelluleCoche(lignes[static_cast<size_t>(ligne)].TypeDelegation == FProtocole);
}

void TInfoColonneDelegation::DessinerCellule(int32_t col, int32_t row, const QRect& rectangle,
                                             TListVelmoDrawState etat) {
  if (!FFrame->CelluleUtilisable(Liste()->LigneDeRow(row) - 1, FProtocole)) etat |= gdNotEditable;
  TOvInfoColonneLigne::DessinerCellule(col, row, rectangle, etat);
}

QString TInfoColonneDelegation::TitreLigne(int32_t row) const {
  return row == 0 ? SDelegationDAuthentification.Charger() : TitreLong;
}

void TInfoColonneDelegation::DessinerCelluleTitre(int32_t, int32_t row, const QRect& rectangle, TListVelmoDrawState) {
  const QString titre = TitreLigne(row);
  Liste()->DessinerTitreTexte(rectangle, titre, titre);
}

// ---- The page

TFrameASDelegationAuthentification::TFrameASDelegationAuthentification(
    QWidget* AOwner, TGestionServeurAdministre* AEntite, IAttente* AAttente, IMonsieurFiche* AAide,
    IGestionCacheImages* AFournisseurImages, const std::vector<TypeModeDeLogin>& AModesDeLogin,
    const std::vector<TypeOrdinalEspace>& AEspaces, const QString& APrefixeExplication, const QString& AExplication)
    : TOvSkinFrame(AOwner),
      FEntite(AEntite),
      FGestion(AEntite->GetObjet<TGestionASDelegationsAuthentification>()),
      FAttente(AAttente),
      FAide(AAide),
      FFournisseurImages(AFournisseurImages),
      FModesDeLogin(AModesDeLogin),
      FEspaces(AEspaces),
      FPrefixeExplication(APrefixeExplication),
      FTableAffParametreDelegation(nullptr) {
  setObjectName(u"FrameASDelegationAuthentification"_qs);
  auto* disposition = new QVBoxLayout(this);

  FGrpDelegations = new TOvGroupBox(this);
  FGrpDelegations->setObjectName(u"grpDelegations"_qs);
  auto* dispositionDelegations = new QVBoxLayout(FGrpDelegations);
  FLabelExplication = new TOvLabel(FGrpDelegations);
  FLabelExplication->setObjectName(u"LabelExplication"_qs);
  FLabelExplication->setWordWrap(true);
  FLabelExplication->SetCaption(APrefixeExplication.isEmpty() ? AExplication
                                                              : APrefixeExplication + u"\r\n"_qs + AExplication);
  FListeParametresDelegations = new TOvSkinListe(FGrpDelegations);
  FListeParametresDelegations->setObjectName(u"ListeParametresDelegations"_qs);
  FLabelModeLoginEspaces = new TOvLabel(FGrpDelegations);
  FLabelModeLoginEspaces->setObjectName(u"LabelModeLoginEspaces"_qs);
  FListeAffectations = new TOvSkinListe(FGrpDelegations);
  FListeAffectations->setObjectName(u"ListeAffectations"_qs);
  dispositionDelegations->addWidget(FLabelExplication);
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
  FBtnAideCertificat->SetCaption(QString(QChar(kGlypheAide)));
  FLabelObjetCertificat = new TOvLabel(FPnlObjetCertificat);
  FLabelObjetCertificat->setObjectName(u"LabelObjetCertificat"_qs);
  FEditObjetCertificat = new TOvPanelEdit(FPnlObjetCertificat);
  FEditObjetCertificat->setObjectName(u"EditObjetCertificat"_qs);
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

  ChoixCertificat = [](QWidget* proprietaire) {
    IPtr<IMagasinCertificats> magasin = OuvrirMagasinCertificats(u"MY"_qs, true);
    return DialogueChoixCertificat(magasin.get(), proprietaire);
  };
  EstAdministrateur = [] { return EstMembreAdministrateurs(); };

  connect(FBtnGestionCertificat, &QPushButton::clicked, this, [this] { ChoisirCertificat(); });
  connect(FBtnImporterCertificat, &QPushButton::clicked, this, [this] { ImporterCertificat(); });
  connect(FBtnAideCertificat, &QPushButton::clicked, this, [this] { AfficherAide(); });
}

TFrameASDelegationAuthentification::~TFrameASDelegationAuthentification() {
  if (FObservateur) {
    FObservateur->Oublier();
    FEntite->DesabonnerActualisation(FObservateur.get(), false);
  }
  delete FTableAffParametreDelegation;
}

void TFrameASDelegationAuthentification::Initialiser() {
  if (FInitialise) return;
  FInitialise = true;
  InitialiserLibelles();

  FObservateur = Creer<TObservateurActualisation>([this] { Actualiser(); });
  FEntite->AbonnerActualisation(FObservateur.get(), false);

  for (const TypeModeDeLogin mode : FModesDeLogin) {
    TypeAffDelegationParEspace ligne;
    ligne.NomEspace = NomModeDeLogin(mode);
    ligne.ModeDeLogin = mode;
    FLignesAffectation.push_back(ligne);
  }
  for (const TypeOrdinalEspace espace : FEspaces) {
    TypeAffDelegationParEspace ligne;
    ligne.NomEspace = NomEspace(espace);
    ligne.EstUnEspace = true;
    ligne.Espace = espace;
    FLignesAffectation.push_back(ligne);
  }

  if (!FEntite->Local()) FPnlConteneurBoutonCertificat->hide();
  FImportEleve = !EstAdministrateur();
  if (FImportEleve) FBtnImporterCertificat->setIcon(style()->standardIcon(QStyle::SP_VistaShield));

  FTableAffParametreDelegation = new TTableAffParametreDelegation(this);
  TOvSkinListe* liste = FListeParametresDelegations;
  liste->SetVelmoOptions(AvecSuppression | AvecModification);
  liste->SetAvecBoutonPoubelle(true);
  liste->SetAvecBoutonExportCSV(false);
  liste->Liste()->SupprimerColonnes();
  liste->SetFixedRows(1);
  TInfoColonneParametreDelegation::CreatePrm(this, FTableAffParametreDelegation, SColonneActif.Charger(),
                                             kLargeurActif);
  TInfoColonneParametreDelegation::CreatePrm(this, FTableAffParametreDelegation, SColonneNomDelegation.Charger(),
                                             kLargeurNomDelegation);
  liste->SurSuppression = [this](QObject*) { SupprimerSelection(); };
  liste->OnBoutonPoubelleClick = [this](QObject*) { SupprimerSelection(); };
  // A set's name opens its settings.
  liste->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString& nomCol, int32_t&) {
    const uint32_t numero = NumeroDeLigne(ligne - 1);
    const bool parametres = numero != 0 && FTableAffParametreDelegation->Article(numero).FNumeroPere != 0;
    return parametres && nomCol == SColonneNomDelegation.Charger() ? SConfigurerProtocole.Charger() : QString();
  };
  // A click acts and editing never continues in the cell.
  liste->SurRequeteModification = [this](QObject*, const TListCoord& cellule) {
    const uint32_t numero = NumeroDeLigne(cellule.Y - FListeParametresDelegations->Liste()->FixedRows());
    if (numero == 0) return false;
    const TypeAffParametreDelegation& article = FTableAffParametreDelegation->Article(numero);
    if (article.FNumeroPere == 0) {
      if (article.FAjoutPossible) DefinirParametres(numero);
    } else if (cellule.X == 0) {
      BasculerActif(numero);
    } else {
      ConfigurerParametres(numero);
    }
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

void TFrameASDelegationAuthentification::CreerColonnesAffectations() {
  TOvSkinListe* liste = FListeAffectations;
  liste->SetVelmoOptions(AvecModification | SansSelection);
  liste->SetAvecBoutonExportCSV(false);
  liste->Liste()->SupprimerColonnes();
  liste->SetFixedRows(kLignesTitreAffectations);
  TInfoColonneModeLoginEspace::CreateLog(this, TitreColonneModes());
  if (FGestion) {
    for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
      if (FGestion->EspacesPossibles(protocole).EstVide() && FGestion->ModesDeLoginPossibles(protocole).EstVide())
        continue;
      TInfoColonneDelegation::CreateDlg(this, NomProtocole(protocole), protocole);
    }
  }
  TInfoColonneDelegation::CreateDlg(this, SColonneAucune.Charger(), daAucune);
  liste->SetNombreLignes(static_cast<int32_t>(FLignesAffectation.size()));
  // Tall enough for every row and the titles, with the frame and the bar below.
  int32_t hauteur = 0;
  for (int32_t row = 0; row < liste->Liste()->RowCount(); ++row) hauteur += liste->Liste()->GetRowHeights(row) + 1;
  liste->setFixedHeight(hauteur + std::max(0, liste->height() - liste->Liste()->height()));
  liste->SurRequeteModification = [this](QObject*, const TListCoord& cellule) {
    CliquerAffectation(cellule.X, cellule.Y);
    return false;
  };
}

uint32_t TFrameASDelegationAuthentification::NumeroDeLigne(int32_t ALigne) const {
  if (!FTableAffParametreDelegation || ALigne < 0) return 0;
  const std::vector<uint32_t>& visibles = FTableAffParametreDelegation->Visibles();
  return ALigne < static_cast<int32_t>(visibles.size()) ? visibles[static_cast<size_t>(ALigne)] : 0;
}

bool TFrameASDelegationAuthentification::CelluleUtilisable(int32_t ALigne,
                                                           TypeDelegationAuthentification AProtocole) const {
  if (AProtocole == daAucune) return true;
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignesAffectation.size()) || !FGestion) return false;
  if (!FGestion->ProtocoleActif(AProtocole)) return false;
  const TypeAffDelegationParEspace& ligne = FLignesAffectation[static_cast<size_t>(ALigne)];
  return ligne.EstUnEspace ? FGestion->EspacesPossibles(AProtocole).Contient(ligne.Espace)
                           : FGestion->ModesDeLoginPossibles(AProtocole).Contient(ligne.ModeDeLogin);
}

void TFrameASDelegationAuthentification::RemplirTable() {
  TTableAffParametreDelegation* table = FTableAffParametreDelegation;
  table->Vider();
  TypeParProtocole<uint32_t> lignesProtocoles{};
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    if (FGestion->EspacesPossibles(protocole).EstVide() && FGestion->ModesDeLoginPossibles(protocole).EstVide())
      continue;
    TypeAffParametreDelegation ligne;
    ligne.FProtocole = protocole;
    ligne.FEstDeploye = true;
    ligne.FAjoutPossible = true;
    ligne.FNom = NomLigneProtocole(protocole);
    lignesProtocoles[static_cast<size_t>(protocole)] = table->Ajouter(ligne);
  }
  const QList<TypeGestionParametreDelegationAuth>& parametres = FGestion->Parametres();
  for (qsizetype i = 0; i < parametres.size(); ++i) {
    const TypeGestionParametreDelegationAuth& entree = parametres[i];
    const uint32_t pere = lignesProtocoles[static_cast<size_t>(entree.Protocole)];
    TypeAffParametreDelegation ligne;
    ligne.FIndice = static_cast<int32_t>(i);
    ligne.FProtocole = entree.Protocole;
    ligne.FNumeroPere = pere;
    ligne.FNom = entree.Nom;
    ligne.FChampTri = static_cast<int32_t>(table->NombreArticles());
    ligne.FBtnParam = true;
    // A set whose protocol has no row stays out of the list.
    if (pere == 0) continue;
    table->Ajouter(ligne);
    if (!FGestion->PlusieursParametresPossibles(entree.Protocole)) table->Article(pere).FAjoutPossible = false;
  }
  table->Actualiser();
}

void TFrameASDelegationAuthentification::Actualiser() {
  if (!FInitialise || !FGestion) return;
  const bool publie = EstPublie();
  RemplirTable();
  FListeParametresDelegations->SetNombreLignes(static_cast<int32_t>(FTableAffParametreDelegation->Visibles().size()));
  FListeParametresDelegations->Invalidate();
  const bool actif = std::ranges::any_of(kProtocolesDelegation, [&](auto p) { return FGestion->ProtocoleActif(p); });
  FBtnGestionCertificat->setEnabled(!publie && actif);
  FBtnImporterCertificat->setEnabled(!publie && actif);
  FListeAffectations->setEnabled(!publie);
  for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
    const TypeModesDeLogin modes = FGestion->ModesDeLoginProtocole(protocole);
    const TypeOrdinauxEspaces espaces = FGestion->EspacesProtocole(protocole);
    for (TypeAffDelegationParEspace& ligne : FLignesAffectation)
      if (ligne.EstUnEspace ? espaces.Contient(ligne.Espace) : modes.Contient(ligne.ModeDeLogin))
        ligne.TypeDelegation = protocole;
  }
  FListeAffectations->Invalidate();
  AfficherSujetCertificat(FGestion->Certificat());
}

void TFrameASDelegationAuthentification::AfficherSujetCertificat(ICertificat* ACertificat) {
  FEditObjetCertificat->SetText(ACertificat ? ACertificat->NomSujet(CERT_X500_NAME_STR) : QString());
}

bool TFrameASDelegationAuthentification::VerifierNonPublie() {
  if (!EstPublie()) return true;
  AfficherMessage(SCommandeIndisponibleServeurPublie.Charger());
  return false;
}

const TypeGestionParametreDelegationAuth* TFrameASDelegationAuthentification::Entree(uint32_t ANumero) const {
  if (!FTableAffParametreDelegation || ANumero == 0 || ANumero > FTableAffParametreDelegation->NombreArticles())
    return nullptr;
  const TypeAffParametreDelegation& article = FTableAffParametreDelegation->Article(ANumero);
  if (article.FNumeroPere == 0 || article.FIndice >= FGestion->Parametres().size()) return nullptr;
  return &FGestion->Parametres()[article.FIndice];
}

bool TFrameASDelegationAuthentification::OuvrirParametres(IFournisseurInformationDelegation* AFournisseur,
                                                          const QString& ATitre) {
  std::unique_ptr<QObject> fiche(AFournisseur->CreerFrameParametres());
  if (!fiche) return false;
  auto* parametres = dynamic_cast<IFrameASParametresDelegation*>(fiche.get());
  if (!parametres) return false;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  parametres->Initialiser(EstPublie(), ATitre, FGestion->Certificat());
  if (!parametres->Executer() || !garde) return false;
  if (parametres->CertificatAReinitialiser()) {
    FGestion->AffecterCertificat(nullptr);
    if (!garde) return false;
    FEditObjetCertificat->SetText(QString());
  }
  return true;
}

void TFrameASDelegationAuthentification::DefinirParametres(uint32_t ANumeroProtocole) {
  if (!VerifierNonPublie()) return;
  const TypeDelegationAuthentification protocole = FTableAffParametreDelegation->Article(ANumeroProtocole).FProtocole;
  IPtr<IFournisseurInformationDelegation> fournisseur = FGestion->NouveauFournisseur(protocole);
  if (!fournisseur) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  if (!OuvrirParametres(fournisseur.get(), Format(SDefinirDelegation, {NomLigneProtocole(protocole)}))) return;
  FGestion->CreerParametres(fournisseur.get());
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::ConfigurerParametres(uint32_t ANumero) {
  const TypeGestionParametreDelegationAuth* entree = Entree(ANumero);
  if (!entree || !entree->FournisseurInformation) return;
  // The provider outlives the re-read that replaces the manager's rows.
  IPtr<IFournisseurInformationDelegation> fournisseur = entree->FournisseurInformation;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  if (!OuvrirParametres(fournisseur.get(), Format(SDefinirDelegation, {NomLigneProtocole(entree->Protocole)}))) return;
  FGestion->ModifierParametres(fournisseur.get());
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::SupprimerSelection() {
  if (FListeParametresDelegations->NombreLignesSelectionnees() == 0) return;
  if (!VerifierNonPublie() || !FTableAffParametreDelegation) return;
  const int32_t ligne = FListeParametresDelegations->GetLigneSelectionnee(1) - 1;
  const uint32_t numero = NumeroDeLigne(ligne);
  const TypeGestionParametreDelegationAuth* entree = Entree(numero);
  if (!entree) return;
  const TypeDelegationAuthentification protocole = entree->Protocole;
  const TGUID id = entree->IdParametres;
  QString question;
  if (!FPrefixeExplication.isEmpty()) question = FPrefixeExplication + u"\r\n\r\n"_qs;
  question += Format(SConfirmerSuppressionDelegation, {FTableAffParametreDelegation->Article(numero).FNom});
  if (DemanderConfirmation(question, QString()) != kResultatOui) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  FGestion->SupprimerConfiguration(protocole, id);
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::BasculerActif(uint32_t ANumero) {
  if (!VerifierNonPublie()) return;
  const TypeGestionParametreDelegationAuth* entree = Entree(ANumero);
  if (!entree) return;
  QPointer<TFrameASDelegationAuthentification> garde(this);
  FGestion->AffecterActif(entree->Protocole, entree->IdParametres, !entree->Actif);
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::CliquerAffectation(int32_t ACol, int32_t ARow) {
  if (ACol <= 0 || EstPublie()) return;
  const auto* colonne = dynamic_cast<TInfoColonneDelegation*>(FListeAffectations->Liste()->GetColonneAffichee(ACol));
  const int32_t ligne = ARow - kLignesTitreAffectations;
  if (!colonne || ligne < 0 || ligne >= static_cast<int32_t>(FLignesAffectation.size())) return;
  if (!CelluleUtilisable(ligne, colonne->Protocole())) return;
  FLignesAffectation[static_cast<size_t>(ligne)].TypeDelegation = colonne->Protocole();
  AvantEnregistrementAffectations();
  TypeParProtocole<TypeModesDeLogin> modes{};
  TypeParProtocole<TypeOrdinauxEspaces> espaces{};
  for (const TypeAffDelegationParEspace& l : FLignesAffectation) {
    const auto p = static_cast<size_t>(l.TypeDelegation);
    if (l.EstUnEspace)
      espaces[p].Inclure(l.Espace);
    else
      modes[p].Inclure(l.ModeDeLogin);
  }
  QPointer<TFrameASDelegationAuthentification> garde(this);
  FGestion->AffecterModesDeLoginOuEspaces(modes, espaces);
  if (garde) Actualiser();
}

void TFrameASDelegationAuthentification::ChoisirCertificat() {
  QPointer<TFrameASDelegationAuthentification> garde(this);
  try {
    IPtr<ICertificat> certificat = ChoixCertificat(window());
    if (!certificat || !garde) return;
    VerifierCertificatServeurTLS(certificat.get());
    try {
      certificat->ModifierDroitsClePrivee(QString::fromUtf16(kSddlClePriveeDelegation));
    } catch (const Exception&) {
      // The key keeps its rights.
    }
    for (const TypeDelegationAuthentification protocole : kProtocolesDelegation) {
      if (!FGestion->ProtocoleActif(protocole)) continue;
      IPtr<IFournisseurInformationDelegation> fournisseur = FGestion->FournisseurActif(protocole);
      if (!fournisseur) continue;
      try {
        fournisseur->VerifierCertificat(certificat.get());
      } catch (const Exception&) {
        throw Exception(SCertificatNeCorrespondPasUrlService, {fournisseur->GetNom()});
      }
    }
    FGestion->AffecterCertificat(certificat.get());
    if (garde) AfficherSujetCertificat(certificat.get());
  } catch (const Exception& e) {
    if (garde) AfficherInformation(e.Message(), QString());
  }
}

void TFrameASDelegationAuthentification::ImporterCertificat() {
  if (!EstAdministrateur()) {
    const QStringList arguments{ProgrammeEleve(), QString::fromUtf16(kArgumentImportCertificat)};
    const QString programme = QString::fromUtf16(kProgrammeElevation);
    try {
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

bool TFrameDelegationAuthentificationKel::EstPublie() {
  auto* publication = Entite()->GetObjet<TGestionASPublicationServeurTremline>();
  return publication && publication->Actif();
}

QString TFrameDelegationAuthentificationKel::NomModeDeLogin(TypeModeDeLogin AMode) {
  switch (AMode) {
    case TypeModeDeLogin::ML_ModeAdministratif:
    case TypeModeDeLogin::ML_ModeEnseignant:
    case TypeModeDeLogin::ML_VieScolaire: return LibelleModeDeLogin(AMode);
    default: throw Exception(SModeLoginInconnu);
  }
}

QString TFrameDelegationAuthentificationKel::NomEspace(TypeOrdinalEspace AEspace) { return QString::number(AEspace); }

// ---- The factory

TInstanciateurFrameASDelegationAuthentificationTremline::TInstanciateurFrameASDelegationAuthentificationTremline(
    const TypeParametresPageDelegation& parametres)
    : TInstanciateurFrameAS(parametres.Modele),
      FParametres(parametres),
      FAttente(parametres.Attente),
      FMonsieurFiche(parametres.MonsieurFiche),
      FCacheImages(parametres.CacheImages) {}

QWidget* TInstanciateurFrameASDelegationAuthentificationTremline::CreerFrame(QWidget* proprietaire) {
  auto* modele = EntiteEn<TGestionServeurAdministre>();
  return TOvSkinFrame::Construire<TFrameDelegationAuthentificationKel>(
      proprietaire, modele, FAttente.get(), FMonsieurFiche.get(), FCacheImages.get(), FParametres.ModesLogin,
      std::vector<TypeOrdinalEspace>{}, QString(), FParametres.Explication);
}

void InstallerEcransDelegationAuthentification() {
  InstallerDelegationAuthentification();
  InstallerCreationInstanciateurPageDelegation([](const TypeParametresPageDelegation& parametres) {
    return IPtr<IInstanciateurFrameAS>(Creer<TInstanciateurFrameASDelegationAuthentificationTremline>(parametres));
  });
}

}  // namespace orvane
