/*
 * Holds one parameter of a method and the list that owns such parameters. A parameter finds its
 * value in a call frame from its offset and effective modes, and leaves copying, releasing,
 * reading and writing of values to its serialiser. The full form stores the declared modes without
 * an offset; the version-1 forms store the effective modes and an offset, which reading discards.
 * Reading therefore leaves the offset and effective modes unset until the owner lays its
 * parameters out. Counts read from a stream are checked before anything is created for them.
 */
#include "serialisation/services_invocables/info_parametre.h"

#include "foundation/base/exceptions.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formateur.h"
#include "serialisation/formatters/textes_formateurs.h"
#include "serialisation/formatters/valeurs_typees.h"
#include "serialisation/services_invocables/elements_trace.h"
#include "serialisation/services_invocables/textes_services.h"
#include "serialisation/services_invocables/trame_appel.h"

#include <QIODevice>

#include <algorithm>
#include <atomic>
#include <utility>

namespace orvane {

namespace {

// Shared by the whole process. Relaxed access is enough, since the limit is a lone number that
// guards no other data.
std::atomic<int32_t> g_nombreMaxParametres{TypeListeInfoParametresServiceInvocable::NombreMaxParametresParDefaut};

// The offset that the version-1 form writes: 8 less, 0 staying 0.
int32_t OffsetV1(int32_t offset) { return offset == 0 ? 0 : static_cast<int32_t>(int64_t{offset} - 8); }

// Writes one "Mode" element per mode present, in the fixed order below, so equal sets give the
// same trace. An empty set leaves an empty element.
void EcrireModes(IFormatter* formateur, const QString& nom, TypeModesParametre modes) {
  formateur->OuvrirElementEcriture(nom);
  for (const TypeModeParametre mode : {TypeModeParametre::mpEntrant, TypeModeParametre::mpSortant,
                                       TypeModeParametre::mpParReference, TypeModeParametre::mpRegles32En64}) {
    if (!modes.Contient(mode)) continue;
    formateur->OuvrirElementEcriture(QStringLiteral("Mode"));
    EcrireTypee(formateur->GetMethodesParametrees(), mode);
    formateur->FermerElementEcriture();
  }
  formateur->FermerElementEcriture();
}

}  // namespace

// Takes the smallest number of bytes that the announced items can occupy and refuses it when the
// stream holds less: 1000 items with 40 bytes left fail here, before any allocation. The count is
// 64 bits wide so that callers can multiply a 32-bit count without overflow.
void VerifierNombreLuService(IFormatter* formateur, int64_t nombre) {
  if (nombre < 0) throw EReadError(SFluxErreurLecture);
  QIODevice* flux = formateur->GetFlux();
  // A sequential device cannot tell how much is left, so a fixed maximum stands in for it, as it
  // does when there is no stream.
  const int64_t restants =
      !flux || flux->isSequential() ? TBinaryFormatter::LongueurMaxFluxSequentielParDefaut : flux->size() - flux->pos();
  if (nombre > restants) throw EReadError(SFluxErreurLecture);
}

// --- Parameter ---

TInfoParametreServiceInvocable::TInfoParametreServiceInvocable() : TObjetInterfacable(false) {}

bool TInfoParametreServiceInvocable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IFSSerialisationGeneriqueV1, IFSSerialisationGeneriqueV1SousParametre,
                            IFSPourTrace>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

void TInfoParametreServiceInvocable::SetSerialisateur(IPtr<ISerialisateurParametre> serialisateur) {
  // Replacing a serialiser demands that the new one accept the old one; setting the first one or
  // clearing it with null is free. The test precedes the assignment, so a refusal keeps the
  // previous serialiser.
  if (serialisateur_ && serialisateur && !serialisateur->EstCompatible(serialisateur_.get()))
    throw Exception(SSerialisateursIncompatibles);
  serialisateur_ = std::move(serialisateur);
}

// By reference, the slot holds a pointer and the value lies where it points; otherwise the value
// lies in the slot itself. Needs the offset and effective modes that the layout sets.
void* TInfoParametreServiceInvocable::AdresseValeur(uint8_t* trame) const {
  uint8_t* adresse = trame + offset_;
  if (AMode(TypeModeParametre::mpParReference)) return LireValeurTrame<void*>(adresse);
  return adresse;
}

// Fills the slot that AdresseValeur later follows, so it suits parameters passed by reference; for
// one passed by value it would overwrite the value.
void TInfoParametreServiceInvocable::StockerAdresse(uint8_t* trame, void* adresse) const {
  EcrireValeurTrame(trame + offset_, adresse);
}

bool TInfoParametreServiceInvocable::EstEntrantSortant() const {
  // An exact match: a parameter that is input, output and by reference as well does not count.
  return modes_ == TypeModesParametre{TypeModeParametre::mpEntrant, TypeModeParametre::mpSortant};
}

// This method and the ones below that hand over to the serialiser do not test for null, so the
// serialiser must be set first.
TConteneurParametre* TInfoParametreServiceInvocable::CreerConteneur() const {
  return serialisateur_->CreerConteneur(nom_);
}

// A request to release holds only while nePasLibererLaValeur_ is off. FinaliserValeur and
// LibererConteneur apply the same rule, so the flag wins over the caller in the three of them.
void TInfoParametreServiceInvocable::CopierValeur(const void* source, void* destination, bool liberer) const {
  serialisateur_->CopierValeur(source, destination, liberer && !nePasLibererLaValeur_);
}

void TInfoParametreServiceInvocable::FinaliserValeur(void* adresse, bool liberer) const {
  serialisateur_->FinaliserValeur(adresse, liberer && !nePasLibererLaValeur_);
}

void TInfoParametreServiceInvocable::LibererConteneur(TConteneurParametre* conteneur, bool liberer) const {
  serialisateur_->LibererConteneur(conteneur, liberer && !nePasLibererLaValeur_);
}

void TInfoParametreServiceInvocable::EcrireValeur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                  TypeClasseFormatSerialisation format, bool enPlace) const {
  serialisateur_->Ecrire(conteneur, formateur, format, enPlace);
}

void TInfoParametreServiceInvocable::LireValeur(TConteneurParametre* conteneur, IFormatter* formateur,
                                                TypeClasseFormatSerialisation format, bool enPlace) const {
  serialisateur_->Lire(conteneur, formateur, format, enPlace);
}

int32_t TInfoParametreServiceInvocable::Taille() const { return serialisateur_->Taille(); }

int32_t TInfoParametreServiceInvocable::Alignement() const { return serialisateur_->Alignement(); }

bool TInfoParametreServiceInvocable::EstGere() const { return serialisateur_->EstGere(); }

int32_t TInfoParametreServiceInvocable::NombreRegistres() const { return serialisateur_->NombreRegistres(); }

bool TInfoParametreServiceInvocable::EstFlottant() const {
  // By reference, the slot carries an address, so even a Double does not count as floating-point
  // for the register mask.
  return !AMode(TypeModeParametre::mpParReference) && serialisateur_->EstFlottant();
}

// Rounds up to whole slots of 8 bytes: 5 gives 8, 12 gives 16 and 0 stays 0. The sum is done in 64
// bits, so a size near the 32-bit limit does not overflow.
int64_t TInfoParametreServiceInvocable::TailleSurPile() const { return (int64_t{Taille()} + 7) / 8 * 8; }

void TInfoParametreServiceInvocable::LireSerialisateur(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  const IPtr<IInterface> objet = formateur->LireObjet(format);
  // A parameter read without a serialiser is refused at once, since the layout that follows the
  // list asks it for sizes.
  if (!objet) throw EReadError(SFluxErreurLecture);
  // Goes through the setter, so reading over a parameter that already has a serialiser also runs
  // the compatibility test.
  SetSerialisateur(As<ISerialisateurParametre>(objet));
}

void TInfoParametreServiceInvocable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->EcrireChaine(nom_);
  // The declared modes are written, not the effective ones: the reader derives the latter, and the
  // offset, from its own layout.
  formateur->EcrireByte(OctetDeModes(modesAPriori_));
  formateur->EcrireObjet(serialisateur_.get(), format);
  formateur->EcrireBooleen(nePasLibererLaValeur_);
  formateur->EcrireBooleen(plusieursParametres_);
}

void TInfoParametreServiceInvocable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  nom_ = formateur->LireChaine();
  modesAPriori_ = ModesDeOctet(formateur->LireByte());
  LireSerialisateur(formateur, format);
  nePasLibererLaValeur_ = formateur->LireBooleen();
  plusieursParametres_ = formateur->LireBooleen();
}

// Shared by the two version-1 forms, which differ in the offset that they pass in. Unlike the full
// form, it writes the effective modes, so the layout must have run before.
void TInfoParametreServiceInvocable::SerialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format,
                                                  int32_t offsetEcrit) {
  formateur->EcrireChaine(nom_);
  formateur->EcrireEntier(offsetEcrit);
  formateur->EcrireByte(OctetDeModes(modes_));
  formateur->EcrireObjet(serialisateur_.get(), format);
  formateur->EcrireBooleen(nePasLibererLaValeur_);
  formateur->EcrireBooleen(plusieursParametres_);
}

void TInfoParametreServiceInvocable::DeserialiserV1(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  nom_ = formateur->LireChaine();
  // The offset is read to keep the stream in step and dropped, as the layout computes it afresh.
  // The effective modes that the writer stored become the declared modes here.
  formateur->LireEntier();
  modesAPriori_ = ModesDeOctet(formateur->LireByte());
  LireSerialisateur(formateur, format);
  nePasLibererLaValeur_ = formateur->LireBooleen();
  plusieursParametres_ = formateur->LireBooleen();
}

void TInfoParametreServiceInvocable::SerialiserGeneriqueV1(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  // A parameter at offset 32 is written as 24 in this form, while SerialiserSousParametre writes
  // 32 unchanged.
  SerialiserV1(formateur, format, OffsetV1(offset_));
}

void TInfoParametreServiceInvocable::DeserialiserGeneriqueV1(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  DeserialiserV1(formateur, format);
}

void TInfoParametreServiceInvocable::SerialiserSousParametre(IFormatter* formateur,
                                                             TypeClasseFormatSerialisation format) {
  SerialiserV1(formateur, format, offset_);
}

void TInfoParametreServiceInvocable::DeserialiserSousParametre(IFormatter* formateur,
                                                               TypeClasseFormatSerialisation format) {
  DeserialiserV1(formateur, format);
}

void TInfoParametreServiceInvocable::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EcrireElementChaine(formateur, "Classe", ClassName());
  EcrireElementChaine(formateur, "Nom", nom_);
  EcrireElementEntier(formateur, "Offset", offset_);
  EcrireModes(formateur, QStringLiteral("ModesAPriori"), modesAPriori_);
  EcrireModes(formateur, QStringLiteral("Modes"), modes_);
  formateur->OuvrirElementEcriture(QStringLiteral("Serialisateur"));
  // The trace accepts a parameter that has no serialiser yet and leaves the element empty.
  if (serialisateur_) format->Serialiser(serialisateur_.get(), formateur);
  formateur->FermerElementEcriture();
  EcrireElementBooleen(formateur, "NePasLibererLaValeur", nePasLibererLaValeur_);
  EcrireElementBooleen(formateur, "PlusieursParametres", plusieursParametres_);
}

// --- List ---

void TypeListeInfoParametresServiceInvocable::SetNombreMaxParametres(int32_t nombre) {
  // Bounds the lists read from then on; CreerInfoParametres does not consult it.
  g_nombreMaxParametres.store(nombre, std::memory_order_relaxed);
}

int32_t TypeListeInfoParametresServiceInvocable::NombreMaxParametres() {
  return g_nombreMaxParametres.load(std::memory_order_relaxed);
}

int32_t TypeListeInfoParametresServiceInvocable::CreerInfoParametres(int32_t nombre) {
  const auto premier = static_cast<int32_t>(infoParametres_.size());
  // A negative count is taken as 0, because its conversion to size_t would ask for an enormous
  // reserve. With the room reserved, adding a new parameter cannot fail and lose it.
  infoParametres_.reserve(infoParametres_.size() + static_cast<size_t>(std::max(nombre, 0)));
  for (int32_t i = 0; i < nombre; ++i) infoParametres_.push_back(Creer<TInfoParametreServiceInvocable>());
  // With 2 parameters present, creating 3 returns 2 and leaves 5. With a count of 0 the index
  // returned is the current size, where no parameter exists yet.
  return premier;
}

void TypeListeInfoParametresServiceInvocable::Vider() {
  std::vector<TInfoParametreServiceInvocable*> parametres;
  // The list is emptied before the parameters are freed, so it does not hold dangling pointers
  // meanwhile. They need an explicit Free, as their last release does not destroy them.
  parametres.swap(infoParametres_);
  for (TInfoParametreServiceInvocable* p : parametres) p->Free();
}

void TypeListeInfoParametresServiceInvocable::Serialiser(IFormatter* formateur,
                                                         TypeClasseFormatSerialisation format) const {
  formateur->EcrireEntier(Nombre());
  for (TInfoParametreServiceInvocable* p : infoParametres_) SerialiserAvecFormat(format, p, formateur);
}

void TypeListeInfoParametresServiceInvocable::Deserialiser(IFormatter* formateur,
                                                           TypeClasseFormatSerialisation format) {
  const int32_t nombre = formateur->LireEntier();
  // Both checks come before Vider, so a refused count leaves the current parameters in place.
  VerifierNombreLuService(formateur, nombre);
  if (nombre > NombreMaxParametres()) throw EReadError(SFluxErreurLecture);
  Vider();
  // Parameters are created one at a time as their data arrives, so a stream that fails midway has
  // cost no more than what was read. Those already created stay in the list, which still owns
  // them.
  for (int32_t i = 0; i < nombre; ++i)
    DeserialiserAvecFormat(format, infoParametres_[static_cast<size_t>(CreerInfoParametres(1))], formateur);
}

void TypeListeInfoParametresServiceInvocable::SerialiserPourTrace(IFormatter* formateur,
                                                                  TypeClasseFormatSerialisation format) const {
  // No count is written here, unlike in Serialiser: the repeated "Parametre" elements show how
  // many there are.
  for (TInfoParametreServiceInvocable* p : infoParametres_) {
    formateur->OuvrirElementEcriture(QStringLiteral("Parametre"));
    SerialiserAvecFormat(format, p, formateur);
    formateur->FermerElementEcriture();
  }
}

}  // namespace orvane
