// TConteneurParametre: one value of one parameter during one call, on one
// side. A parameter's serialiser creates it (with storage of its own kind,
// holding the value in frame form, trame_appel.h), copies values between the
// frame and it, writes and reads it through a formatter, and frees it
// (LibererConteneur) at the end of the call. Records and arrays give their
// containers sub-containers, one per field or element and index; couplings
// between containers are recorded for serialisers that consult them.
//
// A container is a plain object, not counted, freed by its serialiser's
// LibererConteneur only; freeing it releases its own storage (a string, an
// interface reference, a byte array) but never an object it refers to.
// Not thread-safe: a call's containers belong to that call.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace orvane {

class TConteneurParametre {
 public:
  // The storage lies at adresseValeur, which the container (a subclass) owns.
  TConteneurParametre(const QString& nom, void* adresseValeur);
  TConteneurParametre(const TConteneurParametre&) = delete;
  TConteneurParametre& operator=(const TConteneurParametre&) = delete;
  // Frees the sub-containers still held (a serialiser releases them first).
  virtual ~TConteneurParametre();

  const QString& Nom() const { return nom_; }
  // The address of the value, in frame form.
  void* AdresseValeur() const { return adresseValeur_; }

  int32_t NombreSousConteneurs() const { return static_cast<int32_t>(sousConteneurs_.size()); }
  // Grows with empty entries; shrinking frees the entries dropped.
  void SetNombreSousConteneurs(int32_t nombre);
  // No bound check: 0 <= indice < NombreSousConteneurs.
  TConteneurParametre* SousConteneur(int32_t indice) const { return sousConteneurs_[static_cast<size_t>(indice)]; }
  // Takes ownership of the sub-container; the entry's previous one is not freed.
  void SetSousConteneur(int32_t indice, TConteneurParametre* conteneur) {
    sousConteneurs_[static_cast<size_t>(indice)] = conteneur;
  }

  int32_t NombreConteneursCouples() const { return static_cast<int32_t>(conteneursCouples_.size()); }
  TConteneurParametre* ConteneurCouple(int32_t indice) const { return conteneursCouples_[static_cast<size_t>(indice)]; }
  // Records a coupling with another container of the same call (not owned).
  void CouplerAvec(TConteneurParametre* conteneur) { conteneursCouples_.push_back(conteneur); }

 protected:
  // For subclasses whose storage moves (byte arrays sized after construction).
  void SetAdresseValeur(void* adresse) { adresseValeur_ = adresse; }

 private:
  QString nom_;
  void* adresseValeur_;
  std::vector<TConteneurParametre*> sousConteneurs_;
  std::vector<TConteneurParametre*> conteneursCouples_;
};

}  // namespace orvane
