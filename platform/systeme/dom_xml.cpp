/*
 * Implements the DOM handles over libxml2 trees. The three load functions end in Analyser, which
 * checks size, encoding and attributes per tag before it parses, then counts nodes during the
 * parse through wrapped SAX handlers. The handles of a document share one TDocumentDomInterne;
 * detached and newly made nodes go into its orphelins instead of being freed, so a handle to them
 * stays valid as long as the document lives. The XML declaration is kept as a processing
 * instruction named "xml", whose text is parsed again at each access to its attributes. Failures
 * pass through a per-thread last error and errno.
 */
#include "platform/systeme/dom_xml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <tuple>
#include <unordered_set>
#include <utility>

namespace orvane {

// The state shared by a document and its handles. Nodes made by the
// document or detached from its tree are remembered: those still without
// parent when the document goes are freed with it.
struct TDocumentDomInterne {
  xmlDocPtr doc = nullptr;
  // A node stays in the set once it is placed in the tree; its parent tells the destructor which
  // case holds. Code that frees a node must therefore be sure that the set does not hold it.
  std::unordered_set<xmlNodePtr> orphelins;
  // Namespaces of attributes made with createAttributeNS and not yet placed.
  std::vector<xmlNsPtr> espacesLibres;
  // The "SelectionNamespaces" property, as given and as prefix-URI pairs.
  QString selectionNamespaces;
  std::vector<std::pair<QByteArray, QByteArray>> prefixesXPath;

  TDocumentDomInterne() = default;
  // The destructor frees the tree, so a copy would free it twice; the handles share one instance
  // through shared_ptr.
  TDocumentDomInterne(const TDocumentDomInterne&) = delete;
  TDocumentDomInterne& operator=(const TDocumentDomInterne&) = delete;

  ~TDocumentDomInterne() {
    // Roots first gathered, then freed: freeing one may free others.
    std::vector<xmlNodePtr> racines;
    for (xmlNodePtr n : orphelins) {
      if (n->parent == nullptr) racines.push_back(n);
    }
    for (xmlNodePtr n : racines) {
      if (n->type == XML_ATTRIBUTE_NODE) {
        xmlFreeProp(reinterpret_cast<xmlAttrPtr>(n));
      } else {
        xmlFreeNode(n);
      }
    }
    // The orphans go before the document, because libxml2 looks at a node's document while freeing
    // the node. The loose namespaces go last, after the attributes that may point to them.
    xmlFreeDoc(doc);
    for (xmlNsPtr ns : espacesLibres) xmlFreeNs(ns);
  }
};

namespace {

// One per thread, so that threads do not overwrite each other's error. A success does not clear
// it: it means something just after a failed call.
thread_local TErreurDom g_derniereErreur;

// Reset by each load function and filled once the parser has run, so a document refused before
// parsing shows zeros.
thread_local TBilanAnalyseDom g_dernierBilan;

// Caps for the whole process. Relaxed access is enough, as no other data depends on them; a parse
// that has begun keeps the node and attribute caps that it copied.
std::atomic<qsizetype> g_tailleMax{TDocumentDom::TailleMaxParDefaut};
std::atomic<int64_t> g_noeudsMax{TDocumentDom::NoeudsMaxParDefaut};
std::atomic<int64_t> g_attributsMax{TDocumentDom::AttributsMaxParDefaut};

// libxml2's global setup must run once before threads use the library; call_once makes late
// callers wait until it is done.
void InitialiserLibxml() {
  static std::once_flag fait;
  std::call_once(fait, [] { xmlInitParser(); });
}

// Hands resultat back after recording the error and errno, so that a caller can fail in one return
// statement whatever its return type. Line and column are 0 here; Analyser fills them itself for
// syntax errors.
template <class R>
R EchecDomXml(R resultat, TCodeErreurDom code, const QString& detail = QString(), int erreurSysteme = EINVAL) {
  g_derniereErreur = TErreurDom{code, detail, 0, 0};
  errno = erreurSysteme;
  return resultat;
}

QByteArray U8(const QString& texte) { return texte.toUtf8(); }

// A borrowed pointer, valid as long as octets lives. With a temporary, as in X(U8(texte)), that is
// until the end of the full expression: enough for a call, not for a pointer that is kept.
const xmlChar* X(const QByteArray& octets) { return reinterpret_cast<const xmlChar*>(octets.constData()); }

// A null pointer gives a null QString, which some callers turn into an empty one to tell "no
// value" from "empty value".
QString Q(const xmlChar* texte) {
  if (!texte) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(texte));
}

// A string that libxml2 allocated, given back as a QString and freed.
QString QLibere(xmlChar* texte) {
  if (!texte) return QString();
  QString r = Q(texte);
  xmlFree(texte);
  return r;
}

xmlNodePtr N(void* noeud) { return static_cast<xmlNodePtr>(noeud); }

// libxml2 has no node for the XML declaration; here it is a processing instruction with the target
// "xml", told from ordinary instructions by that name.
bool EstDeclaration(const xmlNode* n) {
  return n && n->type == XML_PI_NODE && n->name && std::strcmp(reinterpret_cast<const char*>(n->name), "xml") == 0;
}

// A name made without namespace keeps its colon in n->name, so "a:b" comes out the same whether
// the prefix sits in the name or in the namespace.
QByteArray NomQualifie(const xmlNode* n) {
  QByteArray nom(reinterpret_cast<const char*>(n->name));
  if ((n->type == XML_ELEMENT_NODE || n->type == XML_ATTRIBUTE_NODE) && n->ns && n->ns->prefix) {
    nom.prepend(':').prepend(reinterpret_cast<const char*>(n->ns->prefix));
  }
  return nom;
}

// Prefix and local part of a qualified name ("a:b"); no prefix without ":".
std::pair<QByteArray, QByteArray> DecouperNomQualifie(const QByteArray& nom) {
  const qsizetype deuxPoints = nom.indexOf(':');
  if (deuxPoints < 0) return {QByteArray(), nom};
  return {nom.left(deuxPoints), nom.mid(deuxPoints + 1)};
}

// The prefix and local part of a qualified name given with a namespace URI:
// false (NomIncorrect) for a text that is no qualified name, and
// (EspaceDeNomsIncorrect) for a prefix without URI.
bool LireNomQualifie(const QString& espaceDeNoms, const QString& nomQualifie, QByteArray& prefixe, QByteArray& local) {
  const QByteArray nom8 = U8(nomQualifie);
  // xmlValidateQName returns 0 for a valid name; its second argument 0 refuses blanks around it.
  if (nom8.isEmpty() || xmlValidateQName(X(nom8), 0) != 0) {
    return EchecDomXml(false, TCodeErreurDom::NomIncorrect, nomQualifie);
  }
  std::tie(prefixe, local) = DecouperNomQualifie(nom8);
  if (espaceDeNoms.isEmpty() && !prefixe.isEmpty()) {
    return EchecDomXml(false, TCodeErreurDom::EspaceDeNomsIncorrect, nomQualifie);
  }
  return true;
}

// ---- The pseudo-attributes of the XML declaration: name="value" pairs.

using PseudoAttributs = std::vector<std::pair<QString, QString>>;

bool EstBlanc(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Reads version="1.0" encoding='UTF-8' as two pairs. Blanks around the equals sign are allowed,
// and a text that is empty or blank succeeds without pairs. On failure the pairs read before the
// error stay in attributs. Values are taken as they stand, without decoding references.
bool LirePseudoAttributs(const QString& donnees, PseudoAttributs& attributs) {
  attributs.clear();
  qsizetype i = 0;
  const qsizetype n = donnees.size();
  while (true) {
    while (i < n && EstBlanc(donnees[i])) ++i;
    if (i >= n) return true;
    const qsizetype debutNom = i;
    while (i < n && !EstBlanc(donnees[i]) && donnees[i] != u'=') ++i;
    const QString nom = donnees.mid(debutNom, i - debutNom);
    while (i < n && EstBlanc(donnees[i])) ++i;
    if (nom.isEmpty() || i >= n || donnees[i] != u'=') return false;
    ++i;
    while (i < n && EstBlanc(donnees[i])) ++i;
    if (i >= n || (donnees[i] != u'"' && donnees[i] != u'\'')) return false;
    const QChar guillemet = donnees[i++];
    // The value ends at the same kind of quote that opened it, so the other kind may occur inside.
    const qsizetype fin = donnees.indexOf(guillemet, i);
    if (fin < 0) return false;
    attributs.emplace_back(nom, donnees.mid(i, fin - i));
    i = fin + 1;
  }
}

QString EcrirePseudoAttributs(const PseudoAttributs& attributs) {
  QString r;
  for (const auto& [nom, valeur] : attributs) {
    if (!r.isEmpty()) r += u' ';
    // A value that contains a double quote is put between single quotes; otherwise
    // LirePseudoAttributs would end it at the inner quote.
    const QChar guillemet = valeur.contains(u'"') ? u'\'' : u'"';
    r += nom + u'=' + guillemet + valeur + guillemet;
  }
  return r;
}

// ---- Attributes

// Gives the attribute without children the value as its text child, taken
// as is; an empty value leaves it without.
void PoserValeurAttribut(xmlAttrPtr a, const QByteArray& valeur) {
  if (valeur.isEmpty()) return;
  // xmlNewDocText does not interpret references, so an ampersand in the value stays a plain
  // character and is escaped when written.
  xmlNodePtr t = xmlNewDocText(a->doc, X(valeur));
  t->parent = reinterpret_cast<xmlNodePtr>(a);
  a->children = a->last = t;
}

// A new attribute without parent; its value is a text child, taken as is.
xmlAttrPtr NouvelAttribut(xmlDocPtr doc, xmlNsPtr ns, const QByteArray& nom, const QByteArray& valeur) {
  // The value is not given to xmlNewDocProp, which would interpret entity references in it;
  // PoserValeurAttribut adds it as plain text.
  xmlAttrPtr a = xmlNewDocProp(doc, X(nom), nullptr);
  if (!a) return nullptr;
  a->ns = ns;
  PoserValeurAttribut(a, valeur);
  return a;
}

void RemplacerValeurAttribut(xmlAttrPtr a, const QByteArray& valeur) {
  xmlFreeNodeList(a->children);
  // The pointers are cleared before the new value is set: an empty value adds no child, and they
  // would then still point to the freed text.
  a->children = a->last = nullptr;
  PoserValeurAttribut(a, valeur);
}

// An attribute without text gives an empty string that is not null, so that getAttribute can
// answer null for a missing attribute.
QString ValeurAttribut(xmlAttrPtr a) {
  QString r = QLibere(xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a)));
  return r.isNull() ? QString(u""_qs) : r;
}

// Compares the name as written, prefix included: two prefixes bound to the same URI count as
// different names.
xmlAttrPtr TrouverAttribut(xmlNodePtr element, const QByteArray& nom) {
  for (xmlAttrPtr a = element->properties; a; a = a->next) {
    if (NomQualifie(reinterpret_cast<xmlNodePtr>(a)) == nom) return a;
  }
  return nullptr;
}

// True when every namespace that the elements and attributes of the subtree
// use is declared in scope at its node. Only a subtree that uses one declared
// above its old place needs libxml2's reconciliation, which would otherwise
// redeclare under a made-up prefix ("default") even a namespace that an
// element of the subtree declares for itself, and rename that element.
bool NamespacesEnPortee(xmlDocPtr doc, xmlNodePtr racine) {
  // Walks the subtree in document order through its links, without recursion, so that deep trees
  // use no stack. It goes down to the children first, otherwise climbs until a next sibling
  // exists, and ends when the climb reaches racine.
  for (xmlNodePtr n = racine; n;) {
    if (n->type == XML_ELEMENT_NODE) {
      // Compares the declarations by address, not by URI: an equal declaration elsewhere is not
      // enough, the node must point to the one that is in scope here.
      if (n->ns && xmlSearchNs(doc, n, n->ns->prefix) != n->ns) return false;
      for (xmlAttrPtr a = n->properties; a; a = a->next) {
        if (a->ns && xmlSearchNs(doc, n, a->ns->prefix) != a->ns) return false;
      }
    }
    if (n->type == XML_ELEMENT_NODE && n->children) {
      n = n->children;
      continue;
    }
    while (n != racine && !n->next) n = n->parent;
    if (n == racine) break;
    n = n->next;
  }
  return true;
}

// ---- Linking children without merging adjacent texts (libxml2's own
// functions merge them and free the node that was added).

void LierEnfant(xmlNodePtr parent, xmlNodePtr fils, xmlNodePtr avant) {
  // avant must be a child of parent, or null to append. The child must already be unlinked from
  // its old place, since its old neighbours are not updated here.
  fils->parent = parent;
  if (!avant) {
    fils->next = nullptr;
    fils->prev = parent->last;
    if (parent->last) {
      parent->last->next = fils;
    } else {
      parent->children = fils;
    }
    parent->last = fils;
  } else {
    fils->next = avant;
    fils->prev = avant->prev;
    if (avant->prev) {
      avant->prev->next = fils;
    } else {
      parent->children = fils;
    }
    avant->prev = fils;
  }
}

// Appends at the end, so attributes keep the order in which they were added. The callers first
// replace or detach one of the same name, as nothing here looks for duplicates.
void LierAttribut(xmlNodePtr element, xmlAttrPtr a) {
  a->parent = element;
  a->next = nullptr;
  a->prev = nullptr;
  if (!element->properties) {
    element->properties = a;
    return;
  }
  xmlAttrPtr dernier = element->properties;
  while (dernier->next) dernier = dernier->next;
  dernier->next = a;
  a->prev = dernier;
}

// ---- Serialisation

QByteArray Serialiser(xmlNodePtr n) {
  xmlBufferPtr tampon = xmlBufferCreate();
  if (!tampon) return QByteArray();
  // No declaration is written, because XmlNoeud writes it from its own node; the XML flag keeps
  // libxml2 from switching to XHTML rules on seeing such a document type.
  xmlSaveCtxtPtr ctxt = xmlSaveToBuffer(tampon, "UTF-8", XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
  if (ctxt) {
    xmlSaveTree(ctxt, n);
    // Closing flushes the pending output into the buffer, so it must come before the buffer is
    // read.
    xmlSaveClose(ctxt);
  }
  QByteArray r(reinterpret_cast<const char*>(xmlBufferContent(tampon)), xmlBufferLength(tampon));
  xmlBufferFree(tampon);
  return r;
}

// Line feed, carriage return and tab become character references, since a parser turns them into
// spaces when they stand raw in an attribute value. The other escapes keep the value from ending
// early or opening markup.
QString EchapperValeurAttribut(const QString& valeur) {
  QString r;
  r.reserve(valeur.size());
  for (QChar c : valeur) {
    switch (c.unicode()) {
      case u'&': r += u"&amp;"_qs; break;
      case u'<': r += u"&lt;"_qs; break;
      case u'"': r += u"&quot;"_qs; break;
      case u'\n': r += u"&#10;"_qs; break;
      case u'\r': r += u"&#13;"_qs; break;
      case u'\t': r += u"&#9;"_qs; break;
      default: r += c;
    }
  }
  return r;
}

QString XmlNoeud(xmlNodePtr n) {
  if (EstDeclaration(n)) {
    const QString donnees = Q(n->content);
    return donnees.isEmpty() ? u"<?xml?>"_qs : u"<?xml "_qs + donnees + u"?>"_qs;
  }
  if (n->type == XML_ATTRIBUTE_NODE) {
    return QString::fromUtf8(NomQualifie(n)) + u"=\""_qs +
           EchapperValeurAttribut(ValeurAttribut(reinterpret_cast<xmlAttrPtr>(n))) + u'"';
  }
  // The document is written child by child, each followed by a line break; that way its
  // declaration node goes through the branch for declarations above.
  if (n->type == XML_DOCUMENT_NODE) {
    QString r;
    for (xmlNodePtr f = n->children; f; f = f->next) r += XmlNoeud(f) + u"\r\n"_qs;
    return r;
  }
  return QString::fromUtf8(Serialiser(n));
}

// The tree is written as UTF-8 whatever its source; without an encoding on
// the document, libxml2 would write the other characters of attribute
// values as character references.
void MarquerUtf8(xmlDocPtr doc) {
  if (doc->encoding) xmlFree(const_cast<xmlChar*>(doc->encoding));
  doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

// ---- Loading

struct EtatChargement {
  // Lives on the stack of Analyser during one parse. The handlers reach it through the parser
  // context, and Analyser reads the flags afterwards to tell a refusal from a syntax error.
  bool entiteRefusee = false;
  bool tropDeNoeuds = false;
  TBilanAnalyseDom bilan;
  int64_t noeudsMax = 0;
  int64_t attributsMax = 0;
  // The tree builder's own handlers, called once a node is counted.
  startElementNsSAX2Func element = nullptr;
  commentSAXFunc commentaire = nullptr;
  processingInstructionSAXFunc instruction = nullptr;
  cdataBlockSAXFunc cdata = nullptr;
};

// libxml2 passes the parser context itself to the handlers as user data, and its _private field
// holds the state that Analyser put there.
EtatChargement& EtatDe(void* contexte) {
  return *static_cast<EtatChargement*>(static_cast<xmlParserCtxtPtr>(contexte)->_private);
}

// Counts a node and its attributes; false, the parser stopped, beyond the caps.
bool Compter(void* contexte, int attributs) {
  EtatChargement& etat = EtatDe(contexte);
  ++etat.bilan.noeuds;
  etat.bilan.attributs += attributs;
  // A count equal to the cap still passes. With a cap of 100 nodes, the 101st is counted, sets the
  // flag and stops the parser.
  if (etat.bilan.noeuds <= etat.noeudsMax && etat.bilan.attributs <= etat.attributsMax) return true;
  etat.tropDeNoeuds = true;
  xmlStopParser(static_cast<xmlParserCtxtPtr>(contexte));
  return false;
}

void CompterElement(void* contexte, const xmlChar* nom, const xmlChar* prefixe, const xmlChar* uri, int nbEspaces,
                    const xmlChar** espaces, int nbAttributs, int nbDefauts, const xmlChar** attributs) {
  // Namespace declarations count as attributes: a tag with two attributes and one xmlns adds 3.
  // Beyond a cap the tree builder is not called, so the refused element is not built.
  if (!Compter(contexte, nbAttributs + nbEspaces)) return;
  EtatDe(contexte).element(contexte, nom, prefixe, uri, nbEspaces, espaces, nbAttributs, nbDefauts, attributs);
}

// Comments, like instructions and CDATA sections below, count as one node without attributes.
// Plain text is not counted, as its handler is left in place.
void CompterCommentaire(void* contexte, const xmlChar* valeur) {
  if (Compter(contexte, 0)) EtatDe(contexte).commentaire(contexte, valeur);
}

void CompterInstruction(void* contexte, const xmlChar* cible, const xmlChar* donnees) {
  if (Compter(contexte, 0)) EtatDe(contexte).instruction(contexte, cible, donnees);
}

void CompterCdata(void* contexte, const xmlChar* valeur, int longueur) {
  if (Compter(contexte, 0)) EtatDe(contexte).cdata(contexte, valeur, longueur);
}

// The first entity declaration ends the parse instead of being stored. Entities that refer to each
// other could otherwise make a short document expand enormously.
void RefuserEntite(void* contexte, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(contexte);
  static_cast<EtatChargement*>(ctxt->_private)->entiteRefusee = true;
  xmlStopParser(ctxt);
}

// Unparsed entities are reported through a handler of their own, so both must be replaced for the
// refusal to cover every kind.
void RefuserEntiteNonAnalysee(void* contexte, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*) {
  RefuserEntite(contexte, nullptr, 0, nullptr, nullptr, nullptr);
}

bool TexteBlanc(const xmlChar* texte) {
  if (!texte) return true;
  for (; *texte; ++texte) {
    if (*texte != ' ' && *texte != '\t' && *texte != '\r' && *texte != '\n') return false;
  }
  return true;
}

// Drops the texts made only of white space, except where xml:space says
// "preserve".
void RetirerBlancs(xmlNodePtr parent, bool preserver) {
  xmlNodePtr f = parent->children;
  while (f) {
    // The next node is read before the current one may be freed.
    xmlNodePtr suivant = f->next;
    // A text with one other character is kept whole, its outer blanks included; blank CDATA
    // sections stay as well.
    if (f->type == XML_TEXT_NODE && !preserver && TexteBlanc(f->content)) {
      xmlUnlinkNode(f);
      xmlFreeNode(f);
    } else if (f->type == XML_ELEMENT_NODE) {
      bool preserverFils = preserver;
      // xml:space acts on the element that carries it and on its descendants, until one of them
      // sets it again. A value other than the two known ones leaves the inherited setting.
      if (xmlChar* espace = xmlGetNsProp(f, BAD_CAST "space", XML_XML_NAMESPACE)) {
        if (xmlStrEqual(espace, BAD_CAST "preserve")) preserverFils = true;
        if (xmlStrEqual(espace, BAD_CAST "default")) preserverFils = false;
        xmlFree(espace);
      }
      RetirerBlancs(f, preserverFils);
    }
    f = suivant;
  }
}

// Where the characters of the bytes lie: after a byte-order mark, one or
// two bytes each (the encodings that the parser tells by their first bytes).
struct DispositionOctets {
  // Bytes to skip at the start, that is, the length of the byte-order mark.
  qsizetype debut = 0;
  int pas = 1;
  int decalage = 0;  // of the significant byte of a two-byte character
};

// Tells the layout from the first bytes: FF FE gives start 2, step 2 and the significant byte
// first. Without a mark, a zero byte around the opening "?" betrays two-byte characters. Anything
// else counts as one byte per character.
DispositionOctets DispositionDe(const QByteArray& octets) {
  const auto commence = [&](std::initializer_list<int> marque) {
    if (octets.size() < static_cast<qsizetype>(marque.size())) return false;
    qsizetype i = 0;
    for (int b : marque) {
      // char may be signed, and 0xEF would then compare as a negative number without the cast.
      if (static_cast<unsigned char>(octets[i++]) != b) return false;
    }
    return true;
  };
  if (commence({0xEF, 0xBB, 0xBF})) return {3, 1, 0};
  if (commence({0xFF, 0xFE})) return {2, 2, 0};
  if (commence({0xFE, 0xFF})) return {2, 2, 1};
  if (commence({'<', 0, '?', 0})) return {0, 2, 0};
  if (commence({0, '<', 0, '?'})) return {0, 2, 1};
  return {};
}

// The data of the XML declaration at the start of the bytes (an ASCII
// text whatever the encoding), or a null QString when they have none.
QString DonneesDeclaration(const QByteArray& octets) {
  const DispositionOctets d = DispositionDe(octets);
  QByteArray ascii;
  // Takes the significant byte of at most 4096 characters, which bounds the copy for large
  // documents. A declaration that does not end within them counts as absent.
  for (qsizetype i = d.debut + d.decalage; i < octets.size() && ascii.size() < 4096; i += d.pas)
    ascii.append(octets[i]);
  // The character after "xml" must be a blank, so that an instruction such as xml-stylesheet is
  // not taken for the declaration.
  if (!ascii.startsWith("<?xml") || ascii.size() < 6 || !EstBlanc(QChar::fromLatin1(ascii[5]))) return QString();
  const qsizetype fin = ascii.indexOf("?>");
  if (fin < 0) return QString();
  return QString::fromLatin1(ascii.mid(5, fin - 5)).trimmed();
}

// The parser compares each attribute of a start tag with all those before
// it: a tag with hundreds of thousands of attributes takes hours. Documents
// whose tag holds more than this are refused before parsing.
constexpr int kAttributsMaxParElement = 1024;

// True when a start tag of the bytes holds more attributes than
// kAttributsMaxParElement: its "=" signs outside quoted values are counted
// (comments, CDATA sections, processing instructions and declarations
// skipped). A linear scan of the characters, ASCII ones only.
bool TropDAttributs(const QByteArray& octets) {
  const DispositionOctets d = DispositionDe(octets);
  // Length in characters, an odd last byte left out: 11 bytes with a two-byte mark and two bytes
  // per character give (11 - 2) / 2 = 4.
  const qsizetype n = (octets.size() - d.debut) / d.pas;
  const auto car = [&](qsizetype i) -> char {
    const qsizetype p = d.debut + i * d.pas;
    // A two-byte character whose other byte is not zero is no ASCII character. It is given as
    // 0x80, which matches no markup: U+013D, for instance, has the low byte of an equals sign and
    // would be counted as one.
    if (d.pas == 2 && octets[p + 1 - d.decalage] != 0) return '\x80';
    return octets[p + d.decalage];
  };
  const auto en = [&](qsizetype i, const char* motif) {
    for (; *motif; ++motif, ++i)
      if (i >= n || car(i) != *motif) return false;
    return true;
  };
  // The position of the last character of the first fin from i on; n - 1 when none.
  const auto jusqua = [&](qsizetype i, const char* fin) {
    // Stops on the last character of the terminator, and the main loop's own step then moves past
    // it. A missing terminator ends the scan, and the parser reports the fault.
    for (; i < n; ++i)
      if (en(i, fin)) return i + static_cast<qsizetype>(std::strlen(fin)) - 1;
    return n - 1;
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (car(i) != '<') continue;
    if (en(i, "<!--")) {
      i = jusqua(i + 4, "-->");
    } else if (en(i, "<![CDATA[")) {
      i = jusqua(i + 9, "]]>");
    } else if (en(i, "<?")) {
      i = jusqua(i + 2, "?>");
    } else {
      // A tag, or a declaration whose internal subset nests brackets.
      const bool declaration = en(i, "<!");
      int attributs = 0;
      int profondeur = 0;
      char guillemet = 0;
      for (++i; i < n; ++i) {
        const char c = car(i);
        if (guillemet) {
          // Within quotes just the same quote matters: equals signs and closing brackets there
          // belong to the value.
          if (c == guillemet) guillemet = 0;
        } else if (c == '"' || c == '\'') {
          guillemet = c;
        } else if (c == '=' && !declaration) {
          // One equals sign per attribute: 1024 are accepted, the 1025th refuses the document.
          if (++attributs > kAttributsMaxParElement) return true;
        } else if (c == '<' && declaration) {
          // A document type may hold further declarations. Each inner opening raises the depth and
          // its closing lowers it, so that the closing found at depth 0 is that of the outer
          // declaration.
          ++profondeur;
        } else if (c == '>') {
          if (profondeur-- == 0) break;
        }
      }
    }
  }
  return false;
}

bool TropGrand() { return EchecDomXml(false, TCodeErreurDom::AnalyseIncorrecte, u"document trop grand"_qs, EFBIG); }

// The parser's name of the encoding of the bytes, from their layout and
// their declaration; empty when it is none of UTF-8, UTF-16 and ISO-8859-1
// (other encodings cost the parser's attribute checks more than the
// pre-scan counts), or when the declaration contradicts the layout.
QByteArray EncodageAdmis(const QByteArray& octets, const DispositionOctets& d) {
  // A declaration that is missing, malformed or without encoding leaves this empty, and the layout
  // alone then decides. Names are compared in upper case, so "utf-8" is accepted.
  QString declare;
  PseudoAttributs declaration;
  if (LirePseudoAttributs(DonneesDeclaration(octets), declaration)) {
    for (const auto& [nom, valeur] : declaration) {
      if (nom == u"encoding"_qs) declare = valeur.toUpper();
    }
  }
  if (d.pas == 2) {
    // Two-byte layouts accept "UTF-16" or no encoding at all; a declared "UTF-8" in such bytes is
    // a contradiction.
    if (!declare.isEmpty() && declare != u"UTF-16"_qs) return {};
    return d.decalage == 0 ? "UTF-16LE" : "UTF-16BE";
  }
  if (declare.isEmpty() || declare == u"UTF-8"_qs) return "UTF-8";
  // A mark at the start of one-byte data is that of UTF-8, which contradicts ISO-8859-1.
  if (declare == u"ISO-8859-1"_qs && d.debut == 0) return "ISO-8859-1";
  return {};
}

bool Analyser(const QByteArray& octets, bool texteUnicode, bool preserverBlancs,
              std::shared_ptr<TDocumentDomInterne>& resultat) {
  // The checks on size, encoding and attributes per tag come before the parser context exists, so
  // they return without anything to free and without the cost of a parse. resultat is set on
  // success alone.
  InitialiserLibxml();
  // INT_MAX bounds the size whatever cap is set, because xmlCtxtReadMemory takes the length as an
  // int.
  if (octets.size() > std::min<qsizetype>(TDocumentDom::TailleMax(), INT_MAX)) return TropGrand();
  // The parser is told the encoding, the byte-order mark left out: it
  // never guesses another one from the first bytes or the declaration.
  const DispositionOctets disposition = texteUnicode ? DispositionOctets() : DispositionDe(octets);
  const QByteArray encodage = texteUnicode ? QByteArray("UTF-8") : EncodageAdmis(octets, disposition);
  if (encodage.isEmpty())
    return EchecDomXml(false, TCodeErreurDom::AnalyseIncorrecte, u"encodage non pris en charge"_qs, EINVAL);
  if (TropDAttributs(octets))
    return EchecDomXml(false, TCodeErreurDom::AnalyseIncorrecte, u"trop d'attributs dans un élément"_qs, E2BIG);
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return EchecDomXml(false, TCodeErreurDom::AnalyseIncorrecte, QString(), ENOMEM);
  EtatChargement etat;
  etat.noeudsMax = g_noeudsMax.load(std::memory_order_relaxed);
  etat.attributsMax = g_attributsMax.load(std::memory_order_relaxed);
  // Must be set before the parse starts: the handlers installed below dereference it at their
  // first call.
  ctxt->_private = &etat;
  ctxt->sax->entityDecl = RefuserEntite;
  ctxt->sax->unparsedEntityDecl = RefuserEntiteNonAnalysee;
  // The tree builder's handlers are saved while the counting ones take their place; the counting
  // ones call them to build the tree.
  etat.element = std::exchange(ctxt->sax->startElementNs, CompterElement);
  etat.commentaire = std::exchange(ctxt->sax->comment, CompterCommentaire);
  etat.instruction = std::exchange(ctxt->sax->processingInstruction, CompterInstruction);
  etat.cdata = std::exchange(ctxt->sax->cdataBlock, CompterCdata);
  // No network access, no messages on the error stream, and the encoding given here wins over the
  // declared one. Without the shared dictionary, names are separate allocations.
  const int options =
      XML_PARSE_NONET | XML_PARSE_NODICT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
  const qsizetype debut = disposition.debut;
  xmlDocPtr doc = xmlCtxtReadMemory(ctxt, octets.constData() + debut, static_cast<int>(octets.size() - debut), nullptr,
                                    encodage.constData(), options);
  // Copied before the outcome is examined, so the counts are available for refused documents too.
  g_dernierBilan = etat.bilan;
  if (!doc || etat.entiteRefusee || etat.tropDeNoeuds || !ctxt->wellFormed) {
    TErreurDom erreur;
    int erreurSysteme = EINVAL;
    // The refusals are tested first: stopping the parser also leaves a broken parse behind, which
    // would otherwise be reported as a syntax error.
    if (etat.entiteRefusee) {
      erreur.code = TCodeErreurDom::EntiteInterdite;
      erreur.detail = u"déclaration d'entité"_qs;
    } else if (etat.tropDeNoeuds) {
      erreur.code = TCodeErreurDom::AnalyseIncorrecte;
      erreur.detail = u"trop de nœuds ou d'attributs dans le document"_qs;
      erreurSysteme = E2BIG;
    } else {
      erreur.code = TCodeErreurDom::AnalyseIncorrecte;
      // The message belongs to the parser context, so it is copied out before the context is
      // freed; int2 is where libxml2 puts the column.
      if (const xmlError* e = xmlCtxtGetLastError(ctxt)) {
        erreur.detail = QString::fromUtf8(e->message ? e->message : "").trimmed();
        erreur.ligne = e->line;
        erreur.colonne = e->int2;
      }
    }
    if (doc) xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    g_derniereErreur = erreur;
    errno = erreurSysteme;
    return false;
  }
  xmlFreeParserCtxt(ctxt);
  auto interne = std::make_shared<TDocumentDomInterne>();
  interne->doc = doc;
  MarquerUtf8(doc);
  // Blank texts may be freed outright here, since no handle to a node of this document exists yet.
  RetirerBlancs(reinterpret_cast<xmlNodePtr>(doc), preserverBlancs);
  // The declaration is kept written with double quotes, as it is written
  // for a new document.
  PseudoAttributs declaration;
  // The parser reads the declaration without making a node of it, so it is read again from the
  // bytes and put in front of the other children, where insertBefore expects it.
  if (LirePseudoAttributs(DonneesDeclaration(octets), declaration) && !declaration.empty()) {
    xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST "xml", X(U8(EcrirePseudoAttributs(declaration))));
    LierEnfant(reinterpret_cast<xmlNodePtr>(doc), pi, doc->children);
  }
  resultat = std::move(interne);
  return true;
}

// ---- XPath

void CapterErreurXPath(void* donnees, xmlErrorPtr erreur) {
  // donnees is the QString of selectNodes; of several messages the last one remains.
  if (erreur && erreur->message) *static_cast<QString*>(donnees) = QString::fromUtf8(erreur->message).trimmed();
}

// Turns xmlns:a="urn:x" into the pair a and urn:x. A name that is neither xmlns nor prefixed by
// it, a bad prefix or an empty URI fails the whole text, possibly with some pairs already stored,
// so callers should pass a temporary list.
bool LireSelectionNamespaces(const QString& valeur, std::vector<std::pair<QByteArray, QByteArray>>& prefixes) {
  PseudoAttributs declarations;
  if (!LirePseudoAttributs(valeur, declarations)) return false;
  prefixes.clear();
  for (const auto& [nom, uri] : declarations) {
    if (nom == u"xmlns"_qs) continue;  // XPath 1.0 has no default namespace
    if (!nom.startsWith(u"xmlns:"_qs)) return false;
    // 6 is the length of "xmlns:".
    const QByteArray prefixe = U8(nom.mid(6));
    if (prefixe.isEmpty() || xmlValidateNCName(X(prefixe), 0) != 0 || uri.isEmpty()) return false;
    prefixes.emplace_back(prefixe, U8(uri));
  }
  return true;
}

}  // namespace

const TErreurDom& DerniereErreurDom() { return g_derniereErreur; }

const TBilanAnalyseDom& DernierBilanAnalyseDom() { return g_dernierBilan; }

// Access to the handles' insides for the routines of this file.
struct TOutilsDom {
  static TNoeudDom Noeud(const std::shared_ptr<TDocumentDomInterne>& doc, xmlNodePtr n) {
    // A missing node becomes an empty handle, which the navigation methods accept, so that calls
    // can be chained without checks.
    if (!n) return TNoeudDom();
    if (n->type == XML_DOCUMENT_NODE) return TDocumentDom(doc);
    return TNoeudDom(doc, n);
  }
  // Takes over a node without parent: the set frees it with the document unless it is placed in
  // the tree. A null pointer means that libxml2 could not allocate it, hence ENOMEM.
  static TNoeudDom Orphelin(const std::shared_ptr<TDocumentDomInterne>& doc, xmlNodePtr n) {
    if (!n) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte, QString(), ENOMEM);
    doc->orphelins.insert(n);
    return TNoeudDom(doc, n);
  }
  static const std::shared_ptr<TDocumentDomInterne>& Interne(const TNoeudDom& n) { return n.doc_; }
  // The node that the link leads to from n (parent, child or sibling); none
  // from an attribute.
  static TNoeudDom Lien(const TNoeudDom& n, xmlNodePtr xmlNode::*lien) {
    // The children of an attribute are the text nodes of its value, which RemplacerValeurAttribut
    // frees; handles to them would be left dangling.
    if (!n.noeud_ || N(n.noeud_)->type == XML_ATTRIBUTE_NODE) return TNoeudDom();
    return Noeud(n.doc_, N(n.noeud_)->*lien);
  }
};

// ---- TNoeudDom

TTypeNoeudDom TNoeudDom::nodeType() const {
  if (!noeud_) return TTypeNoeudDom::Aucun;
  const int type = N(noeud_)->type;
  // libxml2 numbers these types as the DOM does, so the cast relies on TTypeNoeudDom using the
  // same numbers. The document type node has its own number outside that range and is mapped
  // separately.
  if (type >= 1 && type <= 12) return static_cast<TTypeNoeudDom>(type);
  if (type == XML_DTD_NODE) return TTypeNoeudDom::TypeDocument;
  return TTypeNoeudDom::Aucun;
}

QString TNoeudDom::nodeName() const {
  if (!noeud_) return QString();
  xmlNodePtr n = N(noeud_);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE: return QString::fromUtf8(NomQualifie(n));
    case XML_TEXT_NODE: return u"#text"_qs;
    case XML_CDATA_SECTION_NODE: return u"#cdata-section"_qs;
    case XML_COMMENT_NODE: return u"#comment"_qs;
    case XML_DOCUMENT_NODE: return u"#document"_qs;
    // Gives the target of a processing instruction and the name of a document type.
    default: return Q(n->name);
  }
}

QString TNoeudDom::localName() const {
  if (!noeud_) return QString();
  xmlNodePtr n = N(noeud_);
  if (n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) return QString();
  return Q(n->name);
}

QString TNoeudDom::prefix() const {
  if (!noeud_) return QString();
  xmlNodePtr n = N(noeud_);
  if ((n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) || !n->ns) return QString();
  return Q(n->ns->prefix);
}

QString TNoeudDom::namespaceURI() const {
  if (!noeud_) return QString();
  xmlNodePtr n = N(noeud_);
  if ((n->type != XML_ELEMENT_NODE && n->type != XML_ATTRIBUTE_NODE) || !n->ns) return QString();
  return Q(n->ns->href);
}

QString TNoeudDom::nodeValue() const {
  if (!noeud_) return QString();
  xmlNodePtr n = N(noeud_);
  switch (n->type) {
    case XML_ATTRIBUTE_NODE: return ValeurAttribut(reinterpret_cast<xmlAttrPtr>(n));
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: {
      const QString v = Q(n->content);
      // Empty content is returned as an empty string, as null is kept for nodes that have no
      // value, such as elements.
      return v.isNull() ? QString(u""_qs) : v;
    }
    default: return QString();
  }
}

bool TNoeudDom::setNodeValue(const QString& valeur) const {
  if (!noeud_) return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte);
  xmlNodePtr n = N(noeud_);
  switch (n->type) {
    case XML_ATTRIBUTE_NODE: RemplacerValeurAttribut(reinterpret_cast<xmlAttrPtr>(n), U8(valeur)); return true;
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    // For these types xmlNodeSetContent stores the text as it is; for an element it would
    // interpret references.
    case XML_PI_NODE: xmlNodeSetContent(n, X(U8(valeur))); return true;
    default: return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte, nodeName());
  }
}

QString TNoeudDom::text() const {
  if (!noeud_) return QString();
  // Joins the text of the node and its descendants, in document order.
  QString r = QLibere(xmlNodeGetContent(N(noeud_)));
  return r.isNull() ? QString(u""_qs) : r;
}

QString TNoeudDom::xml() const {
  if (!noeud_) return QString();
  return XmlNoeud(N(noeud_));
}

TNoeudDom TNoeudDom::parentNode() const { return TOutilsDom::Lien(*this, &xmlNode::parent); }

TNoeudDom TNoeudDom::firstChild() const { return TOutilsDom::Lien(*this, &xmlNode::children); }

TNoeudDom TNoeudDom::lastChild() const { return TOutilsDom::Lien(*this, &xmlNode::last); }

TNoeudDom TNoeudDom::previousSibling() const { return TOutilsDom::Lien(*this, &xmlNode::prev); }

TNoeudDom TNoeudDom::nextSibling() const { return TOutilsDom::Lien(*this, &xmlNode::next); }

bool TNoeudDom::hasChildNodes() const { return static_cast<bool>(firstChild()); }

// A snapshot: nodes added or removed later do not change the list, so it can be walked while the
// tree is edited.
TListeNoeudsDom TNoeudDom::childNodes() const {
  TListeNoeudsDom liste;
  for (TNoeudDom f = firstChild(); f; f = f.nextSibling()) liste.noeuds_.push_back(f);
  return liste;
}

TDocumentDom TNoeudDom::ownerDocument() const {
  // The document itself has no owner, so it answers an empty handle; documentDuNoeud gives the
  // document in that case too.
  if (!noeud_ || N(noeud_)->type == XML_DOCUMENT_NODE) return TDocumentDom();
  return TDocumentDom(doc_);
}

TDocumentDom TNoeudDom::documentDuNoeud() const {
  if (!noeud_) return TDocumentDom();
  return TDocumentDom(doc_);
}

TAttributsDom TNoeudDom::attributes() const {
  if (!noeud_) return TAttributsDom();
  xmlNodePtr n = N(noeud_);
  // The declaration counts as having attributes though it is an instruction; TAttributsDom works
  // on its text instead of on attribute nodes.
  if (n->type != XML_ELEMENT_NODE && !EstDeclaration(n)) return TAttributsDom();
  return TAttributsDom(doc_, noeud_);
}

TNoeudDom TNoeudDom::appendChild(const TNoeudDom& fils) const { return insertBefore(fils, TNoeudDom()); }

// The checks come first and the tree is touched once they have passed, so a refused insertion
// leaves the child where it was. A child already placed in this document is moved. An empty avant
// appends.
TNoeudDom TNoeudDom::insertBefore(const TNoeudDom& fils, const TNoeudDom& avant) const {
  if (!noeud_ || !fils.noeud_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  if (fils.doc_ != doc_ || (avant.noeud_ && avant.doc_ != doc_)) {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::AutreDocument, fils.nodeName());
  }
  xmlNodePtr p = N(noeud_);
  xmlNodePtr f = N(fils.noeud_);
  xmlNodePtr a = N(avant.noeud_);
  const auto hierarchie = [&] {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::HierarchieIncorrecte, fils.nodeName());
  };
  if (p->type != XML_ELEMENT_NODE && p->type != XML_DOCUMENT_NODE) return hierarchie();
  switch (f->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: break;
    default: return hierarchie();
  }
  // Refuses to put a node inside itself or one of its descendants, which would close the parent
  // links into a loop.
  for (xmlNodePtr x = p; x; x = x->parent) {
    if (x == f) return hierarchie();
  }
  if (a && a->parent != p) return EchecDomXml(TNoeudDom(), TCodeErreurDom::NoeudIntrouvable, avant.nodeName());
  // Inserting a node before itself changes nothing; going on would unlink it and then use it as
  // its own neighbour.
  if (a == f) return fils;
  if (p->type == XML_DOCUMENT_NODE) {
    if (f->type == XML_TEXT_NODE || f->type == XML_CDATA_SECTION_NODE) return hierarchie();
    // The first child apart from the moved node, so that moving a node within the document is
    // judged as if it had already been taken out.
    xmlNodePtr premier = p->children == f ? f->next : p->children;
    for (xmlNodePtr x = p->children; x; x = x->next) {
      if (x == f) continue;
      // One root element: a second one is refused, while moving the present root passes because
      // the loop skips f.
      if (f->type == XML_ELEMENT_NODE && x->type == XML_ELEMENT_NODE) return hierarchie();
      if (EstDeclaration(f) && EstDeclaration(x)) return hierarchie();
    }
    // The declaration comes first, and nothing goes before it.
    if (EstDeclaration(f) && a != premier) return hierarchie();
    // Appending to a document that holds a declaration passes, since a is then null and differs
    // from premier.
    if (!EstDeclaration(f) && premier && EstDeclaration(premier) && a == premier) return hierarchie();
  } else if (EstDeclaration(f)) {
    return hierarchie();
  }
  // Unlinking comes before linking, or the old neighbours would still point to the node.
  if (f->parent) xmlUnlinkNode(f);
  LierEnfant(p, f, a);
  // Runs after the node is linked, because what is in scope depends on its new ancestors.
  if (f->type == XML_ELEMENT_NODE && !NamespacesEnPortee(doc_->doc, f)) xmlReconciliateNs(doc_->doc, f);
  return fils;
}

TNoeudDom TNoeudDom::removeChild(const TNoeudDom& fils) const {
  if (!fils.noeud_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  if (!noeud_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::NoeudIntrouvable, fils.nodeName());
  xmlNodePtr f = N(fils.noeud_);
  if (fils.doc_ != doc_ || f->type == XML_ATTRIBUTE_NODE || f->parent != N(noeud_)) {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::NoeudIntrouvable, fils.nodeName());
  }
  xmlUnlinkNode(f);
  // Detached but not freed, as the returned handle and others may still point to it.
  doc_->orphelins.insert(f);
  return fils;
}

TNoeudDom TNoeudDom::cloneNode(bool profond) const {
  if (!noeud_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  xmlNodePtr n = N(noeud_);
  if (n->type == XML_DOCUMENT_NODE || n->type == XML_DTD_NODE) {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte, nodeName());
  }
  if (n->type == XML_ATTRIBUTE_NODE) {
    xmlAttrPtr a = reinterpret_cast<xmlAttrPtr>(n);
    // The copy shares the original's namespace, which is possible because both belong to the same
    // document.
    return TOutilsDom::Orphelin(
        doc_, reinterpret_cast<xmlNodePtr>(NouvelAttribut(
                  doc_->doc, a->ns, QByteArray(reinterpret_cast<const char*>(a->name)), U8(ValeurAttribut(a)))));
  }
  // Mode 1 copies the whole subtree; mode 2 copies the node with its attributes and namespaces but
  // without children.
  return TOutilsDom::Orphelin(doc_, xmlDocCopyNode(n, doc_->doc, profond ? 1 : 2));
}

QString TNoeudDom::getAttribute(const QString& nom) const {
  if (!noeud_ || N(noeud_)->type != XML_ELEMENT_NODE) return QString();
  xmlAttrPtr a = TrouverAttribut(N(noeud_), U8(nom));
  // A missing attribute gives a null string, an empty one a string that is empty but not null.
  return a ? ValeurAttribut(a) : QString();
}

bool TNoeudDom::hasAttribute(const QString& nom) const {
  return noeud_ && N(noeud_)->type == XML_ELEMENT_NODE && TrouverAttribut(N(noeud_), U8(nom));
}

bool TNoeudDom::setAttribute(const QString& nom, const QString& valeur) const {
  if (!noeud_ || N(noeud_)->type != XML_ELEMENT_NODE)
    return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte, nodeName());
  xmlNodePtr e = N(noeud_);
  const QByteArray nom8 = U8(nom);
  if (nom8.isEmpty() || xmlValidateName(X(nom8), 0) != 0) return EchecDomXml(false, TCodeErreurDom::NomIncorrect, nom);
  const QByteArray valeur8 = U8(valeur);
  // An existing attribute keeps its node, so its position and the handles to it stay valid.
  if (xmlAttrPtr a = TrouverAttribut(e, nom8)) {
    RemplacerValeurAttribut(a, valeur8);
    return true;
  }
  const auto [prefixe, local] = DecouperNomQualifie(nom8);
  xmlNsPtr ns = nullptr;
  // With a prefix in scope, the attribute gets that namespace and its local name. Otherwise, as
  // for "xmlns:a", the full name is stored without namespace; NomQualifie gives the same text
  // either way.
  if (!prefixe.isEmpty() && prefixe != "xmlns" && !local.isEmpty()) ns = xmlSearchNs(doc_->doc, e, X(prefixe));
  xmlAttrPtr a = NouvelAttribut(doc_->doc, ns, ns ? local : nom8, valeur8);
  if (!a) return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte, nom, ENOMEM);
  LierAttribut(e, a);
  return true;
}

bool TNoeudDom::removeAttribute(const QString& nom) const {
  if (!noeud_ || N(noeud_)->type != XML_ELEMENT_NODE)
    return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte, nodeName());
  if (xmlAttrPtr a = TrouverAttribut(N(noeud_), U8(nom))) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
    // Removing an attribute that does not exist is a success; a removed one is kept for the
    // handles that may refer to it.
    doc_->orphelins.insert(reinterpret_cast<xmlNodePtr>(a));
  }
  return true;
}

TNoeudDom TNoeudDom::getAttributeNode(const QString& nom) const {
  if (!noeud_ || N(noeud_)->type != XML_ELEMENT_NODE) return TNoeudDom();
  return TOutilsDom::Noeud(doc_, reinterpret_cast<xmlNodePtr>(TrouverAttribut(N(noeud_), U8(nom))));
}

bool TNoeudDom::selectNodes(const QString& xpath, TListeNoeudsDom& noeuds) const {
  noeuds.noeuds_.clear();
  if (!noeud_) return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte);
  InitialiserLibxml();
  xmlXPathContextPtr ctxt = xmlXPathNewContext(doc_->doc);
  if (!ctxt) return EchecDomXml(false, TCodeErreurDom::XPathIncorrect, xpath, ENOMEM);
  QString message;
  // Relative paths start at this node, while absolute ones start at the document.
  ctxt->node = N(noeud_);
  ctxt->error = CapterErreurXPath;
  ctxt->userData = &message;
  for (const auto& [prefixe, uri] : doc_->prefixesXPath) xmlXPathRegisterNs(ctxt, X(prefixe), X(uri));
  xmlXPathObjectPtr resultat = xmlXPathEvalExpression(X(U8(xpath)), ctxt);
  // An expression whose result is no node set, such as count(//a), is refused even though it
  // evaluates; the detail is then the expression alone.
  const bool ok = resultat && resultat->type == XPATH_NODESET;
  if (ok && resultat->nodesetval) {
    for (int i = 0; i < resultat->nodesetval->nodeNr; ++i) {
      xmlNodePtr n = resultat->nodesetval->nodeTab[i];
      // Namespace nodes in a result are libxml2's own copies, freed with the result, so a handle
      // to one would not outlive this call.
      if (n->type == XML_NAMESPACE_DECL) continue;
      noeuds.noeuds_.push_back(TOutilsDom::Noeud(doc_, n));
    }
  }
  xmlXPathFreeObject(resultat);
  xmlXPathFreeContext(ctxt);
  if (!ok) {
    return EchecDomXml(false, TCodeErreurDom::XPathIncorrect, message.isEmpty() ? xpath : xpath + u" : "_qs + message);
  }
  return true;
}

// True with an empty noeud means that the expression is valid and matches nothing; a failed one
// gives false, also with an empty noeud.
bool TNoeudDom::selectSingleNode(const QString& xpath, TNoeudDom& noeud) const {
  TListeNoeudsDom noeuds;
  const bool ok = selectNodes(xpath, noeuds);
  noeud = noeuds.item(0);
  return ok;
}

// ---- TDocumentDom

TDocumentDom::TDocumentDom(std::shared_ptr<TDocumentDomInterne> doc) {
  // Read before doc is moved from, as the pointer in doc is null afterwards.
  noeud_ = doc->doc;
  doc_ = std::move(doc);
}

TDocumentDom TDocumentDom::Creer() {
  InitialiserLibxml();
  auto interne = std::make_shared<TDocumentDomInterne>();
  interne->doc = xmlNewDoc(BAD_CAST "1.0");
  // The new document has no child yet, not even a declaration: a caller who wants one makes it
  // with createProcessingInstruction and inserts it first.
  MarquerUtf8(interne->doc);
  return TDocumentDom(std::move(interne));
}

void TDocumentDom::SetTailleMax(qsizetype octets) { g_tailleMax.store(octets, std::memory_order_relaxed); }

qsizetype TDocumentDom::TailleMax() { return g_tailleMax.load(std::memory_order_relaxed); }

void TDocumentDom::SetNoeudsMax(int64_t noeuds) { g_noeudsMax.store(noeuds, std::memory_order_relaxed); }

int64_t TDocumentDom::NoeudsMax() { return g_noeudsMax.load(std::memory_order_relaxed); }

void TDocumentDom::SetAttributsMax(int64_t attributs) { g_attributsMax.store(attributs, std::memory_order_relaxed); }

int64_t TDocumentDom::AttributsMax() { return g_attributsMax.load(std::memory_order_relaxed); }

bool TDocumentDom::ChargerTexte(const QString& texte, TDocumentDom& doc, bool preserverBlancs) {
  doc = TDocumentDom();
  g_dernierBilan = TBilanAnalyseDom();
  QStringView vue(texte);
  // A leading U+FEFF is a byte-order mark, not text, and the parser is not asked to skip it.
  if (vue.startsWith(QChar(0xFEFF))) vue = vue.sliced(1);
  // A text has at least as many UTF-8 bytes as UTF-16 units: refused before it is converted.
  if (vue.size() > TailleMax()) return TropGrand();
  std::shared_ptr<TDocumentDomInterne> interne;
  // The text is already decoded, so it is parsed as UTF-8 whatever encoding its declaration names.
  if (!Analyser(vue.toUtf8(), true, preserverBlancs, interne)) return false;
  doc = TDocumentDom(std::move(interne));
  return true;
}

bool TDocumentDom::ChargerOctets(const QByteArray& octets, TDocumentDom& doc, bool preserverBlancs) {
  doc = TDocumentDom();
  g_dernierBilan = TBilanAnalyseDom();
  std::shared_ptr<TDocumentDomInterne> interne;
  if (!Analyser(octets, false, preserverBlancs, interne)) return false;
  doc = TDocumentDom(std::move(interne));
  return true;
}

bool TDocumentDom::ChargerFichier(const QString& chemin, TDocumentDom& doc, bool preserverBlancs) {
  doc = TDocumentDom();
  g_dernierBilan = TBilanAnalyseDom();
  QFile fichier(chemin);
  if (!fichier.open(QIODevice::ReadOnly)) {
    return EchecDomXml(false, TCodeErreurDom::LectureFichier, chemin + u" : "_qs + fichier.errorString(), ENOENT);
  }
  const qsizetype tailleMax = TailleMax();
  // An early refusal by the reported size, which saves reading a large file; the check in the loop
  // holds whatever the size says.
  if (!fichier.isSequential() && fichier.size() > tailleMax) return TropGrand();
  // Read piece by piece up to the cap, whatever size the file reports (a
  // pipe or a device reports none).
  QByteArray octets;
  char tampon[1 << 16];
  for (;;) {
    const qint64 lus = fichier.read(tampon, sizeof tampon);
    if (lus < 0) {
      return EchecDomXml(false, TCodeErreurDom::LectureFichier, chemin + u" : "_qs + fichier.errorString(), EIO);
    }
    if (lus == 0) break;
    // Checked before the piece is appended, so the collected bytes do not exceed the cap.
    if (octets.size() + lus > tailleMax) return TropGrand();
    octets.append(tampon, static_cast<qsizetype>(lus));
  }
  return ChargerOctets(octets, doc, preserverBlancs);
}

TNoeudDom TDocumentDom::documentElement() const {
  if (!doc_) return TNoeudDom();
  return TOutilsDom::Noeud(doc_, xmlDocGetRootElement(doc_->doc));
}

TNoeudDom TDocumentDom::createElement(const QString& nom) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  const QByteArray nom8 = U8(nom);
  if (nom8.isEmpty() || xmlValidateName(X(nom8), 0) != 0)
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::NomIncorrect, nom);
  // xmlValidateName allows colons, so "a:b" is accepted and stored whole as a name without
  // namespace; createElementNS is the way to bind a prefix.
  return TOutilsDom::Orphelin(doc_, xmlNewDocNode(doc_->doc, nullptr, X(nom8), nullptr));
}

TNoeudDom TDocumentDom::createElementNS(const QString& espaceDeNoms, const QString& nomQualifie) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  QByteArray prefixe;
  QByteArray local;
  if (!LireNomQualifie(espaceDeNoms, nomQualifie, prefixe, local)) return TNoeudDom();
  if (espaceDeNoms.isEmpty()) return createElement(nomQualifie);
  // These two prefixes are reserved by the XML namespace rules and cannot be bound here.
  if (prefixe == "xmlns" || prefixe == "xml")
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::EspaceDeNomsIncorrect, nomQualifie);
  xmlNodePtr e = xmlNewDocNode(doc_->doc, nullptr, X(local), nullptr);
  if (!e) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte, nomQualifie, ENOMEM);
  // The namespace is declared on the element itself, so it stays in scope wherever the element is
  // inserted and NamespacesEnPortee finds nothing to repair. Without prefix it becomes the default
  // namespace.
  xmlSetNs(e, xmlNewNs(e, X(U8(espaceDeNoms)), prefixe.isEmpty() ? nullptr : X(prefixe)));
  return TOutilsDom::Orphelin(doc_, e);
}

TNoeudDom TDocumentDom::createAttribute(const QString& nom) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  const QByteArray nom8 = U8(nom);
  if (nom8.isEmpty() || xmlValidateName(X(nom8), 0) != 0)
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::NomIncorrect, nom);
  return TOutilsDom::Orphelin(doc_,
                              reinterpret_cast<xmlNodePtr>(NouvelAttribut(doc_->doc, nullptr, nom8, QByteArray())));
}

TNoeudDom TDocumentDom::createAttributeNS(const QString& espaceDeNoms, const QString& nomQualifie) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  QByteArray prefixe;
  QByteArray local;
  if (!LireNomQualifie(espaceDeNoms, nomQualifie, prefixe, local)) return TNoeudDom();
  if (espaceDeNoms.isEmpty()) return createAttribute(nomQualifie);
  // An attribute without prefix is in no namespace, even under a default one, so a URI without
  // prefix could not be expressed.
  if (prefixe.isEmpty() || prefixe == "xmlns" || prefixe == "xml") {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::EspaceDeNomsIncorrect, nomQualifie);
  }
  xmlNsPtr ns = xmlNewNs(nullptr, X(U8(espaceDeNoms)), X(prefixe));
  if (!ns) return EchecDomXml(TNoeudDom(), TCodeErreurDom::EspaceDeNomsIncorrect, nomQualifie);
  // An attribute cannot hold a declaration, so the document owns this one until its end, even
  // after setNamedItem has pointed the attribute to a declaration on an element.
  doc_->espacesLibres.push_back(ns);
  return TOutilsDom::Orphelin(doc_, reinterpret_cast<xmlNodePtr>(NouvelAttribut(doc_->doc, ns, local, QByteArray())));
}

TNoeudDom TDocumentDom::createTextNode(const QString& texte) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  return TOutilsDom::Orphelin(doc_, xmlNewDocText(doc_->doc, X(U8(texte))));
}

TNoeudDom TDocumentDom::createCDATASection(const QString& texte) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  const QByteArray texte8 = U8(texte);
  return TOutilsDom::Orphelin(doc_, xmlNewCDataBlock(doc_->doc, X(texte8), static_cast<int>(texte8.size())));
}

TNoeudDom TDocumentDom::createComment(const QString& texte) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  return TOutilsDom::Orphelin(doc_, xmlNewDocComment(doc_->doc, X(U8(texte))));
}

// Makes a copy that belongs to this document and has no parent; the source stays in its own tree.
// Attributes and whole documents are refused.
TNoeudDom TDocumentDom::importNode(const TNoeudDom& noeud, bool profond) const {
  if (!doc_ || !noeud.noeud_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  xmlNodePtr n = N(noeud.noeud_);
  switch (n->type) {
    case XML_ELEMENT_NODE:
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE: return TOutilsDom::Orphelin(doc_, xmlDocCopyNode(n, doc_->doc, profond ? 1 : 2));
    default: return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte, noeud.nodeName());
  }
}

TNoeudDom TDocumentDom::createProcessingInstruction(const QString& cible, const QString& donnees) const {
  if (!doc_) return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte);
  const QByteArray cible8 = U8(cible);
  if (cible8.isEmpty() || xmlValidateNCName(X(cible8), 0) != 0)
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::NomIncorrect, cible);
  PseudoAttributs attributs;
  // The text of a declaration must read as name and value pairs, because TAttributsDom parses it
  // later; other targets take free text.
  if (cible8 == "xml" && !LirePseudoAttributs(donnees, attributs)) {
    return EchecDomXml(TNoeudDom(), TCodeErreurDom::OperationIncorrecte, donnees);
  }
  return TOutilsDom::Orphelin(doc_, xmlNewDocPI(doc_->doc, X(cible8), X(U8(donnees))));
}

bool TDocumentDom::setProperty(const QString& nom, const QString& valeur) const {
  if (!doc_) return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte);
  if (nom == u"SelectionNamespaces"_qs) {
    std::vector<std::pair<QByteArray, QByteArray>> prefixes;
    // Parsed into a local list, so that a wrong value leaves the prefixes in force unchanged.
    if (!LireSelectionNamespaces(valeur, prefixes))
      return EchecDomXml(false, TCodeErreurDom::EspaceDeNomsIncorrect, valeur);
    doc_->prefixesXPath = std::move(prefixes);
    doc_->selectionNamespaces = valeur;
    return true;
  }
  // XPath is the one language supported: setting it is accepted without effect, another value is
  // refused.
  if (nom == u"SelectionLanguage"_qs && valeur == u"XPath"_qs) return true;
  return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte, nom);
}

QString TDocumentDom::getProperty(const QString& nom) const {
  if (!doc_) return QString();
  if (nom == u"SelectionNamespaces"_qs) return doc_->selectionNamespaces;
  if (nom == u"SelectionLanguage"_qs) return u"XPath"_qs;
  return QString();
}

// ---- TListeNoeudsDom

TNoeudDom TListeNoeudsDom::item(int32_t indice) const {
  if (indice < 0 || indice >= length()) return TNoeudDom();
  return noeuds_[static_cast<size_t>(indice)];
}

// ---- TAttributsDom

namespace {

// Parses the text at each call, so a change made with setNodeValue shows at once. A malformed text
// gives the pairs that precede the error.
PseudoAttributs PseudoAttributsDe(xmlNodePtr declaration) {
  PseudoAttributs attributs;
  LirePseudoAttributs(Q(declaration->content), attributs);
  return attributs;
}

}  // namespace

int32_t TAttributsDom::length() const {
  if (!noeud_) return 0;
  xmlNodePtr n = N(noeud_);
  if (EstDeclaration(n)) return static_cast<int32_t>(PseudoAttributsDe(n).size());
  int32_t compte = 0;
  for (xmlAttrPtr a = n->properties; a; a = a->next) ++compte;
  return compte;
}

TNoeudDom TAttributsDom::item(int32_t indice) const {
  if (!noeud_ || indice < 0) return TNoeudDom();
  xmlNodePtr n = N(noeud_);
  if (EstDeclaration(n)) {
    const PseudoAttributs attributs = PseudoAttributsDe(n);
    if (indice >= static_cast<int32_t>(attributs.size())) return TNoeudDom();
    const auto& [nom, valeur] = attributs[static_cast<size_t>(indice)];
    // A declaration has no attribute nodes, so a detached copy is made at each call: changing it
    // does not change the declaration, for which setNamedItem is needed. The copies last until the
    // document goes.
    return TOutilsDom::Orphelin(doc_,
                                reinterpret_cast<xmlNodePtr>(NouvelAttribut(doc_->doc, nullptr, U8(nom), U8(valeur))));
  }
  xmlAttrPtr a = n->properties;
  // Walks the chain from the start, so a loop over many attributes by index costs the square of
  // their number. Past the end a is null, which gives an empty handle.
  for (int32_t i = 0; a && i < indice; ++i) a = a->next;
  return TOutilsDom::Noeud(doc_, reinterpret_cast<xmlNodePtr>(a));
}

TNoeudDom TAttributsDom::getNamedItem(const QString& nom) const {
  if (!noeud_) return TNoeudDom();
  xmlNodePtr n = N(noeud_);
  if (EstDeclaration(n)) {
    for (const auto& [cle, valeur] : PseudoAttributsDe(n)) {
      if (cle == nom) {
        return TOutilsDom::Orphelin(
            doc_, reinterpret_cast<xmlNodePtr>(NouvelAttribut(doc_->doc, nullptr, U8(cle), U8(valeur))));
      }
    }
    return TNoeudDom();
  }
  return TOutilsDom::Noeud(doc_, reinterpret_cast<xmlNodePtr>(TrouverAttribut(n, U8(nom))));
}

bool TAttributsDom::setNamedItem(const TNoeudDom& attribut) const {
  if (!noeud_ || !attribut.noeud_) return EchecDomXml(false, TCodeErreurDom::OperationIncorrecte);
  if (TOutilsDom::Interne(attribut) != doc_)
    return EchecDomXml(false, TCodeErreurDom::AutreDocument, attribut.nodeName());
  xmlNodePtr n = N(noeud_);
  xmlNodePtr a = N(attribut.noeud_);
  if (a->type != XML_ATTRIBUTE_NODE)
    return EchecDomXml(false, TCodeErreurDom::HierarchieIncorrecte, attribut.nodeName());
  const QByteArray nom = NomQualifie(a);
  if (EstDeclaration(n)) {
    PseudoAttributs attributs = PseudoAttributsDe(n);
    const QString cle = QString::fromUtf8(nom);
    const QString valeur = ValeurAttribut(reinterpret_cast<xmlAttrPtr>(a));
    bool remplace = false;
    // Replaces the value in place, so the order of the pairs stays; a new name goes to the end.
    // The attribute given is just read and remains detached.
    for (auto& [c, v] : attributs) {
      if (c == cle) {
        v = valeur;
        remplace = true;
      }
    }
    if (!remplace) attributs.emplace_back(cle, valeur);
    xmlNodeSetContent(n, X(U8(EcrirePseudoAttributs(attributs))));
    return true;
  }
  if (a->parent == n) return true;
  // An attribute placed on another element must be removed from it first; it is not moved
  // silently.
  if (a->parent) return EchecDomXml(false, TCodeErreurDom::HierarchieIncorrecte, attribut.nodeName());
  // A namespace of its own is declared on the element, unless already in scope.
  if (a->ns) {
    xmlNsPtr enPortee = xmlSearchNs(doc_->doc, n, a->ns->prefix);
    // Compares the URIs, as the same prefix may be bound to another one further up. xmlNewNs
    // returns null when this element itself already binds the prefix, and the call is then
    // refused.
    if (!enPortee || !xmlStrEqual(enPortee->href, a->ns->href)) {
      enPortee = xmlNewNs(n, a->ns->href, a->ns->prefix);
      if (!enPortee) return EchecDomXml(false, TCodeErreurDom::EspaceDeNomsIncorrect, attribut.nodeName());
    }
    a->ns = enPortee;
  }
  // The old attribute of that name is detached after the namespace step, so that a refusal there
  // leaves the element's attributes untouched.
  if (xmlAttrPtr ancien = TrouverAttribut(n, nom)) {
    xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(ancien));
    doc_->orphelins.insert(reinterpret_cast<xmlNodePtr>(ancien));
  }
  LierAttribut(n, reinterpret_cast<xmlAttrPtr>(a));
  return true;
}

TNoeudDom TAttributsDom::removeNamedItem(const QString& nom) const {
  if (!noeud_) return TNoeudDom();
  xmlNodePtr n = N(noeud_);
  if (EstDeclaration(n)) {
    PseudoAttributs attributs = PseudoAttributsDe(n);
    for (auto it = attributs.begin(); it != attributs.end(); ++it) {
      if (it->first != nom) continue;
      // The copy is made before erase, which invalidates the iterator and the strings it refers
      // to.
      const TNoeudDom retire = TOutilsDom::Orphelin(
          doc_, reinterpret_cast<xmlNodePtr>(NouvelAttribut(doc_->doc, nullptr, U8(it->first), U8(it->second))));
      attributs.erase(it);
      xmlNodeSetContent(n, X(U8(EcrirePseudoAttributs(attributs))));
      return retire;
    }
    return TNoeudDom();
  }
  xmlAttrPtr a = TrouverAttribut(n, U8(nom));
  if (!a) return TNoeudDom();
  xmlUnlinkNode(reinterpret_cast<xmlNodePtr>(a));
  // The removed attribute itself is returned, so it can be placed again with setNamedItem, on this
  // element or another one of the document.
  doc_->orphelins.insert(reinterpret_cast<xmlNodePtr>(a));
  return TOutilsDom::Noeud(doc_, reinterpret_cast<xmlNodePtr>(a));
}

}  // namespace orvane
