/*
 * Keeps a table of cursors by number and fills it from SVG pictures when the graphical application
 * initialises. Loading the library registers a hook and remembers the one already there; when the
 * hook runs, it calls the remembered one, then asks a loader for each named cursor and stores or
 * removes its number. CurseurEcran reads the result, answering some standard shapes directly and
 * taking the rest from the table. Lookups made before the hook has run find the program's numbers
 * unset and give the arrow.
 */
#include "ui/drawing/bases/curseurs.h"

#include "application/boucle/proc_initialisation.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>

namespace orvane {

// Pointer cursors point at (1, 1), brushes at their tip, centred shapes at
// their centre.
const std::array<TypeCurseurNomme, 42> kCurseursNommes = {{
    {u"CurseurClicDroit", 2, 1, 1},
    {u"CurseurDoubleClic", 1, 1, 1},
    {u"CurseurFlecheAvecPoigneeVersLeBas", 3, 1, 1},
    {u"CurseurFlecheAvecPoigneeVersLeHaut", 4, 1, 1},
    {u"CurseurFlecheAvecPoigneeDoubleVerticale", 5, 1, 1},
    {u"CurseurFlecheAvecPoigneeVersLaDroite", 6, 1, 1},
    {u"CurseurFlecheAvecPoigneeVersLaGauche", 7, 1, 1},
    {u"CurseurFlecheAvecPoigneeDoubleHorizontale", 8, 1, 1},
    {u"CurseurAbsence", 9, 1, 1},
    {u"CurseurRetard", 10, 1, 1},
    {u"CurseurEclusion", 11, 1, 1},
    {u"CurseurSensInterdit", 12, 16, 16},
    {u"CurseurPinceau", 13, 4, 29},
    {u"CurseurPinceauBleu", 14, 4, 29},
    {u"CurseurPinceauBleuClair", 17, 4, 29},
    {u"CurseurPinceauMagenta", 15, 4, 29},
    {u"CurseurPinceauViolet", 16, 4, 29},
    {u"CurseurPinceauOrange", 18, 4, 29},
    {u"CurseurPinceauRouge", 19, 4, 29},
    {u"CurseurPinceauVert", 20, 4, 29},
    {u"CurseurCliclong", 21, 1, 1},
    {u"CurseurMainOuverte", 22, 16, 16},
    {u"CurseurCreationCours", 23, 1, 1},
    {u"CurseurInfirmerie", 24, 1, 1},
    {u"CurseurClic", 25, 1, 1},
    {u"CurseurPinceauGris", 26, 4, 29},
    {u"CurseurAssistantActive", 27, 1, 1},
    {u"CurseurPeriodeCloturee", 28, 1, 1},
    {u"CurseurPinceauBlanc", 29, 4, 29},
    {u"CurseurCtrl+Clic", 30, 1, 1},
    {u"CurseurInclureDans", 31, 1, 1},
    {u"CurseurDeplacerIci", 32, 1, 1},
    {u"CurseurCalcul2", 33, 1, 1},
    {u"CurseurDevoirCloture", 34, 1, 1},
    {u"CurseurSilhouetteEleve", 35, 1, 1},
    {u"CurseurAppelVerrouille", 36, 1, 1},
    {u"CurseurSeuil", 37, 1, 1},
    {u"CurseurActionImpossible", 38, 1, 1},
    {u"CurseurChangerGroupe", 39, 1, 1},
    {u"CurseurChangerListe", 40, 1, 1},
    {u"CurseurChangerOrdre", 41, 1, 1},
    {u"CurseurSuppression", 42, 1, 1},
}};

namespace {

// Built at the first call, so it's ready whatever the order in which static objects are
// initialised.
QHash<int32_t, QCursor>& Table() {
  static QHash<int32_t, QCursor> table;
  return table;
}

// The hook installed before this library's, run first.
TProcInitialisation& Precedente() {
  static TProcInitialisation precedente = nullptr;
  return precedente;
}

void EtapeChargerCurseursNommes() { ChargerCurseursNommes(); }

// The library installs its step when it is loaded.
const bool kInstalle = [] {
  // The hook that was installed is saved here, because replacing it without calling it later would
  // cut its step out of the initialisation.
  Precedente() = InstallerProcInitialisation(&EtapeChargerCurseursNommes);
  return true;
}();

}  // namespace

QCursor CurseurEcran(int32_t numero) {
  // These shapes are answered before the table is consulted, so an entry stored under one of their
  // numbers has no effect. crDefault and crArrow aren't listed: they go to the table and get the
  // arrow as its default value.
  switch (numero) {
    case crHourGlass: return QCursor(Qt::WaitCursor);
    case crDrag: return QCursor(Qt::DragMoveCursor);
    case crNoDrop: return QCursor(Qt::ForbiddenCursor);
    case crHSplit: return QCursor(Qt::SplitHCursor);
    case crVSplit: return QCursor(Qt::SplitVCursor);
    case crHandPoint: return QCursor(Qt::PointingHandCursor);
    default: break;
  }
  return Table().value(numero, QCursor(Qt::ArrowCursor));
}

void DefinirCurseurEcran(int32_t numero, const QCursor& curseur) { Table().insert(numero, curseur); }

void OublierCurseursEcran() { Table().clear(); }

std::optional<QCursor> CurseurDesRessources(const TypeCurseurNomme& curseur) {
  const QString chemin = u":/images/"_qs + QString::fromUtf16(curseur.Nom) + u".svg"_qs;
  // A missing picture and an SVG that can't be parsed both give no value, which the loading loop
  // treats alike.
  if (!QFile::exists(chemin)) return std::nullopt;
  QSvgRenderer rendu(chemin);
  if (!rendu.isValid()) return std::nullopt;
  const qreal echelle = qGuiApp != nullptr ? qGuiApp->devicePixelRatio() : 1.0;
  // The side in device pixels: at a scale of 1.5, 32 * 1.5 = 48, so the picture stays sharp.
  const int32_t cote = static_cast<int32_t>(std::lround(32 * echelle));
  QPixmap image(cote, cote);
  // A new pixmap's content is undefined, so it must be cleared before the drawing is laid over it.
  image.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is used further.
    QPainter peintre(&image);
    rendu.render(&peintre);
  }
  // Set after painting, so that the drawing fills the full 48 x 48 pixels of the example while the
  // cursor still measures 32 logical pixels and the hot spot keeps its 32 x 32 coordinates.
  image.setDevicePixelRatio(echelle);
  return QCursor(image, curseur.X, curseur.Y);
}

void ChargerCurseursNommes() {
  (void)kInstalle;
  ChargerCurseursNommes(&CurseurDesRessources);
}

void ChargerCurseursNommes(const TChargeurCurseur& chargeur) {
  // The earlier hook runs before the application test, so it's called even when no cursor will be
  // loaded.
  if (const TProcInitialisation precedente = Precedente()) precedente();
  // Pixmaps need a graphical application; the cast also gives null when there is no application at
  // all.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  // A number whose picture fails is removed, so loading again never leaves an older cursor behind.
  for (const TypeCurseurNomme& curseur : kCurseursNommes) {
    if (std::optional<QCursor> charge = chargeur(curseur))
      DefinirCurseurEcran(curseur.Numero, *charge);
    else
      Table().remove(curseur.Numero);
  }
}

}  // namespace orvane
