/*
 * Fills TPolice records with a family, size, style and text colour, then hands them to widgets.
 * The four presets that take a TPolice go through InitialiserPolice, which registers the font
 * substitutions before it names Arial. AppliquerPolice is the last step: it sets the font and
 * resolves the TColor into palette entries at that moment, so the widget does not follow the
 * record afterwards.
 */
#include "ui/drawing/polices_skin.h"

#include "ui/drawing/couleurs_skin.h"

#include <QWidget>

#include <algorithm>
#include <mutex>

namespace orvane {

void SubstituerArial() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    QFont::insertSubstitution(u"Arial"_qs, u"Liberation Sans"_qs);
    QFont::insertSubstitution(u"Small Fonts"_qs, u"Liberation Sans"_qs);
  });
}

uint8_t IndiceTaillePoliceListe() { return 0; }

// Positions outside the table are clamped to its ends before the cast: -1 reads the first size
// instead of becoming a huge size_t.
int32_t TaillePoliceSelonIndice(int32_t position) {
  return TaillesPolice[static_cast<size_t>(std::clamp<int32_t>(position, 0, TaillesPolice.size() - 1))];
}

void InitialiserPolice(TPolice* police, TFontStyles style, int32_t taille, TColor couleur) {
  if (!police) return;
  SubstituerArial();
  police->Police.setFamily(u"Arial"_qs);
  police->Police.setPointSize(taille);
  police->Police.setBold(style & fsBold);
  police->Police.setItalic(style & fsItalic);
  police->Police.setUnderline(style & fsUnderline);
  police->Police.setStrikeOut(style & fsStrikeOut);
  police->Couleur = couleur;
  police->Charset = DEFAULT_CHARSET;
}

void AppliquerPoliceParDefaut(TPolice* police) { InitialiserPolice(police, 0, 8, CouleurTexte(true)); }

// Only clWindowText is swapped for the theme's enabled text colour; another colour passes through
// unchanged.
void AppliquerPoliceGras(TPolice* police, TColor couleur) {
  InitialiserPolice(police, fsBold, 8, couleur == clWindowText ? CouleurTexte(true) : couleur);
}

void AppliquerPoliceMessage(TPolice* police) { InitialiserPolice(police, 0, 9, clWindowText); }

void AppliquerPoliceListe(TPolice* police) {
  InitialiserPolice(police, 0, TaillePoliceSelonIndice(IndiceTaillePoliceListe()), CouleurTexte(true));
}

void AppliquerPoliceParDefaut(QWidget* controle) {
  TPolice police;
  AppliquerPoliceParDefaut(&police);
  AppliquerPolice(controle, police);
}

void AppliquerPolice(QWidget* controle, const TPolice& police) {
  if (!controle) return;
  controle->setFont(police.Police);
  QPalette palette = controle->palette();
  const QColor couleur = CouleurQt(police.Couleur);
  // The Disabled group is left out, so a disabled widget keeps the text colour its palette already
  // had.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, couleur);
    palette.setColor(QPalette::Inactive, role, couleur);
  }
  controle->setPalette(palette);
}

}  // namespace orvane
