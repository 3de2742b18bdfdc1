/*
 * Computes where a form goes on the screen and keeps its last rectangle in the user's registry.
 * The first half is pure arithmetic on rectangles that the caller supplies. The second half turns
 * a rectangle into a text of five items and back; saving and reading build the same key and value
 * name, so both need the same parts and suffix. Restoring reads that text, falls back to a default
 * rectangle, checks the result against the desktop, then sets the geometry and the window state.
 * The registry object sits in one shared module object, and until DefinirRegistrePlacement fills
 * it, saving and restoring return at once.
 */
#include "ui/forms/fiches/placement_fiche.h"

#include "foundation/systeme/registre.h"
#include "ui/drawing/bases/ecrans.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/forms/fiches/fiche.h"
#include "ui/forms/fiches/fiche_parente_pour_dialogue.h"

#include <QWidget>

#include <algorithm>
#include <limits>

namespace orvane {

TPosition PositionRetenue(int32_t demandee, TPosition actuelle) {
  switch (demandee) {
    case poDesigned:
    case poDefault:
    case poDefaultPosOnly:
    case poDefaultSizeOnly: return poDesigned;
    case poDesktopCenter: return poScreenCenter;
    case poScreenCenter:
    case poMainFormCenter:
    case poOwnerFormCenter: return static_cast<TPosition>(demandee);
    default: return actuelle;
  }
}

bool EstPositionCentree(TPosition position) {
  return position == poScreenCenter || position == poMainFormCenter || position == poOwnerFormCenter;
}

// The size is cut first, so moving back from the right or bottom edge cannot pass the zone's left
// or top. With a zone from 0 to 1000, a form at 900 that is 300 wide ends at 1200 and moves to
// 700.
QRect BornerDansZone(const QRect& bornes, const QRect& zone) {
  int32_t left = std::max(bornes.left(), zone.left());
  int32_t top = std::max(bornes.top(), zone.top());
  const int32_t width = std::min(bornes.width(), zone.width());
  const int32_t height = std::min(bornes.height(), zone.height());
  // The edge is left + width, one past the last pixel, because QRect::right() gives left + width -
  // 1.
  const int32_t droite = zone.left() + zone.width();
  const int32_t bas = zone.top() + zone.height();
  if (left + width > droite) left = droite - width;
  if (top + height > bas) top = bas - height;
  return {left, top, width, height};
}

QPoint PointDansZone(const QPoint& point, const QSize& taille, const QRect& zone) {
  int32_t x = point.x();
  int32_t y = point.y();
  const int32_t droite = zone.left() + zone.width();
  const int32_t bas = zone.top() + zone.height();
  if (x < zone.left())
    x = zone.left();
  else if (x + taille.width() > droite)
    x = droite - taille.width();
  if (y < zone.top())
    y = zone.top();
  else if (y + taille.height() > bas)
    y = bas - taille.height();
  return {x, y};
}

QPoint PointCentre(const QRect& sur, const QSize& taille) {
  return {sur.left() + (sur.width() - taille.width()) / 2, sur.top() + (sur.height() - taille.height()) / 2};
}

TResultatAjustement CalculerAjustementEcran(const TEntreeAjustement& e) {
  TResultatAjustement r;
  r.Horizontale = e.Horizontale;
  r.Verticale = e.Verticale;
  QRect b = e.Bornes;
  const QRect& zone = e.Zone;
  if (zone.width() < b.width()) {
    if (e.PeutAjuster) {
      // The bar takes its room inside the window, so the height grows by the bar. The range is the
      // client width from before the cut, which keeps the old content reachable. With a zone of
      // 1000 x 800 and a form of 1200 x 500, the form becomes 1000 x 517 and the flags are 1 | 4 =
      // 5.
      r.DefilementPrepare = true;
      if (!r.Horizontale.Visible) b.setHeight(std::min(b.height() + e.HauteurBarreH, zone.height()));
      r.Horizontale = {true, e.Client.width(), 0};
    }
    b.moveLeft(zone.left());
    b.setWidth(zone.width());
    r.Drapeaux |= kAjusteDeplaceH | kAjusteLargeur;
  } else if (r.Horizontale.Visible && e.Client.width() >= r.Horizontale.Plage) {
    // The client area covers the bar's whole range again, so the bar goes and gives back the
    // height it took.
    b.setHeight(b.height() - e.HauteurBarreH);
    r.Horizontale = {};
  }
  if (zone.height() < b.height()) {
    if (e.PeutAjuster) {
      r.DefilementPrepare = true;
      if (!r.Verticale.Visible) b.setWidth(std::min(b.width() + e.LargeurBarreV, zone.width()));
      r.Verticale = {true, e.Client.height(), 0};
    }
    b.moveTop(zone.top());
    b.setHeight(zone.height());
    r.Drapeaux |= kAjusteDeplaceV | kAjusteHauteur;
  } else if (r.Verticale.Visible && e.Client.height() >= r.Verticale.Plage) {
    b.setWidth(b.width() - e.LargeurBarreV);
    r.Verticale = {};
  }
  // Both dimensions fit the zone by now, so moving back from the far edge cannot push the form
  // past the near one. A centred form skips this and keeps its place.
  if (!e.Centree) {
    if (b.left() + b.width() > zone.left() + zone.width()) {
      b.moveLeft(zone.left() + zone.width() - b.width());
      r.Drapeaux |= kAjusteDeplaceH;
    }
    if (b.top() + b.height() > zone.top() + zone.height()) {
      b.moveTop(zone.top() + zone.height() - b.height());
      r.Drapeaux |= kAjusteDeplaceV;
    }
  }
  r.Bornes = b;
  return r;
}

// The tests run in order of priority: the stored position counts only with a parent and no
// requested point. poScreenCenter depends on the branch: under a modal parent it keeps the
// standard placement, while a modal form under a non-modal parent is centred on that parent.
TypePlacementAffichage ChoisirPlacementALAffichage(bool avecParent, bool positionDemandee, bool parentModal,
                                                   bool estModale, TPosition positionMemorisee) {
  if (!avecParent) return tpaCentrerSurPrincipale;
  if (positionDemandee) return tpaAuPointDemande;
  if (parentModal) {
    if (positionMemorisee == poMainFormCenter || positionMemorisee == poOwnerFormCenter) return tpaCentrerSurParent;
    if (positionMemorisee == poScreenCenter) return tpaPlacementStandard;
    return tpaAuPointDemande;
  }
  if (!estModale) return tpaPlacementStandard;
  return EstPositionCentree(positionMemorisee) ? tpaCentrerSurParent : tpaAuPointDemande;
}

namespace {

// Accepts an optional sign followed by ASCII digits only; a lone sign, a blank or an empty text
// fails. The output is written only on success.
bool LireEntier(const QString& texte, int32_t& valeur) {
  if (texte.isEmpty()) return false;
  int64_t v = 0;
  qsizetype i = 0;
  bool negatif = false;
  if (texte[0] == u'-' || texte[0] == u'+') negatif = texte[0] == u'-', i = 1;
  if (i == texte.size()) return false;
  for (; i < texte.size(); ++i) {
    const char16_t c = texte[i].unicode();
    if (c < u'0' || c > u'9') return false;
    v = v * 10 + (c - u'0');
    // The limit is one above the int32_t maximum so that -2147483648 can pass; the same digits
    // without a minus are refused after the loop. Testing at each digit also keeps the 64-bit sum
    // from overflowing on a long text.
    if (v > int64_t{std::numeric_limits<int32_t>::max()} + 1) return false;
  }
  if (negatif) v = -v;
  if (v > std::numeric_limits<int32_t>::max()) return false;
  valeur = static_cast<int32_t>(v);
  return true;
}

// The words are tried before the number, and any non-zero integer counts as true, so "-3" gives
// true.
bool LireBooleen(const QString& texte, bool& valeur) {
  if (texte.compare(u"True", Qt::CaseInsensitive) == 0) return valeur = true, true;
  if (texte.compare(u"False", Qt::CaseInsensitive) == 0) return valeur = false, true;
  int32_t n = 0;
  if (!LireEntier(texte, n)) return false;
  valeur = n != 0;
  return true;
}

struct TModulePlacement {
  std::unique_ptr<TRegistre> Registre;
  QString CleBase;
};

// The single instance is built at the first call and shared by the functions that save, read and
// restore.
TModulePlacement& Module() {
  static TModulePlacement module;
  return module;
}

// For a maximised form this gives the geometry it returns to when restored, so the stored
// rectangle is not the full-screen one.
QRect RectangleFiche(const QWidget* fiche, bool& maximisee) {
  maximisee = fiche->isMaximized();
  return maximisee ? fiche->normalGeometry() : fiche->geometry();
}

}  // namespace

bool AnalyserPlacementFiche(const QString& texte, TypePlacementFiche& placement) {
  // Reset before any test, so a refused text leaves an empty rectangle and monitor -1.
  placement = {};
  const QStringList items = texte.split(u';');
  if (items.size() != 5) return false;
  bool maximisee = false;
  int32_t top = 0, left = 0, bottom = 0, right = 0;
  if (!LireBooleen(items[0], maximisee) || !LireEntier(items[1], top) || !LireEntier(items[2], left) ||
      !LireEntier(items[3], bottom) || !LireEntier(items[4], right))
    return false;
  // A rectangle whose extent does not fit in an int (a text stored by no
  // window) is refused rather than overflowing QRect's arithmetic.
  const auto tient = [](int64_t valeur) {
    return valeur >= std::numeric_limits<int32_t>::min() && valeur <= std::numeric_limits<int32_t>::max();
  };
  // The lowest int32_t is refused because the right - 1 and bottom - 1 below would overflow.
  if (right == std::numeric_limits<int32_t>::min() || bottom == std::numeric_limits<int32_t>::min() ||
      !tient(int64_t{right} - left) || !tient(int64_t{bottom} - top))
    return false;
  placement.Maximisee = maximisee;
  // The stored right and bottom lie one past the last pixel, while this QRect constructor takes
  // inclusive corners. "0;10;20;310;420" gives left 20, top 10, width 400 and height 300.
  placement.Rectangle = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
  placement.Moniteur = Ecrans().IndiceMoniteurContenant(placement.Rectangle.topLeft());
  return true;
}

// Writes top before left and exclusive right and bottom edges, the order and convention that
// AnalyserPlacementFiche expects; change both together or stored placements no longer read back.
QString FormaterPlacementFiche(const QRect& r, bool maximisee) {
  return QStringLiteral("%1;%2;%3;%4;%5")
      .arg(maximisee ? 1 : 0)
      .arg(r.top())
      .arg(r.left())
      .arg(r.top() + r.height())
      .arg(r.left() + r.width());
}

void RectanglePlacementParDefaut(QRect& rectangle, const QRect& moniteur, const QRect& zone, const QSize& tailleFiche,
                                 int32_t mode) {
  QSize taille;
  if (mode == 1)
    taille = tailleFiche;
  else if (mode == 2)
    taille = QSize(zone.width() * 80 / 100, zone.height() * 80 / 100);
  else
    return;
  // In mode 2, a monitor at 0,0 with a zone of 1920 x 1040 gives a size of 1536 x 832 placed at
  // 192,104.
  rectangle = QRect(moniteur.left() + zone.width() / 2 - taille.width() / 2,
                    moniteur.top() + zone.height() / 2 - taille.height() / 2, taille.width(), taille.height());
}

void DefinirRegistrePlacement(std::unique_ptr<TRegistre> registre, const QString& cleBase) {
  Module().Registre = std::move(registre);
  // Tests the module's pointer because the argument is already empty after the move. A null
  // registry also clears the base key.
  Module().CleBase = Module().Registre ? cleBase : QString();
}

QString ClePlacementFiche(const QStringList& parties) {
  // No separator is added after the base key, so cleBase must bring its own if "Windows" is to be
  // a separate level.
  QString cle = Module().CleBase + QStringLiteral("Windows");
  for (const QString& partie : parties) cle += u'\\' + partie;
  return cle;
}

QString NomValeurPlacementFiche(const QWidget* fiche, const QString& suffixe) {
  // Keeps what follows the last "::" of the Qt class name, so forms of the same class share one
  // value unless the parts or the suffix differ.
  return QString::fromLatin1(fiche->metaObject()->className()).section(u"::"_qs, -1) + suffixe;
}

void SauverPlacementFiche(const QWidget* fiche, const QStringList& parties, const QString& suffixe) {
  TRegistre* registre = Module().Registre.get();
  if (!registre || !fiche) return;
  bool maximisee = false;
  const QRect r = RectangleFiche(fiche, maximisee);
  registre->EcrireUserClef(ClePlacementFiche(parties), NomValeurPlacementFiche(fiche, suffixe),
                           FormaterPlacementFiche(r, maximisee));
}

bool LirePlacementFiche(const QWidget* fiche, const QStringList& parties, const QString& suffixe,
                        TypePlacementFiche& placement) {
  placement = {};
  TRegistre* registre = Module().Registre.get();
  if (!registre || !fiche) return false;
  const QString texte = registre->LireUserClef(ClePlacementFiche(parties), NomValeurPlacementFiche(fiche, suffixe));
  if (registre->WasError()) return false;
  return AnalyserPlacementFiche(texte, placement);
}

void RestaurerPlacementFiche(QWidget* fiche, const QStringList& parties, const QString& suffixe, int32_t mode) {
  if (!Module().Registre || !fiche) return;
  const IFournisseurEcrans& ecrans = Ecrans();
  TypePlacementFiche placement;
  if (!LirePlacementFiche(fiche, parties, suffixe, placement)) {
    placement = {};
    QWidget* principale = FichePrincipale();
    // Only mode 1 looks for the monitor nearest the main form; otherwise the first one serves. The
    // same index picks the monitor and its work area, so the two lists must run in parallel and
    // hold at least one entry.
    const int i = mode == 1 && principale ? ecrans.IndiceMoniteurLePlusProche(principale->geometry().center()) : 0;
    RectanglePlacementParDefaut(placement.Rectangle, ecrans.Moniteurs()[static_cast<size_t>(i)],
                                ecrans.ZonesTravail()[static_cast<size_t>(i)], fiche->size(), mode);
  }
  const QRect bureau = ecrans.RectangleBureau();
  size_t moniteur = 0;
  if (bureau.contains(placement.Rectangle.topLeft())) {
    moniteur = static_cast<size_t>(ecrans.IndiceMoniteurLePlusProche(placement.Rectangle.topLeft()));
  } else {
    // The top-left is off the desktop, for instance after a monitor was removed: the size is kept
    // and the form moves to the first work area, which matches index 0 in moniteur.
    placement.Rectangle.moveTopLeft(ecrans.ZonesTravail().front().topLeft());
  }
  // A rectangle that still sticks out of the desktop is replaced by the default one; modes other
  // than 1 and 2 leave it as it is.
  if (!bureau.contains(placement.Rectangle))
    RectanglePlacementParDefaut(placement.Rectangle, ecrans.Moniteurs()[moniteur], ecrans.ZonesTravail()[moniteur],
                                fiche->size(), mode);
  // The geometry comes before the maximised state, so that the form has this rectangle to return
  // to when it is restored.
  fiche->setGeometry(placement.Rectangle);
  if (placement.Maximisee)
    fiche->setWindowState(fiche->windowState() | Qt::WindowMaximized);
  else
    fiche->setWindowState(fiche->windowState() & ~Qt::WindowMaximized);
}

void AppliquerRectangleOuTailleDefaut(const QRect& rectangle, QWidget* fiche) {
  if (!fiche) return;
  auto* base = dynamic_cast<TOvCustomForm*>(fiche);
  // One non-zero dimension is enough to use the rectangle. The size is set first at 0,0 and the
  // position follows, through the form's own placement when it is a TOvCustomForm.
  if (rectangle.width() != 0 || rectangle.height() != 0) {
    fiche->setGeometry(0, 0, rectangle.width(), rectangle.height());
    if (base)
      base->PlacerSelonRectangle(rectangle.topLeft());
    else
      fiche->move(rectangle.topLeft());
    return;
  }
  if (base) base->SetPosition(poMainFormCenter);
  fiche->resize(MettreAEchelle(800), MettreAEchelle(600));
}

}  // namespace orvane
