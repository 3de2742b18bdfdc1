/*
 * Builds message boxes by putting one shared content widget, TCorpsMessageTexte, into different
 * kinds of dialog box. The widget holds title and text, and after a change of text or width it
 * looks up the box around it and resizes that box. The self-closing variants add a TDelaiMessage
 * as a child object of the box. Callers reach both parts from a box pointer through CorpsMessage
 * and DelaiMessage, so the box classes hold no fields of their own for them.
 */
#include "ui/forms/boites_message_texte.h"

#include "ui/drawing/mise_a_echelle.h"
#include "ui/html/visionneuse_html.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace orvane {

namespace {

// The least size of a message's content at 96 DPI.
constexpr int32_t kLargeurMinimale = 450;
constexpr int32_t kHauteurMinimale = 80;

// Brings the three forms of line break down to "\n". A "\r\n" must be replaced before the lone
// "\r", or it would come out as two breaks.
QString LignesUnifiees(QString texte) {
  texte.replace(u"\r\n"_qs, u"\n"_qs);
  texte.replace(u'\r', u'\n');
  return texte;
}

// The box made its content: it frees it; the content takes its first size.
void PrendreCorps(TOvCustomBoiteDeDialogue* boite) {
  boite->PossederContenu();
  // A width of 0 falls back to the minimum. The result of CorpsMessage is used unchecked, so the
  // box must have been built with a TCorpsMessageTexte, as the three constructors below do.
  CorpsMessage(boite)->SetLargeurContenu(0);
}

}  // namespace

QString HtmlMessage(const QString& texte, bool html) {
  if (html) return texte;
  // The breaks become tags after the escaping, which would otherwise turn the tags themselves into
  // visible text.
  return LignesUnifiees(texte).toHtmlEscaped().replace(u'\n', u"<br>"_qs);
}

// The widget is made without a parent and does not size anything here; PrendreCorps does so once
// the box holds it.
TCorpsMessageTexte::TCorpsMessageTexte() {
  auto* colonne = new QVBoxLayout(this);
  colonne->setContentsMargins(0, 0, 0, 0);
  FLigneTitre = new QLabel(this);
  FLigneTitre->setTextFormat(Qt::PlainText);
  QFont gras = FLigneTitre->font();
  gras.setBold(true);
  FLigneTitre->setFont(gras);
  FLigneTitre->hide();
  colonne->addWidget(FLigneTitre);
  FVisionneuse = new TOvHTMLViewer(this);
  FVisionneuse->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  colonne->addWidget(FVisionneuse, 1);
}

void TCorpsMessageTexte::SetTitreMessage(const QString& titre) {
  FLigneTitre->setText(titre);
  FLigneTitre->setVisible(!titre.isEmpty());
}

void TCorpsMessageTexte::SetTexteMessage(const QString& texte) {
  FTexte = texte;
  FVisionneuse->SetTexteHTML(HtmlMessage(texte, FDisplayHTML));
  Redimensionner();
}

void TCorpsMessageTexte::SetLargeurContenu(int32_t largeur) {
  FLargeur = largeur;
  Redimensionner();
}

void TCorpsMessageTexte::Redimensionner() {
  TOvCustomBoiteDeDialogue* boite = TOvCustomBoiteDeDialogue::BoiteDeDialogueParente(FVisionneuse);
  // Outside a box there is nothing to size. FLargeur and the text are kept, and the next call made
  // inside a box uses them.
  if (!boite) return;
  const int32_t largeur = std::max(FLargeur, MettreAEchelle(kLargeurMinimale));
  const qreal document = FVisionneuse->TailleDocument(largeur).height();
  const int32_t hauteur = std::max(static_cast<int32_t>(document) + 8, MettreAEchelle(kHauteurMinimale));
  boite->SetTailleContenu(largeur, hauteur);
}

TCorpsMessageTexte* CorpsMessage(const TOvCustomBoiteDeDialogue* boite) {
  // The cast answers null when the box holds another kind of content, so callers can test for it.
  return boite ? dynamic_cast<TCorpsMessageTexte*>(boite->Contenu()) : nullptr;
}

// The box becomes the parent: it frees this object, which keeps FBoite valid, and DelaiMessage
// finds it among the box's children.
TDelaiMessage::TDelaiMessage(TOvCustomBoiteDeDialogue* boite) : QObject(boite), FBoite(boite) {}

int32_t TDelaiMessage::GetDelai() const { return FMinuterie ? FMinuterie->interval() : 0; }

// The wait runs from this call, whether or not the box is on screen: 5000 set 3 seconds before the
// box appears closes it about 2 seconds after. The timer repeats, so a timeout that finds the box
// hidden is followed by another one.
void TDelaiMessage::SetDelai(int32_t delai) {
  if (delai == 0) {
    delete FMinuterie;
    FMinuterie = nullptr;
    return;
  }
  if (!FMinuterie) {
    FMinuterie = new QTimer(this);
    connect(FMinuterie, &QTimer::timeout, this, [this] { FermerSurDelai(); });
  }
  FMinuterie->stop();
  FMinuterie->setInterval(delai);
  FMinuterie->start();
}

void TDelaiMessage::FermerSurDelai() {
  // Only a box on screen closes; the button clicked stays as it was (none):
  // the box answers 0.
  if (FBoite->isVisible() && FBoite->isModal()) FBoite->SetModalResult(kResultatOk);
}

TDelaiMessage* DelaiMessage(const TOvCustomBoiteDeDialogue* boite) {
  if (!boite) return nullptr;
  for (QObject* enfant : boite->children())
    if (auto* delai = dynamic_cast<TDelaiMessage*>(enfant)) return delai;
  return nullptr;
}

TOvSkinBoiteDeDialogueNCheckBox::TOvSkinBoiteDeDialogueNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons,
                                                                 const QString& titre)
    : TOvBoiteDeDialogueGenerale(proprietaire, boutons, titre, new TCorpsMessageTexte) {
  // Runs in the body because the content can be reached through the box only after the base class
  // has been constructed with it.
  PrendreCorps(this);
}

TOvInformationNCheckBox::TOvInformationNCheckBox(QWidget* proprietaire)
    : TOvInformation(proprietaire, new TCorpsMessageTexte) {
  PrendreCorps(this);
}

TOvConfirmationNCheckBox::TOvConfirmationNCheckBox(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvConfirmation(proprietaire, boutons, new TCorpsMessageTexte) {
  PrendreCorps(this);
}

TOvSkinBoiteDeDialogueNCheckBoxAvecDelai::TOvSkinBoiteDeDialogueNCheckBoxAvecDelai(QWidget* proprietaire,
                                                                                   TOvBDBoutons boutons,
                                                                                   const QString& titre)
    : TOvSkinBoiteDeDialogueNCheckBox(proprietaire, boutons, titre) {
  // No pointer is kept, as the box owns the object. Nothing is timed until SetDelai receives a
  // delay other than 0.
  new TDelaiMessage(this);
}

TOvInformationNCheckBoxAvecDelai::TOvInformationNCheckBoxAvecDelai(QWidget* proprietaire)
    : TOvInformationNCheckBox(proprietaire) {
  new TDelaiMessage(this);
}

TOvConfirmationNCheckBoxAvecDelai::TOvConfirmationNCheckBoxAvecDelai(QWidget* proprietaire, TOvBDBoutons boutons)
    : TOvConfirmationNCheckBox(proprietaire, boutons) {
  new TDelaiMessage(this);
}

}  // namespace orvane
