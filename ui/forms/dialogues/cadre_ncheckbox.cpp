/*
 * Keeps a message box's content as five texts and a list of controls, and rebuilds the display
 * when a text or the list changes. A change goes through TOvCustomNCheckBox to the frame, which
 * stores it and runs Actualiser; the wrapper then has the box fit the new size. The viewer gets
 * the height that the list and the bottom check box leave, so those two are settled first.
 * FControles and FSurClics are parallel vectors: an index found in one must hold in the other.
 * LierNCheckBox must run before the interface methods of TAvecNCheckBox, which go through FNCheck.
 */
#include "ui/forms/dialogues/cadre_ncheckbox.h"

#include "foundation/base/exceptions.h"
#include "foundation/text/texte_html.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/utilitaires_controles.h"
#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/dialogues/boites_dialogue.h"
#include "ui/forms/fiches/panneau_skin.h"
#include "ui/html/visionneuse_html.h"

#include <algorithm>

namespace orvane {

namespace {

// The frame never grows past this height (not scaled).
constexpr int32_t kHauteurMaximaleCadre = 450;

// Escaped, carriage returns dropped, each line feed a line break.
QString TexteEchappe(const QString& texte) {
  // Escaping comes first, since it would otherwise escape the break tags added below. Dropping the
  // carriage returns makes "a\r\nb" give one break: "a<br />b".
  QString html = EchapperHTML(texte);
  html.remove(u'\r');
  html.replace(u'\n', u"<br />"_qs);
  return html;
}

QString DivisionGras(const QString& texte) {
  return u"<div style=\"font-weight: bold;\">"_qs + TexteEchappe(texte) + u"</div>"_qs;
}

QString Division(const QString& html) { return u"<div>"_qs + html + u"</div>"_qs; }

// The height a visible control takes with its margins; 0 when hidden.
int32_t HauteurAvecMarges(const QWidget* controle) {
  // isHidden tells whether the control itself was hidden. isVisible would also be false while the
  // box is not shown yet, and the heights are needed before that.
  if (controle->isHidden()) return 0;
  const TMarges m = Margins(controle);
  return controle->height() + m.Top + m.Bottom;
}

// Null for a choice button and for a null control, so callers that must tell the two apart test
// for null first.
TOvCaseLegendeHTML* Case(QWidget* controle) { return dynamic_cast<TOvCaseLegendeHTML*>(controle); }

}  // namespace

QString HtmlCadreNCheckBox(const QString& titreMessage, const QString& texteMessage, const QString& titreQuestion,
                           const QString& texteQuestion, bool messageHTML) {
  // Joining only the parts that exist avoids stray breaks: a message "a" and a question "b"
  // without titles give "<div>a</div><br /><div>b</div>".
  QStringList parties;
  if (!titreMessage.isEmpty()) parties << DivisionGras(titreMessage);
  if (!texteMessage.isEmpty()) parties << Division(messageHTML ? texteMessage : TexteEchappe(texteMessage));
  if (!titreQuestion.isEmpty()) parties << DivisionGras(titreQuestion);
  if (!texteQuestion.isEmpty()) parties << Division(TexteEchappe(texteQuestion));
  return parties.join(u"<br />"_qs);
}

TFrameNCheckBox::TFrameNCheckBox(QWidget* proprietaire) : TOvFrame(proprietaire) {
  // Wide enough for the message boxes' least content, so that the first
  // text is laid out near the width it is shown at.
  resize(MettreAEchelle(450), MettreAEchelle(80));
  SetPadding(this, {MettreAEchelle(15), 0, 0, 0});

  FHTMLViewer = new TOvHTMLViewer(this);
  SetAlign(FHTMLViewer, alTop);
  SetAlignWithMargins(FHTMLViewer, true);
  // The margins are read, changed on two sides and written back, so the top and bottom ones keep
  // their values.
  TMarges marges = Margins(FHTMLViewer);
  marges.Left = marges.Right = 0;
  SetMargins(FHTMLViewer, marges);
  FHTMLViewer->SetRemoveScroll(true);
  FHTMLViewer->setFrameShape(QFrame::NoFrame);

  FPanelCheckBox = new TOvSkinPanel(this);
  SetAlign(FPanelCheckBox, alTop);
  SetAlignWithMargins(FPanelCheckBox, true);
  marges = Margins(FPanelCheckBox);
  marges.Left = MettreAEchelle(15);
  marges.Right = marges.Bottom = 0;
  SetMargins(FPanelCheckBox, marges);

  FCheckBoxBas = new TOvCheckBox(this);
  SetAlign(FCheckBoxBas, alTop);
  SetAlignWithMargins(FCheckBoxBas, true);
  marges = Margins(FCheckBoxBas);
  marges.Left = marges.Right = 0;
  marges.Top = MettreAEchelle(15);
  SetMargins(FCheckBoxBas, marges);
  FCheckBoxBas->SetAutoSize(true);
  FCheckBoxBas->SetWordWrap(true);
  FCheckBoxBas->SetTargetWidth(91);

  // The panel stays hidden until AjouterControle adds a first control, and the bottom check box
  // until it has a text. While hidden they take no height from the viewer.
  FPanelCheckBox->hide();
  FCheckBoxBas->SetCaption(QString());
  FCheckBoxBas->hide();
  // Actualiser reads this limit back through maximumHeight to share out the height, so changing it
  // here also changes the viewer's bound.
  setMaximumHeight(kHauteurMaximaleCadre);
  // The box's colour shows through (ParentColor).
  setAutoFillBackground(false);
}

TFrameNCheckBox::~TFrameNCheckBox() = default;

const QString& TFrameNCheckBox::Texte(int32_t numero) const {
  // The method returns a reference, so a number out of range needs an empty string that outlives
  // the call.
  static const QString kVide;
  if (numero < 0 || numero >= kNombreTextesNCheckBox) return kVide;
  return FTextes[static_cast<size_t>(numero)];
}

void TFrameNCheckBox::SetTexte(int32_t numero, const QString& texte) {
  if (numero < 0 || numero >= kNombreTextesNCheckBox) {
    Actualiser();
    return;
  }
  // Trimming makes a text of blanks count as empty, which hides its part of the frame.
  const QString nettoye = texte.trimmed();
  QString& stocke = FTextes[static_cast<size_t>(numero)];
  // Compared after trimming: setting "Salut " over "Salut" changes nothing and skips the new
  // layout.
  if (stocke == nettoye) return;
  stocke = nettoye;
  Actualiser();
}

void TFrameNCheckBox::SetDisplayHTML(bool html) {
  FDisplayHTML = html;
  Actualiser();
}

void TFrameNCheckBox::Actualiser() {
  ++FActualisations;
  const QString& bas = FTextes[tncTexteCheckBoxBas];
  // The bottom check box is updated before the viewer because its height is subtracted from the
  // viewer's below.
  FCheckBoxBas->SetCaption(bas);
  FCheckBoxBas->setVisible(!bas.isEmpty());

  FHTML = HtmlCadreNCheckBox(FTextes[tncTitreMessage], FTextes[tncTexteMessage], FTextes[tncTitreQuestion],
                             FTextes[tncTexteQuestion], FDisplayHTML);
  // Without any HTML the viewer is only hidden; the document it loaded before stays in it.
  FHTMLViewer->setVisible(!FHTML.isEmpty());
  if (!FHTML.isEmpty()) {
    // Laid out first, so that the viewer has the width it shows at.
    AlignerControles(this);
    const TMarges m = Margins(FHTMLViewer);
    // With a maximum of 450, margins of 3 and 3, a bottom check box taking 30 and a panel taking
    // 60, the viewer may use 354. When the others take more than the maximum, the bound stops at 1
    // instead of turning zero or negative.
    const int32_t hauteur =
        maximumHeight() - m.Top - m.Bottom - HauteurAvecMarges(FCheckBoxBas) - HauteurAvecMarges(FPanelCheckBox);
    // The bound stays: this viewer sizes itself to its whole document once
    // its bound is taken off, which would undo the limit.
    FHTMLViewer->SetMaxSize(FHTMLViewer->width(), std::max(hauteur, 1));
    FHTMLViewer->LoadHTMLString(FHTML);
  }
  OrdonnerControlesAlignes({FHTMLViewer, FPanelCheckBox, FCheckBoxBas});
}

void TFrameNCheckBox::AjouterControle(QWidget* controle, const QString& nom, int32_t position, int32_t niveau,
                                      const QString& legende, bool coche, const TNotifyEvent& surClic) {
  // The panel is shown and laid out first, so that it has its real width when AjusterMargesBoutons
  // computes the buttons' margins from it.
  FPanelCheckBox->show();
  AlignerControles(this);
  if (TOvCaseLegendeHTML* c = Case(controle)) {
    c->SetWordWrap(true);
    c->SetChecked(coche);
    c->SetCaption(legende);
    c->SetTargetHeight(height());
  } else if (auto* bouton = dynamic_cast<TButtonChoix*>(controle)) {
    bouton->SetGroupeAlignement(taLeftJustify);
    bouton->SetCaption(legende);
    // The handler is looked up by button at the time of the click, not captured. A later
    // SetSurClicControle therefore takes effect, and insertions that shift the indexes do no harm.
    QObject::connect(bouton, &QAbstractButton::clicked, this, [this, bouton] {
      for (size_t n = 0; n < FControles.size(); ++n)
        if (FControles[n].second == bouton && FSurClics[n]) FSurClics[n](bouton);
    });
  }
  SetAlignWithMargins(controle, true);
  TMarges marges = Margins(controle);
  // The control's own left margin is the unit of indentation: with a margin of 3, niveau 2 gives 6
  // and niveau 0 gives none.
  marges.Left = niveau * marges.Left;
  marges.Top = marges.Right = 0;
  SetMargins(controle, marges);
  SetAlign(controle, alTop);
  // Qt hides a widget when its parent changes, so show must come after setParent.
  controle->setParent(FPanelCheckBox);
  controle->show();

  const QString nomControle = nom.isEmpty() ? legende : nom;
  // A negative position, or one equal to the count or beyond it, appends.
  const bool insere = position >= 0 && position < NombreControles();
  const auto ou = insere ? FControles.begin() + position : FControles.end();
  const auto ouClic = insere ? FSurClics.begin() + position : FSurClics.end();
  FControles.insert(ou, {nomControle, controle});
  // An empty handler goes in at the same place as the control, which keeps both vectors aligned
  // before the lookup by name.
  FSurClics.insert(ouClic, TNotifyEvent());
  SetSurClicControle(nomControle, surClic);

  AjusterMargesBoutons();
  // Comes after the panel has its new height, which Actualiser takes off the viewer's.
  Actualiser();
}

// Gives each button a right margin that uses up the spare width, so that top alignment does not
// stretch it. In a panel 400 wide, a button of 120 with no left margin gets 280 on the right; one
// wider than the panel gets 0.
void TFrameNCheckBox::AjusterMargesBoutons() {
  std::vector<QWidget*> pile;
  for (const auto& [nom, controle] : FControles) {
    // A control destroyed elsewhere leaves a null QPointer in the list; its entry remains but
    // takes no part in the layout.
    if (!controle) continue;
    pile.push_back(controle);
    auto* bouton = dynamic_cast<TButtonChoix*>(controle.data());
    if (!bouton) continue;
    TMarges m = Margins(bouton);
    m.Right = std::max(0, FPanelCheckBox->width() - m.Left - bouton->TailleCalculee().width());
    SetMargins(bouton, m);
  }
  // The stack's bottom becomes the panel's height, so the panel grows with its list.
  const int32_t bas = OrdonnerControlesAlignes(pile);
  FPanelCheckBox->resize(FPanelCheckBox->width(), bas);
}

int32_t TFrameNCheckBox::IndexNom(const QString& nom) const {
  for (size_t n = 0; n < FControles.size(); ++n)
    if (FControles[n].first.compare(nom, Qt::CaseInsensitive) == 0) return static_cast<int32_t>(n);
  return -1;
}

QWidget* TFrameNCheckBox::ControleNomme(const QString& nom) const {
  const int32_t index = IndexNom(nom);
  // Also null when the name is listed but its control has been destroyed.
  return index < 0 ? nullptr : FControles[static_cast<size_t>(index)].second.data();
}

TNotifyEvent TFrameNCheckBox::SurClicControle(const QString& nom) const {
  const int32_t index = IndexNom(nom);
  return index < 0 ? TNotifyEvent() : FSurClics[static_cast<size_t>(index)];
}

void TFrameNCheckBox::SetSurClicControle(const QString& nom, const TNotifyEvent& surClic) {
  const int32_t index = IndexNom(nom);
  if (index < 0) return;
  FSurClics[static_cast<size_t>(index)] = surClic;
  TOvCaseLegendeHTML* c = Case(FControles[static_cast<size_t>(index)].second);
  // A choice button needs nothing more: the connection made in AjouterControle reads FSurClics at
  // each click.
  if (!c) return;
  // An empty handler clears the event, because wrapping it would leave a callback that calls
  // nothing valid.
  if (!surClic) {
    c->SurClic = nullptr;
    return;
  }
  c->SurClic = [c, surClic] { surClic(c); };
}

TOvCustomNCheckBox::TOvCustomNCheckBox(TOvCustomBoiteDeDialogue* parent, TFrameNCheckBox* frame)
    : FParent(parent), FFrameNCheck(frame) {}

TOvHTMLViewer* TOvCustomNCheckBox::HtmlViewer() const { return FFrameNCheck->HTMLViewer(); }

void TOvCustomNCheckBox::SetTexte(int32_t numero, const QString& texte) {
  FFrameNCheck->SetTexte(numero, texte);
  Redimensionner();
}

void TOvCustomNCheckBox::SetDisplayHTML(bool html) {
  FFrameNCheck->SetDisplayHTML(html);
  Redimensionner();
}

void TOvCustomNCheckBox::Redimensionner() {
  // Without a parent box the frame is still updated, and only the resizing is skipped.
  if (FParent) FParent->AjusterTailleAuContenu(true);
}

bool TOvCustomNCheckBox::GetCheckBoxBasChecked() const { return FFrameNCheck->CheckBoxBas()->Checked(); }
void TOvCustomNCheckBox::SetCheckBoxBasChecked(bool coche) { FFrameNCheck->CheckBoxBas()->SetChecked(coche); }
bool TOvCustomNCheckBox::GetCheckBoxBasEnabled() const { return FFrameNCheck->CheckBoxBas()->isEnabled(); }
void TOvCustomNCheckBox::SetCheckBoxBasEnabled(bool actif) { FFrameNCheck->CheckBoxBas()->setEnabled(actif); }

bool TOvCustomNCheckBox::GetCheckBoxChecked(const QString& nom) const {
  QWidget* controle = FFrameNCheck->ControleNomme(nom);
  // Tested before the cast, which gives null for a missing control too: an unknown name must
  // return false, not throw.
  if (!controle) return false;
  const TOvCaseLegendeHTML* c = Case(controle);
  if (!c) throw EInvalidCast(STranstypageIncorrect);
  return c->Checked();
}

void TOvCustomNCheckBox::SetCheckBoxChecked(const QString& nom, bool coche) {
  QWidget* controle = FFrameNCheck->ControleNomme(nom);
  if (!controle) return;
  TOvCaseLegendeHTML* c = Case(controle);
  if (!c) throw EInvalidCast(STranstypageIncorrect);
  c->SetChecked(coche);
}

bool TOvCustomNCheckBox::GetCheckBoxEnabled(const QString& nom) const {
  const QWidget* controle = FFrameNCheck->ControleNomme(nom);
  // In Qt this is also false while a parent of the control is disabled, whatever was set on the
  // control itself.
  return controle && controle->isEnabled();
}

void TOvCustomNCheckBox::SetCheckBoxEnabled(const QString& nom, bool actif) {
  if (QWidget* controle = FFrameNCheck->ControleNomme(nom)) controle->setEnabled(actif);
}

int32_t TOvCustomNCheckBox::GetNbCheckBox() const {
  int32_t nombre = 0;
  for (int32_t n = 0; n < FFrameNCheck->NombreControles(); ++n) {
    const QWidget* controle = FFrameNCheck->Controle(n);
    // Counts controls not hidden themselves, so the result is already right before the box is
    // shown.
    if (controle && !controle->isHidden()) ++nombre;
  }
  return nombre;
}

// Hidden or destroyed controls take no rank: with a, b hidden and c, rank 1 gives c. Valid ranks
// run from 0 to GetNbCheckBox() - 1, and a negative one matches nothing.
QString TOvCustomNCheckBox::GetNomIemeCheckBoxVisible(int32_t ieme) const {
  int32_t rang = 0;
  for (int32_t n = 0; n < FFrameNCheck->NombreControles(); ++n) {
    const QWidget* controle = FFrameNCheck->Controle(n);
    if (!controle || controle->isHidden()) continue;
    if (rang == ieme) return FFrameNCheck->NomControle(n);
    ++rang;
  }
  return QString();
}

void TOvCustomNCheckBox::AjouterUneCheckBox(const QString& texte, int32_t niveau, const QString& nom, int32_t position,
                                            bool coche, const TNotifyEvent& surClic) {
  // The frame is the first parent, so the control has an owner before AjouterControle moves it
  // into the panel.
  FFrameNCheck->AjouterControle(new TOvCheckBox(FFrameNCheck), nom, position, niveau, texte, coche, surClic);
  Redimensionner();
}

void TOvCustomNCheckBox::AjouterUnRadioButton(const QString& texte, int32_t niveau, const QString& nom,
                                              int32_t position, bool coche, const TNotifyEvent& surClic) {
  FFrameNCheck->AjouterControle(new TOvRadioButton(FFrameNCheck), nom, position, niveau, texte, coche, surClic);
  Redimensionner();
}

void TOvCustomNCheckBox::AjouterUnBouton(const QString& titre, const QString& nom, int32_t position,
                                         const TNotifyEvent& surClic) {
  // Level 0 removes the left margin, and the checked state passed is not read for a choice button.
  FFrameNCheck->AjouterControle(new TButtonChoix(FFrameNCheck), nom, position, 0, titre, false, surClic);
  Redimensionner();
}

// The frame exists before the box so that it can be given to the box as content; FNCheck stays
// null until LierNCheckBox.
TAvecNCheckBox::TAvecNCheckBox() : FFrame(new TFrameNCheckBox) {}

TAvecNCheckBox::~TAvecNCheckBox() = default;

void TAvecNCheckBox::LierNCheckBox(TOvCustomBoiteDeDialogue* boite) {
  // Linking again replaces only the wrapper: the texts and controls live in the frame and are
  // kept.
  FNCheck = std::make_unique<TOvCustomNCheckBox>(boite, FFrame);
}

}  // namespace orvane
