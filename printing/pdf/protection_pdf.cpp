/*
 * Loads a PDF from memory with qpdf, stamps its producer and author, and writes it back to memory,
 * encrypted on request. The writer pulls its objects from the loaded document, so the edits come
 * before write.
 */
#include "printing/pdf/protection_pdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>

namespace orvane::impression {

std::string ProtegerPDF(const std::string& pdf, const TypeProtectionPDF& protection) {
  QPDF document;
  // qpdf reads from the caller's bytes, so they must stay in place until write has run.
  document.processMemoryFile("rapport.pdf", pdf.data(), pdf.size());
  QPDFObjectHandle trailer = document.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  // Without an information dictionary, the new one must hang from the trailer to reach the output.
  if (!info.isDictionary()) {
    info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(protection.Producteur));
  info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(protection.Producteur));

  QPDFWriter ecrivain(document);
  // Output and encryption are set before write, which produces the whole file.
  ecrivain.setOutputMemory();
  if (protection.Chiffrer)
    ecrivain.setR6EncryptionParameters(protection.MotDePasseUtilisateur.c_str(),
                                       protection.MotDePasseProprietaire.c_str(), true, false, false, false, false,
                                       false, protection.Impression ? qpdf_r3p_full : qpdf_r3p_none, true);
  ecrivain.write();
  const std::shared_ptr<Buffer> resultat = ecrivain.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(resultat->getBuffer()), resultat->getSize());
}

}  // namespace orvane::impression
