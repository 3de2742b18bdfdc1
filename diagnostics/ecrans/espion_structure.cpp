#include "diagnostics/ecrans/espion_structure.h"

#include "diagnostics/ecrans/etat_controles.h"
#include "foundation/base/format.h"
#include "foundation/systeme/memoire.h"
#include "foundation/text/texte_html.h"
#include "platform/memoire_processus.h"
#include "tables/table_affichage_arbre.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/drawing/alignement.h"
#include "ui/drawing/codes_orva_font.h"
#include "ui/drawing/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/info_debug.h"
#include "ui/drawing/mise_a_echelle.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/controles_cellule.h"
#include "ui/lists/treeview_liste.h"

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

OV_UNITE_SOURCE(TFicheEspionStructureF11);

namespace {

// The tree is built again from the event loop, once the window has painted.
const auto kEvenementRafraichir = static_cast<QEvent::Type>(QEvent::User + 0x2400);

// Design sizes (at 96 dpi).
constexpr int32_t kLargeurArbre = 560;
constexpr int32_t kHauteurBas = 220;
constexpr int32_t kLargeurDroite = 406;
constexpr std::array<int32_t, 3> kLargeursColonnes = {70, 454, 96};

constexpr TColor kOrange = 42495;
// The background of the figures' line.
constexpr TColor kFondInfos = 14869218;

struct TypeBoutonArbre {
  TypeCodeChar glyphe;
  const TexteRessource* hint;
};

const std::array<TypeBoutonArbre, kNombreBoutonsEspion>& BoutonsArbre() {
  static const std::array<TypeBoutonArbre, kNombreBoutonsEspion> boutons = {{
      {C_icon_signin, &SEspionAllerFocused},
      {C_icon_curseur_souris, &SEspionAllerCurseur},
      {C_icon_question_sign, &SEspionAnomalies},
      {C_icon_ol, &SEspionPlusProfond},
      {C_icon_eye_close, &SEspionInvisibles},
  }};
  return boutons;
}

QString NomOuClasse(const QWidget* controle) {
  return controle->objectName().isEmpty() ? QString::fromLatin1(controle->metaObject()->className())
                                          : controle->objectName();
}

bool EstFicheOuCadre(const QWidget* controle) {
  return controle->isWindow() || dynamic_cast<const TOvCustomFrame*>(controle) != nullptr;
}

std::vector<QWidget*> EnfantsWidgets(const QWidget* controle) {
  std::vector<QWidget*> enfants;
  for (QObject* objet : controle->children()) {
    // isWidgetType is a flag; a cast through the meta-object compares names.
    if (!objet->isWidgetType()) continue;
    if (auto* enfant = static_cast<QWidget*>(objet); !enfant->isWindow()) enfants.push_back(enfant);
  }
  return enfants;
}

}  // namespace

QWidget* GetSingleClientChild(const QWidget* controle) {
  const std::vector<QWidget*> enfants = EnfantsWidgets(controle);
  return enfants.size() == 1 && Align(enfants.front()) == alClient ? enfants.front() : nullptr;
}

// ---------------------------------------------------------------------------

TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& parametres)
    : TInstanciateurF11(parametres, QCursor::pos()) {}

TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& parametres, const QPoint& pointEcran)
    : FParams(parametres) {
  FindControls(pointEcran);
}

TInstanciateurF11::~TInstanciateurF11() {
  FCadre.reset();
  FFiche.reset();
}

void TInstanciateurF11::FindControls(const QPoint& pointEcran) {
  // The deepest widget at the point, disabled ones included; else the active window.
  QWidget* controle = QApplication::widgetAt(pointEcran);
  FCtrlCurseur = controle ? controle : QApplication::activeWindow();
  FCtrlFocused = QApplication::focusWidget();
}

TFicheEspionStructureF11* TInstanciateurF11::Preparer() {
  if (!FFiche) {
    FFiche = std::make_unique<TFicheEspionStructureF11>(FicheParentePourDialogue(), this);
    FFiche->SetControles(FCtrlCurseur, FCtrlFocused);
    FCadre = std::make_unique<TWCtrlFrameRect>();
    FCadre->SetArbre(FFiche.get());
    FFiche->SetCadre(FCadre.get());
  }
  return FFiche.get();
}

void TInstanciateurF11::ShowInfos() {
  if (!FCtrlCurseur) return;
  Preparer()->ExecuterModal();
  FFiche->SetCadre(nullptr);
  FCadre.reset();
}

// ---------------------------------------------------------------------------

TFicheEspionStructureF11::TFicheEspionStructureF11(QWidget* proprietaire, TInstanciateurF11* instanciateur)
    : TOvSkinForm(proprietaire, STitreEspionStructure.Charger(), 1), FInstanciateur(instanciateur) {
  setMinimumSize(MettreAEchelle(100), MettreAEchelle(100));
  resize(MettreAEchelle(1110), MettreAEchelle(800));
  setWindowState(windowState() | Qt::WindowMaximized);

  auto* disposition = new QVBoxLayout(this);
  auto* separation = new QSplitter(Qt::Horizontal, this);
  disposition->addWidget(separation, 1);

  FTVControls = new TOvTreeviewListe(separation);
  FTVControls->setObjectName(u"TVControls"_qs);
  FTVControls->setMinimumWidth(MettreAEchelle(kLargeurArbre) / 2);
  FTVControls->resize(MettreAEchelle(kLargeurArbre), FTVControls->height());
  FTVControls->SetActiverDragDrop(true);
  FTVControls->SetActiverMultiSelection(true);
  FTVControls->SetAvecBoutonRecherche(true);
  FTVControls->SetAvecBoutonDeploiement(true);
  FTVControls->SetAvecBoutonExportCSV(false);
  FTVControls->SetShowChildCount(true);
  FTVControls->SetVariableIconSpacing(true);
  separation->addWidget(FTVControls);

  auto* panelFiltres = new QWidget(separation);
  panelFiltres->setObjectName(u"PanelFiltres"_qs);
  auto* dispositionFiltres = new QVBoxLayout(panelFiltres);
  dispositionFiltres->setContentsMargins(0, 0, 0, 0);
  auto* panelTitre = new QWidget(panelFiltres);
  panelTitre->setObjectName(u"PanelTitreInfosDebug"_qs);
  panelTitre->setAutoFillBackground(true);
  QPalette palette = panelTitre->palette();
  palette.setColor(QPalette::Window, CouleurQt(CouleurFondNeutre()));
  panelTitre->setPalette(palette);
  auto* dispositionTitre = new QHBoxLayout(panelTitre);
  dispositionTitre->setContentsMargins(0, 0, 0, 0);
  FCBImages = new TOvCheckBox(panelTitre);
  FCBImages->setText(SEspionImages.Charger());
  FCBEfficience = new TOvCheckBox(panelTitre);
  FCBEfficience->setText(SEspionEfficience.Charger());
  dispositionTitre->addWidget(FCBImages);
  dispositionTitre->addWidget(FCBEfficience);
  for (size_t genre = 0; genre < FCBInfos.size(); ++genre) {
    FCBInfos[genre] = new TOvCheckBox(panelTitre);
    FCBInfos[genre]->setText(LibelleDebugGenerique(static_cast<TypeDebugGenerique>(genre)));
    dispositionTitre->addWidget(FCBInfos[genre]);
    QObject::connect(FCBInfos[genre], &QAbstractButton::clicked, this,
                     [this, genre](bool coche) { FInstanciateur->FParams.CheckBoxDebugState[genre] = coche; });
  }
  dispositionTitre->addStretch(1);
  QObject::connect(FCBImages, &QAbstractButton::clicked, this,
                   [this](bool coche) { FInstanciateur->FParams.ShowPictures = coche; });
  QObject::connect(FCBEfficience, &QAbstractButton::clicked, this,
                   [this](bool coche) { FInstanciateur->FParams.ShowEfficiency = coche; });
  dispositionFiltres->addWidget(panelTitre);
  // The debug views' place.
  FHTMLViewer = new QWidget(panelFiltres);
  FHTMLViewer->setObjectName(u"HTMLViewer"_qs);
  dispositionFiltres->addWidget(FHTMLViewer, 1);
  separation->addWidget(panelFiltres);
  separation->setStretchFactor(1, 1);

  // The bottom: the selected widget's identity, the figures, the options.
  auto* panelBas = new QWidget(this);
  panelBas->setObjectName(u"PanelBottom"_qs);
  panelBas->setFixedHeight(MettreAEchelle(kHauteurBas));
  auto* dispositionBas = new QHBoxLayout(panelBas);
  dispositionBas->setContentsMargins(2, 2, 2, 2);
  auto* grille = new QGridLayout();
  grille->setSpacing(1);
  for (size_t colonne = 0; colonne < kLargeursColonnes.size(); ++colonne) {
    grille->setColumnMinimumWidth(static_cast<int>(colonne), MettreAEchelle(kLargeursColonnes[colonne]));
  }
  grille->setColumnStretch(1, 1);
  const auto champ = [&](const QString& libelle, int ligne, bool surDeux) {
    grille->addWidget(new QLabel(libelle, panelBas), ligne, 0);
    auto* edition = new TOvEdit(panelBas);
    edition->setReadOnly(true);
    grille->addWidget(edition, ligne, 1, 1, surDeux ? 2 : 1);
    return edition;
  };
  FEdName = champ(u"Name"_qs, 0, true);
  FEdUnit = champ(u"Unit "_qs, 1, false);
  grille->addWidget(new QPushButton(u"OPEN UNIT"_qs, panelBas), 1, 2);
  FEdClassUnit = champ(u"Class Unit "_qs, 2, false);
  grille->addWidget(new QPushButton(u"OPEN CLASS UNIT"_qs, panelBas), 2, 2);
  FEdOwner = champ(u"Owner"_qs, 3, true);
  FEdClassName = champ(u"Class "_qs, 4, true);
  FCBChangeString = new TOvComboBox(panelBas);
  FCBChangeString->addItems({u"Caption"_qs, u"Hint"_qs, u"Name"_qs});
  FCBChangeString->setCurrentIndex(0);
  grille->addWidget(FCBChangeString, 5, 0);
  FEdCaption = new TOvEdit(panelBas);
  grille->addWidget(FEdCaption, 5, 1);
  grille->addWidget(new QPushButton(u"▶ Appliquer Texte"_qs, panelBas), 5, 2);
  FHVLog = new QWidget(panelBas);
  FHVLog->setObjectName(u"HVLog"_qs);
  FHVLog->setMinimumHeight(MettreAEchelle(80));
  grille->addWidget(FHVLog, 6, 0, 1, 3);
  FLblInfos = new QLabel(panelBas);
  FLblInfos->setObjectName(u"LblInfos"_qs);
  FLblInfos->setAutoFillBackground(true);
  QPalette paletteInfos = FLblInfos->palette();
  paletteInfos.setColor(QPalette::Window, CouleurQt(kFondInfos));
  FLblInfos->setPalette(paletteInfos);
  grille->addWidget(FLblInfos, 7, 0, 1, 3);
  dispositionBas->addLayout(grille, 1);

  auto* panelDroite = new QWidget(panelBas);
  panelDroite->setObjectName(u"PanelRight"_qs);
  panelDroite->setFixedWidth(MettreAEchelle(kLargeurDroite));
  auto* dispositionDroite = new QVBoxLayout(panelDroite);
  FCBCtrlInfos = new TOvComboBox(panelDroite);
  for (int32_t type = 0; type < TWCtrlFrameRect::kNombreDrawingTypes; ++type) {
    FCBCtrlInfos->addItem(TWCtrlFrameRect::Libelle(static_cast<TWCtrlFrameRect::TDrawingType>(type)));
  }
  dispositionDroite->addWidget(FCBCtrlInfos);
  FCBAlign = new TOvComboBox(panelDroite);
  FCBAlign->addItems(
      {u"alNone"_qs, u"alTop"_qs, u"alBottom"_qs, u"alLeft"_qs, u"alRight"_qs, u"alClient"_qs, u"alCustom"_qs});
  dispositionDroite->addWidget(FCBAlign);
  dispositionDroite->addStretch(1);
  dispositionBas->addWidget(panelDroite);
  disposition->addWidget(panelBas);

  // The tree's buttons and its markers.
  for (int32_t position = 0; position < kNombreBoutonsEspion; ++position) {
    TOvSkinListeBoutonImage* bouton = FTVControls->AjouterBoutonImage(true, position);
    bouton->SetGlyph(BoutonsArbre()[static_cast<size_t>(position)].glyphe, QColor());
    bouton->setToolTip(BoutonsArbre()[static_cast<size_t>(position)].hint->Charger());
    FBoutons[static_cast<size_t>(position)] = bouton;
  }
  FBoutons[beInvisibles]->SetGroupIndex(1);
  FBoutons[beInvisibles]->SetAllowAllUp(true);
  QObject::connect(FBoutons[beFocused], &QAbstractButton::clicked, this, [this] {
    if (FNoeudFocused != 0) FTVControls->SelectionnerNoeud(FNoeudFocused);
  });
  QObject::connect(FBoutons[beCurseur], &QAbstractButton::clicked, this, [this] {
    if (FNoeudCurseur != 0) FTVControls->SelectionnerNoeud(FNoeudCurseur);
  });
  QObject::connect(FBoutons[beAnomalies], &QAbstractButton::clicked, this, [this] { SelectionnerAnomalies(); });
  QObject::connect(FBoutons[bePlusProfond], &QAbstractButton::clicked, this, [this] { AfficherPlusProfond(); });
  QObject::connect(FBoutons[beInvisibles], &QAbstractButton::clicked, this, [this] {
    FInstanciateur->FParams.ShowInvisibles = FBoutons[beInvisibles]->GetDown();
    PostRefreshTree();
  });
  const TColor rouge = CouleurRouge(false);
  FTVControls->Dessin().FGlyphes = {
      TypeInfoChar::CreateBasic(C_icon_file_text_alt, clNone, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_question_sign, kOrange, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_fullscreen, rouge, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_warning_sign, rouge, efsNormal, rNormal),
  };
  FTVControls->OnNodeChange = [this](TOvTreeviewListe*, Cardinal, const TypeTreeNode&) { SurChangementNoeud(); };
  FTVControls->SetOnNodeAccederHint([this](TOvTreeviewListe*, Cardinal numero, const TypeTreeNode&, QString& texte) {
    if (const QString hint = HintNoeud(numero); !hint.isEmpty()) texte = hint;
  });
  QObject::connect(FCBCtrlInfos, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    FInstanciateur->FParams.DrawingType = static_cast<uint8_t>(std::max(index, 0));
    DessinerCadre();
  });
  LireParametres();
}

TFicheEspionStructureF11::~TFicheEspionStructureF11() = default;

void TFicheEspionStructureF11::LireParametres() {
  const TypeParametresF11& p = FInstanciateur->FParams;
  ChangerCocheSansClic(FCBEfficience, p.ShowEfficiency);
  ChangerCocheSansClic(FCBImages, p.ShowPictures);
  FBoutons[beInvisibles]->SetDownSansClic(p.ShowInvisibles);
  const QSignalBlocker bloqueur(FCBCtrlInfos);
  FCBCtrlInfos->setCurrentIndex(std::min<int>(p.DrawingType, TWCtrlFrameRect::kNombreDrawingTypes - 1));
  for (size_t genre = 0; genre < FCBInfos.size(); ++genre)
    ChangerCocheSansClic(FCBInfos[genre], p.CheckBoxDebugState[genre]);
}

void TFicheEspionStructureF11::SetControles(QWidget* curseur, QWidget* focused) {
  FCtrlCurseur = curseur;
  FCtrlFocused = focused;
}

void TFicheEspionStructureF11::showEvent(QShowEvent* evenement) {
  TOvSkinForm::showEvent(evenement);
  PostRefreshTree();
}

void TFicheEspionStructureF11::keyPressEvent(QKeyEvent* evenement) {
  if (evenement->key() == Qt::Key_Escape) {
    close();
    return;
  }
  TOvSkinForm::keyPressEvent(evenement);
}

void TFicheEspionStructureF11::PostRefreshTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::postEvent(this, new QEvent(kEvenementRafraichir));
}

void TFicheEspionStructureF11::customEvent(QEvent* evenement) {
  if (evenement->type() != kEvenementRafraichir) {
    TOvSkinForm::customEvent(evenement);
    return;
  }
  RefreshTree();
  FBoutons[beCurseur]->click();
  if (FNoeudDernier != 0) FTVControls->SelectionnerNoeud(FNoeudDernier);
  FTVControls->setFocus();
  QApplication::restoreOverrideCursor();
}

bool TFicheEspionStructureF11::EstListe(const QWidget* controle) const {
  return EstControleAffiche(controle) || FBoutons[beInvisibles]->GetDown();
}

bool TFicheEspionStructureF11::MesurerBranche(const QWidget* controle, int32_t niveau) {
  if (!EstListe(controle)) return false;
  TypeBranche branche{0, niveau, niveau};
  for (const QWidget* enfant : EnfantsWidgets(controle)) {
    if (!MesurerBranche(enfant, niveau + 1)) continue;
    const TypeBranche& sous = FBranches[enfant];
    branche.Descendants += 1 + sous.Descendants;
    branche.PlusProfond = std::max(branche.PlusProfond, sous.PlusProfond);
  }
  FBranches.insert(controle, branche);
  return true;
}

Cardinal TFicheEspionStructureF11::AddControlNode(QWidget* controle, Cardinal pere) {
  const auto mesure = FBranches.constFind(controle);
  if (mesure == FBranches.constEnd()) return 0;
  const bool affiche = EstControleAffiche(controle);
  QString caption = (controle->objectName().isEmpty() ? SEspionPasDeNom.Charger() : controle->objectName()) + u": "_qs +
                    QString::fromLatin1(controle->metaObject()->className());
  TypeTreeNode noeud = TTableAffTreeList::DefaultTreeNode(QString());
  const TColor rouge = CouleurRouge(false);
  if (affiche) {
    const bool masque = EstMasque(controle);
    if (masque) {
      caption = SEspionMasque.Charger() + caption;
      noeud.LeftImageIndex.push_back(kMarqueurMasque);
      noeud.FontColor = rouge;
    }
    const auto* titre = dynamic_cast<const TOvPanelTitre*>(controle->parentWidget());
    const bool delegue = titre && !titre->ContientControle(controle);
    if (delegue) {
      caption = SEspionDelegate.Charger() + caption;
      noeud.LeftImageIndex.push_back(kMarqueurDelegue);
      noeud.FontColor = rouge;
    }
    if (EstFicheOuCadre(controle)) {
      noeud.FontStyles = fsBold | fsUnderline;
      noeud.FontColor = CouleurVerte(false);
      noeud.LeftImageIndex.push_back(kMarqueurFiche);
    }
    if (!controle->isEnabled() && !masque && !delegue) noeud.FontColor = CouleurTexte(false);
  } else {
    caption = SEspionInvisible.Charger() + caption;
    noeud.FontColor = rouge;
  }
  if (EstDesynchroniseEnabledVisible(controle)) noeud.FontColor = rouge;
  if (GetSingleClientChild(controle)) noeud.LeftImageIndex.push_back(kMarqueurClientUnique);
  noeud.ActionDrop = TypeActionDrop{TypeActionDropElement::adDropIn};
  if (const TypeBranche& branche = *mesure; branche.Descendants > 0) {
    caption += Format(SEspionStatistiques, {branche.Descendants, branche.Niveau, branche.PlusProfond});
    noeud.Numeros = {static_cast<Cardinal>(branche.Descendants), static_cast<Cardinal>(branche.Niveau),
                     static_cast<Cardinal>(branche.PlusProfond)};
  }
  noeud.Caption = caption;
  return FTVControls->AjouterNoeud(pere, noeud);
}

void TFicheEspionStructureF11::AjouterBranche(QWidget* controle, Cardinal pere) {
  const Cardinal numero = AddControlNode(controle, pere);
  if (numero == 0) return;
  FControles.insert(numero, controle);
  FNoeuds.insert(controle, numero);
  if (controle == FCtrlCurseur) FNoeudCurseur = numero;
  if (controle == FCtrlFocused) FNoeudFocused = numero;
  if (controle == FDernierSelectionne) FNoeudDernier = numero;
  for (QWidget* enfant : EnfantsWidgets(controle)) AjouterBranche(enfant, numero);
}

void TFicheEspionStructureF11::RefreshTree() {
  FTVControls->Vider();
  FControles.clear();
  FNoeuds.clear();
  FBranches.clear();
  FNoeudCurseur = FNoeudFocused = FNoeudDernier = 0;
  FNiveauMax = 0;
  if (QWidget* racine = FCtrlCurseur) {
    while (racine->parentWidget()) racine = racine->parentWidget();
    // The tree numbers its top nodes' level 1.
    if (MesurerBranche(racine, 1)) FNiveauMax = FBranches[racine].PlusProfond;
    const bool bloque = FTVControls->BloquerDisposition();
    AjouterBranche(racine, 0);
    if (bloque) FTVControls->DebloquerDisposition();
  }
  FBoutons[bePlusProfond]->setToolTip(Format(SEspionPlusProfond, {FNiveauMax}));
  MettreAJourInfos();
}

void TFicheEspionStructureF11::MettreAJourInfos() {
  double megaOctets = 0;
  try {
    megaOctets = static_cast<double>(TMemory::ProcessMemory()) / 1048576.0;
  } catch (const std::exception&) {
    megaOctets = 0;
  }
  int32_t natives = 0;
  for (const QWidget* w : QApplication::allWidgets()) natives += w->internalWinId() != 0 ? 1 : 0;
  int64_t ouverts = 0;
  int64_t limite = 0;
  if (!plateforme::DescripteursProcessus(ouverts, limite) || limite < 0) limite = 0;
  FLblInfos->setText(Format(SEspionMemoire, {megaOctets, static_cast<int32_t>(QApplication::topLevelWidgets().size()),
                                             natives, ouverts, limite}));
}

void TFicheEspionStructureF11::SurChangementNoeud() {
  FDernierSelectionne = GetSelectedControl();
  DessinerCadre();
  FTVControls->setFocus();
}

void TFicheEspionStructureF11::DessinerCadre() {
  if (!FCadre) return;
  QWidget* controle = GetSelectedControl();
  const auto type = static_cast<TWCtrlFrameRect::TDrawingType>(FInstanciateur->FParams.DrawingType);
  if (!controle || type >= TWCtrlFrameRect::dtNone) {
    FCadre->hide();
    return;
  }
  FCadre->DrawControl(controle, type);
  FCadre->show();
}

QWidget* TFicheEspionStructureF11::GetSelectedControl() const { return ControleDe(FTVControls->NoeudSelectionne()); }

std::vector<QWidget*> TFicheEspionStructureF11::GetSelectedControls() const {
  std::vector<QWidget*> controles;
  for (const Cardinal numero : FTVControls->GetNoeudsSelectionnes()) {
    if (QWidget* controle = ControleDe(numero)) controles.push_back(controle);
  }
  return controles;
}

void TFicheEspionStructureF11::SelectionnerAnomalies() {
  std::vector<Cardinal> trouves;
  for (const Cardinal numero : FTVControls->NumerosNoeuds()) {
    const TypeListeIndicesImages marqueurs = FTVControls->GetNoeud(numero).LeftImageIndex;
    if (!marqueurs.empty() && marqueurs != TypeListeIndicesImages{kMarqueurFiche}) trouves.push_back(numero);
  }
  if (trouves.empty()) QMessageBox::information(this, SEspionSuggestions.Charger(), SEspionAucunConseil.Charger());
  FTVControls->SelectionnerNoeuds(trouves);
}

void TFicheEspionStructureF11::AfficherPlusProfond() {
  FTVControls->SelectionnerNoeuds({});
  std::vector<Cardinal> numeros = FTVControls->NumerosNoeuds();
  std::sort(numeros.begin(), numeros.end());
  for (const Cardinal numero : numeros) {
    if (FTVControls->GetNoeud(numero).Level == FNiveauMax) {
      FTVControls->AfficherNoeud(numero);
      FTVControls->SelectionnerNoeuds({numero});
      return;
    }
  }
}

QString TFicheEspionStructureF11::HintNoeud(Cardinal numero) const {
  TypeTreeNode noeud;
  if (!FTVControls->TryGetNoeud(numero, noeud)) return QString();
  QString hint;
  if (noeud.Numeros.size() == 3) {
    const auto ligne = [](const TexteRessource& libelle, int64_t valeur) {
      return Format(u"<tr><td>%s</td><td style=\"text-align: center;\"><b>%d</td></tr>"_qs,
                    {libelle.Charger(), valeur});
    };
    hint = u"<table style=\"margins: 3px;\" border=\"1\">"_qs +
           ligne(SEspionFilsDirects, FTVControls->NombreFils(numero)) + ligne(SEspionTotalSousPere, noeud.Numeros[0]) +
           ligne(SEspionProfondeur, noeud.Numeros[1]) + ligne(SEspionProfondeurMax, noeud.Numeros[2]) + u"</table>"_qs;
  }
  const QWidget* controle = ControleDe(numero);
  if (const QWidget* enfant = controle ? GetSingleClientChild(controle) : nullptr) {
    const QString conteneur = NomOuClasse(controle);
    const QString fils = NomOuClasse(enfant);
    const TypeInfoChar& glyphe = FTVControls->Dessin().FGlyphes[kMarqueurClientUnique];
    hint += Format(SEspionConseilClient, {GlyphVersHTML(glyphe.FCodeChar, glyphe.FontColor, QString(), 10, QString()),
                                          conteneur, fils, fils, conteneur, conteneur, fils, conteneur, fils});
  }
  return hint.isEmpty() ? hint : MarquerTexteHTML(hint, 640);
}

Cardinal TFicheEspionStructureF11::NoeudDeControle(const QWidget* controle) const { return FNoeuds.value(controle, 0); }

Cardinal TFicheEspionStructureF11::PremierNoeud() const {
  return FTVControls->NombreNoeuds() > 0 ? FTVControls->PremierNoeud() : 0;
}

Cardinal TFicheEspionStructureF11::PereDe(Cardinal noeud) const { return noeud == 0 ? 0 : FTVControls->GetPere(noeud); }

QWidget* TFicheEspionStructureF11::ControleDe(Cardinal noeud) const { return FControles.value(noeud).data(); }

std::vector<Cardinal> TFicheEspionStructureF11::FilsDe(Cardinal noeud) const {
  std::vector<Cardinal> fils = FTVControls->GetListeFils(noeud);
  // A node whose children are not loaded reads [0].
  std::erase(fils, Cardinal{0});
  return fils;
}

}  // namespace orvane
