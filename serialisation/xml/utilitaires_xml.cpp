/*
 * Turns DOM trees into UTF-8 text and back, and reads or edits single values inside them. Saving
 * passes through DocumentEnChaine, which takes the DOM's text, lays it out if asked and then fixes
 * the declaration; the two SauverDocument overloads add the encoding and the destination. Typed
 * reads get a text from ValeurTexte or ValeurAttribut and parse it with the caller's default as
 * fallback, while typed writes turn their value into text and end in AjouterNoeudTexte.
 * VerifierDom turns a failed DOM call into an exception, so a method that raises midway leaves in
 * the tree the nodes it had already appended.
 */
#include "serialisation/xml/utilitaires_xml.h"

#include "foundation/text/encodage.h"
#include "foundation/text/flux_texte.h"
#include "foundation/base/erreurs_systeme.h"
#include "platform/systeme/fichiers_systeme.h"
#include "serialisation/xml/entiers_texte.h"

#include <cerrno>
#include <limits>

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SXsdBooleenIncorrect, "%s n'est pas une valeur correcte pour un type xsd:boolean.");
OV_TEXTE_RESSOURCE(SCreationFichierXmlImpossible, "Impossible de créer le fichier \"%s\". %s");
OV_TEXTE_RESSOURCE(SEcritureXmlImpossible, "Erreur d'écriture du flux");

// Only the data of the declaration: the target "xml" is passed apart to
// createProcessingInstruction, and the DOM adds the surrounding marks when it writes the text.
const QString kDeclarationUtf8 = u"version=\"1.0\" encoding=\"UTF-8\""_qs;

// The integer of the selected node's text, or defaut.
int64_t ValeurEntiere(const TNoeudDom& noeud, const QString& xpath, int64_t minimum, int64_t maximum, int64_t defaut) {
  // The default goes in first and the result of the parse is dropped, which relies on
  // EssayerLireEntierTexte leaving valeur alone when it refuses the text. With minimum 0 and
  // defaut 7, the text "-1" is refused and 7 comes back; a missing node reaches the parser as an
  // empty text and ends the same way.
  int64_t valeur = defaut;
  EssayerLireEntierTexte(TXMLUtils::ValeurTexte(noeud, xpath, QString()), minimum, maximum, valeur);
  return valeur;
}

bool TexteEnBooleen(const QString& texte, bool defaut) {
  // An absent node or attribute also arrives here as an empty text, so absent and empty both give
  // defaut. A word that is present but unknown, such as "oui", gives false even when defaut is
  // true.
  if (texte.isEmpty()) return defaut;
  return texte.compare(u"true"_qs, Qt::CaseInsensitive) == 0 || texte == u"1"_qs;
}

}  // namespace

// ---- Documents and text

TDocumentDom TXMLUtils::NouveauDocument() { return TDocumentDom::Creer(); }

TDocumentDom TXMLUtils::NouveauDocumentAvecRacine(const QString& racine) {
  TDocumentDom doc = NouveauDocument();
  // The declaration has to be appended before the root, since XML allows it only at the very
  // start. The inner VerifierDom checks the creation of the node, the outer one its insertion.
  VerifierDom(doc.appendChild(VerifierDom(doc.createProcessingInstruction(u"xml"_qs, kDeclarationUtf8))));
  VerifierDom(doc.appendChild(VerifierDom(doc.createElement(racine))));
  return doc;
}

QString TXMLUtils::DocumentEnChaine(const TDocumentDom& document, bool formater) {
  QString texte = document.xml();
  if (formater) texte = FormaterXML(texte);
  // Comes last so that it has the final word on the declaration, whatever the DOM or the layout
  // wrote. Both savers encode this text as UTF-8, so another encoding name left here would make
  // the file unreadable to a parser that believes it.
  ForcerDeclarationUTF8(texte);
  return texte;
}

void TXMLUtils::SauverDocument(const TDocumentDom& document, const QString& fichier, bool partage) {
  // The whole text is built and encoded before the disk is touched, so an exception from the DOM
  // or from the layout leaves the existing file alone.
  const QString texte = DocumentEnChaine(document, true);
  const QByteArray octets = TEncodage::UTF8()->GetPreamble() + TEncodage::UTF8()->GetBytes(texte);
  // A file replaced keeps its rights; a new one is readable by all, written by its owner.
  plateforme::TypeAttributsFichier attributs;
  // The rights are read before the replacement, while the old file is still there. The mask keeps
  // the nine permission bits and drops setuid, setgid, sticky and type bits: 0100640 becomes 0640.
  // Any failure to read the attributes, not just a missing file, gives 0644. The shared branch
  // does not use this mode.
  const uint32_t mode = plateforme::LireAttributs(fichier, true, attributs) ? attributs.mode & 0777 : uint32_t{0644};
  if (partage ? plateforme::RemplacerFichierPartage(fichier, octets)
              : plateforme::RemplacerFichier(fichier, octets, mode))
    return;
  // Copied at once, because building the exception's text may call functions that change errno.
  const int erreur = errno;
  // The bytes could not all be written and kept (the old file is whole), or the file could not be made.
  if (erreur == ENOSPC || erreur == EFBIG || erreur == EDQUOT || erreur == EIO)
    throw EWriteError(SCreationFichierXmlImpossible, {fichier, TexteSysteme(erreur)});
  throw EFCreateError(SCreationFichierXmlImpossible, {fichier, TexteSysteme(erreur)});
}

void TXMLUtils::SauverDocument(const TDocumentDom& document, QIODevice& stream, bool formater) {
  const QByteArray octets = TEncodage::UTF8()->GetBytes(DocumentEnChaine(document, formater));
  // QIODevice::write gives -1 on an error and may accept fewer bytes than asked; comparing with
  // the full size catches both. Bytes the stream did accept are not taken back.
  if (stream.write(octets) != octets.size()) throw EWriteError(SEcritureXmlImpossible);
}

// ---- Loading

TDocumentDom TXMLUtils::DocumentDepuisChaine(const QString& chaine) {
  TDocumentDom doc;
  // The loader fills doc and reports its outcome apart; VerifierDom raises on a failure, so no
  // half-read document reaches the caller. The two loaders below work the same way.
  VerifierDom(TDocumentDom::ChargerTexte(chaine, doc));
  return doc;
}

TDocumentDom TXMLUtils::DocumentDepuisOctets(const QByteArray& octets) {
  TDocumentDom doc;
  VerifierDom(TDocumentDom::ChargerOctets(octets, doc));
  return doc;
}

TDocumentDom TXMLUtils::ChargerDocument(const QString& fichier) {
  TDocumentDom doc;
  VerifierDom(TDocumentDom::ChargerFichier(fichier, doc));
  return doc;
}

// ---- Reading

QString TXMLUtils::ValeurTexte(const TNoeudDom& noeud, const QString& xPath, const QString& defaut) {
  // Tested before the selection, because SelectionnerNoeud raises on a nil node whereas a read
  // must fall back to defaut.
  if (!noeud) return defaut;
  const TNoeudDom cible = xPath.isEmpty() ? noeud : SelectionnerNoeud(noeud, xPath);
  if (!cible) return defaut;
  // The value is returned even when it is empty: an attribute selected by "@nom" that exists
  // without content gives an empty text, not defaut.
  if (cible.nodeType() != TTypeNoeudDom::Element) return cible.nodeValue();
  // Looks at direct children only and stops at the first text: <a>x<b/>y</a> gives "x", and
  // <a><b>x</b></a> gives defaut, since the "x" belongs to b.
  for (TNoeudDom fils = cible.firstChild(); fils; fils = fils.nextSibling()) {
    if (fils.nodeType() == TTypeNoeudDom::Texte) return fils.nodeValue();
  }
  return defaut;
}

bool TXMLUtils::ValeurBool(const TNoeudDom& noeud, const QString& xPath, bool defaut) {
  return TexteEnBooleen(ValeurTexte(noeud, xPath, QString()), defaut);
}

int32_t TXMLUtils::ValeurInt(const TNoeudDom& noeud, const QString& xPath, int32_t defaut) {
  // The cast loses nothing: the value is either within the int32_t bounds just passed or defaut
  // itself. The text "2147483648" is one too large and gives defaut.
  return static_cast<int32_t>(
      ValeurEntiere(noeud, xPath, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), defaut));
}

uint32_t TXMLUtils::ValeurCardinal(const TNoeudDom& noeud, const QString& xPath, uint32_t defaut) {
  // Every uint32_t fits in the int64_t used in between, so a defaut as high as 4294967295 comes
  // back unchanged.
  return static_cast<uint32_t>(ValeurEntiere(noeud, xPath, 0, std::numeric_limits<uint32_t>::max(), defaut));
}

int64_t TXMLUtils::ValeurInt64(const TNoeudDom& noeud, const QString& xPath, int64_t defaut) {
  return ValeurEntiere(noeud, xPath, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), defaut);
}

int32_t TXMLUtils::ValeurTexteInt(const TNoeudDom& noeud, int32_t defaut) {
  return ValeurInt(noeud, QString(), defaut);
}

uint32_t TXMLUtils::ValeurTexteCardinal(const TNoeudDom& noeud, uint32_t defaut) {
  return ValeurCardinal(noeud, QString(), defaut);
}

QString TXMLUtils::ValeurAttribut(const TNoeudDom& noeud, const QString& attributName) {
  // A nil node and a kind of node without attributes both show up as the nil map tested next. The
  // empty result does not tell a missing attribute from an empty one.
  const TAttributsDom attributs = noeud.attributes();
  if (!attributs) return QString();
  const TNoeudDom attribut = attributs.getNamedItem(attributName);
  return attribut ? attribut.nodeValue() : QString();
}

bool TXMLUtils::ValeurAttributBool(const TNoeudDom& noeud, const QString& attributName, bool defaut) {
  return TexteEnBooleen(ValeurAttribut(noeud, attributName), defaut);
}

int32_t TXMLUtils::ValeurAttributInt(const TNoeudDom& noeud, const QString& attributName, int32_t defaut) {
  // Same scheme as ValeurEntiere, with the text taken from an attribute: defaut stays in valeur
  // unless a number in range replaces it.
  int64_t valeur = defaut;
  EssayerLireEntierTexte(ValeurAttribut(noeud, attributName), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), valeur);
  return static_cast<int32_t>(valeur);
}

// ---- Writing

TNoeudDom TXMLUtils::AjouterNoeudFils(const TNoeudDom& noeudPere, const TNoeudDom& noeudFils) {
  return VerifierDom(noeudPere.appendChild(noeudFils));
}

TNoeudDom TXMLUtils::AjouterNoeudFils(const TNoeudDom& noeudPere, const QString& nomFils) {
  // documentDuNoeud rather than ownerDocument, because the parent may be the document itself, and
  // in the DOM a document has no owner document.
  return AjouterNoeudFils(noeudPere, VerifierDom(noeudPere.documentDuNoeud().createElement(nomFils)));
}

TNoeudDom TXMLUtils::AjouterNoeudFilsNS(const TNoeudDom& noeudPere, const QString& namespaceParam,
                                        const QString& nomFils) {
  return AjouterNoeudFils(noeudPere, VerifierDom(noeudPere.documentDuNoeud().createElementNS(namespaceParam, nomFils)));
}

TNoeudDom TXMLUtils::AjouterNoeudTexte(const TNoeudDom& noeudPere, const QString& nomFils, const QString& valeur) {
  // The element is already in the tree when its text is set, so if AffecterTexte raises, an
  // element without text remains under noeudPere.
  const TNoeudDom element = AjouterNoeudFils(noeudPere, nomFils);
  if (!valeur.isEmpty()) AffecterTexte(element, valeur);
  return element;
}

TNoeudDom TXMLUtils::AjouterNoeudCard(const TNoeudDom& noeudPere, const QString& nomFils, uint32_t valeur) {
  // QString::number writes plain decimal digits without group separators, whatever the locale,
  // which is the form the typed reads parse.
  return AjouterNoeudTexte(noeudPere, nomFils, QString::number(valeur));
}

TNoeudDom TXMLUtils::AjouterNoeudInt(const TNoeudDom& noeudPere, const QString& nomFils, int32_t valeur) {
  return AjouterNoeudTexte(noeudPere, nomFils, QString::number(valeur));
}

TNoeudDom TXMLUtils::AjouterNoeudInt64(const TNoeudDom& noeudPere, const QString& nomFils, int64_t valeur) {
  return AjouterNoeudTexte(noeudPere, nomFils, QString::number(valeur));
}

TNoeudDom TXMLUtils::AjouterNoeudBool(const TNoeudDom& noeudPere, const QString& nomFils, bool valeur) {
  // Lower case matters: ValeurBool takes "true" in any case, but ChaineXsdEnBooleen compares
  // exactly.
  return AjouterNoeudTexte(noeudPere, nomFils, valeur ? u"true"_qs : u"false"_qs);
}

namespace {

// An attribute set on a node other than an element that has an attribute
// map (the XML declaration) goes into that map. False when the node is not one.
bool AffecterDansTableAttributs(const TNoeudDom& noeud, const QString& espaceDeNoms, bool avecEspace,
                                const QString& nom, const QString& valeur) {
  // False sends the caller on to the element route, setAttribute or removeAttribute. A node
  // without an attribute map takes that route too, and VerifierDom there decides the outcome.
  if (noeud.nodeType() == TTypeNoeudDom::Element) return false;
  const TAttributsDom attributs = noeud.attributes();
  if (!attributs) return false;
  if (valeur.isEmpty()) {
    attributs.removeNamedItem(nom);
    return true;
  }
  const TDocumentDom doc = noeud.ownerDocument();
  const TNoeudDom attribut =
      VerifierDom(avecEspace ? doc.createAttributeNS(espaceDeNoms, nom) : doc.createAttribute(nom));
  // The value is set before the attribute enters the map, so a failure here leaves the map as it
  // was. In the DOM, setNamedItem replaces an attribute of the same name, so no duplicate arises.
  VerifierDom(attribut.setNodeValue(valeur));
  VerifierDom(attributs.setNamedItem(attribut));
  return true;
}

void AffecterAttributElement(const TNoeudDom& noeud, const QString& nom, const QString& valeur) {
  if (valeur.isEmpty()) {
    VerifierDom(noeud.removeAttribute(nom));
  } else {
    VerifierDom(noeud.setAttribute(nom, valeur));
  }
}

}  // namespace

void TXMLUtils::AffecterAttribut(const TNoeudDom& noeud, const QString& attributName, const QString& valeur) {
  if (AffecterDansTableAttributs(noeud, QString(), false, attributName, valeur)) return;
  AffecterAttributElement(noeud, attributName, valeur);
}

void TXMLUtils::AffecterAttributNS(const TNoeudDom& noeud, const QString& namespaceParam, const QString& attributName,
                                   const QString& valeur) {
  if (AffecterDansTableAttributs(noeud, namespaceParam, true, attributName, valeur)) return;
  AffecterAttributElement(noeud, attributName, valeur);
}

void TXMLUtils::AffecterTexte(const TNoeudDom& noeud, const QString& valeur) {
  // Only the first text child is touched. With <a>x<b/>y</a>, the value "z" gives <a>z<b/>y</a>;
  // an empty value gives <a><b/>y</a>, and ValeurTexte then reads "y". The return inside the loop
  // also means it does not step on from a child it has just removed.
  for (TNoeudDom fils = noeud.firstChild(); fils; fils = fils.nextSibling()) {
    if (fils.nodeType() != TTypeNoeudDom::Texte) continue;
    if (valeur.isEmpty()) {
      VerifierDom(noeud.removeChild(fils));
    } else {
      VerifierDom(fils.setNodeValue(valeur));
    }
    return;
  }
  if (valeur.isEmpty()) return;
  VerifierDom(noeud.appendChild(VerifierDom(noeud.documentDuNoeud().createTextNode(valeur))));
}

void TXMLUtils::SupprimerNoeud(const TNoeudDom& noeud) { VerifierDom(noeud.parentNode().removeChild(noeud)); }

// ---- XPath routines

TNoeudDom SelectionnerNoeud(const TNoeudDom& noeudParam, const QString& xPath) {
  // An XPath that matches nothing counts as a success that leaves noeud nil, which lets
  // ValeurTexte and NoeudExiste treat absence as an ordinary answer.
  TNoeudDom noeud;
  VerifierDom(noeudParam.selectSingleNode(xPath, noeud));
  return noeud;
}

TListeNoeudsDom SelectionnerNoeuds(const TNoeudDom& noeud, const QString& xPath) {
  TListeNoeudsDom noeuds;
  VerifierDom(noeud.selectNodes(xPath, noeuds));
  return noeuds;
}

bool NoeudExiste(const TNoeudDom& noeud, const QString& xPath) {
  return static_cast<bool>(SelectionnerNoeud(noeud, xPath));
}

bool ChaineXsdEnBooleen(const QString& chaine) {
  // Stricter than ValeurBool: "TRUE" or an empty text raises here, where ValeurBool would give
  // true or defaut.
  if (chaine == u"false"_qs || chaine == u"0"_qs) return false;
  if (chaine == u"true"_qs || chaine == u"1"_qs) return true;
  throw EConvertError(SXsdBooleenIncorrect, {chaine});
}

// ---- TExtensionsMsxml

void TExtensionsMsxml::SetSelectionNamespaces(const TDocumentDom& document, const QString& valeur) {
  // Set this before running queries that use the prefixes. In XPath 1.0 a name without prefix
  // matches only elements in no namespace, so elements under a default namespace need a prefix
  // declared here to be selected by name.
  AffecterProprieteMsxml(document, u"SelectionNamespaces"_qs, valeur);
}

void TExtensionsMsxml::AffecterProprieteMsxml(const TDocumentDom& document, const QString& nom, const QString& valeur) {
  VerifierDom(document.setProperty(nom, valeur));
}

}  // namespace orvane
