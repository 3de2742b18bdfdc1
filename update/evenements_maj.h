// The events of the local update service's journal: each entry of the
// journal carries one of these objects, written as the attributes of the
// entry's element (TFSSerialisationXml, "metainfo" naming the class in upper
// case) and read back by the journal view, which shows TexteEvenement.
//
//   TEvenementErrConnecWinHttp evenement(12029);
//   evenement.TexteEvenement();   // "Connexion internet impossible. Erreur http 12029."
//
// The classes, their fields (each holds the attribute of its name without
// the F, letter case aside), their attributes in the order in which they
// are written and read, and their wire names are declared in
// evenements_maj.contrat; the attribute texts are attributs_evenements.h's
// (uint32 "exitCode" reads any unreadable text as 0).
// DeclarerEvenementsSvcMaj declares the 53 classes to the catalogue, in the
// contract's order (after the update errors, DeclarerErreursSvcMaj), so that
// entries can be read back. Each object frees itself with its last
// reference. Main thread only.
#pragma once

#include "update/evenements_maj_contrat.h"
