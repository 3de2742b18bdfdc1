// Plain text kept within a length limit, as the multi-line field takes it:
// lengths in UTF-16 units, a line break counting one, and a cut that never
// splits a surrogate pair (the room is then one unit smaller).
//
//   const TPartCollage part = PartACollerTexte(pressePapiers, 20, 12, 0);
//   if (part.Limite) ...   // cut to the room (or nothing inserted)
#pragma once

#include <QString>

#include <cstdint>

namespace orvane {

// The first n units of the text, one less when the n-th is the first half
// of a pair (n past the end: the whole text; n <= 0: empty).
QString CouperSansScinder(const QString& texte, qsizetype n);

// The text with each unpaired surrogate replaced by U+FFFD.
QString SansSurrogatIsole(const QString& texte);

// The text cut to the limit (0 or less: none), CR LF counting as one break
// (and kept as CR LF).
QString TexteLimiteA(const QString& texte, int32_t limite);

// What a paste inserts: the plain text with each CR LF (and a lone CR) as
// one line break and no unpaired surrogate, cut to the room that the limit
// leaves (limit minus length plus the selection's length; a limit of 0 or
// less: no cut). Limite: the room was too small (then the limit message
// shows); no room at all inserts nothing.
struct TPartCollage {
  QString Texte;
  bool Limite = false;
};
TPartCollage PartACollerTexte(const QString& pressePapiers, int32_t maxLength, qsizetype longueur,
                              qsizetype longueurSelection);

}  // namespace orvane
