// The fields of the delegation objects (delegation_authentification_as.contrat)
// that a formatter does not write by itself: the claims of a SAML set, the
// declared addresses of an EduConnect set and a delegation's parameter
// objects, each a count then its items (a count read is checked against the
// bytes left before anything is made room for), and the CAS and
// WS-Federation records, each the unformatted text of a document ("Cas",
// "WsFed") whose root holds the record; reading a text that is not XML
// raises EDOMParseError.
//
//   EcrireChampObjet(formateur, format, Claims);   // count, then Uri and Description of each
#pragma once

#include "delegation/delegation_authentification_as_interfaces.h"
#include "serialisation/metadata/format_serialisation.h"

#include <QList>
#include <QStringList>

namespace orvane {

class IFormatter;

using TypeClaims = QList<TypeClaim>;
using TypeUrlsServiceDeclarees = QStringList;
// Reading one that is no parameter object raises EIntfCastError, a nil one EReadError.
using TypeParametresASDelegation = QList<IPtr<IParametresASDelegation>>;

void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, const TypeClaims& claims);
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeClaims& claims);
void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, const TypeUrlsServiceDeclarees& urls);
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeUrlsServiceDeclarees& urls);
void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format,
                      const TypeParametresASDelegation& parametres);
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeParametresASDelegation& parametres);
void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, const TypeParamAuthCas& cas);
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeParamAuthCas& cas);
void EcrireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, const TypeParamAuthWsFed& wsFed);
void LireChampObjet(IFormatter* f, TypeClasseFormatSerialisation format, TypeParamAuthWsFed& wsFed);

}  // namespace orvane
