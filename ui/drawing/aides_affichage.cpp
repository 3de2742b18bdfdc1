/*
 * Paints captions and a diagnostic outline, passes an enabled state down a widget tree, measures
 * text and screen bounds, and reads or writes the clipboard. These parts are independent, though
 * both painters measure a text, align its rectangle and then draw it. The caption painter relies
 * on a rectangle that its caller keeps from one paint to the next. Clipboard calls go to one
 * replaceable source shared by the whole process or, when none is set, to a system source built
 * for the call.
 */
#include "ui/drawing/aides_affichage.h"

#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/dessin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QWidget>

namespace orvane {

void DessinerShowCaption(TCanvas canvas, TColor fond, const QRect& client, const QString& texte, int32_t horizontal,
                         int32_t vertical, TypePCaptionFormat format, QRect& rectanglePrecedent) {
  QPainter& peintre = canvas.Peintre();
  if (texte.isEmpty()) {
    rectanglePrecedent = QRect();
    return;
  }
  // The first two formats leave their font and pen on the painter after the call; pcfCustomized
  // draws with what the caller set.
  if (format != pcfCustomized) {
    TPolice police;
    if (format == pcfDefault)
      AppliquerPoliceParDefaut(&police);
    else
      InitialiserPolice(&police, fsBold, 8, clWindowText);
    peintre.setFont(police.Police);
    peintre.setPen(CouleurQt(police.Couleur));
  }
  // Erased before drawing, because a shorter text would leave the ends of the old one showing. The
  // rectangle stored below is what the next call erases.
  if (!rectanglePrecedent.isEmpty()) peintre.fillRect(rectanglePrecedent, CouleurQt(fond));
  const int32_t marge = MettreAEchelle(2);
  const QRect zone = client.adjusted(marge, 0, -marge, 0);
  const QRect mesure = CalculerRectTexte(peintre, zone, texte, horizontal);
  const QRect cible = RectAligne(mesure.width(), mesure.height(), zone, horizontal, vertical);
  rectanglePrecedent = cible;
  DessinerTexteRect(peintre, cible, texte, horizontal);
}

void TransmettreActivation(QWidget* controle, bool activation, const QList<QWidget*>& aIgnorer) {
  if (controle == nullptr) return;
  for (QObject* objet : controle->children()) {
    if (!objet->isWidgetType()) continue;
    auto* enfant = static_cast<QWidget*>(objet);
    // An ignored child is left out with its whole subtree.
    if (enfant->isWindow() || aIgnorer.contains(enfant)) continue;
    // This sets the child's own state, which Qt keeps when just the container is enabled again:
    // after a walk with false, it takes a walk with true to lift it.
    enfant->setEnabled(activation);
    if (dynamic_cast<ITransmetteurActivable*>(enfant) == nullptr) TransmettreActivation(enfant, activation, aIgnorer);
  }
}

void TOvTransmetteurActivation::MAJActivationDesDescandants(bool activation) {
  // FParent reads as null once the container is destroyed, and the walk then returns at once.
  TransmettreActivation(FParent, activation);
  // Runs after the walk, so that controls the handler disables again stay disabled.
  if (activation && FSurActivation) FSurActivation(FParent);
}

int32_t TOvRetaillageObjet::LargeurTexteSelonPolice(const QFont& police, const QString& texte) {
  if (texte.isEmpty()) return 0;
  return QFontMetrics(police).horizontalAdvance(texte);
}

QRect RectangleEcranControle(const QWidget* controle) {
  if (controle == nullptr) return QRect();
  const QWidget* parent = controle->parentWidget();
  if (parent == nullptr) return controle->geometry();
  const QRect r = controle->geometry();
  // QRect corners are inclusive on both sides of the mapping, which keeps the size: 100x20 at (10,
  // 5) ends at (109, 24), and in a parent at (200, 300) it runs from (210, 305) to (309, 324).
  return QRect(parent->mapToGlobal(r.topLeft()), parent->mapToGlobal(r.bottomRight()));
}

TForwardNotifyEvent::TForwardNotifyEvent(QWidget* proprietaire, std::function<void(QObject*)> cible)
    : QObject(proprietaire), FCible(std::move(cible)) {}

namespace {

// The clipboard needs a QGuiApplication. Without one, as in a console program, reads come back
// empty and writes do nothing.
class TSourceSysteme : public ISourcePressePapiers {
 public:
  QImage Image() const override {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return QImage();
    return QGuiApplication::clipboard()->image();
  }
  QString Texte() const override {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return QString();
    return QGuiApplication::clipboard()->text();
  }
  void EcrireTexte(const QString& texte) const override {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
    QGuiApplication::clipboard()->setText(texte);
  }
};

// Built on first use, so it is ready even for a call made during static initialisation. Null
// stands for the system's clipboard.
std::shared_ptr<const ISourcePressePapiers>& Source() {
  static std::shared_ptr<const ISourcePressePapiers> source;
  return source;
}

}  // namespace

void TOvClipboard::FixerSource(std::shared_ptr<const ISourcePressePapiers> source) { Source() = std::move(source); }

std::unique_ptr<TGraphic> TOvClipboard::CreateGraphicFromClipboard() {
  const QImage image = Source() ? Source()->Image() : TSourceSysteme().Image();
  if (image.isNull()) return nullptr;
  return std::make_unique<TGraphic>(image);
}

QString TOvClipboard::AsText() { return Source() ? Source()->Texte() : TSourceSysteme().Texte(); }

// A source that does not override EcrireTexte drops the text; it does not go on to the system's
// clipboard.
void TOvClipboard::SetAsText(const QString& texte) {
  if (Source())
    Source()->EcrireTexte(texte);
  else
    TSourceSysteme().EcrireTexte(texte);
}

QString TexteContourDebug(const QWidget* controle, int32_t options) {
  QString texte;
  // Both strings go into one arg call, so a percent sequence in the object's name is not taken for
  // a placeholder.
  if ((options & kContourNomClasse) != 0)
    texte = u"%1: %2"_qs.arg(controle->objectName(), QString::fromLatin1(controle->metaObject()->className()));
  if ((options & kContourLimites) != 0) {
    const QRect r = controle->geometry();
    texte += u", Left: %1, Top: %2, Width: %3, Height: %4"_qs.arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
  }
  return texte;
}

void DessinerContourDebug(TCanvas canvas, const QWidget* controle, int32_t options, int32_t alignement,
                          int32_t placement) {
  QPainter& peintre = canvas.Peintre();
  if (controle == nullptr) return;
  peintre.save();
  const QColor gris = CouleurQt(clGrayText);
  const QRect client = controle->rect();
  peintre.setPen(QPen(gris, 1, Qt::DotLine));
  peintre.setBrush(Qt::NoBrush);
  // A one-pixel pen draws its right and bottom lines just past the rectangle, so it is shrunk by
  // one to keep them inside the control.
  peintre.drawRect(client.adjusted(0, 0, -1, -1));
  // Hidden children count too.
  const bool aDesEnfants = !controle->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
  const QString texte = TexteContourDebug(controle, options);
  if (!texte.isEmpty() && !((options & kContourSansTexteSiEnfants) != 0 && aDesEnfants)) {
    QFont police = peintre.font();
    police.setBold(true);
    police.setUnderline(true);
    peintre.setFont(police);
    peintre.setPen(gris);
    const QRect zone = client.adjusted(2, 2, -2, -2);
    const QRect mesure = CalculerRectTexte(peintre, zone, texte, alignement);
    // The rectangle spans the zone's width: alignement acts on the text inside it, and placement
    // sets just its height in the zone.
    DessinerTexteRect(peintre, RectAligne(zone.width(), mesure.height(), zone, kAlignementGauche, placement), texte,
                      alignement);
  }
  peintre.restore();
}

}  // namespace orvane
