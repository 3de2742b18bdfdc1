// Integers written as text in XML documents: leading blanks, an optional
// sign, then decimal digits, or hexadecimal digits after "$" or "0x"
// ("$10" and "0x10" are 16, "-$10" is -16). Nothing may follow the digits:
// "1.5", "12 " and "" are not integers. Shared by the XML helpers and the
// property-tree saver.
#pragma once

#include <QStringView>

#include <cstdint>

namespace orvane {

// False, and the result unchanged, when the text is not such an integer or
// lies outside minimum .. maximum.
bool EssayerLireEntierTexte(QStringView texte, int64_t minimum, int64_t maximum, int64_t& resultat);

}  // namespace orvane
