/*
 * Builds the texts and commands a control hands to the spy, and keeps the record of what was
 * drawn. Texts accumulate by kind, and one dictionary can be merged into another. The trace
 * methods pass through one filter into three sets shared by the whole process, which the getters
 * and the sorted list read until a reset empties them. The switch lives in the library options, so
 * turning it off keeps what was already recorded.
 */
#include "ui/drawing/bases/info_debug.h"

#include "application/parametres/options_orvane.h"
#include "ui/drawing/bases/codes_orva_font.h"

#include <array>

namespace orvane {

QString LibelleDebugGenerique(TypeDebugGenerique genre) {
  // Indexed by the enum's value, so the order must follow TypeDebugGenerique: dgInfosColonnes is 2
  // and gives InfoColonnes. A value of 5 or more gives a null string.
  static const std::array<QString, 5> libelles = {u"Erreur"_qs, u"Recommandation"_qs, u"InfoColonnes"_qs, u"Menu"_qs,
                                                  u"Infos"_qs};
  return genre < libelles.size() ? libelles[genre] : QString();
}

void TypeDicoDebug::AppendOrSetValueDbg(TypeDebugGenerique genre, const QString& texte) {
  auto it = FTextes.find(genre);
  if (it == FTextes.end())
    FTextes.emplace(genre, texte);
  else
    it->second += u"<br>"_qs + texte;
}

void TypeDicoDebug::MergeAndFreeDico(std::unique_ptr<TypeDicoDebug>& autre) {
  if (!autre) return;
  // For a kind held by both, this dictionary's text stays first and the other's follows after a
  // line break.
  for (const auto& [genre, texte] : autre->FTextes) AppendOrSetValueDbg(genre, texte);
  autre.reset();
}

QString TypeDicoDebug::Valeur(TypeDebugGenerique genre) const {
  const auto it = FTextes.find(genre);
  return it == FTextes.end() ? QString() : it->second;
}

void TDbgCommandList::AddCommand(const QString& nom, TDbgCommand::TCmdProc execute, int32_t tag, QObject* data) {
  FCommandes.push_back(TDbgCommand{nom, std::move(execute), {}, tag, data});
}

QString RectToStringDbg(const QRect& rectangle) {
  // QRect::right() is left + width - 1, so the exclusive edges are computed from the size:
  // QRect(10, 20, 100, 50) gives (10,20) (110,70).
  return u"(%1,%2) (%3,%4)"_qs.arg(rectangle.left())
      .arg(rectangle.top())
      .arg(rectangle.left() + rectangle.width())
      .arg(rectangle.top() + rectangle.height());
}

QString TexteErreurDbg(const QString& texte) {
  return u"<div style=\"color: red; font-weight: bold;\">%1</div>"_qs.arg(texte);
}

}  // namespace orvane

namespace orvane {

namespace {

struct TTracesImages {
  QSet<QString> Images;
  QSet<QString> Caracteres;
  QSet<QString> Textes;
};

TTracesImages& Traces() {
  static TTracesImages traces;
  return traces;
}

void Enregistrer(QSet<QString>& ensemble, const QString& texte) noexcept {
  // The option is read at each call, so a change takes effect from the next trace on.
  if (!OptionsLibrairies().EspionStructureOrvane || texte.isEmpty() || texte == u" "_qs) return;
  try {
    // Insertion may allocate and throw; an exception leaving this noexcept function would
    // terminate the program.
    ensemble.insert(texte);
  } catch (...) {
    // A trace never stops the drawing.
  }
}

}  // namespace

void TDebuggerListeImage::SetTraceActive(bool active) { OptionsLibrairies().EspionStructureOrvane = active; }
bool TDebuggerListeImage::TraceActive() { return OptionsLibrairies().EspionStructureOrvane; }
void TDebuggerListeImage::TraceImgRessource(const QString& nom) { Enregistrer(Traces().Images, nom); }
void TDebuggerListeImage::TraceOrvaFontChar(const QString& caracteres) { Enregistrer(Traces().Caracteres, caracteres); }
void TDebuggerListeImage::TraceTexteBrut(const QString& texte) { Enregistrer(Traces().Textes, texte); }
const QSet<QString>& TDebuggerListeImage::ImagesRessources() { return Traces().Images; }
const QSet<QString>& TDebuggerListeImage::CaracteresOrvaFont() { return Traces().Caracteres; }
const QSet<QString>& TDebuggerListeImage::TextesBruts() { return Traces().Textes; }

const QList<QPair<QString, uint32_t>>& ListeCodesOrvaFont() {
  static const QList<QPair<QString, uint32_t>> liste = [] {
    QList<QPair<QString, uint32_t>> paires;
    paires.reserve(static_cast<qsizetype>(kCodesOrvaFont.size()));
    for (const TypeCodeOrvaFont& c : kCodesOrvaFont) paires.append(qMakePair(QString::fromUtf16(c.Nom), c.Code));
    return paires;
  }();
  return liste;
}

QStringList TDebuggerListeImage::Liste(TDebugType genre) {
  const QSet<QString>& ensemble = genre == dtOrvaChar ? Traces().Caracteres
                                  : genre == dtPng    ? Traces().Images
                                                      : Traces().Textes;
  // A QSet has no defined order, so its copy is sorted to give the same list for the same content.
  QStringList liste(ensemble.cbegin(), ensemble.cend());
  liste.sort();
  return liste;
}

void TDebuggerListeImage::Reset() {
  Traces().Images.clear();
  Traces().Caracteres.clear();
  Traces().Textes.clear();
}

}  // namespace orvane
