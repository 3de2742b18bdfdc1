// The XML form of a property tree, as options files hold it: the children
// of one element, one element per property of the level in its sorted
// order. The tag tells the kind, the attribute "nom" the name, "val" the
// value of numbers and Booleans; texts, sets and blobs are the element's
// text; a sub-tree nests its own elements.
//
//   <Integer nom="Largeur" val="12"/>
//   <Proprietes nom="Marges"><Double nom="Haut" val="1.5"/></Proprietes>
//   <String nom="Titre">Emploi du temps</String>
//   <Boolean nom="Couleur" val="-1"/>
//   <Set nom="Jours">02000000…</Set>            (64 hexadecimal digits)
//
//   TSauvegardeurXML::EcrireXML(props, TXMLUtils::AjouterNoeudFils(racine, u"Options"_qs));
//   TSauvegardeurXML::LireXML(props, SelectionnerNoeud(racine, u"Options"_qs));
//
// Doubles and date-times are written with 15 significant digits ("0.3",
// "45000.75", "1E20"); line breaks in texts come back as CR LF. Reading
// raises for an unknown tag (EExceptionSauvegardeurXML), a missing or bad
// "val" (EConvertError) and a name met twice (EListError). The saver does
// not own the document.
#pragma once

#include "platform/systeme/dom_xml.h"
#include "serialisation/xml/sauvegardeur.h"

#include <QString>

namespace orvane {

// A child element that names no kind of value.
OV_DECLARER_EXCEPTION(EExceptionSauvegardeurXML, EExceptionSauvegardeur);

class TSauvegardeurXML : public TSauvegardeur {
 public:
  explicit TSauvegardeurXML(const TNoeudDom& node) : FNode(node) {}

  // Reads every child of the element (text nodes and comments included: any
  // child that is not a value element raises); returns 0.
  int32_t Lire(TProprietes& props) override;
  // Appends the tree's elements after the element's present children.
  void Ecrire(const TProprietes& props) override;
  void Rewind() override {}

  static void EcrireXML(const TProprietes& props, const TNoeudDom& node);
  static int32_t LireXML(TProprietes& props, const TNoeudDom& node);

  // The floating text of doubles and date-times: 15 significant digits, "."
  // as decimal separator, an exponent "E" when the number has more than 15
  // integer digits or is below 1E-4 ("1E20", "1.5E-5"); "NAN", "INF", "-INF".
  static QString ReelEnTexte(double valeur);

 private:
  TNoeudDom FNode;
};

}  // namespace orvane
