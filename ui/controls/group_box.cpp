/*
 * Lays out a group box and passes its enabled state down to the controls inside. The content
 * rectangle is worked out from the caption, frame and padding, and the sizing methods start from
 * it, so a change of caption or font realigns the children. A change of the box's own enabled
 * state goes to its descendants, with nested boxes passing on their own. The check box variant
 * draws its caption in a check box and keeps a blank title of about the same width behind it.
 */
#include "ui/controls/group_box.h"

#include "ui/drawing/bases/alignement.h"
#include "ui/drawing/skin/polices_skin.h"
#include "ui/drawing/skin/style_standard.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace orvane {

namespace {

// The frame's width on each side.
constexpr int32_t kCadre = 2;
constexpr int32_t kPadding = 5;

}  // namespace

TOvCustomGroupBox::TOvCustomGroupBox(QWidget* parent) : QGroupBox(parent), FTransmetteur(this) {
  AppliquerStyleStandard(this, kStyleElementsBouton);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  AppliquerPolice(this, police);
  SetStyleElements(this, seBorder);
  GestionActivation = true;
  setCheckable(false);
  SetPadding(this, {kPadding, kPadding, kPadding, kPadding});
}

// With a caption, a font 16 high and paddings of 5, a 200 x 100 box gives left 7, top 16 + 2 + 5 =
// 23, width 186 and height 70.
QRect TOvCustomGroupBox::AdjustClientRect(QRect rectangle) const {
  const int32_t ligne = QFontMetrics(font()).height();
  // The caption band; a box without caption gives it to its children.
  if (!title().isEmpty()) rectangle.setTop(rectangle.top() + ligne);
  rectangle.adjust(kCadre, kCadre, -kCadre, -kCadre);
  const TMarges p = Padding(this);
  return rectangle.adjusted(p.Left, p.Top, -p.Right, -p.Bottom);
}

void TOvCustomGroupBox::SetCaption(const QString& texte) {
  setTitle(texte);
  AlignerControles(this);
}

QRect TOvCustomGroupBox::RectangleClientUtile() const { return AdjustClientRect(QRect(0, 0, width(), height())); }

// The content rectangle (7, 23, 186 x 70) becomes (7, 23, 193 x 93): width and height here hold
// the right and bottom edges, not a size.
QRect TOvCustomGroupBox::RectangleInterieurDecale() const {
  const QRect r = RectangleClientUtile();
  // As edges: right + left and bottom + top.
  return QRect(r.left(), r.top(), r.width() + r.left(), r.height() + r.top());
}

void TOvCustomGroupBox::SetHauteurContenu(int32_t hauteur) {
  const TAlign align = Align(this);
  if (align == alLeft || align == alRight || align == alClient) return;
  // Adds the difference to the outer height, which keeps caption, frame and padding as they are: a
  // box 100 high with a content of 70, asked for 90, becomes 120.
  setGeometry(x(), y(), width(), height() + hauteur - RectangleClientUtile().height());
}

void TOvCustomGroupBox::AjusterHauteur() { SetHauteurContenu(TailleNecessaireContenu(this, false).height()); }

int32_t TOvCustomGroupBox::QueryInterface(const TGUID& iid, void** objet) {
  if (iid == ITransmetteurActivable::IID || iid == IInterface::IID) {
    *objet = static_cast<ITransmetteurActivable*>(this);
    return S_OK;
  }
  *objet = nullptr;
  return E_NOINTERFACE;
}

void TOvCustomGroupBox::paintEvent(QPaintEvent* evenement) {
  {
    // The inner block ends this painter before QGroupBox opens its own: Qt allows one active
    // painter on a widget at a time.
    QPainter peintre(this);
    peintre.fillRect(rect(), palette().color(QPalette::Window));
  }
  QGroupBox::paintEvent(evenement);
}

void TOvCustomGroupBox::changeEvent(QEvent* evenement) {
  QGroupBox::changeEvent(evenement);
  if (evenement->type() == QEvent::EnabledChange) ActivationPropre();
  // The caption band is one line of the font high, so a new font moves the content.
  if (evenement->type() == QEvent::FontChange) AlignerControles(this);
}

void TOvCustomGroupBox::ActivationPropre() {
  // Only the box's own state counts: a box that merely follows its parent's
  // is left to Qt.
  const bool actif = !testAttribute(Qt::WA_ForceDisabled);
  if (actif == FActif) return;
  // Recorded even when GestionActivation is off; switching it on later passes nothing down until
  // the next change of state.
  FActif = actif;
  if (GestionActivation) MAJActivationDesDescandants(actif);
}

void TOvCustomGroupBox::MAJActivationDesDescandants(bool activation) {
  TransmettreActivation(this, activation);
  // A box inside that was already disabled with this one got its own state
  // without a change event: it hands it down now.
  std::function<void(QWidget*)> boitesInterieures = [&](QWidget* conteneur) {
    for (QObject* objet : conteneur->children()) {
      if (!objet->isWidgetType() || static_cast<QWidget*>(objet)->isWindow()) continue;
      auto* enfant = static_cast<QWidget*>(objet);
      // Tested before ITransmetteurActivable, which a group box also implements. The walk stops at
      // either kind; in other widgets it goes deeper.
      if (auto* boite = dynamic_cast<TOvCustomGroupBox*>(enfant))
        boite->ActivationPropre();
      else if (!dynamic_cast<ITransmetteurActivable*>(enfant))
        boitesInterieures(enfant);
    }
  };
  boitesInterieures(this);
  if (activation && FTransmetteur.GetSurActivationB()) FTransmetteur.GetSurActivationB()(this);
}

TOvCustomCheckBoxGroupBox::TOvCustomCheckBoxGroupBox(QWidget* parent)
    : TOvCustomGroupBox(parent), FCheckBox(new TOvCheckBox(this)) {
  setTitle(QString());
  FCheckBox->SetCaption(objectName());
  FCheckBox->setGeometry(0, 0, FCheckBox->width(), FCheckBox->height());
}

QString TOvCustomCheckBoxGroupBox::Caption() const { return FCheckBox->Caption(); }

void TOvCustomCheckBoxGroupBox::SetCaption(const QString& texte) {
  FCheckBox->SetCaption(texte);
  // At least 1, as it divides the width below: a check box 83 wide with spaces of 4 gives 20
  // spaces. Such a title is not empty, so the caption band stays reserved.
  const int32_t espace = std::max(1, QFontMetrics(font()).horizontalAdvance(u' '));
  TOvCustomGroupBox::SetCaption(QString(FCheckBox->width() / espace, u' '));
}

void TOvCustomCheckBoxGroupBox::SetCBCheckedSansClic(bool valeur) {
  ChangerCocheSansClic(FCheckBox, valeur);
  update();
}

void TOvCustomCheckBoxGroupBox::SetTag(int32_t valeur) {
  FTag = valeur;
  FCheckBox->Tag = valeur;
}

}  // namespace orvane
