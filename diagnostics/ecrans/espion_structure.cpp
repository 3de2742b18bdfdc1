/*
 * Opens a modal inspection window on the running application's own widgets. TInstanciateurF11
 * notes the widget under the cursor and the focused one, then Preparer builds the form and its
 * overlay frame. Showing the form posts an event, and RefreshTree then climbs to the top widget,
 * measures the branches and adds one tree node per listed widget. Selecting a node refills the
 * identity fields, the option editors, the overlay and the debug HTML, and an edit goes straight
 * to the selected live widgets. FControles and FNoeuds link node numbers and widgets and are
 * rebuilt at each refresh; the user's display choices live in the instanciateur's FParams.
 */
#include "diagnostics/ecrans/espion_structure.h"

#include "diagnostics/ecrans/etat_controles.h"
#include "foundation/base/format.h"
#include "foundation/systeme/memoire.h"
#include "foundation/text/texte_html.h"
#include "platform/systeme/memoire_processus.h"
#include "tables/table_affichage_arbre.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/css_html.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/bases/info_debug.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/cadre.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "ui/forms/fiches/panel_titre.h"
#include "ui/lists/elements/controles_cellule.h"
#include "ui/lists/elements/objet_glisser_lignes.h"
#include "ui/lists/panneau/treeview_liste.h"
#include "ui/controls/spin_edit.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/choix/dialogue_couleur.h"
#include "ui/forms/menus/menu_contextuel.h"
#include "ui/html/visionneuse_html.h"
#include "ui/selection/ressources_dessin.h"

#include <QAbstractScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QFileDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QGroupBox>
#include <QMenu>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace orvane {

OV_UNITE_SOURCE(TFicheEspionStructureF11);

namespace {

// The tree is built again from the event loop, once the window has painted.
const auto kEvenementRafraichir = static_cast<QEvent::Type>(QEvent::User + 0x2400);
// The style elements are applied from the event loop, after the click.
const auto kEvenementStyleElements = static_cast<QEvent::Type>(QEvent::User + 0x2401);
// How long the loop runs once they are applied, so that the widgets repaint.
constexpr int64_t kAttenteStyleElementsMs = 250;

// Design sizes (at 96 dpi).
constexpr int32_t kLargeurArbre = 560;
constexpr int32_t kHauteurBas = 220;
constexpr int32_t kLargeurDroite = 406;
// Minimum widths of the bottom grid's columns: labels, fields, then buttons. The middle column
// also takes the spare width through setColumnStretch.
constexpr std::array<int32_t, 3> kLargeursColonnes = {70, 454, 96};

constexpr TColor kOrange = 42495;
// The background of the figures' line.
constexpr TColor kFondInfos = 14869218;

// What one tree button needs. The hint is a pointer to the resource, so its text is loaded when
// the button is made and not when this table is.
struct TypeBoutonArbre {
  TypeCodeChar glyphe;
  const TexteRessource* hint;
};

// The order must be that of the be constants: the constructor stores the button of position n in
// FBoutons[n], and later code finds it again through FBoutons[beCurseur] and the like. Moving a
// line here without the enumeration would attach a click handler to the wrong glyph.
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

// Gives unnamed widgets something readable in the advice text that HintNoeud builds.
QString NomOuClasse(const QWidget* controle) {
  return controle->objectName().isEmpty() ? QString::fromLatin1(controle->metaObject()->className())
                                          : controle->objectName();
}

// Decides two things: which nodes AddControlNode draws as forms, and where RemplirIdentite stops
// climbing when it looks for the unit that holds a widget.
bool EstFicheOuCadre(const QWidget* controle) {
  return controle->isWindow() || dynamic_cast<const TOvCustomFrame*>(controle) != nullptr;
}

// Calls f with each child widget that is not a window, in order.
template <class F>
void PourEnfantsWidgets(const QWidget* controle, F&& f) {
  // A shared copy of the list: f may change the children.
  const QObjectList enfants = controle->children();
  for (QObject* objet : enfants) {
    // isWidgetType is a flag; a cast through the meta-object compares names.
    if (!objet->isWidgetType()) continue;
    // The static cast relies on the isWidgetType test just above. Because the measure, the tree
    // and GetSingleClientChild all walk children through this function, they agree on what counts
    // as a child.
    if (auto* enfant = static_cast<QWidget*>(objet); !enfant->isWindow()) f(enfant);
  }
}

// The caption of a widget: a label's or a button's text, a group box's or a
// window's title.
QString Legende(const QWidget* controle) {
  // Widgets of other kinds that are not windows give an empty string, and LoadEditedString then
  // leaves the edit with its placeholder.
  if (const auto* label = qobject_cast<const QLabel*>(controle)) return label->text();
  if (const auto* bouton = qobject_cast<const QAbstractButton*>(controle)) return bouton->text();
  if (const auto* groupe = qobject_cast<const QGroupBox*>(controle)) return groupe->title();
  return controle->isWindow() ? controle->windowTitle() : QString();
}

// TOvLabel is tested before the plain QLabel, so that a label matching both goes through its own
// SetCaption instead of setText. A widget of none of these kinds is left unchanged.
void SetLegende(QWidget* controle, const QString& texte) {
  if (auto* label = dynamic_cast<TOvLabel*>(controle))
    label->SetCaption(texte);
  else if (auto* qlabel = qobject_cast<QLabel*>(controle))
    qlabel->setText(texte);
  else if (auto* bouton = qobject_cast<QAbstractButton*>(controle))
    bouton->setText(texte);
  else if (auto* groupe = qobject_cast<QGroupBox*>(controle))
    groupe->setTitle(texte);
  else if (controle->isWindow())
    controle->setWindowTitle(texte);
}

// TOvLabel keeps its hint apart from Qt's tool tip, so reading and writing must both make the same
// distinction; SetHint is the counterpart.
QString Hint(const QWidget* controle) {
  const auto* label = dynamic_cast<const TOvLabel*>(controle);
  return label ? label->Hint() : controle->toolTip();
}

void SetHint(QWidget* controle, const QString& hint) {
  if (auto* label = dynamic_cast<TOvLabel*>(controle))
    label->SetHint(hint);
  else
    controle->setToolTip(hint);
}

// The popup menu a widget shows; null when it has none.
QMenu* MenuDe(QWidget* controle) {
  // Skinned lists alone are asked for a menu. For another kind of widget the result is null, and
  // RefreshInfosDebug's own menu section stays out.
  auto* liste = dynamic_cast<TOvCustomSkinListe*>(controle);
  return liste ? liste->PopupMenu() : nullptr;
}

QString Section(const QString& titre, const QString& contenu) { return Format(SEspionTitreSection, {titre}) + contenu; }

}  // namespace

// Finds the child that fills its parent by itself, which makes the parent a candidate for removal.
// Hidden children are counted too, so a visible client child beside a hidden one gives null. With
// no child, the count test fails first and Align is not called on a null pointer.
QWidget* GetSingleClientChild(const QWidget* controle) {
  QWidget* seul = nullptr;
  int32_t nombre = 0;
  PourEnfantsWidgets(controle, [&](QWidget* enfant) {
    ++nombre;
    seul = enfant;
  });
  return nombre == 1 && Align(seul) == alClient ? seul : nullptr;
}

// ---------------------------------------------------------------------------

TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& parametres)
    : TInstanciateurF11(parametres, QCursor::pos()) {}

// FParams is a copy of the caller's settings. The form writes the user's choices into that copy
// during the session, and the caller's own object stays as it was.
TInstanciateurF11::TInstanciateurF11(const TypeParametresF11& parametres, const QPoint& pointEcran)
    : FParams(parametres) {
  FindControls(pointEcran);
}

// The form and the frame point at each other, so the order of destruction is spelled out here,
// frame first, instead of depending on the order in which the members are declared.
TInstanciateurF11::~TInstanciateurF11() {
  FCadre.reset();
  FFiche.reset();
}

// Runs from the constructor, before Preparer creates the form. Once shown, the form would itself
// lie under the cursor and hold the focus, and the widgets to inspect would be lost.
void TInstanciateurF11::FindControls(const QPoint& pointEcran) {
  // The deepest widget at the point, disabled ones included; else the active window.
  QWidget* controle = QApplication::widgetAt(pointEcran);
  // Both fields may end up null. A null FCtrlCurseur makes ShowInfos return without opening
  // anything, while a null FCtrlFocused just leaves the tree without a focused node.
  FCtrlCurseur = controle ? controle : QApplication::activeWindow();
  FCtrlFocused = QApplication::focusWidget();
}

// Builds the form and the frame once, on first use. The widgets are handed over here, before the
// form is shown, because the first refresh starts from FCtrlCurseur.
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

// ExecuterModal returns when the window is closed. The form outlives that moment, so its pointer
// to the frame is cleared before the frame is destroyed; DessinerCadre tests that pointer for
// null.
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
  // The window opens maximized. This size is the one it takes when the user restores it.
  resize(MettreAEchelle(1110), MettreAEchelle(800));
  setWindowState(windowState() | Qt::WindowMaximized);

  auto* disposition = new QVBoxLayout(this);
  auto* separation = new QSplitter(Qt::Horizontal, this);
  disposition->addWidget(separation, 1);

  FTVControls = new TOvTreeviewListe(separation);
  FTVControls->setObjectName(u"TVControls"_qs);
  // Half the design width is the minimum, so the splitter can still narrow the tree in favour of
  // the debug views.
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
  }
  dispositionTitre->addStretch(1);
  // The boxes are found by type under the title panel, so this loop must come after the last one
  // is created. A box added later would change its mark without refreshing the views.
  for (TOvCheckBox* caseInfos : panelTitre->findChildren<TOvCheckBox*>()) {
    QObject::connect(caseInfos, &QAbstractButton::clicked, this, [this, caseInfos] {
      CBInfosDebugClick(caseInfos, (QApplication::keyboardModifiers() & Qt::AltModifier) != 0);
    });
  }
  dispositionFiltres->addWidget(panelTitre);
  // The debug views' place.
  FHTMLViewer = new TOvHTMLViewer(panelFiltres);
  FHTMLViewer->setObjectName(u"HTMLViewer"_qs);
  dispositionFiltres->addWidget(FHTMLViewer, 1);
  separation->addWidget(panelFiltres);
  // Width gained by the window goes to the debug views; the tree keeps the width the user gave it.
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
  // Adds a read-only row: a label in column 0 and a field in column 1. The field also covers
  // column 2 when surDeux is true; otherwise that cell is left free for a button.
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
  // The item order must follow the te constants, because LoadEditedString and AppliquerTexte
  // switch on the combo's current index.
  FCBChangeString->addItems({u"Caption"_qs, u"Hint"_qs, u"Name"_qs});
  FCBChangeString->setCurrentIndex(teCaption);
  grille->addWidget(FCBChangeString, 5, 0);
  FEdCaption = new TOvEdit(panelBas);
  grille->addWidget(FEdCaption, 5, 1);
  auto* appliquerTexte = new QPushButton(u"▶ Appliquer Texte"_qs, panelBas);
  grille->addWidget(appliquerTexte, 5, 2);
  QObject::connect(FCBChangeString, qOverload<int>(&QComboBox::currentIndexChanged), this,
                   [this] { LoadEditedString(); });
  QObject::connect(appliquerTexte, &QPushButton::clicked, this, [this] { AppliquerTexte(); });
  FHVLog = new TOvHTMLViewer(panelBas);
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
  CreerPanneauDroit(panelDroite);
  dispositionBas->addWidget(panelDroite);
  disposition->addWidget(panelBas);

  // The tree's buttons and its markers.
  for (int32_t position = 0; position < kNombreBoutonsEspion; ++position) {
    TOvSkinListeBoutonImage* bouton = FTVControls->AjouterBoutonImage(true, position);
    bouton->SetGlyph(BoutonsArbre()[static_cast<size_t>(position)].glyphe, QColor());
    bouton->setToolTip(BoutonsArbre()[static_cast<size_t>(position)].hint->Charger());
    FBoutons[static_cast<size_t>(position)] = bouton;
  }
  // Alone in its group and allowed to be released, this button works as a toggle. Its down state
  // is what EstListe reads to decide whether hidden widgets are listed.
  FBoutons[beInvisibles]->SetGroupIndex(1);
  FBoutons[beInvisibles]->SetAllowAllUp(true);
  // The node number is read at the moment of the click, since each refresh numbers the nodes
  // again. Zero means that the focused widget is not in the tree, and the click then does nothing.
  QObject::connect(FBoutons[beFocused], &QAbstractButton::clicked, this, [this] {
    if (FNoeudFocused != 0) FTVControls->SelectionnerNoeud(FNoeudFocused);
  });
  QObject::connect(FBoutons[beCurseur], &QAbstractButton::clicked, this, [this] {
    if (FNoeudCurseur != 0) FTVControls->SelectionnerNoeud(FNoeudCurseur);
  });
  QObject::connect(FBoutons[beAnomalies], &QAbstractButton::clicked, this, [this] { SelectionnerAnomalies(); });
  QObject::connect(FBoutons[bePlusProfond], &QAbstractButton::clicked, this, [this] { AfficherPlusProfond(); });
  QObject::connect(FBoutons[beInvisibles], &QAbstractButton::clicked, this, [this] {
    // The choice is stored for LireParametres, but the refresh itself reads the button. Listing
    // other widgets changes the measures as well as the nodes, so the tree is rebuilt in full.
    FInstanciateur->FParams.ShowInvisibles = FBoutons[beInvisibles]->GetDown();
    PostRefreshTree();
  });
  const TColor rouge = CouleurRouge(false);
  // Indexed by the kMarqueur constants: HintNoeud looks up a glyph here by its constant, and
  // AddControlNode pushes the same constants into LeftImageIndex. The order of the entries must
  // stay in step with them.
  FTVControls->Dessin().FGlyphes = {
      TypeInfoChar::CreateBasic(C_icon_file_text_alt, clNone, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_question_sign, kOrange, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_fullscreen, rouge, efsNormal, rNormal),
      TypeInfoChar::CreateBasic(C_icon_warning_sign, rouge, efsNormal, rNormal),
  };
  // Connected once the right and bottom panels exist, because SurChangementNoeud fills their
  // controls.
  FTVControls->OnNodeChange = [this](TOvTreeviewListe*, Cardinal, const TypeTreeNode&) { SurChangementNoeud(); };
  FTVControls->OnTVDragCreate = [this](TOvTreeviewListe*, const TypeNodeInfo& origine, TDragControlOrvane* drag) {
    if (!PeutGlisser(origine.Numero)) return false;
    drag->Hint = SEspionModifierParent.Charger() + FEdName->text();
    return true;
  };
  FTVControls->OnTVDropInfos = [this](TOvTreeviewListe*, TDragControlOrvane*, TDropTargetInfo cible,
                                      const TypeNodeInfo& origine, TypeNodeInfo& destination, TypeDropKind& genre,
                                      bool& accepter) {
    // For other kinds of target, genre and accepter keep the values they came in with. An accepted
    // drop means that the widget becomes a child of the target, hence dkInside.
    if (cible != dtiExchangePos) return;
    genre = TypeDropKind::dkInside;
    SurDepot(origine, destination, accepter);
  };
  FMenuArbre = new QMenu(this);
  const auto action = [this](const QString& libelle, auto faire) {
    QObject::connect(FMenuArbre->addAction(libelle), &QAction::triggered, this, faire);
  };
  action(u"BringToFront"_qs, [this] {
    if (QWidget* c = GetSelectedControl(); c && c->parentWidget()) c->raise();
  });
  action(u"SendToBack"_qs, [this] {
    if (QWidget* c = GetSelectedControl(); c && c->parentWidget()) c->lower();
  });
  action(u"Remove size constraints"_qs, [this] {
    for (QWidget* c : GetSelectedControls()) {
      if (EstControleGraphique(c)) continue;
      c->setMinimumSize(0, 0);
      // QWIDGETSIZE_MAX is Qt's default maximum, so setting it removes the limit instead of
      // setting a large one.
      c->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
  });
  action(u"Expand Childs"_qs, [this] { FTVControls->DeployerNoeud(FTVControls->NoeudSelectionne(), true); });
  action(u"Export Childs"_qs, [this] {
    const QString fichier = QFileDialog::getSaveFileName(this, u"Export Childs"_qs);
    // The dialog returns an empty name when it is cancelled, and nothing is written then.
    if (!fichier.isEmpty()) ExporterBranche(fichier);
  });
  // Left empty here; RefreshInfosDebug clears it and fills it again with the commands of the
  // selected widget.
  FMenuDebug = FMenuArbre->addMenu(u"Commandes debug"_qs);
  FTVControls->SetPopupMenu(FMenuArbre);
  FTVControls->SetOnNodeAccederHint([this](TOvTreeviewListe*, Cardinal numero, const TypeTreeNode&, QString& texte) {
    // The text already proposed stays in place when the node has neither figures nor advice to
    // show.
    if (const QString hint = HintNoeud(numero); !hint.isEmpty()) texte = hint;
  });
  // Comes last because it writes into the check boxes, the tree's buttons and the overlay combo,
  // which must exist by now.
  LireParametres();
}

TFicheEspionStructureF11::~TFicheEspionStructureF11() = default;

// Brings the controls in line with FParams without running their handlers. CBInfosDebugClick
// copies the state of the boxes back into FParams in one go, so running it halfway would overwrite
// settings that have not been read yet.
void TFicheEspionStructureF11::LireParametres() {
  const TypeParametresF11& p = FInstanciateur->FParams;
  ChangerCocheSansClic(FCBEfficience, p.ShowEfficiency);
  ChangerCocheSansClic(FCBImages, p.ShowPictures);
  FBoutons[beInvisibles]->SetDownSansClic(p.ShowInvisibles);
  // Without the blocker, changing the index would write DrawingType back and refresh the selected
  // widget's view.
  const QSignalBlocker bloqueur(FCBCtrlInfos);
  // A stored type past the end of the list selects the last item. FParams itself is not corrected,
  // and DessinerCadre tests the raw value on its own.
  FCBCtrlInfos->setCurrentIndex(std::min<int>(p.DrawingType, TWCtrlFrameRect::kNombreDrawingTypes - 1));
  for (size_t genre = 0; genre < FCBInfos.size(); ++genre)
    ChangerCocheSansClic(FCBInfos[genre], p.CheckBoxDebugState[genre]);
}

// To be called before the form is shown: showEvent posts the refresh that uses these pointers as
// the starting point and for marking nodes.
void TFicheEspionStructureF11::SetControles(QWidget* curseur, QWidget* focused) {
  FCtrlCurseur = curseur;
  FCtrlFocused = focused;
}

// The build is started from here and not from the constructor, where SetControles has not yet been
// called. The form also rebuilds its tree when it is shown again.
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

// Qt stacks override cursors. Each call pushes one and each handled refresh event pops one, so two
// requests in a row still end with the normal cursor. postEvent takes ownership of the event.
void TFicheEspionStructureF11::PostRefreshTree() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::postEvent(this, new QEvent(kEvenementRafraichir));
}

// Receives the two posted requests and passes other custom events on to the base class. The style
// branch returns early because it has pushed no wait cursor to restore.
void TFicheEspionStructureF11::customEvent(QEvent* evenement) {
  if (evenement->type() == kEvenementStyleElements) {
    AppliquerStyleElements();
    return;
  }
  if (evenement->type() != kEvenementRafraichir) {
    TOvSkinForm::customEvent(evenement);
    return;
  }
  RefreshTree();
  // A simulated click selects the node of the widget that was under the cursor. It serves as the
  // default when nothing was selected before.
  FBoutons[beCurseur]->click();
  // The widget selected before the refresh wins if it is still listed. FNoeudDernier was set while
  // the nodes were added, so it keeps its value even though the click above can change
  // FDernierSelectionne through SurChangementNoeud.
  if (FNoeudDernier != 0) FTVControls->SelectionnerNoeud(FNoeudDernier);
  FTVControls->setFocus();
  QApplication::restoreOverrideCursor();
}

// The single rule for being in the tree. When it refuses a widget, MesurerBranche does not go into
// its children, so the whole branch stays out.
bool TFicheEspionStructureF11::EstListe(const QWidget* controle) const {
  return EstControleAffiche(controle) || FBoutons[beInvisibles]->GetDown();
}

// Walks the branch depth first and fills FMesures with one record per listed widget, parents
// before children, which is the order AjouterBranche follows afterwards. Example: a root at level
// 1 has children A and B, and B has a child C. A gives {0, 2, 2}, B gives {1, 2, 3}, and the root
// gets 1 + 0 + 1 + 1 = 3 descendants with 3 as the deepest level. Returns false, leaving branche
// untouched, when the widget is not listed.
bool TFicheEspionStructureF11::MesurerBranche(const QWidget* controle, int32_t niveau, TypeBranche& branche) {
  if (!EstListe(controle)) return false;
  // An index and not a reference: the recursive calls add to FMesures, which may move its
  // elements.
  const size_t place = FMesures.size();
  FMesures.push_back({controle, {}, nullptr});
  branche = {0, niveau, niveau};
  int32_t enfants = 0;
  const QWidget* seul = nullptr;
  PourEnfantsWidgets(controle, [&](const QWidget* enfant) {
    // Counted before the listing test, so unlisted children count as well. SeulEnfant thereby
    // follows the same rule as GetSingleClientChild.
    ++enfants;
    seul = enfant;
    TypeBranche sous;
    if (!MesurerBranche(enfant, niveau + 1, sous)) return;
    branche.Descendants += 1 + sous.Descendants;
    branche.PlusProfond = std::max(branche.PlusProfond, sous.PlusProfond);
  });
  FMesures[place].Branche = branche;
  FMesures[place].SeulEnfant = enfants == 1 ? seul : nullptr;
  return true;
}

// Finds a widget's record, normally by taking the next one in sequence, since nodes are added in
// the order of the measure. Example: the root has a hidden child A and a shown child B, so the
// records are root, B. Asking for A misses, builds the hash and gives null without moving on;
// asking for B then matches the second record directly. The pointer stays good as long as FMesures
// does not grow, which holds while nodes are being added.
const TFicheEspionStructureF11::TypeMesure* TFicheEspionStructureF11::MesureDe(const QWidget* controle) {
  if (FMesureSuivante < FMesures.size() && FMesures[FMesureSuivante].Controle == controle)
    return &FMesures[FMesureSuivante++];
  // The hash is built on the first miss, so a tree in which no widget is left out does without it.
  if (FIndexMesures.isEmpty()) {
    FIndexMesures.reserve(static_cast<qsizetype>(FMesures.size()));
    for (size_t i = 0; i < FMesures.size(); ++i) FIndexMesures.insert(FMesures[i].Controle, i);
  }
  const auto trouvee = FIndexMesures.constFind(controle);
  return trouvee == FIndexMesures.constEnd() ? nullptr : &FMesures[*trouvee];
}

// The resource texts are loaded once per refresh and passed down the recursion, instead of once
// for each node.
struct TFicheEspionStructureF11::TypeTextesArbre {
  QString PasDeNom = SEspionPasDeNom.Charger();
  QString Invisible = SEspionInvisible.Charger();
  QString Delegate = SEspionDelegate.Charger();
  QString Masque = SEspionMasque.Charger();
  TMotifEntiers Statistiques{SEspionStatistiques.Charger()};
};

// Builds one node from the widget's state and its measure. Returns 0 when the widget has no
// measure, meaning that it is not listed, and AjouterBranche then drops the branch. The colour
// assignments override one another in order: a masked frame is first red, then green, but keeps
// both markers, and a desynchronised state has the last word.
Cardinal TFicheEspionStructureF11::AddControlNode(QWidget* controle, Cardinal pere, const TypeTextesArbre& textes) {
  const TypeMesure* mesure = MesureDe(controle);
  if (!mesure) return 0;
  const bool affiche = EstControleAffiche(controle);
  TypeTreeNode noeud = TTableAffTreeList::DefaultTreeNode(QString());
  const TColor rouge = CouleurRouge(false);
  bool masque = false;
  bool delegue = false;
  if (affiche) {
    // Masking and delegation are looked at for shown widgets only; a hidden one just gets the red
    // colour and its prefix in the caption.
    masque = EstMasque(controle);
    if (masque) {
      noeud.LeftImageIndex.push_back(kMarqueurMasque);
      noeud.FontColor = rouge;
    }
    // A direct child that its titled panel does not report as contained is marked as delegated.
    // The root has no parent, so the cast gives null and the test is false.
    const auto* titre = dynamic_cast<const TOvPanelTitre*>(controle->parentWidget());
    delegue = titre && !titre->ContientControle(controle);
    if (delegue) {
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
    noeud.FontColor = rouge;
  }
  if (EstDesynchroniseEnabledVisible(controle)) noeud.FontColor = rouge;
  // GetSingleClientChild from the child counted by the measure.
  if (mesure->SeulEnfant && Align(mesure->SeulEnfant) == alClient)
    noeud.LeftImageIndex.push_back(kMarqueurClientUnique);
  // Only a widget that may hold children takes a dropped one.
  noeud.ActionDrop =
      EstControleGraphique(controle) ? TypeActionDrop{} : TypeActionDrop{TypeActionDropElement::adDropIn};
  // The caption in one string: the markers' prefixes (the delegate's before
  // the mask's), the name, read once (each reading goes through the name's
  // property binding), the class and the branch figures.
  const QString nom = controle->objectName();
  // Both alternatives are lvalues of the same type, so this binds to one of them without copying
  // the string.
  const QString& nomAffiche = nom.isEmpty() ? textes.PasDeNom : nom;
  const QLatin1StringView classe(controle->metaObject()->className());
  const TypeBranche& branche = mesure->Branche;
  const std::array<int32_t, 3> figures = {branche.Descendants, branche.Niveau, branche.PlusProfond};
  // Its exact room: a caption is freed and made again at every refresh.
  QString& caption = noeud.Caption;
  // The terms must mirror the pieces appended below, with 2 for the colon and the space. A shown
  // QPushButton named Ok with no child reserves 2 + 2 + 11 = 15 characters. A piece missing from
  // the sum would still be appended, at the cost of a new allocation.
  caption.reserve((affiche ? 0 : textes.Invisible.size()) + (delegue ? textes.Delegate.size() : 0) +
                  (masque ? textes.Masque.size() : 0) + nomAffiche.size() + 2 + classe.size() +
                  (branche.Descendants > 0 ? textes.Statistiques.Longueur(figures) : 0));
  if (!affiche) caption += textes.Invisible;
  if (delegue) caption += textes.Delegate;
  if (masque) caption += textes.Masque;
  caption += nomAffiche;
  caption += u": "_qs;
  caption += classe;
  if (branche.Descendants > 0) {
    textes.Statistiques.Ajouter(caption, figures);
    // HintNoeud draws its table when it finds exactly three numbers, and reads them in this order:
    // descendants, level, deepest level.
    noeud.Numeros = {static_cast<Cardinal>(branche.Descendants), static_cast<Cardinal>(branche.Niveau),
                     static_cast<Cardinal>(branche.PlusProfond)};
  }
  return FTVControls->AjouterNoeud(pere, std::move(noeud));
}

// Adds the widget and then its children, in the same order as MesurerBranche; changing one walk
// without the other would send MesureDe to its hash lookup. The two maps are filled together and
// are inverses of each other.
void TFicheEspionStructureF11::AjouterBranche(QWidget* controle, Cardinal pere, const TypeTextesArbre& textes) {
  const Cardinal numero = AddControlNode(controle, pere, textes);
  if (numero == 0) return;
  FControles.insert(numero, controle);
  FNoeuds.insert(controle, numero);
  if (controle == FCtrlCurseur) FNoeudCurseur = numero;
  if (controle == FCtrlFocused) FNoeudFocused = numero;
  if (controle == FDernierSelectionne) FNoeudDernier = numero;
  PourEnfantsWidgets(controle, [&](QWidget* enfant) { AjouterBranche(enfant, numero, textes); });
}

// Rebuilds the tree in two passes. Everything that depends on node numbers is reset first, then
// the measure gives the figures a caption needs before its children exist, and the nodes are added
// last. With a null FCtrlCurseur the tree stays empty and the deepest level is 0.
void TFicheEspionStructureF11::RefreshTree() {
  FTVControls->Vider();
  // The last refresh's guards are dropped at the end: a widget still there
  // keeps its guard's block instead of freeing it and taking another.
  const QHash<Cardinal, QPointer<QWidget>> gardes = std::exchange(FControles, {});
  FNoeuds.clear();
  // The measures' room is kept from one refresh to the next.
  FMesures.clear();
  FMesureSuivante = 0;
  FIndexMesures.clear();
  FNoeudCurseur = FNoeudFocused = FNoeudDernier = 0;
  FNiveauMax = 0;
  if (QWidget* racine = FCtrlCurseur) {
    while (racine->parentWidget()) racine = racine->parentWidget();
    // The tree numbers its top nodes' level 1.
    if (TypeBranche branche; MesurerBranche(racine, 1, branche)) FNiveauMax = branche.PlusProfond;
    // The measure has just counted the listed widgets, so both maps get their final room before
    // the nodes go in.
    FControles.reserve(static_cast<qsizetype>(FMesures.size()));
    FNoeuds.reserve(static_cast<qsizetype>(FMesures.size()));
    // The tree's layout is held back while the nodes are added, and released only if this call
    // reports having blocked it, so a block set by a caller would remain in force.
    const bool bloque = FTVControls->BloquerDisposition();
    AjouterBranche(racine, 0, TypeTextesArbre{});
    if (bloque) FTVControls->DebloquerDisposition();
  }
  FBoutons[bePlusProfond]->setToolTip(Format(SEspionPlusProfond, {FNiveauMax}));
  MettreAJourInfos();
}

// Fills the line of process figures. A source that fails shows as 0 and does not stop the refresh.
// Memory is divided by 1 048 576, so 157 286 400 is shown as 150.
void TFicheEspionStructureF11::MettreAJourInfos() {
  double megaOctets = 0;
  try {
    megaOctets = static_cast<double>(TMemory::ProcessMemory()) / 1048576.0;
  } catch (const std::exception&) {
    megaOctets = 0;
  }
  int32_t natives = 0;
  // internalWinId tells whether a native window exists without creating one. Calling winId instead
  // would create the very windows being counted.
  for (const QWidget* w : QApplication::allWidgets()) natives += w->internalWinId() != 0 ? 1 : 0;
  int64_t ouverts = 0;
  int64_t limite = 0;
  if (!plateforme::DescripteursProcessus(ouverts, limite) || limite < 0) limite = 0;
  FLblInfos->setText(Format(SEspionMemoire, {megaOctets, static_cast<int32_t>(QApplication::topLevelWidgets().size()),
                                             natives, ouverts, limite}));
}

// Remembers the widget itself and not its node number, because numbers do not survive a refresh;
// AjouterBranche finds the new number from it. Focus returns to the tree so that the keyboard can
// go on moving through the nodes.
void TFicheEspionStructureF11::SurChangementNoeud() {
  FDernierSelectionne = GetSelectedControl();
  RefreshControlInfos();
  RefreshInfosDebug();
  FTVControls->setFocus();
}

// Places the overlay on the selected widget, or hides it when nothing is selected or the type is
// dtNone or beyond.
void TFicheEspionStructureF11::DessinerCadre() {
  if (!FCadre) return;
  QWidget* controle = GetSelectedControl();
  const auto type = static_cast<TWCtrlFrameRect::TDrawingType>(FInstanciateur->FParams.DrawingType);
  if (!controle || type >= TWCtrlFrameRect::dtNone) {
    FCadre->hide();
    return;
  }
  FCadre->DrawControl(controle, type);
  // The overlay leaves the spy's own window uncovered, whatever it frames.
  QRegion visible(FCadre->rect());
  // frameGeometry is in screen coordinates while a mask is in the overlay's own. With the overlay
  // at (100, 50) and the spy at (300, 200), the cut-out starts at (200, 150).
  visible -= QRegion(frameGeometry().translated(-FCadre->geometry().topLeft()));
  // An empty region must not reach setMask: Qt takes it as no mask, and the overlay would then
  // cover the spy completely.
  if (visible.isEmpty()) {
    FCadre->hide();
    return;
  }
  if (visible == QRegion(FCadre->rect()))
    FCadre->clearMask();
  else
    FCadre->setMask(visible);
  FCadre->show();
}

QWidget* TFicheEspionStructureF11::GetSelectedControl() const { return ControleDe(FTVControls->NoeudSelectionne()); }

// Widgets destroyed since the last refresh are left out, so the result may be shorter than the
// tree's selection, or empty.
std::vector<QWidget*> TFicheEspionStructureF11::GetSelectedControls() const {
  std::vector<QWidget*> controles;
  for (const Cardinal numero : FTVControls->GetNoeudsSelectionnes()) {
    if (QWidget* controle = ControleDe(numero)) controles.push_back(controle);
  }
  return controles;
}

// A node counts as soon as it carries a marker other than the form marker alone: {kMarqueurFiche}
// is ignored, while a form that is also masked is kept. Colours are not looked at, so a hidden or
// disabled widget without a marker is not selected.
void TFicheEspionStructureF11::SelectionnerAnomalies() {
  std::vector<Cardinal> trouves;
  for (const Cardinal numero : FTVControls->NumerosNoeuds()) {
    const TypeListeIndicesImages marqueurs = FTVControls->GetNoeud(numero).LeftImageIndex;
    if (!marqueurs.empty() && marqueurs != TypeListeIndicesImages{kMarqueurFiche}) trouves.push_back(numero);
  }
  if (trouves.empty()) QMessageBox::information(this, SEspionSuggestions.Charger(), SEspionAucunConseil.Charger());
  FTVControls->SelectionnerNoeuds(trouves);
}

// Selects one node at the deepest level. The numbers are sorted so that the lowest one wins among
// several at that level, whatever order the tree returns them in. The comparison works because
// MesurerBranche starts at 1, as the tree's own levels do.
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

// Builds the hint in up to two parts: the branch figures stored in the node, and the advice about
// a lone client child. The second part is computed from the live widget when the hint is asked
// for, so it can differ from the marker set at the last refresh.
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
    // The names are repeated because the values are consumed in order by the text's placeholders.
    // A change to the wording of SEspionConseilClient has to be matched here.
    hint += Format(SEspionConseilClient, {GlyphVersHTML(glyphe.FCodeChar, glyphe.FontColor, QString(), 10, QString()),
                                          conteneur, fils, fils, conteneur, conteneur, fils, conteneur, fils});
  }
  return hint.isEmpty() ? hint : MarquerTexteHTML(hint, 640);
}

// Returns 0 for a widget that is not in the tree. Zero stands for no node throughout this class.
Cardinal TFicheEspionStructureF11::NoeudDeControle(const QWidget* controle) const { return FNoeuds.value(controle, 0); }

Cardinal TFicheEspionStructureF11::PremierNoeud() const {
  return FTVControls->NombreNoeuds() > 0 ? FTVControls->PremierNoeud() : 0;
}

Cardinal TFicheEspionStructureF11::PereDe(Cardinal noeud) const { return noeud == 0 ? 0 : FTVControls->GetPere(noeud); }

// FControles holds guarded pointers, so both an unknown number and a widget destroyed since the
// refresh give null. Callers must test the result.
QWidget* TFicheEspionStructureF11::ControleDe(Cardinal noeud) const { return FControles.value(noeud).data(); }

std::vector<Cardinal> TFicheEspionStructureF11::FilsDe(Cardinal noeud) const {
  std::vector<Cardinal> fils = FTVControls->GetListeFils(noeud);
  // A node whose children are not loaded reads [0].
  std::erase(fils, Cardinal{0});
  return fils;
}

// --- The right panel

void TFicheEspionStructureF11::CreerPanneauDroit(QWidget* panneau) {
  auto* grille = new QGridLayout(panneau);
  grille->setContentsMargins(2, 2, 2, 2);
  grille->setSpacing(1);
  int ligne = 0;
  const auto titre = [&](const QString& texte) {
    auto* label = new TOvLabel(panneau);
    label->SetCaption(texte);
    label->SetLblStyle(lDark);
    grille->addWidget(label, ligne++, 0, 1, 4);
  };
  const auto caseOption = [&](TypeCaseOption option, const QString& libelle, int colonne) {
    auto* c = new TOvCheckBox(panneau);
    c->setText(libelle);
    FCases[option] = c;
    grille->addWidget(c, ligne, colonne);
    QObject::connect(c, &QAbstractButton::clicked, this, [this, option, c] {
      // RemplirOptions raises FRemplissage while it loads the controls. Without this test, loading
      // a value could write it back to the widget in the middle of the filling.
      if (!FRemplissage) AppliquerCase(option, c->Checked());
    });
  };
  const auto edition = [&](TypeEditionBoite e, int colonne, double minimum) {
    auto* spin = new TOvSpinEdit(panneau);
    spin->SetMinValue(minimum);
    spin->SetMaxValue(10000);
    spin->SetIncrement(1);
    FEditions[e] = spin;
    grille->addWidget(spin, ligne, colonne);
    // Assigned after the limits are set, so that setting them cannot call AppliquerBoite.
    spin->OnChange = [this, e](QObject*) {
      if (!FRemplissage) AppliquerBoite(e);
    };
  };

  titre(u" Options"_qs);
  caseOption(coEnabled, u"Enabled"_qs, 0);
  caseOption(coVisible, u"Visible"_qs, 1);
  caseOption(coShowHint, u"ShowHint"_qs, 2);
  FEdFontSize = new TOvSpinEdit(panneau);
  FEdFontSize->SetMinValue(5);
  FEdFontSize->SetMaxValue(72);
  FEdFontSize->SetIncrement(1);
  FEdFontSize->setToolTip(u"FontSize"_qs);
  FEdFontSize->OnChange = [this](QObject*) {
    if (!FRemplissage) AppliquerTailleFont(static_cast<int32_t>(FEdFontSize->Value()));
  };
  grille->addWidget(FEdFontSize, ligne++, 3);
  caseOption(coVScroll, u"VScroll"_qs, 0);
  caseOption(coHScroll, u"HScroll"_qs, 1);
  caseOption(coAutosize, u"Autosize"_qs, 2);
  caseOption(coDoubleBuffered, u"DoubleBuffered"_qs, 3);
  ++ligne;
  grille->addWidget(new QLabel(u"StyleElements"_qs, panneau), ligne, 0);
  caseOption(coSeBorder, u"seBorder"_qs, 1);
  caseOption(coSeClient, u"seClient"_qs, 2);
  caseOption(coSeFont, u"seFont"_qs, 3);
  ++ligne;
  // Adds a read-only description and a colour swatch. The members are passed by reference because
  // eventFilter compares the double-clicked object with them to know which colour to change.
  const auto couleur = [&](const QString& libelle, TOvEdit*& champ, QWidget*& echantillon) {
    grille->addWidget(new QLabel(libelle, panneau), ligne, 0);
    champ = new TOvEdit(panneau);
    champ->setReadOnly(true);
    grille->addWidget(champ, ligne, 1, 1, 2);
    echantillon = new QFrame(panneau);
    echantillon->setAutoFillBackground(true);
    grille->addWidget(echantillon, ligne++, 3);
    champ->installEventFilter(this);
    echantillon->installEventFilter(this);
  };
  couleur(u"Color"_qs, FEdColor, FPColor);
  couleur(u"Font"_qs, FEdFtClr, FPFtClr);

  titre(u" Box Model"_qs);
  FCBAlign = new TOvComboBox(panneau);
  // In the order of TAlign: AppliquerAlignement casts the position to that type, and
  // RemplirOptions uses the alignment as an index.
  FCBAlign->addItems(
      {u"alNone"_qs, u"alTop"_qs, u"alBottom"_qs, u"alLeft"_qs, u"alRight"_qs, u"alClient"_qs, u"alCustom"_qs});
  grille->addWidget(FCBAlign, ligne, 0, 1, 2);
  // activated is emitted for a user's choice and not for setCurrentIndex, so loading the current
  // alignment does not apply it again.
  QObject::connect(FCBAlign, qOverload<int>(&QComboBox::activated), this,
                   [this](int position) { AppliquerAlignement(position); });
  caseOption(coAlignWithMargins, u"AlignWithMargins"_qs, 2);
  ++ligne;
  // Left and top may be negative, width and height may not. ebTop goes to column 1 with a minimum
  // of -10000, ebWidth to column 2 with a minimum of 0.
  for (int e = ebLeft; e <= ebHeight; ++e)
    edition(static_cast<TypeEditionBoite>(e), e - ebLeft, e <= ebTop ? -10000 : 0);
  ++ligne;
  for (int e = ebMgLeft; e <= ebMgBottom; ++e) edition(static_cast<TypeEditionBoite>(e), e - ebMgLeft, 0);
  ++ligne;
  grille->addWidget(new QLabel(u"Padding"_qs, panneau), ligne++, 0);
  for (int e = ebPdLeft; e <= ebPdBottom; ++e) edition(static_cast<TypeEditionBoite>(e), e - ebPdLeft, 0);
  ++ligne;

  titre(u" Informations affichées en surimpression pour le ctrl sélectionné"_qs);
  FCBCtrlInfos = new TOvComboBox(panneau);
  for (int32_t type = 0; type < TWCtrlFrameRect::kNombreDrawingTypes; ++type)
    FCBCtrlInfos->addItem(TWCtrlFrameRect::Libelle(static_cast<TWCtrlFrameRect::TDrawingType>(type)));
  grille->addWidget(FCBCtrlInfos, ligne++, 0, 1, 4);
  // Connected after the items are added. The first item moves the index from -1 to 0, and the
  // handler would then replace the stored DrawingType before LireParametres has read it.
  QObject::connect(FCBCtrlInfos, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    FInstanciateur->FParams.DrawingType = static_cast<uint8_t>(std::max(index, 0));
    RefreshControlInfos();
  });
  grille->setRowStretch(ligne, 1);
}

// --- The selected widget's view

void TFicheEspionStructureF11::RefreshControlInfos() {
  QWidget* controle = GetSelectedControl();
  if (!controle) {
    if (FCadre) FCadre->hide();
    return;
  }
  // Into view in each enclosing scroll area, the innermost first.
  for (QWidget* w = controle->parentWidget(); w; w = w->parentWidget()) {
    if (auto* zone = qobject_cast<QScrollArea*>(w); zone && zone->isVisible()) zone->ensureWidgetVisible(controle);
  }
  DessinerCadre();
  // Showing the overlay can change the stacking of the windows, so the spy is brought back to the
  // front.
  if (FCadre && FCadre->isVisible()) raise();
  RemplirIdentite(controle);
  FInfoLines.clear();
  RemplirOptions(controle);
  LoadEditedString();
  FInfoLines = LignesInfos(LireProprietesControle(controle));
  FHtmlLog = LignesInfosEnHTML(FInfoLines);
  FHVLog->LoadHTMLString(FHtmlLog);
}

void TFicheEspionStructureF11::RemplirIdentite(QWidget* controle) {
  const QString classe = QString::fromLatin1(controle->metaObject()->className());
  QString unite = UniteDeClasse(classe);
  // The unit shown is that of the nearest form or frame, starting with the widget itself. If that
  // class has no known unit, the one of the widget's own class stays, and the search goes no
  // further up.
  for (QWidget* w = controle; w; w = w->parentWidget()) {
    if (!EstFicheOuCadre(w)) continue;
    if (const QString u = UniteDeClasse(QString::fromLatin1(w->metaObject()->className())); !u.isEmpty()) unite = u;
    break;
  }
  FEdUnit->setText(unite);
  FEdClassUnit->setText(UniteDeClasse(classe));
  FEdName->setText(controle->objectName().isEmpty() ? SEspionPasDeNom.Charger() : controle->objectName());
  FEdClassName->setText(CheminDeClasses(controle, "QWidget"));
  if (const QObject* proprietaire = controle->parent()) {
    FEdOwner->setText(
        u"%1 :%2"_qs.arg(proprietaire->objectName().isEmpty() ? SEspionPasDeNom.Charger() : proprietaire->objectName(),
                         QString::fromLatin1(proprietaire->metaObject()->className())));
  } else {
    FEdOwner->setText(SEspionNil.Charger());
  }
}

// Loads the option editors from the widget. FRemplissage stays true from the first line to the
// last, so an early return added between them would leave the edit handlers switched off.
void TFicheEspionStructureF11::RemplirOptions(QWidget* controle) {
  FRemplissage = true;
  const TAlign align = Align(controle);
  const bool fenetre = !EstControleGraphique(controle);
  const auto cocher = [&](TypeCaseOption option, bool actif, bool coche) {
    FCases[option]->setEnabled(actif);
    ChangerCocheSansClic(FCases[option], coche);
  };
  // An edit is locked when the alignment decides its value. With alTop, left and width are locked
  // while top and height stay editable; with alClient the four of them are locked.
  const bool horizontal = align == alTop || align == alBottom || align == alClient;
  const bool vertical = align == alLeft || align == alRight || align == alClient;
  FEditions[ebLeft]->setEnabled(!horizontal);
  FEditions[ebWidth]->setEnabled(!horizontal);
  FEditions[ebTop]->setEnabled(!vertical);
  FEditions[ebHeight]->setEnabled(!vertical);
  const bool avecMarges = AlignWithMargins(controle);
  cocher(coAlignWithMargins, align != alNone, avecMarges);
  for (int e = ebMgLeft; e <= ebMgBottom; ++e) FEditions[e]->setEnabled(avecMarges);
  for (int e = ebPdLeft; e <= ebPdBottom; ++e) FEditions[e]->setEnabled(fenetre);
  if (const auto* zone = qobject_cast<const QAbstractScrollArea*>(controle)) {
    cocher(coVScroll, true, zone->verticalScrollBar()->isVisible());
    cocher(coHScroll, true, zone->horizontalScrollBar()->isVisible());
  } else if (const auto* liste = dynamic_cast<const TOvCustomSkinListe*>(controle)) {
    const TScrollStyle barres = liste->ScrollBars();
    cocher(coVScroll, true, barres == ssVertical || barres == ssBoth);
    cocher(coHScroll, true, barres == ssHorizontal || barres == ssBoth);
  } else {
    cocher(coVScroll, false, false);
    cocher(coHScroll, false, false);
  }
  const auto* label = dynamic_cast<const TOvLabel*>(controle);
  cocher(coAutosize, fenetre || AutoSizePermis(controle), label ? label->AutoSize() : AutoSize(controle));
  const QRect g = controle->geometry();
  const TMarges marges = Margins(controle);
  const TMarges padding = fenetre ? Padding(controle) : TMarges{};
  // Listed in the order of TypeEditionBoite, since the loop below uses the position as the index
  // into FEditions.
  const std::array<int32_t, kNombreEditionsBoite> valeurs = {g.left(),     g.top(),     g.width(),     g.height(),
                                                             marges.Left,  marges.Top,  marges.Right,  marges.Bottom,
                                                             padding.Left, padding.Top, padding.Right, padding.Bottom};
  for (size_t e = 0; e < valeurs.size(); ++e) FEditions[e]->SetValue(valeurs[e]);
  cocher(coEnabled, true, !controle->testAttribute(Qt::WA_Disabled));
  // isHidden looks at the widget's own state. A widget inside a hidden parent can still be ticked,
  // which matches what setVisible changes in AppliquerCase.
  cocher(coVisible, true, !controle->isHidden());
  cocher(coShowHint, true, LireProprietesControle(controle).ShowHint);
  const QVariant tampon = controle->property("DoubleBuffered");
  // A widget without the property counts as double buffered; the box is ticked then.
  cocher(coDoubleBuffered, fenetre, fenetre && (!tampon.isValid() || tampon.toBool()));
  const TStyleElements elements = StyleElements(controle);
  cocher(coSeBorder, true, (elements & seBorder) != 0);
  cocher(coSeClient, true, (elements & seClient) != 0);
  cocher(coSeFont, true, (elements & seFont) != 0);
  {
    const QSignalBlocker bloqueur(FCBAlign);
    FCBAlign->setCurrentIndex(align);
  }
  FEdFontSize->SetValue(controle->font().pointSize());
  const TypeProprietesControle p = LireProprietesControle(controle);
  FEdColor->setText(DescriptionCouleur(p.Couleur));
  FEdFtClr->setText(DescriptionCouleur(p.CouleurPolice));
  for (const auto& [echantillon, valeur] : {std::pair{FPColor, p.Couleur}, std::pair{FPFtClr, p.CouleurPolice}}) {
    QPalette palette = echantillon->palette();
    palette.setColor(QPalette::Window, CouleurQt(valeur));
    echantillon->setPalette(palette);
  }
  FRemplissage = false;
}

// Shows the text chosen in the combo, together with a placeholder that says which one is missing
// when it is empty.
void TFicheEspionStructureF11::LoadEditedString() {
  QWidget* controle = GetSelectedControl();
  if (!controle) return;
  switch (FCBChangeString->currentIndex()) {
    case teHint:
      FEdCaption->SetTexteIndicatif(SEspionPasDeHint.Charger());
      FEdCaption->setText(Hint(controle));
      break;
    case teName:
      FEdCaption->SetTexteIndicatif(SEspionPasDeNom.Charger());
      FEdCaption->setText(controle->objectName());
      break;
    default:
      FEdCaption->SetTexteIndicatif(SEspionPasDeCaption.Charger());
      FEdCaption->setText(Legende(controle));
      break;
  }
}

// Unlike the other edits, this one changes the current widget alone and not the whole selection.
// The tree's captions keep the earlier name until the next refresh.
void TFicheEspionStructureF11::AppliquerTexte() {
  QWidget* controle = GetSelectedControl();
  if (!controle) return;
  const QString texte = FEdCaption->text();
  switch (FCBChangeString->currentIndex()) {
    case teHint: SetHint(controle, texte); break;
    case teName: controle->setObjectName(texte); break;
    default: SetLegende(controle, texte); break;
  }
}

// --- Live edits

void TFicheEspionStructureF11::AppliquerCase(TypeCaseOption option, bool coche) {
  const std::vector<QWidget*> controles = GetSelectedControls();
  if (option == coSeBorder || option == coSeClient || option == coSeFont) {
    // The three style boxes are read together later, in AppliquerStyleElements, which runs its own
    // event loop; posting lets this click finish first.
    QCoreApplication::postEvent(this, new QEvent(kEvenementStyleElements));
    return;
  }
  for (QWidget* c : controles) {
    const bool fenetre = !EstControleGraphique(c);
    switch (option) {
      case coEnabled: c->setEnabled(coche); break;
      case coVisible: c->setVisible(coche); break;
      case coShowHint: c->setProperty("ShowHint", coche); break;
      case coVScroll:
      case coHScroll:
        if (auto* zone = qobject_cast<QAbstractScrollArea*>(c)) {
          // Shown, the bar scrolls over the client area and one bar's
          // extent (of the spy's style and resolution); hidden, over nothing.
          const bool vertical = option == coVScroll;
          QScrollBar* barre = vertical ? zone->verticalScrollBar() : zone->horizontalScrollBar();
          const int client = vertical ? zone->viewport()->height() : zone->viewport()->width();
          const Qt::ScrollBarPolicy politique = coche ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
          if (vertical)
            zone->setVerticalScrollBarPolicy(politique);
          else
            zone->setHorizontalScrollBarPolicy(politique);
          barre->setPageStep(client);
          barre->setRange(0, coche ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this) : 0);
        } else if (auto* liste = dynamic_cast<TOvCustomSkinListe*>(c)) {
          // A skinned list has one value for both bars, so the two boxes are read whichever was
          // clicked. Vertical ticked alone gives ssVertical; both give ssBoth.
          const bool v = FCases[coVScroll]->Checked();
          const bool h = FCases[coHScroll]->Checked();
          liste->SetScrollBars(v && h ? ssBoth : h ? ssHorizontal : v ? ssVertical : ssNone);
        }
        break;
      case coAutosize:
        if (auto* label = dynamic_cast<TOvLabel*>(c))
          label->SetAutoSize(coche);
        else if (fenetre || AutoSizePermis(c))
          SetAutoSize(c, coche);
        break;
      case coDoubleBuffered:
        if (fenetre) c->setProperty("DoubleBuffered", coche);
        break;
      case coAlignWithMargins: SetAlignWithMargins(c, coche); break;
      default: break;
    }
  }
  RefreshControlInfos();
  // Repaints the tree without rebuilding it, so the nodes and their captions stay as they were at
  // the last refresh.
  if (option == coEnabled || option == coVisible) FTVControls->Vue().Widget()->update();
}

// Replaces the style elements of the selected widgets with the combination of the three boxes.
// With seFont and seBorder ticked, seClient is removed from the widgets that had it.
void TFicheEspionStructureF11::AppliquerStyleElements() {
  const TStyleElements elements = (FCases[coSeFont]->Checked() ? seFont : 0) |
                                  (FCases[coSeClient]->Checked() ? seClient : 0) |
                                  (FCases[coSeBorder]->Checked() ? seBorder : 0);
  const std::vector<QWidget*> controles = GetSelectedControls();
  for (QWidget* c : controles) SetStyleElements(c, elements);
  QElapsedTimer attente;
  attente.start();
  // Events are handled while waiting, so the selection, or even the widgets, may change in the
  // meantime. After this loop the pointers serve only as keys for NoeudDeControle and are not
  // followed. The short sleep keeps the loop from using a whole processor.
  while (attente.elapsed() < kAttenteStyleElementsMs) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  // Each node selected in turn, the last one staying selected.
  FTVControls->SelectionnerNoeuds({});
  for (QWidget* c : controles)
    if (const Cardinal n = NoeudDeControle(c)) FTVControls->SelectionnerNoeud(n);
}

void TFicheEspionStructureF11::AppliquerTailleFont(int32_t taille) {
  for (QWidget* c : GetSelectedControls()) {
    // Starting from the widget's own font keeps its family and style; the size alone changes.
    QFont police = c->font();
    police.setPointSize(taille);
    c->setFont(police);
  }
  RefreshControlInfos();
}

void TFicheEspionStructureF11::AppliquerAlignement(int32_t position) {
  // The position is cast to TAlign below, so a value outside the enumeration is refused first.
  if (position < alNone || position > alCustom) return;
  for (QWidget* c : GetSelectedControls()) SetAlign(c, static_cast<TAlign>(position));
  RefreshControlInfos();
}

// Gives the selected widgets the margins, padding and rectangle now in the edits, whichever of
// them changed. With several widgets selected they end up with the same geometry. The source is
// needed only to give the focus back, so the user can go on typing in the same edit.
void TFicheEspionStructureF11::AppliquerBoite(TypeEditionBoite source) {
  // The edits are read once: refreshing fills them from the current widget.
  std::array<int32_t, kNombreEditionsBoite> v{};
  for (size_t e = 0; e < v.size(); ++e) v[e] = static_cast<int32_t>(FEditions[e]->Value());
  for (QWidget* c : GetSelectedControls()) {
    SetMargins(c, {v[ebMgLeft], v[ebMgTop], v[ebMgRight], v[ebMgBottom]});
    if (!EstControleGraphique(c)) SetPadding(c, {v[ebPdLeft], v[ebPdTop], v[ebPdRight], v[ebPdBottom]});
    c->setGeometry(v[ebLeft], v[ebTop], v[ebWidth], v[ebHeight]);
    c->update();
  }
  RefreshControlInfos();
  FEditions[source]->Edit()->setFocus();
}

// A double-click on a colour's field or on its swatch opens the colour dialog. Returning true
// stops the event there, so the edit does not also treat it as a text selection.
bool TFicheEspionStructureF11::eventFilter(QObject* objet, QEvent* evenement) {
  if (evenement->type() == QEvent::MouseButtonDblClick) {
    if (objet == FEdColor || objet == FPColor) {
      ChoisirCouleur(false);
      return true;
    }
    if (objet == FEdFtClr || objet == FPFtClr) {
      ChoisirCouleur(true);
      return true;
    }
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

// The dialog starts from the current widget's colour, but the choice applies to the whole
// selection. Cancelling changes nothing.
void TFicheEspionStructureF11::ChoisirCouleur(bool police) {
  QWidget* controle = GetSelectedControl();
  if (!controle) return;
  const TypeProprietesControle p = LireProprietesControle(controle);
  TOvColorDialog dialogue;
  dialogue.SetColor(police ? p.CouleurPolice : p.Couleur);
  if (!dialogue.Execute()) return;
  if (police)
    AppliquerCouleurPolice(dialogue.Color());
  else
    AppliquerCouleur(dialogue.Color());
}

void TFicheEspionStructureF11::AppliquerCouleur(TColor couleur) {
  for (QWidget* c : GetSelectedControls()) {
    if (auto* label = dynamic_cast<TOvLabel*>(c)) {
      label->SetTransparent(false);
      label->SetColor(couleur);
      continue;
    }
    // Clears the seClient bit and keeps the others, so seFont with seClient becomes seFont alone.
    SetStyleElements(c, StyleElements(c) & ~seClient);
    QPalette palette = c->palette();
    palette.setColor(c->backgroundRole(), CouleurQt(couleur));
    c->setPalette(palette);
    // Qt paints a child widget's palette background only when this is set; without it the new
    // colour could stay unseen.
    c->setAutoFillBackground(true);
  }
  RefreshControlInfos();
}

void TFicheEspionStructureF11::AppliquerCouleurPolice(TColor couleur) {
  for (QWidget* c : GetSelectedControls()) {
    if (auto* label = dynamic_cast<TOvLabel*>(c)) {
      label->SetCouleurPolice(couleur);
      continue;
    }
    QPalette palette = c->palette();
    palette.setColor(c->foregroundRole(), CouleurQt(couleur));
    c->setPalette(palette);
  }
  RefreshControlInfos();
}

// --- Debug views

void TFicheEspionStructureF11::CBInfosDebugClick(TOvCheckBox* caseCliquee, bool alt) {
  if (alt) {
    for (TOvCheckBox* c : {FCBImages, FCBEfficience}) ChangerCocheSansClic(c, false);
    for (TOvCheckBox* c : FCBInfos) ChangerCocheSansClic(c, false);
    ChangerCocheSansClic(caseCliquee, true);
  }
  TypeParametresF11& p = FInstanciateur->FParams;
  for (size_t genre = 0; genre < FCBInfos.size(); ++genre) p.CheckBoxDebugState[genre] = FCBInfos[genre]->Checked();
  p.ShowEfficiency = FCBEfficience->Checked();
  p.ShowPictures = FCBImages->Checked();
  RefreshInfosDebug();
}

// Assembles the HTML of the ticked sections for the current widget and rebuilds its debug command
// menu. Widgets take part by implementing IInfoDebug or ICommandesDebug; the others still get the
// efficiency, image and menu sections.
void TFicheEspionStructureF11::RefreshInfosDebug() {
  QWidget* controle = GetSelectedControl();
  if (!controle) return;
  QString html;
  if (FCBEfficience->Checked()) {
    const auto classes = EstControleGraphique(controle) ? std::vector<std::pair<QString, TypeInfoCtrl>>{}
                                                        : StatistiquesDescendants(controle);
    html += Section(FCBEfficience->text(), EfficienceEnHTML(classes));
  }
  if (FCBImages->Checked()) {
    // The drawing trace records during the inventory's repaint only.
    const bool trace = TDebuggerListeImage::TraceActive();
    TDebuggerListeImage::SetTraceActive(true);
    const QString images = ListerRessourcesDessin(controle, false);
    TDebuggerListeImage::SetTraceActive(trace);
    html += Section(FCBImages->text(), images);
  }
  // Clearing the menu also deletes the actions it owns, along with the connections made for the
  // previous widget.
  FMenuDebug->clear();
  // A cast across the class hierarchy: it is null unless the widget's class also derives from
  // IInterface.
  auto* interface = dynamic_cast<IInterface*>(controle);
  IPtr<ICommandesDebug> commandes;
  if (interface && Supports(interface, commandes)) {
    if (const std::unique_ptr<TDbgCommandList> liste = commandes->GetCommandesDebug()) {
      for (size_t position = 0; position < liste->Count(); ++position) {
        const TDbgCommand& commande = (*liste)[position];
        QAction* item = FMenuDebug->addAction(commande.Name);
        item->setData(static_cast<int>(position));
        // The menu may be used after the widget is gone. The guarded pointer is then null, the
        // cast in the handler gives null, and the command is dropped.
        QPointer<QWidget> cible(controle);
        // Copied because the list is destroyed at the end of this block, long before the action
        // can be triggered.
        auto evenement = commande.Event;
        QObject::connect(item, &QAction::triggered, this, [this, cible, position, evenement] {
          if (evenement) {
            evenement(this);
            return;
          }
          // The list is asked again: the command runs from a live list.
          IPtr<ICommandesDebug> source;
          auto* i = dynamic_cast<IInterface*>(cible.data());
          if (!i || !Supports(i, source)) return;
          const std::unique_ptr<TDbgCommandList> encore = source->GetCommandesDebug();
          // The position is checked again, since the new list may be shorter than the one the menu
          // was built from.
          if (encore && position < encore->Count() && (*encore)[position].Execute)
            (*encore)[position].Execute((*encore)[position]);
        });
      }
    }
  }
  // The generic menu section, used when the widget does not describe its menu itself: either it
  // has no IInfoDebug, or its dictionary has no dgInfosMenu entry.
  const auto sectionMenu = [&] {
    QMenu* menu = MenuDe(controle);
    if (FCBInfos[dgInfosMenu]->Checked() && menu)
      html += Section(FCBInfos[dgInfosMenu]->text(), TOvPopupMenu::MenuEnTableHTML(menu));
  };
  IPtr<IInfoDebug> infos;
  if (interface && Supports(interface, infos)) {
    if (const std::unique_ptr<TypeDicoDebug> dico = infos->GetInfosDebug()) {
      for (const auto& [genre, texte] : dico->Entrees())
        if (genre < FCBInfos.size() && FCBInfos[genre]->Checked()) html += Section(FCBInfos[genre]->text(), texte);
      if (!dico->Contient(dgInfosMenu)) sectionMenu();
    }
  } else {
    sectionMenu();
  }
  FHtmlDebug = html;
  FHTMLViewer->LoadHTMLString(html);
}

// --- Tree actions

QStringList TFicheEspionStructureF11::LignesExport() const {
  QStringList lignes;
  const Cardinal depart = FTVControls->NoeudSelectionne();
  TypeTreeNode noeud;
  if (depart == 0 || !FTVControls->TryGetNoeud(depart, noeud)) return lignes;
  // Kept apart because noeud is reused for the nodes visited below.
  const int32_t niveau = noeud.Level;
  std::vector<Cardinal> pile{depart};
  while (!pile.empty()) {
    const Cardinal n = pile.back();
    pile.pop_back();
    if (!FTVControls->TryGetNoeud(n, noeud)) continue;
    lignes << QString(4 * std::max(0, noeud.Level - niveau), u' ') + noeud.Caption;
    // Children go in reversed so that the first one comes off the stack first: for children 5 and
    // 6, 6 is pushed, then 5, and 5 is written next with its own branch.
    pile.insert(pile.end(), noeud.NumerosFils.rbegin(), noeud.NumerosFils.rend());
  }
  return lignes;
}

// Returns false when the file cannot be opened or is not written in full. An existing file is
// emptied first, and with nothing selected the file is left empty.
bool TFicheEspionStructureF11::ExporterBranche(const QString& fichier) const {
  QFile sortie(fichier);
  if (!sortie.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray octets;
  for (const QString& ligne : LignesExport()) octets += ligne.toUtf8() + '\n';
  return sortie.write(octets) == octets.size();
}

// The main form has to stay where it is, and a node whose widget no longer exists cannot be
// dragged.
bool TFicheEspionStructureF11::PeutGlisser(Cardinal noeud) const {
  const QWidget* controle = ControleDe(noeud);
  return controle && controle != FichePrincipale();
}

// Climbs from the target to its root and refuses if the moved widget is met. This rules out
// dropping a widget on itself or inside its own branch, which would make a loop of parents. A
// graphic control is refused as it cannot hold children.
bool TFicheEspionStructureF11::AccepteDepot(Cardinal origine, Cardinal cible) const {
  const QWidget* deplace = ControleDe(origine);
  const QWidget* destination = ControleDe(cible);
  if (!deplace || !destination || EstControleGraphique(destination)) return false;
  for (const QWidget* w = destination; w; w = w->parentWidget())
    if (w == deplace) return false;
  return true;
}

void TFicheEspionStructureF11::SurDepot(const TypeNodeInfo& origine, const TypeNodeInfo& destination, bool& accepter) {
  QWidget* deplace = ControleDe(origine.Numero);
  // AccepteDepot comes first because it establishes that deplace is not null. A widget without a
  // parent is a top-level one and is not moved.
  accepter = AccepteDepot(origine.Numero, destination.Numero) && deplace->parentWidget();
  if (!accepter) return;
  // Read before the move because Qt hides a widget when its parent changes. Without restoring the
  // state, a visible widget would disappear after the drop.
  const bool visible = !deplace->isHidden();
  deplace->setParent(ControleDe(destination.Numero));
  deplace->setVisible(visible);
}

}  // namespace orvane
