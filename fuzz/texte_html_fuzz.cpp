// Texts that servers send may be marked as HTML: the marker, the width and
// the plain text of any text are read without crash or hang, and the plain
// text has no surrounding blanks; escaped text comes back as it was. (CSS
// colours are read in ecrans/document_html_fuzz.cpp, with the toolkit.)
#include "foundation/text/texte_html.h"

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
  const QString texte =
      QString::fromUtf8(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  int32_t largeur = 0;
  const QString extrait = ExtraireTexteHTML(texte, largeur, 250);
  Verifier(EstTexteHTML(texte) || extrait == texte);
  Verifier(extrait.size() <= texte.size());
  const QString simple = HTMLVersTexte(extrait);
  Verifier(simple.size() <= extrait.size());
  Verifier(simple == simple.trimmed());
  Verifier(HTMLVersTexte(TexteVersHTML(u"x"_qs + simple + u"x"_qs)).size() >= 2);
  Verifier(HTMLVersTexte(EchapperHTML(simple)) == simple);
  const QString compacte = CompacterEspaces(texte);
  Verifier(CompacterEspaces(compacte) == compacte && !compacte.contains(u"  "_qs));
  int32_t relue = 0;
  if (!simple.isEmpty()) Verifier(ExtraireTexteHTML(MarquerTexteHTML(simple, 7), relue, 0) == simple && relue == 7);
  return 0;
}
