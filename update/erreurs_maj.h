// The errors that the local update service answers when one of its requests
// fails for a reason it knows. They travel inside the EResultat of the failed
// call, written with the binary formatter, and are rebuilt here by their
// class name; each shows its own text, computed from its fields, whatever
// message the service put in the inherited part.
//
//   catch (const EResultat& e) {
//     e.Message();   // "La version 2024.1 n'est pas disponible."
//     if (IPtr<IErreurTypeMimeNonValide> m = Interroger<IErreurTypeMimeNonValide>(e.Resultat())) m->ContenuReponse();
//   }
//
// Serialised content: the inherited error (sub-results, message), then the
// own fields in declaration order (int32 and strings of the formatter). Each
// object frees itself with its last reference. The classes, their fields and
// their wire names are declared in erreurs_maj.contrat; DeclarerErreursSvcMaj
// declares the eight classes to the catalogue, in the contract's order, and
// is called at start-up, before DeclarerEvenementsSvcMaj.
#pragma once

#include "update/erreurs_maj_contrat.h"
