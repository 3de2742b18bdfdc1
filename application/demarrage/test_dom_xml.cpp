/*
 * Checks the XML library by building a document, serialising it and querying it, and turns a
 * failure at any point into one message carrying a step code. Executer drives the virtual steps in
 * order and keeps the current code in FCode. The inner exceptions serve to leave the sequence: the
 * final catch replaces their text, so FCode must be right before each throw.
 */
#include "application/demarrage/test_dom_xml.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SEchecConstructionDocument, "Construction du document XML impossible : %s");

[[noreturn]] void EchecConstruction() { throw Exception(SEchecConstructionDocument, {DerniereErreurDom().detail}); }

}  // namespace

TDocumentDom TTestDomXml::CreerDocument() {
  TDocumentDom document = TDocumentDom::Creer();
  if (!document.appendChild(document.createProcessingInstruction(u"xml"_qs, u"version=\"1.0\" encoding=\"UTF-8\""_qs)))
    EchecConstruction();
  // Nodes are created first and attached from the leaf up; one test then covers every creation and
  // attachment, and stops at the first that fails.
  const TNoeudDom texte = document.createTextNode(u"valeur"_qs);
  const TNoeudDom element = document.createElementNS(QString::fromUtf16(kEspaceDeNomsTestDom), u"element"_qs);
  const TNoeudDom racine = document.createElement(u"racine"_qs);
  if (!texte || !element || !racine || !element.appendChild(texte) || !racine.appendChild(element) ||
      !document.appendChild(racine))
    EchecConstruction();
  return document;
}

QByteArray TTestDomXml::Sauver(const TDocumentDom& document) { return document.xml().toUtf8(); }

bool TTestDomXml::DeclarerEspacesDeNoms(const TDocumentDom& document, const QString& declarations) {
  return document.setProperty(u"SelectionNamespaces"_qs, declarations);
}

bool TTestDomXml::Selectionner(const TDocumentDom& document, const QString& xpath, TNoeudDom& noeud) {
  return document.selectSingleNode(xpath, noeud);
}

TAttributsDom TTestDomXml::Attributs(const TNoeudDom& noeud) { return noeud.attributes(); }

void TTestDomXml::Executer() {
  FCode = 0;
  try {
    const TDocumentDom document = CreerDocument();
    const QByteArray octets = Sauver(document);
    if (octets.size() <= 5 || !octets.startsWith("<?xml")) {
      FCode = 1;
      throw Exception(SEnteteXmlManquant);
    }
    // The code is stored just before the throw, so a successful selection leaves FCode as it was.
    const auto selectionnerValeur = [&](const QString& xpath, int32_t code) {
      TNoeudDom noeud;
      if (!Selectionner(document, xpath, noeud) || !noeud || noeud.nodeValue() != u"valeur"_qs) {
        FCode = code;
        throw Exception(SErreurSelectionNoeud);
      }
    };
    // The prefix exists only for the queries: the document declares the same namespace without
    // one, and XPath matches on the URI.
    if (!DeclarerEspacesDeNoms(document, u"xmlns:truc='%1'"_qs.arg(QString::fromUtf16(kEspaceDeNomsTestDom)))) {
      FCode = 2;
      throw Exception(SErreurSelectionNoeud);
    }
    selectionnerValeur(u"//truc:element/text()"_qs, 2);
    // Here name() compares the name as written, without prefix, so this selection does not depend
    // on the declared namespaces.
    selectionnerValeur(u"//*[name()='element']/text()"_qs, 3);
    // Set ahead of the calls, so that an exception raised inside them is also reported as step 4.
    FCode = 4;
    TNoeudDom element;
    if (!Selectionner(document, u"//truc:element"_qs, element) || !element) throw Exception(SErreurSelectionNoeud);
    const TAttributsDom attributs = Attributs(element);
    if (!attributs) throw Exception(SErreurSelectionNoeud);
    // The result is not looked at; this call fails the test only by raising.
    attributs.item(0);
  } catch (...) {
    // Whatever went wrong, the user learns which step failed.
    throw Exception(SBibliothequeXmlIntrouvable, {QString::fromUtf16(kAdresseBibliothequeXml), FCode});
  }
}

}  // namespace orvane
