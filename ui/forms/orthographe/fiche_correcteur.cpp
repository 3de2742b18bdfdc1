/*
 * Runs a modal walk through the spelling errors of a text. Each window activation posts a private
 * event that starts the walk; Next selects an error and fills the list, AfficherEtat sets the
 * buttons and reveals the dialog, and Appliquer changes the text and calls Next again. When no
 * error is left, Next presses "Fermer", which checks the length, asks the validation and sets the
 * modal result. The selection in the rich edit is the shared state: ignoring, adding and applying
 * all act on it. The factory at the end owns the dialog while it is open and reads its text back.
 */
#include "ui/forms/orthographe/fiche_correcteur.h"

#include "application/messages/message_simple.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/bases/codes_orva_font.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/flat_bouton_image.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextCursor>

#include <memory>
#include <utility>

namespace orvane {

namespace {

// The private message that each activation posts to the dialog.
const QEvent::Type kEvenementActivation = static_cast<QEvent::Type>(QEvent::User + 256);
// The item data marking "Supprimer le mot en doublon".
constexpr int kRoleSuppression = Qt::UserRole + 1;

const QString kSupprimerDoublon = u"Supprimer le mot en doublon"_qs;

QWidget* Panneau(QWidget* parent, TAlign align, int32_t largeur, int32_t hauteur) {
  auto* panneau = new QWidget(parent);
  panneau->resize(largeur, hauteur);
  SetAlign(panneau, align);
  return panneau;
}

}  // namespace

// Each entry inside its rectangle less 2 pixels above and below, the text
// from half the height on the left; the deletion entry bold italic with a
// line under it.
class TFormSpellRichEdit::TDessinSuggestions : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* peintre, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // With the 20-pixel rows given by sizeHint, the frame is 16 pixels high and the text starts 8
    // pixels in.
    const QRect cadre = option.rect.adjusted(0, 2, 0, -2);
    const bool choisi = (option.state & QStyle::State_Selected) != 0;
    peintre->save();
    peintre->fillRect(cadre, option.palette.brush(choisi ? QPalette::Highlight : QPalette::Base));
    QFont police = option.font;
    const bool suppression = index.data(kRoleSuppression).toBool();
    if (suppression) {
      police.setBold(true);
      police.setItalic(true);
    }
    peintre->setFont(police);
    peintre->setPen(option.palette.color(choisi ? QPalette::HighlightedText : QPalette::Text));
    const QRect texte = cadre.adjusted(cadre.height() / 2, 0, 0, 0);
    peintre->drawText(texte, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, index.data().toString());
    if (suppression) {
      peintre->setPen(CouleurQt(CouleurTrait()));
      // Drawn on the last row of the entry's full rectangle, in the 2-pixel gap below the filled
      // frame, so neither this entry's fill nor its highlight touches it.
      peintre->drawLine(option.rect.left() + 2, option.rect.bottom(), option.rect.right() - 2, option.rect.bottom());
    }
    peintre->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), 20};
  }
};

TFormSpellRichEdit::TFormSpellRichEdit(QWidget* proprietaire, const QRect& rectangle, uint8_t horizontal,
                                       uint8_t vertical, const QString& texte, int32_t limite,
                                       const TOnCountCharProc& compteur, TValidationCorrecteur validation,
                                       TAffichageCorrecteur affichage, bool affichageImmediat)
    : TOvSkinForm(proprietaire, 1),
      FRectangle(rectangle),
      FHorizontal(horizontal),
      FVertical(vertical),
      FValidation(std::move(validation)),
      FAffichage(std::move(affichage)),
      FAffichageImmediat(affichageImmediat) {
  // Must come first: it creates FRichEdit, which the next lines and the destructor use without a
  // null test.
  Construire();
  FRichEdit->ChargerTexte(texte);
  FRichEdit->SetLimiteAffichee(limite);
  FRichEdit->OnCountChar = compteur;
  TerminerCreation();
}

// The child widgets are destroyed later, by the base class. The handler captures this and reaches
// the list and the buttons, so it is removed before a late change could call into a partly
// destroyed dialog.
TFormSpellRichEdit::~TFormSpellRichEdit() { FRichEdit->OnChange = nullptr; }

void TFormSpellRichEdit::Construire() {
  SetResizeable(true);
  SetMaximiser(false);
  resize(585, 242);
  SetPadding(this, {3, 0, 3, 0});
  setWindowTitle(u"Correcteur orthographique"_qs);

  QWidget* boutons = Panneau(this, alBottom, 585, 25);
  SetMargins(boutons, {0, 6, 0, 0});
  SetAlignWithMargins(boutons, true);
  QWidget* boutonsDroite = Panneau(boutons, alRight, 185, 25);
  FBtnFermer = new TOvButton(boutonsDroite);
  FBtnFermer->resize(80, 25);
  SetAlign(FBtnFermer, alRight);
  FBtnFermer->SetCaption(u"Fermer"_qs);
  QWidget* boutonsGauche = Panneau(boutons, alClient, 400, 25);
  const auto bouton = [boutonsGauche](const QString& legende, uint32_t glyphe, int32_t largeur) {
    auto* b = new TOvFlatBoutonImage(boutonsGauche);
    b->SetAutoSize(false);
    b->SetCaptionLayout(ftlRight);
    b->SetCaptionLineCount(1);
    b->SetCaption(legende);
    b->SetGlyph(glyphe, QColor());
    b->resize(largeur, 19);
    SetAlign(b, alLeft);
    SetMargins(b, {0, 3, 9, 3});
    SetAlignWithMargins(b, true);
    return b;
  };
  FBtnDicos = bouton(u"Dictionnaires personnalisés"_qs, C_icon_editeur, 162);
  FBtnLangues = bouton(u"Paramètres de Langues"_qs, C_icon_globe, 140);

  QWidget* droite = Panneau(this, alRight, 223, 200);
  FLblSuggestions = new TOvLabel(droite);
  FLblSuggestions->resize(223, 18);
  SetAlign(FLblSuggestions, alTop);
  FLblSuggestions->SetCaption(u"Double cliquer pour appliquer la correction"_qs);
  FListe = new QListWidget(droite);
  FListe->resize(223, 97);
  SetAlign(FListe, alTop);
  // The list is given as parent because setItemDelegate does not take ownership of the delegate.
  FListe->setItemDelegate(new TDessinSuggestions(FListe));
  FListe->setSelectionMode(QAbstractItemView::SingleSelection);
  const auto action = [droite](const QString& legende) {
    auto* b = new TOvButton(droite);
    b->resize(223, 22);
    b->SetCaption(legende);
    SetAlign(b, alTop);
    SetMargins(b, {0, 3, 0, 0});
    SetAlignWithMargins(b, true);
    return b;
  };
  FBtnAppliquer = action(u"Appliquer la correction"_qs);
  FBtnIgnorer = action(u"Ignorer tout"_qs);
  // The caption names the current dictionary, so it stays empty until LegendeAjouter runs below,
  // once FRichEdit exists.
  FBtnAjouter = action(QString());

  QWidget* client = Panneau(this, alClient, 350, 200);
  SetMargins(client, {0, 0, 10, 0});
  SetAlignWithMargins(client, true);
  FLblNotFoundText = new TOvLabel(client);
  FLblNotFoundText->resize(350, 18);
  FLblNotFoundText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  SetAlign(FLblNotFoundText, alTop);
  FLblNotFoundText->SetCaption(u"Le texte ci-dessous contient potentiellement des erreurs"_qs);
  FRichEdit = new TOvSpellRichEdit(client);
  SetAlign(FRichEdit, alClient);
  FRichEdit->SetWantReturns(false);
  // No nested dialog.
  FRichEdit->SetCorrecteurAvanceAutorise(false);
  FRichEdit->PreparerCorrecteur();

  // An edit makes the listed suggestions stale: the list is emptied, and "Appliquer" and "Ignorer
  // tout" are disabled until an error or a selection fills the state again.
  FRichEdit->OnChange = [this](QObject*) { AfficherEtat(plateforme::TActionCorrective::Aucune); };
  FRichEdit->installEventFilter(this);
  FRichEdit->viewport()->installEventFilter(this);
  FListe->installEventFilter(this);
  connect(FListe, &QListWidget::itemDoubleClicked, this, [this] { Appliquer(); });
  connect(FBtnAppliquer, &QPushButton::clicked, this, [this] { Appliquer(); });
  connect(FBtnIgnorer, &QPushButton::clicked, this, [this] {
    // Next has left the current error selected, so the selected text is the word to ignore.
    FRichEdit->IgnorerMots({FRichEdit->textCursor().selectedText()});
    Next();
  });
  connect(FBtnAjouter, &QPushButton::clicked, this, [this] {
    FRichEdit->AjouterAuDictionnaire(FRichEdit->textCursor().selectedText());
    TOvSpellRichEdit::TSpellingErrorRec erreur;
    FRichEdit->ErreurSuivante(erreur);
    Next();
  });
  connect(FBtnDicos, &QAbstractButton::clicked, this, [this] { FRichEdit->OuvrirDictionnairesPersonnalises(); });
  // The current dictionary may have changed with the settings, hence the new caption for the add
  // button.
  connect(FBtnLangues, &QAbstractButton::clicked, this, [this] {
    FRichEdit->OuvrirParametresLangues();
    LegendeAjouter();
  });
  connect(FBtnFermer, &QPushButton::clicked, this, [this] { Fermer(); });
  LegendeAjouter();
  AfficherEtat(plateforme::TActionCorrective::Aucune);
  // Runs last, when the panels and controls have received their alignment and margins.
  AlignerControles(this);
}

// The pointer is handed out without counting a reference, as _AddRef and _Release do nothing here.
// It is valid only as long as the dialog, whose lifetime belongs to the factory's unique_ptr.
int32_t TFormSpellRichEdit::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == ISpellRichEditDialog::IID) {
    *objet = static_cast<ISpellRichEditDialog*>(this);
    return S_OK;
  }
  return TDelegationSkinnable::QueryInterface(iid, objet);
}

void TFormSpellRichEdit::ChargerTexteDialogue(const QString& texte) { FRichEdit->ChargerTexte(texte); }

void TFormSpellRichEdit::LireTexteDialogue(QString& texte) { texte = FRichEdit->TexteLimite(); }

bool TFormSpellRichEdit::TexteModifie() { return FRichEdit->EtatEdition() != 0; }

void TFormSpellRichEdit::FixerLimiteDialogue(int32_t limite) { FRichEdit->SetLimiteAffichee(limite); }

// The entry is recognised by its item data rather than its text, so a suggestion is never taken
// for it whatever it says. A null item gives false.
bool TFormSpellRichEdit::EstEntreeSuppression(const QListWidgetItem* item) {
  return item && item->data(kRoleSuppression).toBool();
}

// The rectangle is applied here rather than in the constructor, so that the width and height used
// are those the dialog has when it is shown.
void TFormSpellRichEdit::PlacerALAffichage() {
  TOvSkinForm::PlacerALAffichage();
  const QRect aligne = RectAligne(width(), height(), FRectangle, FHorizontal, FVertical);
  PlacerSelonRectangle(aligne.topLeft());
  PlacerAuPoint(aligne.topLeft());
}

void TFormSpellRichEdit::Masquer(bool masquer) {
  FMasquee = masquer;
  // Hiding a modal dialog would end its loop: it is made transparent instead.
  setWindowOpacity(masquer ? 0.0 : 1.0);
}

bool TFormSpellRichEdit::event(QEvent* evenement) {
  // Posted instead of called directly: the walk may close the dialog or show another window, and
  // so starts from the event loop once this activation has been handled. Every later activation,
  // such as the return from another window, posts it again.
  if (evenement->type() == QEvent::WindowActivate) QCoreApplication::postEvent(this, new QEvent(kEvenementActivation));
  if (evenement->type() == kEvenementActivation) {
    Activation();
    return true;
  }
  return TOvSkinForm::event(evenement);
}

void TFormSpellRichEdit::Activation() {
  if (FAffichageImmediat) {
    TOvSpellRichEdit::TSpellingErrorRec erreur;
    // Tests for an error before calling Next, which would press "Fermer" if there were none. With
    // immediate display, a text without errors therefore stays open for the user to read or edit.
    if (FRichEdit->ErreurSuivante(erreur)) Next();
    return;
  }
  // Hidden before the search, so that a text without errors goes through "Fermer" and can close
  // unseen; AfficherEtat makes the dialog visible again when an error has an action.
  Masquer(true);
  Next();
}

void TFormSpellRichEdit::LegendeAjouter() {
  const QString legende = u"Ajouter au dictionnaire (%1)"_qs.arg(FRichEdit->DictionnaireCourant());
  FBtnAjouter->SetCaption(legende);
  FBtnAjouter->setToolTip(legende);
}

void TFormSpellRichEdit::Next() {
  LegendeAjouter();
  TOvSpellRichEdit::TSpellingErrorRec erreur;
  if (!FRichEdit->ErreurSuivante(erreur)) {
    // Goes through the button's click, so the end of the walk gets the same length check and
    // validation as a user's own "Fermer".
    FBtnFermer->click();
    return;
  }
  QTextCursor curseur = FRichEdit->textCursor();
  curseur.setPosition(static_cast<int>(erreur.Start));
  // KeepAnchor turns the move into a selection: with Start 10 and Length 4 the anchor stays at 10
  // and the cursor goes to 14, covering characters 10 to 13.
  curseur.setPosition(static_cast<int>(erreur.Start + erreur.Length), QTextCursor::KeepAnchor);
  FRichEdit->setTextCursor(curseur);
  FListe->clear();
  QStringList suggestions;
  FRichEdit->SuggestionsMot(erreur.Word, suggestions);
  FListe->addItems(suggestions);
  // Called after the list is filled, because AfficherEtat puts the deletion entry above the
  // suggestions and selects the first row. Aucune is not passed on, as it would empty the list
  // just filled.
  if (erreur.CorrectiveAction != plateforme::TActionCorrective::Aucune) AfficherEtat(erreur.CorrectiveAction);
  FListe->setFocus();
}

void TFormSpellRichEdit::AfficherEtat(plateforme::TActionCorrective action) {
  using plateforme::TActionCorrective;
  if (action == TActionCorrective::Supprimer) {
    auto* entree = new QListWidgetItem(kSupprimerDoublon);
    entree->setData(kRoleSuppression, true);
    FListe->insertItem(0, entree);
  }
  // A repeated word cannot be ignored: only the two actions that concern the word's spelling
  // enable the button.
  FBtnIgnorer->setEnabled(action == TActionCorrective::Suggestions || action == TActionCorrective::Remplacer);
  if (action != TActionCorrective::Aucune) {
    if (!FAffichageImmediat) Masquer(false);
    // Called at each displayed error, not only the first, and after the dialog has been made
    // visible.
    if (FAffichage) FAffichage(this);
    // A first row is preselected so that Enter or "Appliquer" works at once; a selection already
    // there is kept.
    if (FListe->count() > 0 && FListe->selectedItems().isEmpty()) FListe->setCurrentRow(0);
  } else {
    FListe->clear();
  }
  // Evaluated last, since it depends on the row selected above. The button stays disabled for a
  // repeated word, whose deletion entry is applied by a double click or Enter in the list.
  FBtnAppliquer->setEnabled(action != TActionCorrective::Supprimer && !FListe->selectedItems().isEmpty());
}

void TFormSpellRichEdit::Appliquer() {
  const QList<QListWidgetItem*> choisis = FListe->selectedItems();
  if (choisis.isEmpty()) return;
  if (EstEntreeSuppression(choisis.front())) {
    QTextCursor curseur = FRichEdit->textCursor();
    curseur.removeSelectedText();
    // textCursor() returns a copy, so the cursor is set back to leave the editor's own one at the
    // place of the deletion, without a selection.
    FRichEdit->setTextCursor(curseur);
  } else {
    // text() makes its copy before the replacement starts. This matters because the change can
    // reach OnChange, which clears the list and deletes the items that choisis points to; they
    // must not be used after this call.
    FRichEdit->RemplacerSelection(choisis.front()->text(), true);
  }
  Next();
}

void TFormSpellRichEdit::Fermer() {
  // A positive MaxLength wins over the display limit. With MaxLength 0 and a display limit of 500,
  // a text of 520 characters is over the limit; when neither is positive, no question is asked.
  const int32_t limite = FRichEdit->MaxLength() > 0 ? FRichEdit->MaxLength() : FRichEdit->LimiteAffichee();
  const QString texte = FRichEdit->toPlainText();
  // A dialog out of sight asks nothing, and the text is then cut without a question when it is
  // read.
  if (isVisible() && !FMasquee && limite > 0 && texte.size() > limite) {
    QTextCursor curseur = FRichEdit->textCursor();
    curseur.setPosition(limite);
    curseur.setPosition(static_cast<int>(texte.size()), QTextCursor::KeepAnchor);
    // The excess is selected, positions 500 to 520 in the example above, so that the user sees
    // what would be lost and, on refusing, finds it ready to edit. Accepting does not cut the text
    // here: LireTexteDialogue returns it within the display limit.
    FRichEdit->setTextCursor(curseur);
    if (DemanderConfirmation(u"Le texte corrigé est plus long que le maximum autorisé, il va être tronqué"_qs,
                             QString()) != kResultatOui) {
      FRichEdit->setFocus();
      return;
    }
  }
  // Without a validation function the text is accepted. The function receives the dialog itself
  // and can read or replace the text before answering.
  if (!FValidation || FValidation(this)) {
    SetModalResult(kResultatOk);
    return;
  }
  // After a refusal the walk starts over from the top of the text. Without immediate display the
  // dialog is hidden again until Next reaches an error to show.
  if (!FAffichageImmediat) Masquer(true);
  QTextCursor curseur = FRichEdit->textCursor();
  curseur.setPosition(0);
  FRichEdit->setTextCursor(curseur);
  // A refusal with no error left would walk again without end: the dialog
  // closes without giving the text back.
  TOvSpellRichEdit::TSpellingErrorRec erreur;
  if (!FRichEdit->ErreurSuivante(erreur)) {
    // The caller then gets false and an empty corrected text.
    SetModalResult(kResultatAnnuler);
    return;
  }
  Next();
}

void TFormSpellRichEdit::RafraichirSelection() {
  using plateforme::TActionCorrective;
  FListe->clear();
  QStringList suggestions;
  TActionCorrective action = TActionCorrective::Aucune;
  FRichEdit->SuggestionsSelection(suggestions, action);
  FListe->addItems(suggestions);
  TActionCorrective etat = TActionCorrective::Aucune;
  if (action == TActionCorrective::Suggestions)
    etat = suggestions.isEmpty() ? TActionCorrective::Aucune : TActionCorrective::Suggestions;
  else if (action == TActionCorrective::Remplacer || action == TActionCorrective::Supprimer)
    etat = action;
  AfficherEtat(etat);
}

bool TFormSpellRichEdit::eventFilter(QObject* objet, QEvent* evenement) {
  if (objet == FListe && evenement->type() == QEvent::KeyPress) {
    const auto* touche = static_cast<QKeyEvent*>(evenement);
    // Key_Enter is the keypad's key. The press is consumed once applied; with Shift held it goes
    // on to the normal handling.
    if ((touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) &&
        !(touche->modifiers() & Qt::ShiftModifier)) {
      Appliquer();
      return true;
    }
  }
  // Handled on release, when the arrow key has already moved the cursor or the selection.
  if (objet == FRichEdit && evenement->type() == QEvent::KeyRelease) {
    switch (static_cast<QKeyEvent*>(evenement)->key()) {
      case Qt::Key_Left:
      case Qt::Key_Right:
      case Qt::Key_Up:
      case Qt::Key_Down: RafraichirSelection(); break;
      default: break;
    }
  }
  if (objet == FRichEdit->viewport()) {
    // Qt sends press, release, double click, release. The first release finds the flag false and
    // empties the list; the second finds it true and refreshes the suggestions, and the exchange
    // resets it for the next click.
    if (evenement->type() == QEvent::MouseButtonDblClick) FDoubleClic = true;
    if (evenement->type() == QEvent::MouseButtonRelease) {
      // After the release has been handled, so that the selection is final.
      const bool doubleClic = std::exchange(FDoubleClic, false);
      // Since this is the context object, Qt drops the queued call if the dialog is destroyed
      // before it runs.
      QMetaObject::invokeMethod(
          this,
          [this, doubleClic] {
            if (doubleClic)
              RafraichirSelection();
            else
              AfficherEtat(plateforme::TActionCorrective::Aucune);
          },
          Qt::QueuedConnection);
    }
  }
  return TOvSkinForm::eventFilter(objet, evenement);
}

bool TInstanciateurRichEditDialog::OuvrirDialogueCorrection(
    QWidget* controle, int32_t longueurMax, const QRect& rectangle, uint8_t horizontal, uint8_t vertical,
    const QString& texte, QString& texteCorrige, const TOnCountCharProc& compteur,
    const TValidationCorrecteur& validation, const TAffichageCorrecteur& affichage, bool affichageImmediat) {
  // Emptied first, so every outcome but OK leaves it empty. texte and texteCorrige must be two
  // different strings, or the input would be erased here.
  texteCorrige.clear();
  QWidget* proprietaire = controle ? controle->window() : nullptr;
  if (!proprietaire) proprietaire = FichePrincipale();
  auto fiche = std::make_unique<TFormSpellRichEdit>(proprietaire, rectangle, horizontal, vertical, texte, longueurMax,
                                                    compteur, validation, affichage, affichageImmediat);
  // Set only while the modal loop runs, which is what lets EchangerTexteDialogue reach the open
  // dialog. There is a single pointer, so it follows one dialog at a time.
  FDialogue = fiche.get();
  bool ok = false;
  try {
    ok = fiche->ExecuterModal() == kResultatOk;
    if (ok) fiche->LireTexteDialogue(texteCorrige);
  } catch (...) {
    // Reset on an exception too; otherwise the pointer would outlive the dialog, which unique_ptr
    // destroys on leaving.
    FDialogue = nullptr;
    throw;
  }
  FDialogue = nullptr;
  return ok;
}

bool TInstanciateurRichEditDialog::EchangerTexteDialogue(const QString& nouveau, QString& ancien) {
  ancien.clear();
  if (!FDialogue) return false;
  // The old text is read before the new one replaces it, and comes back cut to the display limit.
  // nouveau must not be the same string as ancien, which has been emptied above.
  FDialogue->LireTexteDialogue(ancien);
  FDialogue->ChargerTexteDialogue(nouveau);
  return true;
}

bool TInstanciateurRichEditDialog::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurSpellRichEditDialog>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

}  // namespace orvane
