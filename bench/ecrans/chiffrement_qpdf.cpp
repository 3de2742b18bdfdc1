/*
 * Parses the caller's bytes as a PDF, then rewrites the document, encrypted, into a memory buffer
 * whose copy is returned.
 */
#include "bench/ecrans/chiffrement_qpdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace orvane::bench {

std::string ChiffrerAvecQpdf(const std::string& pdf, const char* motDePasseProprietaire) {
  QPDF document;
  // The name only labels qpdf's messages; objects are read from these bytes on demand, so they
  // must stay valid through write().
  document.processMemoryFile("entree.pdf", pdf.data(), pdf.size());
  QPDFWriter ecrivain(document);
  ecrivain.setOutputMemory();
  ecrivain.setR6EncryptionParameters("", motDePasseProprietaire, true, false, false, false, false, false, qpdf_r3p_full,
                                     true);
  ecrivain.write();
  const auto tampon = ecrivain.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(tampon->getBuffer()), tampon->getSize());
}

}  // namespace orvane::bench
