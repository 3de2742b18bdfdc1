// The content of the plain message boxes: a frame that shows a message as
// HTML (a bold title, the text, a bold question title and the question),
// then a list of named check boxes, radio buttons or choice buttons, then
// one check box at the bottom ("ne plus afficher ce message", say). Callers
// reach it through the box's TOvCustomNCheckBox or its INCheckBoxable; every
// change of a text or of the list sizes the box again. The frame is never
// taller than 450 pixels: the viewer gets what the list and the bottom check
// box leave.
//
//   INCheckBoxable* c = dynamic_cast<INCheckBoxable*>(boite);
//   c->SetTexteMessage(u"Le serveur a redémarré."_qs);
//   c->AjouterUneCheckBox(u"Relancer les tâches"_qs, 0, u"relancer"_qs, -1, true, {});
//   c->SetTexteCheckBoxBas(u"Ne plus afficher ce message"_qs);
//   boite->Afficher(true);
//   const bool relancer = c->GetCheckBoxChecked(u"relancer"_qs);
//
// The message text is escaped unless DisplayHTML says it is HTML built by
// the program; titles and question are always escaped. Main thread only.
#pragma once

#include "foundation/base/guid.h"
#include "ui/controls/controles_skin.h"
#include "ui/drawing/aides_affichage.h"
#include "ui/forms/fiches/cadre.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orvane {

class TOvCheckBox;
class TOvCustomBoiteDeDialogue;
class TOvHTMLViewer;
class TOvSkinPanel;

// The frame's texts, by number.
enum TypeTexteNCheckBox : int32_t {
  tncTitreMessage,
  tncTexteMessage,
  tncTitreQuestion,
  tncTexteQuestion,
  tncTexteCheckBoxBas,
};
inline constexpr int32_t kNombreTextesNCheckBox = 5;

// The frame's HTML: the non-empty ones of title, message, question title
// and question, in that order, joined by "<br />"; the titles bold. Every
// text is escaped (its line feeds as "<br />", carriage returns dropped)
// except the message when messageHTML, which goes in as it is.
QString HtmlCadreNCheckBox(const QString& titreMessage, const QString& texteMessage, const QString& titreQuestion,
                           const QString& texteQuestion, bool messageHTML);

// A button of the frame's list (never checked, never indented).
class TButtonChoix : public TOvButton {
 public:
  using TOvButton::TOvButton;
};

// The frame: the viewer, the list panel and the bottom check box, stacked
// at the top in that order. It owns the controls of its list.
class TFrameNCheckBox : public TOvFrame {
 public:
  explicit TFrameNCheckBox(QWidget* proprietaire = nullptr);
  ~TFrameNCheckBox() override;

  // The stored text of that number (trimmed).
  const QString& Texte(int32_t numero) const;
  // Stores the trimmed text and shows it again when it changed; any other
  // number shows everything again at once.
  void SetTexte(int32_t numero, const QString& texte);
  bool DisplayHTML() const { return FDisplayHTML; }
  // Whether the message text is HTML; shows it again.
  void SetDisplayHTML(bool html);

  // Shows the texts: the bottom check box, the HTML in the viewer within
  // what the frame's maximum height leaves it, the three stacked.
  void Actualiser();
  // How many times Actualiser ran.
  int32_t Actualisations() const { return FActualisations; }
  // The HTML last loaded (empty when the viewer is hidden).
  const QString& HTML() const { return FHTML; }

  // Adds a control of the frame to the list, under its name (the caption
  // when empty), at that position when it is one of the list's (else at
  // the end), indented by niveau times its left margin. A check box or radio
  // button takes the caption, the checked state and the click; a choice
  // button the caption and the click.
  void AjouterControle(QWidget* controle, const QString& nom, int32_t position, int32_t niveau, const QString& legende,
                       bool coche, const TNotifyEvent& surClic);

  // The list, in order.
  int32_t NombreControles() const { return static_cast<int32_t>(FControles.size()); }
  QWidget* Controle(int32_t index) const { return FControles[static_cast<size_t>(index)].second; }
  const QString& NomControle(int32_t index) const { return FControles[static_cast<size_t>(index)].first; }
  // The first listed control of that name (case ignored); null when none.
  QWidget* ControleNomme(const QString& nom) const;
  // The click given to the named control; empty when none.
  TNotifyEvent SurClicControle(const QString& nom) const;
  void SetSurClicControle(const QString& nom, const TNotifyEvent& surClic);

  TOvHTMLViewer* HTMLViewer() const { return FHTMLViewer; }
  TOvSkinPanel* PanelCheckBox() const { return FPanelCheckBox; }
  TOvCheckBox* CheckBoxBas() const { return FCheckBoxBas; }

 private:
  int32_t IndexNom(const QString& nom) const;
  void AjusterMargesBoutons();

  TOvHTMLViewer* FHTMLViewer = nullptr;
  TOvSkinPanel* FPanelCheckBox = nullptr;
  TOvCheckBox* FCheckBoxBas = nullptr;
  std::array<QString, kNombreTextesNCheckBox> FTextes;
  std::vector<std::pair<QString, QPointer<QWidget>>> FControles;
  std::vector<TNotifyEvent> FSurClics;  // beside FControles
  bool FDisplayHTML = false;
  QString FHTML;
  int32_t FActualisations = 0;
};

// What a box with the frame offers its callers; the box hands every call to
// its TOvCustomNCheckBox. Counts no reference on the box. A by-name
// operation on a name that was never added does nothing (false, empty).
class INCheckBoxable {
 public:
  static constexpr TGUID IID = TGUID::Parse("{AD9A1CDA-A97F-4F4F-8E42-B47B917A2C1F}");

  virtual QString GetTexteMessage() const = 0;
  virtual QString GetTexteQuestion() const = 0;
  virtual QString GetTexteCheckBoxBas() const = 0;
  virtual QString GetTitreMessage() const = 0;
  virtual QString GetTitreQuestion() const = 0;
  virtual void SetTexteMessage(const QString& texte) = 0;
  virtual void SetTexteQuestion(const QString& texte) = 0;
  virtual void SetTexteCheckBoxBas(const QString& texte) = 0;
  virtual void SetTitreMessage(const QString& texte) = 0;
  virtual void SetTitreQuestion(const QString& texte) = 0;
  virtual bool GetDisplayHTML() const = 0;
  virtual void SetDisplayHTML(bool html) = 0;
  virtual bool GetCheckBoxBasChecked() const = 0;
  virtual void SetCheckBoxBasChecked(bool coche) = 0;
  virtual bool GetCheckBoxBasEnabled() const = 0;
  virtual void SetCheckBoxBasEnabled(bool actif) = 0;
  // The checked state of a check box or radio button; a choice button's is
  // refused with EInvalidCast.
  virtual bool GetCheckBoxChecked(const QString& nom) const = 0;
  virtual bool GetCheckBoxEnabled(const QString& nom) const = 0;
  virtual TNotifyEvent GetCheckBoxOnClick(const QString& nom) const = 0;
  virtual void SetCheckBoxChecked(const QString& nom, bool coche) = 0;
  virtual void SetCheckBoxEnabled(const QString& nom, bool actif) = 0;
  virtual void SetCheckBoxOnClick(const QString& nom, const TNotifyEvent& surClic) = 0;
  // The listed controls that are not hidden.
  virtual int32_t GetNbCheckBox() const = 0;
  // The name of the ieme of them (from 0, in list order); empty past them.
  virtual QString GetNomIemeCheckBoxVisible(int32_t ieme) const = 0;
  virtual void AjouterUneCheckBox(const QString& texte, int32_t niveau, const QString& nom, int32_t position,
                                  bool coche, const TNotifyEvent& surClic) = 0;
  virtual void AjouterUnRadioButton(const QString& texte, int32_t niveau, const QString& nom, int32_t position,
                                    bool coche, const TNotifyEvent& surClic) = 0;
  virtual void AjouterUnBouton(const QString& titre, const QString& nom, int32_t position,
                               const TNotifyEvent& surClic) = 0;

 protected:
  ~INCheckBoxable() = default;
};

// The frame as a box's callers use it: every writer of a text, of
// DisplayHTML or of the list sizes the box again (AjusterTailleAuContenu
// with its minimum size); the bottom check box's state does not. Neither
// the box nor the frame is owned.
class TOvCustomNCheckBox final : public INCheckBoxable {
 public:
  TOvCustomNCheckBox(TOvCustomBoiteDeDialogue* parent, TFrameNCheckBox* frame);

  TFrameNCheckBox* Frame() const { return FFrameNCheck; }
  TOvHTMLViewer* HtmlViewer() const;

  QString GetTexteMessage() const override { return FFrameNCheck->Texte(tncTexteMessage); }
  QString GetTexteQuestion() const override { return FFrameNCheck->Texte(tncTexteQuestion); }
  QString GetTexteCheckBoxBas() const override { return FFrameNCheck->Texte(tncTexteCheckBoxBas); }
  QString GetTitreMessage() const override { return FFrameNCheck->Texte(tncTitreMessage); }
  QString GetTitreQuestion() const override { return FFrameNCheck->Texte(tncTitreQuestion); }
  void SetTexteMessage(const QString& texte) override { SetTexte(tncTexteMessage, texte); }
  void SetTexteQuestion(const QString& texte) override { SetTexte(tncTexteQuestion, texte); }
  void SetTexteCheckBoxBas(const QString& texte) override { SetTexte(tncTexteCheckBoxBas, texte); }
  void SetTitreMessage(const QString& texte) override { SetTexte(tncTitreMessage, texte); }
  void SetTitreQuestion(const QString& texte) override { SetTexte(tncTitreQuestion, texte); }
  bool GetDisplayHTML() const override { return FFrameNCheck->DisplayHTML(); }
  void SetDisplayHTML(bool html) override;
  bool GetCheckBoxBasChecked() const override;
  void SetCheckBoxBasChecked(bool coche) override;
  bool GetCheckBoxBasEnabled() const override;
  void SetCheckBoxBasEnabled(bool actif) override;
  bool GetCheckBoxChecked(const QString& nom) const override;
  bool GetCheckBoxEnabled(const QString& nom) const override;
  TNotifyEvent GetCheckBoxOnClick(const QString& nom) const override { return FFrameNCheck->SurClicControle(nom); }
  void SetCheckBoxChecked(const QString& nom, bool coche) override;
  void SetCheckBoxEnabled(const QString& nom, bool actif) override;
  void SetCheckBoxOnClick(const QString& nom, const TNotifyEvent& surClic) override {
    FFrameNCheck->SetSurClicControle(nom, surClic);
  }
  int32_t GetNbCheckBox() const override;
  QString GetNomIemeCheckBoxVisible(int32_t ieme) const override;
  void AjouterUneCheckBox(const QString& texte, int32_t niveau, const QString& nom, int32_t position, bool coche,
                          const TNotifyEvent& surClic) override;
  void AjouterUnRadioButton(const QString& texte, int32_t niveau, const QString& nom, int32_t position, bool coche,
                            const TNotifyEvent& surClic) override;
  void AjouterUnBouton(const QString& titre, const QString& nom, int32_t position,
                       const TNotifyEvent& surClic) override;

 private:
  void SetTexte(int32_t numero, const QString& texte);
  void Redimensionner();

  TOvCustomBoiteDeDialogue* FParent;
  TFrameNCheckBox* FFrameNCheck;
};

// What the boxes holding the frame share: the frame made first (owned by
// whoever takes it as content) and the box's INCheckBoxable, handed to its
// TOvCustomNCheckBox once the box is built (LierNCheckBox).
class TAvecNCheckBox : public INCheckBoxable {
 public:
  TFrameNCheckBox* FrameNCheck() const { return FFrame; }
  TOvCustomNCheckBox* NCheckBox() const { return FNCheck.get(); }

  QString GetTexteMessage() const override { return FNCheck->GetTexteMessage(); }
  QString GetTexteQuestion() const override { return FNCheck->GetTexteQuestion(); }
  QString GetTexteCheckBoxBas() const override { return FNCheck->GetTexteCheckBoxBas(); }
  QString GetTitreMessage() const override { return FNCheck->GetTitreMessage(); }
  QString GetTitreQuestion() const override { return FNCheck->GetTitreQuestion(); }
  void SetTexteMessage(const QString& texte) override { FNCheck->SetTexteMessage(texte); }
  void SetTexteQuestion(const QString& texte) override { FNCheck->SetTexteQuestion(texte); }
  void SetTexteCheckBoxBas(const QString& texte) override { FNCheck->SetTexteCheckBoxBas(texte); }
  void SetTitreMessage(const QString& texte) override { FNCheck->SetTitreMessage(texte); }
  void SetTitreQuestion(const QString& texte) override { FNCheck->SetTitreQuestion(texte); }
  bool GetDisplayHTML() const override { return FNCheck->GetDisplayHTML(); }
  void SetDisplayHTML(bool html) override { FNCheck->SetDisplayHTML(html); }
  bool GetCheckBoxBasChecked() const override { return FNCheck->GetCheckBoxBasChecked(); }
  void SetCheckBoxBasChecked(bool coche) override { FNCheck->SetCheckBoxBasChecked(coche); }
  bool GetCheckBoxBasEnabled() const override { return FNCheck->GetCheckBoxBasEnabled(); }
  void SetCheckBoxBasEnabled(bool actif) override { FNCheck->SetCheckBoxBasEnabled(actif); }
  bool GetCheckBoxChecked(const QString& nom) const override { return FNCheck->GetCheckBoxChecked(nom); }
  bool GetCheckBoxEnabled(const QString& nom) const override { return FNCheck->GetCheckBoxEnabled(nom); }
  TNotifyEvent GetCheckBoxOnClick(const QString& nom) const override { return FNCheck->GetCheckBoxOnClick(nom); }
  void SetCheckBoxChecked(const QString& nom, bool coche) override { FNCheck->SetCheckBoxChecked(nom, coche); }
  void SetCheckBoxEnabled(const QString& nom, bool actif) override { FNCheck->SetCheckBoxEnabled(nom, actif); }
  void SetCheckBoxOnClick(const QString& nom, const TNotifyEvent& surClic) override {
    FNCheck->SetCheckBoxOnClick(nom, surClic);
  }
  int32_t GetNbCheckBox() const override { return FNCheck->GetNbCheckBox(); }
  QString GetNomIemeCheckBoxVisible(int32_t ieme) const override { return FNCheck->GetNomIemeCheckBoxVisible(ieme); }
  void AjouterUneCheckBox(const QString& texte, int32_t niveau, const QString& nom, int32_t position, bool coche,
                          const TNotifyEvent& surClic) override {
    FNCheck->AjouterUneCheckBox(texte, niveau, nom, position, coche, surClic);
  }
  void AjouterUnRadioButton(const QString& texte, int32_t niveau, const QString& nom, int32_t position, bool coche,
                            const TNotifyEvent& surClic) override {
    FNCheck->AjouterUnRadioButton(texte, niveau, nom, position, coche, surClic);
  }
  void AjouterUnBouton(const QString& titre, const QString& nom, int32_t position,
                       const TNotifyEvent& surClic) override {
    FNCheck->AjouterUnBouton(titre, nom, position, surClic);
  }

 protected:
  TAvecNCheckBox();
  ~TAvecNCheckBox();
  // Hands the interface to the frame through the built box.
  void LierNCheckBox(TOvCustomBoiteDeDialogue* boite);
  // Frees it, before the box goes.
  void DelierNCheckBox() { FNCheck.reset(); }

 private:
  TFrameNCheckBox* FFrame;
  std::unique_ptr<TOvCustomNCheckBox> FNCheck;
};

}  // namespace orvane
