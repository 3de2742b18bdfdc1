// The source memo's re-indentation and line colouring over any text (a
// source comes from documents and list cells): re-indenting twice changes
// nothing more, every line is indented by pairs of spaces before a visible
// character, no character but white space is lost or added, and the colour
// ranges of every line stay inside it.
#include "diagnostics/ecrans/texte_source_html.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

bool EstBlanc(QChar c) { return c.unicode() <= u' ' || c.isSpace(); }

QString Visibles(const QString& texte) {
  QString resultat;
  for (const QChar c : texte)
    if (!EstBlanc(c)) resultat += c;
  return resultat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QString source = QString::fromUtf8(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  const QString reindente = orvane::Reindenter(source);
  if (orvane::Reindenter(reindente) != reindente) __builtin_trap();
  if (Visibles(reindente) != Visibles(source)) __builtin_trap();
  if (reindente.isEmpty()) return 0;
  for (const QString& ligne : reindente.split(u'\n')) {
    const int32_t retrait = orvane::EspacesEnTete(ligne);
    if (retrait % 2 != 0 || retrait >= ligne.size() || EstBlanc(ligne[retrait]) || EstBlanc(ligne.back()))
      __builtin_trap();
    for (const orvane::TypePlageCouleur& p : orvane::ColorerLigne(ligne, orvane::TMotsHtml::Vocabulaire()))
      if (p.Debut < 0 || p.Longueur < 0 || p.Debut + p.Longueur > ligne.size()) __builtin_trap();
  }
  return 0;
}
