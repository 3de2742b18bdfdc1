// The window of an HTML source: a source memo filling it, re-indented and
// coloured as the window shows, with two buttons at the bottom. "Apply"
// hands the edited text back to its origin and leaves the window open; the
// other turns the text into a C++ string expression to paste in the
// program's sources. Escape cancels.
//
//   TShowSourceForm fiche(html, [&](const QString& texte) { document.SetHTMLString(texte); });
//   AppliquerRectangleOuTailleDefaut(place, &fiche);
//   fiche.ExecuterModal();
//
// TOvHTMLMemoDebug::ShowSource is the way in. Main thread only.
#pragma once

#include "ui/forms/fiches/fiche_skin.h"
#include "ui/html/debogueurs_html.h"

#include <QString>

namespace orvane {

class TOvButton;
class TOvHTMLMemoDebug;

class TShowSourceForm : public TOvSkinForm {
 public:
  // The window without owner, its memo holding the text; without an apply
  // procedure "Apply" does nothing.
  TShowSourceForm(const QString& texte, TApplyProc appliquer);
  ~TShowSourceForm() override;

  TOvHTMLMemoDebug* Memo() const { return FMemo; }
  TOvButton* BtnApply() const { return FBtnApply; }
  TOvButton* BtnToCodeString() const { return FBtnToCodeString; }

 protected:
  void showEvent(QShowEvent* evenement) override;
  void keyPressEvent(QKeyEvent* evenement) override;

 private:
  // Replaces the memo's text by its C++ string expression.
  void ConvertirEnChaine();

  TOvHTMLMemoDebug* FMemo;
  TOvButton* FBtnApply;
  TOvButton* FBtnToCodeString;
  TApplyProc FAppliquer;
};

}  // namespace orvane
