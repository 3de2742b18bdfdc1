// Where a form goes on the screen: the pure geometry of the base form (the
// clamping into a work area, the fitting with scroll bars, the point and
// centre placements, the choice made at the first show) and the placement
// module that stores a form's rectangle in the user's registry and restores
// it inside the monitors. The geometry takes work areas as arguments, so
// that tests give their own; the module reads the screens from Ecrans().
//
//   const QRect dedans = BornerDansZone(fiche->geometry(), zone);
//   RestaurerPlacementFiche(fiche, {u"Jetons"_qs}, QString(), 1);   // nothing without a registry object
//
// The console gives the module no registry object, so saving and restoring
// do nothing there. Main thread only.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QWidget;

namespace orvane {

class TRegistre;

// Where a form asks to be shown.
enum TPosition : uint8_t {
  poDesigned,
  poDefault,
  poDefaultPosOnly,
  poDefaultSizeOnly,
  poScreenCenter,
  poDesktopCenter,
  poMainFormCenter,
  poOwnerFormCenter
};
// The value the base form stores for a requested position: the default
// ones become poDesigned, poDesktopCenter poScreenCenter; the three
// centred ones stay; anything else keeps the current value.
TPosition PositionRetenue(int32_t demandee, TPosition actuelle);
// poScreenCenter, poMainFormCenter or poOwnerFormCenter.
bool EstPositionCentree(TPosition position);

// The bounds moved and shrunk into the work area (the clamping after each show).
QRect BornerDansZone(const QRect& bornes, const QRect& zone);
// The top-left that keeps a form of that size inside the area, from the
// requested point (the size does not change).
QPoint PointDansZone(const QPoint& point, const QSize& taille, const QRect& zone);
// The top-left that centres that size on the rectangle, halves rounded toward zero.
QPoint PointCentre(const QRect& sur, const QSize& taille);

// A form's scroll bar: shown, its range and position.
struct TBarreDefilement {
  bool Visible = false;
  int32_t Plage = 0;
  int32_t Position = 0;
  bool operator==(const TBarreDefilement&) const = default;
};

// What the fitting into the work area starts from.
struct TEntreeAjustement {
  QRect Bornes;             // the form's bounds (already moved to a requested point)
  QRect Zone;               // the reference work area
  QSize Client;             // the client size
  bool PeutAjuster = true;  // scroll bars may be added (not maximised)
  bool Centree = false;     // Position is one of the centred ones
  TBarreDefilement Horizontale, Verticale;
  int32_t HauteurBarreH = 17;  // SM_CYHSCROLL
  int32_t LargeurBarreV = 17;  // SM_CXVSCROLL
};
// Flags of what the fitting changed.
enum : uint8_t { kAjusteDeplaceH = 1, kAjusteDeplaceV = 2, kAjusteLargeur = 4, kAjusteHauteur = 8 };
struct TResultatAjustement {
  QRect Bornes;
  uint8_t Drapeaux = 0;
  TBarreDefilement Horizontale, Verticale;
  bool DefilementPrepare = false;  // scroll bars were allowed and needed
};
// Keeps the form inside the area: a dimension larger than the area takes
// the area's, with a scroll bar when allowed (the other dimension grows by
// the bar, at most to the area); a bar no longer needed goes; unless
// centred, a form past the right or bottom edge moves back in.
TResultatAjustement CalculerAjustementEcran(const TEntreeAjustement& entree);

// The choice of the first show.
enum TypePlacementAffichage : uint8_t {
  tpaCentrerSurPrincipale,  // no form owns the screen: CentrerSur(nil)
  tpaAuPointDemande,        // PlacerAuPoint(PointDemande)
  tpaCentrerSurParent,      // CentrerSur(ParentPourDialogue)
  tpaPlacementStandard      // nothing: the standard placement stays
};
TypePlacementAffichage ChoisirPlacementALAffichage(bool avecParent, bool positionDemandee, bool parentModal,
                                                   bool estModale, TPosition positionMemorisee);

// A stored placement read back.
struct TypePlacementFiche {
  QRect Rectangle;
  bool Maximisee = false;
  int32_t Moniteur = -1;  // the monitor holding the top-left (Ecrans()), -1 when none
};
// Parses "%d;%d;%d;%d;%d" (maximised, top, left, bottom, right): exactly
// five items, blanks count as part of an item, the first a Boolean (a
// number, 0 false, or "True"/"False"), the others integers; false otherwise.
bool AnalyserPlacementFiche(const QString& texte, TypePlacementFiche& placement);
// The text stored for a placement.
QString FormaterPlacementFiche(const QRect& rectangle, bool maximisee);

// The default rectangle: mode 1 the form's size, mode 2 80 % of the work
// area (truncated), centred on the monitor; other modes leave it.
void RectanglePlacementParDefaut(QRect& rectangle, const QRect& moniteur, const QRect& zone, const QSize& tailleFiche,
                                 int32_t mode);

// The placement module's registry object and base key (none at start: the
// module then saves and restores nothing).
void DefinirRegistrePlacement(std::unique_ptr<TRegistre> registre, const QString& cleBase);
// The key and value name of a form's placement.
QString ClePlacementFiche(const QStringList& parties);
QString NomValeurPlacementFiche(const QWidget* fiche, const QString& suffixe);

void SauverPlacementFiche(const QWidget* fiche, const QStringList& parties, const QString& suffixe);
bool LirePlacementFiche(const QWidget* fiche, const QStringList& parties, const QString& suffixe,
                        TypePlacementFiche& placement);
void RestaurerPlacementFiche(QWidget* fiche, const QStringList& parties, const QString& suffixe, int32_t mode);
// A viewer's window: the rectangle when it has a size, else 800 × 600
// (scaled) centred on the main form.
void AppliquerRectangleOuTailleDefaut(const QRect& rectangle, QWidget* fiche);

}  // namespace orvane
