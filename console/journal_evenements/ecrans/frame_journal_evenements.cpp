#include "console/journal_evenements/ecrans/frame_journal_evenements.h"

#include "console/journal_evenements/assistance_journal.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/html/visionneuse_html.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

TypeColListeEvenements Colonne(int section) { return static_cast<TypeColListeEvenements>(section); }

// The stand-in pictures of the levels.
QIcon IconeNiveau(const QString& image) {
  QStyle* style = QApplication::style();
  if (image == QStringView(kImageEvenementInformation)) return style->standardIcon(QStyle::SP_MessageBoxInformation);
  if (image == QStringView(kImageEvenementAvertissement)) return style->standardIcon(QStyle::SP_MessageBoxWarning);
  if (image == QStringView(kImageEvenementErreur)) return style->standardIcon(QStyle::SP_MessageBoxCritical);
  return QIcon();
}

QWidget* ParentDialogue() {
  return QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
}

// The panel of the buttons, whose navigation stays at its horizontal centre.
class TPanelBoutons : public QWidget {
 public:
  explicit TPanelBoutons(QWidget* parent) : QWidget(parent) {}
  QWidget* Navigation = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (!Navigation) return;
    const QSize taille = Navigation->sizeHint();
    Navigation->setGeometry((width() - taille.width()) / 2, (height() - taille.height()) / 2, taille.width(),
                            taille.height());
  }
};

}  // namespace

// ---- TModeleTableJournalEvenements

TModeleTableJournalEvenements::TModeleTableJournalEvenements(TModeleJournalEvenements* AModele, QObject* parent)
    : QAbstractTableModel(parent), FModele(AModele) {}

int TModeleTableJournalEvenements::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FModele->NombreLignes();
}

int TModeleTableJournalEvenements::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(ColonnesListeEvenements().size());
}

QVariant TModeleTableJournalEvenements::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return QVariant();
  const TypeColListeEvenements colonne = Colonne(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return FModele->TexteCellule(colonne, index.row());
    case Qt::DecorationRole: {
      const QIcon icone = IconeNiveau(FModele->ImageCellule(colonne, index.row()));
      return icone.isNull() ? QVariant() : QVariant(icone);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter |
                                 (ColonnesListeEvenements()[static_cast<size_t>(colonne)].Centre ? Qt::AlignHCenter
                                                                                                 : Qt::AlignLeft));
    case Qt::ToolTipRole:
      return FModele->HintCellule(colonne, index.row()).Texte;
    default:
      return QVariant();
  }
}

QVariant TModeleTableJournalEvenements::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return QVariant();
  if (role == Qt::DisplayRole) return ColonnesListeEvenements()[static_cast<size_t>(section)].Titre->Charger();
  if (role == Qt::FontRole) {
    QFont police = QApplication::font();
    police.setBold(true);
    return police;
  }
  return QVariant();
}

void TModeleTableJournalEvenements::Recharger() {
  beginResetModel();
  endResetModel();
}

// ---- TListeEvenementsJournal

TListeEvenementsJournal::TListeEvenementsJournal(TModeleJournalEvenements* AModele, QWidget* parent)
    : QTableView(parent), FModele(AModele) {
  setObjectName(u"ListeEvenements"_qs);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
}

void TListeEvenementsJournal::FermerHintHTML() {
  if (FHintHTML) FHintHTML->close();
  FHintHTML = nullptr;
}

bool TListeEvenementsJournal::AfficherHint(const QPoint& APosition) {
  FermerHintHTML();
  const QModelIndex index = indexAt(APosition);
  if (!index.isValid()) {
    QToolTip::hideText();
    return false;
  }
  const TypeHintCellule hint = FModele->HintCellule(Colonne(index.column()), index.row());
  const bool coupe = fontMetrics().horizontalAdvance(hint.Texte) > visualRect(index).width() - 6;
  if (hint.Texte.isEmpty() || (!hint.Toujours && !coupe)) {
    QToolTip::hideText();
    return false;
  }
  const QPoint global = viewport()->mapToGlobal(APosition) + QPoint(0, 20);
  if (!hint.HTML) {
    QToolTip::showText(global, Qt::convertFromPlainText(hint.Texte, Qt::WhiteSpaceNormal), viewport());
    return true;
  }
  QToolTip::hideText();
  auto* fenetre = new QFrame(this, Qt::ToolTip);
  fenetre->setAttribute(Qt::WA_DeleteOnClose);
  fenetre->setFrameShape(QFrame::Box);
  auto* disposition = new QVBoxLayout(fenetre);
  disposition->setContentsMargins(1, 1, 1, 1);
  auto* vue = new TOvHTMLViewer(fenetre);
  vue->SetTexteHTML(hint.Texte);
  const QSizeF taille = vue->TailleDocument(hint.Largeur);
  const QScreen* ecran = screen();
  const int hauteurMax = ecran ? ecran->availableGeometry().height() / 2 : 600;
  vue->setFixedSize(hint.Largeur, std::min(hauteurMax, static_cast<int>(taille.height()) + 2));
  disposition->addWidget(vue);
  fenetre->move(global);
  fenetre->show();
  FHintHTML = fenetre;
  return true;
}

bool TListeEvenementsJournal::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    AfficherHint(static_cast<QHelpEvent*>(event)->pos());
    return true;
  }
  if (event->type() == QEvent::Leave) FermerHintHTML();
  return QTableView::viewportEvent(event);
}

void TListeEvenementsJournal::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  if (!FModele->MessageZoneVide()) return;
  QPainter peintre(viewport());
  peintre.setPen(palette().color(QPalette::PlaceholderText));
  peintre.drawText(viewport()->rect(), Qt::AlignCenter, SAucunEvenementAAfficher.Charger());
}

// ---- TFrameJournalDesEvenements

TFrameJournalDesEvenements::TFrameJournalDesEvenements(QWidget* parent)
    : QWidget(parent), FModele(Creer<TModeleJournalEvenements>()), FGardeModele(FModele) {
  FTable = new TModeleTableJournalEvenements(FModele, this);
  FListe = new TListeEvenementsJournal(FModele, this);
  FListe->setModel(FTable);
  for (const TInfoColonneListeEvenements& c : ColonnesListeEvenements()) FListe->setColumnWidth(c.Colonne, c.Largeur);

  auto* panel = new TPanelBoutons(this);
  FPanelBoutons = panel;
  FPanelBoutons->setObjectName(u"PanelBoutons"_qs);
  FBtnRafraichir = new QPushButton(FrameJournalEvenements_RS_Rafraichir.Charger(), FPanelBoutons);
  FBtnAssistance = new QToolButton(FPanelBoutons);
  FBtnAssistance->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogHelpButton));
  FBtnAssistance->setToolTip(FrameJournalEvenements_RS_HintAssistance.Charger());
  auto* boutons = new QHBoxLayout(FPanelBoutons);
  boutons->addWidget(FBtnRafraichir);
  boutons->addStretch();
  boutons->addWidget(FBtnAssistance);

  FPanelNavigation = new QWidget(FPanelBoutons);
  FPanelNavigation->setObjectName(u"PanelNavigation"_qs);
  FBtnPrecedent = new QToolButton(FPanelNavigation);
  FBtnPrecedent->setArrowType(Qt::LeftArrow);
  FBtnPrecedent->setToolTip(FrameJournalEvenements_RS_HintPrecedents.Charger());
  FLibellePage = new QLabel(FPanelNavigation);
  FLibellePage->setAlignment(Qt::AlignCenter);
  FLibellePage->setMinimumWidth(30);
  FBtnSuivant = new QToolButton(FPanelNavigation);
  FBtnSuivant->setArrowType(Qt::RightArrow);
  FBtnSuivant->setToolTip(FrameJournalEvenements_RS_HintSuivants.Charger());
  auto* navigation = new QHBoxLayout(FPanelNavigation);
  navigation->setContentsMargins(0, 0, 0, 0);
  navigation->addWidget(FBtnPrecedent);
  navigation->addWidget(FLibellePage);
  navigation->addWidget(FBtnSuivant);
  panel->Navigation = FPanelNavigation;
  FPanelBoutons->setMinimumHeight(FPanelNavigation->sizeHint().height() + 8);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  disposition->addWidget(FListe);
  disposition->addWidget(FPanelBoutons);

  connect(FBtnRafraichir, &QPushButton::clicked, this, [this] { FModele->Rafraichir(); });
  connect(FBtnPrecedent, &QToolButton::clicked, this, [this] { FModele->Precedent(); });
  connect(FBtnSuivant, &QToolButton::clicked, this, [this] { FModele->Suivant(); });
  connect(FBtnAssistance, &QToolButton::clicked, this, [this] { EnvoyerAssistance(); });

  FModele->SetSurChangement([this] { Afficher(); });
  IPtr<ICourrierAssistanceUtile> courrier;
  FBtnAssistance->setVisible(TSingletonDictionnaireExtensions::TryGetExtension(courrier));
  FModele->Actualiser();
}

TFrameJournalDesEvenements::~TFrameJournalDesEvenements() { FModele->SetSurChangement(nullptr); }

void TFrameJournalDesEvenements::Initialiser(ISourceJournalEvenements* ASource, const QStringList& ACategories,
                                             const TypeTableauChampsDescripteur& ADescripteur,
                                             IInformationApplication* AInformationApplication,
                                             IInterface* ASessionsHttp, IInterface* AAttente) {
  FInformationApplication = AInformationApplication;
  FSessionsHttp = ASessionsHttp;
  FAttente = AAttente;
  FModele->Initialiser(ASource, ACategories, ADescripteur);
  FListe->setColumnHidden(colCategorie, !FModele->ColonneVisible(colCategorie));
}

void TFrameJournalDesEvenements::Actualiser() { FModele->Actualiser(); }

void TFrameJournalDesEvenements::Afficher() {
  FTable->Recharger();
  FLibellePage->setText(FModele->LibellePage());
  FBtnPrecedent->setEnabled(FModele->PrecedentActif());
  FBtnSuivant->setEnabled(FModele->SuivantActif());
  FListe->viewport()->update();
}

int TFrameJournalDesEvenements::LargeurColonnes() const {
  int largeur = 2 * FListe->frameWidth() + FListe->verticalScrollBar()->sizeHint().width();
  for (const TInfoColonneListeEvenements& c : ColonnesListeEvenements()) {
    if (!FListe->isColumnHidden(c.Colonne)) largeur += c.Largeur;
  }
  return largeur;
}

void TFrameJournalDesEvenements::EnvoyerAssistance() {
  IPtr<ICourrierAssistanceUtile> courrier;
  if (!TSingletonDictionnaireExtensions::TryGetExtension(courrier)) return;
  courrier->Lancer(FInformationApplication.get(), FSessionsHttp.get(), FAttente.get(),
                   {courrier->PieceJointeJournalEvenement(FModele->Source())});
}

// ---- Dialogs

bool AfficherJournalEvenements(const QString& ATitre, ISourceJournalEvenements* ASource, const QStringList& ACategories,
                               const TypeTableauChampsDescripteur& ADescripteur,
                               IInformationApplication* AInformationApplication, IInterface* ASessionsHttp,
                               IInterface* AAttente) {
  QDialog dialogue(ParentDialogue());
  dialogue.setWindowTitle(ATitre);
  dialogue.setSizeGripEnabled(true);
  auto* frame = new TFrameJournalDesEvenements(&dialogue);
  auto* fermer = new QPushButton(Fiche_JournalEvenements_RS_Fermer.Charger(), &dialogue);
  QObject::connect(fermer, &QPushButton::clicked, &dialogue, &QDialog::accept);
  auto* disposition = new QVBoxLayout(&dialogue);
  disposition->addWidget(frame);
  disposition->addWidget(fermer, 0, Qt::AlignRight);
  frame->Initialiser(ASource, ACategories, ADescripteur, AInformationApplication, ASessionsHttp, AAttente);
  dialogue.resize(frame->LargeurColonnes() + 24, 400);
  dialogue.exec();
  return true;
}

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(QWidget* parent)
    : QDialog(parent ? parent : ParentDialogue()) {
  setWindowTitle(Fiche_JournalEvenements_RS_TitreFiche.Charger());
  setSizeGripEnabled(true);
  setMinimumSize(600, 230);
  FFrame = new TFrameJournalDesEvenements(this);
  FBtnFermer = new QPushButton(Fiche_JournalEvenements_RS_Fermer.Charger(), this);
  connect(FBtnFermer, &QPushButton::clicked, this, &QDialog::accept);
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FFrame);
  disposition->addWidget(FBtnFermer, 0, Qt::AlignRight);
}

int TFicheModaleJournalEvenements::AfficherJournal(ISourceJournalEvenements* ASource, const QStringList& ACategories,
                                                   const TypeTableauChampsDescripteur& ADescripteur,
                                                   IInformationApplication* AInformationApplication,
                                                   IInterface* ASessionsHttp, IInterface* AAttente) {
  FFrame->Initialiser(ASource, ACategories, ADescripteur, AInformationApplication, ASessionsHttp, AAttente);
  const QMargins marges = layout()->contentsMargins();
  resize(std::max(minimumWidth(), FFrame->LargeurColonnes() + marges.left() + marges.right()), height());
  if (parentWidget()) move(parentWidget()->window()->frameGeometry().center() - rect().center());
  return exec();
}

}  // namespace orvane
