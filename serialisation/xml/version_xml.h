// The XML form of versions, as options files and update descriptions hold
// them: an element "TypeVersion" with one child "Numero" per number.
//
//   <TypeVersion><Numero>10</Numero><Numero>4</Numero></TypeVersion>
//
//   TNoeudDom e = SerialiserVersionDansXml(TypeVersion{10, 4}, noeud);
//   TypeVersion v = DeserialiserVersionDepuisXml(noeud);
#pragma once

#include "foundation/values/versions.h"
#include "platform/systeme/dom_xml.h"

namespace orvane {

// Removes the node's first child element "TypeVersion", if any, then
// appends a new one holding a "Numero" element per number, in order, each
// with the number in decimal; returns it. The node is an element (or another
// node of a document that can hold elements); EDOMException is raised when
// it cannot hold the element.
TNoeudDom SerialiserVersionDansXml(const TypeVersion& version, const TNoeudDom& noeud);

// The version of the node's child element "TypeVersion": the empty version
// when there is none; otherwise the texts of "Numero/text()" below it, each
// read as an unsigned 32-bit decimal number. A text that is not one raises
// EConvertError "'%s' n'est pas une valeur entière correcte".
TypeVersion DeserialiserVersionDepuisXml(const TNoeudDom& noeud);

}  // namespace orvane
