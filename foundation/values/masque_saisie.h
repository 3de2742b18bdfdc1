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

#include <QString>
#include <QStringView>

namespace orvane {

// The value laid out by the mask. A value without literals fills the
// positions one character each; characters beyond the positions are kept, at
// the left with "!" and at the right otherwise, so that nothing is lost. A
// value that carries its literals (second field "1") is returned as it is.
QString FormaterAvecMasque(QStringView masque, QStringView valeur);

}  // namespace orvane
