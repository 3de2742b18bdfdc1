/*
 * Carries an exception across a formatter and rebuilds it on the other side. Writing first turns
 * any caught exception into a serialisable one, by copy or by substitution, then hands it to the
 * formatter as an IFSTout. Reading relies on the factories attached to the class's
 * meta-information: they build an empty exception inside a counted carrier object, the formatter
 * fills it through the carrier, and the reader takes it out. The classes must therefore be
 * declared before anything is read.
 */
#include "serialisation/metadata/exceptions_serialisables.h"

#include "foundation/base/objet_interfacable.h"
#include "serialisation/metadata/formateur.h"

#include <utility>

namespace orvane {

OV_TEXTE_RESSOURCE(SExceptionSansMetaInfo, "La classe %s ne déclare pas ses méta-informations");

// Joins the exception family to the TOBJECT tree; with no factory attached, this class is never
// built by name.
template <>
const TDescripteurClasse* DescripteurDe<Exception>() {
  static constexpr TDescripteurClasse descripteur{ClasseDe<Exception>(), "EXCEPTION", &DescripteurDe<TObject>, nullptr};
  return &descripteur;
}

EExceptionSerialisable::~EExceptionSerialisable() = default;

int32_t EExceptionSerialisable::QueryInterface(const TGUID& iid, void** objet) {
  // A null objet leaves nowhere to store the answer, so it is refused before the pointer is
  // cleared.
  if (!objet) return E_NOINTERFACE;
  *objet = nullptr;
  return GetInterface(iid, objet) ? S_OK : E_NOINTERFACE;
}

bool EExceptionSerialisable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IAvecMetaInfoClasse>(this, iid, objet);
}

void EExceptionSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  // The message comes first for every class whose override calls this one before writing its own
  // fields.
  formateur->EcrireChaine(Message());
}

void EExceptionSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation /*format*/) {
  SetMessage(formateur->LireChaine());
}

const TDescripteurClasseException& EExceptionSerialisable::DescripteurClasse() {
  // Spelled out by hand because OV_EXCEPTION_SERIALISABLE requires a parent derived from
  // EExceptionSerialisable, which Exception is not.
  static constexpr TDescripteurClasseException descripteur{
      {ClasseDe<EExceptionSerialisable>(), "EEXCEPTIONSERIALISABLE", &DescripteurDe<Exception>,
       &EExceptionSerialisable::DeclarerInstanciateurs},
      &detail::CreerExceptionSerialisable<EExceptionSerialisable>};
  return descripteur;
}

// Subclasses inherit this operation, so the class to build is taken from the meta-information's
// descriptor and not from EExceptionSerialisable. The static_cast holds only while that descriptor
// is a TDescripteurClasseException.
void EExceptionSerialisable::DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) {
  // Only exception descriptors name this operation.
  const auto* classe = static_cast<const TDescripteurClasseException*>(metaInfo->GetClasse());
  metaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurExceptionSerialisable>(classe));
  metaInfo->AjouterExtension(IInstanciateurExceptionSerialisable::IID,
                             Creer<TInstanciateurExceptionSerialisable>(classe));
}

IPtr<IMetaInfoClasse> EExceptionSerialisable::DeclarerMetaInfoClasse() {
  return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());
}

IPtr<IMetaInfoClasse> EExceptionSerialisable::GetMetaInfoClasse() {
  // A subclass without its own descriptor inherits its parent's, whose class differs from the
  // object's typeid; going on would present the object under the parent's wire name.
  if (!EstDeclaree()) throw Exception(SExceptionSansMetaInfo, {ClassName()});
  return ::orvane::DeclarerMetaInfoClasse(DescripteurClasseObjet());
}

EExceptionSerialisableAvecTitre::EExceptionSerialisableAvecTitre(const QString& message, const QString& titre)
    : EExceptionSerialisable(message), titre_(titre) {}

void EExceptionSerialisableAvecTitre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(titre_);
}

void EExceptionSerialisableAvecTitre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  // The inherited part must be read first, as it was written. Both fields are plain strings, so
  // reversing the two reads would silently put the message in the title and the title in the
  // message.
  EExceptionSerialisable::Deserialiser(formateur, format);
  titre_ = formateur->LireChaine();
}

EExceptionRendueSerialisable::EExceptionRendueSerialisable(const QString& message,
                                                           const QString& nomClasseExceptionOrigine)
    : EExceptionSerialisable(message), nomClasseExceptionOrigine_(nomClasseExceptionOrigine) {}

void EExceptionRendueSerialisable::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(nomClasseExceptionOrigine_);
}

void EExceptionRendueSerialisable::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  EExceptionSerialisable::Deserialiser(formateur, format);
  nomClasseExceptionOrigine_ = formateur->LireChaine();
}

namespace {

// The object that a formatter reads for an exception: reading fills the
// exception through its IFSTout; the reader then takes it out.
class TPorteurExceptionSerialisable : public TObjetInterfacable, public IFSTout, public IPorteurExceptionSerialisable {
 public:
  explicit TPorteurExceptionSerialisable(std::unique_ptr<EExceptionSerialisable> exception)
      : TObjetInterfacable(false), exception_(std::move(exception)) {}

  void Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    // Once the exception has been taken out, the carrier is empty and reading or writing through
    // it does nothing.
    if (exception_) exception_->Serialiser(formateur, format);
  }
  void Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) override {
    if (exception_) exception_->Deserialiser(formateur, format);
  }
  // Moving from the unique_ptr leaves it null, which is why a second call returns nullptr.
  std::unique_ptr<EExceptionSerialisable> ExtraireException() override { return std::move(exception_); }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IFSTout, IPorteurExceptionSerialisable>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::unique_ptr<EExceptionSerialisable> exception_;
};

}  // namespace

// The descriptor is also kept under its full type, because creer exists only in
// TDescripteurClasseException.
TInstanciateurExceptionSerialisable::TInstanciateurExceptionSerialisable(const TDescripteurClasseException* classe)
    : TCustomInstanciateur(classe), classeException_(classe) {}

TObject* TInstanciateurExceptionSerialisable::Instancier() {
  std::unique_ptr<EExceptionSerialisable> exception = InstancierException();
  // creer returns nullptr for an abstract class; no carrier is built around nothing.
  if (!exception) return nullptr;
  return Creer<TPorteurExceptionSerialisable>(std::move(exception));
}

std::unique_ptr<EExceptionSerialisable> TInstanciateurExceptionSerialisable::InstancierException() {
  return classeException_->creer();
}

bool TInstanciateurExceptionSerialisable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurExceptionSerialisable>(this, iid, objet) ||
         TCustomInstanciateur::GetInterface(iid, objet);
}

// The tests run from the most specific type to the least, since an EExceptionSerialisable is also
// an Exception. A serialisable exception whose own class is not declared fails the first test and
// falls to the second: it then crosses with its message and ClassName() only, and its other
// fields, such as a title, are dropped.
std::unique_ptr<EExceptionSerialisable> RendreExceptionSerialisable(const std::exception& e) {
  if (const auto* serialisable = dynamic_cast<const EExceptionSerialisable*>(&e);
      serialisable && serialisable->EstDeclaree())
    return serialisable->Cloner();
  if (const auto* exception = dynamic_cast<const Exception*>(&e))
    return std::make_unique<EExceptionRendueSerialisable>(exception->Message(),
                                                          QString::fromUtf8(exception->ClassName()));
  // For exceptions outside the Exception family, typeid on the reference gives the dynamic class,
  // so the name recorded is that of the object thrown and not std::exception.
  return std::make_unique<EExceptionRendueSerialisable>(QString::fromUtf8(e.what()), NomDeClasse(&typeid(e)));
}

void EcrireExceptionSerialisable(IFormatter* formateur, const std::exception& e, TypeClasseFormatSerialisation format) {
  // The local unique_ptr owns the copy and must outlive EcrireObjet: interface references do not
  // count on an exception and cannot keep it alive.
  const std::unique_ptr<EExceptionSerialisable> serialisable = RendreExceptionSerialisable(e);
  formateur->EcrireObjet(static_cast<IFSTout*>(serialisable.get()), format);
}

std::unique_ptr<EExceptionSerialisable> LireExceptionSerialisable(IFormatter* formateur,
                                                                  TypeClasseFormatSerialisation format) {
  const IPtr<IPorteurExceptionSerialisable> porteur =
      Interroger<IPorteurExceptionSerialisable>(formateur->LireObjet(format));
  // Moving the exception out separates its life from the carrier's, so it survives when porteur is
  // released. An object that is no carrier and a carrier already emptied both give nullptr here
  // and end in the same EInvalidCast.
  std::unique_ptr<EExceptionSerialisable> exception = porteur ? porteur->ExtraireException() : nullptr;
  if (!exception) throw EInvalidCast(STranstypageIncorrect);
  return exception;
}

// Covers the three classes defined here; any other subclass needs its own DeclarerMetaInfoClasse
// call at start-up.
void DeclarerMetaInfosExceptionsSerialisables() {
  EExceptionSerialisable::DeclarerMetaInfoClasse();
  EExceptionSerialisableAvecTitre::DeclarerMetaInfoClasse();
  EExceptionRendueSerialisable::DeclarerMetaInfoClasse();
}

}  // namespace orvane
