// The XML helpers through which every XML document of the system is made,
// turned into text, saved, loaded and read: settings files, journals,
// server lists, discovery messages, options files. They fix three things
// that callers rely on: the text of a document always declares UTF-8 and
// has one tab-indented element per line; a value is read back from the
// first text child and typed reads fall back to a default instead of
// raising; writing an empty value removes it.
//
//   TDocumentDom doc = TXMLUtils::NouveauDocumentAvecRacine(u"Serveurs"_qs);
//   TNoeudDom s = TXMLUtils::AjouterNoeudFils(doc.documentElement(), u"Serveur"_qs);
//   TXMLUtils::AffecterAttribut(s, u"nom"_qs, nom);          // empty: no attribute
//   TXMLUtils::AjouterNoeudCard(s, u"Port"_qs, 4443);
//   TXMLUtils::SauverDocument(doc, chemin);                  // EF BB BF, then the text
//   uint32_t port = TXMLUtils::ValeurCardinal(s, u"Port"_qs, 0);
//
// Texts go to the DOM as they are: the DOM writes the character references
// that XML needs. Documents are loaded without network, DTD or entity
// expansion (platform/systeme/dom_xml.h). A failed DOM operation raises
// EDOMException (exception_dom.h). No state: every operation is static.
#pragma once

#include "foundation/base/objet.h"
#include "platform/systeme/dom_xml.h"
#include "serialisation/xml/exception_dom.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

namespace orvane {

class TXMLUtils : public TClasseNonInstanciable {
 public:
  // ---- Documents and text

  // An empty document: no declaration, no element.
  static TDocumentDom NouveauDocument();
  // A document holding the declaration version="1.0" encoding="UTF-8" and
  // the document element racine.
  static TDocumentDom NouveauDocumentAvecRacine(const QString& racine);
  // The document's XML text, laid out by FormaterXML when formater, then
  // declaring UTF-8 (ForcerDeclarationUTF8).
  static QString DocumentEnChaine(const TDocumentDom& document, bool formater);
  // The formatted text to the file: EF BB BF, then the UTF-8 bytes. The file
  // is replaced atomically (a temporary file of the same folder, synced once
  // every byte reached it, then renamed over it): a failure leaves the old
  // file as it was. Raises "Impossible de créer le fichier "%s". %s" (the
  // file, the system's text) as EWriteError when the bytes could not be
  // written (a full disk), as EFCreateError otherwise.
  // partage: a file the console's programs share (mode 0660, their group).
  static void SauverDocument(const TDocumentDom& document, const QString& fichier, bool partage = false);
  // The text's UTF-8 bytes, without byte-order mark, in one write at the
  // stream's position. Raises EWriteError when not all were written.
  static void SauverDocument(const TDocumentDom& document, QIODevice& stream, bool formater);
  // The layout: one element per line, one tab per level, CR LF between
  // lines; an element holding only text stays on one line; texts lose their
  // surrounding white space. Formatting twice gives the same text. Raises
  // Exception "Balise non fermée", "Commentaire non fermé" or "Trop de
  // balises fermantes".
  static QString FormaterXML(const QString& contenu);

  // ---- Loading. Raise EDOMParseError for a text that is not well-formed
  // or declares entities, EDOMException for a file that cannot be read.

  // A document from a text (a declared encoding is ignored: the text is
  // already characters).
  static TDocumentDom DocumentDepuisChaine(const QString& chaine);
  // A document from bytes, the encoding from the byte-order mark or the
  // declaration, UTF-8 otherwise.
  static TDocumentDom DocumentDepuisOctets(const QByteArray& octets);
  static TDocumentDom ChargerDocument(const QString& fichier);

  // ---- Reading. xPath is relative to noeud, empty for noeud itself. The
  // typed reads never raise for a missing or bad value: they give defaut.

  // The selected node's value: for an element, its first text child (a
  // CDATA section does not count; no text child gives defaut); for another
  // node (an attribute, a text) its node value. A nil noeud or no node
  // selected gives defaut.
  static QString ValeurTexte(const TNoeudDom& noeud, const QString& xPath, const QString& defaut);
  // Empty gives defaut; "true" in any case, or "1", gives true; any other
  // text false.
  static bool ValeurBool(const TNoeudDom& noeud, const QString& xPath, bool defaut);
  static int32_t ValeurInt(const TNoeudDom& noeud, const QString& xPath, int32_t defaut);
  // 0 .. 4294967295; a negative or larger number gives defaut.
  static uint32_t ValeurCardinal(const TNoeudDom& noeud, const QString& xPath, uint32_t defaut);
  static int64_t ValeurInt64(const TNoeudDom& noeud, const QString& xPath, int64_t defaut);
  static int32_t ValeurTexteInt(const TNoeudDom& noeud, int32_t defaut);
  static uint32_t ValeurTexteCardinal(const TNoeudDom& noeud, uint32_t defaut);
  // The attribute's value (a pseudo-attribute for the XML declaration);
  // empty for a nil node, a node without attributes, or a missing one.
  static QString ValeurAttribut(const TNoeudDom& noeud, const QString& attributName);
  static bool ValeurAttributBool(const TNoeudDom& noeud, const QString& attributName, bool defaut);
  static int32_t ValeurAttributInt(const TNoeudDom& noeud, const QString& attributName, int32_t defaut);

  // ---- Writing

  // Appends the node; returns it.
  static TNoeudDom AjouterNoeudFils(const TNoeudDom& noeudPere, const TNoeudDom& noeudFils);
  // Appends a new element of the parent's document (the parent itself when
  // it is the document); returns it.
  static TNoeudDom AjouterNoeudFils(const TNoeudDom& noeudPere, const QString& nomFils);
  static TNoeudDom AjouterNoeudFilsNS(const TNoeudDom& noeudPere, const QString& namespaceParam,
                                      const QString& nomFils);
  // Appends the element with valeur as its text; an empty valeur gives an
  // element without text child.
  static TNoeudDom AjouterNoeudTexte(const TNoeudDom& noeudPere, const QString& nomFils, const QString& valeur);
  static TNoeudDom AjouterNoeudCard(const TNoeudDom& noeudPere, const QString& nomFils, uint32_t valeur);
  static TNoeudDom AjouterNoeudInt(const TNoeudDom& noeudPere, const QString& nomFils, int32_t valeur);
  static TNoeudDom AjouterNoeudInt64(const TNoeudDom& noeudPere, const QString& nomFils, int64_t valeur);
  // "true" or "false".
  static TNoeudDom AjouterNoeudBool(const TNoeudDom& noeudPere, const QString& nomFils, bool valeur);
  // Sets the attribute, or removes it when valeur is empty. On the XML
  // declaration, sets or removes the pseudo-attribute.
  static void AffecterAttribut(const TNoeudDom& noeud, const QString& attributName, const QString& valeur);
  // The same; the namespace serves only on the XML declaration: on an
  // element the attribute is set or removed by its name alone.
  static void AffecterAttributNS(const TNoeudDom& noeud, const QString& namespaceParam, const QString& attributName,
                                 const QString& valeur);
  // Sets the value of the node's first text child, removes that child when
  // valeur is empty, or appends a text child when there is none and valeur
  // is not empty. Other children are left as they are.
  static void AffecterTexte(const TNoeudDom& noeud, const QString& valeur);
  // Removes the node from its parent (EDOMException without parent).
  static void SupprimerNoeud(const TNoeudDom& noeud);
};

// The first node that the XPath selects from the node, or nil. A nil node or
// an expression that does not compile raises EDOMException.
TNoeudDom SelectionnerNoeud(const TNoeudDom& noeudParam, const QString& xPath);
// Every node selected, in document order.
TListeNoeudsDom SelectionnerNoeuds(const TNoeudDom& noeud, const QString& xPath);
bool NoeudExiste(const TNoeudDom& noeud, const QString& xPath);
// The xsd:boolean value: "true" or "1" true, "false" or "0" false (with
// case); any other text raises EConvertError.
bool ChaineXsdEnBooleen(const QString& chaine);
// Makes the text's declaration name UTF-8: adds a declaration (and CR LF)
// in front of a text without one; replaces another encoding name (a name
// differing only in case is kept); adds encoding="UTF-8" after the version,
// or at the end of a declaration without version.
void ForcerDeclarationUTF8(QString& texte);

// The one document setting beyond the DOM that the system uses: the
// namespace prefixes available to XPath.
class TExtensionsMsxml : public TClasseNonInstanciable {
 public:
  // valeur: space-separated declarations xmlns:prefix='URI'. Raises
  // EDOMException for a bad list or a nil document.
  static void SetSelectionNamespaces(const TDocumentDom& document, const QString& valeur);
  static void AffecterProprieteMsxml(const TDocumentDom& document, const QString& nom, const QString& valeur);
};

}  // namespace orvane
