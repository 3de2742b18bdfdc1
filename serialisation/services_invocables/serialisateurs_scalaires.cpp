/*
 * Moves single parameter values between three places: a slot in frame form, a container that holds
 * one such slot, and a formatter's stream. A serialiser creates the container that fits its kind
 * of value, then copies, finalises, writes or reads through the container's address. The kinds
 * differ mainly in ownership: strings belong to their slot, interfaces are counted, objects are
 * freed only on request, and raw bytes own nothing. The serialisers can also write and read their
 * own description, base part first, so both sides must keep the same order of fields.
 */
#include "serialisation/services_invocables/serialisateurs_scalaires.h"

#include "serialisation/metadata/formateur.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/services_invocables/elements_trace.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvane {

// --- Containers ---

TConteneurParametreString::TConteneurParametreString(const QString& nom) : TConteneurParametre(nom, &valeur_) {}

// The slot holds a pointer to a heap QString, or null while no string was assigned; deleting null
// does nothing.
TConteneurParametreString::~TConteneurParametreString() { delete valeur_; }

TConteneurParametreObjet::TConteneurParametreObjet(const QString& nom) : TConteneurParametre(nom, &valeur_) {}

TConteneurParametreInterface::TConteneurParametreInterface(const QString& nom) : TConteneurParametre(nom, &valeur_) {}

TConteneurParametreInterface::~TConteneurParametreInterface() {
  // The field is emptied before the release, so that code run by the object's last release finds
  // nil here and cannot release the reference twice.
  if (IInterface* i = std::exchange(valeur_, nullptr)) i->_Release();
}

// The base is built before valeur_ exists, so it first gets a null address and the real one
// follows in the body. A taille of 0 still allocates one byte, which keeps data() a usable
// address. The vector must not be resized afterwards, or the base would keep a stale address.
TConteneurParametreRaw::TConteneurParametreRaw(const QString& nom, int32_t taille)
    : TConteneurParametre(nom, nullptr), valeur_(static_cast<size_t>(std::max(taille, 1)), 0) {
  SetAdresseValeur(valeur_.data());
}

// --- Strings ---

TSerialisateurParametreString::TSerialisateurParametreString(bool liberationAuto)
    : TSerialisateurParametre(liberationAuto) {}

TConteneurParametre* TSerialisateurParametreString::CreerConteneur(const QString& nom) {
  return new TConteneurParametreString(nom);
}

// The liberer flag has no effect: it decides whether objects are freed, and a string is assigned
// the same way in both cases.
void TSerialisateurParametreString::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  AffecterChaineTrame(destination, LireChaineTrame(source));
}

void TSerialisateurParametreString::FinaliserValeur(void* adresse, bool /*liberer*/) { LibererChaineTrame(adresse); }

void TSerialisateurParametreString::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                           TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  formateur->EcrireChaine(LireChaineTrame(conteneur->AdresseValeur()));
}

void TSerialisateurParametreString::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                         TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  AffecterChaineTrame(conteneur->AdresseValeur(), formateur->LireChaine());
}

// The size of the handle in the slot, whatever the length of the text.
int32_t TSerialisateurParametreString::Taille() { return 8; }

bool TSerialisateurParametreString::EstGere() { return true; }

// --- Objects ---

TSerialisateurParametreObject::TSerialisateurParametreObject(bool liberationAuto)
    : TSerialisateurParametre(liberationAuto) {}

TConteneurParametre* TSerialisateurParametreObject::CreerConteneur(const QString& nom) {
  return new TConteneurParametreObjet(nom);
}

// References are not counted, so after a copy both slots name the same object and only one of them
// may later be finalised with liberer. The new reference is stored before the old object is freed:
// a destructor that reaches the destination finds the new object, not the dying one. The early
// return keeps a copy of a slot onto itself from freeing the object it still holds.
void TSerialisateurParametreObject::CopierValeur(const void* source, void* destination, bool liberer) {
  auto* objet = LireValeurTrame<TObject*>(source);
  auto* ancien = LireValeurTrame<TObject*>(destination);
  if (objet == ancien) return;
  EcrireValeurTrame(destination, objet);
  if (liberer && ancien) ancien->Free();
}

// Nil is stored before Free runs, so the slot never shows an object that is being destroyed, and a
// second call does nothing.
void TSerialisateurParametreObject::FinaliserValeur(void* adresse, bool liberer) {
  auto* objet = LireValeurTrame<TObject*>(adresse);
  EcrireValeurTrame<TObject*>(adresse, nullptr);
  if (liberer && objet) objet->Free();
}

// In place, nil leaves no mark in the stream. The reader decides by its own slot whether there is
// content to read, so both sides must agree on nil or the stream gets out of step.
void TSerialisateurParametreObject::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                           TypeClasseFormatSerialisation format, bool enPlace) {
  auto* objet = LireValeurTrame<TObject*>(conteneur->AdresseValeur());
  if (!enPlace)
    formateur->EcrireInstance(objet, format);
  else if (objet)
    SerialiserAvecFormat(format, objet, formateur);
}

void TSerialisateurParametreObject::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                         TypeClasseFormatSerialisation format, bool enPlace) {
  if (!enPlace) {
    // Read as a counted object, then owned: an object whose class frees it on
    // its last release (a peer may name one) would otherwise be gone before
    // LireInstance returned it.
    IPtr<IInterface> lu = formateur->LireObjet(format);
    // A null result from LireObjet, or an object that is not a TObject, gives nil here, and nil is
    // then stored.
    auto* objet = dynamic_cast<TObject*>(lu.get());
    // This must come before lu is cleared: clearing it gives up the counted reference, which could
    // be the last, and the slot needs the object to survive that.
    if (auto* interfacable = dynamic_cast<TObjetInterfacable*>(objet))
      interfacable->SetLibererAuDernierRelachement(false);
    lu = nullptr;
    EcrireValeurTrame(conteneur->AdresseValeur(), objet);
  } else if (auto* objet = LireValeurTrame<TObject*>(conteneur->AdresseValeur())) {
    // The content goes into the object already in the slot; the reference itself does not change.
    DeserialiserAvecFormat(format, objet, formateur);
  }
}

int32_t TSerialisateurParametreObject::Taille() { return 8; }

// --- Interfaces ---

TSerialisateurParametreInterface::TSerialisateurParametreInterface(bool liberationAuto)
    : TSerialisateurParametre(liberationAuto) {}

// The GUID is the type that Lire demands of each object it reads, and that EstCompatible compares.
TSerialisateurParametreInterface::TSerialisateurParametreInterface(const TGUID& guidInterface)
    : TSerialisateurParametre(true), guidInterface_(guidInterface) {}

TConteneurParametre* TSerialisateurParametreInterface::CreerConteneur(const QString& nom) {
  return new TConteneurParametreInterface(nom);
}

// The count alone decides when the object goes, so liberer is ignored here and in FinaliserValeur.
void TSerialisateurParametreInterface::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  AffecterInterfaceTrame(destination, LireInterfaceTrame(source));
}

void TSerialisateurParametreInterface::FinaliserValeur(void* adresse, bool /*liberer*/) {
  AffecterInterfaceTrame(adresse, nullptr);
}

// Out of place, nil is handed to the formatter like a value, so the reader always finds something
// to read. In place, nil writes nothing, and Lire skips it under the same condition.
void TSerialisateurParametreInterface::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                              TypeClasseFormatSerialisation format, bool enPlace) {
  IInterface* valeur = LireInterfaceTrame(conteneur->AdresseValeur());
  if (!enPlace)
    formateur->EcrireObjet(valeur, format);
  else if (valeur)
    format->Serialiser(valeur, formateur);
}

void TSerialisateurParametreInterface::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                            TypeClasseFormatSerialisation format, bool enPlace) {
  if (enPlace) {
    if (IInterface* valeur = LireInterfaceTrame(conteneur->AdresseValeur())) format->Deserialiser(valeur, formateur);
    return;
  }
  // The object is read in full before its type is checked, so a refused object still leaves the
  // stream at the next value.
  IPtr<IInterface> objet = formateur->LireObjet(format);
  // The frame form is the object's IInterface*; the reference that the query
  // counted is the object's own count, shared with its container when aggregated.
  void* interface = nullptr;
  // The query serves only as a test. Its reference is given back at once, which cannot be the last
  // release because objet still holds its own; when the test fails, clearing objet lets the object
  // go.
  if (objet && objet->QueryInterface(guidInterface_, &interface) == S_OK && interface)
    objet->_Release();
  else
    objet = nullptr;
  AffecterInterfaceTrame(conteneur->AdresseValeur(), objet.get());
}

int32_t TSerialisateurParametreInterface::Taille() { return 8; }

bool TSerialisateurParametreInterface::EstGere() { return true; }

// The base check runs first. A serialiser that does not answer ISerialisateurParametreInterface
// gives a null autre and counts as incompatible, so the GUIDs are compared only between two
// interface serialisers.
bool TSerialisateurParametreInterface::EstCompatible(ISerialisateurParametre* serialisateur) {
  if (!TSerialisateurParametre::EstCompatible(serialisateur)) return false;
  const IPtr<ISerialisateurParametreInterface> autre = Interroger<ISerialisateurParametreInterface>(serialisateur);
  return autre && autre->GetGuidInterface() == guidInterface_;
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Serialiser(formateur, format);
  formateur->EcrireGUID(guidInterface_);
}

// Reads in the order that Serialiser writes, base part then GUID. Containers hold no GUID, so
// those made earlier remain usable.
void TSerialisateurParametreInterface::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Deserialiser(formateur, format);
  guidInterface_ = formateur->LireGUID();
}

void TSerialisateurParametreInterface::SerialiserPourTrace(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::SerialiserPourTrace(formateur, format);
  formateur->OuvrirElementEcriture(QStringLiteral("Guid"));
  formateur->EcrireGUID(guidInterface_);
  formateur->FermerElementEcriture();
}

// The class's own interface is tried first, then those of the base. An interface added to the
// class must be named here too, or queries will not find it.
bool TSerialisateurParametreInterface::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ISerialisateurParametreInterface>(this, iid, objet) ||
         TSerialisateurParametre::GetInterface(iid, objet);
}

// --- Raw bytes ---

TSerialisateurParametreRaw::TSerialisateurParametreRaw(bool liberationAuto) : TSerialisateurParametre(liberationAuto) {
  // A TailleUtile of 0 still gives a Taille of 1, so that a container has storage; nothing travels
  // until a real size is read.
  SetTailleUtile(0);
  alignement_ = 0;
}

// The alignment for -1 is the useful size, not the rounded one: (3, -1) gives TailleUtile 3,
// Taille 4 and Alignement 3.
TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t tailleUtile, int32_t alignement)
    : TSerialisateurParametre(true) {
  SetTailleUtile(tailleUtile);
  alignement_ = alignement == -1 ? tailleUtile : alignement;
}

// For example 3 gives 4, 5 gives 8 and 12 stays 12. Zero and negative sizes give 1, so the result
// is at least 1.
int32_t TSerialisateurParametreRaw::TailleDeTailleUtile(int32_t tailleUtile) {
  if (tailleUtile >= 8) return tailleUtile;
  if (tailleUtile <= 1) return 1;
  if (tailleUtile <= 2) return 2;
  if (tailleUtile <= 4) return 4;
  return 8;
}

// The one place that changes either size, which keeps taille_ derived from tailleUtile_. Assigning
// tailleUtile_ directly would break the storage size of new containers.
void TSerialisateurParametreRaw::SetTailleUtile(int32_t tailleUtile) {
  tailleUtile_ = tailleUtile;
  taille_ = TailleDeTailleUtile(tailleUtile);
}

// The container takes the Taille of this moment; one made before a Deserialiser that enlarges the
// value would be too short for Lire.
TConteneurParametre* TSerialisateurParametreRaw::CreerConteneur(const QString& nom) {
  return new TConteneurParametreRaw(nom, taille_);
}

// memmove allows the two ranges to overlap. The test above zero also keeps a negative size, which
// the constructor accepts, from becoming a huge size_t.
void TSerialisateurParametreRaw::CopierValeur(const void* source, void* destination, bool /*liberer*/) {
  if (tailleUtile_ > 0 && source != destination) std::memmove(destination, source, static_cast<size_t>(tailleUtile_));
}

void TSerialisateurParametreRaw::FinaliserValeur(void* adresse, bool /*liberer*/) {
  if (tailleUtile_ > 0) std::memset(adresse, 0, static_cast<size_t>(tailleUtile_));
}

void TSerialisateurParametreRaw::Ecrire(TConteneurParametre* conteneur, IFormatter* formateur,
                                        TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  formateur->EcrireBrut(conteneur->AdresseValeur(), std::max(tailleUtile_, 0));
}

// With TailleUtile 3 and Taille 4, three bytes come from the stream and the fourth is set to zero,
// so nothing of an earlier value remains in the padding. The container must therefore hold Taille
// bytes, as one from CreerConteneur does.
void TSerialisateurParametreRaw::Lire(TConteneurParametre* conteneur, IFormatter* formateur,
                                      TypeClasseFormatSerialisation /*format*/, bool /*enPlace*/) {
  auto* octets = static_cast<uint8_t*>(conteneur->AdresseValeur());
  const int32_t utile = std::max(tailleUtile_, 0);
  formateur->LireBrut(octets, utile);
  if (taille_ > utile) std::memset(octets + utile, 0, static_cast<size_t>(taille_ - utile));
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Serialiser(formateur, format);
  formateur->EcrireEntier(tailleUtile_);
  formateur->EcrireEntier(alignement_);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::Deserialiser(formateur, format);
  const int32_t tailleUtile = formateur->LireEntier();
  // Tested before SetTailleUtile, so a refused size leaves the sizes and the alignment as they
  // were.
  if (tailleUtile < 0) throw EReadError(SFluxErreurLecture);
  SetTailleUtile(tailleUtile);
  alignement_ = formateur->LireEntier();
}

// Unlike Serialiser, this form holds neither the base part nor the alignment.
void TSerialisateurParametreRaw::SerialiserGeneriqueV1(IFormatter* formateur,
                                                       TypeClasseFormatSerialisation /*format*/) {
  formateur->EcrireEntier(tailleUtile_);
}

void TSerialisateurParametreRaw::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation /*format*/) {
  const int32_t tailleUtile = formateur->LireEntier();
  if (tailleUtile < 0) throw EReadError(SFluxErreurLecture);
  SetTailleUtile(tailleUtile);
  // The alignment is not in the stream, so it comes from the rounded size: a TailleUtile of 3
  // gives 4 here, where the constructor with -1 gives 3.
  alignement_ = taille_;
}

// Taille is shown although Serialiser leaves it out, since it follows from TailleUtile.
void TSerialisateurParametreRaw::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TSerialisateurParametre::SerialiserPourTrace(formateur, format);
  EcrireElementEntier(formateur, "TailleUtile", tailleUtile_);
  EcrireElementEntier(formateur, "Taille", taille_);
  EcrireElementEntier(formateur, "Alignement", alignement_);
}

bool TSerialisateurParametreRaw::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSSerialisationGeneriqueV1>(this, iid, objet) ||
         TSerialisateurParametre::GetInterface(iid, objet);
}

// --- Floating-point numbers ---

TSerialisateurParametreFlottant::TSerialisateurParametreFlottant(bool liberationAuto)
    : TSerialisateurParametreRaw(liberationAuto) {}

// The bytes are copied, written and read as raw ones; only the answer of EstFlottant sets this
// class apart.
TSerialisateurParametreFlottant::TSerialisateurParametreFlottant(int32_t tailleUtile, int32_t alignement)
    : TSerialisateurParametreRaw(tailleUtile, alignement) {}

bool TSerialisateurParametreFlottant::EstFlottant() { return true; }

}  // namespace orvane
