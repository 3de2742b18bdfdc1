// A small W3C-style document object model over libxml2: documents, elements,
// attributes, texts, comments and processing instructions, walked and edited
// through handles, and searched with XPath 1.0 (selectNodes and
// selectSingleNode, with the namespace prefixes registered on the document).
//
//   TDocumentDom doc = TDocumentDom::Creer();
//   TNoeudDom racine = doc.appendChild(doc.createElement(u"Options"_qs));
//   racine.setAttribute(u"version"_qs, u"2"_qs);
//   TNoeudDom trouve;
//   doc.selectSingleNode(u"/Options/@version"_qs, trouve);   // the attribute
//
// A handle (TNoeudDom) is a counted reference to the node's document: a node
// lives as long as any handle on its document, also once removed from the
// tree. Handles compare equal when they name the same node; a default handle
// is nil. A document and all its handles belong to one thread at a time.
//
// Loading never reaches the network, never loads an external DTD and never
// substitutes entities: a document whose DTD declares an entity is refused.
// Text nodes made only of white space are dropped on loading unless the
// document asks to preserve white space or xml:space="preserve" is in force.
// The XML declaration, which the parser does not keep as a node, is kept here
// as the first child of the document: a processing instruction named "xml"
// whose attribute map holds its pseudo-attributes (version, encoding...).
//
// Failures are reported as a system call would: false or a nil handle, errno
// set, and the details in DerniereErreurDom() for the calling thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace orvane {

// The node types, numbered as the DOM numbers them.
enum class TTypeNoeudDom : int32_t {
  Aucun = 0,
  Element = 1,
  Attribut = 2,
  Texte = 3,
  SectionCData = 4,
  ReferenceEntite = 5,
  Entite = 6,
  InstructionTraitement = 7,
  Commentaire = 8,
  Document = 9,
  TypeDocument = 10,
  FragmentDocument = 11,
  Notation = 12,
};

// Why the last DOM operation of the thread failed.
enum class TCodeErreurDom {
  Aucune,
  NomIncorrect,           // a name that is not an XML name (or qualified name)
  EspaceDeNomsIncorrect,  // a prefix without namespace, a bad namespace list
  AutreDocument,          // a node of another document
  HierarchieIncorrecte,   // a child that this parent cannot hold
  NoeudIntrouvable,       // a reference node that is not a child
  OperationIncorrecte,    // an operation that this kind of node does not have
  XPathIncorrect,         // an expression that does not compile or gives no node set
  AnalyseIncorrecte,      // a text that is not well-formed XML
  EntiteInterdite,        // a DTD that declares an entity
  LectureFichier,         // a file that cannot be read
};

struct TErreurDom {
  TCodeErreurDom code = TCodeErreurDom::Aucune;
  // The parser's or the evaluator's own words, or the name at fault.
  QString detail;
  // Where the parser stopped, from 1; 0 when not known.
  int32_t ligne = 0;
  int32_t colonne = 0;
};

// The failure of the calling thread's last failed DOM operation.
const TErreurDom& DerniereErreurDom();

// What the calling thread's last loading made the parser build before it
// ended, well or not: nodes (elements, comments, processing instructions,
// CDATA sections) and attributes (namespace declarations included). 0 and 0
// for a document refused before parsing.
struct TBilanAnalyseDom {
  int64_t noeuds = 0;
  int64_t attributs = 0;
};
const TBilanAnalyseDom& DernierBilanAnalyseDom();

class TDocumentDom;
class TListeNoeudsDom;
class TAttributsDom;
struct TDocumentDomInterne;

class TNoeudDom {
 public:
  TNoeudDom() = default;

  explicit operator bool() const { return noeud_ != nullptr; }
  // The same node (two nil handles are equal).
  friend bool operator==(const TNoeudDom& a, const TNoeudDom& b) { return a.noeud_ == b.noeud_; }

  TTypeNoeudDom nodeType() const;
  // The qualified name of an element or attribute, the target of a
  // processing instruction, "#text", "#cdata-section", "#comment",
  // "#document"; empty for nil.
  QString nodeName() const;
  // The name without prefix of an element or attribute; empty for the others.
  QString localName() const;
  QString prefix() const;
  QString namespaceURI() const;
  // The value of an attribute, text, CDATA section, comment or processing
  // instruction (its data); a null QString for the other nodes.
  QString nodeValue() const;
  // Sets that value; false (OperationIncorrecte) for nodes without one.
  bool setNodeValue(const QString& valeur) const;
  // The text of the node and all its descendants, end to end.
  QString text() const;
  // The node as XML text. A document gives its children one after another,
  // each followed by CR LF; the declaration as it is held.
  QString xml() const;

  TNoeudDom parentNode() const;
  TNoeudDom firstChild() const;
  TNoeudDom lastChild() const;
  TNoeudDom previousSibling() const;
  TNoeudDom nextSibling() const;
  bool hasChildNodes() const;
  // The children at the time of the call, in order.
  TListeNoeudsDom childNodes() const;
  // The document of the node; nil for a document and for nil.
  TDocumentDom ownerDocument() const;
  // The document of the node, the document itself for a document.
  TDocumentDom documentDuNoeud() const;
  // The attributes of an element, or the pseudo-attributes of the XML
  // declaration; a nil map for other nodes.
  TAttributsDom attributes() const;

  // Appends the child (taken from where it was) and returns it; nil on
  // failure. A document holds at most one element, and the declaration only
  // as its first child; text goes into elements only.
  TNoeudDom appendChild(const TNoeudDom& fils) const;
  // Inserts the child before avant (nil: at the end) and returns it.
  TNoeudDom insertBefore(const TNoeudDom& fils, const TNoeudDom& avant) const;
  // Detaches the child and returns it; it stays usable.
  TNoeudDom removeChild(const TNoeudDom& fils) const;
  // A copy without parent in the same document: the node and its attributes,
  // with its descendants when profond.
  TNoeudDom cloneNode(bool profond) const;

  // Elements: attributes by qualified name. getAttribute gives a null QString
  // when absent; setAttribute replaces or adds (a prefix declared in scope
  // puts the attribute in that namespace); removeAttribute of an absent name
  // succeeds. Other nodes: false (OperationIncorrecte).
  QString getAttribute(const QString& nom) const;
  bool hasAttribute(const QString& nom) const;
  bool setAttribute(const QString& nom, const QString& valeur) const;
  bool removeAttribute(const QString& nom) const;
  TNoeudDom getAttributeNode(const QString& nom) const;

  // XPath 1.0 from this node, with the prefixes that the document's
  // "SelectionNamespaces" property declares. The nodes come in document
  // order; namespace nodes are left out. False when the expression does not
  // compile or does not give a node set.
  bool selectNodes(const QString& xpath, TListeNoeudsDom& noeuds) const;
  // The first of them, nil when none.
  bool selectSingleNode(const QString& xpath, TNoeudDom& noeud) const;

 protected:
  TNoeudDom(std::shared_ptr<TDocumentDomInterne> doc, void* noeud) : doc_(std::move(doc)), noeud_(noeud) {}

  std::shared_ptr<TDocumentDomInterne> doc_;
  void* noeud_ = nullptr;  // the libxml2 node

  friend class TDocumentDom;
  friend class TListeNoeudsDom;
  friend class TAttributsDom;
  friend struct TOutilsDom;
};

// A document. Documents are made empty (Creer) or loaded from a text, bytes
// or a file.
class TDocumentDom : public TNoeudDom {
 public:
  // The largest document that loading takes, in bytes (for a text, in UTF-8
  // bytes): a process-wide setting, so that a hostile document cannot make
  // the parser take many times its size in memory. A larger one fails as a
  // text that is not XML does (AnalyseIncorrecte, errno EFBIG).
  static constexpr qsizetype TailleMaxParDefaut = qsizetype{32} << 20;
  static void SetTailleMax(qsizetype octets);
  static qsizetype TailleMax();
  // The most nodes and attributes that a loaded document may hold (see
  // TBilanAnalyseDom), process-wide settings: beyond either, the parser
  // stops there and the loading fails as a text that is not XML does
  // (AnalyseIncorrecte, errno E2BIG), so that memory stays bounded by the
  // count, not by what the bytes can pack.
  static constexpr int64_t NoeudsMaxParDefaut = int64_t{1} << 18;
  static constexpr int64_t AttributsMaxParDefaut = int64_t{1} << 20;
  static void SetNoeudsMax(int64_t noeuds);
  static int64_t NoeudsMax();
  static void SetAttributsMax(int64_t attributs);
  static int64_t AttributsMax();

  TDocumentDom() = default;

  // An empty document: no declaration, no element.
  static TDocumentDom Creer();
  // The document of a text (any encoding that its declaration names is
  // ignored: the text is already characters). False on failure, doc nil.
  static bool ChargerTexte(const QString& texte, TDocumentDom& doc, bool preserverBlancs = false);
  // The document of bytes, the encoding taken from the byte-order mark or
  // the declaration (UTF-8 by default). Only UTF-8, UTF-16 and ISO-8859-1
  // are read: bytes that declare another encoding, or whose declaration
  // contradicts their byte layout, fail before parsing (AnalyseIncorrecte,
  // errno EINVAL).
  static bool ChargerOctets(const QByteArray& octets, TDocumentDom& doc, bool preserverBlancs = false);
  static bool ChargerFichier(const QString& chemin, TDocumentDom& doc, bool preserverBlancs = false);

  // The element child of the document; nil when none.
  TNoeudDom documentElement() const;

  // New nodes of this document, without parent. Names are checked: an
  // element or attribute name must be an XML name, a namespaced one a
  // qualified name whose prefix has a namespace.
  TNoeudDom createElement(const QString& nom) const;
  TNoeudDom createElementNS(const QString& espaceDeNoms, const QString& nomQualifie) const;
  TNoeudDom createAttribute(const QString& nom) const;
  TNoeudDom createAttributeNS(const QString& espaceDeNoms, const QString& nomQualifie) const;
  TNoeudDom createTextNode(const QString& texte) const;
  TNoeudDom createCDATASection(const QString& texte) const;
  TNoeudDom createComment(const QString& texte) const;
  // The target "xml" makes an XML declaration whose data are its
  // pseudo-attributes (version="1.0" encoding="UTF-8").
  TNoeudDom createProcessingInstruction(const QString& cible, const QString& donnees) const;
  // A copy without parent in this document of a node of any document: an
  // element, text, CDATA section, comment or processing instruction, with
  // its descendants when profond (OperationIncorrecte for the others).
  TNoeudDom importNode(const TNoeudDom& noeud, bool profond) const;

  // Document properties. "SelectionNamespaces": the prefixes that XPath may
  // use, as space-separated declarations xmlns:prefix='URI' (a bad list is
  // refused, EspaceDeNomsIncorrect); "SelectionLanguage": only "XPath".
  bool setProperty(const QString& nom, const QString& valeur) const;
  QString getProperty(const QString& nom) const;

 private:
  explicit TDocumentDom(std::shared_ptr<TDocumentDomInterne> doc);
  friend class TNoeudDom;
  friend struct TOutilsDom;
};

// A list of nodes taken at one moment (later changes of the tree do not
// change it).
class TListeNoeudsDom {
 public:
  int32_t length() const { return static_cast<int32_t>(noeuds_.size()); }
  // Nil outside 0 .. length - 1.
  TNoeudDom item(int32_t indice) const;
  std::vector<TNoeudDom>::const_iterator begin() const { return noeuds_.begin(); }
  std::vector<TNoeudDom>::const_iterator end() const { return noeuds_.end(); }

 private:
  std::vector<TNoeudDom> noeuds_;
  friend class TNoeudDom;
};

// The attributes of an element, or the pseudo-attributes of an XML
// declaration, by qualified name. The nodes given back for a declaration
// are copies: changing them does not change the declaration.
class TAttributsDom {
 public:
  TAttributsDom() = default;

  explicit operator bool() const { return noeud_ != nullptr; }
  int32_t length() const;
  TNoeudDom item(int32_t indice) const;
  TNoeudDom getNamedItem(const QString& nom) const;
  // Puts the attribute (made by the same document, without owner) in the
  // map, replacing one of the same qualified name.
  bool setNamedItem(const TNoeudDom& attribut) const;
  // Takes the attribute out of the map and returns it; nil when absent.
  TNoeudDom removeNamedItem(const QString& nom) const;

 private:
  TAttributsDom(std::shared_ptr<TDocumentDomInterne> doc, void* noeud) : doc_(std::move(doc)), noeud_(noeud) {}

  std::shared_ptr<TDocumentDomInterne> doc_;
  void* noeud_ = nullptr;
  friend class TNoeudDom;
};

}  // namespace orvane
