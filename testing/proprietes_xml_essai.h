// A property tree saved as XML text and read back, as the options files
// store it.
#pragma once

#include "serialisation/xml/proprietes.h"
#include "serialisation/xml/sauvegardeur_xml.h"
#include "serialisation/xml/utilitaires_xml.h"

#include <QString>

namespace orvane::test {

inline QString ProprietesEnXml(const TProprietes& props) {
  TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"Options"_qs);
  TSauvegardeurXML::EcrireXML(props, doc.documentElement());
  return TXMLUtils::DocumentEnChaine(doc, true);
}

inline void ProprietesDepuisXml(const QString& texte, TProprietes& props) {
  const TDocumentDom doc = TXMLUtils::DocumentDepuisChaine(texte);
  TSauvegardeurXML::LireXML(props, doc.documentElement());
}

}  // namespace orvane::test
