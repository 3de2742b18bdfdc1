#include "ui/drawing/bases/objet_glisser.h"

#include <QApplication>
#include <QRegion>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace orvane {

namespace {

// The transparent colour of feedback pictures.
constexpr QRgb kMagenta = 0xFFFF00FF;

// The frameless window that shows the feedback picture: the mouse goes
// through it, and its shape is the picture without its magenta pixels.
// The pixels of the picture that are not magenta, as runs of each row.
QRegion RegionOpaque(const QImage& image) {
  QRegion region;
  for (int32_t y = 0; y < image.height(); ++y) {
    const auto* ligne = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    int32_t x = 0;
    while (x < image.width()) {
      while (x < image.width() && ligne[x] == kMagenta) ++x;
      const int32_t debut = x;
      while (x < image.width() && ligne[x] != kMagenta) ++x;
      if (x > debut) region += QRect(debut, y, x - debut, 1);
    }
  }
  return region;
}

class TFenetreRetour final : public QWidget {
 public:
  TFenetreRetour()
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                             Qt::WindowDoesNotAcceptFocus | Qt::WindowStaysOnTopHint) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }

  void SetImage(const QImage& image) {
    if (image.cacheKey() == FImage.cacheKey()) return;
    FImage = image;
    const QSize taille = image.deviceIndependentSize().toSize();
    resize(taille);
    setMask(RegionOpaque(image.convertToFormat(QImage::Format_RGB32).scaled(taille)));
    update();
  }

 protected:
  void paintEvent(QPaintEvent* /*evenement*/) override {
    QPainter peintre(this);
    peintre.drawImage(QPoint(0, 0), FImage);
  }

 private:
  QImage FImage;
};

}  // namespace

// The drag under way: it filters the application's events until it ends.
class TGlisserEnCours final : public QObject {
 public:
  TGlisserEnCours(QWidget* source, ISourceGlisser* interfaceSource, std::unique_ptr<TDragControlObjectEx> objet)
      : FSource(source), FInterfaceSource(interfaceSource), FObjet(std::move(objet)) {
    Courant() = this;
    qApp->installEventFilter(this);
    QObject::connect(source, &QObject::destroyed, this, [this](QObject* detruit) { Oublier(detruit); });
    if (source->isVisible()) source->grabMouse();
    QGuiApplication::setOverrideCursor(CurseurEcran(crDrag));
  }

  static TGlisserEnCours*& Courant() {
    static TGlisserEnCours* courant = nullptr;
    return courant;
  }
  // The last drag that ended, freed when the next one starts (or at exit):
  // it may end from inside its own event filter.
  static std::unique_ptr<TGlisserEnCours>& Dernier() {
    static std::unique_ptr<TGlisserEnCours> dernier;
    return dernier;
  }

  TDragControlObjectEx* Objet() const { return FObjet.get(); }
  bool Termine() const { return FTermine; }

  // One step of the drag: the cursor at that point of the screen.
  void Deplacer(const QPoint& position) {
    TDragControlObjectEx* objet = FObjet.get();
    objet->FPosition = position;
    objet->PlacerRetour();
    QWidget* cible = CibleGlisserSous(position);
    if (cible != objet->FCible) {
      DemanderCible(dsDragLeave);
      if (FTermine) return;
      SuivreCible(cible);
      DemanderCible(dsDragEnter);
      if (FTermine) return;
    }
    const bool accepte = DemanderCible(dsDragMove);
    if (FTermine) return;
    const int32_t curseur = objet->GetDragCursor(accepte, position.x(), position.y());
    if (FTermine) return;
    QGuiApplication::changeOverrideCursor(CurseurEcran(curseur));
  }

  // The end: dropped at the last position (deposer) or cancelled. The
  // target's last DragOver (leave, Cancelling set) decides a drop; the
  // source is told, then the object freed.
  void Terminer(bool deposer) {
    if (FTermine) return;
    FTermine = true;
    Courant() = nullptr;
    qApp->removeEventFilter(this);
    if (FSource && QWidget::mouseGrabber() == FSource) FSource->releaseMouse();
    QGuiApplication::restoreOverrideCursor();
    TDragControlObjectEx* objet = FObjet.get();
    objet->FFenetre.reset();
    objet->FAnnulation = true;
    objet->FDepose = deposer;
    const bool accepte = DemanderCible(dsDragLeave) && deposer;
    QPointer<QWidget> cible = objet->FCible;
    const QPoint point = cible ? cible->mapFromGlobal(objet->FPosition) : QPoint();
    if (accepte && cible) {
      if (auto* interfaceCible = dynamic_cast<ICibleGlisser*>(cible.data())) interfaceCible->DragDrop(objet, point);
    }
    if (FSource) FInterfaceSource->TerminerGlisser(objet, accepte ? cible.data() : nullptr, point);
    FObjet.reset();
    if (Dernier().get() != this) Dernier().reset(this);
  }

 protected:
  bool eventFilter(QObject* /*cible*/, QEvent* evenement) override {
    if (FTermine) return false;
    switch (evenement->type()) {
      case QEvent::MouseMove: Deplacer(static_cast<QMouseEvent*>(evenement)->globalPosition().toPoint()); return true;
      case QEvent::MouseButtonRelease: {
        const auto* souris = static_cast<QMouseEvent*>(evenement);
        if (souris->button() != Qt::LeftButton) return true;
        Deplacer(souris->globalPosition().toPoint());
        Terminer(true);
        return true;
      }
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick: return true;
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(evenement)->key() != Qt::Key_Escape) return false;
        Terminer(false);
        return true;
      default: return false;
    }
  }

 private:
  // The current target told of a stage; its answer (false without one).
  bool DemanderCible(TDragState etat) {
    TDragControlObjectEx* objet = FObjet.get();
    QWidget* cible = objet->FCible;
    auto* interfaceCible = dynamic_cast<ICibleGlisser*>(cible);
    if (interfaceCible == nullptr) return false;
    bool accepte = false;
    interfaceCible->DragOver(objet, cible->mapFromGlobal(objet->FPosition), etat, accepte);
    return accepte;
  }

  // A new target; the drag ends if it is destroyed meanwhile.
  void SuivreCible(QWidget* cible) {
    if (FConnexionCible) QObject::disconnect(FConnexionCible);
    FObjet->FCible = cible;
    if (cible != nullptr && cible != FSource)
      FConnexionCible =
          QObject::connect(cible, &QObject::destroyed, this, [this](QObject* detruit) { Oublier(detruit); });
  }

  // A widget of the drag is being destroyed: it is told nothing more, and
  // the drag ends.
  void Oublier(QObject* detruit) {
    if (FSource.data() == detruit) FSource = nullptr;
    if (FObjet && FObjet->FCible.data() == detruit) FObjet->FCible = nullptr;
    Terminer(false);
  }

  QPointer<QWidget> FSource;
  ISourceGlisser* FInterfaceSource;
  std::unique_ptr<TDragControlObjectEx> FObjet;
  QMetaObject::Connection FConnexionCible;
  bool FTermine = false;
};

TDragControlObjectEx::TDragControlObjectEx(QWidget* controle) : FControle(controle) {}

TDragControlObjectEx::~TDragControlObjectEx() = default;

int32_t TDragControlObjectEx::GetDragCursor(bool accepte, int32_t /*x*/, int32_t /*y*/) {
  return accepte ? crDrag : crNoDrop;
}

void TDragControlObjectEx::SetDragImage(const QImage& image, const QPoint& pointChaud) {
  FImage = image;
  FPointChaud = pointChaud;
  PlacerRetour();
}

void TDragControlObjectEx::ShowDragImage() {
  FImageMontree = true;
  PlacerRetour();
}

void TDragControlObjectEx::HideDragImage() {
  FImageMontree = false;
  PlacerRetour();
}

QWidget* TDragControlObjectEx::FenetreRetour() const {
  return FFenetre && FFenetre->isVisible() ? FFenetre.get() : nullptr;
}

void TDragControlObjectEx::PlacerRetour() {
  if (!FImageMontree || FImage.isNull() || GlisserEnCours() != this) {
    if (FFenetre) FFenetre->hide();
    return;
  }
  if (!FFenetre) FFenetre = std::make_unique<TFenetreRetour>();
  static_cast<TFenetreRetour*>(FFenetre.get())->SetImage(FImage);
  FFenetre->move(FPosition - FPointChaud);
  if (!FFenetre->isVisible()) FFenetre->show();
}

bool CommencerGlisser(QWidget* source) { return CommencerGlisser(source, QCursor::pos()); }

bool CommencerGlisser(QWidget* source, const QPoint& position) {
  if (source == nullptr || TGlisserEnCours::Courant() != nullptr) return false;
  auto* interfaceSource = dynamic_cast<ISourceGlisser*>(source);
  if (interfaceSource == nullptr) return false;
  std::unique_ptr<TDragControlObjectEx> objet = interfaceSource->DebuterGlisser();
  if (!objet) {
    interfaceSource->TerminerGlisser(nullptr, nullptr, QPoint());
    return false;
  }
  if (TGlisserEnCours::Dernier() && TGlisserEnCours::Dernier()->Termine()) TGlisserEnCours::Dernier().reset();
  auto* glisser = new TGlisserEnCours(source, interfaceSource, std::move(objet));
  glisser->Deplacer(position);
  return true;
}

TDragControlObjectEx* GlisserEnCours() {
  TGlisserEnCours* courant = TGlisserEnCours::Courant();
  return courant != nullptr ? courant->Objet() : nullptr;
}

void AnnulerGlisser() {
  if (TGlisserEnCours* courant = TGlisserEnCours::Courant()) courant->Terminer(false);
}

QWidget* CibleGlisserSous(const QPoint& position) {
  QWidget* sous = QApplication::widgetAt(position);
  // The feedback window lies beside the cursor, never under it; a point
  // under it is looked at with the window out of the way.
  const TDragControlObjectEx* objet = GlisserEnCours();
  QWidget* fenetre = objet != nullptr ? objet->FenetreRetour() : nullptr;
  if (fenetre != nullptr && fenetre->geometry().contains(position)) {
    fenetre->hide();
    sous = QApplication::widgetAt(position);
    fenetre->show();
  }
  if (sous == nullptr) return nullptr;
  for (QWidget* w = sous; w != nullptr; w = w->parentWidget()) {
    if (dynamic_cast<ICibleGlisser*>(w) != nullptr) return w;
    if (w->isWindow()) break;
  }
  return sous;
}

}  // namespace orvane
