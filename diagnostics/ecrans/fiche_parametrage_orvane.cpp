/*
 * Shows the options of a set of wrappers in a sortable list, grouped by wrapper or flat, and lets
 * the user edit, reset, save or delete them. The wrappers hold the values: TTableAffOptions copies
 * their texts into rows, TInfoColonneOption draws those rows, and each edit or reset goes to the
 * wrapper before the row is read again. Wrappers must be added before the window is shown, because
 * showEvent loads the table from them. In server mode the save and delete buttons only note names
 * for the caller. A non-modal window owns its wrappers, validates changes at once and is deleted
 * on closing.
 */
#include "diagnostics/ecrans/fiche_parametrage_orvane.h"

#include "diagnostics/ecrans/saisie_diverse.h"
#include "foundation/base/format.h"
#include "foundation/text/comparaisons.h"
#include "ui/controls/gestion_saisies.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/placement_fiche.h"
#include "ui/lists/grille/curseur_tri.h"
#include "ui/lists/panneau/skin_liste.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace orvane {

namespace {

// A column's position serves at once as its TypeColonneListe value, its index in FInfos and its
// index in DescriptionsColonnes, so a new or moved column must change all of these together.
constexpr int32_t kNombreColonnes = 6;

// Writes without a range test: the row must have been sized by LigneVide. InfoDe, for reading,
// gives an empty text for a missing column instead.
QString& Info(TypeOption& ligne, TypeColonneListe colonne) { return ligne.FInfos[static_cast<size_t>(colonne)]; }
QString InfoDe(const TypeOption& ligne, TypeColonneListe colonne) {
  const auto i = static_cast<size_t>(colonne);
  return i < ligne.FInfos.size() ? ligne.FInfos[i] : QString();
}

TypeOption LigneVide() {
  TypeOption ligne;
  ligne.FInfos.resize(kNombreColonnes);
  return ligne;
}

struct TypeDescriptionColonne {
  const char16_t* Nom;
  const TexteRessource* Titre;
  int32_t MaxChar;
};

const std::array<TypeDescriptionColonne, kNombreColonnes>& DescriptionsColonnes() {
  // Nom is both the column's name in the list and the key by which the sort handler finds the
  // column again; a null Titre gives an empty heading.
  static const std::array<TypeDescriptionColonne, kNombreColonnes> colonnes = {{
      {u"colId", nullptr, 5},
      {u"colProp", &SColonneOptionIdentifiant, 250},
      {u"colDesc", &SColonneOptionDescription, 500},
      {u"colType", &SColonneOptionType, 15},
      {u"colVal", &SColonneOptionValeur, 100},
      {u"colDefault", &SColonneOptionDefaut, 10},
  }};
  return colonnes;
}

}  // namespace

// --- TTableAffOptions

TTableAffOptions::TTableAffOptions() {
  // The fields are named by text, so the compiler does not notice when one of them is renamed.
  Configurer(u"FNumeroPere"_qs, QString(), u"FEstDeploye"_qs, u"FChampTri"_qs, u"FVisible"_qs);
  SetEstArbre(true);
}

// Fills the row from its wrapper, and leaves it as it is when it has none. colId and colDefault
// get no text, because they are drawn from FIdxWrapper and FDefault.
void TTableAffOptions::LireTextes(TypeOption& ligne) const {
  TOptionsWrapper* wrapper = Wrapper(ligne);
  if (!wrapper) return;
  const int32_t n = ligne.FIdxWrapper;
  Info(ligne, TypeColonneListe::colDesc) = wrapper->GetStrDescription(n);
  Info(ligne, TypeColonneListe::colProp) = wrapper->GetStrIdentifiant(n);
  Info(ligne, TypeColonneListe::colType) = wrapper->GetStrType(n);
  Info(ligne, TypeColonneListe::colVal) = wrapper->GetStrValeur(n);
  ligne.FDefault = wrapper->GetEstValeurParDefaut(n);
}

// Rebuilds everything: a root, then for each wrapper a group row followed by its options. Two
// wrappers with 3 and 2 options give 1 + 4 + 3 = 8 articles. Only the pointers are copied, so the
// wrappers must stay alive as long as the table uses them.
void TTableAffOptions::Charger(const std::vector<TOptionsWrapper*>& wrappers) {
  FWrappers = wrappers;
  Vider();
  TypeOption racine = LigneVide();
  // In flat mode the options hang from the root, and CalculerVisibilite shows an option only if
  // its parent is open.
  racine.FEstDeploye = true;
  racine.FRootCumul = true;
  FRacine = AjouterArticle(racine);
  for (size_t w = 0; w < FWrappers.size(); ++w) {
    TOptionsWrapper* wrapper = FWrappers[w];
    wrapper->Initialiser();
    TypeOption groupe = LigneVide();
    groupe.FVisible = GetEstArbre();
    groupe.FEstDeploye = true;
    groupe.FWrapper = static_cast<int32_t>(w);
    Info(groupe, TypeColonneListe::colDesc) = wrapper->NomOptions();
    const Cardinal numeroGroupe = AjouterArticle(groupe);
    for (int32_t n = 0; n < wrapper->GetNbOptions(); ++n) {
      TypeOption option = LigneVide();
      option.FVisible = true;
      // Keeps the group even while flat mode puts the root in FNumeroPere; ChangerMode and
      // NomGroupe depend on it.
      option.FPereBackup = numeroGroupe;
      option.FNumeroPere = GetEstArbre() ? numeroGroupe : FRacine;
      option.FWrapper = static_cast<int32_t>(w);
      option.FIdxWrapper = n;
      LireTextes(option);
      AjouterArticle(option);
    }
  }
  Rafraichir();
}

// To be called after any change to parents, open states or sort settings. Visibility is recomputed
// before the rows are sorted and numbered; a step whose interface is null is skipped.
void TTableAffOptions::Rafraichir() {
  if (IMajChampBool* visibilite = GetCalculVisibilite()) visibilite->Recalculer();
  if (IChampTri* tri = GetMajTri()) tri->TrierEtNumeroter();
}

bool TTableAffOptions::EstOption(Cardinal numero) const {
  const TypeOption* ligne = ArticleEnPlace(numero);
  return ligne && !EstGroupe(*ligne);
}

// Null for the root and for an index outside FWrappers. A group row also gives its wrapper, so
// callers that need an option must test EstOption as well.
TOptionsWrapper* TTableAffOptions::Wrapper(const TypeOption& ligne) const {
  if (ligne.FRootCumul || ligne.FWrapper < 0 || static_cast<size_t>(ligne.FWrapper) >= FWrappers.size()) return nullptr;
  return FWrappers[static_cast<size_t>(ligne.FWrapper)];
}

// Reads the texts and the default flag into a copy of the article and stores it back. Rafraichir
// is not called, so editing a value in the sorted column does not ask for a new sort.
void TTableAffOptions::RelireOption(Cardinal numero) {
  if (!EstOption(numero)) return;
  TypeOption ligne = LireArticle(numero);
  LireTextes(ligne);
  EcrireArticle(numero, ligne);
}

// True means that the wrapper was told to take the default value, even if the option already had
// it; a group or an unknown number gives false.
bool TTableAffOptions::ReinitialiserOption(Cardinal numero) {
  if (!EstOption(numero)) return false;
  const TypeOption* ligne = ArticleEnPlace(numero);
  TOptionsWrapper* wrapper = Wrapper(*ligne);
  if (!wrapper) return false;
  wrapper->AffecterValeurParDefautAOptionNumero(ligne->FIdxWrapper);
  RelireOption(numero);
  return true;
}

std::vector<Cardinal> TTableAffOptions::NumerosOptions() const {
  std::vector<Cardinal> numeros;
  for (const Cardinal numero : NumerosArticles())
    if (EstOption(numero)) numeros.push_back(numero);
  return numeros;
}

// A group gives its own description and an option that of its group. The group is found through
// FPereBackup, so the answer is the same in tree and flat mode.
QString TTableAffOptions::NomGroupe(Cardinal numero) const {
  const TypeOption* ligne = ArticleEnPlace(numero);
  if (!ligne || ligne->FRootCumul) return QString();
  if (EstGroupe(*ligne)) return InfoDe(*ligne, TypeColonneListe::colDesc);
  const TypeOption* groupe = ArticleEnPlace(ligne->FPereBackup);
  return groupe ? InfoDe(*groupe, TypeColonneListe::colDesc) : QString();
}

int32_t TTableAffOptions::NombreOptions() const {
  // In flat mode the lines are the options themselves. In tree mode the articles are counted
  // instead, so options in closed groups are included; group rows are told apart by FNumeroPere,
  // which Charger and ChangerMode set only on options.
  if (!const_cast<TTableAffOptions*>(this)->GetEstArbre()) return NombreLignes();
  int32_t nombre = 0;
  for (const Cardinal numero : NumerosArticles()) {
    const TypeOption* ligne = ArticleEnPlace(numero);
    if (ligne && ligne->FNumeroPere != 0) ++nombre;
  }
  return nombre;
}

// Changes mode without reading the wrappers again. Going flat hides the groups and hangs each
// option from the root; going back restores the parent from FPereBackup. The deployes argument
// counts only in tree mode, since groups are marked open in flat mode.
void TTableAffOptions::ChangerMode(bool arbre, bool deployes) {
  SetEstArbre(arbre);
  for (const Cardinal numero : NumerosArticles()) {
    TypeOption ligne = LireArticle(numero);
    if (ligne.FRootCumul) continue;
    if (EstGroupe(ligne)) {
      ligne.FVisible = arbre;
      ligne.FEstDeploye = arbre ? deployes : true;
    } else {
      ligne.FNumeroPere = arbre ? ligne.FPereBackup : FRacine;
      ligne.FVisible = true;
    }
    EcrireArticle(numero, ligne);
  }
  Rafraichir();
}

// Groups are ordered by description and ignore the sort direction, so reversing a column reorders
// the options but leaves the groups in place. Only a is tested, so both rows are taken to be of
// the same kind. For options, a result of -1 with FSensTri at -1 becomes 1.
int32_t TTableAffOptions::ComparerContenus(const TypeOption& a, const TypeOption& b) {
  int32_t r = 0;
  if (EstGroupe(a)) {
    ComparerChainesSansCasse(InfoDe(a, TypeColonneListe::colDesc), InfoDe(b, TypeColonneListe::colDesc), r);
    return r;
  }
  switch (FColonneTri) {
    case TypeColonneListe::colId: ComparerEntiers(a.FIdxWrapper, b.FIdxWrapper, r); break;
    case TypeColonneListe::colDefault: ComparerBooleens(a.FDefault, b.FDefault, r); break;
    default: ComparerChainesSansCasse(InfoDe(a, FColonneTri), InfoDe(b, FColonneTri), r); break;
  }
  return r * FSensTri;
}

// The root does not show, a group follows its own FVisible, and an option follows its parent's
// open state. An option's own FVisible is not read here.
bool TTableAffOptions::CalculerVisibilite(Cardinal numero) {
  const TypeOption* ligne = ArticleEnPlace(numero);
  if (!ligne || numero == FRacine || ligne->FRootCumul) return false;
  if (EstGroupe(*ligne)) return ligne->FVisible;
  const TypeOption* pere = ArticleEnPlace(ligne->FNumeroPere);
  return pere && pere->FEstDeploye;
}

bool TTableAffOptions::EstDeployableContenu(Cardinal, const TypeOption& contenu) {
  return EstGroupe(contenu) && !contenu.FRootCumul;
}

// Only a group in tree mode has a heading that spans the line; for other rows infos is left
// untouched and false is returned.
bool TTableAffOptions::GetInfosCumul(Cardinal numero, TypeInfoCumul& infos) {
  const TypeOption* ligne = ArticleEnPlace(numero);
  if (!GetEstArbre() || !ligne || ligne->FRootCumul || !EstGroupe(*ligne)) return false;
  infos = TypeInfoCumul::CreateLigneSeule(ligne->FEstDeploye, dcLigne);
  infos.Texte = InfoDe(*ligne, TypeColonneListe::colDesc);
  infos.NumeroArticle = numero;
  return true;
}

// The root is left out, and a table without groups counts as fully open.
bool TTableAffOptions::ToutEstDeploye() {
  for (const Cardinal numero : NumerosArticles()) {
    const TypeOption* ligne = ArticleEnPlace(numero);
    if (ligne && !ligne->FRootCumul && EstGroupe(*ligne) && !ligne->FEstDeploye) return false;
  }
  return true;
}

// --- TInfoColonneOption

bool TInfoColonneOption::GetInfosCell(Cardinal numero, TListVelmoDrawState& etat, TypeInfosCell& infosCell) {
  const TypeOption* ligne = FTableAffOptions->ArticleEnPlace(numero);
  if (!ligne) return false;
  // Shaded alternately from the parent's place.
  const int32_t distance =
      FTableAffOptions->NumeroEnLigne(numero) - FTableAffOptions->NumeroEnLigne(ligne->FNumeroPere);
  etat = static_cast<TListVelmoDrawState>((etat & ~(gdAlternate1 | gdAlternate2)) |
                                          (distance % 2 != 0 ? gdAlternate1 : gdAlternate2));
  if (TTableAffOptions::EstGroupe(*ligne)) {
    infosCell = TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
    return true;
  }
  switch (FType) {
    case TypeColonneListe::colId:
      // The index counts from 0 in each wrapper and the display from 1, so the same number can
      // appear in several groups.
      infosCell = TypeInfosCell::CreateStd(QString::number(ligne->FIdxWrapper + 1), kAlignementDroite, QString());
      break;
    case TypeColonneListe::colDefault:
      infosCell = ligne->FDefault ? TypeInfosCell::CreateImage(u"CocheVerte"_qs, kAlignementCentre, QString(),
                                                               kAlignementCentre, QString(), kAlignementGauche)
                                  : TypeInfosCell::CreateStd(QString(), kAlignementGauche, QString());
      break;
    default:
      infosCell = TypeInfosCell::CreateStd(InfoDe(*ligne, FType), kAlignementGauche, QString());
      // Bold marks an option that differs from its default.
      if (!ligne->FDefault) infosCell.FFontStyle = fsBold;
      break;
  }
  return true;
}

void TInfoColonneOption::AppliquerProcedureEdition(int32_t, int32_t row, TypeToucheDeValidation&,
                                                   bool& continuerEdition) {
  // Refuses editing inside the cell: the window's EditerLigne does the work through the wrapper's
  // own input or a reset.
  continuerEdition = false;
  FFiche->EditerLigne(row, FType);
}

// --- TOvFicheParametrageOrvane

// The window's value input: the typed value dialog with the window's skin.
class TOvFicheParametrageOrvane::TSaisieFiche : public TObjetInterfacable, public IOptionSaisiesDiverses {
 public:
  TSaisieFiche() : TObjetInterfacable(true) {}
  bool SaisirValeur(TProprietes::TypeValeurProp& valeur, const QString& caption, QObject* parent,
                    const QStringList& listeEnum, int32_t minEnum) override {
    // A parent that is not a widget becomes null through the cast.
    return SaisirValeurProp(valeur, caption, qobject_cast<QWidget*>(parent), listeEnum, minEnum);
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IOptionSaisiesDiverses>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The list, menu and buttons are children of the window and go with it; FTable is not, and the
// destructor frees it.
TOvFicheParametrageOrvane::TOvFicheParametrageOrvane(int32_t slotSkin)
    : TOvSkinForm(FicheParentePourDialogue(), slotSkin),
      FTable(Creer<TTableAffOptions>()),
      FSaisie(Creer<TSaisieFiche>()) {
  setObjectName(u"OvFicheParametrageOrvane"_qs);
  setWindowTitle(STitreFicheParametrage.Charger());
  setSizeGripEnabled(true);
  setMinimumSize(100, 100);
  // The list does not exist yet. Qt holds back the resize event of a hidden widget until it is
  // shown, so resizeEvent finds FListeParam set.
  resize(1167, 624);

  FListeParam = new TOvSkinListe(this);
  FListeParam->setObjectName(u"ListeParam"_qs);
  FListeParam->SetVelmoOptions(AvecMultiSelec | AvecModification);
  FListeParam->SetOptions(FListeParam->Options() | goColSizing | goThumbTracking);
  FListeParam->SetAvecBoutonDeploiement(true);
  FListeParam->SetAvecBoutonRecherche(true);
  FListeParam->SetInterfaceur(FTable->Interfaceur());
  const auto& descriptions = DescriptionsColonnes();
  // The loop counter becomes the column's type, which is why the order of the descriptions
  // matters.
  for (int32_t c = 0; c < kNombreColonnes; ++c) {
    const TypeDescriptionColonne& d = descriptions[static_cast<size_t>(c)];
    const QString titre = d.Titre ? d.Titre->Charger() : QString();
    auto* colonne = TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneOption>(
        FListeParam, nullptr, QString::fromUtf16(d.Nom), titre, titre, 25, QString(), false, nullptr,
        static_cast<TypeColonneListe>(c), FTable, this);
    colonne->NombreMaxChar = d.MaxChar;
  }
  FListeParam->SetNombreTris(1);
  FListeParam->SetNomColonneTri(1, u"colProp"_qs);
  FListeParam->SetNombreNiveaux(1);
  FListeParam->SetAvecBoutonSansCumul(true);

  FPopUpListe = new QMenu(this);
  FCmdValeurParDefaut = FPopUpListe->addAction(SCmdValeurParDefaut.Charger());
  FCmdValeurParDefaut->setObjectName(u"CmdValeurParDefaut"_qs);
  FListeParam->SetPopupMenu(FPopUpListe);
  connect(FCmdValeurParDefaut, &QAction::triggered, this, [this] { ValeursParDefautSelection(); });

  // Only options can be selected, so group headings do not count in the selection text.
  FListeParam->SurRequeteSelection = [this](QObject*, const TListCoord& coord) {
    return FTable->EstOption(FTable->LigneEnNumero(coord.Y));
  };
  // Turns the name of the first sort column back into its type. A name that matches no column
  // keeps the previous one, and without a sort cursor the direction is 1.
  FListeParam->SurTrierColonnes = [this](QObject*, TypeTrisChanges) {
    const QString nom = FListeParam->GetNomColonneTri(1);
    const auto& d = DescriptionsColonnes();
    for (int32_t c = 0; c < kNombreColonnes; ++c)
      if (nom == QString::fromUtf16(d[static_cast<size_t>(c)].Nom))
        FTable->SetColonneTri(static_cast<TypeColonneListe>(c));
    const TCurseurTri* critere = FListeParam->CurseurTriExistant(1);
    FTable->SetSensTri(critere ? critere->SensTri() : 1);
    FTable->Rafraichir();
  };
  FListeParam->OnBoutonNiveauClick = [this](QObject*) { BasculerModeArbre(); };
  FListeParam->SurAfficherInfos = [this](QObject*) {
    FListeParam->LibelleExtraction().SetCaption(TexteGroupeHaut());
    FListeParam->LibelleSelection().SetCaption(TexteSelection());
  };
  // The hint is the row's description whichever column is under the mouse; on a group row it is
  // the group's name.
  FListeParam->SurAccederHint = [this](QObject*, int32_t, int32_t ligne, const QString&, int32_t&) {
    const TypeOption* option = FTable->ArticleEnPlace(FTable->LigneEnNumero(ligne));
    return option ? InfoDe(*option, TypeColonneListe::colDesc) : QString();
  };

  FBtnValeursParDefaut = new QPushButton(SBtnValeursParDefaut.Charger(), this);
  FBtnValeursParDefaut->setObjectName(u"BtnValeursParDefaut"_qs);
  FBtnSave = new QPushButton(SBtnSauvegarderOptions.Charger(), this);
  FBtnSave->setObjectName(u"BtnSave"_qs);
  FBtnSave->setToolTip(SHintSauvegarderOptions.Charger());
  FBtnDelete = new QPushButton(SBtnSupprimerSauvegarde.Charger(), this);
  FBtnDelete->setObjectName(u"BtnDelete"_qs);
  FBtnDemo = new QPushButton(SBtnExemple.Charger(), this);
  FBtnDemo->setObjectName(u"BtnDemo"_qs);
  FBtnAnnuler = new QPushButton(SBtnAnnulerParametrage.Charger(), this);
  FBtnAnnuler->setObjectName(u"BtnAnnuler"_qs);
  FBtnFermer = new QPushButton(SBtnOkParametrage.Charger(), this);
  FBtnFermer->setObjectName(u"BtnFermer"_qs);
  FBtnFermer->setDefault(true);
  connect(FBtnValeursParDefaut, &QPushButton::clicked, this, [this] { ToutesValeursParDefaut(); });
  connect(FBtnSave, &QPushButton::clicked, this, [this] { Sauvegarder(); });
  connect(FBtnDelete, &QPushButton::clicked, this, [this] { SupprimerSauvegarde(); });
  connect(FBtnDemo, &QPushButton::clicked, this, [this] { OuvrirExemple(); });
  connect(FBtnAnnuler, &QPushButton::clicked, this, [this] { SetModalResult(kResultatAnnuler); });
  // A non-modal window has no modal loop to end, so it closes, and WA_DeleteOnClose then deletes
  // it.
  connect(FBtnFermer, &QPushButton::clicked, this, [this] {
    if (FNonModal)
      close();
    else
      SetModalResult(kResultatOk);
  });

  auto* valeurs = new QHBoxLayout;
  valeurs->addWidget(FBtnValeursParDefaut);
  valeurs->addWidget(FBtnSave);
  valeurs->addWidget(FBtnDelete);
  valeurs->addStretch();
  auto* boutons = new QHBoxLayout;
  boutons->addWidget(FBtnDemo);
  boutons->addStretch();
  boutons->addWidget(FBtnAnnuler);
  boutons->addWidget(FBtnFermer);
  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(3, 3, 3, 3);
  // The stretch of 1 gives the spare height to the list; the button rows keep their own.
  disposition->addWidget(FListeParam, 1);
  disposition->addLayout(valeurs);
  disposition->addLayout(boutons);
}

// The order matters. The wrappers first let go of FSaisie, which ends with the window while a
// modal caller's wrappers live on. The list is then cut from the table, because the list is a
// child widget destroyed only after this body, when FTable is already freed.
TOvFicheParametrageOrvane::~TOvFicheParametrageOrvane() {
  for (TOptionsWrapper* wrapper : FWrappers) wrapper->SetOptionSaisiesDiverses(nullptr);
  FListeParam->SetInterfaceur(nullptr);
  if (FNonModal)
    for (TOptionsWrapper* wrapper : FWrappers) delete wrapper;
  FTable->Free();
}

// Also decides who owns the wrappers: after true, the destructor deletes them, so they must come
// from new and belong to nobody else.
void TOvFicheParametrageOrvane::SetNonModal(bool nonModal) {
  FNonModal = nonModal;
  setAttribute(Qt::WA_DeleteOnClose, nonModal);
}

// The wrapper must outlive the window unless the window is non-modal, since the destructor still
// calls it.
void TOvFicheParametrageOrvane::AjouterWrapper(TOptionsWrapper* wrapper) {
  wrapper->SetOptionSaisiesDiverses(FSaisie.get());
  FWrappers.push_back(wrapper);
}

void TOvFicheParametrageOrvane::Charger() {
  FTable->Charger(FWrappers);
  MettreAJourLignes();
  // Charger opens every group, so the button is pressed to agree; BasculerModeArbre later reads
  // its state.
  TOvFlatBoutonImage* deploiement = FListeParam->GetBouton(bDeploiement);
  if (deploiement && !deploiement->GetDown()) deploiement->SetDown(true);
}

// Needed when the number or order of lines may have changed. After a change of value alone,
// Invalidate is enough.
void TOvFicheParametrageOrvane::MettreAJourLignes() {
  FListeParam->SetNombreLignes(FTable->NombreLignes());
  FListeParam->AjusterLargeursColonnes();
  FListeParam->MettreAJourLibelles();
  FListeParam->Invalidate();
}

// On return to the tree, the groups take the state of the opening button, or are all open if there
// is no such button. The table changes before the list is told its new number of lines.
void TOvFicheParametrageOrvane::BasculerModeArbre() {
  const bool arbre = !FTable->ModeArbre();
  FListeParam->LibelleExtraction().SetVisible(arbre);
  FListeParam->SetColonneVisible(u"colId"_qs, arbre);
  TOvFlatBoutonImage* deploiement = FListeParam->GetBouton(bDeploiement);
  FTable->ChangerMode(arbre, deploiement ? deploiement->GetDown() : true);
  MettreAJourLignes();
}

// A click in the default column resets an option that is not at its default; elsewhere it opens
// the wrapper's own input, and a false answer leaves the row alone. In a modal window nothing is
// validated here: that is left to the code that opened it, as OuvrirExemple does on OK.
void TOvFicheParametrageOrvane::EditerLigne(int32_t ligne, TypeColonneListe colonne) {
  const Cardinal numero = FTable->LigneEnNumero(ligne);
  if (!FTable->EstOption(numero)) return;
  const TypeOption option = FTable->LireArticle(numero);
  if (colonne == TypeColonneListe::colDefault) {
    if (!option.FDefault && FTable->ReinitialiserOption(numero)) AppliquerApresReinitialisation();
    return;
  }
  TOptionsWrapper* wrapper = FTable->Wrapper(option);
  if (!wrapper || !wrapper->EditerOptionNumero(option.FIdxWrapper, FListeParam)) return;
  if (FNonModal) wrapper->Valider();
  FTable->RelireOption(numero);
  FListeParam->Invalidate();
}

// Validates every wrapper and not just one, because a reset can touch options of several groups.
void TOvFicheParametrageOrvane::AppliquerApresReinitialisation() {
  if (FNonModal)
    for (TOptionsWrapper* wrapper : FWrappers) wrapper->Valider();
  FListeParam->Invalidate();
}

void TOvFicheParametrageOrvane::ValeursParDefautSelection() {
  // The selection is turned into article numbers before the first reset, so changes to the rows
  // cannot disturb the reading. Selected lines count from 1.
  std::vector<Cardinal> numeros;
  for (int32_t n = 1; n <= FListeParam->NombreLignesSelectionnees(); ++n)
    numeros.push_back(FTable->LigneEnNumero(FListeParam->GetLigneSelectionnee(n)));
  bool change = false;
  // The call stands to the left of ||: the other way round, the first success would skip all later
  // resets.
  for (const Cardinal numero : numeros) change = FTable->ReinitialiserOption(numero) || change;
  if (change) AppliquerApresReinitialisation();
}

// Goes through the articles and not the lines, so options in closed groups are reset too.
void TOvFicheParametrageOrvane::ToutesValeursParDefaut() {
  for (const Cardinal numero : FTable->NumerosOptions()) FTable->ReinitialiserOption(numero);
  AppliquerApresReinitialisation();
}

namespace {

// The name leaves one list and enters the other, which stays sorted and
// without repeats.
void DeplacerNom(const QString& nom, QStringList& depuis, QStringList& vers) {
  depuis.removeAll(nom);
  if (!vers.contains(nom)) vers.append(nom);
  vers.sort();
}

}  // namespace

// In server mode nothing is written: the names wait in the list until the caller collects them
// after OK. Otherwise each wrapper writes its file at once, and Cancel does not undo that.
void TOvFicheParametrageOrvane::Sauvegarder() {
  for (TOptionsWrapper* wrapper : FWrappers)
    if (FServeur)
      DeplacerNom(wrapper->NomOptions(), FASupprimer, FASauvegarder);
    else
      wrapper->ToFile();
}

// The reverse of Sauvegarder, so the last button pressed wins: with "A" to be saved, pressing
// delete leaves FASauvegarder empty and "A" in FASupprimer.
void TOvFicheParametrageOrvane::SupprimerSauvegarde() {
  for (TOptionsWrapper* wrapper : FWrappers)
    if (FServeur)
      DeplacerNom(wrapper->NomOptions(), FASauvegarder, FASupprimer);
    else
      wrapper->DeleteFile();
}

QString TOvFicheParametrageOrvane::TexteSelection() const {
  return Format(SFormatSelectionOptions, {FListeParam->NombreLignesSelectionnees(), FTable->NombreOptions()});
}

QString TOvFicheParametrageOrvane::TexteGroupeHaut() const {
  if (!FTable->ModeArbre()) return QString();
  // Taken from the first line in view, so the group's name stays readable after its heading has
  // scrolled away.
  return FTable->NomGroupe(FTable->LigneEnNumero(FListeParam->GetTopRow()));
}

// For values changed outside the window: rereads every option from its wrapper but adds, removes
// and sorts nothing.
void TOvFicheParametrageOrvane::Repeindre() {
  for (const Cardinal numero : FTable->NumerosOptions()) FTable->RelireOption(numero);
  FListeParam->Invalidate();
}

void TOvFicheParametrageOrvane::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  // Qt marks as spontaneous a show event that comes from the window system, such as a return from
  // the minimised state. Loading again there would rebuild the table and reopen closed groups.
  if (evenement->spontaneous()) return;
  RestaurerPlacementFiche(this, {}, QString(), 1);
  Charger();
}

void TOvFicheParametrageOrvane::closeEvent(QCloseEvent* evenement) {
  // Uses the same key arguments as RestaurerPlacementFiche in showEvent, so that the placement is
  // found again.
  SauverPlacementFiche(this, {}, QString());
  TOvSkinForm::closeEvent(evenement);
}

void TOvFicheParametrageOrvane::resizeEvent(QResizeEvent* evenement) {
  TOvSkinForm::resizeEvent(evenement);
  FListeParam->AjusterLargeursColonnes();
}

void TOvFicheParametrageOrvane::OuvrirExemple() {
  // Declared before the window and therefore destroyed after it, which is needed because the
  // window's destructor still calls the wrapper. Changes are validated only on OK.
  TOptionsWrapperTest wrapper;
  wrapper.Initialiser();
  wrapper.FromFile();
  const std::unique_ptr<TOvFicheParametrageOrvane> fiche(CreerFicheParametrage(SJeuxDeTests.Charger(), 1, true, false));
  fiche->AjouterWrapper(&wrapper);
  if (fiche->ExecuterModal() == kResultatOk) wrapper.Valider();
}

// --- Opening

TOvFicheParametrageOrvane* CreerFicheParametrage(const QString& titre, int32_t slotSkin, bool avecExemple,
                                                 bool serveur) {
  // The caller owns the result: modal callers hold it in a unique_ptr, while
  // AfficherOptionsLocales leaves it to delete itself on closing.
  auto* fiche = new TOvFicheParametrageOrvane(slotSkin);
  fiche->SetServeur(serveur);
  fiche->setWindowTitle(titre);
  fiche->BtnDemo()->setVisible(avecExemple);
  return fiche;
}

// The two lists are written only on OK and keep their contents otherwise. The wrappers remain the
// caller's.
bool EditerOptionsServeur(const std::vector<TOptionsWrapper*>& wrappers, const QString& titre,
                          QStringList& aSauvegarder, QStringList& aSupprimer) {
  const std::unique_ptr<TOvFicheParametrageOrvane> fiche(CreerFicheParametrage(titre, 1, false, true));
  for (TOptionsWrapper* wrapper : wrappers) fiche->AjouterWrapper(wrapper);
  if (fiche->ExecuterModal() != kResultatOk) return false;
  aSauvegarder = fiche->OptionsASauvegarder();
  aSupprimer = fiche->OptionsASupprimer();
  return true;
}

TOvFicheParametrageOrvane* AfficherOptionsLocales(std::vector<std::unique_ptr<TOptionsWrapper>> wrappers,
                                                  const QString& titre, int32_t slotSkin, bool avecExemple) {
  TOvFicheParametrageOrvane* fiche = CreerFicheParametrage(titre, slotSkin, avecExemple, false);
  // Must be in force before the window can close, as release() below leaves the wrappers with no
  // other owner.
  fiche->SetNonModal(true);
  for (std::unique_ptr<TOptionsWrapper>& wrapper : wrappers) fiche->AjouterWrapper(wrapper.release());
  // Edits are validated as they are made, so there is nothing left to cancel. The returned pointer
  // is valid only until the user closes the window.
  fiche->BtnAnnuler()->hide();
  fiche->BtnFermer()->setText(SBtnFermerParametrage.Charger());
  fiche->show();
  return fiche;
}

// --- TEditeurOptionsDynamiquesFiche

bool TEditeurOptionsDynamiquesFiche::Editer(const QString& titre, const TypeListeWrappers& wrappers,
                                            ICommandesFichiersOptions* commandes) {
  // True means that the user confirmed, even if neither button was pressed or commandes is null;
  // in those cases no command is sent.
  QStringList aSauvegarder;
  QStringList aSupprimer;
  if (!EditerOptionsServeur(wrappers, titre, aSauvegarder, aSupprimer)) return false;
  // Each button moves every name shown: one list at most is not empty.
  if (commandes && !aSauvegarder.isEmpty()) commandes->SauvegarderFichiers();
  if (commandes && !aSupprimer.isEmpty()) commandes->SupprimerFichiers();
  return true;
}

void TEditeurOptionsDynamiquesFiche::AfficherOptionsLocales(const QString& titre,
                                                            std::vector<std::unique_ptr<TOptionsWrapper>> wrappers) {
  // The qualified name is required: a plain one would find this method instead of the free
  // function. The returned window is not kept, since it deletes itself.
  orvane::AfficherOptionsLocales(std::move(wrappers), titre, 1, false);
}

bool TEditeurOptionsDynamiquesFiche::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEditeurOptionsDynamiques>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
