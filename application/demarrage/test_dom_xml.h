// The self-test of the XML layer that every settings file, journal and
// exchange relies on: it builds a small namespaced document, saves it, reads
// it back through two XPath selections and its attribute list. A library
// too old or broken stops start-up with a message that says which step
// failed ("Code = n": 0 building or saving, 1 missing XML header, 2 first
// selection, 3 second selection, 4 attribute list).
//
//   TTestDomXml().Executer();   // raises Exception with the message on failure
//
// The steps are virtual so that a test double can make one of them fail.
// Any thread, one test at a time per object.
#pragma once

#include "foundation/base/exceptions.h"
#include "foundation/base/objet.h"
#include "platform/systeme/dom_xml.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SEnteteXmlManquant, "Entête XML manquant");
OV_TEXTE_RESSOURCE(SErreurSelectionNoeud, "Erreur IDOMNodeSelect");
OV_TEXTE_RESSOURCE(SBibliothequeXmlIntrouvable,
                   "La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\r\nVeuillez mettre à jour les "
                   "paquets du système, ou téléchargez une version plus récente de libxml2 depuis %s.\r\nCode = %d");

// The namespace of the test element.
inline constexpr char16_t kEspaceDeNomsTestDom[] = u"urn:orvane:test-dom";
// Where the library is published.
inline constexpr char16_t kAdresseBibliothequeXml[] = u"https://gitlab.gnome.org/GNOME/libxml2";

class TTestDomXml : public TObject {
 public:
  // Runs the five steps; raises Exception with SBibliothequeXmlIntrouvable
  // and the step's code when one fails or raises.
  void Executer();

 protected:
  // The document: the declaration, then "racine" holding the namespaced
  // "element" with the text "valeur". Raises on failure.
  virtual TDocumentDom CreerDocument();
  // The document's bytes as saved.
  virtual QByteArray Sauver(const TDocumentDom& document);
  // Declares the selection namespaces; false on failure.
  virtual bool DeclarerEspacesDeNoms(const TDocumentDom& document, const QString& declarations);
  virtual bool Selectionner(const TDocumentDom& document, const QString& xpath, TNoeudDom& noeud);
  // The attribute list of the node; nil on failure.
  virtual TAttributsDom Attributs(const TNoeudDom& noeud);

 private:
  int32_t FCode = 0;
};

}  // namespace orvane
