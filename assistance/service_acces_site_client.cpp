/*
 * Posts a small XML document identifying the customer to the maker's site and turns the XML answer
 * into one act, opening an address or showing an error. Each Envoyer method builds the body with
 * GenererRequete and gives it to Poster, which starts a request thread and registers the service
 * with the application. TraiterReponseHttp later receives the outcome, has
 * LireReponseAccesSiteClient reduce it to a kind and a text, and passes that to the handler
 * FExploitant. Without a handler the outcome is dropped silently.
 */
#include "assistance/service_acces_site_client.h"

#include "application/messages/message_simple.h"
#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/systeme/processus.h"
#include "platform/systeme/dom_xml.h"

#include <QUrl>
#include <QXmlStreamWriter>

namespace orvane {

namespace {

constexpr char16_t kUrlDemandeRappel[] = u"https://www.orvane.fr/demanderappeltelephonique-connect.php";
constexpr char16_t kUrlForumFrance[] = u"https://forum.orvane.fr/token/";
constexpr char16_t kUrlForumItalie[] = u"https://forum.orvane.it/token/";
constexpr char16_t kCodeItalie[] = u"IT";
// The codes the site gives its own message for.
constexpr int64_t kPremierCodeMessage = 101;
constexpr int64_t kDernierCodeMessage = 199;
// 200 itself lies above the codes with their own message but not above this bound, so it gets the
// generic sentence with its code.
constexpr int64_t kDernierCodeGenerique = 200;
// The application's default show mode.
constexpr TypeAffichage kAffichageParDefaut = 10;

// The text of the element at that path under the root; false when absent.
bool Texte(const TNoeudDom& racine, const QString& chemin, QString& texte) {
  // On failure the caller's text is left as it was, which LireReponseAccesSiteClient relies on to
  // show an empty code when the element is absent.
  TNoeudDom noeud;
  if (!racine.selectSingleNode(chemin, noeud) || !noeud) return false;
  texte = noeud.text();
  return true;
}

TypeReponseAccesSiteClient Erreur(const QString& message) { return {TypeReponseAccesSiteClient::rscErreur, message}; }

}  // namespace

void TExploitationReponseAccesSiteClientGraphique::OuvrirUrl(const QString& url) {
  // Checked here too, although TraiterReponseHttp has done so, because this method can be reached
  // by any holder of the interface. The check ignores surrounding blanks, so the address is
  // launched trimmed as well.
  if (!EstUrlAccesSiteClientAutorisee(url)) return;
  LancerProcessus(url.trimmed(), {}, QString(), u"open"_qs, false, kAffichageParDefaut, true);
}

void TExploitationReponseAccesSiteClientGraphique::AfficherErreur(const QString& titre, const QString& message) {
  // The arguments change places: the message comes first, then the title.
  AfficherInformation(message, titre);
}

bool TExploitationReponseAccesSiteClientGraphique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExploitantReponseAccesSiteClient>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TSerialisateurXML::TSerialisateurXML(const QString& numeroClientOrvane, const QString& paysDistrb,
                                     const QString& idNomProduit, const TypeVersion& numeroVersion,
                                     bool inclureInfoEstAdmin, bool estAdmin, const QString& pageCible) {
  // The document is complete once the constructor ends; the writer lives only here and fills
  // FContenu.
  QXmlStreamWriter xml(&FContenu);
  xml.writeStartDocument(u"1.0"_qs);
  xml.writeStartElement(u"connection"_qs);
  xml.writeAttribute(u"version"_qs, u"1.0"_qs);
  xml.writeTextElement(u"idclient"_qs, numeroClientOrvane);
  xml.writeTextElement(u"distribution"_qs, paysDistrb);
  xml.writeTextElement(u"langue"_qs, SLangueSiteClient.Charger());
  xml.writeTextElement(u"produit"_qs, idNomProduit);
  xml.writeStartElement(u"release"_qs);
  xml.writeStartElement(u"TypeVersion"_qs);
  for (const uint32_t numero : numeroVersion.Numeros) xml.writeTextElement(u"Numero"_qs, QString::number(numero));
  xml.writeEndElement();
  xml.writeEndElement();
  // Left out altogether when not asked for, so an absent element differs from "false": the
  // call-back request omits it, the forum request always carries it.
  if (inclureInfoEstAdmin) xml.writeTextElement(u"estadmin"_qs, estAdmin ? u"true"_qs : u"false"_qs);
  if (!pageCible.isEmpty()) xml.writeTextElement(u"pagecible"_qs, pageCible);
  // Closed by hand: the end of the document would add a line break.
  xml.writeEndElement();
}

TypeReponseAccesSiteClient LireReponseAccesSiteClient(const QByteArray& reponse) {
  TDocumentDom document;
  // An answer that is not XML, such as an HTML error page that does not parse, is shown as an
  // unavailable service rather than as a server error.
  if (!TDocumentDom::ChargerOctets(reponse, document)) return Erreur(SServiceIndisponible.Charger());
  const TNoeudDom racine = document.documentElement();
  if (!racine) return {};
  const QString nom = racine.nodeName();
  if (nom == u"login"_qs) {
    QString url;
    // Only an absent element is caught here; an empty address goes through and is refused later by
    // EstUrlAccesSiteClientAutorisee.
    if (!Texte(racine, u"./url"_qs, url)) return Erreur(Format(SErreurInattendue.Charger(), {QString()}));
    return {TypeReponseAccesSiteClient::rscOuvrir, url};
  }
  if (nom != u"erreur"_qs) return {};
  QString code, message;
  // Both elements are read before either is judged, so that the raw code can still be shown when
  // the message is missing.
  const bool avecCode = Texte(racine, u"./code"_qs, code);
  const bool avecMessage = Texte(racine, u"./message"_qs, message);
  bool entier = false;
  // The blanks around the number are accepted; an empty or non-numeric code, such as "12x", leaves
  // entier false.
  const int64_t valeur = code.trimmed().toLongLong(&entier);
  if (!avecCode || !avecMessage || !entier) return Erreur(Format(SErreurInattendue.Charger(), {code}));
  const QString texteCode = QString::number(valeur);
  // With the message "Compte inconnu", code 250 shows the message and the code, 150 shows the
  // message alone, and 50 or 200 shows the generic sentence with the code.
  if (valeur > kDernierCodeGenerique)
    return Erreur(Format(SErreurInattendueAvecMessage.Charger(), {message, texteCode}));
  // The site's own message, unless it sent none: then its code.
  if (valeur >= kPremierCodeMessage && valeur <= kDernierCodeMessage && !message.trimmed().isEmpty())
    return Erreur(message);
  return Erreur(Format(SErreurInattendue.Charger(), {texteCode}));
}

bool EstUrlAccesSiteClientAutorisee(const QString& urlParam) {
  const QUrl url(urlParam.trimmed(), QUrl::StrictMode);
  return url.isValid() && url.scheme() == u"https"_qs && !url.host().isEmpty();
}

TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base(ISessionsClientsHttp* sessionsHttp,
                                                           IExploitantReponseAccesSiteClient* exploitant)
    : FSessionsHttp(sessionsHttp), FExploitant(exploitant) {}

QByteArray TServiceAccesSiteClient_Base::GenererRequete(const QString& numeroClientOrvane, const QString& codePays,
                                                        const QString& idNomProduit, const TypeVersion& numeroVersion,
                                                        bool inclureInfoEstAdmin, bool estAdmin,
                                                        const QString& pageCible) {
  // The content is returned by value: Contenu() refers to a member of a temporary that dies at the
  // end of this statement.
  return TSerialisateurXML(numeroClientOrvane, codePays, idNomProduit, numeroVersion, inclureInfoEstAdmin, estAdmin,
                           pageCible)
      .Contenu();
}

void TServiceAccesSiteClient_Base::Poster(const QByteArray& contenu, const QString& url) {
  // The four numbers are the resolution, connection, sending and receiving delays, in the order in
  // which TServiceRapportErreur passes them. The service is given its thread before the start, so
  // it already holds it when the request begins.
  auto* thread =
      new TThreadRequeteHttp(FSessionsHttp.get(), url, u"POST"_qs,
                             u"Content-Type: application/xml; charset=\"utf-8\""_qs, contenu, 0, 60000, 30000, 30000);
  SetThreadSecondaire(thread);
  thread->Start();
  AjouterAuxServicesApplication();
}

void TServiceAccesSiteClient_Base::TraiterReponseHttp(const QByteArray& reponseParam, const QString&,
                                                      TExceptionNonGeree& exception) {
  const QString titre = Titre();
  if (exception) {
    // The text must be built before the exception is cleared below. Clearing it marks the failure
    // as dealt with, even when there is no handler to show it.
    const QString message = SServiceIndisponible.Charger() + u"\r\n\r\n"_qs + exception->Message();
    exception = TExceptionNonGeree();
    if (FExploitant) FExploitant->AfficherErreur(titre, message);
    return;
  }
  if (!FExploitant) return;
  const TypeReponseAccesSiteClient reponse = LireReponseAccesSiteClient(reponseParam);
  switch (reponse.Genre) {
    case TypeReponseAccesSiteClient::rscOuvrir:
      // A refused address is not shown to the user, who reads only that the service is
      // unavailable.
      if (EstUrlAccesSiteClientAutorisee(reponse.Texte))
        FExploitant->OuvrirUrl(reponse.Texte.trimmed());
      else
        FExploitant->AfficherErreur(titre, SServiceIndisponible.Charger());
      break;
    case TypeReponseAccesSiteClient::rscErreur: FExploitant->AfficherErreur(titre, reponse.Texte); break;
    case TypeReponseAccesSiteClient::rscRien: break;
  }
}

QString TServiceDemandeRappelTelephonique::UrlDemandeRappel() {
  const auto& test = OptionsCommunProduits().DemandeRappelTelephoniqueTest;
  // The option is read at each call, and when it is on its address is used as it stands, even if
  // empty.
  return test.urlactive ? test.url : QString::fromUtf16(kUrlDemandeRappel);
}

void TServiceDemandeRappelTelephonique::EnvoyerDemandeRappel(const QString& numeroClientOrvane, const QString& codePays,
                                                             const QString& idNomProduit,
                                                             const TypeVersion& numeroVersion) {
  Poster(GenererRequete(numeroClientOrvane, codePays, idNomProduit, numeroVersion, false, false, QString()),
         UrlDemandeRappel());
}

QString TServiceDemandeAccesForum::UrlDemandeAcces(const QString& codePays) {
  const auto& test = OptionsCommunProduits().DemandeAccesForum;
  if (test.urlactive) return test.url;
  // The comparison is exact: "it" in lower case or an empty country leads to the French forum.
  return QString::fromUtf16(codePays == QStringView(kCodeItalie) ? kUrlForumItalie : kUrlForumFrance);
}

void TServiceDemandeAccesForum::EnvoyerDemandeAcces(const QString& numeroClientOrvane, const QString& codePays,
                                                    const QString& idNomProduit, const TypeVersion& numeroVersion,
                                                    bool estAdmin) {
  // The country serves twice, as the "distribution" element of the body and in the choice of the
  // address.
  Poster(GenererRequete(numeroClientOrvane, codePays, idNomProduit, numeroVersion, true, estAdmin, QString()),
         UrlDemandeAcces(codePays));
}

}  // namespace orvane
