// The recipient of a printed letter (TypeDestinataireImpressionCourrier): the
// person, the addressed party and, for the postal-mail service, the letter's
// postal fields (TypeDestinataireMaileva), which a letter's description
// holds as child elements.
//
//   TypeDestinataireImpressionCourrier d;
//   d.ChampsMaileva.Pays = u"FRANCE"_qs;
//   d.ChampsMaileva.SaveToXMLNode(destinataire);   // <Civ/>, <Nom/>, ... in order
//
// Plain records, copied by value.
#pragma once

#include "foundation/base/objet.h"
#include "platform/systeme/dom_xml.h"
#include "printing/courrier/affranchissement_maileva.h"

#include <QString>

#include <cstdint>

namespace orvane::impression {

struct TypeDestinataireMaileva {
  QString Civ;
  QString Nom;
  QString Prenom;
  QString Civ2;
  QString Nom2;
  QString Prenom2;
  QString NomEntite;
  QString AdresseLigne1;
  QString AdresseLigne2;
  QString AdresseLigne3;
  QString AdresseLigne4;
  QString CodePostal;
  QString Ville;
  // Empty: accepted without a check.
  QString Pays;
  bool Destinataire2AAfficherEnPremier = false;
  bool EnCouleur = false;
  bool AvecReduction = false;
  bool FormatPaysage = false;
  bool RectoVerso = false;
  bool PND = false;
  TypeAffranchissementMailevaOrvane Affranchissement = AMOV_LETTRE_GRAND_COMPTE;
  // The letter's pages, an added cover page included.
  uint32_t NombrePages = 0;
  QString Email;
  bool AjusterAffranchissement = false;
  // A cover page carrying the address is added.
  bool AjoutPageDeGarde = false;

  // Appends the fields to the node as child elements: "Civ" to "Ville",
  // "Pays" only when not empty, then the options ("true"/"false"), the
  // postage code, the page count, "Email" and the addressees' order.
  void SaveToXMLNode(const TNoeudDom& parent) const;
};

struct TypeDestinataireImpressionCourrier {
  int32_t GenreIndividu = 0;
  QString Nom;
  uint32_t NumeroRessource = 0;
  int32_t GenreCible = 0;
  QString NomCible;
  QString NomClasseCible;
  uint32_t NumeroCible = 0;
  bool EnvoyerMail = false;
  uint32_t NumeroSupport = 0;
  bool PremierePagePaysage = false;
  TClass ClassDestinataire = nullptr;
  TypeDestinataireMaileva ChampsMaileva;

  // Every field but ChampsMaileva equal, texts with their case.
  bool Equals(const TypeDestinataireImpressionCourrier& autre) const;
};

}  // namespace orvane::impression
