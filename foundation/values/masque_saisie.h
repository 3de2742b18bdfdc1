// The layout of a value by an edit mask, as the masked edit fields of the
// user interface show it: the same function lays out phone numbers in texts
// and in those fields, so both always agree.
//
// A mask has up to three fields separated by ";": the positions, whether
// the value carries the literals ("1") or not ("0"), and the character shown
// for a position that has no character. In the positions, 0 9 # L l A a C c
// each take one character of the value; "!" fills the positions from the
// right (missing characters are those at the left); "\" makes the next
// character a literal; ">" and "<" switch the characters that follow to
// upper or lower case ("<>" ends that); any other character is a literal.
//
//   FormaterAvecMasque(u"!99 99;0;-", u"123");   // "-1 23"
#pragma once

#include "foundation/values/reglages_regionaux.h"

#include <QString>
#include <QStringView>

namespace orvane {

// The value laid out by the mask. A value without literals fills the
// positions one character each; characters beyond the positions are kept, at
// the left with "!" and at the right otherwise, so that nothing is lost. A
// value that carries its literals (second field "1") is returned as it is.
QString FormaterAvecMasque(QStringView masque, QStringView valeur);

// The masks of a date field, from the order of D, M and Y in the short date
// format (case ignored), with the date separator: year first gives
// "!0000\/90\/90;1;0", "yyyy/mm/dd", "0000/00/00"; otherwise
// "!90\/90\/0000;1;0", "dd/mm/yyyy" (day before month) or "mm/dd/yyyy", and
// "00/00/0000" ("/" standing for the separator).
struct TMasquesSaisieDate {
  QString Masque;
  QString FormatAffichage;
  QString MotifVide;
};
TMasquesSaisieDate MasquesSaisieDate(const TFormatSettings& reglages = ReglagesRegionauxCourants());

}  // namespace orvane
