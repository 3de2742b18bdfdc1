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

const QString kDeclarationUtf8 = u"version=\"1.0\" encoding=\"UTF-8\""_qs;

// The integer of the selected node's text, or ADefaut.
int64_t ValeurEntiere(const TNoeudDom& noeud, const QString& xpath, int64_t minimum, int64_t maximum, int64_t defaut) {
  int64_t valeur = defaut;
  EssayerLireEntierTexte(TXMLUtils::ValeurTexte(noeud, xpath, QString()), minimum, maximum, valeur);
  return valeur;
}

bool TexteEnBooleen(const QString& texte, bool defaut) {
  if (texte.isEmpty()) return defaut;
  return texte.compare(u"true"_qs, Qt::CaseInsensitive) == 0 || texte == u"1"_qs;
}

}  // namespace

// ---- Documents and text

TDocumentDom TXMLUtils::NouveauDocument() { return TDocumentDom::Creer(); }

TDocumentDom TXMLUtils::NouveauDocumentAvecRacine(const QString& ARacine) {
  TDocumentDom doc = NouveauDocument();
  VerifierDom(doc.appendChild(VerifierDom(doc.createProcessingInstruction(u"xml"_qs, kDeclarationUtf8))));
  VerifierDom(doc.appendChild(VerifierDom(doc.createElement(ARacine))));
  return doc;
}

QString TXMLUtils::DocumentEnChaine(const TDocumentDom& ADocument, bool AFormater) {
  QString texte = ADocument.xml();
  if (AFormater) texte = FormaterXML(texte);
  ForcerDeclarationUTF8(texte);
  return texte;
}

void TXMLUtils::SauverDocument(const TDocumentDom& ADocument, const QString& AFichier, bool APartage) {
  const QString texte = DocumentEnChaine(ADocument, true);
  const QByteArray octets = TEncodage::UTF8()->GetPreamble() + TEncodage::UTF8()->GetBytes(texte);
  // A file replaced keeps its rights; a new one is readable by all, written by its owner.
  plateforme::TypeAttributsFichier attributs;
  const uint32_t mode = plateforme::LireAttributs(AFichier, true, attributs) ? attributs.mode & 0777 : uint32_t{0644};
  if (APartage ? plateforme::RemplacerFichierPartage(AFichier, octets)
               : plateforme::RemplacerFichier(AFichier, octets, mode))
    return;
  const int erreur = errno;
  // The bytes could not all be written and kept (the old file is whole), or the file could not be made.
  if (erreur == ENOSPC || erreur == EFBIG || erreur == EDQUOT || erreur == EIO)
    throw EWriteError(SCreationFichierXmlImpossible, {AFichier, TexteSysteme(erreur)});
  throw EFCreateError(SCreationFichierXmlImpossible, {AFichier, TexteSysteme(erreur)});
}

void TXMLUtils::SauverDocument(const TDocumentDom& ADocument, QIODevice& AStream, bool AFormater) {
  const QByteArray octets = TEncodage::UTF8()->GetBytes(DocumentEnChaine(ADocument, AFormater));
  if (AStream.write(octets) != octets.size()) throw EWriteError(SEcritureXmlImpossible);
}

// ---- Loading

TDocumentDom TXMLUtils::DocumentDepuisChaine(const QString& AChaine) {
  TDocumentDom doc;
  VerifierDom(TDocumentDom::ChargerTexte(AChaine, doc));
  return doc;
}

TDocumentDom TXMLUtils::DocumentDepuisOctets(const QByteArray& AOctets) {
  TDocumentDom doc;
  VerifierDom(TDocumentDom::ChargerOctets(AOctets, doc));
  return doc;
}

TDocumentDom TXMLUtils::ChargerDocument(const QString& AFichier) {
  TDocumentDom doc;
  VerifierDom(TDocumentDom::ChargerFichier(AFichier, doc));
  return doc;
}

// ---- Reading

QString TXMLUtils::ValeurTexte(const TNoeudDom& ANoeud, const QString& AXPath, const QString& ADefaut) {
  if (!ANoeud) return ADefaut;
  const TNoeudDom cible = AXPath.isEmpty() ? ANoeud : SelectionnerNoeud(ANoeud, AXPath);
  if (!cible) return ADefaut;
  if (cible.nodeType() != TTypeNoeudDom::Element) return cible.nodeValue();
  for (TNoeudDom fils = cible.firstChild(); fils; fils = fils.nextSibling()) {
    if (fils.nodeType() == TTypeNoeudDom::Texte) return fils.nodeValue();
  }
  return ADefaut;
}

bool TXMLUtils::ValeurBool(const TNoeudDom& ANoeud, const QString& AXPath, bool ADefaut) {
  return TexteEnBooleen(ValeurTexte(ANoeud, AXPath, QString()), ADefaut);
}

int32_t TXMLUtils::ValeurInt(const TNoeudDom& ANoeud, const QString& AXPath, int32_t ADefaut) {
  return static_cast<int32_t>(
      ValeurEntiere(ANoeud, AXPath, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), ADefaut));
}

uint32_t TXMLUtils::ValeurCardinal(const TNoeudDom& ANoeud, const QString& AXPath, uint32_t ADefaut) {
  return static_cast<uint32_t>(ValeurEntiere(ANoeud, AXPath, 0, std::numeric_limits<uint32_t>::max(), ADefaut));
}

int64_t TXMLUtils::ValeurInt64(const TNoeudDom& ANoeud, const QString& AXPath, int64_t ADefaut) {
  return ValeurEntiere(ANoeud, AXPath, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(),
                       ADefaut);
}

int32_t TXMLUtils::ValeurTexteInt(const TNoeudDom& ANoeud, int32_t ADefaut) {
  return ValeurInt(ANoeud, QString(), ADefaut);
}

uint32_t TXMLUtils::ValeurTexteCardinal(const TNoeudDom& ANoeud, uint32_t ADefaut) {
  return ValeurCardinal(ANoeud, QString(), ADefaut);
}

QString TXMLUtils::ValeurAttribut(const TNoeudDom& ANoeud, const QString& AAttributName) {
  const TAttributsDom attributs = ANoeud.attributes();
  if (!attributs) return QString();
  const TNoeudDom attribut = attributs.getNamedItem(AAttributName);
  return attribut ? attribut.nodeValue() : QString();
}

bool TXMLUtils::ValeurAttributBool(const TNoeudDom& ANoeud, const QString& AAttributName, bool ADefaut) {
  return TexteEnBooleen(ValeurAttribut(ANoeud, AAttributName), ADefaut);
}

int32_t TXMLUtils::ValeurAttributInt(const TNoeudDom& ANoeud, const QString& AAttributName, int32_t ADefaut) {
  int64_t valeur = ADefaut;
  EssayerLireEntierTexte(ValeurAttribut(ANoeud, AAttributName), std::numeric_limits<int32_t>::min(),
                         std::numeric_limits<int32_t>::max(), valeur);
  return static_cast<int32_t>(valeur);
}

// ---- Writing

TNoeudDom TXMLUtils::AjouterNoeudFils(const TNoeudDom& ANoeudPere, const TNoeudDom& ANoeudFils) {
  return VerifierDom(ANoeudPere.appendChild(ANoeudFils));
}

TNoeudDom TXMLUtils::AjouterNoeudFils(const TNoeudDom& ANoeudPere, const QString& ANomFils) {
  return AjouterNoeudFils(ANoeudPere, VerifierDom(ANoeudPere.documentDuNoeud().createElement(ANomFils)));
}

TNoeudDom TXMLUtils::AjouterNoeudFilsNS(const TNoeudDom& ANoeudPere, const QString& ANamespace,
                                        const QString& ANomFils) {
  return AjouterNoeudFils(ANoeudPere, VerifierDom(ANoeudPere.documentDuNoeud().createElementNS(ANamespace, ANomFils)));
}

TNoeudDom TXMLUtils::AjouterNoeudTexte(const TNoeudDom& ANoeudPere, const QString& ANomFils, const QString& AValeur) {
  const TNoeudDom element = AjouterNoeudFils(ANoeudPere, ANomFils);
  if (!AValeur.isEmpty()) AffecterTexte(element, AValeur);
  return element;
}

TNoeudDom TXMLUtils::AjouterNoeudCard(const TNoeudDom& ANoeudPere, const QString& ANomFils, uint32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, QString::number(AValeur));
}

TNoeudDom TXMLUtils::AjouterNoeudInt(const TNoeudDom& ANoeudPere, const QString& ANomFils, int32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, QString::number(AValeur));
}

TNoeudDom TXMLUtils::AjouterNoeudInt64(const TNoeudDom& ANoeudPere, const QString& ANomFils, int64_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, QString::number(AValeur));
}

TNoeudDom TXMLUtils::AjouterNoeudBool(const TNoeudDom& ANoeudPere, const QString& ANomFils, bool AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, AValeur ? u"true"_qs : u"false"_qs);
}

namespace {

// An attribute set on a node other than an element that has an attribute
// map (the XML declaration) goes into that map. False when the node is not one.
bool AffecterDansTableAttributs(const TNoeudDom& noeud, const QString& espaceDeNoms, bool avecEspace,
                                const QString& nom, const QString& valeur) {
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

void TXMLUtils::AffecterAttribut(const TNoeudDom& ANoeud, const QString& AAttributName, const QString& AValeur) {
  if (AffecterDansTableAttributs(ANoeud, QString(), false, AAttributName, AValeur)) return;
  AffecterAttributElement(ANoeud, AAttributName, AValeur);
}

void TXMLUtils::AffecterAttributNS(const TNoeudDom& ANoeud, const QString& ANamespace, const QString& AAttributName,
                                   const QString& AValeur) {
  if (AffecterDansTableAttributs(ANoeud, ANamespace, true, AAttributName, AValeur)) return;
  AffecterAttributElement(ANoeud, AAttributName, AValeur);
}

void TXMLUtils::AffecterTexte(const TNoeudDom& ANoeud, const QString& AValeur) {
  for (TNoeudDom fils = ANoeud.firstChild(); fils; fils = fils.nextSibling()) {
    if (fils.nodeType() != TTypeNoeudDom::Texte) continue;
    if (AValeur.isEmpty()) {
      VerifierDom(ANoeud.removeChild(fils));
    } else {
      VerifierDom(fils.setNodeValue(AValeur));
    }
    return;
  }
  if (AValeur.isEmpty()) return;
  VerifierDom(ANoeud.appendChild(VerifierDom(ANoeud.documentDuNoeud().createTextNode(AValeur))));
}

void TXMLUtils::SupprimerNoeud(const TNoeudDom& ANoeud) { VerifierDom(ANoeud.parentNode().removeChild(ANoeud)); }

// ---- XPath routines

TNoeudDom SelectionnerNoeud(const TNoeudDom& ANoeud, const QString& AXPath) {
  TNoeudDom noeud;
  VerifierDom(ANoeud.selectSingleNode(AXPath, noeud));
  return noeud;
}

TListeNoeudsDom SelectionnerNoeuds(const TNoeudDom& ANoeud, const QString& AXPath) {
  TListeNoeudsDom noeuds;
  VerifierDom(ANoeud.selectNodes(AXPath, noeuds));
  return noeuds;
}

bool NoeudExiste(const TNoeudDom& ANoeud, const QString& AXPath) {
  return static_cast<bool>(SelectionnerNoeud(ANoeud, AXPath));
}

bool ChaineXsdEnBooleen(const QString& AChaine) {
  if (AChaine == u"false"_qs || AChaine == u"0"_qs) return false;
  if (AChaine == u"true"_qs || AChaine == u"1"_qs) return true;
  throw EConvertError(SXsdBooleenIncorrect, {AChaine});
}

// ---- TExtensionsMsxml

void TExtensionsMsxml::SetSelectionNamespaces(const TDocumentDom& ADocument, const QString& AValeur) {
  AffecterProprieteMsxml(ADocument, u"SelectionNamespaces"_qs, AValeur);
}

void TExtensionsMsxml::AffecterProprieteMsxml(const TDocumentDom& ADocument, const QString& ANom,
                                              const QString& AValeur) {
  VerifierDom(ADocument.setProperty(ANom, AValeur));
}

}  // namespace orvane
