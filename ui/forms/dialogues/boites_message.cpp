/*
 * Builds the coloured title bar and frame of the message boxes, and sends each box either to the
 * pending stack or straight to the screen. The shared constructor makes the title bar, then the
 * margins, then the size, because the size counts both. Each kind's constructor then applies its
 * colour, glyph and queuing choice. The title bar's colour is the single source for the frame,
 * which is repainted from it. FEnFile, read when Afficher runs, decides the path, and both paths
 * end by showing whatever still waits.
 */
#include "ui/forms/dialogues/boites_message.h"

#include "application/messages/monsieur_fiche.h"
#include "foundation/services_application/information_application.h"
#include "foundation/systeme/attente_application.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/info_char.h"
#include "ui/drawing/skin/style_standard.h"
#include "ui/forms/fiches/panel_titre.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <exception>

namespace orvane {

namespace {

// The title bar before a kind sets its own: the dark shade of "Lavande".
constexpr QRgb kCouleurTitreDefaut = 0x8855A3;

struct Genre {
  // Written as 0xRRGGBB with a zero alpha byte, so it goes through CouleurRGB before use: 0x1B9465
  // is red 0x1B, green 0x94, blue 0x65.
  QRgb couleur;
  uint32_t glyphe;
};
constexpr Genre kInformation{0x1B9465, 61530};
constexpr Genre kConfirmation{0xE55555, 61546};
constexpr Genre kFiche{0xF38F19, 61529};

// Without a registered identity the title comes from the executable's name, less its last
// extension: "outil.v2.exe" gives "outil.v2".
QString TitreApplication() {
  IPtr<IInformationApplication> identite;
  if (TSingletonDictionnaireExtensions::TryGetExtension(identite)) return identite->Titre();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

}  // namespace

// Composed again at each call, so a box carries the identity registered when it was constructed.
QString TitreBoiteInformation() { return STitreBoiteInformation.Charger() + u" - "_qs + TitreApplication(); }

QString TitreBoiteConfirmation() { return STitreBoiteConfirmation.Charger() + u" - "_qs + TitreApplication(); }

QString TitreBoiteErreur() { return STitreBoiteErreur.Charger() + u" - "_qs + TitreApplication(); }

TOvCustomMessage::TOvCustomMessage(QWidget* proprietaire, TOvBDBoutons boutons, const QString& titre, QWidget* contenu)
    : TOvCustomBoiteDeDialogue(proprietaire, boutons, titre, contenu) {
  // The base constructor ran its own header hook: the title bar is made here.
  InitialiserEnTete();
  // The title goes in again because the base constructor received it before the title bar existed;
  // this call reaches the override, which writes it into the bar.
  SetTitre(titre);
  TOvCustomMessage::InitialiserType();
  AppliquerCouleurFond(this, CouleurFondContenu());
  PanneauBoutons()->SetColor(CouleurFondContenu());
  if (Contenu()) Contenu()->setAutoFillBackground(false);
  // The frame: the border's thickness around everything, borderless window.
  AppliquerBord();
  SetSansBordure(true);
  // Comes last: the header height and the border must be in place before the box is measured.
  AjusterTailleAuContenu(false);
}

TOvCustomMessage::~TOvCustomMessage() = default;

void TOvCustomMessage::AppliquerBord() {
  const int32_t bord = EpaisseurBord();
  setContentsMargins(bord, bord, bord, bord);
  SetPadding(this, {bord, bord, bord, bord});
}

void TOvCustomMessage::ChangeScale(int32_t m, int32_t d) {
  // The base goes first, since it brings EpaisseurBord to the new resolution and AppliquerBord
  // reads that value.
  TOvCustomBoiteDeDialogue::ChangeScale(m, d);
  AppliquerBord();
  update();
}

void TOvCustomMessage::InitialiserEnTete() {
  // Makes a second call harmless: one title bar, one event filter.
  if (FPanelTitre) return;
  FPanelTitre = new TOvPanelTitre(this);
  SetAlign(FPanelTitre, alTop);
  SetAlignWithMargins(FPanelTitre, false);
  QFont police = FPanelTitre->font();
  police.setPointSize(9);
  FPanelTitre->setFont(police);
  FPanelTitre->SetStyleTitre(true);
  FPanelTitre->SetCouleurTitre(QColor(Qt::white));
  FPanelTitre->SetBoutonAide(false);
  FPanelTitre->SetBouton(btConfiguration, false);
  FPanelTitre->SurAideClick = [this] { AideClick(FPanelTitre->BoutonAideControle()); };
  FPanelTitre->SetColor(CouleurRGB(kCouleurTitreDefaut));
  // Dragging the title bar moves the box.
  FPanelTitre->installEventFilter(this);
  FPanelTitre->show();
}

// Runs more than once per box: from this class's constructor, then as the first step of each
// kind's own version. Running it again therefore drops a queuing choice made through SetNonModal.
void TOvCustomMessage::InitialiserType() { FEnFile = false; }

void TOvCustomMessage::AppliquerGenre(QRgb couleur, uint32_t glyphe) {
  FPanelTitre->SetColor(CouleurRGB(couleur));
  // A zero glyph leaves the bar's present glyph untouched.
  if (glyphe != 0)
    FPanelTitre->AffecterGlyphe(
        TypeInfoChar::CreateBasic(static_cast<TypeCodeChar>(glyphe), CouleurRGB(0xFFFFFF), efsNormal, rNormal));
  // The frame takes its colour from the title bar, so the box itself must be repainted too.
  update();
}

QColor TOvCustomMessage::CouleurTitre() const { return CouleurQt(FPanelTitre->Color()); }

int32_t TOvCustomMessage::HauteurEnTete() const {
  // With a border of 3, a bar at y = 3, 30 high and without bottom margin gives 0 + 30 + 0 = 30. A
  // bar not yet laid out, at y = 0, would give -3, which the clamp brings to 0.
  if (!FPanelTitre) return 0;
  // Measured from the client area's top, inside the frame.
  return std::max(0, FPanelTitre->y() - contentsRect().top()) + FPanelTitre->height() + Margins(FPanelTitre).Bottom;
}

void TOvCustomMessage::SetTitre(const QString& titre) {
  if (!FPanelTitre) {
    TOvCustomBoiteDeDialogue::SetTitre(titre);
    return;
  }
  FPanelTitre->SetCaption(titre);
  // The window keeps the title for the task bar and the window manager.
  setWindowTitle(titre);
}

void TOvCustomMessage::MettreAJourBoutonAide() {
  IPtr<IMonsieurFiche> fiches;
  // The service is looked up just when there is an identifier, and fiches is used below under
  // avecAide alone.
  const bool avecAide = !IdentifiantAide().isEmpty() && TryGetMonsieurFiche(fiches);
  FPanelTitre->SetBoutonAide(avecAide);
  QString hint;
  if (avecAide) {
    try {
      hint = fiches->TitreAide(IdentifiantAide());
    } catch (const std::exception&) {
      // A sheet that does not exist leaves the button without hint.
    }
  }
  // Also run with an empty hint, which replaces the one left by an earlier identifier.
  FPanelTitre->AffecterHintBouton(btAide, hint);
}

void TOvCustomMessage::AideClick(QObject* sender) {
  IPtr<IMonsieurFiche> fiches;
  if (!IdentifiantAide().isEmpty() && TryGetMonsieurFiche(fiches)) {
    fiches->AfficherAide(IdentifiantAide());
    return;
  }
  if (OnAide) OnAide(sender);
}

void TOvCustomMessage::FocaliserBoutonDefaut() {
  // An equality, not a membership test: Fermer with Oui focuses Oui, and Valider with Annuler
  // leaves the focus as it was.
  if (Boutons() == BD(OvBFermer))
    DonnerFocusBouton(OvBFermer);
  else if (ContientBouton(Boutons(), OvBYes))
    DonnerFocusBouton(OvBYes);
}

void TOvCustomMessage::showEvent(QShowEvent* evenement) {
  TOvCustomBoiteDeDialogue::showEvent(evenement);
  // Done at each show, so a help identifier given after construction is taken into account.
  MettreAJourBoutonAide();
  FocaliserBoutonDefaut();
}

void TOvCustomMessage::paintEvent(QPaintEvent* evenement) {
  TOvCustomBoiteDeDialogue::paintEvent(evenement);
  // The frame in the title's colour: a band of the border's thickness less
  // one pixel, one pixel inside the window's edge.
  const int32_t bord = EpaisseurBord();
  // Below 2 the pen width would be 0, which Qt draws as a one-pixel line instead of nothing.
  if (bord < 2) return;
  QPainter peintre(this);
  QPen stylo(CouleurTitre());
  stylo.setWidth(bord - 1);
  stylo.setJoinStyle(Qt::MiterJoin);
  peintre.setPen(stylo);
  peintre.setBrush(Qt::NoBrush);
  // Qt centres the pen on the rectangle, hence the half width. For a border of 3 the pen is 2
  // wide, demi is 1 and the rectangle shrinks by 2 a side, so the band covers pixels 1 to 3 from
  // the edge.
  const qreal demi = (bord - 1) / 2.0;
  peintre.drawRect(QRectF(rect()).adjusted(1 + demi, 1 + demi, -1 - demi, -1 - demi));
}

void TOvCustomMessage::mousePressEvent(QMouseEvent* evenement) {
  if (evenement->button() == Qt::LeftButton) {
    DeplacerAvecSouris(evenement->button());
    evenement->accept();
    return;
  }
  TOvCustomBoiteDeDialogue::mousePressEvent(evenement);
}

bool TOvCustomMessage::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FPanelTitre && evenement->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(evenement)->button() == Qt::LeftButton) {
    DeplacerAvecSouris(Qt::LeftButton);
    // Consumes the press, so the title bar does not handle it as well.
    return true;
  }
  return TOvCustomBoiteDeDialogue::eventFilter(objet, evenement);
}

int32_t TOvCustomMessage::Afficher(bool attendre) {
  TPileMessagesEnAttente& pile = PileMessagesEnAttente();
  // attendre counts for a queued box alone; any other is shown at once whatever its value.
  if (FEnFile) {
    pile.EmpilerMessage(this);
    if (!attendre) {
      // Shown later by the stack; nobody reads its result.
      setAttribute(Qt::WA_DeleteOnClose);
      return 0;
    }
    pile.AttendreFinMessagesAffiches();
  } else {
    pile.AfficherMaintenant(this);
  }
  // Showing the waiting boxes runs events that may destroy this one, so its result is read through
  // a guarded pointer and becomes 0 if it is gone.
  const QPointer<TOvCustomMessage> vivante(this);
  // An application that ends shows no more of what waited.
  if (pile.AMessagesEnAttente() && !ApplicationTerminee()) pile.AfficherMessagesEnAttente();
  return vivante ? ResultatModalBouton() : 0;
}

TOvInformation::TOvInformation(QWidget* proprietaire, QWidget* contenu)
    : TOvCustomMessage(proprietaire, BD(OvBFermer), TitreBoiteInformation(), contenu) {
  TOvInformation::InitialiserType();
}

void TOvInformation::InitialiserType() {
  TOvCustomMessage::InitialiserType();
  AppliquerGenre(kInformation.couleur, kInformation.glyphe);
  // Must follow the base step, which sets FEnFile to false.
  SetNonModal(true);
}

TOvConfirmation::TOvConfirmation(QWidget* proprietaire, TOvBDBoutons boutons, QWidget* contenu)
    : TOvCustomMessage(proprietaire, boutons, TitreBoiteConfirmation(), contenu) {
  TOvConfirmation::InitialiserType();
}

void TOvConfirmation::InitialiserType() {
  TOvCustomMessage::InitialiserType();
  AppliquerGenre(kConfirmation.couleur, kConfirmation.glyphe);
  SetNonModal(false);
}

// The title is used as given, without the application's name that the other two kinds append.
TOvMrFiche::TOvMrFiche(QWidget* proprietaire, const QString& titre, QWidget* contenu)
    : TOvCustomMessage(proprietaire, BD(OvBFermer), titre, contenu) {
  TOvMrFiche::InitialiserType();
}

void TOvMrFiche::InitialiserType() {
  TOvCustomMessage::InitialiserType();
  AppliquerGenre(kFiche.couleur, kFiche.glyphe);
  SetNonModal(false);
}

}  // namespace orvane
