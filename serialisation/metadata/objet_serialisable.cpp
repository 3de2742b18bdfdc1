/*
 * Gives serialisable objects an empty base for writing and reading, and links each class's
 * descriptor to the factories that build its instances. Declaring a class passes its descriptor to
 * the catalogue, and the factories attached to the resulting meta-information call the
 * descriptor's creation function. An object reaches the same meta-information through its virtual
 * descriptor.
 */
#include "serialisation/metadata/objet_serialisable.h"

namespace orvane {

OV_TEXTE_RESSOURCE(SClasseSansMetaInfo, "La classe %s ne déclare pas ses méta-informations");

TObjetSerialisable::TObjetSerialisable(bool liberationAuto) : TObjetInterfacable(liberationAuto) {}

const TDescripteurClasseSerialisable& TObjetSerialisable::DescripteurClasse() {
  static constexpr TDescripteurClasseSerialisable descripteur{
      {ClasseDe<TObjetSerialisable>(), "TOBJETSERIALISABLE", &DescripteurDe<TObjetInterfacable>,
       &TObjetSerialisable::DeclarerInstanciateurs},
      &detail::CreerObjetSerialisable<TObjetSerialisable>};
  return descripteur;
}

void TObjetSerialisable::Serialiser(IFormatter* /*formateur*/, TypeClasseFormatSerialisation /*format*/) {}

void TObjetSerialisable::Deserialiser(IFormatter* /*formateur*/, TypeClasseFormatSerialisation /*format*/) {}

// A class that defines its own static function of this name replaces this one, because its
// descriptor takes the address through the class's own name.
void TObjetSerialisable::DeclarerInstanciateurs(IMetaInfoClasse* metaInfo) {
  // Only serialisable descriptors name this operation.
  const auto* classe = static_cast<const TDescripteurClasseSerialisable*>(metaInfo->GetClasse());
  metaInfo->AjouterExtension(IInstanciateur::IID, Creer<TInstanciateurObjetSerialisable>(classe));
  metaInfo->AjouterExtension(IInstanciateurObjetSerialisable::IID, Creer<TInstanciateurObjetSerialisable>(classe));
}

IPtr<IMetaInfoClasse> TObjetSerialisable::DeclarerMetaInfoClasse() {
  return ::orvane::DeclarerMetaInfoClasse(DescripteurClasse());
}

IPtr<IMetaInfoClasse> TObjetSerialisable::GetMetaInfoClasse() {
  const TDescripteurClasseSerialisable& classe = DescripteurClasseObjet();
  // A subclass that declares no descriptor inherits its parent's. If TB derives from TA without
  // declaring one, the descriptor found is TA's while ClassType gives TB, so the call raises
  // before anything is registered.
  if (!classe.EstDeClasse(ClassType())) throw Exception(SClasseSansMetaInfo, {ClassName()});
  return ::orvane::DeclarerMetaInfoClasse(classe);
}

bool TObjetSerialisable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IFSTout, IAvecMetaInfoClasse>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TInstanciateurObjetSerialisable::TInstanciateurObjetSerialisable(const TDescripteurClasseSerialisable* classe)
    : TCustomInstanciateur(classe), classeSerialisable_(classe) {}

// The flag is passed to the class's constructor, which may ignore it: TResultat stays self-freeing
// even when given false. An abstract class gives nullptr here.
TObject* TInstanciateurObjetSerialisable::Instancier() { return classeSerialisable_->creer(false); }

TObjetSerialisable* TInstanciateurObjetSerialisable::CreerObjetSerialisable(bool liberationAuto) {
  return classeSerialisable_->creer(liberationAuto);
}

bool TInstanciateurObjetSerialisable::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IInstanciateurObjetSerialisable>(this, iid, objet) ||
         TCustomInstanciateur::GetInterface(iid, objet);
}

void DeclarerMetaInfosObjetsSerialisables() {
  TSingletonMetaInfo::GetMetaInfo(IInstanciateurObjetSerialisable::IID,
                                  QStringLiteral("IInstanciateurObjetSerialisable"));
  TSingletonMetaInfo::GetMetaInfo(IFSTout::IID, QStringLiteral("IFSTout"));
}

}  // namespace orvane
