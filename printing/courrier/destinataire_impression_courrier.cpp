/*
 * Writes a letter's postal fields as child elements of a node the caller supplies, and compares
 * two recipients field by field. The writing goes through TXMLUtils with one call per field, in a
 * fixed order.
 */
#include "printing/courrier/destinataire_impression_courrier.h"

#include "serialisation/xml/utilitaires_xml.h"

namespace orvane::impression {

void TypeDestinataireMaileva::SaveToXMLNode(const TNoeudDom& parent) const {
  // Both lambdas hold the parent and turn a UTF-16 literal into a QString, so that a field below
  // takes one line.
  const auto texte = [&parent](const char16_t* nom, const QString& valeur) {
    TXMLUtils::AjouterNoeudTexte(parent, QString::fromUtf16(nom), valeur);
  };
  const auto booleen = [&parent](const char16_t* nom, bool valeur) {
    TXMLUtils::AjouterNoeudBool(parent, QString::fromUtf16(nom), valeur);
  };
  texte(u"Civ", Civ);
  texte(u"Nom", Nom);
  texte(u"Prenom", Prenom);
  texte(u"Civ2", Civ2);
  texte(u"Nom2", Nom2);
  texte(u"Prenom2", Prenom2);
  texte(u"NomEntite", NomEntite);
  texte(u"AdrLigne1", AdresseLigne1);
  texte(u"AdrLigne2", AdresseLigne2);
  texte(u"AdrLigne3", AdresseLigne3);
  texte(u"AdrLigne4", AdresseLigne4);
  texte(u"CP", CodePostal);
  texte(u"Ville", Ville);
  // The other texts are written even when empty; an empty country leaves no element.
  if (!Pays.isEmpty()) texte(u"Pays", Pays);
  booleen(u"Coul", EnCouleur);
  booleen(u"Reduc", AvecReduction);
  booleen(u"FPaysage", FormatPaysage);
  booleen(u"RV", RectoVerso);
  booleen(u"PND", PND);
  // The postage is written as its ordinal, 2 for AMOV_LETTRE_VERTE: reordering the enumeration
  // would change the written values.
  TXMLUtils::AjouterNoeudInt(parent, u"Affranchissement"_qs, CodeAffranchissement(Affranchissement));
  booleen(u"AjusterAffranchissement", AjusterAffranchissement);
  booleen(u"AjoutPageGarde", AjoutPageDeGarde);
  TXMLUtils::AjouterNoeudCard(parent, u"NPages"_qs, NombrePages);
  texte(u"Email", Email);
  booleen(u"Destinataire2AAfficherEnPremier", Destinataire2AAfficherEnPremier);
}

// Two recipients that differ only in address or postage compare equal.
bool TypeDestinataireImpressionCourrier::Equals(const TypeDestinataireImpressionCourrier& autre) const {
  return GenreIndividu == autre.GenreIndividu && Nom == autre.Nom && NumeroRessource == autre.NumeroRessource &&
         GenreCible == autre.GenreCible && NomCible == autre.NomCible && NomClasseCible == autre.NomClasseCible &&
         NumeroCible == autre.NumeroCible && EnvoyerMail == autre.EnvoyerMail && NumeroSupport == autre.NumeroSupport &&
         PremierePagePaysage == autre.PremierePagePaysage && ClassDestinataire == autre.ClassDestinataire;
}

}  // namespace orvane::impression
