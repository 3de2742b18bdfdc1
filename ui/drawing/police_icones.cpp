/*
 * Registers the icon font from the program's resources and tells painters which glyphs it can
 * show. A generation counter, raised when fonts change, lets caches here and elsewhere notice that
 * they are stale. CaracteresAffichables filters texts through GlypheDansPoliceIcones, and
 * DessinerGlypheDeSecours draws the padlocks as plain shapes.
 */
#include "ui/drawing/police_icones.h"

#include "ui/drawing/flat_bouton_image.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <atomic>

namespace orvane {

namespace {

// Starts at 1 so that the zero held by each thread in PoliceIconesDisponible differs and forces a
// first lookup.
std::atomic<uint32_t> g_generationPolices{1};
std::atomic<QCoreApplication*> g_applicationSuivie{nullptr};

}  // namespace

bool ChargerPoliceOrvaFont() {
  return PoliceIconesDisponible() || EnregistrerPoliceRessource(QString::fromUtf16(kRessourcePoliceIcones));
}

bool EnregistrerPoliceRessource(const QString& ressource) {
  // Only the program's own resources.
  if (!ressource.startsWith(u":/"_qs)) return false;
  QFile fichier(ressource);
  if (!fichier.open(QIODevice::ReadOnly)) return false;
  const bool ajoutee = QFontDatabase::addApplicationFontFromData(fichier.readAll()) >= 0;
  if (ajoutee) g_generationPolices.fetch_add(1, std::memory_order_acq_rel);
  return ajoutee;
}

// Without font merging, a missing glyph is not borrowed from another family. A size of zero or
// less leaves the default size.
QFont PoliceOrvaFont(int32_t taillePixels) {
  QFont police(QString::fromUtf16(kFamillePoliceIcones));
  police.setStyleStrategy(QFont::NoFontMerging);
  if (taillePixels > 0) police.setPixelSize(taillePixels);
  return police;
}

uint32_t GenerationPolices() {
  // Follows the font database of the graphical application there is (a new
  // application is followed anew, and what was known before is dropped).
  QCoreApplication* const application = QCoreApplication::instance();
  if (g_applicationSuivie.load(std::memory_order_acquire) != application) {
    if (auto* graphique = qobject_cast<QGuiApplication*>(application)) {
      QCoreApplication* attendue = g_applicationSuivie.load(std::memory_order_acquire);
      // Only the thread that wins the exchange connects the signal, so one application is not
      // connected twice. With the application as context, the connection ends with it.
      if (g_applicationSuivie.compare_exchange_strong(attendue, application)) {
        QObject::connect(graphique, &QGuiApplication::fontDatabaseChanged, graphique,
                         [] { g_generationPolices.fetch_add(1, std::memory_order_acq_rel); });
        g_generationPolices.fetch_add(1, std::memory_order_acq_rel);
      }
    }
  }
  return g_generationPolices.load(std::memory_order_acquire);
}

bool PoliceIconesDisponible() {
  // Listing the families is costly, and painters ask at every glyph.
  thread_local uint32_t generation = 0;
  thread_local bool disponible = false;
  // Read before the families are listed: a change during the listing leaves an older number
  // stored, and the next call looks again.
  const uint32_t courante = GenerationPolices();
  if (generation != courante) {
    disponible = QFontDatabase::families().contains(QString::fromUtf16(kFamillePoliceIcones));
    generation = courante;
  }
  return disponible;
}

bool GlypheDansPoliceIcones(uint32_t code) {
  // Must precede the statics below: they are filled once, and would otherwise keep a substitute
  // font for the rest of the process.
  if (!PoliceIconesDisponible()) return false;
  // The font's own glyphs, without Qt's fallback fonts; read once it is there.
  static const QRawFont brute = [] {
    QFont police(QString::fromUtf16(kFamillePoliceIcones));
    police.setPixelSize(16);
    return QRawFont::fromFont(police);
  }();
  static const bool propre = brute.isValid() && brute.familyName() == QString::fromUtf16(kFamillePoliceIcones);
  return propre && brute.supportsCharacter(code);
}

QString CaracteresAffichables(const QString& caracteres) {
  // Only the private-use range U+E000 to U+F8FF is checked; other characters pass as they are.
  const auto affichable = [](char32_t code) { return code < 0xE000 || code > 0xF8FF || GlypheDansPoliceIcones(code); };
  // A lone glyph, what painters mostly write, is kept or dropped whole.
  if (caracteres.size() == 1) return affichable(caracteres.at(0).unicode()) ? caracteres : QString();
  QString resultat;
  // Going through UCS-4 keeps surrogate pairs whole.
  for (const char32_t code : caracteres.toUcs4())
    if (affichable(code)) resultat.append(QString::fromUcs4(&code, 1));
  return resultat;
}

bool EstGlypheDessinable(uint32_t code) { return code == C_icon_lock || code == C_icon_unlock; }

void DessinerGlypheDeSecours(TCanvas canvas, const QRect& rectangle, uint32_t code, const QColor& couleur) {
  QPainter& peintre = canvas.Peintre();
  if (!EstGlypheDessinable(code)) return;
  // A padlock in a square box of 1000 units, as the font draws it.
  const qreal cote = std::min(rectangle.width(), rectangle.height()) * 0.7;
  if (cote <= 0) return;
  peintre.save();
  peintre.setRenderHint(QPainter::Antialiasing);
  peintre.translate(rectangle.center().x() - cote / 2, rectangle.center().y() - cote / 2);
  peintre.scale(cote / 1000, cote / 1000);
  peintre.fillRect(QRectF(200, 420, 600, 480), couleur);
  QPen trait(couleur, 90);
  peintre.setPen(trait);
  peintre.setBrush(Qt::NoBrush);
  QPainterPath anse;
  anse.moveTo(345, 420);
  anse.lineTo(345, 250);
  anse.arcTo(QRectF(345, 145, 310, 210), 180, -180);
  // The body's top is at 420, so a closed shackle touches it, while the open one stops 120 units
  // above.
  anse.lineTo(655, code == C_icon_lock ? 420 : 300);
  peintre.drawPath(anse);
  peintre.restore();
}

}  // namespace orvane
