/*
 * Answers questions about a live widget from its Qt attributes and geometry, and finds the source
 * file that declares a class. The display questions build on one another: EstMasque and
 * RectangleClientVisible both take the area from ZoneClienteVisible, which first asks
 * EstControleAffiche. The source questions share the map behind UnitesSource, which
 * InscrireUniteSource fills and UniteDeClasse and TrouverSourceUnite read, so a class must be
 * registered before it is looked up.
 */
#include "diagnostics/ecrans/etat_controles.h"

#include "diagnostics/ecrans/menu_orvane.h"
#include "foundation/base/format.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMetaObject>
#include <QScrollBar>
#include <QWidget>

namespace orvane {

namespace {

// Class name -> source file as the compiler named it.
QHash<QString, QString>& UnitesSource() {
  // Built on the first call, so registrations run by static initialisers of other source files
  // find it ready whatever their order.
  static QHash<QString, QString> unites;
  return unites;
}

// A compiler's file name made relative to the source tree: the leading
// "./" and "../" that a build folder inside the tree adds are dropped.
QString CheminSousRacine(QString fichier, const QString& racine) {
  // Comes first because the prefix tests below know only '/': "..\..\src\a.cpp" under "/t" becomes
  // "/t/src/a.cpp".
  fichier.replace(u'\\', u'/');
  if (QDir::isAbsolutePath(fichier)) return QDir::cleanPath(fichier);
  while (fichier.startsWith(u"./"_qs) || fichier.startsWith(u"../"_qs)) fichier.remove(0, fichier.indexOf(u'/') + 1);
  return QDir::cleanPath(racine + u'/' + fichier);
}

}  // namespace

QString CheminDeClasses(const QObject* objet, const char* stop) {
  const QMetaObject* meta = objet->metaObject();
  QString chemin = QString::fromLatin1(meta->className());
  // Without this test an object whose own class is stop would be followed past it, since the loop
  // starts at the superclass. If stop is not an ancestor, the chain runs up to the root class.
  if (qstrcmp(meta->className(), stop) == 0) return chemin;
  for (meta = meta->superClass(); meta && qstrcmp(meta->className(), stop) != 0; meta = meta->superClass()) {
    chemin += u" > "_qs + QString::fromLatin1(meta->className());
  }
  return chemin;
}

bool EstControleAffiche(const QWidget* controle) {
  return controle->testAttribute(Qt::WA_WState_Created) && controle->isVisible();
}

bool EstDesynchroniseEnabledVisible(const QWidget* controle) {
  if (!controle->testAttribute(Qt::WA_WState_Created)) return false;
  // WA_ForceDisabled holds the widget's own setting, while isEnabled() also reflects its
  // ancestors: an enabled button in a disabled panel gives false against true, so it is reported.
  const bool enabledPropre = !controle->testAttribute(Qt::WA_ForceDisabled);
  if (!controle->isWindow() && controle->isEnabled() != enabledPropre) return true;
  // isHidden() is the widget's own flag, so a shown child of a hidden parent is reported too.
  return controle->isVisible() != !controle->isHidden();
}

namespace {

// RectangleClientVisible in the widget's own coordinates.
bool ZoneClienteVisible(const QWidget* controle, QRect& zone) {
  zone = QRect();
  if (!EstControleAffiche(controle)) return false;
  zone = controle->rect();
  if (const auto* defilement = qobject_cast<const QAbstractScrollArea*>(controle)) {
    const QScrollBar* v = defilement->verticalScrollBar();
    // A maximum of 300 with a page step of 200 makes a range of 500; the widget's own height stays
    // the minimum.
    if (v && v->isVisible()) zone.setHeight(std::max(zone.height(), v->maximum() + v->pageStep()));
    const QScrollBar* h = defilement->horizontalScrollBar();
    if (h && h->isVisible()) zone.setWidth(std::max(zone.width(), h->maximum() + h->pageStep()));
  }
  return true;
}

}  // namespace

bool RectangleClientVisible(const QWidget* controle, QRect& rectangle) {
  if (!ZoneClienteVisible(controle, rectangle)) return false;
  rectangle.translate(controle->mapToGlobal(QPoint(0, 0)));
  return true;
}

bool EstMasque(const QWidget* controle) {
  const QWidget* parent = controle->parentWidget();
  if (controle->isHidden() || !parent || controle->isWindow()) return false;
  // A child that is no window moves with its parent on the screen: the test
  // needs no screen coordinates.
  QRect zoneParent;
  // A child at x 90, 20 wide, in a parent 100 wide is cut off; one that fits within the scrolled
  // range of a scroll area parent is not.
  return ZoneClienteVisible(parent, zoneParent) && !zoneParent.contains(controle->geometry());
}

bool InscrireUniteSource(const char16_t* classe, const char* fichier) {
  // A second registration of the same class replaces the first. The returned true only serves to
  // initialise the constant in OV_UNITE_SOURCE.
  UnitesSource().insert(QString::fromUtf16(classe), QString::fromLocal8Bit(fichier));
  return true;
}

QString UniteDeClasse(const QString& classe) {
  const auto unite = UnitesSource().constFind(classe);
  return unite == UnitesSource().constEnd() ? QString() : QFileInfo(*unite).completeBaseName();
}

QString RacineSources() { return QStringLiteral(OV_DOSSIER_SOURCES); }

bool TrouverSourceUnite(const QString& unite, QString& cheminOuMessage) {
  return TrouverSourceUnite(unite, RacineSources(), kConstructionDebug, cheminOuMessage);
}

bool TrouverSourceUnite(const QString& unite, const QString& racineSources, bool constructionDebug,
                        QString& cheminOuMessage) {
  const QFileInfo racine(racineSources);
  if (!constructionDebug || racineSources.isEmpty() || !racine.isDir()) {
    cheminOuMessage = Format(SSourcesAbsentes, {racineSources});
    return false;
  }
  // The unit is the base name of a registered class's file.
  QString fichier;
  // The map is keyed by class, so a unit is found by walking the values; the first file that
  // matches, ignoring case, ends the loop.
  for (auto i = UnitesSource().constBegin(); i != UnitesSource().constEnd() && fichier.isEmpty(); ++i) {
    if (QFileInfo(*i).completeBaseName().compare(unite, Qt::CaseInsensitive) == 0) fichier = *i;
  }
  if (fichier.isEmpty()) {
    cheminOuMessage = Format(SUniteNonReferencee, {unite});
    return false;
  }
  // The root is made canonical first, so a tree reached through a link still passes the comparison
  // below.
  const QString chemin = CheminSousRacine(fichier, racine.canonicalFilePath());
  const QFileInfo info(chemin);
  // Empty when the file does not exist. The '/' added to the root in the test keeps "/src2/a.cpp"
  // from passing as inside "/src".
  const QString canonique = info.canonicalFilePath();
  // A link is not followed out of the tree: the path must already be the real one.
  if (!info.isFile() || info.isSymLink() || canonique != chemin ||
      !canonique.startsWith(racine.canonicalFilePath() + u'/')) {
    cheminOuMessage = Format(SUniteHorsSources, {unite, racineSources});
    return false;
  }
  cheminOuMessage = canonique;
  return true;
}

}  // namespace orvane
