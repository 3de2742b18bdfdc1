// The recipient addresses that a data server found incorrect, each with the
// error it got. The server sends them as a secured binary stream whose
// clear content holds the entries one after the other: a 32-bit integer
// (not used), the address, the message, until the end of the content.
//
//   std::vector<TypeAdresseIncorrecte> adresses = ChargerAdressesIncorrectes(service->GetAdressesIncorrectes());
//
// The content is deciphered in memory: nothing of the server's data is
// written to disk. Lengths read are checked against what is left before
// anything is allocated.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace orvane {

struct TypeAdresseIncorrecte {
  QString AdresseEMail;
  QString Message;
};

// The entries of a clear content; an entry cut short raises the binary
// formatter's read error.
std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const QByteArray& contenu);

// The server's bytes deciphered with the program's own key, then read;
// raises the secured stream's errors.
std::vector<TypeAdresseIncorrecte> ChargerAdressesIncorrectes(const QByteArray& octets);

}  // namespace orvane
