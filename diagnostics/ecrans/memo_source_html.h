// The HTML source memo: a plain-text editor in the fixed font for the
// sources that the HTML engine renders. It re-indents the source, colours
// tags, attribute names and quoted values, flags unknown tag names, proposes
// tag, attribute and value names in a drop-down list while the caret is
// inside an opening tag, completes an opening tag with its closing tag, and
// helps with indentation (Enter, Home, Backspace). Once the whole text has
// been coloured, typing recolours the caret's line after a 200 ms pause.
//
//   TOvHTMLMemoDebug memo;                      // an entry point, not shown
//   QRect place;                                // kept by the caller
//   memo.ShowSource(html, place, [&](const QString& texte) { Recharger(texte); });
//
// The rules themselves are widget-free (texte_source_html.h). The viewer
// and the list reach the memo through IInstanciateurMemoDebugger in the
// registry. Main thread only.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "ui/forms/choix/liste_suggestions.h"
#include "ui/html/debogueurs_html.h"

#include <QPlainTextEdit>
#include <QRect>
#include <QString>
#include <QTimer>

#include <cstdint>

namespace orvane {

class TColorationHTMLMemoDebug;
class TOvHTMLMemoDebug;

// The memo's drop-down list: the chosen name replaces the word under the
// memo's caret; with no name chosen the list only hides.
class TSuggestListBoxHTMLMemoDebug : public TSuggestListBox {
 public:
  explicit TSuggestListBoxHTMLMemoDebug(TOvHTMLMemoDebug* memo);
  void ValiderSuggestion() override;

 private:
  TOvHTMLMemoDebug* FMemo;
};

// The memo. Its interface counts nothing: it lives as a widget, freed by
// its parent or, for a memo made by the registered maker, with the control
// it was made for.
class TOvHTMLMemoDebug : public QPlainTextEdit, public IHTMLMemoDebug {
 public:
  explicit TOvHTMLMemoDebug(QWidget* parent = nullptr);
  ~TOvHTMLMemoDebug() override;

  int32_t QueryInterface(const TGUID& iid, void** objet) override;
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // Replaces the word last found under the caret by the name (completing an
  // opening tag), hides the list and takes the focus.
  void ApplySuggestion(const QString& mot) override;
  // Shows the text in a modal source window placed on the rectangle (an
  // empty one: 800 × 600 centred on the main form); Apply hands the edited
  // text to the procedure, as often as pressed. Answers whether the window
  // closed with OK (never, in practice: Escape and the close box cancel);
  // its last bounds go back into the rectangle.
  bool ShowSource(const QString& texte, QRect& zone, TApplyProc appliquer) override;
  // Colours every line and recolours from then on while the user types.
  void ColourAll();
  // Re-indents the whole text, the caret kept at its offset; colours it
  // when asked.
  void Reformat(bool colorer);

  TSuggestListBoxHTMLMemoDebug* ListeSuggestions() const { return FListe; }
  // Whether typing restarts the colouring pause.
  bool ColorationActive() const { return FColorationActive; }
  // The 200 ms pause after which the caret's line is recoloured.
  QTimer& MinuteurColoration() { return FMinuteur; }

 protected:
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  // Refreshes the list for the word under the caret.
  void RafraichirSuggestions();
  bool DebutIntelligent();
  bool RetourArriere();
  void IndentationAutomatique();
  void RemplacerLigneCourante(const QString& ligne, int32_t colonne);
  void RecolorerLigneCurseur();

  TSuggestListBoxHTMLMemoDebug* FListe;
  TColorationHTMLMemoDebug* FColoration;
  QTimer FMinuteur;
  // 1-based bounds of the word last found under the caret.
  int32_t FDebutMot = 0;
  int32_t FFinMot = -1;
  bool FColorationActive = false;
};

// The registered maker: a memo that lives as long as the control it is made
// for, or, made for none, until the current event loop runs again.
class TInstanciateurMemoDebugger : public TObjetInterfacable, public IInstanciateurMemoDebugger {
 public:
  TInstanciateurMemoDebugger() : TObjetInterfacable(true) {}
  IPtr<IHTMLMemoDebug> Creer(QWidget* controle) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// Registers the maker under IInstanciateurMemoDebugger, in place of the one
// registered before.
void InstallerInstanciateurMemoDebugger();

}  // namespace orvane
