// The settings of a CAS delegation as one value: the CAS server's
// addresses (one base address in the standard configuration, or the login
// and validation addresses), the names of the attributes of the CAS answer,
// the accepted category values of each kind of user, how a user seen for
// the first time is recognised, and the failures reported by e-mail. The
// console edits it, carries it and sends it; it is stored as child elements
// of a parameter set's element, and builds the login and ticket-validation
// addresses.
//
//   TypeParamAuthCas p;
//   p.Initialiser();                              // the defaults
//   p.UrlServeurCas = u"https://ent.fr/cas"_qs;
//   p.GetUrlAuthServeurCas(u"https://srv/edt"_qs, u"/eleve.html"_qs);
//   // "https://ent.fr/cas/login?service=https%3A%2F%2Fsrv%2Fedt%2Feleve.html"
//
// A new record is zeroed (false, empty, first values); Initialiser gives the
// defaults. A plain value: copies are independent. Not thread-safe.
#pragma once

#include "delegation/delegation_authentification_contrat.h"
#include "foundation/base/textes_ressources.h"
#include "platform/systeme/dom_xml.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace orvane {

OV_TEXTE_RESSOURCE(SAttributCasLogin, "login");
OV_TEXTE_RESSOURCE(SAttributCasCategories, "categories");
OV_TEXTE_RESSOURCE(SAttributCasNom, "nom");
OV_TEXTE_RESSOURCE(SAttributCasPrenom, "prenom");
OV_TEXTE_RESSOURCE(SAttributCasDateNaissance, "dateNaissance");
OV_TEXTE_RESSOURCE(SAttributCasCodePostal, "codePostal");
OV_TEXTE_RESSOURCE(SAttributCasIdProduit, "idBrelcam");

OV_TEXTE_RESSOURCE(SProfilCasInconnu, "Inconnu");
OV_TEXTE_RESSOURCE(SProfilCasProfesseurs, "Enseignants");
OV_TEXTE_RESSOURCE(SProfilCasEleves, "Élèves");
OV_TEXTE_RESSOURCE(SProfilCasParents, "Parents");
OV_TEXTE_RESSOURCE(SProfilCasMaitresDeStage, "Entreprise (Maîtres de stage)");
OV_TEXTE_RESSOURCE(SProfilCasInspecteurs, "Académie (Inspecteurs pédagogiques)");
OV_TEXTE_RESSOURCE(SProfilCasPersonnelsAdministratifs, "Vie Scolaire ou Direction (Personnels)");
OV_TEXTE_RESSOURCE(SProfilCasPersonnelsTechniques, "Appariteurs");

OV_TEXTE_RESSOURCE(SErreurDeserialisationErreurCas,
                   "TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : ");

// The accepted values of the categories attribute for one kind of user.
struct TypeFiltreValeursAttributCas {
  QStringList Valeurs;

  friend bool operator==(const TypeFiltreValeursAttributCas&, const TypeFiltreValeursAttributCas&) = default;
};

// The names of the attributes, by TypeAttributUtilisateurCas.
struct TypeNomsAttributsCas : std::array<QString, 7> {
  QString& operator[](TypeAttributUtilisateurCas a) { return at(static_cast<size_t>(a)); }
  const QString& operator[](TypeAttributUtilisateurCas a) const { return at(static_cast<size_t>(a)); }
};

// One filter per kind of user.
struct TypeFiltresCategoriesCas : std::array<TypeFiltreValeursAttributCas, 8> {
  TypeFiltreValeursAttributCas& operator[](TypeProfilUtilisateurCas p) { return at(static_cast<size_t>(p)); }
  const TypeFiltreValeursAttributCas& operator[](TypeProfilUtilisateurCas p) const {
    return at(static_cast<size_t>(p));
  }
};

// The values joined with ";" (empty for none).
QString ConcatenerValeurs(const QStringList& valeurs);
// The pieces of texte between ";", trimmed of blanks and control
// characters, empty ones dropped, sorted (ordinal) without duplicates.
QStringList DecouperValeurs(const QString& texte);
// The caption of a kind of user ("Enseignants", "Élèves"...).
QString LibelleProfilUtilisateurCas(TypeProfilUtilisateurCas profil);
// The failures reported by default: every "nothing found" and every
// "several found".
TypeListeErreursCAS ErreursCasParDefaut();

struct TypeParamAuthCas {
  uint32_t IDModeleConfig = 0;
  bool ModelePersonnalisee = false;
  bool LoginDirect = false;
  bool AccesInviteSansCAS = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  bool ConfigStandard = false;
  QString UrlServeurCas;
  QString UrlLoginCas;
  QString UrlValidationCas;
  TypeModePremiereConnexionCas ModePremiereConnexion = TypeModePremiereConnexionCas::mpcChercherParIdentite;
  bool UtiliserAttributLogin = false;
  TypeNomsAttributsCas NomsAttributs;
  TypeDestExportCasIdProduit IdentifiantIntegrateur = TypeDestExportCasIdProduit::DEIP_Aucun;
  TypeFiltresCategoriesCas FiltresCategories;
  bool ActiverEMail = false;
  QString AdresseEMail;
  TypeListeErreursCAS ErreursAEnvoyer;

  friend bool operator==(const TypeParamAuthCas&, const TypeParamAuthCas&) = default;

  // Every field to its default: direct login every time, the standard
  // configuration, the default attribute names and filters, the default
  // failures.
  void Initialiser();
  // One trailing "/" off each address; empty attribute names and a direct
  // login without its when set to their defaults. True when the names or
  // the direct login changed.
  bool Corriger();
  // The standard configuration has its server address; the other has its
  // login and validation addresses, other than "/login" and "/samlValidate".
  bool UrlCasEstRenseignee() const;
  // The login address for the service address urlPubliqueNET joined with
  // paramUrl (CombinerUrl), encoded as one parameter; empty without a
  // configured address.
  QString GetUrlAuthServeurCas(const QString& urlPubliqueNET, const QString& paramUrl) const;
  // UrlValidationCas less a validation method at its end ("/samlValidate",
  // "/serviceValidate", "/proxyValidate", in any case), that method's query
  // start in reqValidation (empty when none).
  QString GetUrlValidationCasSansMethode(QString& reqValidation) const;
  // The ticket-validation address: the method found at the end of the
  // configured validation address wins over reqValidation; the ticket,
  // encoded, after "&ticket=".
  QString GetUrlValidServeurCas(const QString& urlPubliqueNET, const QString& paramUrl, const QString& reqValidation,
                                const QString& ticketCas) const;
  // Appends the settings to noeud as child elements.
  void SerialiserDansXml(const TNoeudDom& noeud) const;
  // Reads them from the children of noeud; missing elements give the
  // reading defaults (not Initialiser's). An "ErreursAEnvoyer" missing gives
  // the default set, present the set of its names (empty when it holds
  // none); a name of no failure is skipped, and added to journal (may be
  // nil) after "TypeParamAuthCas : Erreur déserialisation valeur TypeErreurCAS : ".
  void DeserialiserDepuisXml(const TNoeudDom& noeud, QStringList* journal);
};

}  // namespace orvane
