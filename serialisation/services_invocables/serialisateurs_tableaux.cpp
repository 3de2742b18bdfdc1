/*
 * Serialises arrays in three layouts: dynamic arrays as a pointer to a counted block, open arrays
 * as a pointer with a high bound, and static arrays as elements laid end to end. The shared base
 * describes the elements and their index as two sub-parameters and moves elements one at a time
 * through two scratch sub-containers. Each layout adds its own length handling and ownership
 * around that loop. Lengths read from a stream are checked against the data available before
 * storage is allocated. Dynamic blocks carry a 16-byte header before the first element, and the
 * helpers that allocate, share, hand over and free them all depend on it.
 */
#include "serialisation/services_invocables/serialisateurs_tableaux.h"

#include "foundation/base/exceptions.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/services_invocables/blocs_tableaux.h"
#include "serialisation/services_invocables/elements_trace.h"
#include "serialisation/services_invocables/serialisateur_record.h"
#include "serialisation/services_invocables/textes_services.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <QIODevice>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <utility>

namespace orvane {

namespace {

// The header of a dynamic array, just before its first element.
struct EnteteTableauDynamique {
  // Always written as 0; it fills the first four bytes so that the count of references sits at
  // offset 4 and the length at offset 8.
  int32_t reserve;
  // The number of slots that share the block. Zero or less marks a block that AjusterReference
  // leaves alone.
  int32_t references;
  // Counts elements, not bytes.
  int64_t nombre;
};
// AllouerTableau adds a literal 16 for the header while Entete steps back by sizeof, so the two
// must agree.
static_assert(sizeof(EnteteTableauDynamique) == 16);

// The fewest bytes that a value of the serialiser's kind takes in the binary
// form, by its exact class: raw bytes their useful size, a string or an
// array its 4-byte count, a static array and a record those of their parts;
// 0 for the others (an object or interface read in place may take none).
int64_t TailleMinimaleFil(ISerialisateurParametre* s) {
  if (!s) return 0;
  // The exact class matters: a derived serialiser may write a different form, and falling through
  // to 0 claims nothing about it.
  const std::type_info& type = typeid(*s);
  if (type == typeid(TSerialisateurParametreRaw) || type == typeid(TSerialisateurParametreFlottant))
    return std::max(static_cast<TSerialisateurParametreRaw*>(s)->TailleUtile(), 0);
  if (type == typeid(TSerialisateurParametreString) || type == typeid(TSerialisateurParametreTableauDynamique) ||
      type == typeid(TSerialisateurParametreTableauOuvert))
    return 4;
  // Capping at the largest int32_t keeps later products within 64 bits: even 2^31 elements of that
  // size stay below 2^62.
  constexpr int64_t kPlafond = std::numeric_limits<int32_t>::max();
  if (type == typeid(TSerialisateurParametreTableauTailleFixe)) {
    auto* fixe = static_cast<TSerialisateurParametreTableauTailleFixe*>(s);
    // The element's own minimum is found by recursion, so an array of 10 strings needs at least 10
    // * 4 = 40 bytes.
    const int64_t element = TailleMinimaleFil(fixe->SousParametreElements()->Serialisateur());
    return element == 0 ? 0 : std::min(int64_t{std::max(fixe->NombreElements(), 0)} * element, kPlafond);
  }
  if (type == typeid(TSerialisateurParametreRecord)) {
    auto* record = static_cast<TSerialisateurParametreRecord*>(s);
    int64_t total = 0;
    // The cap applies at each step, so the sum cannot overflow however many fields there are. A
    // 4-byte raw field and a string give 4 + 4 = 8.
    for (int32_t i = 0; i < record->InfoChamps().Nombre(); ++i)
      total = std::min(total + TailleMinimaleFil(record->GetChamp(i)->Serialisateur()), kPlafond);
    return total;
  }
  return 0;
}

// The pointer must be the non-null address of a first element whose block begins with the header;
// callers test for nil beforehand.
EnteteTableauDynamique* Entete(const void* tableau) {
  return reinterpret_cast<EnteteTableauDynamique*>(static_cast<uint8_t*>(const_cast<void*>(tableau)) -
                                                   sizeof(EnteteTableauDynamique));
}

}  // namespace

// --- Containers ---

TConteneurParametreTableauDynamique::TConteneurParametreTableauDynamique(const QString& nom)
    : TConteneurParametre(nom, &valeur_) {}

TConteneurParametreTableauOuvert::TConteneurParametreTableauOuvert(const QString& nom)
    : TConteneurParametre(nom, &valeur_) {}

// Swapping with a new vector gives storage that is entirely zero, so pointers inside the elements
// start as nil. Addresses obtained from an earlier call are no longer valid. For 0 bytes the
// result is null, which PossedeElements reports as not owned.
void* TConteneurParametreTableauOuvert::AllouerStockage(int64_t octets) {
  std::vector<uint8_t>(static_cast<size_t>(octets), 0).swap(stockage_);
  return stockage_.empty() ? nullptr : stockage_.data();
}

// The value may instead point at a caller's array after a CopierValeur into the container. Only a
// pointer to stockage_ itself makes the elements the container's own.
bool TConteneurParametreTableauOuvert::PossedeElements() const {
  return !stockage_.empty() && valeur_.PtrValeurs == stockage_.data();
}

// --- Base ---

TSerialisateurParametreTableau::TSerialisateurParametreTableau(bool liberationAuto)
    : TSerialisateurParametre(liberationAuto) {
  // The order is fixed: 0 is the element and 1 the index, and the sub-containers use the same
  // positions. The element gets no serialiser here; SetSerialisateurElements or Deserialiser
  // supplies it.
  sousParametres_.CreerInfoParametres(2);
  TInfoParametreServiceInvocable* elements = sousParametres_[0];
  elements->SetNom(QStringLiteral("Elements"));
  elements->SetPlusieursParametres(true);
  TInfoParametreServiceInvocable* indices = sousParametres_[1];
  indices->SetNom(QStringLiteral("Elements.@Indice"));
  indices->SetPlusieursParametres(true);
  // Four raw bytes match the int32_t that the element loops copy into the index container.
  indices->SetSerialisateur(Creer<TSerialisateurParametreRaw>(4, -1));
}

bool TSerialisateurParametreTableau::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISerialisateurAvecSousParametres, IFSSerialisationGeneriqueV1>(this, iid, objet) ||
         TSerialisateurParametre::GetInterface(iid, objet);
}

void TSerialisateurParametreTableau::SetSerialisateurElements(IPtr<ISerialisateurParametre> serialisateur) {
  SousParametreElements()->SetSerialisateur(std::move(serialisateur));
}

// Also the stride: element i begins at i * TailleElement(), so element 3 of an 8-byte type is at
// byte 24.
int32_t TSerialisateurParametreTableau::TailleElement() const { return SousParametreElements()->Taille(); }

// These hold one element and one index at a time; EcrireElements and LireElements need both to
// exist.
void TSerialisateurParametreTableau::CreerSousConteneurs(TConteneurParametre* conteneur) const {
  conteneur->SetNombreSousConteneurs(2);
  conteneur->SetSousConteneur(0, SousParametreElements()->CreerConteneur());
  conteneur->SetSousConteneur(1, SousParametreIndices()->CreerConteneur());
}

// Each sub-container is detached before its release, so the base class does not meet it again.
// They are released without freeing objects, because the element container only borrows the last
// reference that passed through it and the array still holds that object. The limit of 2 keeps the
// index within sousParametres_.
void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  if (!conteneur) return;
  for (int32_t i = std::min(conteneur->NombreSousConteneurs(), 2) - 1; i >= 0; --i) {
    TConteneurParametre* sous = conteneur->SousConteneur(i);
    conteneur->SetSousConteneur(i, nullptr);
    if (sous) sousParametres_[i]->LibererConteneur(sous, false);
  }
  conteneur->SetNombreSousConteneurs(0);
  TSerialisateurParametre::LibererConteneur(conteneur, liberer);
}

// Each element is copied into the scratch container and written from there, so the element's
// serialiser works on a container as it would for a lone parameter. The copies never free objects,
// since the references in the scratch slot also stand in the array. With nombre 0 the address is
// not used and may be null.
void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation format, bool enPlace,
                                                    uint8_t* adresse, int64_t nombre) const {
  const int64_t taille = TailleElement();
  const TInfoParametreServiceInvocable* elements = SousParametreElements();
  const TInfoParametreServiceInvocable* indices = SousParametreIndices();
  TConteneurParametre* element = conteneur->SousConteneur(0);
  TConteneurParametre* indice = conteneur->SousConteneur(1);
  // An estimate from the size in memory, not the exact size on the wire: 1000 elements of 4 bytes
  // ask for 4000.
  formateur->ReserverCapacite(taille * nombre);
  for (int64_t i = 0; i < nombre; ++i) {
    // The cast loses nothing: nombre is at most 2^31, for an open array with the highest bound, so
    // i stays within int32_t.
    const auto i32 = static_cast<int32_t>(i);
    indices->CopierValeur(&i32, indice->AdresseValeur(), false);
    elements->CopierValeur(adresse + i * taille, element->AdresseValeur(), false);
    elements->EcrireValeur(element, formateur, format, enPlace);
  }
}

// The reverse path: the element is read into the scratch container, then copied to its place in
// the array. The slots must already hold valid values, zero bytes included, because the copy
// replaces what is there.
void TSerialisateurParametreTableau::LireElements(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation format, bool enPlace, uint8_t* adresse,
                                                  int64_t nombre) const {
  const int64_t taille = TailleElement();
  const TInfoParametreServiceInvocable* elements = SousParametreElements();
  const TInfoParametreServiceInvocable* indices = SousParametreIndices();
  TConteneurParametre* element = conteneur->SousConteneur(0);
  TConteneurParametre* indice = conteneur->SousConteneur(1);
  for (int64_t i = 0; i < nombre; ++i) {
    const auto i32 = static_cast<int32_t>(i);
    indices->CopierValeur(&i32, indice->AdresseValeur(), false);
    // Reading in place fills an existing value, so the scratch container must first name the
    // array's own element; otherwise the content would go to the element of the previous turn.
    if (enPlace) elements->CopierValeur(adresse + i * taille, element->AdresseValeur(), false);
    elements->LireValeur(element, formateur, format, enPlace);
    elements->CopierValeur(element->AdresseValeur(), adresse + i * taille, false);
  }
}

// Derived classes such as the floating-point serialiser count as raw too; the result is null for
// other kinds.
const TSerialisateurParametreRaw* TSerialisateurParametreTableau::ElementsBruts() const {
  return dynamic_cast<const TSerialisateurParametreRaw*>(SousParametreElements()->Serialisateur());
}

void TSerialisateurParametreTableau::FinaliserElements(uint8_t* adresse, int64_t nombre, bool liberer) const {
  // An empty array may have a null address, which must not reach memset.
  if (nombre <= 0) return;
  const int64_t taille = TailleElement();
  // Raw elements that fill their stride are zeroed as one run.
  if (const TSerialisateurParametreRaw* brut = ElementsBruts(); brut && brut->TailleUtile() == taille) {
    std::memset(adresse, 0, static_cast<size_t>(nombre * taille));
    return;
  }
  const TInfoParametreServiceInvocable* elements = SousParametreElements();
  // Raw elements with padding come this way as well: with TailleUtile 3 and a stride of 4, the
  // fourth byte is not touched.
  for (int64_t i = 0; i < nombre; ++i) elements->FinaliserValeur(adresse + i * taille, liberer);
}

// Meant to run before the allocation, so that a false count fails while it has cost no memory.
// Both arrays that read their length call it first.
void TSerialisateurParametreTableau::VerifierNombreElementsLu(IFormatter* formateur, int64_t nombre) const {
  if (nombre < 0) throw EReadError(SFluxErreurLecture);
  if (const IPtr<IBinaryFormatter> binaire = Interroger<IBinaryFormatter>(formateur)) {
    // Every element takes at least one byte as far as this check goes, so
    // that elements read as nothing cannot make a count without bytes.
    const int64_t parElement = std::max<int64_t>(TailleMinimaleFil(SousParametreElements()->Serialisateur()), 1);
    // For 1000 strings the formatter is asked to check for 4000 remaining bytes.
    binaire->VerifierOctetsRestants(nombre * parElement);
    return;
  }
  // Other formats have no fixed size per element, so the array's size in memory is held to four
  // times that of the whole stream. With a stream of 100 bytes, 100 elements of 4 bytes pass (400)
  // and 101 are refused (404). Without a stream only an empty array passes.
  QIODevice* flux = formateur->GetFlux();
  const int64_t tailleFlux = flux ? flux->size() : 0;
  if (nombre * std::max<int64_t>(TailleElement(), 1) > 4 * tailleFlux) throw EReadError(SFluxErreurLecture);
}

// Only the element's description travels. The index is the same for each array and is set up by
// the constructor.
void TSerialisateurParametreTableau::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Serialiser(formateur, format);
  SerialiserAvecFormat(format, SousParametreElements(), formateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Deserialiser(formateur, format);
  DeserialiserAvecFormat(format, SousParametreElements(), formateur);
}

// Uses the version 1 format for the sub-parameter as well, whatever format the caller gave, and
// leaves out the base part.
void TSerialisateurParametreTableau::SerialiserGeneriqueV1(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation /*format*/) {
  SerialiserAvecFormat(TFSSerialisationGeneriqueV1SousParametre::Classe(), SousParametreElements(), formateur);
}

void TSerialisateurParametreTableau::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation /*format*/) {
  DeserialiserAvecFormat(TFSSerialisationGeneriqueV1SousParametre::Classe(), SousParametreElements(), formateur);
}

void TSerialisateurParametreTableau::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::SerialiserPourTrace(formateur, format);
  formateur->OuvrirElementEcriture(QStringLiteral("SousParametreElements"));
  SerialiserAvecFormat(format, SousParametreElements(), formateur);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(QStringLiteral("SousParametreIndices"));
  SerialiserAvecFormat(format, SousParametreIndices(), formateur);
  formateur->FermerElementEcriture();
}

// --- Dynamic arrays ---

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(bool liberationAuto)
    : TSerialisateurParametreTableau(liberationAuto) {}

// Returns the address of the first element, or nil for an empty array, with one reference that
// belongs to the caller. Three elements of 4 bytes take 16 + 12 + 2 = 30 bytes. calloc clears
// them, so strings, interfaces and nested arrays start as nil.
void* TSerialisateurParametreTableauDynamique::AllouerTableau(int64_t nombre) const {
  if (nombre <= 0) return nullptr;
  // Two zero bytes after the elements: a byte array may take the block as
  // its storage (blocs_tableaux.h).
  const int64_t taille = std::max<int64_t>(TailleElement(), 0);
  // Dividing the limit tests the size without computing a product that could overflow; 18 is the
  // header plus the two trailing bytes. An element size of 0 skips the division.
  if (taille > 0 && nombre > (std::numeric_limits<int64_t>::max() - 18) / taille)
    throw EOutOfMemory(SMemoireInsuffisanteTableau);
  void* bloc = std::calloc(static_cast<size_t>(taille * nombre + 16 + 2), 1);
  if (!bloc) throw EOutOfMemory(SMemoireInsuffisanteTableau);
  auto* entete = static_cast<EnteteTableauDynamique*>(bloc);
  entete->reserve = 0;
  entete->references = 1;
  entete->nombre = nombre;
  return entete + 1;
}

// Hands over the block without copying, and only when this slot is its sole holder; a shared,
// constant or nil array gives null and the slot keeps its value. The result is the start of the
// block, header included, and the caller must then free it or place it again.
void* PrendreBlocTableau(void* adresse) {
  void* tableau = LireValeurTrame<void*>(adresse);
  if (!tableau || Entete(tableau)->references != 1) return nullptr;
  EcrireValeurTrame<void*>(adresse, nullptr);
  return Entete(tableau);
}

// The block must begin with 16 bytes for the header, followed by the elements, and must come from
// the malloc family because AjusterReference ends with std::free. The slot is overwritten without
// releasing what it held.
void PoserBlocTableau(void* adresse, void* bloc, int64_t nombre) {
  auto* entete = ::new (bloc) EnteteTableauDynamique;
  entete->reserve = 0;
  entete->references = 1;
  entete->nombre = nombre;
  EcrireValeurTrame<void*>(adresse, entete + 1);
}

int32_t TSerialisateurParametreTableauDynamique::LongueurTableau(const void* tableau) {
  return tableau ? static_cast<int32_t>(Entete(tableau)->nombre) : 0;
}

void TSerialisateurParametreTableauDynamique::AjusterReference(void* tableau, bool liberer, int32_t variation) const {
  if (!tableau) return;
  EnteteTableauDynamique* entete = Entete(tableau);
  // A constant array is not counted: it is never freed.
  if (entete->references <= 0) return;
  // Computed in 64 bits so that adding to a full count cannot overflow; the store below then holds
  // it at the largest int32_t.
  const int64_t references = int64_t{entete->references} + variation;
  if (references >= 1) {
    entete->references = static_cast<int32_t>(std::min<int64_t>(references, std::numeric_limits<int32_t>::max()));
  } else if (references == 0) {
    // With the count at 0, a path that leads back to this block while its elements are finalised
    // returns at the test above instead of freeing it twice.
    entete->references = 0;
    // Raw elements hold nothing to release: the block goes as it is.
    if (!ElementsBruts()) FinaliserElements(static_cast<uint8_t*>(tableau), LongueurTableau(tableau), liberer);
    // The allocation began at the header, so the header's address, not that of the elements, goes
    // to free.
    std::free(entete);
  }
}

TConteneurParametre* TSerialisateurParametreTableauDynamique::CreerConteneur(const QString& nom) {
  auto* conteneur = new TConteneurParametreTableauDynamique(nom);
  CreerSousConteneurs(conteneur);
  return conteneur;
}

// Shares the block instead of copying elements. The new array is counted before the old one is
// released: copying a slot onto itself takes the count from 1 to 2 and back to 1, where the other
// order would free the block in between.
void TSerialisateurParametreTableauDynamique::CopierValeur(const void* source, void* destination, bool liberer) {
  void* tableau = LireValeurTrame<void*>(source);
  AjusterReference(tableau, false, +1);
  void* ancien = LireValeurTrame<void*>(destination);
  EcrireValeurTrame(destination, tableau);
  AjusterReference(ancien, liberer, -1);
}

// The slot is emptied first, so nothing can reach the array through it while the last release
// finalises the elements.
void TSerialisateurParametreTableauDynamique::FinaliserValeur(void* adresse, bool liberer) {
  void* tableau = LireValeurTrame<void*>(adresse);
  EcrireValeurTrame<void*>(adresse, nullptr);
  AjusterReference(tableau, liberer, -1);
}

void TSerialisateurParametreTableauDynamique::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                     TypeClasseFormatSerialisation format, bool enPlace) {
  auto* tableau = LireValeurTrame<uint8_t*>(conteneur->AdresseValeur());
  // Nil gives 0, so a nil array travels as a count of 0 and the loop never uses the null pointer.
  const int32_t nombre = LongueurTableau(tableau);
  formateur->EcrireEntier(nombre);
  EcrireElements(conteneur, formateur, format, enPlace, tableau, nombre);
}

void TSerialisateurParametreTableauDynamique::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                   TypeClasseFormatSerialisation format, bool enPlace) {
  // The former array loses this slot's reference before a new one is stored; other holders keep
  // it, and its objects are not freed.
  FinaliserValeur(conteneur->AdresseValeur(), false);
  const int32_t nombre = formateur->LireEntier();
  VerifierNombreElementsLu(formateur, nombre);
  auto* tableau = static_cast<uint8_t*>(AllouerTableau(nombre));
  // Stored before the elements are read, so that if reading fails, the container already holds the
  // partly filled array and it can be released from there.
  EcrireValeurTrame(conteneur->AdresseValeur(), tableau);
  LireElements(conteneur, formateur, format, enPlace, tableau, nombre);
}

int32_t TSerialisateurParametreTableauDynamique::Taille() { return 8; }

bool TSerialisateurParametreTableauDynamique::EstGere() { return true; }

// --- Open arrays ---

TSerialisateurParametreTableauOuvert::TSerialisateurParametreTableauOuvert(bool liberationAuto)
    : TSerialisateurParametreTableau(liberationAuto) {}

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneur(const QString& nom) {
  auto* conteneur = new TConteneurParametreTableauOuvert(nom);
  CreerSousConteneurs(conteneur);
  return conteneur;
}

// Expects a container from this class's CreerConteneur, as the cast is unchecked. Elements that
// belong to a caller's array are left untouched. The finalising comes before the base call, while
// the container and its storage still exist.
void TSerialisateurParametreTableauOuvert::LibererConteneur(TConteneurParametre* conteneur, bool liberer) {
  // The elements that the container read are its own: what they hold goes
  // with them even when objects are not to be freed.
  auto* ouvert = static_cast<TConteneurParametreTableauOuvert*>(conteneur);
  if (ouvert && !liberer && ouvert->PossedeElements()) {
    const auto valeur = LireValeurTrame<TypeTableauOuvert>(ouvert->AdresseValeur());
    FinaliserElements(static_cast<uint8_t*>(valeur.PtrValeurs), int64_t{valeur.TailleMoinsUn} + 1, false);
  }
  TSerialisateurParametreTableau::LibererConteneur(conteneur, liberer);
}

// Copies the pointer and the bound, never the elements, so both values then see the same array.
// The source's elements must therefore outlive the use of the copy.
void TSerialisateurParametreTableauOuvert::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  const auto valeur = LireValeurTrame<TypeTableauOuvert>(source);
  auto cible = LireValeurTrame<TypeTableauOuvert>(destination);
  cible.PtrValeurs = valeur.PtrValeurs;
  cible.TailleMoinsUn = valeur.TailleMoinsUn;
  EcrireValeurTrame(destination, cible);
}

// The slot normally points at elements that it does not own, so without liberer nothing happens.
// With it the elements are finalised where they are, and the pointer and bound stay.
void TSerialisateurParametreTableauOuvert::FinaliserValeur(void* adresse, bool liberer) {
  if (!liberer) return;
  const auto valeur = LireValeurTrame<TypeTableauOuvert>(adresse);
  if (valeur.PtrValeurs)
    FinaliserElements(static_cast<uint8_t*>(valeur.PtrValeurs), int64_t{valeur.TailleMoinsUn} + 1, true);
}

void TSerialisateurParametreTableauOuvert::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation format, bool enPlace) {
  const auto valeur = LireValeurTrame<TypeTableauOuvert>(conteneur->AdresseValeur());
  // The high bound travels, not the count: three elements write 2 and an empty array writes -1.
  formateur->EcrireEntier(valeur.TailleMoinsUn);
  EcrireElements(conteneur, formateur, format, enPlace, static_cast<uint8_t*>(valeur.PtrValeurs),
                 int64_t{valeur.TailleMoinsUn} + 1);
}

void TSerialisateurParametreTableauOuvert::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                TypeClasseFormatSerialisation format, bool enPlace) {
  auto* ouvert = static_cast<TConteneurParametreTableauOuvert*>(conteneur);
  const int32_t plusHaut = formateur->LireEntier();
  // Widened before adding 1, so the highest bound does not overflow. A bound of -1 gives 0
  // elements, and -2 gives -1, which the check refuses.
  const int64_t nombre = int64_t{plusHaut} + 1;
  VerifierNombreElementsLu(formateur, nombre);
  // Elements held from an earlier read go first; the new ones are the
  // container's value as soon as they exist, so that a failure frees them.
  if (ouvert->PossedeElements()) FinaliserValeur(ouvert->AdresseValeur(), false);
  TypeTableauOuvert valeur;
  // The storage comes back zeroed, so each slot is a valid empty value when LireElements copies
  // into it.
  valeur.PtrValeurs = ouvert->AllouerStockage(nombre * std::max(TailleElement(), 0));
  valeur.TailleMoinsUn = plusHaut;
  EcrireValeurTrame(ouvert->AdresseValeur(), valeur);
  LireElements(conteneur, formateur, format, enPlace, static_cast<uint8_t*>(valeur.PtrValeurs), nombre);
}

// The frame form is a pair, the pointer and the bound, which is also why it takes two registers.
int32_t TSerialisateurParametreTableauOuvert::Taille() { return 16; }

int32_t TSerialisateurParametreTableauOuvert::NombreRegistres() { return 2; }

// --- Static arrays ---

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(bool liberationAuto)
    : TSerialisateurParametreTableau(liberationAuto) {}

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(int32_t nombreElements)
    : TSerialisateurParametreTableau(true), nombreElements_(nombreElements) {}

// The storage size is fixed here from the count and the element size, so the element serialiser
// must be set before a container is made.
TConteneurParametre* TSerialisateurParametreTableauTailleFixe::CreerConteneur(const QString& nom) {
  auto* conteneur = new TConteneurParametreTableauTailleFixe(nom, Taille());
  CreerSousConteneurs(conteneur);
  return conteneur;
}

// Goes element by element so that each kind keeps its own rule: strings are assigned, interfaces
// counted, objects freed if liberer asks. Copying the block of bytes would duplicate references
// without counting them.
void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* source, void* destination, bool liberer) {
  const int64_t taille = TailleElement();
  const TInfoParametreServiceInvocable* elements = SousParametreElements();
  for (int64_t i = 0; i < nombreElements_; ++i)
    elements->CopierValeur(static_cast<const uint8_t*>(source) + i * taille,
                           static_cast<uint8_t*>(destination) + i * taille, liberer);
}

void TSerialisateurParametreTableauTailleFixe::FinaliserValeur(void* adresse, bool liberer) {
  FinaliserElements(static_cast<uint8_t*>(adresse), nombreElements_, liberer);
}

// No count is written: the reader takes it from its own nombreElements_, so both sides need the
// same description.
void TSerialisateurParametreTableauTailleFixe::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                      TypeClasseFormatSerialisation format, bool enPlace) {
  EcrireElements(conteneur, formateur, format, enPlace, static_cast<uint8_t*>(conteneur->AdresseValeur()),
                 nombreElements_);
}

// The elements land directly in the container's own bytes, so there is no allocation and no length
// to check.
void TSerialisateurParametreTableauTailleFixe::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                                    TypeClasseFormatSerialisation format, bool enPlace) {
  LireElements(conteneur, formateur, format, enPlace, static_cast<uint8_t*>(conteneur->AdresseValeur()),
               nombreElements_);
}

// The product is taken in 64 bits and then limited: 10 elements of 8 bytes give 80, a negative
// count gives 0, and 70000 elements of 40000 bytes stop at 2147483647.
int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
  const int64_t taille = int64_t{nombreElements_} * TailleElement();
  return static_cast<int32_t>(std::clamp<int64_t>(taille, 0, std::numeric_limits<int32_t>::max()));
}

// The array starts with its first element, so it needs the alignment of one element.
int32_t TSerialisateurParametreTableauTailleFixe::Alignement() { return SousParametreElements()->Alignement(); }

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::Serialiser(formateur, format);
  formateur->EcrireEntier(nombreElements_);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* formateur,
                                                            TypeClasseFormatSerialisation format) {
  // The element description must be read before the count is checked, because the check uses the
  // new element size.
  TSerialisateurParametreTableau::Deserialiser(formateur, format);
  const int32_t nombre = formateur->LireEntier();
  // Refuses what Taille would have to limit: 300000000 elements of 8 bytes make 2400000000, above
  // the largest int32_t. The old count stays when this fails.
  if (nombre < 0 || int64_t{nombre} * TailleElement() > std::numeric_limits<int32_t>::max())
    throw EReadError(SFluxErreurLecture);
  nombreElements_ = nombre;
}

void TSerialisateurParametreTableauTailleFixe::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                                       TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::DeserialiserGeneriqueV1(formateur, format);
  // Only the element description is read in this form, so no count is known; at 0 the value has
  // Taille 0 and Lire reads no elements.
  nombreElements_ = 0;
}

// The count comes after the base's elements, as it does in Serialiser.
void TSerialisateurParametreTableauTailleFixe::SerialiserPourTrace(IFormatter* formateur,
                                                                   TypeClasseFormatSerialisation format) {
  TSerialisateurParametreTableau::SerialiserPourTrace(formateur, format);
  EcrireElementEntier(formateur, "NombreElements", nombreElements_);
}

}  // namespace orvane
