// The exceptions of the document object model. The DOM layer of platform/
// reports a failure as a system call does (false or a nil node); the XML
// helpers and their callers turn it into EDOMException with a translated
// text through VerifierDom.
//
//   TNoeudDom e = VerifierDom(doc.createElement(nom));   // raises on a bad name
//   VerifierDom(e.setAttribute(u"nom"_qs, valeur));
#pragma once

#include "foundation/base/exceptions.h"
#include "platform/systeme/dom_xml.h"

namespace orvane {

// A DOM operation that failed: a refused name, a node placed where it
// cannot go, an XPath expression that does not compile...
OV_DECLARER_EXCEPTION(EDOMException, Exception);
// A text or file that is not a well-formed XML document, or whose DTD
// declares entities (which are never expanded).
OV_DECLARER_EXCEPTION(EDOMParseError, EDOMException);

// Raises the exception of the calling thread's last DOM failure.
[[noreturn]] void LeverErreurDom();

// The result when the operation succeeded; raises otherwise.
inline void VerifierDom(bool ok) {
  if (!ok) LeverErreurDom();
}
inline TNoeudDom VerifierDom(const TNoeudDom& noeud) {
  if (!noeud) LeverErreurDom();
  return noeud;
}

}  // namespace orvane
