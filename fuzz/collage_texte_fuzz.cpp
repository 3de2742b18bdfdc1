// A paste's text comes from any program through the clipboard: whatever its
// characters (CR, LF, lone or paired surrogates) and whatever the limit,
// length and selection, what the field inserts never passes the room left,
// holds no CR and no unpaired surrogate, and is a prefix of the cleaned text.
#include "foundation/text/collage_texte.h"

#include <QString>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

bool SansSurrogatSeul(const QString& texte) {
  for (qsizetype i = 0; i < texte.size(); ++i) {
    const QChar c = texte.at(i);
    if (c.isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) {
      ++i;
      continue;
    }
    if (c.isSurrogate()) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  // Three bytes choose the limit, the text's length and the selection; the
  // rest is the clipboard's UTF-16 text.
  const int32_t maxLength = data[0] % 64;
  const qsizetype longueur = data[1] % 80;
  const qsizetype selection = std::min<qsizetype>(longueur, data[2] % 16);
  QString texte(static_cast<qsizetype>((size - 3) / 2), Qt::Uninitialized);
  std::memcpy(texte.data(), data + 3, static_cast<size_t>(texte.size()) * 2);

  const TPartCollage part = PartACollerTexte(texte, maxLength, longueur, selection);
  Verifier(SansSurrogatSeul(part.Texte));
  Verifier(!part.Texte.contains(u'\r'));
  QString propre = SansSurrogatIsole(texte);
  propre.replace(u"\r\n"_qs, u"\n"_qs).replace(u'\r', u'\n');
  Verifier(propre.startsWith(part.Texte));
  const qsizetype place = maxLength - longueur + selection;
  if (maxLength <= 0)
    Verifier(!part.Limite && part.Texte == propre);
  else if (place <= 0)
    Verifier(part.Limite && part.Texte.isEmpty());
  else
    Verifier(part.Texte.size() <= place && part.Limite == (part.Texte.size() < propre.size()));

  const QString coupe = TexteLimiteA(texte, maxLength);
  Verifier(texte.startsWith(coupe));
  // A CR LF is never cut in half.
  if (coupe.size() < texte.size() && coupe.endsWith(u'\r')) Verifier(texte.at(coupe.size()) != u'\n');
  return 0;
}
