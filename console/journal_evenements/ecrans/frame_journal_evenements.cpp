/*
 * Shows a journal page by page in a list, alone in a frame or inside one of two modal windows.
 * Buttons act only on the model; after a load the model calls back Afficher, which brings rows,
 * widths, label and arrows up to date. Cells, pictures and hints are read from the model when the
 * list asks for them, so the columns keep no copy of the events. The model and column table count
 * from 0 while the list counts lines and hint columns from 1, hence the subtractions at each
 * crossing. The modal windows load the journal before they take their size, because the width
 * depends on the columns left visible and on their contents.
 */
#include "console/journal_evenements/ecrans/frame_journal_evenements.h"

#include "console/journal_evenements/assistance_journal.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/police_icones.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/attentes/fabrique_mere_patience.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"
#include "foundation/text/texte_html.h"
#include "ui/lists/grille/colonnes_grille.h"
#include "ui/lists/grille/peintres_cellules.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The stand-in pictures of the levels.
QIcon ImageNommee(const QString& nom) {
  QStyle* style = QApplication::style();
  if (nom == QStringView(kImageEvenementInformation)) return style->standardIcon(QStyle::SP_MessageBoxInformation);
  if (nom == QStringView(kImageEvenementAvertissement)) return style->standardIcon(QStyle::SP_MessageBoxWarning);
  if (nom == QStringView(kImageEvenementErreur)) return style->standardIcon(QStyle::SP_MessageBoxCritical);
  // Any other name, the empty one of a text cell included, gives a null icon.
  return QIcon();
}

// A page arrow: the icon font's glyph, or a plain arrow when the font is missing.
void PreparerFleche(TOvFlatBoutonImage* bouton, uint32_t glyphe, Qt::ArrowType fleche, const QString& hint) {
  // Both branches fill the same button, so the caller need not know which one served. The glyph's
  // colour is read from the button's palette once, at this call.
  if (PoliceIconesDisponible())
    bouton->SetGlyph(glyphe, bouton->palette().color(QPalette::ButtonText));
  else
    bouton->setArrowType(fleche);
  bouton->setToolTip(hint);
}

// The panel of the buttons, whose navigation stays at its horizontal centre.
class TPanelBoutons : public TOvSkinPanel {
 public:
  explicit TPanelBoutons(QWidget* parent) : TOvSkinPanel(parent) {}
  // Null until the frame has built the navigation; a resize before that leaves the children alone.
  QWidget* Navigation = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override {
    TOvSkinPanel::resizeEvent(event);
    if (!Navigation) return;
    // The navigation is in no layout, so it is placed by hand at each resize. A panel 800 wide
    // with a navigation 100 wide puts it at x = (800 - 100) / 2 = 350, whatever the widths of the
    // buttons on either side.
    const QSize taille = Navigation->sizeHint();
    Navigation->setGeometry((width() - taille.width()) / 2, (height() - taille.height()) / 2, taille.width(),
                            taille.height());
  }
};

}  // namespace

// ---- TInfoColonneListeEvenements

TInfoColonneListeEvenements::TInfoColonneListeEvenements(TFrameJournalDesEvenements* frame,
                                                         const TDescriptionColonneListeEvenements& colonne)
    : FFrame(frame), FColonne(colonne.Colonne), FCentre(colonne.Centre) {}

void TInfoColonneListeEvenements::DessinerCellule(int32_t, int32_t row, const QRect& rectangle,
                                                  TListVelmoDrawState etat) {
  // The grid gives a row that counts its title rows too; LigneDeRow turns it into a line from 1,
  // and the subtraction into the model's row from 0.
  TypeInfosCell infos = InfosCellule(Vue().LigneDeRow(row) - 1, rectangle);
  Peintres().DessinerContenuCellule(rectangle, infos, etat, false);
}

// The model decides the kind of cell: a picture name makes a picture cell, an empty name a text
// cell. Only text follows the column's own alignment, as pictures are always centred.
TypeInfosCell TInfoColonneListeEvenements::InfosCellule(int32_t ligne, const QRect& rectangle) {
  const QString image = FFrame->Modele()->ImageCellule(FColonne, ligne);
  if (image.isEmpty())
    return TypeInfosCell::CreateStd(FFrame->Modele()->TexteCellule(FColonne, ligne),
                                    FCentre ? kAlignementCentre : kAlignementGauche, QString());
  TypeInfosCell infos =
      TypeInfosCell::CreateImage(image, kAlignementCentre, QString(), kAlignementCentre, QString(), kAlignementCentre);
  // Set for picture cells only; the text branch returns without using the rectangle.
  infos.FCellRect = rectangle;
  return infos;
}

QIcon TInfoColonneListeEvenements::Image(int32_t ligne) {
  return ImageNommee(FFrame->Modele()->ImageCellule(FColonne, ligne));
}

TypeHintCellule TInfoColonneListeEvenements::Hint(int32_t ligne) {
  return FFrame->Modele()->HintCellule(FColonne, ligne);
}

// ---- TFrameJournalDesEvenements

TFrameJournalDesEvenements::TFrameJournalDesEvenements(QWidget* parent)
    : TFrameJournalDesEvenements(parent, TypeControlesAdditionnels()) {}

// Builds everything in one pass whose order matters: the list and panel exist before the
// additional controls are asked for, and the model's callback is set before the first load.
// FModele is the plain pointer used throughout, while FGardeModele, declared after it and
// initialised from it, keeps the model alive.
TFrameJournalDesEvenements::TFrameJournalDesEvenements(QWidget* parent,
                                                       const TypeControlesAdditionnels& controlesAdditionnels)
    : TOvSkinFrame(parent), FModele(Creer<TModeleJournalEvenements>()), FGardeModele(FModele) {
  FModele->SetFabriqueProgression(FabriqueProgression(false).get());

  FListe = new TOvSkinListe(this);
  FListe->setObjectName(u"ListeEvenements"_qs);
  // Columns are created in the table's order. Other methods index the same table with colMessage
  // or colCategorie, so its order must stay that of TypeColListeEvenements.
  for (const TDescriptionColonneListeEvenements& c : ColonnesListeEvenements()) {
    const QString titre = c.Titre->Charger();
    TOvInfoColonneClientGraphique::CreateTitre<TInfoColonneListeEvenements>(
        FListe, nullptr, QString::fromUtf16(c.Nom), titre, titre, c.Largeur, QString(), false, nullptr, this, c);
  }
  // Plain rows: no fixed column, a click on the date selects its line.
  FListe->SetFixedCols(0);
  // The level and the message always show their hint; an HTML message is
  // laid out at its width.
  FListe->SurAccederHint = [this](QObject*, int32_t colonne, int32_t ligne, const QString&, int32_t&) {
    const TInfoColonneListeEvenements* c =
        dynamic_cast<TInfoColonneListeEvenements*>(FListe->Vue().GetColonneAffichee(colonne - 1));
    // A column number that matches no event column gives no hint rather than a null access.
    if (!c) return QString();
    const TypeHintCellule hint = FModele->HintCellule(c->Colonne(), ligne - 1);
    return hint.HTML ? MarquerTexteHTML(hint.Texte, hint.Largeur) : hint.Texte;
  };
  // Unlike the callback above, this one gets the column by name; its line still counts from 1.
  // True shows the hint even when the cell's text is not cut.
  FListe->SurForcerHint = [this](QObject*, int32_t ligne, const QString& nom) {
    const TInfoColonneListeEvenements* c =
        dynamic_cast<TInfoColonneListeEvenements*>(FListe->Vue().GetColonneParNom(nom));
    return c && FModele->HintCellule(c->Colonne(), ligne - 1).Toujours;
  };
  // Message is the one column registered to grow, so it receives all the spare width that Elargir
  // hands out.
  FElargissements.DefinirElargissement(QString::fromUtf16(ColonnesListeEvenements()[colMessage].Nom), 1);

  auto* panel = new TPanelBoutons(this);
  FPanelBoutons = panel;
  FPanelBoutons->setObjectName(u"PanelBoutons"_qs);
  FBtnRafraichir = new QPushButton(FrameJournalEvenements_RS_Rafraichir.Charger(), FPanelBoutons);
  FBtnAssistance = new TOvFlatBoutonImage(FPanelBoutons);
  FBtnAssistance->SetButtonStates(bs1Etat);
  FBtnAssistance->SetResourceName(QString::fromUtf16(kImageEnvoyerJournalSav));
  FBtnAssistance->setToolTip(FrameJournalEvenements_RS_HintAssistance.Charger());
  auto* boutons = new QHBoxLayout(FPanelBoutons);
  boutons->addWidget(FBtnRafraichir);
  // The stretch pushes the two buttons to the edges. The navigation is deliberately not added
  // here, as the panel centres it itself.
  boutons->addStretch();
  boutons->addWidget(FBtnAssistance);

  FPanelNavigation = new QWidget(FPanelBoutons);
  FPanelNavigation->setObjectName(u"PanelNavigation"_qs);
  FBtnPrecedent = new TOvFlatBoutonImage(FPanelNavigation);
  PreparerFleche(FBtnPrecedent, kGlyphePrecedents, Qt::LeftArrow, FrameJournalEvenements_RS_HintPrecedents.Charger());
  FLibellePage = new QLabel(FPanelNavigation);
  FLibellePage->setAlignment(Qt::AlignCenter);
  FLibellePage->setMinimumWidth(30);
  FBtnSuivant = new TOvFlatBoutonImage(FPanelNavigation);
  PreparerFleche(FBtnSuivant, kGlypheSuivants, Qt::RightArrow, FrameJournalEvenements_RS_HintSuivants.Charger());
  auto* navigation = new QHBoxLayout(FPanelNavigation);
  navigation->setContentsMargins(0, 0, 0, 0);
  navigation->addWidget(FBtnPrecedent);
  navigation->addWidget(FLibellePage);
  navigation->addWidget(FBtnSuivant);
  // From here on the panel's resizes place the navigation.
  panel->Navigation = FPanelNavigation;
  // The layout does not count the navigation's height, so without this minimum the panel could cut
  // it. The 8 pixels leave 4 above and 4 below once it is centred.
  FPanelBoutons->setMinimumHeight(FPanelNavigation->sizeHint().height() + 8);

  auto* disposition = new QVBoxLayout(this);
  disposition->setContentsMargins(0, 0, 0, 0);
  auto* haut = new QVBoxLayout;
  haut->setContentsMargins(0, 0, 0, 0);
  disposition->addLayout(haut);
  // Runs inside this constructor, when a subclass's own members are not built yet: the function
  // may add widgets to the layout but must not rely on those members.
  if (controlesAdditionnels) controlesAdditionnels(haut);
  disposition->addWidget(FListe);
  disposition->addWidget(FPanelBoutons);

  connect(FBtnRafraichir, &QPushButton::clicked, this, [this] { FModele->Rafraichir(); });
  connect(FBtnPrecedent, &QToolButton::clicked, this, [this] { FModele->Precedent(); });
  connect(FBtnSuivant, &QToolButton::clicked, this, [this] { FModele->Suivant(); });
  connect(FBtnAssistance, &QToolButton::clicked, this, [this] { EnvoyerAssistance(); });

  // Set before the first Actualiser, so that a frame without a source already shows its empty
  // message and disabled arrows. During construction the virtual call reaches this class's
  // Afficher, not an override.
  FModele->SetSurChangement([this] { Afficher(); });
  IPtr<ICourrierAssistanceUtile> courrier;
  // The registry is asked once per frame: a service registered later does not make the button
  // appear in a frame already built.
  FBtnAssistance->setVisible(TSingletonDictionnaireExtensions::TryGetExtension(courrier));
  FModele->Actualiser();
}

// The callback captures this frame, and a holder of Actualisable() can keep the model alive
// longer. Clearing it stops a later reload from calling into a destroyed frame.
TFrameJournalDesEvenements::~TFrameJournalDesEvenements() { FModele->SetSurChangement(nullptr); }

void TFrameJournalDesEvenements::Initialiser(ISourceJournalEvenements* source, const QStringList& categories,
                                             const TypeTableauChampsDescripteur& descripteur,
                                             IInformationApplication* informationApplication, IInterface* sessionsHttp,
                                             IInterface* attente) {
  FInformationApplication = informationApplication;
  FSessionsHttp = sessionsHttp;
  FAttente = attente;
  // The load runs Afficher, and so Elargir, while the category column still has its former
  // visibility. The width is therefore shared out again once that column has been shown or hidden.
  FModele->Initialiser(source, categories, descripteur);
  FListe->SetColonneVisible(QString::fromUtf16(ColonnesListeEvenements()[colCategorie].Nom),
                            FModele->ColonneVisible(colCategorie));
  Elargir();
}

// Looks the column up by its name, not its position, so hiding a column does not shift the result.
// Null if the list has no event column of that name.
TInfoColonneListeEvenements* TFrameJournalDesEvenements::Colonne(TypeColListeEvenements colonne) const {
  return dynamic_cast<TInfoColonneListeEvenements*>(
      FListe->Vue().GetColonneParNom(QString::fromUtf16(ColonnesListeEvenements()[colonne].Nom)));
}

int TFrameJournalDesEvenements::LargeurColonnes() const {
  const TVueGrille grille = FListe->Vue();
  // Starts from what surrounds the grid in the list, such as its border and vertical bar, then
  // adds each shown column with its line. Message counts at its default width because Elargir may
  // have stretched it: otherwise the answer would follow the frame's present size instead of the
  // columns' need.
  int largeur = FListe->width() - grille.Widget()->width();
  for (int32_t col = 0; col < grille.ColCount(); ++col)
    if (const TAbstractInfoColonne* c = grille.GetColonneAffichee(col))
      largeur += (c->Nom == QStringView(ColonnesListeEvenements()[colMessage].Nom) ? c->LargeurDefautDPI96()
                                                                                   : grille.GetColWidths(col)) +
                 grille.ListLineWidth();
  return largeur;
}

void TFrameJournalDesEvenements::resizeEvent(QResizeEvent* event) {
  TOvSkinFrame::resizeEvent(event);
  Elargir();
}

void TFrameJournalDesEvenements::Elargir() {
  const TVueGrille grille = FListe->Vue();
  const QString message = QString::fromUtf16(ColonnesListeEvenements()[colMessage].Nom);
  // Back to the base width first. Without this, the width given at an earlier call would count as
  // needed, and Message would not shrink again with the frame.
  FListe->SetLargeurColonneParNom(message, ColonnesListeEvenements()[colMessage].Largeur);
  // The panel gives its grid all but its border and its vertical bar; the
  // last column's line goes when the columns fit.
  const int largeurAscenseur = FListe->AscenseurVVisible() ? FListe->LargeurAscenseurV() : 1;
  int largeur = -grille.ListLineWidth();
  for (int32_t col = 0; col < grille.ColCount(); ++col) largeur += grille.GetColWidths(col) + grille.ListLineWidth();
  // With columns of 120, 30, 60 and 500, lines of 1, no fixed columns on the right and no vertical
  // bar, largeur is -1 + 121 + 31 + 61 + 501 = 713. A list 800 wide then leaves 800 - 0 - 1 - 1 -
  // 713 = 85, and Message goes from 500 to 585.
  const int libre = FListe->width() - FListe->LargeurColonnesFixesDroite() - 1 - largeurAscenseur - largeur;
  // When nothing is left over, Message keeps its base width and the columns may exceed the list.
  if (libre > 0) FElargissements.Elargir(FListe->Colonnes(), libre);
  FListe->Disposer();
}

void TFrameJournalDesEvenements::Actualiser() { FModele->Actualiser(); }

void TFrameJournalDesEvenements::Afficher() {
  const TVueGrille grille = FListe->Vue();
  // The row count comes first: the widths measured below depend on the rows of the new page, and
  // the vertical bar that Elargir allows for depends on their number.
  FListe->SetNombreLignesGrille(FModele->NombreLignes());
  // The date and the category are not cut once loaded; they keep at least their width.
  for (int32_t col = 0; col < grille.ColCount(); ++col)
    if (const auto* c = dynamic_cast<TInfoColonneListeEvenements*>(grille.GetColonneAffichee(col)))
      if (c->Colonne() == colDate || c->Colonne() == colCategorie)
        FListe->SetLargeurColonneParNom(c->Nom,
                                        std::max(c->LargeurDefautDPI96(), FListe->CalculerLargeurOptimale(col, false)));
  // Written at each load, so a text given through SetMessageZoneVide lasts only until the next
  // one.
  FListe->SetMessageZoneVide(FModele->MessageZoneVide() ? SAucunEvenementAAfficher.Charger() : QString());
  // Comes after the date and category have their widths, since Message takes what they leave.
  Elargir();
  FLibellePage->setText(FModele->LibellePage());
  FBtnPrecedent->setEnabled(FModele->PrecedentActif());
  FBtnSuivant->setEnabled(FModele->SuivantActif());
}

void TFrameJournalDesEvenements::EnvoyerAssistance() {
  IPtr<ICourrierAssistanceUtile> courrier;
  // Asked again at each click, because the service may have left the registry since the button was
  // shown.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(courrier)) return;
  courrier->Lancer(FInformationApplication.get(), FSessionsHttp.get(), FAttente.get(),
                   {courrier->PieceJointeJournalEvenement(FModele->Source())});
}

// ---- Dialogs

bool AfficherJournalEvenements(const QString& titre, ISourceJournalEvenements* source, const QStringList& categories,
                               const TypeTableauChampsDescripteur& descripteur,
                               IInformationApplication* informationApplication, IInterface* sessionsHttp,
                               IInterface* attente) {
  // Created without a parent; the box receives it as its content and, through PossederContenu, its
  // ownership.
  auto* frame = new TFrameJournalDesEvenements;
  frame->Initialiser(source, categories, descripteur, informationApplication, sessionsHttp, attente);
  TOvBoiteDeDialogueGenerale boite(FicheParentePourDialogue(), BD(OvBFermer), titre, frame);
  // The box made for the frame frees it.
  boite.PossederContenu();
  boite.setSizeGripEnabled(true);
  const TMarges marges = Margins(frame);
  // LargeurColonnes stops at the frame's edges, so the margins are added on both sides. It is read
  // after Initialiser, once a single category has hidden its column and the dates have been
  // measured.
  boite.resize(frame->LargeurColonnes() + marges.Left + marges.Right, 400);
  boite.ShowModal();
  // The same answer however the box was closed.
  return true;
}

TFicheModaleJournalEvenements::TFicheModaleJournalEvenements(QWidget* proprietaire)
    : TOvSkinForm(proprietaire ? proprietaire : FicheParentePourDialogue(), 1) {
  setWindowTitle(Fiche_JournalEvenements_RS_TitreFiche.Charger());
  setSizeGripEnabled(true);
  setMinimumSize(600, 230);
  FFrame = new TFrameJournalDesEvenements(this);
  FBtnFermer = new QPushButton(Fiche_JournalEvenements_RS_Fermer.Charger(), this);
  // Setting the modal result is what ends ExecuterModal, which then returns kResultatOk to the
  // caller of AfficherJournal.
  connect(FBtnFermer, &QPushButton::clicked, this, [this] { SetModalResult(kResultatOk); });
  auto* disposition = new QVBoxLayout(this);
  disposition->addWidget(FFrame);
  disposition->addWidget(FBtnFermer, 0, Qt::AlignRight);
}

int32_t TFicheModaleJournalEvenements::AfficherJournal(ISourceJournalEvenements* source, const QStringList& categories,
                                                       const TypeTableauChampsDescripteur& descripteur,
                                                       IInformationApplication* informationApplication,
                                                       IInterface* sessionsHttp, IInterface* attente) {
  // Loaded before the window is sized or shown: LargeurColonnes needs the columns as this journal
  // leaves them.
  FFrame->Initialiser(source, categories, descripteur, informationApplication, sessionsHttp, attente);
  const QMargins marges = layout()->contentsMargins();
  // The minimum wins over narrow columns: a need of 560 still gives 600. The height is kept.
  // Sizing comes before the positioning below, so that the centring works on the final width.
  resize(std::max(minimumWidth(), FFrame->LargeurColonnes() + marges.left() + marges.right()), height());
  // Centred on the main form (or the form that owns it) when it shows.
  SetPosition(poMainFormCenter);
  return ExecuterModal();
}

}  // namespace orvane
