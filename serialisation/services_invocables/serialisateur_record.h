// TSerialisateurParametreRecord: a record value serialised field by field.
// Each field is a parameter description (info_parametre.h) whose Nom is the
// field name, whose Offset is the field's position in the record and whose
// serialiser handles the field's value (fields may be records or arrays).
// The wire form of a record value is its fields' values one after the
// other, in field order; nothing precedes them.
//
// A builder gives the fields their real offsets and lets DetecterCompactage
// decide whether the record is packed; a record read from the peer gets its
// offsets again from the fields' sizes and alignments (CalculerChamps).
//
//   auto* r = Creer<TSerialisateurParametreRecord>();
//   r->SetTaille(8);
//   r->CreerInfoParametres(2);
//   r->GetChamp(0)->SetNom(u"Octet"_qs);   r->GetChamp(0)->SetSerialisateur(Creer<TSerialisateurParametreRaw>(1, -1));
//   r->GetChamp(1)->SetNom(u"Entier"_qs);  r->GetChamp(1)->SetOffset(4);  ...
//   r->DetecterCompactage();                // not packed
#pragma once

#include "serialisation/services_invocables/info_parametre.h"
#include "serialisation/services_invocables/serialisateur_parametre.h"
#include "serialisation/services_invocables/serialisateurs_scalaires.h"

#include <cstdint>

namespace orvane {

// The record's bytes (Taille, zero-filled) and one sub-container per field.
class TConteneurParametreRecord : public TConteneurParametreRaw {
 public:
  TConteneurParametreRecord(const QString& nom, int32_t taille) : TConteneurParametreRaw(nom, taille) {}
};

class TSerialisateurParametreRecord : public TSerialisateurParametre,
                                      public ISerialisateurAvecSousParametres,
                                      public IFSSerialisationGeneriqueV1 {
  OV_CLASSE_SERIALISABLE(TSerialisateurParametreRecord, TSerialisateurParametre, "TSERIALISATEURPARAMETRERECORD")
  explicit TSerialisateurParametreRecord(bool liberationAuto = true);

  void SetTaille(int32_t taille) { taille_ = taille; }
  // Fields follow each other without alignment padding.
  bool Compacte() const { return compacte_; }
  void SetCompacte(bool compacte) { compacte_ = compacte; }
  TypeListeInfoParametresServiceInvocable& InfoChamps() { return infoChamps_; }
  // No bound check.
  TInfoParametreServiceInvocable* GetChamp(int32_t indice) const { return infoChamps_[indice]; }
  int32_t CreerInfoParametres(int32_t nombre) { return infoChamps_.CreerInfoParametres(nombre); }

  // Lays the fields out: each at the position so far (rounded up to its
  // alignment unless packed), then Taille := the end (rounded up to the
  // record's alignment unless packed). A record beyond 32-bit sizes raises
  // ERangeError.
  void CalculerChamps();
  // Decides Compacte from the fields' offsets and Taille as a builder gave
  // them: packed when a field (or the end) lies where padding would have
  // been; not packed when it lies after the padding; the first field that
  // tells decides; undecided means not packed.
  void DetecterCompactage();

  // The record's bytes and one sub-container per field.
  TConteneurParametre* CreerConteneur(const QString& nom) override;
  // Each field's sub-container released without freeing, then the record's value.
  void LibererConteneur(TConteneurParametre* conteneur, bool liberer) override;
  // Field by field.
  void CopierValeur(const void* source, void* destination, bool liberer) override;
  void FinaliserValeur(void* adresse, bool liberer) override;
  // Each field copied into its sub-container, then each field written.
  void Ecrire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
              bool enPlace) override;
  // Each field read into its sub-container and copied into the record.
  void Lire(TConteneurParametre* conteneur, IFormatter* formateur, TypeClasseFormatSerialisation format,
            bool enPlace) override;
  int32_t Taille() override { return taille_; }
  // 1 when packed; else the largest field alignment (0 without fields).
  int32_t Alignement() override;
  // A field is managed.
  bool EstGere() override;

  const TypeListeInfoParametresServiceInvocable& GetSousParametres() override { return infoChamps_; }

  // TFSTout: Compacte, the field list with the format; reading lays the
  // fields out.
  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Version 1: Taille, the field list in the sub-parameter form (offsets
  // included); reading ignores Taille, is not packed and lays the fields out.
  void SerialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  void DeserialiserGeneriqueV1(IFormatter* formateur, TypeClasseFormatSerialisation format) override;
  // Then elements "Taille" and "InfoChamps" (the field list's trace form).
  void SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;

 private:
  int32_t taille_ = 0;
  bool compacte_ = false;
  TypeListeInfoParametresServiceInvocable infoChamps_;
};

}  // namespace orvane
