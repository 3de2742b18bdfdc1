/*
 * Gives named parameters their reading and writing through a formatter, and ties each parameter
 * class's meta-information to that of its data type. TCustomParametre handles the name and the
 * flag and hands the value to the virtual SerialiserValeur and DeserialiserValeur, which the
 * header's template forwards to the TMethodes companions. The links are two extension objects made
 * by LierTypeDonnee: a counted one from class to type and an uncounted one back.
 * DeclarerMetaInfosParametres sets the declarations going at start-up.
 */
#include "serialisation/typeinfo/parametres_nommes.h"

#include "serialisation/metadata/formateur.h"
#include "serialisation/metadata/liste_meta_info.h"

namespace orvane {

namespace {

// Element names of the trace form written by SerialiserPourTrace; the full form writes the same
// data without them.
const QString kNom = QStringLiteral("Nom");
const QString kLibererValeur = QStringLiteral("LibererValeur");
const QString kValeur = QStringLiteral("Valeur");

// The extension interfaces of arrays, declared by name only.
constexpr TGUID kIInstanciateurArray = TGUID::Parse("{B9AD983F-083C-4B52-9A4A-45B3A69D1595}");
constexpr TGUID kIAvecMetaInfoTypeElements = TGUID::Parse("{34FF173C-9476-45CB-9B80-4FC4BFC1BC8F}");
constexpr TGUID kIAvecClasseArray = TGUID::Parse("{E00FA0F8-A1A0-4D1A-BE95-3F803C92F015}");

// The back link of a data type to the parameter class that holds it. The
// class's meta-information is not counted; whoever frees it first clears the
// link (TAvecMetaInfoTypeDonnee below).
class TAvecClasseParametre : public TObjetInterfacable, public IAvecClasseParametre {
 public:
  explicit TAvecClasseParametre(IMetaInfoClasse* classe) : TObjetInterfacable(true), classe_(classe) {}
  ~TAvecClasseParametre() override { classe_ = nullptr; }

  // The caller gets a counted handle although the member is not counted. It is null once the link
  // has been cleared.
  IPtr<IMetaInfoClasse> GetMetaInfoClasseParametre() override { return IPtr<IMetaInfoClasse>(classe_); }
  void SetMetaInfoClasseParametre(IMetaInfoClasse* classe) override { classe_ = classe; }
  // Reached from LierTypeDonnee when the data type already has a back link, so a later class gets
  // its forward link but does not replace the first.
  void AjouterClasse(const TDescripteurClasse* /*classe*/) override {}

  // Whether the link names that class, without counting either.
  bool Designe(const IMetaInfoClasse* classe) const { return classe_ == classe; }

 protected:
  // The interface added here is tried first; the base is asked only when that gives no answer.
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAvecClasseParametre>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  IMetaInfoClasse* classe_;
};

// The link of a parameter class to its data type, attached to the class's
// meta-information (which it does not count: it is freed with it).
class TAvecMetaInfoTypeDonnee : public TObjetInterfacable, public IAvecMetaInfoTypeDonnee {
 public:
  // Only stores the two ends. The back link is set separately by LierTypeDonnee, which knows
  // whether the type already has one.
  TAvecMetaInfoTypeDonnee(IMetaInfo* typeDonnee, IMetaInfoClasse* porteur)
      : TObjetInterfacable(true), typeDonnee_(typeDonnee), porteur_(porteur) {}

  // The class's meta-information is being destroyed: the data type must not
  // keep naming it. Its handles are not touched (their object is going).
  ~TAvecMetaInfoTypeDonnee() override {
    // The type may be null, since SetMetaInfoTypeDonnee accepts any pointer; there is then no back
    // link to clear.
    if (!typeDonnee_) return;
    void* p = nullptr;
    if (typeDonnee_->QueryInterface(IAvecClasseParametre::IID, &p) != S_OK || !p) return;
    // QueryInterface has already counted the reference it hands out, so Attacher takes it over.
    // Building a counting handle from p instead would leave one reference too many and keep the
    // link object alive.
    const IPtr<IAvecClasseParametre> lien = IPtr<IAvecClasseParametre>::Attacher(static_cast<IAvecClasseParametre*>(p));
    // The back link is cleared only if it names this very class. If classes A and B share a type
    // whose link names A, destroying B must leave the link alone, while destroying A sets it to
    // null. The cast also leaves alone an IAvecClasseParametre implemented by some other class.
    if (auto* avecClasse = dynamic_cast<TAvecClasseParametre*>(lien.get()); avecClasse && avecClasse->Designe(porteur_))
      lien->SetMetaInfoClasseParametre(nullptr);
  }

  IPtr<IMetaInfo> GetMetaInfoTypeDonnee() override { return typeDonnee_; }
  void SetMetaInfoTypeDonnee(IMetaInfo* typeDonnee) override { typeDonnee_ = typeDonnee; }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAvecMetaInfoTypeDonnee>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  // Counted, so the type is still alive while the destructor body runs; the reference is released
  // after it.
  IPtr<IMetaInfo> typeDonnee_;
  // Compared as an address in Designe and not dereferenced, because the object it names is already
  // being destroyed when the destructor uses it.
  const IMetaInfoClasse* porteur_;  // the meta-information that carries this object, not counted
};

template <class P, class I>
void DeclarerParametre(const char* nomInterface) {
  P::DeclarerMetaInfoClasse();
  TSingletonMetaInfo::GetMetaInfo(I::IID, QString::fromLatin1(nomInterface));
}

}  // namespace

// ---- Companions

void TMethodesBooleen::Serialiser(bool valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  // The format argument is unnamed here and in the other companions: the value is written the same
  // way whatever the format.
  formateur->EcrireBooleen(valeur);
}
bool TMethodesBooleen::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireBooleen();
}
IPtr<IMetaInfo> TMethodesBooleen::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D5381AE6-CC50-4DE4-A078-91796D74706F}"),
                                         QStringLiteral("BOOLEAN"));
}

// Widening from unsigned 8 bits keeps the value positive: 255 is written as 255, not -1.
void TMethodesByte::Serialiser(uint8_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireEntier(valeur);
}
// Out-of-range input raises no error here: 256 reads as 0 and -1 as 255. The cast to unsigned
// comes before the mask so that it works on the plain bit pattern.
uint8_t TMethodesByte::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  // The low 8 bits of the 32-bit integer read, whatever it holds.
  return static_cast<uint8_t>(static_cast<uint32_t>(formateur->LireEntier()) & 0xFFu);
}
// The names are the same as those of TMethodesInteger, so the GUID is what tells the two
// declarations apart.
IPtr<IMetaInfo> TMethodesByte::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}"),
                                         QStringLiteral("INTEGER"), {QStringLiteral("LONGINT")});
}

void TMethodesBytes::Serialiser(const QByteArray& valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireOctets(valeur);
}
QByteArray TMethodesBytes::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireOctets();
}
IPtr<IMetaInfo> TMethodesBytes::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}"),
                                         QStringLiteral("TBYTES"), {QStringLiteral("TBYTEDYNARRAY")});
}

// Has its own unsigned calls because the upper half of the range, such as 4294967295, does not fit
// the signed 32-bit integer of EcrireEntier.
void TMethodesCardinal::Serialiser(uint32_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireEntierNonSigne(valeur);
}
uint32_t TMethodesCardinal::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireEntierNonSigne();
}
IPtr<IMetaInfo> TMethodesCardinal::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(
      TGUID::Parse("{D4B4E294-DF27-413D-9616-D75D69765B60}"), QStringLiteral("CARDINAL"),
      {QStringLiteral("LONGWORD"), QStringLiteral("LONGCARD"), QStringLiteral("UINT32")});
}

// The C++ type is double, as in TMethodesDouble, but the formatter calls differ. The two
// companions are therefore not interchangeable, even though the compiler would accept one value
// type for the other.
void TMethodesDateTime::Serialiser(double valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireDateHeure(valeur);
}
double TMethodesDateTime::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireDateHeure();
}
IPtr<IMetaInfo> TMethodesDateTime::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}"),
                                         QStringLiteral("TDateTime"));
}

void TMethodesDouble::Serialiser(double valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireDouble(valeur);
}
double TMethodesDouble::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireDouble();
}
IPtr<IMetaInfo> TMethodesDouble::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D7216D02-09B3-4B38-9C83-F7435A77B025}"),
                                         QStringLiteral("DOUBLE"), {QStringLiteral("REAL")});
}

void TMethodesInt64::Serialiser(int64_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireInt64(valeur);
}
int64_t TMethodesInt64::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireInt64();
}
IPtr<IMetaInfo> TMethodesInt64::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D15B85B0-D6DE-4430-BC7C-300B6B69116C}"),
                                         QStringLiteral("INT64"));
}

void TMethodesInteger::Serialiser(int32_t valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireEntier(valeur);
}
int32_t TMethodesInteger::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireEntier();
}
IPtr<IMetaInfo> TMethodesInteger::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}"),
                                         QStringLiteral("INTEGER"), {QStringLiteral("LONGINT")});
}

// The whole list goes to the formatter in one call, so an empty list takes the same path as a full
// one.
void TMethodesIntegerDynArray::Serialiser(const QList<int32_t>& valeur, IFormatter* formateur,
                                          TypeClasseFormatSerialisation) {
  formateur->EcrireTableauEntiers(valeur);
}
QList<int32_t> TMethodesIntegerDynArray::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireTableauEntiers();
}
IPtr<IMetaInfo> TMethodesIntegerDynArray::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}"),
                                         QStringLiteral("TINTEGERDYNARRAY"));
}

void TMethodesString::Serialiser(const QString& valeur, IFormatter* formateur, TypeClasseFormatSerialisation) {
  formateur->EcrireChaine(valeur);
}
QString TMethodesString::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation) {
  return formateur->LireChaine();
}
IPtr<IMetaInfo> TMethodesString::DeclarerMetaInfo() {
  return TSingletonMetaInfo::GetMetaInfo(TGUID::Parse("{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}"),
                                         QStringLiteral("STRING"));
}

// ---- TCustomParametre

TCustomParametre::TCustomParametre(bool liberationAuto) : TObjetSerialisable(liberationAuto) {}

// The source is read through its interface, so it need not be of the same class, but it must not
// be null. TParametreValeur::Assigner calls this before SetValeur, so the old value is cleared
// with the flag just copied from the source, not the former one.
void TCustomParametre::Assigner(ICustomParametre* source) {
  nom_ = source->GetNom();
  libererValeur_ = source->GetLibererValeur();
}

// The order is the format: base data, name, flag, value, with no element names written here to
// tell them apart. An integer parameter "Nombre" holding -5 with the flag unset gives
// EcrireChaine("Nombre"), EcrireBooleen(false), EcrireEntier(-5) after the base data.
void TCustomParametre::Serialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Serialiser(formateur, format);
  formateur->EcrireChaine(nom_);
  formateur->EcrireBooleen(libererValeur_);
  SerialiserValeur(formateur, format);
}

// Must read in exactly the order Serialiser writes; a field added to one has to be added at the
// same place in the other. If a read throws, the fields already read keep their new contents.
void TCustomParametre::Deserialiser(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  TObjetSerialisable::Deserialiser(formateur, format);
  nom_ = formateur->LireChaine();
  libererValeur_ = formateur->LireBooleen();
  DeserialiserValeur(formateur, format);
}

// Unlike Serialiser, leaves out the base class's data and wraps each part in a named element.
// Every opening needs its closing before the next one, otherwise the elements would nest instead
// of following one another.
void TCustomParametre::SerialiserPourTrace(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  formateur->OuvrirElementEcriture(kNom);
  formateur->EcrireChaine(nom_);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(kLibererValeur);
  formateur->EcrireBooleen(libererValeur_);
  formateur->FermerElementEcriture();
  formateur->OuvrirElementEcriture(kValeur);
  SerialiserValeur(formateur, format);
  formateur->FermerElementEcriture();
}

void TCustomParametre::SerialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  SerialiserValeur(formateur, format);
}

// The name and the flag are not part of this form, so the parameter keeps the ones it had before
// the read.
void TCustomParametre::DeserialiserElements(IFormatter* formateur, TypeClasseFormatSerialisation format) {
  DeserialiserValeur(formateur, format);
}

void TCustomParametre::LierTypeDonnee(IMetaInfoClasse* classe, IMetaInfo* typeDonnee) {
  // The test is on the class side, so a repeated declaration stops here and does not attach a
  // second extension.
  if (Interroger<IAvecMetaInfoTypeDonnee>(classe)) return;
  // Both stay referenced for the length of the call.
  const IPtr<IMetaInfoClasse> gardeClasse(classe);
  const IPtr<IMetaInfo> gardeType(typeDonnee);
  // The forward link is attached for every class that gets this far, whether or not its type
  // already has a back link. From here on the class holds the type through its extension.
  classe->AjouterExtension(IAvecMetaInfoTypeDonnee::IID, Creer<TAvecMetaInfoTypeDonnee>(typeDonnee, classe));
  if (const IPtr<IAvecClasseParametre> lien = Interroger<IAvecClasseParametre>(typeDonnee))
    lien->AjouterClasse(classe->GetClasse());
  else
    typeDonnee->AjouterExtension(IAvecClasseParametre::IID, Creer<TAvecClasseParametre>(classe));
}

// Last but one step of a lookup: TParametreValeur tries its typed interface first, then comes here
// for the interfaces common to all parameters, and TObjetSerialisable answers the rest.
bool TCustomParametre::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<ICustomParametre, IFSPourTrace, IFSElements>(this, iid, objet) ||
         TObjetSerialisable::GetInterface(iid, objet);
}

// The returned handles are dropped, as the calls are made for the declarations themselves.
void DeclarerMetaInfosParametres() {
  // These two come first because declaring the parameter classes below attaches extensions under
  // their IIDs.
  TSingletonMetaInfo::GetMetaInfo(IAvecMetaInfoTypeDonnee::IID, QStringLiteral("IAvecMetaInfoTypeDonnee"));
  TSingletonMetaInfo::GetMetaInfo(IAvecClasseParametre::IID, QStringLiteral("IAvecClasseParametre"));

  // The array interfaces have no C++ type here, hence the GUID constants in place of an IID
  // member.
  TSingletonMetaInfo::GetMetaInfo(kIInstanciateurArray, QStringLiteral("IInstanciateurArray"));
  TSingletonMetaInfo::GetMetaInfo(kIAvecMetaInfoTypeElements, QStringLiteral("IAvecMetaInfoTypeElements"));
  TSingletonMetaInfo::GetMetaInfo(kIAvecClasseArray, QStringLiteral("IAvecClasseArray"));

  // Class, interface and name must agree on each line. A new parameter class needs a line of its
  // own here to be declared at start-up and not just on first use.
  DeclarerParametre<TParametreBooleen, IParametreBooleen>("IParametreBooleen");
  DeclarerParametre<TParametreByte, IParametreByte>("IParametreByte");
  DeclarerParametre<TParametreBytes, IParametreBytes>("IParametreBytes");
  DeclarerParametre<TParametreCardinal, IParametreCardinal>("IParametreCardinal");
  DeclarerParametre<TParametreDateTime, IParametreDateTime>("IParametreDateTime");
  DeclarerParametre<TParametreDouble, IParametreDouble>("IParametreDouble");
  DeclarerParametre<TParametreInt64, IParametreInt64>("IParametreInt64");
  DeclarerParametre<TParametreInteger, IParametreInteger>("IParametreInteger");
  DeclarerParametre<TParametreIntegerDynArray, IParametreIntegerDynArray>("IParametreIntegerDynArray");
  DeclarerParametre<TParametreString, IParametreString>("IParametreString");
}

}  // namespace orvane
