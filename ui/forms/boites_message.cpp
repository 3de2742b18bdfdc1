/*
 * Shows a title and a text in a dialog box whose size follows the text, and can close it after a
 * delay. A text passes through HtmlMessage into the viewer, then Redimensionner asks the viewer
 * for the laid-out height and sizes the box from it. Afficher either shows the box at once or puts
 * it on the shared pile of pending messages, and on both paths ends by letting the pile show what
 * waits. Call SetDisplayHTML before SetTexteMessage, which reads the flag when it converts.
 */
#include "ui/forms/boites_message.h"

#include "ui/drawing/flat_bouton_image.h"
#include "ui/drawing/mise_a_echelle.h"
#include "foundation/systeme/attente_application.h"
#include "ui/html/visionneuse_html.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The least size of a message's content at 96 DPI.
constexpr int32_t kLargeurMinimale = 450;
constexpr int32_t kHauteurMinimale = 80;

// The pair goes first so that it counts as one break: "a\r\nb\rc" becomes "a\nb\nc". In the other
// order "\r\n" would turn into two breaks.
QString LignesUnifiees(QString texte) {
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\r', u'\n');
  return texte;
}

}  // namespace

int32_t LargeurAjusteeMessage(const QString& texte, const QString& titre, const QFont& police) {
  int32_t largeur = 300;
  const QFontMetrics mesure(police);
  for (const QString& ligne : LignesUnifiees(texte).split(u'\n'))
    largeur = std::max(largeur, static_cast<int32_t>(mesure.horizontalAdvance(ligne)) + 30);
  // The box draws its title in bold, so the title is measured in bold too; the text font would
  // give too small a width.
  QFont gras(police);
  gras.setBold(true);
  largeur = std::max(largeur, static_cast<int32_t>(QFontMetrics(gras).horizontalAdvance(titre)) + 30);
  return largeur;
}

QString HtmlMessage(const QString& texte, bool html) {
  if (html) return texte;
  // Escaping comes before the <br> tags are put in, or they would be escaped as well: "a<b\nc"
  // gives "a&lt;b<br>c".
  return LignesUnifiees(texte).toHtmlEscaped().replace(u'\n', u"<br>"_qs);
}

TOvBDBoutons BoutonsDialogueDeMessage(uint16_t boutons) {
  TOvBDBoutons resultat = 0;
  if (boutons & (1u << 0)) resultat |= BD(OvBYes);
  if (boutons & (1u << 1)) resultat |= BD(OvBNo);
  if (boutons & (1u << 2)) resultat |= BD(OvBCancel);
  // 12 is bits 2 and 3 alone, so that set gives Cancel and OK; 8 or 9 gives OvBFermer for the same
  // bit.
  if (boutons & (1u << 3)) resultat |= boutons == 12 ? BD(OvBOK) : BD(OvBFermer);
  if (boutons & (1u << 4)) resultat |= BD(OvBRetry);
  if (boutons & (1u << 6)) resultat |= BD(OvBYesToAll);
  if (boutons & (1u << 7)) resultat |= BD(OvBNoToAll);
  return resultat;
}

TOvSkinBoiteDeDialogueNCheckBox::TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons,
                                                                 const QString& titre)
    : TOvBoiteDeDialogueGenerale(proprietaire, boutons, titre, new QWidget) {
  // The box made its content: it frees it.
  PossederContenu();
  auto* colonne = new QVBoxLayout(Contenu());
  colonne->setContentsMargins(0, 0, 0, 0);
  FLigneTitre = new QLabel(Contenu());
  // Plain text keeps markup typed in a title from being interpreted.
  FLigneTitre->setTextFormat(Qt::PlainText);
  QFont gras = FLigneTitre->font();
  gras.setBold(true);
  FLigneTitre->setFont(gras);
  FLigneTitre->hide();
  colonne->addWidget(FLigneTitre);
  FVisionneuse = new TOvHTMLViewer(Contenu());
  FVisionneuse->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  colonne->addWidget(FVisionneuse, 1);
  PoserEnTeteMessage(emGenerale, titre);
  // Needs the viewer made above. FLargeur is still 0, so the box starts at the minimum width.
  Redimensionner();
}

TOvSkinBoiteDeDialogueNCheckBox::~TOvSkinBoiteDeDialogueNCheckBox() = default;

void TOvSkinBoiteDeDialogueNCheckBox::SetTitreMessage(const QString& titre) {
  FLigneTitre->setText(titre);
  FLigneTitre->setVisible(!titre.isEmpty());
}

void TOvSkinBoiteDeDialogueNCheckBox::SetTexteMessage(const QString& texte) {
  FTexte = texte;
  FVisionneuse->SetTexteHTML(HtmlMessage(texte, FDisplayHTML));
  Redimensionner();
}

void TOvSkinBoiteDeDialogueNCheckBox::SetLargeurContenu(int32_t largeur) {
  FLargeur = largeur;
  Redimensionner();
}

void TOvSkinBoiteDeDialogueNCheckBox::Redimensionner() {
  // FLargeur is taken as given in pixels, while the minimum is scaled to the screen.
  const int32_t largeur = std::max(FLargeur, MettreAEchelle(kLargeurMinimale));
  const qreal document = FVisionneuse->TailleDocument(largeur).height();
  // The 8 pixels are added before the comparison: where the minimum stays 80, a document 120.6
  // high gives 128, and one 60 high gives 68, raised to 80.
  const int32_t hauteur = std::max(static_cast<int32_t>(document) + 8, MettreAEchelle(kHauteurMinimale));
  SetTailleContenu(largeur, hauteur);
}

int32_t TOvSkinBoiteDeDialogueNCheckBox::Afficher(bool attendre) {
  TPileMessagesEnAttente& pile = PileMessagesEnAttente();
  // Qt deletes the box when it closes, so a caller passing false must have created it with new,
  // not on the stack.
  if (!attendre) setAttribute(Qt::WA_DeleteOnClose);
  if (FEnFile) {
    pile.EmpilerMessage(this);
    if (!attendre) return 0;
    // Waits for the boxes open above; one already answered is put away.
    TOvBoiteDeDialogueGenerale* ouverte = nullptr;
    while (pile.MessageAfficheVisible(ouverte) && !ApplicationTerminee()) {
      if (ouverte->ModalResult() != 0) ouverte->hide();
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  } else {
    pile.AfficherMaintenant(this);
  }
  // A box that frees itself goes only once this call has returned.
  const QPointer<TOvSkinBoiteDeDialogueNCheckBox> vivante(this);
  if (pile.AMessagesEnAttente()) pile.AfficherMessagesEnAttente();
  return vivante ? ResultatModalBouton() : 0;
}

void TOvSkinBoiteDeDialogueNCheckBox::showEvent(QShowEvent* evenement) {
  TOvBoiteDeDialogueGenerale::showEvent(evenement);
  // The count starts here, so time spent waiting in the pile does not use up the delay.
  if (FMinuterie) FMinuterie->start();
}

int32_t TOvSkinBoiteDeDialogueNCheckBox::GetDelai() const { return FMinuterie ? FMinuterie->interval() : 0; }

void TOvSkinBoiteDeDialogueNCheckBox::SetDelai(int32_t delai) {
  if (delai == 0) {
    delete FMinuterie;
    FMinuterie = nullptr;
    return;
  }
  if (!FMinuterie) {
    FMinuterie = new QTimer(this);
    connect(FMinuterie, &QTimer::timeout, this, [this] { FermerSurDelai(); });
  }
  // Stopped first, since setInterval on a running timer would keep it running even for a hidden
  // box; showEvent then starts it when the box appears.
  FMinuterie->stop();
  FMinuterie->setInterval(delai);
  if (isVisible()) FMinuterie->start();
}

void TOvSkinBoiteDeDialogueNCheckBox::FermerSurDelai() {
  // The button clicked stays as it was (none): the box answers 0.
  if (isVisible()) SetModalResult(kResultatOk);
}

TOvInformationNCheckBox::TOvInformationNCheckBox(QWidget* proprietaire)
    : TOvSkinBoiteDeDialogueNCheckBox(proprietaire, BD(OvBFermer), QString()) {
  PoserEnTeteMessage(emInformation, QString());
  // Sends Afficher down its queued path unless the caller sets this back to false.
  SetNonModal(true);
}

TOvConfirmationNCheckBox::TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvSkinBoiteDeDialogueNCheckBox(proprietaire, boutons == 0 ? (BD(OvBYes) | BD(OvBNo)) : boutons, QString()) {
  PoserEnTeteMessage(emConfirmation, QString());
}

}  // namespace orvane
