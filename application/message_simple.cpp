/*
 * Passes simple messages to the service on top of a stack that is looked up in an extension
 * registry at each call. The free functions differ only in the kind and title they give; the stack
 * forwards to its last service. With no stack registered, or an empty one, the answer is
 * kResultatOui, so a confirmation counts as accepted although nobody was asked.
 */
#include "application/message_simple.h"

#include "serialisation/registry/dictionnaire_extensions.h"

#include <utility>

namespace orvane {

TPileGestionMessageSimple::TPileGestionMessageSimple(IGestionMessageSimple* initial) : TObjetInterfacable(true) {
  // A null service is never stored, here or in Empiler: MessageSimple calls through the last entry
  // without testing it.
  if (initial) FServices.emplace_back(initial);
}

bool TPileGestionMessageSimple::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IPileGestionMessageSimple>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
}

int32_t TPileGestionMessageSimple::MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type) {
  if (FServices.empty()) return kResultatOui;
  // The service stays alive for the call even when it is taken off meanwhile.
  const IPtr<IGestionMessageSimple> haut = FServices.back();
  return haut->MessageSimple(texte, titre, type);
}

void TPileGestionMessageSimple::Empiler(IGestionMessageSimple* service) {
  if (service) FServices.emplace_back(service);
}

IPtr<IGestionMessageSimple> TPileGestionMessageSimple::Depiler() {
  if (FServices.empty()) return nullptr;
  // The stack's reference is moved out before pop_back destroys the slot, so it passes to the
  // caller.
  IPtr<IGestionMessageSimple> haut = std::move(FServices.back());
  FServices.pop_back();
  return haut;
}

int32_t MessageSimple(const QString& texte, const QString& titre, TypeMessageSimple type,
                      TDictionnaireExtensions* dictionnaire) {
  TDictionnaireExtensions& d = dictionnaire ? *dictionnaire : TSingletonDictionnaireExtensions::GetDictionnaireExtensions();
  IPtr<IPileGestionMessageSimple> pile;
  if (!d.TryGetExtension(pile)) return kResultatOui;
  return pile->MessageSimple(texte, titre, type);
}

int32_t DemanderConfirmation(const QString& texte, const QString& titre, TDictionnaireExtensions* dictionnaire) {
  return MessageSimple(texte, titre, tmsConfirmation, dictionnaire);
}

int32_t AfficherInformation(const QString& texte, const QString& titre, TDictionnaireExtensions* dictionnaire) {
  return MessageSimple(texte, titre, tmsInformation, dictionnaire);
}

int32_t AfficherMessage(const QString& texte, TDictionnaireExtensions* dictionnaire) {
  return MessageSimple(texte, QString(), tmsMessage, dictionnaire);
}

}  // namespace orvane
