/*
 * Handles a record by walking its field descriptions and handing each value to that field's own
 * serialiser. The field offsets and taille_ are shared by the whole class: containers are sized
 * from taille_, while copying, finalising, writing and reading address fields by offset. The
 * layout must therefore be settled, by a builder or by CalculerChamps, before a container is
 * created, and left alone while one is alive. Values pass through one sub-container per field on
 * their way to or from the formatter.
 */
#include "serialisation/services_invocables/serialisateur_record.h"

#include "foundation/base/exceptions.h"
#include "foundation/containers/textes_conteneurs.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/services_invocables/elements_trace.h"

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

// a rounded up to a multiple of b; a itself when b is not above 1 (a record
// without fields has alignment 0, an alignment read from a peer may be anything).
int64_t Arrondir(int64_t a, int64_t b) { return b <= 1 ? a : (a + b - 1) / b * b; }

}  // namespace

TSerialisateurParametreRecord::TSerialisateurParametreRecord(bool liberationAuto)
    : TSerialisateurParametre(liberationAuto) {}

bool TSerialisateurParametreRecord::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISerialisateurAvecSousParametres, IFSSerialisationGeneriqueV1>(this, iid, objet) ||
         TSerialisateurParametre::GetInterface(iid, objet);
}

// The test on compacte_ comes first, so the result depends on the current packing flag;
// CalculerChamps and DetecterCompactage both rely on this.
int32_t TSerialisateurParametreRecord::Alignement() {
  if (compacte_) return 1;
  int32_t alignement = 0;
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) alignement = std::max(alignement, infoChamps_[i]->Alignement());
  return alignement;
}

bool TSerialisateurParametreRecord::EstGere() {
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i)
    if (infoChamps_[i]->EstGere()) return true;
  return false;
}

// Example: a 1-byte field of alignment 1, then a 4-byte field of alignment 4. Unpacked, the
// offsets are 0 and 4 and the size is 8; packed, they are 0 and 1 and the size is 5. Changing the
// fields or compacte_ afterwards calls for a new run.
void TSerialisateurParametreRecord::CalculerChamps() {
  int64_t position = 0;
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    TInfoParametreServiceInvocable* champ = infoChamps_[i];
    const int64_t offset = compacte_ ? position : Arrondir(position, champ->Alignement());
    // Positions are kept in 64 bits, so adding a 32-bit size to a checked offset cannot wrap; the
    // check has to precede the narrowing cast.
    if (offset > std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
    champ->SetOffset(static_cast<int32_t>(offset));
    position = offset + champ->Taille();
  }
  // The end is padded too, so that records laid one after the other keep their fields aligned.
  const int64_t taille = compacte_ ? position : Arrondir(position, Alignement());
  if (taille > std::numeric_limits<int32_t>::max()) throw ERangeError(SErreurVerificationEtendue);
  taille_ = static_cast<int32_t>(taille);
}

void TSerialisateurParametreRecord::DetecterCompactage() {
  // Must be cleared before the tests: with the flag still set, Alignement() would return 1 and the
  // final test on the record's size could never decide anything.
  compacte_ = false;
  enum class Decision { Indecis, Compacte, NonCompacte } decision = Decision::Indecis;
  int64_t fin = 0;
  const auto tester = [&](int64_t position, int64_t alignement) {
    if (decision != Decision::Indecis) return;
    const int64_t arrondi = Arrondir(fin, alignement);
    // No padding would be needed here, so both layouts put the field at the same place and it
    // tells nothing.
    if (arrondi == fin) return;
    // Example: after a 1-byte field, fin is 1 and a field of alignment 4 rounds to 4. Offset 4
    // means not packed, offset 1 means packed, and another offset such as 2 leaves the question to
    // the next field.
    if (position == arrondi)
      decision = Decision::NonCompacte;
    else if (position == fin)
      decision = Decision::Compacte;
  };
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    const TInfoParametreServiceInvocable* champ = infoChamps_[i];
    tester(champ->Offset(), champ->Alignement());
    // Taken from the offset the builder gave, not from a running sum, so an unexpected gap before
    // one field does not distort the test of the next.
    fin = int64_t{champ->Offset()} + champ->Taille();
  }
  // The tail can decide when no field did: a 4-byte field at 0 and a 1-byte field at 4 end at 5,
  // so a size of 8 means not packed and 5 means packed.
  tester(taille_, Alignement());
  compacte_ = decision == Decision::Compacte;
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(const QString& nom) {
  auto* conteneur = new TConteneurParametreRecord(nom, taille_);
  conteneur->SetNombreSousConteneurs(infoChamps_.Nombre());
  try {
    for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) conteneur->SetSousConteneur(i, infoChamps_[i]->CreerConteneur());
  } catch (...) {
    // Releases the sub-containers already stored along with the record's own; LibererConteneur
    // passes over null slots, which lets it take a partly built container.
    LibererConteneur(conteneur, false);
    throw;
  }
  return conteneur;
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  if (!conteneur) return;
  for (int32_t i = 0; i < conteneur->NombreSousConteneurs() && i < infoChamps_.Nombre(); ++i) {
    TConteneurParametre* sous = conteneur->SousConteneur(i);
    // The slot is emptied before its sub-container is freed, so the record's container never keeps
    // a pointer to freed memory.
    conteneur->SetSousConteneur(i, nullptr);
    // False whatever the caller asked: a sub-container holds a copy of a field, and an object
    // reachable from both must not be freed twice. The caller's choice applies to the record's
    // value alone.
    if (sous) infoChamps_[i]->LibererConteneur(sous, false);
  }
  TSerialisateurParametre::LibererConteneur(conteneur, liberer);
}

// Goes through each field's serialiser rather than copying bytes, since a managed field needs its
// own way of copying. Padding bytes in the destination are left as they were.
void TSerialisateurParametreRecord::CopierValeur(const void* source, void* destination, bool liberer) {
  const auto* s = static_cast<const uint8_t*>(source);
  auto* d = static_cast<uint8_t*>(destination);
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    const TInfoParametreServiceInvocable* champ = infoChamps_[i];
    champ->CopierValeur(s + champ->Offset(), d + champ->Offset(), liberer);
  }
}

void TSerialisateurParametreRecord::FinaliserValeur(void* adresse, bool liberer) {
  auto* a = static_cast<uint8_t*>(adresse);
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    const TInfoParametreServiceInvocable* champ = infoChamps_[i];
    champ->FinaliserValeur(a + champ->Offset(), liberer);
  }
}

// The container must come from this serialiser's CreerConteneur with the same fields, because the
// sub-containers are used without a null test. All fields are copied before the first is written,
// so a failing copy leaves nothing of this record in the stream.
void TSerialisateurParametreRecord::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                           TypeClasseFormatSerialisation format, bool enPlace) {
  const auto* valeur = static_cast<const uint8_t*>(conteneur->AdresseValeur());
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    const TInfoParametreServiceInvocable* champ = infoChamps_[i];
    champ->CopierValeur(valeur + champ->Offset(), conteneur->SousConteneur(i)->AdresseValeur(), false);
  }
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i)
    infoChamps_[i]->EcrireValeur(conteneur->SousConteneur(i), formateur, format, enPlace);
}

void TSerialisateurParametreRecord::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                         TypeClasseFormatSerialisation format, bool enPlace) {
  auto* valeur = static_cast<uint8_t*>(conteneur->AdresseValeur());
  for (int32_t i = 0; i < infoChamps_.Nombre(); ++i) {
    const TInfoParametreServiceInvocable* champ = infoChamps_[i];
    TConteneurParametre* sous = conteneur->SousConteneur(i);
    champ->LireValeur(sous, formateur, format, enPlace);
    // Copied as soon as it is read: if a later field fails, the earlier ones have already been
    // replaced in the record.
    champ->CopierValeur(sous->AdresseValeur(), valeur + champ->Offset(), false);
  }
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Serialiser(formateur, format);
  // taille_ is not written here, as the reader works it out again from the fields.
  formateur->EcrireBooleen(compacte_);
  infoChamps_.Serialiser(formateur, format);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Deserialiser(formateur, format);
  compacte_ = formateur->LireBooleen();
  infoChamps_.Deserialiser(formateur, format);
  // Needs both the packing flag and the complete field list, hence its place last.
  CalculerChamps();
}

void TSerialisateurParametreRecord::SerialiserGeneriqueV1(IFormatter* formateur,
                                                          TypeClasseFormatSerialisation /*format*/) {
  formateur->EcrireEntier(taille_);
  infoChamps_.Serialiser(formateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
}

void TSerialisateurParametreRecord::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation /*format*/) {
  // Read only to move past it in the stream; CalculerChamps sets taille_ from the fields below.
  formateur->LireEntier();
  compacte_ = false;
  infoChamps_.Deserialiser(formateur, TFSSerialisationGeneriqueV1SousParametre::Classe());
  CalculerChamps();
}

void TSerialisateurParametreRecord::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::SerialiserPourTrace(formateur, format);
  EcrireElementEntier(formateur, "Taille", taille_);
  formateur->OuvrirElementEcriture(QStringLiteral("InfoChamps"));
  infoChamps_.SerialiserPourTrace(formateur, format);
  formateur->FermerElementEcriture();
}

}  // namespace orvane
