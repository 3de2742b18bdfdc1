// The syntax check of the mail addresses the user types: one address, or a
// list separated by ";". An address is well formed when the whole text is a
// local part of dot-separated non-empty pieces, one "@", and a domain of at
// least two dot-separated non-empty pieces, no piece holding a blank, "@"
// or ".". A blank (CR and LF among them) is never part of a good address,
// so a checked address cannot carry a header line of its own.
//
//   TOutilsAdresseMail::EstCorrectementFormee(u"a.b@ecole.fr"_qs);               // true
//   TOutilsAdresseMail::SontCorrectementFormees(u"a@ecole.fr; b@ecole.fr"_qs);   // true
//
// Thread-safe.
#pragma once

#include <QString>

namespace orvane {

class TOutilsAdresseMail {
 public:
  TOutilsAdresseMail() = delete;
  // The untrimmed text matches.
  static bool EstCorrectementFormee(const QString& adresseMail);
  // Every piece between ";" (empty pieces kept), trimmed of every character
  // up to the blank at both ends, matches.
  static bool SontCorrectementFormees(const QString& adresseMail);
};

}  // namespace orvane
