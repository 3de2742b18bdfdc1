// The protection pass of a PDF through qpdf: the document information's
// producer and author, and, when asked, AES-256 encryption (revision 6)
// with the owner and user passwords, printing allowed or not and
// accessibility always, every other permission refused.
//
//   const std::string protege = ProtegerPDF(pdf, {"Orvane", true, "", motProprietaire, true});
//
// Plain standard types: this unit is built apart, as qpdf's headers ask.
#pragma once

#include <string>

namespace orvane::impression {

struct TypeProtectionPDF {
  std::string Producteur;
  bool Chiffrer = true;
  // UTF-8; empty: none.
  std::string MotDePasseUtilisateur;
  std::string MotDePasseProprietaire;
  bool Impression = true;
};

// The PDF rewritten with that protection; std::runtime_error with qpdf's
// message when the PDF cannot be read or written.
std::string ProtegerPDF(const std::string& pdf, const TypeProtectionPDF& protection);

}  // namespace orvane::impression
