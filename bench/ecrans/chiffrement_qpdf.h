// The anchor of the PDF protection pass: libqpdf's own API encrypting a PDF
// held in memory (AES-256, revision 6, printing allowed, nothing else), with
// no change of the document's information. Built apart in C++17, as the
// library's headers ask.
#pragma once

#include <string>

namespace orvane::bench {

// The encrypted PDF's bytes.
std::string ChiffrerAvecQpdf(const std::string& pdf, const char* motDePasseProprietaire);

}  // namespace orvane::bench
