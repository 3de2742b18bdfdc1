/*
 * Drives the DOM wrapper from text, bytes and files to a tree, through edits and queries, and back
 * to text. A load that fails leaves its document handle empty and puts the reason in the last
 * error, which the tests read through DerniereErreurDom() after the failing call; errno is checked
 * too where limits are tested. Documents are either parsed or built node by node from a document
 * that creates them, and many results are judged by their written XML. The limits on size, nodes
 * and attributes are static, so the two tests that lower them set the defaults again at their end.
 */
#include "platform/systeme/dom_xml.h"

#include "testing/memoire_essai.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QFile>

#include <cerrno>
#include <functional>
#include <vector>

namespace orvane {
namespace {

// Uses EXPECT and not ASSERT because gtest's fatal assertions return without a value and so only
// compile in void functions. After a failed load the caller therefore goes on with whatever
// document it was given.
TDocumentDom Charger(const QString& texte, bool preserverBlancs = false) {
  TDocumentDom doc;
  EXPECT_TRUE(TDocumentDom::ChargerTexte(texte, doc, preserverBlancs)) << qPrintable(DerniereErreurDom().detail);
  return doc;
}

// The table separates two reasons for refusal: a document that declares an entity gets
// EntiteInterdite, while one that uses an undeclared entity, is malformed or is empty is an
// ordinary parse error. The nested entities would expand to only 8 * 8 * 10 = 640 characters, so
// the first case does not depend on a size limit.
TEST(DomXml, ChargementRefuseLesEntitesEtLeReseau) {
  struct Cas {
    const char* nom;
    QString texte;
    TCodeErreurDom code;
  };
  const std::vector<Cas> cas = {
      {"milliard de rires",
       u"<?xml version=\"1.0\"?><!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
       u"<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><l>&c;</l>"_qs,
       TCodeErreurDom::EntiteInterdite},
      {"entite externe", u"<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><r>&x;</r>"_qs,
       TCodeErreurDom::EntiteInterdite},
      {"entite parametre", u"<!DOCTYPE r [<!ENTITY % p SYSTEM \"http://127.0.0.1:1/p.dtd\"> %p;]><r/>"_qs,
       TCodeErreurDom::EntiteInterdite},
      {"entite non declaree", u"<r>&x;</r>"_qs, TCodeErreurDom::AnalyseIncorrecte},
      {"mal forme", u"<r><a></r>"_qs, TCodeErreurDom::AnalyseIncorrecte},
      {"vide", u""_qs, TCodeErreurDom::AnalyseIncorrecte},
  };
  // A fresh document for each case, so the check for an empty handle cannot be met or spoiled by
  // an earlier load.
  for (const Cas& c : cas) {
    TDocumentDom doc;
    EXPECT_FALSE(TDocumentDom::ChargerTexte(c.texte, doc)) << c.nom;
    EXPECT_FALSE(doc) << c.nom;
    EXPECT_EQ(DerniereErreurDom().code, c.code) << c.nom;
  }
  // A DTD without entities is accepted, and the DTD is not fetched.
  TDocumentDom doc;
  EXPECT_TRUE(TDocumentDom::ChargerTexte(u"<!DOCTYPE r SYSTEM \"http://127.0.0.1:1/r.dtd\"><r>&amp;</r>"_qs, doc));
  // The entity amp is predefined by XML and needs no declaration, so refusing declared entities
  // must not touch it.
  EXPECT_EQ(doc.documentElement().text(), u"&"_qs);
}

TEST(DomXml, ErreurAnalyseDonneLaPosition) {
  TDocumentDom doc;
  ASSERT_FALSE(TDocumentDom::ChargerTexte(u"<r>\n<a>\n</r>"_qs, doc));
  EXPECT_EQ(DerniereErreurDom().ligne, 3);
  EXPECT_FALSE(DerniereErreurDom().detail.isEmpty());
}

TEST(DomXml, LesBlancsEntreElementsDisparaissent) {
  const QString texte = u"<r>\n\t<a> x </a>\n\t<b xml:space=\"preserve\">  </b>\n\t<c>  </c>\n</r>"_qs;
  const TDocumentDom doc = Charger(texte);
  const TNoeudDom r = doc.documentElement();
  // The root holds three elements and four runs of blanks around them. By default only the
  // elements remain; with preserverBlancs the count is 3 + 4 = 7, as checked at the end.
  ASSERT_EQ(r.childNodes().length(), 3);
  EXPECT_EQ(r.firstChild().firstChild().nodeValue(), u" x "_qs);  // text with content keeps its blanks
  EXPECT_EQ(r.childNodes().item(1).firstChild().nodeValue(), u"  "_qs);
  // The blank text of b survived because of xml:space="preserve"; c has the same content without
  // that attribute, so it ends up with no child at all.
  EXPECT_FALSE(r.lastChild().hasChildNodes());
  // Asked for, every blank stays.
  EXPECT_EQ(Charger(texte, true).documentElement().childNodes().length(), 7);
}

// An XML declaration must come back as a processing instruction named xml, placed before the root,
// whatever encoding the bytes used. The same letter é is written in the bytes of each encoding, so
// a wrong decoding shows up in the root's text.
TEST(DomXml, DeclarationGardeeCommePremierNoeud) {
  struct Cas {
    const char* nom;
    QByteArray octets;
    QString donnees;  // empty: no declaration
  };
  const QString utf16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><r>é</r>"_qs;
  QByteArray utf16le("\xFF\xFE");
  // Copies the code units as they lie in memory, two bytes each, after the mark FF FE. The bytes
  // agree with that mark only on a little-endian machine.
  utf16le.append(reinterpret_cast<const char*>(utf16.utf16()), utf16.size() * 2);
  const std::vector<Cas> cas = {
      {"utf8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r>\xC3\xA9</r>", u"version=\"1.0\" encoding=\"UTF-8\""_qs},
      {"apostrophes", "<?xml version='1.0' standalone='yes'?><r>\xC3\xA9</r>",
       u"version=\"1.0\" standalone=\"yes\""_qs},
      {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r>\xE9</r>",
       u"version=\"1.0\" encoding=\"ISO-8859-1\""_qs},
      {"marque utf8", "\xEF\xBB\xBF<?xml version=\"1.0\"?><r>\xC3\xA9</r>", u"version=\"1.0\""_qs},
      {"utf16", utf16le, u"version=\"1.0\" encoding=\"UTF-16\""_qs},
      {"sans", "<r>\xC3\xA9</r>", QString()},
  };
  for (const Cas& c : cas) {
    TDocumentDom doc;
    ASSERT_TRUE(TDocumentDom::ChargerOctets(c.octets, doc)) << c.nom << qPrintable(DerniereErreurDom().detail);
    EXPECT_EQ(doc.documentElement().text(), u"é"_qs) << c.nom;
    const TNoeudDom premier = doc.firstChild();
    // Without a declaration none is made up: the first child of the document is the root itself,
    // and the remaining checks do not apply.
    if (c.donnees.isEmpty()) {
      EXPECT_EQ(premier, doc.documentElement()) << c.nom;
      continue;
    }
    EXPECT_EQ(premier.nodeType(), TTypeNoeudDom::InstructionTraitement) << c.nom;
    EXPECT_EQ(premier.nodeName(), u"xml"_qs) << c.nom;
    // The value is rebuilt with double quotes, which the case written with apostrophes shows:
    // version='1.0' comes back as version="1.0".
    EXPECT_EQ(premier.nodeValue(), c.donnees) << c.nom;
    EXPECT_EQ(premier.attributes().getNamedItem(u"version"_qs).nodeValue(), u"1.0"_qs) << c.nom;
    // Writing the document puts the declaration on a line of its own, ended by CR LF, with the
    // root directly after it.
    EXPECT_TRUE(doc.xml().startsWith(u"<?xml "_qs + c.donnees + u"?>\r\n<r>"_qs)) << c.nom;
  }
}

// The attribute map of a declaration is a live view: setting or removing an entry rewrites the
// node's value. Starting from version alone, adding encoding gives two entries in that order, and
// removing version leaves encoding alone.
TEST(DomXml, PseudoAttributsDeLaDeclaration) {
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom decl = doc.appendChild(doc.createProcessingInstruction(u"xml"_qs, u"version=\"1.0\""_qs));
  ASSERT_TRUE(decl);
  const TAttributsDom attributs = decl.attributes();
  ASSERT_TRUE(attributs);
  TNoeudDom a = doc.createAttribute(u"encoding"_qs);
  ASSERT_TRUE(a.setNodeValue(u"UTF-8"_qs));
  ASSERT_TRUE(attributs.setNamedItem(a));
  EXPECT_EQ(decl.nodeValue(), u"version=\"1.0\" encoding=\"UTF-8\""_qs);
  EXPECT_EQ(attributs.length(), 2);
  EXPECT_EQ(attributs.removeNamedItem(u"version"_qs).nodeValue(), u"1.0"_qs);
  // Removing a name that is no longer there returns an empty node, whereas the first removal
  // returned the attribute with its value.
  EXPECT_FALSE(attributs.removeNamedItem(u"version"_qs));
  EXPECT_EQ(decl.nodeValue(), u"encoding=\"UTF-8\""_qs);
  // Other instructions have no attribute map.
  EXPECT_FALSE(doc.createProcessingInstruction(u"style"_qs, u"a=\"1\""_qs).attributes());
}

// Each case tries an append that the tree must refuse with an empty result and a precise code. A
// node made by another document gets AutreDocument and not a hierarchy error, so callers can tell
// that it has to be imported first.
TEST(DomXml, HierarchieRefusee) {
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom r = doc.appendChild(doc.createElement(u"r"_qs));
  const TNoeudDom a = r.appendChild(doc.createElement(u"a"_qs));
  const TDocumentDom autre = TDocumentDom::Creer();
  struct Cas {
    const char* nom;
    TNoeudDom parent;
    TNoeudDom fils;
    TCodeErreurDom code;
  };
  // The tree at this point is r containing a, and the document already has its root. That is why a
  // second element, a text or a late declaration cannot be added at the top, and why r cannot go
  // below a.
  const std::vector<Cas> cas = {
      {"second element du document", doc, doc.createElement(u"s"_qs), TCodeErreurDom::HierarchieIncorrecte},
      {"texte dans le document", doc, doc.createTextNode(u"t"_qs), TCodeErreurDom::HierarchieIncorrecte},
      {"declaration apres l'element", doc, doc.createProcessingInstruction(u"xml"_qs, u"version=\"1.0\""_qs),
       TCodeErreurDom::HierarchieIncorrecte},
      {"declaration dans un element", r, doc.createProcessingInstruction(u"xml"_qs, u"version=\"1.0\""_qs),
       TCodeErreurDom::HierarchieIncorrecte},
      {"ancetre sous son descendant", a, r, TCodeErreurDom::HierarchieIncorrecte},
      {"lui-meme", a, a, TCodeErreurDom::HierarchieIncorrecte},
      {"attribut comme enfant", r, doc.createAttribute(u"x"_qs), TCodeErreurDom::HierarchieIncorrecte},
      {"enfant d'un texte", doc.createTextNode(u"t"_qs), doc.createElement(u"e"_qs),
       TCodeErreurDom::HierarchieIncorrecte},
      {"autre document", r, autre.createElement(u"e"_qs), TCodeErreurDom::AutreDocument},
  };
  for (const Cas& c : cas) {
    EXPECT_FALSE(c.parent.appendChild(c.fils)) << c.nom;
    EXPECT_EQ(DerniereErreurDom().code, c.code) << c.nom;
  }
  // A refused append must leave no trace: after all the cases the tree still holds just r and a,
  // with nothing detached or half moved.
  EXPECT_EQ(doc.xml(), u"<r><a/></r>\r\n"_qs);
}

// Names are checked when a node is created, so a bad name yields an empty node and never reaches
// the written text.
TEST(DomXml, NomsVerifies) {
  const TDocumentDom doc = TDocumentDom::Creer();
  // In order: an empty name, a leading digit, a blank inside, and markup characters.
  for (const QString& nom : {u""_qs, u"1a"_qs, u"a b"_qs, u"<a>"_qs}) {
    EXPECT_FALSE(doc.createElement(nom)) << qPrintable(nom);
    EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::NomIncorrect);
    EXPECT_FALSE(doc.createAttribute(nom)) << qPrintable(nom);
  }
  EXPECT_FALSE(doc.createElementNS(u"urn:x"_qs, u"a:b:c"_qs));
  // A prefix without a namespace URI has nothing to bind to. This has its own code,
  // EspaceDeNomsIncorrect, apart from the code for malformed names.
  EXPECT_FALSE(doc.createElementNS(QString(), u"p:b"_qs));
  EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::EspaceDeNomsIncorrect);
  const TNoeudDom e = doc.createElement(u"e"_qs);
  // Setting an attribute directly applies the name rule too, not only createAttribute.
  EXPECT_FALSE(e.setAttribute(u"1x"_qs, u"v"_qs));
}

TEST(DomXml, NoeudRetireResteUtilisableEtTextesNonFusionnes) {
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom r = doc.appendChild(doc.createElement(u"r"_qs));
  const TNoeudDom t1 = r.appendChild(doc.createTextNode(u"un"_qs));
  const TNoeudDom t2 = r.appendChild(doc.createTextNode(u"deux"_qs));
  // Adjacent texts must stay two nodes. If appending merged them, t1 or t2 would no longer stand
  // for a node of its own, and the sibling, insert and move steps below would fail.
  ASSERT_EQ(r.childNodes().length(), 2);
  EXPECT_EQ(t2.previousSibling(), t1);
  const TNoeudDom a = r.insertBefore(doc.createElement(u"a"_qs), t2);
  EXPECT_EQ(r.xml(), u"<r>un<a/>deux</r>"_qs);
  EXPECT_EQ(r.removeChild(a), a);
  EXPECT_FALSE(a.parentNode());
  // The node has already left r, so a second removal finds no such child and returns an empty node
  // with NoeudIntrouvable.
  EXPECT_FALSE(r.removeChild(a));
  EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::NoeudIntrouvable);
  // A detached element can still be filled and written, because its document still holds it.
  a.appendChild(doc.createTextNode(u"x"_qs));
  EXPECT_EQ(a.xml(), u"<a>x</a>"_qs);
  // Moved, not copied.
  const TNoeudDom b = r.appendChild(doc.createElement(u"b"_qs));
  // Appending a node that already has a parent takes it from there first: "un" leaves the front of
  // r and appears inside b, so only "deux" remains directly under r.
  b.appendChild(t1);
  EXPECT_EQ(r.xml(), u"<r>deux<b>un</b></r>"_qs);
  // Nodes made but never placed, and removed ones, go with the document.
  doc.createElement(u"orphelin"_qs).appendChild(doc.createComment(u"c"_qs));
  r.removeChild(b);
}

// Writes one awkward value as an attribute and as a text, then reloads the document and expects
// both back unchanged.
TEST(DomXml, ValeursEchappeesEtRelues) {
  // Holds markup characters, both quotes, a tab, CR LF, an accent and a character that takes two
  // UTF-16 units. An XML parser turns a raw CR LF into LF, and raw tabs and line breaks in
  // attributes into blanks, so equality after reloading requires them to be written as character
  // references.
  const QString valeur = u"a\"b<c>&d'\te\r\nf é 😀"_qs;
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom r = doc.appendChild(doc.createElement(u"r"_qs));
  ASSERT_TRUE(r.setAttribute(u"v"_qs, valeur));
  r.appendChild(doc.createTextNode(valeur));
  // A CDATA section cannot contain its own end mark, so this content must be divided or escaped
  // when written. The check on text() below shows that it reads back whole.
  r.appendChild(doc.createCDATASection(u"x]]>y"_qs));
  r.appendChild(doc.createComment(u"note"_qs));
  const QString xml = doc.xml();
  EXPECT_FALSE(xml.contains(u"<c>"_qs));
  const TDocumentDom relu = Charger(xml);
  const TNoeudDom r2 = relu.documentElement();
  EXPECT_EQ(r2.getAttribute(u"v"_qs), valeur);
  EXPECT_EQ(r2.firstChild().nodeValue(), valeur);
  // text() joins the text and the CDATA content and leaves the comment out.
  EXPECT_EQ(r2.text(), valeur + u"x]]>y"_qs);
  EXPECT_EQ(r2.lastChild().nodeType(), TTypeNoeudDom::Commentaire);
  // A missing attribute gives a null string, which lets callers tell it from an attribute that is
  // present but empty.
  EXPECT_TRUE(r2.getAttribute(u"absent"_qs).isNull());
}

// Attributes are found by their name as written, prefix included: "p:a" is found and plain "a" is
// not, although "a" is its local name.
TEST(DomXml, AttributsParNomQualifie) {
  TDocumentDom doc = Charger(u"<r xmlns:p=\"urn:p\" p:a=\"1\" b=\"2\"/>"_qs);
  const TNoeudDom r = doc.documentElement();
  EXPECT_EQ(r.getAttribute(u"p:a"_qs), u"1"_qs);
  EXPECT_TRUE(r.getAttribute(u"a"_qs).isNull());
  EXPECT_EQ(r.getAttributeNode(u"p:a"_qs).namespaceURI(), u"urn:p"_qs);
  EXPECT_EQ(r.getAttributeNode(u"p:a"_qs).localName(), u"a"_qs);
  ASSERT_TRUE(r.setAttribute(u"p:c"_qs, u"3"_qs));
  // The prefix was resolved through the declaration in force on the element; setAttribute was
  // given no URI.
  EXPECT_EQ(r.getAttributeNode(u"p:c"_qs).namespaceURI(), u"urn:p"_qs);
  ASSERT_TRUE(r.removeAttribute(u"b"_qs));
  // Removing an attribute that is already gone still counts as success, unlike removeNamedItem on
  // a declaration's map, which returns an empty node.
  ASSERT_TRUE(r.removeAttribute(u"b"_qs));
  // What remains is p:a and p:c. The declaration xmlns:p is not counted as an attribute.
  EXPECT_EQ(r.attributes().length(), 2);
  // A namespaced attribute placed on an element declares its namespace.
  TNoeudDom q = doc.createAttributeNS(u"urn:q"_qs, u"q:d"_qs);
  q.setNodeValue(u"4"_qs);
  ASSERT_TRUE(r.attributes().setNamedItem(q));
  // Reloading proves that the declaration for q was really written. The document handle here is a
  // temporary, so the node must keep its document alive for the two checks below.
  const TNoeudDom relu = Charger(doc.xml()).documentElement();
  EXPECT_EQ(relu.getAttributeNode(u"q:d"_qs).namespaceURI(), u"urn:q"_qs);
  EXPECT_EQ(relu.getAttribute(u"p:c"_qs), u"3"_qs);
}

TEST(DomXml, ElementsAvecEspaceDeNomsEtXPath) {
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom r = doc.appendChild(doc.createElementNS(u"urn:a"_qs, u"a:r"_qs));
  const TNoeudDom f = r.appendChild(doc.createElementNS(u"urn:a"_qs, u"a:f"_qs));
  f.setAttribute(u"use"_qs, u"x"_qs);
  // An element with a namespace but no prefix. XPath 1.0 has no default namespace, so the query
  // below can only reach it through a prefix of its own, here m.
  r.appendChild(doc.createElementNS(u"urn:b"_qs, u"g"_qs));
  const TDocumentDom relu = Charger(doc.xml());
  TListeNoeudsDom noeuds;
  // Prefixes unknown until declared.
  EXPECT_FALSE(relu.selectNodes(u"/n:r/n:f"_qs, noeuds));
  EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::XPathIncorrect);
  // The list accepts either quote style. The prefixes belong to the queries alone: n need not
  // appear in the document, which uses a for the same URI.
  ASSERT_TRUE(relu.setProperty(u"SelectionNamespaces"_qs, u"xmlns:n='urn:a' xmlns:m=\"urn:b\""_qs));
  ASSERT_TRUE(relu.selectNodes(u"/n:r/n:f/@use | /n:r/m:g"_qs, noeuds));
  // The union comes back in document order, so the attribute on f precedes the element g that
  // follows f.
  ASSERT_EQ(noeuds.length(), 2);
  EXPECT_EQ(noeuds.item(0).nodeType(), TTypeNoeudDom::Attribut);
  EXPECT_EQ(noeuds.item(0).nodeValue(), u"x"_qs);
  EXPECT_EQ(noeuds.item(1).namespaceURI(), u"urn:b"_qs);
  TNoeudDom premier;
  // Evaluated from the root element, so the relative path finds its child f.
  ASSERT_TRUE(relu.documentElement().selectSingleNode(u"n:f"_qs, premier));
  EXPECT_EQ(premier.nodeName(), u"a:f"_qs);
  // No match is not an error: the call succeeds and empties the node, which still held f from the
  // previous query.
  ASSERT_TRUE(relu.selectSingleNode(u"/absent"_qs, premier));
  EXPECT_FALSE(premier);
  // Bad lists and expressions, and results that are no node sets.
  EXPECT_FALSE(relu.setProperty(u"SelectionNamespaces"_qs, u"xmlns:n=urn:a"_qs));
  EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::EspaceDeNomsIncorrect);
  EXPECT_FALSE(relu.selectNodes(u"/n:r["_qs, noeuds));
  EXPECT_FALSE(relu.selectNodes(u"count(/n:r)"_qs, noeuds));
  // The refused list did not replace the earlier one, so the prefixes n and m remain declared.
  EXPECT_EQ(relu.getProperty(u"SelectionNamespaces"_qs), u"xmlns:n='urn:a' xmlns:m=\"urn:b\""_qs);
}

// A subtree built before it joins the document keeps the namespaces its
// elements declare for themselves: no made-up prefix, the same names.
TEST(DomXml, SousArbreGardeSesEspacesDeNoms) {
  TDocumentDom doc = TDocumentDom::Creer();
  const TNoeudDom e = doc.createElementNS(u"urn:t"_qs, u"element"_qs);
  const TNoeudDom p = doc.createElementNS(u"urn:p"_qs, u"p:f"_qs);
  const TNoeudDom r = doc.createElement(u"racine"_qs);
  // The tree is assembled from the inside out and joins the document last, so the namespaces have
  // to hold while the elements have no root above them.
  ASSERT_TRUE(e.appendChild(doc.createTextNode(u"valeur"_qs)));
  ASSERT_TRUE(e.appendChild(p));
  ASSERT_TRUE(r.appendChild(e));
  ASSERT_TRUE(doc.appendChild(r));
  EXPECT_EQ(doc.documentElement().xml(),
            u"<racine><element xmlns=\"urn:t\">valeur<p:f xmlns:p=\"urn:p\"/></element></racine>"_qs);
  TNoeudDom texte;
  // Comparing name() finds the element by its written name, with no need to declare a prefix for
  // its namespace.
  ASSERT_TRUE(doc.selectSingleNode(u"//*[name()='element']/text()"_qs, texte));
  ASSERT_TRUE(texte);
  EXPECT_EQ(texte.nodeValue(), u"valeur"_qs);
  EXPECT_EQ(p.nodeName(), u"p:f"_qs);
  // Moved under an element that binds its prefix to another namespace, an
  // element keeps its own.
  const TNoeudDom autre = doc.createElementNS(u"urn:autre"_qs, u"p:autre"_qs);
  const TNoeudDom g = doc.createElement(u"g"_qs);
  ASSERT_TRUE(autre.appendChild(g));
  ASSERT_TRUE(p.appendChild(doc.createElementNS(u"urn:p"_qs, u"p:h"_qs)));
  const TNoeudDom h = p.firstChild();
  // Under p the prefix means urn:p, but above g it is bound to urn:autre. The move must not let h
  // take on the binding of its new surroundings.
  ASSERT_TRUE(g.appendChild(h));
  EXPECT_EQ(h.namespaceURI(), u"urn:p"_qs);
}

TEST(DomXml, ChargerFichier) {
  QTemporaryDir dossier;
  const QString chemin = dossier.filePath(u"d.xml"_qs);
  {
    // The inner scope closes the file, and so flushes it, before it is loaded.
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\xEF\xBB\xBF<r>ok</r>");
  }
  TDocumentDom doc;
  ASSERT_TRUE(TDocumentDom::ChargerFichier(chemin, doc));
  EXPECT_EQ(doc.documentElement().text(), u"ok"_qs);
  EXPECT_FALSE(TDocumentDom::ChargerFichier(dossier.filePath(u"absent.xml"_qs), doc));
  // A file that cannot be read has its own code, distinct from content that cannot be parsed.
  EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::LectureFichier);
}

TEST(DomXml, DocumentsDemesuresRefusesSansLesConstruire) {
  // A cap lowered for the test: what is beyond it is refused before the
  // parser (or the reading of a file) takes memory for it.
  constexpr qsizetype kCap = 1 << 20;
  TDocumentDom::SetTailleMax(kCap);
  QTemporaryDir dossier;
  const QString grand = dossier.filePath(u"grand.xml"_qs);
  // Seven bytes over the cap, for the two tags around kCap letters: just enough to be refused for
  // its size.
  const QByteArray texte = "<r>" + QByteArray(kCap, 'x') + "</r>";
  const QString texteUnicode = QString::fromLatin1(texte);
  {
    QFile f(grand);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }
  QByteArray attributs = "<r";
  // About 589,000 bytes, well under the cap of 1,048,576, so this one is refused for its number of
  // attributes and reports E2BIG and not EFBIG.
  for (int i = 0; i < 60'000; ++i) attributs += " a" + QByteArray::number(i) + "=\"\"";
  attributs += "/>";
  struct Cas {
    const char* nom;
    std::function<bool(TDocumentDom&)> charger;
    int erreurSysteme;
    int64_t memoireMax;
  };
  const std::vector<Cas> cas = {
      {"octets", [&](TDocumentDom& d) { return TDocumentDom::ChargerOctets(texte, d); }, EFBIG, 64 << 10},
      {"texte", [&](TDocumentDom& d) { return TDocumentDom::ChargerTexte(texteUnicode, d); }, EFBIG, 64 << 10},
      {"fichier", [&](TDocumentDom& d) { return TDocumentDom::ChargerFichier(grand, d); }, EFBIG, 64 << 10},
      // Read up to the cap, in a buffer that grows as it fills.
      {"fichier sans fin", [](TDocumentDom& d) { return TDocumentDom::ChargerFichier(u"/dev/zero"_qs, d); }, EFBIG,
       4 * kCap},
      {"soixante mille attributs", [&](TDocumentDom& d) { return TDocumentDom::ChargerOctets(attributs, d); }, E2BIG,
       64 << 10},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    // The load runs inside the measured function so that its peak memory can be compared with the
    // case's limit. 64 KiB is far less than the inputs themselves, so a refusal that first copied
    // or parsed them would exceed it.
    const int64_t pic = test::PicMemoire([&] {
      TDocumentDom doc;
      // Cleared first, so that a value left by an earlier call cannot pass for the expected one.
      errno = 0;
      EXPECT_FALSE(c.charger(doc));
      EXPECT_FALSE(doc);
      EXPECT_EQ(errno, c.erreurSysteme);
      EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::AnalyseIncorrecte);
    });
    if (test::MesureMemoireDisponible()) {
      EXPECT_LT(pic, c.memoireMax);
    }
  }
  // Within the caps the same shapes load: the cap itself, and as many
  // attributes as a tag may hold (quoted "=" and comments do not count).
  QByteArray admis = "<r><!-- a=b a=b -->";
  // The limit is counted per tag: these 1024 elements carry one attribute each. Every one also has
  // an equals sign inside its quotes, which would double the count if it were taken for a second
  // attribute.
  for (int i = 0; i < 1024; ++i) admis += " <e a" + QByteArray::number(i) + "='=' />";
  admis += "</r>";
  QByteArray plafond = "<r";
  for (int i = 0; i < 1024; ++i) plafond += " a" + QByteArray::number(i) + "='x=y'";
  plafond += "/>";
  TDocumentDom doc;
  // The first kCap - 4 bytes plus the four of the closing tag make exactly kCap, so the cap itself
  // is still allowed.
  EXPECT_TRUE(TDocumentDom::ChargerOctets(texte.left(kCap - 4) + "</r>", doc));
  EXPECT_TRUE(TDocumentDom::ChargerOctets(admis, doc));
  EXPECT_TRUE(TDocumentDom::ChargerOctets(plafond, doc));
  EXPECT_EQ(doc.documentElement().attributes().length(), 1024);
  TDocumentDom::SetTailleMax(TDocumentDom::TailleMaxParDefaut);
}

// Bytes from outside in each declared encoding. Only UTF-8, UTF-16 and
// ISO-8859-1 reach the parser (its attribute checks cost what the pre-scan
// counts only in those); within them, what a document makes the parser
// build is capped by count, whatever the bytes pack.
TEST(DomXml, EncodagesEtNombresBornesDesDocumentsDuDehors) {
  constexpr int64_t kNoeuds = 1000;
  constexpr int64_t kAttributs = 4000;
  TDocumentDom::SetNoeudsMax(kNoeuds);
  TDocumentDom::SetAttributsMax(kAttributs);
  // n elements of k attributes each, below a root, after the declaration.
  const auto document = [](const QByteArray& declaration, int n, int k) {
    // An empty declaration argument means no XML declaration at all, which leaves the encoding to
    // the byte-order mark or the UTF-8 default.
    QByteArray octets = declaration.isEmpty() ? QByteArray() : "<?xml version=\"1.0\" " + declaration + "?>";
    octets += "<r>";
    for (int i = 0; i < n; ++i) {
      octets += "<e";
      for (int j = 0; j < k; ++j) octets += " a" + QByteArray::number(j) + "='v'";
      octets += "/>";
    }
    return octets + "</r>";
  };
  const auto utf16 = [](const QByteArray& ascii, bool grosBoutiste) {
    QByteArray octets = grosBoutiste ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    // Pairs each ASCII byte with a zero byte, before it in big-endian order and after it in
    // little-endian. The zero is built by count because a string literal holding it would be read
    // as empty.
    for (const char c : ascii) octets.append(grosBoutiste ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0');
    return octets;
  };
  // The characters of a declared EBCDIC document, as code page 037 writes them.
  const auto ebcdic = [](const QByteArray& ascii) {
    // The two tables are parallel: a character's position in the first selects its byte in the
    // second, so they must keep the same length and order. A character that is not listed becomes
    // a question mark.
    const QByteArray de = "<?xml versinoa=\"1.0cdgIBM37>/";
    const QByteArray vers =
        "\x4C\x6F\xA7\x94\x93\x40\xA5\x85\x99\xA2\x89\x95\x96\x81\x7E\x7F\xF1\x4B\xF0\x83\x84\x87"
        "\xC9\xC2\xD4\xF3\xF7\x6E\x61";
    QByteArray octets;
    for (const char c : ascii) {
      const qsizetype i = de.indexOf(c);
      octets += i < 0 ? '?' : vers.at(i);
    }
    return octets;
  };
  struct Cas {
    const char* nom;
    QByteArray octets;
    // Loaded, or refused with that system error.
    int erreurSysteme;
  };
  // The small documents have 11 elements and 30 attributes, far below both caps, so their refusals
  // with EINVAL come from the encoding alone. An encoding is also refused when it contradicts the
  // width of the bytes. In the last case the nodes are comments, which count towards the cap like
  // elements.
  const std::vector<Cas> cas = {
      {"UTF-7", document("encoding=\"UTF-7\"", 10, 3), EINVAL},
      {"EBCDIC declare", document("encoding=\"IBM037\"", 10, 3), EINVAL},
      {"EBCDIC ecrit", ebcdic("<?xml version=\"1.0\" encoding=\"IBM037\"?><r/>"), EINVAL},
      {"UCS-4", document("encoding=\"UCS-4\"", 10, 3), EINVAL},
      {"windows-1252", document("encoding=\"windows-1252\"", 10, 3), EINVAL},
      {"UTF-16 declare sur un octet", document("encoding=\"UTF-16\"", 10, 3), EINVAL},
      {"ISO-8859-1 declare sur deux octets", utf16(document("encoding=\"ISO-8859-1\"", 10, 3), false), EINVAL},
      {"UTF-8", document("encoding=\"utf-8\"", 10, 3), 0},
      {"sans declaration", document({}, 10, 3), 0},
      {"ISO-8859-1", document("encoding=\"ISO-8859-1\"", 10, 3), 0},
      {"UTF-16LE", utf16(document("encoding=\"UTF-16\"", 10, 3), false), 0},
      {"UTF-16BE", utf16(document({}, 10, 3), true), 0},
      {"trop de noeuds en UTF-8", document({}, 200'000, 0), E2BIG},
      {"trop de noeuds en UTF-16", utf16(document("encoding=\"UTF-16\"", 20'000, 0), true), E2BIG},
      {"trop d'attributs en ISO-8859-1", document("encoding=\"ISO-8859-1\"", 20'000, 3), E2BIG},
      {"commentaires sans fin", "<r>" + QByteArray("<!---->").repeated(100'000) + "</r>", E2BIG},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const int64_t pic = test::PicMemoire([&] {
      TDocumentDom doc;
      errno = 0;
      // An expected error of 0 stands for a load that succeeds, so a single comparison covers both
      // outcomes.
      EXPECT_EQ(TDocumentDom::ChargerOctets(c.octets, doc), c.erreurSysteme == 0)
          << DerniereErreurDom().detail.toStdString();
      if (c.erreurSysteme != 0) {
        EXPECT_EQ(errno, c.erreurSysteme);
        EXPECT_EQ(DerniereErreurDom().code, TCodeErreurDom::AnalyseIncorrecte);
      }
    });
    const TBilanAnalyseDom& bilan = DernierBilanAnalyseDom();
    // A refused encoding is not parsed at all (a written EBCDIC one is no
    // UTF-8: the parser stops at its first character).
    if (c.erreurSysteme == EINVAL) {
      EXPECT_LE(bilan.attributs, 0);
    }
    // Parsing has to stop at the cap, not after the whole document. The margins allow one node
    // beyond it, and three attributes, the most that an element in these documents has.
    EXPECT_LE(bilan.noeuds, kNoeuds + 1);
    EXPECT_LE(bilan.attributs, kAttributs + 3);
    if (test::MesureMemoireDisponible()) {
      // Memory may grow with the input but not with what the input describes. The 700,007 bytes of
      // comments, for example, may cost about 3.8 million bytes at the peak.
      EXPECT_LT(pic, 4 * c.octets.size() + (1 << 20));
    }
  }
  TDocumentDom::SetNoeudsMax(TDocumentDom::NoeudsMaxParDefaut);
  TDocumentDom::SetAttributsMax(TDocumentDom::AttributsMaxParDefaut);
}

TEST(DomXml, CopieDeNoeud) {
  TDocumentDom doc = Charger(u"<r xmlns:p=\"urn:p\"><p:a x=\"1\"><b>t</b></p:a></r>"_qs);
  const TNoeudDom a = doc.documentElement().firstChild();
  const TNoeudDom profonde = a.cloneNode(true);
  const TNoeudDom superficielle = a.cloneNode(false);
  EXPECT_FALSE(profonde.parentNode());
  // The prefix is declared on r in the source, yet the clone has to carry that declaration itself,
  // since it has no parent to inherit it from.
  EXPECT_EQ(profonde.xml(), u"<p:a xmlns:p=\"urn:p\" x=\"1\"><b>t</b></p:a>"_qs);
  // A shallow copy drops the children but keeps the attributes.
  EXPECT_EQ(superficielle.xml(), u"<p:a xmlns:p=\"urn:p\" x=\"1\"/>"_qs);
  doc.documentElement().appendChild(profonde);
  EXPECT_EQ(doc.documentElement().childNodes().length(), 2);
}

// A node of another document comes in as a copy that outlives its source.
TEST(DomXml, ImportDeNoeud) {
  TDocumentDom cible = Charger(u"<ROOT><EVENTS/></ROOT>"_qs);
  TNoeudDom copie;
  {
    // The source lives only in this scope; the copy is checked after it is gone, so it may not
    // refer to anything the source owned.
    TDocumentDom source = Charger(u"<r xmlns:p=\"urn:p\"><p:a x=\"1\"><b>t</b><!--c--></p:a></r>"_qs);
    const TNoeudDom a = source.documentElement().firstChild();
    copie = cible.importNode(a, true);
    EXPECT_EQ(cible.importNode(a, false).xml(), u"<p:a xmlns:p=\"urn:p\" x=\"1\"/>"_qs);
    // An attribute, a whole document and an empty node cannot be imported, and each gives an empty
    // node.
    EXPECT_FALSE(cible.importNode(a.getAttributeNode(u"x"_qs), true));
    EXPECT_FALSE(cible.importNode(source, true));
    EXPECT_FALSE(cible.importNode(TNoeudDom(), true));
  }
  ASSERT_TRUE(copie);
  EXPECT_FALSE(copie.parentNode());
  const TNoeudDom racine = cible.documentElement();
  // Importing does not place the copy. It now belongs to the target document, so inserting it is
  // not refused as a foreign node.
  ASSERT_TRUE(racine.insertBefore(copie, racine.firstChild()));
  EXPECT_EQ(racine.xml(), u"<ROOT><p:a xmlns:p=\"urn:p\" x=\"1\"><b>t</b><!--c--></p:a><EVENTS/></ROOT>"_qs);
}

}  // namespace
}  // namespace orvane
