/*
 * Turns the bytes sent by the data server into a list of refused recipients.
 * ChargerAdressesIncorrectes deciphers them into a memory buffer, which LireAdressesIncorrectes
 * then walks entry by entry to its end.
 */
#include "mail/composition/adresses_incorrectes.h"

#include "serialisation/formatters/flux_binaire_securise.h"
#include "serialisation/formatters/formateur_binaire.h"

#include <QBuffer>

namespace orvane {

namespace {

// The room made at first; the array then doubles as it fills.
constexpr size_t kPlacesInitiales = 32;

}  // namespace

std::vector<TypeAdresseIncorrecte> LireAdressesIncorrectes(const QByteArray& contenu) {
  QBuffer tampon;
  tampon.setData(contenu);
  tampon.open(QIODevice::ReadOnly);
  const IPtr<IBinaryFormatter> formateur = Creer<TBinaryFormatter>(&tampon);
  std::vector<TypeAdresseIncorrecte> adresses;
  adresses.reserve(kPlacesInitiales);
  while (tampon.pos() < tampon.size()) {
    // The value is dropped, but the read moves the buffer past it; without it the address would be
    // read from the wrong place.
    formateur->LireInteger();
    TypeAdresseIncorrecte adresse;
    adresse.AdresseEMail = formateur->LireChaine();
    adresse.Message = formateur->LireChaine();
    adresses.push_back(std::move(adresse));
  }
  // Gives back the unused part of the room reserved for 32 entries.
  adresses.shrink_to_fit();
  return adresses;
}

std::vector<TypeAdresseIncorrecte> ChargerAdressesIncorrectes(const QByteArray& octets) {
  QBuffer flux;
  flux.setData(octets);
  flux.open(QIODevice::ReadOnly);
  const std::unique_ptr<QBuffer> clair = TFluxSecuriseDechiffrement::CreateChiffreurOrvane()->DechiffrerFlux(flux);
  return LireAdressesIncorrectes(clair->data());
}

}  // namespace orvane
