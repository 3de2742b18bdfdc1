/*
 * Gathers debug texts by kind in a dictionary, joining repeated messages with an HTML line break,
 * and formats labels, error markup and rectangles for display.
 */
#include "ui/drawing/info_debug.h"

#include <array>

namespace orvane {

QString LibelleDebugGenerique(TypeDebugGenerique genre) {
  static const std::array<QString, 5> libelles = {u"Erreur"_qs, u"Recommandation"_qs, u"InfoColonnes"_qs,
                                                   u"Menu"_qs, u"Infos"_qs};
  return genre < libelles.size() ? libelles[genre] : QString();
}

void TypeDicoDebug::AppendOrSetValueDbg(TypeDebugGenerique genre, const QString& texte) {
  auto it = FTextes.find(genre);
  if (it == FTextes.end())
    FTextes.emplace(genre, texte);
  else
    it->second += u"<br>"_qs + texte;
}

// Texts of a kind already present here are appended after the existing ones; the source is then
// destroyed and the caller's pointer left null.
void TypeDicoDebug::MergeAndFreeDico(std::unique_ptr<TypeDicoDebug>& autre) {
  if (!autre) return;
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

// The second pair is one past QRect's own right and bottom: left 10, top 20, width 30, height 40
// gives "(10,20) (40,60)".
QString RectToStringDbg(const QRect& rectangle) {
  return u"(%1,%2) (%3,%4)"_qs.arg(rectangle.left())
      .arg(rectangle.top())
      .arg(rectangle.left() + rectangle.width())
      .arg(rectangle.top() + rectangle.height());
}

QString TexteErreurDbg(const QString& texte) {
  return u"<div style=\"color: red; font-weight: bold;\">%1</div>"_qs.arg(texte);
}

}  // namespace orvane
