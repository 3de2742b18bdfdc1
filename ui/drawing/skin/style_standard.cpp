/*
 * Gives widgets their standard look by writing Qt properties, palettes and geometry on them, with
 * no state kept elsewhere. The style elements and look flags are dynamic properties, read back
 * through the same names. AppliquerStyleStandard is the common step; the size, button and form
 * variants call it and add their own settings.
 */
#include "ui/drawing/skin/style_standard.h"

#include "foundation/systeme/informations_systeme.h"
#include "ui/drawing/skin/couleurs_skin.h"
#include "ui/drawing/skin/mise_a_echelle.h"
#include "ui/drawing/skin/polices_skin.h"

#include <QVariant>
#include <QWidget>

namespace orvane {

namespace {

constexpr char kProprieteStyleElements[] = "StyleElements";

}  // namespace

TStyleElements StyleElements(const QWidget* controle) {
  // A null widget and an unset property both give an invalid variant, hence the full set. A stored
  // 0 is valid, so the empty set stays distinct from unset.
  const QVariant valeur = controle ? controle->property(kProprieteStyleElements) : QVariant();
  return valeur.isValid() ? static_cast<TStyleElements>(valeur.toUInt()) : kStyleElementsComplet;
}

void SetStyleElements(QWidget* controle, TStyleElements elements) {
  if (controle) controle->setProperty(kProprieteStyleElements, static_cast<uint32_t>(elements));
}

bool DrapeauApparence(const QWidget* controle, const char* nom) {
  return controle != nullptr && controle->property(nom).toBool();
}

void SetDrapeauApparence(QWidget* controle, const char* nom, bool valeur) {
  if (controle) controle->setProperty(nom, valeur);
}

TStyleElements TApparencePubliee::StyleElements() const { return orvane::StyleElements(FControle); }

void TApparencePubliee::SetStyleElements(TStyleElements elements) { orvane::SetStyleElements(FControle, elements); }

void AppliquerStyleStandard(QWidget* controle, TStyleElements elements) {
  if (!controle) return;
  // Its own background; Qt's backing store already buffers every paint.
  controle->setAutoFillBackground(true);
  SetDrapeauApparence(controle, kDoubleBuffered, false);
  SetStyleElements(controle, elements);
}

void AppliquerStyleStandardEtTaille(QWidget* controle, TStyleElements elements) {
  if (!controle) return;
  AppliquerStyleStandard(controle, elements);
  // Overwrites the current size, so a caller wanting another one must set it afterwards.
  controle->setGeometry(controle->x(), controle->y(), 60, 20);
}

void AppliquerStyleBouton(QWidget* controle) {
  if (!controle) return;
  AppliquerStyleStandard(controle, kStyleElementsBouton);
  controle->setGeometry(controle->x(), controle->y(), 69, 22);
}

bool AppliquerApparenceFiche(QWidget* fiche) {
  if (!fiche) return false;
  QPalette palette = fiche->palette();
  palette.setColor(QPalette::Window, CouleurQt(CouleurFondPanneau()));
  fiche->setPalette(palette);
  bool recreer = false;
  TStyleElements elements = kStyleElementsSaisie;
  if (RestrictionsApiWindows().SansThemeZoneNCFenetres) {
    elements = kStyleElementsAucun;
    // Compared before AppliquerStyleStandard stores the new set. A fresh form reads as 7 (all
    // three bits) against 0, so the first call answers true and a second one false.
    recreer = StyleElements(fiche) != elements;
  }
  AppliquerStyleStandard(fiche, elements);
  // Nothing to recreate: the frame follows the style elements at its next paint.
  fiche->setProperty("PixelsPerInch", kDPIConception);
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  // Comes after the default font is filled in, so that 11 pixels replaces its size.
  police.Police.setPixelSize(11);
  AppliquerPolice(fiche, police);
  return recreer;
}

// Both steps count: the palette's Window role holds the colour, and a child widget paints it only
// with auto-fill on. The other palette roles are kept.
void AppliquerCouleurFond(QWidget* controle, TColor couleur) {
  if (!controle) return;
  QPalette palette = controle->palette();
  palette.setColor(QPalette::Window, CouleurQt(couleur));
  controle->setPalette(palette);
  controle->setAutoFillBackground(true);
}

}  // namespace orvane
