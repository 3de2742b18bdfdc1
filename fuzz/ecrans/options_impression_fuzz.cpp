// The report, printable and output options read from a property tree in its
// XML form: any bytes give options or one of the system's exceptions, and
// what was read stays within its bounds.
#include "printing/mise_en_page/options_cible.h"
#include "printing/mise_en_page/options_rapport.h"
#include "serialisation/xml/sauvegardeur_xml.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <cstddef>
#include <cstdint>

namespace {

// Reads one options object from the tree. A system exception is swallowed, so the caller's bounds
// checks also run on an object whose reading stopped partway; an exception of another type escapes
// and ends the run.
template <class T>
void Lire(orvane::TProprietes& props, T& options) {
  try {
    options.LireProps(props);
  } catch (const orvane::Exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  const QByteArray texte(reinterpret_cast<const char*>(donnees), static_cast<qsizetype>(taille));
  orvane::TProprietes props;
  // Bytes that give no document, or a document that gives no tree, end the run here as a normal
  // refusal.
  try {
    const orvane::TDocumentDom doc = orvane::TXMLUtils::DocumentDepuisOctets(texte);
    orvane::TSauvegardeurXML::LireXML(props, doc.documentElement());
  } catch (const orvane::Exception&) {
    return 0;
  }
  orvane::impression::TOptionsRapport rapport;
  // The same tree feeds all four option objects, so one input exercises each reader.
  Lire(props, rapport);
  for (const auto orientation : {orvane::impression::poPortrait, orvane::impression::poLandscape})
    if (rapport.GetZoomApercu(orientation) < orvane::impression::kZoomMin ||
        rapport.GetZoomApercu(orientation) > orvane::impression::kZoomMax)
      __builtin_trap();
  // Margins of any value convert without overflow.
  volatile double puits = 0;
  // Adding to a volatile keeps the compiler from dropping the conversions; the sum itself is not
  // checked.
  for (int32_t n = 0; n < 4; ++n)
    puits = puits + rapport.MargesPage().ValeurEnPixels(n) + rapport.MargesPage().ValeurEnMillimetres(n);
  orvane::impression::TOptionsImprimable imprimable;
  Lire(props, imprimable);
  if (imprimable.GestionRenvois() > orvane::impression::impRenvoisCumulesALaFin) __builtin_trap();
  orvane::impression::TOptionsCibleImprimante imprimante;
  // Nothing is checked after this reading: it only has to finish or raise a system exception.
  Lire(props, imprimante);
  orvane::impression::TOptionsCiblePDF pdf;
  Lire(props, pdf);
  const orvane::impression::TRenduImage& rendu = pdf.RenduImage();
  // The limits come from the object itself and are inclusive: a size equal to either one passes.
  if (rendu.TailleDocumentPersonnaliseX() < rendu.TailleMinDocPerso() ||
      rendu.TailleDocumentPersonnaliseX() > rendu.TailleMaxDocPerso() ||
      rendu.TailleDocumentPersonnaliseY() < rendu.TailleMinDocPerso() ||
      rendu.TailleDocumentPersonnaliseY() > rendu.TailleMaxDocPerso() ||
      rendu.FormatDocument() > orvane::impression::impPersonnalise)
    __builtin_trap();
  return 0;
}
