// Reading a 32-bit integer typed or stored as text: optional leading blanks,
// an optional sign, then decimal digits and nothing after them. This is the
// conversion behind the fields of dates and instants read from text.
//
//   int32_t annee = TexteEnEntier32(u"2024");
#pragma once

#include <QStringView>

#include <cstdint>

namespace orvane {

// False, and the result unchanged, when the text is not such an integer or
// does not fit in 32 bits.
bool EssayerTexteEnEntier32(QStringView texte, int32_t& resultat);

// As above; raises EConvertError "'%s' n'est pas une valeur entière correcte".
int32_t TexteEnEntier32(QStringView texte);

}  // namespace orvane
