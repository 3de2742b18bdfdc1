#include "printing/courrier/destinataire_impression_courrier.h"

#include "serialisation/xml/utilitaires_xml.h"

namespace orvane::impression {

void TypeDestinataireMaileva::SaveToXMLNode(const TNoeudDom& AParent) const {
  const auto texte = [&AParent](const char16_t* ANom, const QString& AValeur) {
    TXMLUtils::AjouterNoeudTexte(AParent, QString::fromUtf16(ANom), AValeur);
  };
  const auto booleen = [&AParent](const char16_t* ANom, bool AValeur) {
    TXMLUtils::AjouterNoeudBool(AParent, QString::fromUtf16(ANom), AValeur);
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
  if (!Pays.isEmpty()) texte(u"Pays", Pays);
  booleen(u"Coul", EnCouleur);
  booleen(u"Reduc", AvecReduction);
  booleen(u"FPaysage", FormatPaysage);
  booleen(u"RV", RectoVerso);
  booleen(u"PND", PND);
  TXMLUtils::AjouterNoeudInt(AParent, u"Affranchissement"_qs, CodeAffranchissement(Affranchissement));
  booleen(u"AjusterAffranchissement", AjusterAffranchissement);
  booleen(u"AjoutPageGarde", AjoutPageDeGarde);
  TXMLUtils::AjouterNoeudCard(AParent, u"NPages"_qs, NombrePages);
  texte(u"Email", Email);
  booleen(u"Destinataire2AAfficherEnPremier", Destinataire2AAfficherEnPremier);
}

bool TypeDestinataireImpressionCourrier::Equals(const TypeDestinataireImpressionCourrier& AAutre) const {
  return GenreIndividu == AAutre.GenreIndividu && Nom == AAutre.Nom && NumeroRessource == AAutre.NumeroRessource &&
         GenreCible == AAutre.GenreCible && NomCible == AAutre.NomCible && NomClasseCible == AAutre.NomClasseCible &&
         NumeroCible == AAutre.NumeroCible && EnvoyerMail == AAutre.EnvoyerMail &&
         NumeroSupport == AAutre.NumeroSupport && PremierePagePaysage == AAutre.PremierePagePaysage &&
         ClassDestinataire == AAutre.ClassDestinataire;
}

}  // namespace orvane::impression
