// The two web services of the maker's customer site that the assistance
// actions call: a telephone call-back and an access to the discussion
// forum. Each posts a small XML document identifying the customer, the
// product and its version on a thread of its own; its answer, collected at
// idle on the main thread, is an address that the handler opens (https://
// only) or an error that it shows under the service's title.
//
//   IPtr<TServiceDemandeAccesForum> s(Creer<TServiceDemandeAccesForum>(pool, exploitant));
//   s->EnvoyerDemandeAcces(numeroClient, u"FR"_qs, u"Velmo"_qs, version, true);
//
// Main thread only, the post aside.
#pragma once

#include "foundation/base/objet_interfacable.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/values/versions.h"
#include "http/service_requete_http_thread_secondaire.h"

#include <QByteArray>
#include <QString>

namespace orvane {

OV_TEXTE_RESSOURCE(SLangueSiteClient, "fr-FR");
OV_TEXTE_RESSOURCE(STitreDemandeRappelImpossible, "Demande de rappel téléphonique impossible");
OV_TEXTE_RESSOURCE(STitreAccesForum, "Accéder au forum de discussion");
OV_TEXTE_RESSOURCE(SServiceIndisponible,
                   "Ce service est momentanément indisponible, veuillez réessayer ultérieurement.");
OV_TEXTE_RESSOURCE(SErreurInattendueAvecMessage,
                   "Une erreur inattendue s'est produite sur le serveur.\r\n\r\nMessage renvoyé par le serveur : %s "
                   "(code = %s).");
OV_TEXTE_RESSOURCE(SErreurInattendue, "Une erreur inattendue s'est produite sur le serveur (code = %s).");

// What becomes of a customer-site answer.
class IExploitantReponseAccesSiteClient : public virtual IInterface {
 public:
  OV_INTERFACE(IExploitantReponseAccesSiteClient, IInterface, "{3C56C613-DAAA-4A5D-8F67-8DC5CEC2CD7D}")
  // Opens the address the site returned.
  virtual void OuvrirUrl(const QString& url) = 0;
  // Tells the user that the request failed.
  virtual void AfficherErreur(const QString& titre, const QString& message) = 0;
};

// The console's handler: an https:// address opened by the desktop's
// opener (any other is left unopened), an error shown as an information
// message under its title.
class TExploitationReponseAccesSiteClientGraphique : public TObjetInterfacable,
                                                     public IExploitantReponseAccesSiteClient {
 public:
  TExploitationReponseAccesSiteClientGraphique() : TObjetInterfacable(true) {}
  // Raises the launcher's error when the opener cannot start.
  void OuvrirUrl(const QString& url) override;
  void AfficherErreur(const QString& titre, const QString& message) override;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override;
};

// The request document: the "connection" element (version "1.0") with the
// customer number, the distribution country, the interface language, the
// product, its version as a "TypeVersion" of "Numero" elements, "estadmin"
// when asked and "pagecible" when given; UTF-8, unformatted.
class TSerialisateurXML {
 public:
  TSerialisateurXML(const QString& numeroClientOrvane, const QString& paysDistrb, const QString& idNomProduit,
                    const TypeVersion& numeroVersion, bool inclureInfoEstAdmin, bool estAdmin,
                    const QString& pageCible);
  const QByteArray& Contenu() const { return FContenu; }

 private:
  QByteArray FContenu;
};

// What an answer asks for.
struct TypeReponseAccesSiteClient {
  enum TypeGenre : uint8_t {
    // Root "login" with its address.
    rscOuvrir,
    // Root "erreur", or an answer that cannot be read: a message to show.
    rscErreur,
    // Any other root: nothing.
    rscRien,
  };
  TypeGenre Genre = rscRien;
  // The address to open, or the message to show.
  QString Texte;
};
// Reads an answer of the site (never raises). A "login" without "url", an
// "erreur" without "code" or "message", or a code that is not a whole
// number are errors shown with the generic sentence and the raw code.
TypeReponseAccesSiteClient LireReponseAccesSiteClient(const QByteArray& reponse);
// Whether the site's address may be opened: https:// only.
bool EstUrlAccesSiteClientAutorisee(const QString& urlParam);

class TServiceAccesSiteClient_Base : public TServiceRequeteHttpThreadSecondaire {
 public:
  TServiceAccesSiteClient_Base(ISessionsClientsHttp* sessionsHttp, IExploitantReponseAccesSiteClient* exploitant);

  static QByteArray GenererRequete(const QString& numeroClientOrvane, const QString& codePays,
                                   const QString& idNomProduit, const TypeVersion& numeroVersion,
                                   bool inclureInfoEstAdmin, bool estAdmin, const QString& pageCible);
  // Starts the post on its thread and waits for its end at idle.
  void Poster(const QByteArray& contenu, const QString& url);
  // The title of the error messages.
  virtual QString Titre() const = 0;

 protected:
  // A failed request or an unreadable answer: the service is unavailable;
  // otherwise the answer's address opened or its error shown.
  void TraiterReponseHttp(const QByteArray& reponseParam, const QString& typeMime,
                          TExceptionNonGeree& exception) override;

 private:
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IExploitantReponseAccesSiteClient> FExploitant;
};

class TServiceDemandeRappelTelephonique : public TServiceAccesSiteClient_Base {
 public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;
  // To the test address of the common options when it is on, else to the
  // maker's call-back page.
  void EnvoyerDemandeRappel(const QString& numeroClientOrvane, const QString& codePays, const QString& idNomProduit,
                            const TypeVersion& numeroVersion);
  QString Titre() const override { return STitreDemandeRappelImpossible.Charger(); }
  static QString UrlDemandeRappel();
};

class TServiceDemandeAccesForum : public TServiceAccesSiteClient_Base {
 public:
  using TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base;
  // To the test address of the common options when it is on, else to the
  // Italian forum for "IT" and to the French one for any other country.
  void EnvoyerDemandeAcces(const QString& numeroClientOrvane, const QString& codePays, const QString& idNomProduit,
                           const TypeVersion& numeroVersion, bool estAdmin);
  QString Titre() const override { return STitreAccesForum.Charger(); }
  static QString UrlDemandeAcces(const QString& codePays);
};

}  // namespace orvane
