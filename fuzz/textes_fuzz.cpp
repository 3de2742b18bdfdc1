// Entity references, escaped lists, hexadecimal text and the bytes of text
// streams come from mail bodies, settings, files and peers: any input must
// either decode or raise the system's exceptions, and the round trips hold.
#include "foundation/base/exceptions.h"
#include "foundation/text/chaines.h"
#include "foundation/text/echappements.h"
#include "foundation/text/entites_sgml.h"
#include "foundation/text/flux_texte.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace orvane;

namespace {

void Verifier(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const TEntitesXml xml;
  static const TEntitesHtml html;
  const QByteArray octets(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const QString texte = QString::fromUtf8(octets);

  // Entities: any text decodes or raises; an escaped text decodes back to itself.
  try {
    (void)DecoderEntites(texte, html, size % 2 == 0);
  } catch (const Exception&) {
  }
  Verifier(DecoderEntites(EchapperXml(texte, true), xml, false) == texte);
  Verifier(DesechapperXml(EchapperXml(texte, false), false) == texte);
  const QString ascii = RemplacerCaracteresNonEncodables(texte, *TEncodage::ASCII(), html);
  for (QChar c : ascii) Verifier(c.unicode() < 0x80);

  // Escaped lists: what splits joins and splits to the same elements.
  try {
    const QStringList elements = DecouperAvecEchappement(texte, u';', u'\\');
    Verifier(DecouperAvecEchappement(JoindreAvecEchappement(elements, u';', u'\\'), u';', u'\\') == elements);
  } catch (const Exception&) {
  }

  // Hexadecimal: what decodes encodes back to the same digits.
  QByteArray tampon(texte.size() / 2, '\0');
  if (TryHexaEnOctets(texte, tampon.data(), tampon.size())) Verifier(OctetsEnHexa(tampon) == texte);

  // Text streams: any bytes, with or without a mark.
  TFluxMemoireTexte flux(octets);
  QString contenu;
  Verifier(flux.LireContenu(contenu, TEncodage::ANSI()) == static_cast<int32_t>(size));

  // Line wrapping ends and keeps every character but the separators it adds.
  if (size > 0) {
    const int largeur = 1 + data[0] % 16;
    const QString coupe = CouperLignes(texte, u"\n", largeur);
    Verifier(coupe.count(u'\n') >= texte.count(u'\n'));
  }
  return 0;
}
