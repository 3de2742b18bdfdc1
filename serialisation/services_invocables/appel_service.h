// The two sides of a call of an invocable service, driven by its
// description. The calling side (the generic proxy) writes the in-values of
// the caller's frame into a request body and reads the out-values of the
// reply body back into the frame; the receiving side reads the in-values
// into a zeroed frame, has the implementation's method called on it and
// writes the out-values into the reply body. The bodies carry no count, tag
// or header: a request is the in-values in ascending parameter order, a
// reply the out-values in descending order, so a result (parameter 0) comes
// last. Values go through a binary formatter (UTF-8) with the format class
// given (TFSTout by default) and the caller's serialisation context.
//
//   // calling side, with the transport of the communication subsystem
//   AppelerMethodeService(service, 3, trame, [&](int32_t n, const QByteArray& requete, int32_t options) {
//     return Envoyer(service->GetGuidService(), n, requete, options);   // the reply body
//   });
//   // receiving side, with the dispatcher of the generated interface
//   QByteArray reponse = ExecuterMethodeService(service, n, requete, options,
//       [&](int32_t n, uint8_t* trame) { Distribuer(implementation, n, trame); });
//
// Containers are released in descending parameter order, also when a step
// fails; the failure then goes on to the caller unchanged.
#pragma once

#include "serialisation/metadata/format_serialisation.h"
#include "serialisation/services_invocables/info_service.h"

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace orvane {

// Sends a request body for method numero with the security options, and
// answers the reply body (empty for a call that expects none). The body is
// handed over: held alone, with kPlaceAvantCorps free bytes before it and
// usually kPlaceApresCorps after it.
using TypeEchangeAppelService = std::function<QByteArray(int32_t numero, QByteArray requete, int32_t optionsSecurite)>;

// The free bytes kept before a request or reply body written here, where a
// transport puts its own headers without moving the body (a message's, an
// envelope's and a frame's).
inline constexpr qsizetype kPlaceAvantCorps = 64;
// The free bytes usually left after such a body, where a transport appends
// what goes after it without moving it (an envelope's identifiers and padding).
inline constexpr qsizetype kPlaceApresCorps = 64;

// Calls the implementation's method numero with the frame, through the
// generated interface. A result returned in register (ResultatDansRegistre)
// is stored in the frame's result slot (offset 0).
using TypeInvocationTrame = std::function<void(int32_t numero, uint8_t* trame)>;

// The security options that a call of the method carries: the service's OR the method's.
int32_t OptionsSecuriteAppel(IInfoServiceInvocable* service, const TInfoMethodeServiceInvocable* methode);

// Raises "Accès refusé, les options de sécurité de communication n'ont pas
// les valeurs attendues." when the options received differ from the call's
// on a bit outside bitsIgnores.
void VerifierOptionsSecurite(IInfoServiceInvocable* service, const TInfoMethodeServiceInvocable* methode,
                             int32_t optionsRecues, int32_t bitsIgnores = 0);

// The method of a number received or handed over: the three root methods
// and numbers outside the description refuse the call ("Appel refusé : le
// service %s n'a pas de méthode de numéro %d.").
TInfoMethodeServiceInvocable* MethodeAppelable(IInfoServiceInvocable* service, int32_t numero);

// The calling side of method numero on the caller's frame (its base, 24
// bytes before the interface pointer): the in-values are copied from the
// frame and written, the request handed to echange with the call's security
// options, the out-values read from the reply and copied into the frame
// (into what the caller's references point at). Nothing is freed: the values
// belong to the caller.
void AppelerMethodeService(IInfoServiceInvocable* service, int32_t numero, uint8_t* trame,
                           const TypeEchangeAppelService& echange, IInterface* contexte = nullptr,
                           TypeClasseFormatSerialisation format = nullptr);

// The receiving side of method numero: checks the security options (bits
// outside bitsIgnores), reads the request into a zeroed frame (by-reference
// parameters get their container's address, the others their value), calls
// invoquer, and answers the reply body (with kPlaceAvantCorps free bytes
// before it). Objects received for the call are
// freed at its end unless their parameter says NePasLibererLaValeur.
QByteArray ExecuterMethodeService(IInfoServiceInvocable* service, int32_t numero, const QByteArray& requete,
                                  int32_t optionsRecues, const TypeInvocationTrame& invoquer,
                                  IInterface* contexte = nullptr, TypeClasseFormatSerialisation format = nullptr,
                                  int32_t bitsIgnores = 0);

}  // namespace orvane
