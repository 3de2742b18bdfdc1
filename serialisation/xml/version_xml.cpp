/*
 * Stores a version as a child element of a node and reads it back. Both directions find that
 * element by the same XPath, so writing replaces the one that reading would have found, and the
 * order of the numbers is carried by the order of the sibling elements.
 */
#include "serialisation/xml/version_xml.h"

#include "foundation/base/exceptions.h"
#include "serialisation/xml/exception_dom.h"
#include "serialisation/xml/entiers_texte.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SNumeroVersionIncorrect, "'%s' n'est pas une valeur entière correcte");
OV_TEXTE_RESSOURCE(SNoeudVersionSansDocument, "Le nœud XML de la version n'appartient à aucun document");

const QString kElementVersion = QStringLiteral("TypeVersion");
const QString kElementNumero = QStringLiteral("Numero");

}  // namespace

TNoeudDom SerialiserVersionDansXml(const TypeVersion& version, const TNoeudDom& noeud) {
  TNoeudDom ancien;
  VerifierDom(noeud.selectSingleNode(kElementVersion, ancien));
  if (ancien) VerifierDom(noeud.removeChild(ancien));
  const TDocumentDom document = noeud.ownerDocument();
  if (!document) throw EDOMException(SNoeudVersionSansDocument);
  const TNoeudDom element = VerifierDom(document.createElement(kElementVersion));
  for (const uint32_t n : version.Numeros) {
    const TNoeudDom numero = VerifierDom(element.appendChild(VerifierDom(document.createElement(kElementNumero))));
    VerifierDom(numero.appendChild(VerifierDom(document.createTextNode(QString::number(n)))));
  }
  return VerifierDom(noeud.appendChild(element));
}

TypeVersion DeserialiserVersionDepuisXml(const TNoeudDom& noeud) {
  TypeVersion version;
  TNoeudDom element;
  VerifierDom(noeud.selectSingleNode(kElementVersion, element));
  if (!element) return version;
  TListeNoeudsDom textes;
  // Selects the texts, not the elements, so an empty Numero adds no number: 10, an empty element,
  // then 4 reads as the version 10, 4.
  VerifierDom(element.selectNodes(kElementNumero + u"/text()"_qs, textes));
  for (const TNoeudDom& texte : textes) {
    const QString valeur = texte.nodeValue();
    int64_t n = 0;
    // Parsed in 64 bits so that the range test sees the true value: "4294967296" is refused
    // instead of wrapping to 0 in the cast below.
    if (!EssayerLireEntierTexte(valeur, 0, 0xFFFFFFFFll, n)) throw EConvertError(SNumeroVersionIncorrect, {valeur});
    version.Numeros.push_back(static_cast<uint32_t>(n));
  }
  return version;
}

}  // namespace orvane
