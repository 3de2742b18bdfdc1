// The delegation objects that a server sends the console: one delegation
// object per protocol (its possible login modes and spaces, whether it takes
// several parameter sets, its parameter sets) and the parameter objects
// inside it. Their serialised form is a wire format shared with the server:
// the fields in a fixed order, the records embedded as XML texts, counts
// checked against what is left before anything is made room for. The
// console only reads them, and builds empty parameter objects holding a
// service address to seed a parameter set still to be created.
//
//   TDelegationCASAS::DeclarerMetaInfoClasse();   // at start-up, in the wire order
//   IPtr<IDelegationAuthentificationAS> d = Interroger<IDelegationAuthentificationAS>(f->LireObjet(format));
//   for (const IPtr<IParametresASDelegation>& p : d->GetParametres()) ...
//
// Objects are never changed once read. Main thread only. The classes, their
// fields in the wire order and their wire names are declared in
// delegation_authentification_as.contrat; DeclarerClassesDelegationAS
// declares the eight concrete classes to the catalogue, in the wire order:
// CAS, EduConnect, WS-Federation, SAML 2, each delegation before its
// parameters.
#pragma once

#include "delegation/delegation_authentification_as_contrat.h"
