/*
 * Implements an HTML source editor on top of QPlainTextEdit. A key press goes first to the visible
 * suggestion list, then to the smart Home and Backspace, then to the base editor; the text it
 * leaves decides whether the list is refreshed or the new line indented. RafraichirSuggestions
 * stores the bounds of the word it finds, and ApplySuggestion uses them later to replace that
 * word. Colouring stays idle until ColourAll has run; from then on edits only shift the existing
 * colours and restart a timer, which recolours the caret's line.
 */
#include "diagnostics/ecrans/memo_source_html.h"

#include "diagnostics/ecrans/fiche_source_html.h"
#include "diagnostics/ecrans/texte_source_html.h"
#include "serialisation/registry/dictionnaire_extensions.h"
#include "ui/forms/fiches/placement_fiche.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace orvane {

namespace {

constexpr int32_t kPauseColorationMs = 200;
constexpr int32_t kTaillePolice = 9;
// The list's size is counted in widths of the digit 0 and in line heights, both measured in the
// list's own font.
constexpr int32_t kLargeurListeCaracteres = 30;
constexpr int32_t kHauteurListeLignes = 6;

QFont PoliceFixe() {
  QFont police = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  police.setPointSize(kTaillePolice);
  return police;
}

// Each kind is bold. An unknown tag has the same red as an attribute name, so the wavy underline
// is what tells them apart.
QTextCharFormat FormatDe(TypeGenreCouleur genre) {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  switch (genre) {
    case TypeGenreCouleur::Balise: format.setForeground(QColor(0x00, 0x00, 0xFF)); break;
    case TypeGenreCouleur::NomAttribut: format.setForeground(QColor(0xFF, 0x00, 0x00)); break;
    case TypeGenreCouleur::Valeur: format.setForeground(QColor(0x80, 0x00, 0x80)); break;
    case TypeGenreCouleur::BaliseInconnue:
      format.setForeground(QColor(0xFF, 0x00, 0x00));
      format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
      format.setUnderlineColor(QColor(0xFF, 0x00, 0x00));
      break;
  }
  return format;
}

}  // namespace

// Colours the memo's lines. Off until the whole text is coloured once; then
// a line being typed in keeps its colours (shifted past the edit, the
// typed text plain) until it is coloured again on purpose.
class TColorationHTMLMemoDebug : public QSyntaxHighlighter {
 public:
  // The cast picks the base constructor that only sets the parent. The one taking a QTextDocument
  // would attach the highlighter at once, ahead of the connection made below.
  explicit TColorationHTMLMemoDebug(QTextDocument* document) : QSyntaxHighlighter(static_cast<QObject*>(document)) {
    // Seen before the highlighter reformats the changed lines.
    QObject::connect(document, &QTextDocument::contentsChange, this, [this](int position, int retires, int ajoutes) {
      FPositionEdition = position;
      FRetires = retires;
      FAjoutes = ajoutes;
    });
    // Attached only after the connection above: Qt calls slots in the order they were connected,
    // so the edit is recorded before the highlighter's own slot calls highlightBlock.
    setDocument(document);
    // The formats are indexed by the enum's value, so the values must stay within the four entries
    // of FFormats.
    for (const TypeGenreCouleur genre : {TypeGenreCouleur::Balise, TypeGenreCouleur::NomAttribut,
                                         TypeGenreCouleur::Valeur, TypeGenreCouleur::BaliseInconnue})
      FFormats[static_cast<size_t>(genre)] = FormatDe(genre);
  }

  // FActive stays on from here. FRecolorer is true only during the rehighlight, which runs
  // synchronously, so later edits take the shifting path of highlightBlock.
  void ColorerTout() {
    FActive = true;
    FRecolorer = true;
    rehighlight();
    FRecolorer = false;
  }
  // Before ColorerTout has run this colours nothing, since highlightBlock returns while FActive is
  // false.
  void ColorerBloc(const QTextBlock& bloc) {
    FRecolorer = true;
    rehighlightBlock(bloc);
    FRecolorer = false;
  }

 protected:
  // QSyntaxHighlighter keeps only the formats set during this call, so keeping a line's colours
  // means setting them again. A requested recolouring analyses the line afresh; an ordinary edit
  // rereads the old ranges from the block's layout and moves them.
  void highlightBlock(const QString& texte) override {
    if (!FActive) return;
    if (FRecolorer) {
      for (const TypePlageCouleur& p : ColorerLigne(texte, TMotsHtml::Vocabulaire()))
        setFormat(p.Debut, p.Longueur, FFormats[static_cast<size_t>(p.Genre)]);
      return;
    }
    const QTextBlock bloc = currentBlock();
    // Offset of the edit within this line: a block starting at 40 and an edit at 45 give 5. Below
    // zero or past the line's length, the edit began in another block and the ranges keep their
    // places.
    const int32_t p = FPositionEdition - bloc.position();
    const int32_t longueur = static_cast<int32_t>(texte.size());
    for (const QTextLayout::FormatRange& r : bloc.layout()->formats()) {
      int32_t debut = r.start;
      int32_t fin = r.start + r.length;
      if (p >= 0 && p <= longueur) {
        // With an edit at 5 that removes 2 characters and adds 3, a range 8 to 12 moves to 9 to
        // 13. A range 2 to 10 is split into 2 to 5 and 8 to 11, which leaves the three new
        // characters plain.
        if (debut >= p + FRetires) {
          debut += FAjoutes - FRetires;
          fin += FAjoutes - FRetires;
        } else if (fin > p) {
          // Cut by the edit: the part before it stays, the part after it moves.
          if (debut < p) setFormat(debut, p - debut, r.format);
          if (fin <= p + FRetires) continue;
          debut = p + FAjoutes;
          fin += FAjoutes - FRetires;
        }
      }
      // A shifted range can run past the end of the line, as when Enter has just split it. It is
      // cut there, and dropped if nothing is left.
      fin = std::min(fin, longueur);
      if (fin > debut) setFormat(debut, fin - debut, r.format);
    }
  }

 private:
  std::array<QTextCharFormat, 4> FFormats;
  bool FActive = false;
  bool FRecolorer = false;
  // The last edit reported by the document: its offset in the whole text, then the characters
  // removed and added.
  int32_t FPositionEdition = 0;
  int32_t FRetires = 0;
  int32_t FAjoutes = 0;
};

// --- Suggestion list

TSuggestListBoxHTMLMemoDebug::TSuggestListBoxHTMLMemoDebug(TOvHTMLMemoDebug* memo)
    : TSuggestListBox(memo), FMemo(memo) {}

void TSuggestListBoxHTMLMemoDebug::ValiderSuggestion() {
  if (!currentItem()) {
    Masquer();
    return;
  }
  // ApplySuggestion hides the list itself, so only the branch above has to.
  FMemo->ApplySuggestion(currentItem()->text());
}

// --- Memo

TOvHTMLMemoDebug::TOvHTMLMemoDebug(QWidget* parent) : QPlainTextEdit(parent) {
  setFont(PoliceFixe());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FListe = new TSuggestListBoxHTMLMemoDebug(this);
  FColoration = new TColorationHTMLMemoDebug(document());
  // Starting a running timer restarts it, so a burst of typing leads to one recolouring, after its
  // last key.
  FMinuteur.setSingleShot(true);
  FMinuteur.setInterval(kPauseColorationMs);
  QObject::connect(&FMinuteur, &QTimer::timeout, this, [this] { RecolorerLigneCurseur(); });
}

TOvHTMLMemoDebug::~TOvHTMLMemoDebug() = default;

// The cast matters: the interface part of the object does not lie at the widget's own address. No
// reference is added, because this class does not count them.
int32_t TOvHTMLMemoDebug::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == IHTMLMemoDebug::IID || iid == IInterface::IID) {
    *objet = static_cast<IHTMLMemoDebug*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

bool TOvHTMLMemoDebug::ShowSource(const QString& texte, QRect& zone, TApplyProc appliquer) {
  TShowSourceForm fiche(texte, appliquer);
  AppliquerRectangleOuTailleDefaut(zone, &fiche);
  const bool ok = fiche.ExecuterModal() == kResultatOk;
  // Read back whatever the result, while the window still exists.
  zone = fiche.geometry();
  return ok;
}

// The line is read afresh, but the word's bounds are those of the last RafraichirSuggestions, so
// the caret must still be on the line they were computed for. Without a result the text stays as
// it is.
void TOvHTMLMemoDebug::ApplySuggestion(const QString& mot) {
  FListe->Masquer();
  setFocus();
  const QTextCursor curseur = textCursor();
  const std::optional<TypeLigneEditee> ligne =
      AppliquerSuggestion(curseur.block().text(), TypeMotCourant{FDebutMot, FFinMot, QString()}, mot);
  if (ligne) RemplacerLigneCourante(ligne->Ligne, ligne->Colonne);
}

// Sets two flags: the highlighter's own, and the one that lets edits start the timer.
void TOvHTMLMemoDebug::ColourAll() {
  FColoration->ColorerTout();
  FColorationActive = true;
}

void TOvHTMLMemoDebug::Reformat(bool colorer) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // setPlainText sends the caret back to the start and clears the undo history, so the caret and
  // the scroll position are saved first.
  const int position = textCursor().position();
  const int defilement = verticalScrollBar()->value();
  setPlainText(Reindenter(toPlainText()));
  if (colorer) ColourAll();
  QTextCursor curseur = textCursor();
  // The new text may be shorter. characterCount includes the final paragraph mark, so the last
  // valid position is one less; an empty document counts 1 and gives 0.
  curseur.setPosition(std::min(position, document()->characterCount() - 1));
  setTextCursor(curseur);
  // Restored last, since setting the cursor can scroll the view to show the caret.
  verticalScrollBar()->setValue(defilement);
  QApplication::restoreOverrideCursor();
}

void TOvHTMLMemoDebug::keyPressEvent(QKeyEvent* evenement) {
  // While the list shows, these keys act on it and go no further: Enter adds no line break, and
  // Left or Right closes the list without moving the caret. Other keys reach the editor.
  if (FListe->isVisible()) {
    switch (evenement->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter: FListe->ValiderSuggestion(); return;
      case Qt::Key_Escape:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_End:
      case Qt::Key_Home:
      case Qt::Key_Left:
      case Qt::Key_Right: FListe->Masquer(); return;
      case Qt::Key_Up:
      case Qt::Key_Down: {
        const int pas = evenement->key() == Qt::Key_Up ? -1 : 1;
        // The row stops at both ends: with 6 rows, Down on row 5 stays on 5.
        FListe->setCurrentRow(std::clamp(FListe->currentRow() + pas, 0, FListe->count() - 1));
        return;
      }
      default: break;
    }
  } else if (evenement->modifiers() == Qt::NoModifier) {
    if (evenement->key() == Qt::Key_Home && DebutIntelligent()) return;
    if (evenement->key() == Qt::Key_Backspace && RetourArriere()) return;
  }
  QPlainTextEdit::keyPressEvent(evenement);
  const QString texte = evenement->text();
  // Arrow keys and the like carry no text; they change neither the suggestions nor the timer.
  if (texte.isEmpty()) return;
  const char16_t code = texte.front().unicode();
  if (code == 8 || code == 27 || (code >= 33 && code <= 40)) {
    if (FListe->isVisible()) RafraichirSuggestions();
  } else if (code == 13) {
    // The base editor has already split the line, so the caret is now at the start of the new one.
    IndentationAutomatique();
  } else {
    RafraichirSuggestions();
  }
  if (FColorationActive) FMinuteur.start();
}

void TOvHTMLMemoDebug::RafraichirSuggestions() {
  const QTextCursor curseur = textCursor();
  const TypeSuggestions s =
      CalculerSuggestions(curseur.block().text(), curseur.positionInBlock(), TMotsHtml::Vocabulaire());
  // Stored before the action is looked at, so the bounds follow the text even when the list is
  // left as it is.
  FDebutMot = s.Mot.Debut;
  FFinMot = s.Mot.Fin;
  switch (s.Action) {
    case TypeActionSuggestions::Masquer: FListe->Masquer(); return;
    case TypeActionSuggestions::Garder: return;
    case TypeActionSuggestions::Proposer: break;
  }
  FListe->clear();
  FListe->addItems(s.Mots);
  const QFontMetrics mesure(FListe->font());
  const QSize taille(kLargeurListeCaracteres * mesure.horizontalAdvance(u'0'), kHauteurListeLignes * mesure.height());
  // Below the caret's line, or above it when the memo has no room left: the
  // caret's own rectangle, whatever face the memo's text is drawn in.
  const QRect caret = cursorRect();
  const int dessous = caret.bottom() + 1;
  // In a viewport 400 high, with a caret from 350 to 365 and a list 90 high, 366 + 90 exceeds 400,
  // so the list's top goes to 350 - 90 = 260.
  const int haut = viewport()->height() < dessous + taille.height() ? caret.top() - taille.height() : dessous;
  FListe->setGeometry(QRect(viewport()->mapToGlobal(QPoint(caret.left(), haut)), taille));
  FListe->setCurrentRow(0);
  FListe->Afficher();
}

// Answers false when the rules give no column, which leaves Home to the base editor. The column
// counts from the start of the line, so the block's position is added to make a document offset.
bool TOvHTMLMemoDebug::DebutIntelligent() {
  QTextCursor curseur = textCursor();
  const std::optional<int32_t> colonne = ColonneDebutIntelligent(curseur.block().text(), curseur.positionInBlock());
  if (!colonne) return false;
  curseur.setPosition(curseur.block().position() + *colonne);
  setTextCursor(curseur);
  return true;
}

bool TOvHTMLMemoDebug::RetourArriere() {
  const QTextCursor curseur = textCursor();
  // Deleting a selection is left to the base editor.
  if (curseur.hasSelection()) return false;
  const QTextBlock bloc = curseur.block();
  const QTextBlock precedent = bloc.previous();
  const QString dessus = precedent.isValid() ? precedent.text() : QString();
  // A null pointer tells the rules that there is no line above, which differs from an empty line
  // above.
  const std::optional<TypeLigneEditee> ligne =
      RetourArriereIntelligent(bloc.text(), precedent.isValid() ? &dessus : nullptr, curseur.positionInBlock());
  if (!ligne) return false;
  RemplacerLigneCourante(ligne->Ligne, ligne->Colonne);
  return true;
}

// Runs after the line break is in. If the line above begins with 4 spaces, 4 are inserted before
// whatever Enter carried down, and the caret ends after them.
void TOvHTMLMemoDebug::IndentationAutomatique() {
  QTextCursor curseur = textCursor();
  const QTextBlock precedent = curseur.block().previous();
  if (curseur.positionInBlock() != 0 || !precedent.isValid()) return;
  const int32_t espaces = EspacesEnTete(precedent.text());
  if (espaces > 0) curseur.insertText(QString(espaces, u' '));
  setTextCursor(curseur);
}

// The selection stops short of the paragraph mark, so the neighbouring lines are untouched, and
// the edit goes through the cursor so that it can be undone. The text must hold no line break: the
// column is counted from the block where the insertion ends.
void TOvHTMLMemoDebug::RemplacerLigneCourante(const QString& ligne, int32_t colonne) {
  QTextCursor curseur = textCursor();
  curseur.movePosition(QTextCursor::StartOfBlock);
  curseur.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  curseur.insertText(ligne);
  curseur.setPosition(curseur.block().position() + colonne);
  setTextCursor(curseur);
  // The rewritten line loses its colours until the pause is over.
  if (FColorationActive) FMinuteur.start();
}

// Works on the line that holds the caret when the pause ends.
void TOvHTMLMemoDebug::RecolorerLigneCurseur() {
  FMinuteur.stop();
  const QTextBlock bloc = textCursor().block();
  if (bloc.isValid()) FColoration->ColorerBloc(bloc);
}

// --- Maker

IPtr<IHTMLMemoDebug> TInstanciateurMemoDebugger::Creer(QWidget* controle) {
  auto* memo = new TOvHTMLMemoDebug();
  if (controle)
    QObject::connect(controle, &QObject::destroyed, memo, &QObject::deleteLater);
  else
    memo->deleteLater();
  // The pointer does not keep the memo alive, since _AddRef and _Release count nothing. It must
  // not be used once the control is gone or, with no control, once the event loop has run.
  return IPtr<IHTMLMemoDebug>(memo);
}

bool TInstanciateurMemoDebugger::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurMemoDebugger>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void InstallerInstanciateurMemoDebugger() {
  const IPtr<IInstanciateurMemoDebugger> instanciateur(Creer<TInstanciateurMemoDebugger>());
  TSingletonDictionnaireExtensions::SupprimerExtension(IInstanciateurMemoDebugger::IID);
  TSingletonDictionnaireExtensions::AjouterExtensions({IInstanciateurMemoDebugger::IID}, instanciateur);
}

}  // namespace orvane
