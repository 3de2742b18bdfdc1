/*
 * Writes elements and values as XML tokens through the base class, and reads such a document back.
 * Writing stacks the name of each opened element, and closing pops it to form the end tag. Reading
 * parses the stream from its start into a flat node list and moves one position along it, so calls
 * must follow the order of writing.
 */
#include "serialisation/formatters/formateur_xml.h"

#include "foundation/text/echappements.h"
#include "foundation/text/encodage.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/xml/exception_dom.h"

namespace orvane {

namespace {

OV_TEXTE_RESSOURCE(SBalisesDiscordantes, "Des balises XML ouvrantes et fermantes ne concordent pas.");
OV_TEXTE_RESSOURCE(STypeNoeudInattendu, "Type de noeud inattendu");
OV_TEXTE_RESSOURCE(SXmlMalForme, "XML mal formé");

// The byte-order mark, then the declaration: EF BB BF in UTF-8.
const QString kEntete = QChar(0xFEFF) + QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

// Every element and every text node, in document order (an element before
// its content). One location path rather than the union "//*|//text()":
// the same nodes, without the union's merge, whose cost grows with the
// product of the two sets' sizes.
const QString kTousLesNoeuds = QStringLiteral("//node()[self::* or self::text()]");

// The carriage return is replaced last, so that the ampersand of its reference is not escaped in
// turn: "a\rb" gives "a&#13;b", not "a&amp;#13;b".
QString EchapperDonnees(const QString& texte) {
  QString echappe = EchapperXml(texte, false);
  echappe.replace(u'\r', QStringLiteral("&#13;"));
  return echappe;
}

// The XPath text() test also selects CDATA sections, so both node types count as values.
bool EstTexte(const TNoeudDom& noeud) {
  const TTypeNoeudDom type = noeud.nodeType();
  return type == TTypeNoeudDom::Texte || type == TTypeNoeudDom::SectionCData;
}

}  // namespace

TFormateurXml::TFormateurXml(TFluxMemoireTexte* flux, bool possedeFlux, const QString& texte)
    : TCustomFormateurTexte(QStringConverter::Utf8, flux, possedeFlux, kEntete), texte_(texte) {}

void TFormateurXml::EcrireChaine(const QString& valeur) { EcrireTexte(EchapperDonnees(valeur)); }

void TFormateurXml::EcrireCaractere(QChar valeur) { EcrireTexte(EchapperDonnees(QString(valeur))); }

// The stream position is the flag: readAll moves it off 0, so later reads return at once, and
// rewinding the stream makes the next read parse again from the first node.
void TFormateurXml::AnalyserSiDebut() {
  if (Flux()->pos() != 0) return;
  const QByteArray octets = Flux()->readAll();
  TDocumentDom document;
  if (!TDocumentDom::ChargerOctets(octets, document, true)) throw Exception(SXmlMalForme);
  TListeNoeudsDom noeuds;
  VerifierDom(document.selectNodes(kTousLesNoeuds, noeuds));
  // The handles keep the document alive.
  noeuds_ = noeuds;
  positionNoeud_ = 0;
}

TNoeudDom TFormateurXml::NoeudCourant() const { return noeuds_.item(positionNoeud_); }

// For <Objet><NomMetaInfo>NIL</NomMetaInfo></Objet> the list holds Objet, NomMetaInfo and "NIL";
// two openings bring the position to 2, where this returns "NIL" and moves to 3.
QString TFormateurXml::LireTexte() {
  AnalyserSiDebut();
  const TNoeudDom noeud = NoeudCourant();
  if (!noeud || !EstTexte(noeud)) return QString();
  ++positionNoeud_;
  return noeud.nodeValue();
}

// Needs no unescaping, as the parser has already resolved the references.
QString TFormateurXml::LireChaine() { return LireTexte(); }

void TFormateurXml::OuvrirElementEcriture(const QString& nom) {
  EcrireTexte(u'<' + nom + u'>');
  balisesOuvertes_.append(nom);
}

void TFormateurXml::OuvrirElementLecture(const QString& nom) {
  AnalyserSiDebut();
  const TNoeudDom noeud = NoeudCourant();
  if (!noeud || noeud.nodeType() != TTypeNoeudDom::Element || noeud.nodeName() != nom)
    throw Exception(STypeNoeudInattendu);
  // Advances only after the check, so a mismatch leaves the node unread.
  ++positionNoeud_;
}

void TFormateurXml::FermerElementEcriture() {
  if (balisesOuvertes_.isEmpty()) throw Exception(SBalisesDiscordantes);
  EcrireTexte(QStringLiteral("</") + balisesOuvertes_.takeLast() + u'>');
}

void TFormateurXml::FermerElementLecture() {}

void TFormateurXml::VerifierNombreLu(int64_t nombre, const TInfosType* element) {
  TCustomFormateurTexte::VerifierNombreLu(nombre, element);
  // With 5 nodes and the position at 3, a count of 2 passes and 3 fails.
  if (nombre > noeuds_.length() - positionNoeud_) ErreurLecture();
}

// --- Dumps ---

namespace {

// The formatter does not own the stream, whose text VidageFormateur still has to read.
IPtr<IFormatter> CreerFormateurVidageXml(TFluxMemoireTexte* flux) { return Creer<TFormateurXml>(flux, false); }

}  // namespace

QString ObjetEnXml(IInterface* objet) {
  return VidageFormateur(CreerFormateurVidageXml,
                         [objet](IFormatter* f) { f->EcrireObjet(objet, TFSPourTrace::Classe()); });
}

QString InstanceEnXml(TObject* objet) {
  return VidageFormateur(CreerFormateurVidageXml,
                         [objet](IFormatter* f) { f->EcrireInstance(objet, TFSPourTrace::Classe()); });
}

}  // namespace orvane
