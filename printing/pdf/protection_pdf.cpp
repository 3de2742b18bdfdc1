#include "printing/pdf/protection_pdf.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>
#include <stdexcept>

namespace orvane::impression {

std::string ProtegerPDF(const std::string& APdf, const TypeProtectionPDF& AProtection) {
  QPDF document;
  document.processMemoryFile("rapport.pdf", APdf.data(), APdf.size());
  QPDFObjectHandle trailer = document.getTrailer();
  QPDFObjectHandle info = trailer.getKey("/Info");
  if (!info.isDictionary()) {
    info = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
  }
  info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(AProtection.Producteur));
  info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(AProtection.Producteur));

  QPDFWriter ecrivain(document);
  ecrivain.setOutputMemory();
  if (AProtection.Chiffrer)
    ecrivain.setR6EncryptionParameters(AProtection.MotDePasseUtilisateur.c_str(),
                                       AProtection.MotDePasseProprietaire.c_str(), true, false, false, false, false,
                                       false, AProtection.Impression ? qpdf_r3p_full : qpdf_r3p_none, true);
  ecrivain.write();
  const std::shared_ptr<Buffer> resultat = ecrivain.getBufferSharedPointer();
  return std::string(reinterpret_cast<const char*>(resultat->getBuffer()), resultat->getSize());
}

}  // namespace orvane::impression
