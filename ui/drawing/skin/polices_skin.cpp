/*
 * Makes the named font families available, builds TPolice records and applies them to widgets.
 * InitialiserPolice and PoliceTahoma call InstallerPolicesSkin first, so callers need no separate
 * setup. Arial and Small Fonts are handled by name substitution alone, while Tahoma is looked up,
 * then loaded from files, then substituted. AppliquerPolice finally gives a widget the font and
 * the resolved text colour.
 */
#include "ui/drawing/skin/polices_skin.h"

#include "platform/systeme/fichiers_systeme.h"
#include "ui/drawing/skin/couleurs_skin.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QWidget>

#include <algorithm>
#include <mutex>

namespace orvane {

namespace {

// A font file is far below this; anything larger is not read.
constexpr uint64_t kTailleMaxFichierPolice = 4u * 1024u * 1024u;

// Registers the files of the Tahoma faces; true when the family is known after.
bool EnregistrerTahoma() {
  const QString dossier = QString::fromUtf16(kDossierPolicesTahoma);
  for (const QString& fichier : {u"tahoma.ttf"_qs, u"tahomabd.ttf"_qs}) {
    QByteArray octets;
    // A file that cannot be read is skipped without stopping the loop, so one face can still be
    // registered without the other.
    if (plateforme::LireFichierRegulier(dossier + u'/' + fichier, kTailleMaxFichierPolice, false, octets))
      QFontDatabase::addApplicationFontFromData(octets);
  }
  // The database is asked for the family instead of counting loaded files, so data that is not a
  // usable font does not pass for success.
  return QFontDatabase::hasFamily(QString::fromUtf16(kFamilleTahoma));
}

}  // namespace

// Runs in two stages: the name substitutions on the very first call, even without an application
// object, and the Tahoma search on the first call that finds a QGuiApplication.
void InstallerPolicesSkin() {
  static std::once_flag substitutions;
  std::call_once(substitutions, [] {
    QFont::insertSubstitution(u"Arial"_qs, u"Liberation Sans"_qs);
    QFont::insertSubstitution(u"Small Fonts"_qs, u"Liberation Sans"_qs);
  });
  // The font database needs the application object: before it, the next call tries.
  static bool tahoma = false;
  if (tahoma || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  // Set before the search, so the disk is tried once only, whether or not the faces are found.
  tahoma = true;
  // The order matters: a Tahoma already known to the system keeps the files from being read, and
  // the substitution is added only when both attempts fail.
  if (!QFontDatabase::hasFamily(QString::fromUtf16(kFamilleTahoma)) && !EnregistrerTahoma())
    QFont::insertSubstitution(QString::fromUtf16(kFamilleTahoma), u"DejaVu Sans Condensed"_qs);
}

QFont PoliceTahoma(int32_t taille, bool gras) {
  InstallerPolicesSkin();
  QFont police(QString::fromUtf16(kFamilleTahoma));
  police.setPointSize(taille);
  police.setBold(gras);
  return police;
}

uint8_t IndiceTaillePoliceListe() { return 0; }

// Position 2 gives 10 points, 7 is clamped to 3 and gives 11, and -1 is clamped to 0 and gives 8.
int32_t TaillePoliceSelonIndice(int32_t position) {
  return TaillesPolice[static_cast<size_t>(std::clamp<int32_t>(position, 0, TaillesPolice.size() - 1))];
}

// PixelsPerInch and Orientation are not reset, so a reused record keeps its earlier values for
// them. The style is a bit set: fsBold | fsUnderline is 5 and switches italic and strike-out off.
void InitialiserPolice(TPolice* police, TFontStyles style, int32_t taille, TColor couleur) {
  if (!police) return;
  InstallerPolicesSkin();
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

// A caller passing clWindowText gets white in the dark theme.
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
  // Only the Active and Inactive groups change; disabled text keeps the colour of the palette
  // copied above. The three roles cover general, field and button text, so one routine serves
  // different kinds of widget.
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    palette.setColor(QPalette::Active, role, couleur);
    palette.setColor(QPalette::Inactive, role, couleur);
  }
  controle->setPalette(palette);
}

}  // namespace orvane
