/*
 * Answers where the monitors and their work areas are, and which of them a point or a window
 * belongs to. The geometry methods of IFournisseurEcrans rest on the lists a provider returns:
 * Qt's live screens by default, or the fixed rectangles of a TEcransFixes for as long as it
 * exists. Callers reach the active provider through Ecrans(). Monitors and work areas must be
 * listed in the same order, because an index found in one list is used in the other.
 */
#include "ui/drawing/bases/ecrans.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <climits>
#include <cmath>

namespace orvane {

namespace {

// At a fractional scale Qt rounds a screen's logical size to the nearest
// pixel: a 1000-pixel screen at 150 % is 667 logical pixels, 1000.5 device
// pixels, and a window laid against its bottom runs a pixel past it. A work
// area ends on the last logical pixel that whole device pixels hold.
QRect EnPixelsEntiers(const QRect& zone, qreal rapport) {
  // The far edge is rounded, not the length, and the origin stays put. In the case above, 667 *
  // 1.5 = 1000.5 gives 1000 device pixels, and 1000 / 1.5 = 666.67 gives 666 logical pixels. The
  // 1e-9 keeps a product that should be whole from dropping a pixel through floating-point error.
  const auto longueur = [rapport](int debut, int taille) {
    const double bord = std::floor((debut + taille) * rapport + 1e-9);
    return static_cast<int>(std::floor(bord / rapport + 1e-9)) - debut;
  };
  return {zone.x(), zone.y(), longueur(zone.x(), zone.width()), longueur(zone.y(), zone.height())};
}

class TEcransQt : public IFournisseurEcrans {
 public:
  std::vector<QRect> ZonesTravail() const override { return Lire(true); }
  std::vector<QRect> Moniteurs() const override { return Lire(false); }
  bool PositionSouris(QPoint& position) const override {
    if (!QGuiApplication::primaryScreen()) return false;
    position = QCursor::pos();
    return true;
  }
  Qt::MouseButtons BoutonsSouris() const override { return QGuiApplication::mouseButtons(); }

 private:
  static std::vector<QRect> Lire(bool zones) {
    std::vector<QRect> resultat;
    QScreen* principal = QGuiApplication::primaryScreen();
    const auto rectangle = [zones](const QScreen* ecran) {
      return zones ? EnPixelsEntiers(ecran->availableGeometry(), ecran->devicePixelRatio()) : ecran->geometry();
    };
    // The primary screen goes first and is skipped in the loop, so index 0 is the primary one in
    // both lists.
    if (principal) resultat.push_back(rectangle(principal));
    for (QScreen* ecran : QGuiApplication::screens())
      if (ecran != principal) resultat.push_back(rectangle(ecran));
    // The list is never empty, which ZoneTravailEn relies on when it takes the front element.
    if (resultat.empty()) resultat.emplace_back(0, 0, 1024, 768);
    return resultat;
  }
};

const IFournisseurEcrans*& InstalleEcrans() {
  static const IFournisseurEcrans* installe = nullptr;
  return installe;
}

// Squared distance from the point to the rectangle, 0 inside. QRect's right and bottom are the
// last pixels within it: for 1024 x 768 at the origin, the point (1030, 700) is 1030 - 1023 = 7
// away, giving 49.
int64_t Distance2(const QRect& r, const QPoint& p) {
  const int64_t dx = p.x() < r.left() ? r.left() - p.x() : (p.x() > r.right() ? p.x() - r.right() : 0);
  const int64_t dy = p.y() < r.top() ? r.top() - p.y() : (p.y() > r.bottom() ? p.y() - r.bottom() : 0);
  return dx * dx + dy * dy;
}

}  // namespace

const IFournisseurEcrans& Ecrans() {
  static const TEcransQt qt;
  // The provider is looked up at each call, so a reference kept by a caller doesn't follow a later
  // change.
  return InstalleEcrans() ? *InstalleEcrans() : qt;
}

QRect IFournisseurEcrans::RectangleBureau() const {
  QRect bureau;
  // The union starts from a null rectangle, which united ignores, so the origin isn't drawn in by
  // mistake.
  for (const QRect& m : Moniteurs()) bureau = bureau.united(m);
  return bureau;
}

int IFournisseurEcrans::IndiceMoniteurContenant(const QPoint& point) const {
  const std::vector<QRect> moniteurs = Moniteurs();
  for (size_t i = 0; i < moniteurs.size(); ++i)
    if (moniteurs[i].contains(point)) return static_cast<int>(i);
  // Monitors of different sizes leave gaps in the desktop rectangle, and a point there belongs to
  // none.
  return -1;
}

int IFournisseurEcrans::IndiceMoniteurLePlusProche(const QPoint& point) const {
  const std::vector<QRect> moniteurs = Moniteurs();
  int meilleur = 0;
  int64_t distance = INT64_MAX;
  for (size_t i = 0; i < moniteurs.size(); ++i) {
    const int64_t d = Distance2(moniteurs[i], point);
    // The strict comparison keeps the first monitor on a tie.
    if (d < distance) distance = d, meilleur = static_cast<int>(i);
  }
  return meilleur;
}

QRect IFournisseurEcrans::ZoneTravailEn(const QPoint& point) const {
  const std::vector<QRect> zones = ZonesTravail();
  // The search goes through whole monitors, not work areas, so a point over a task bar still finds
  // its own screen.
  const auto i = static_cast<size_t>(IndiceMoniteurLePlusProche(point));
  return i < zones.size() ? zones[i] : zones.front();
}

QRect IFournisseurEcrans::ZoneTravailDe(const QWidget* controle) const {
  if (!controle) return ZoneTravailPrincipale();
  const QWidget* fenetre = controle->window();
  // The centre of the top-level window decides, so a window across two screens gets the one
  // holding its middle.
  return ZoneTravailEn(fenetre->geometry().center());
}

TEcransFixes::TEcransFixes(std::vector<QRect> zones, std::vector<QRect> moniteurs)
    : FZones(std::move(zones)), FMoniteurs(std::move(moniteurs)), FPrecedent(InstalleEcrans()) {
  if (FZones.empty()) FZones.emplace_back(0, 0, 1024, 768);
  // Runs after the empty case is filled, so both lists end with the same length and indices match.
  if (FMoniteurs.size() != FZones.size()) FMoniteurs = FZones;
  InstalleEcrans() = this;
}

// Restores the provider found at construction, so nested instances must be destroyed in reverse
// order of creation.
TEcransFixes::~TEcransFixes() { InstalleEcrans() = FPrecedent; }

bool TEcransFixes::PositionSouris(QPoint& position) const {
  // Without a fixed mouse the caller's position is left untouched.
  if (FAvecSouris) position = FSouris;
  return FAvecSouris;
}

}  // namespace orvane
