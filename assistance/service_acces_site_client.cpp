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
constexpr int64_t kDernierCodeGenerique = 200;
// The application's default show mode.
constexpr TypeAffichage kAffichageParDefaut = 10;

// The text of the element at that path under the root; false when absent.
bool Texte(const TNoeudDom& racine, const QString& chemin, QString& texte) {
  TNoeudDom noeud;
  if (!racine.selectSingleNode(chemin, noeud) || !noeud) return false;
  texte = noeud.text();
  return true;
}

TypeReponseAccesSiteClient Erreur(const QString& message) { return {TypeReponseAccesSiteClient::rscErreur, message}; }

}  // namespace

void TExploitationReponseAccesSiteClientGraphique::OuvrirUrl(const QString& AUrl) {
  if (!EstUrlAccesSiteClientAutorisee(AUrl)) return;
  LancerProcessus(AUrl.trimmed(), {}, QString(), u"open"_qs, false, kAffichageParDefaut, true);
}

void TExploitationReponseAccesSiteClientGraphique::AfficherErreur(const QString& ATitre, const QString& AMessage) {
  AfficherInformation(AMessage, ATitre);
}

bool TExploitationReponseAccesSiteClientGraphique::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExploitantReponseAccesSiteClient>(this, iid, objet) ||
         TObjetInterfacable::GetInterface(iid, objet);
}

TSerialisateurXML::TSerialisateurXML(const QString& ANumeroClientOrvane, const QString& APaysDistrb,
                                     const QString& AIDNomProduit, const TypeVersion& ANumeroVersion,
                                     bool AInclureInfoEstAdmin, bool AEstAdmin, const QString& APageCible) {
  QXmlStreamWriter xml(&FContenu);
  xml.writeStartDocument(u"1.0"_qs);
  xml.writeStartElement(u"connection"_qs);
  xml.writeAttribute(u"version"_qs, u"1.0"_qs);
  xml.writeTextElement(u"idclient"_qs, ANumeroClientOrvane);
  xml.writeTextElement(u"distribution"_qs, APaysDistrb);
  xml.writeTextElement(u"langue"_qs, SLangueSiteClient.Charger());
  xml.writeTextElement(u"produit"_qs, AIDNomProduit);
  xml.writeStartElement(u"release"_qs);
  xml.writeStartElement(u"TypeVersion"_qs);
  for (const uint32_t numero : ANumeroVersion.Numeros) xml.writeTextElement(u"Numero"_qs, QString::number(numero));
  xml.writeEndElement();
  xml.writeEndElement();
  if (AInclureInfoEstAdmin) xml.writeTextElement(u"estadmin"_qs, AEstAdmin ? u"true"_qs : u"false"_qs);
  if (!APageCible.isEmpty()) xml.writeTextElement(u"pagecible"_qs, APageCible);
  // Closed by hand: the end of the document would add a line break.
  xml.writeEndElement();
}

TypeReponseAccesSiteClient LireReponseAccesSiteClient(const QByteArray& AReponse) {
  TDocumentDom document;
  if (!TDocumentDom::ChargerOctets(AReponse, document)) return Erreur(SServiceIndisponible.Charger());
  const TNoeudDom racine = document.documentElement();
  if (!racine) return {};
  const QString nom = racine.nodeName();
  if (nom == u"login"_qs) {
    QString url;
    if (!Texte(racine, u"./url"_qs, url)) return Erreur(Format(SErreurInattendue.Charger(), {QString()}));
    return {TypeReponseAccesSiteClient::rscOuvrir, url};
  }
  if (nom != u"erreur"_qs) return {};
  QString code, message;
  const bool avecCode = Texte(racine, u"./code"_qs, code);
  const bool avecMessage = Texte(racine, u"./message"_qs, message);
  bool entier = false;
  const int64_t valeur = code.trimmed().toLongLong(&entier);
  if (!avecCode || !avecMessage || !entier) return Erreur(Format(SErreurInattendue.Charger(), {code}));
  const QString texteCode = QString::number(valeur);
  if (valeur > kDernierCodeGenerique)
    return Erreur(Format(SErreurInattendueAvecMessage.Charger(), {message, texteCode}));
  if (valeur >= kPremierCodeMessage && valeur <= kDernierCodeMessage) return Erreur(message);
  return Erreur(Format(SErreurInattendue.Charger(), {texteCode}));
}

bool EstUrlAccesSiteClientAutorisee(const QString& AUrl) {
  const QUrl url(AUrl.trimmed(), QUrl::StrictMode);
  return url.isValid() && url.scheme() == u"https"_qs && !url.host().isEmpty();
}

TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base(ISessionsClientsHttp* ASessionsHttp,
                                                           IExploitantReponseAccesSiteClient* AExploitant)
    : FSessionsHttp(ASessionsHttp), FExploitant(AExploitant) {}

QByteArray TServiceAccesSiteClient_Base::GenererRequete(const QString& ANumeroClientOrvane, const QString& ACodePays,
                                                        const QString& AIDNomProduit, const TypeVersion& ANumeroVersion,
                                                        bool AInclureInfoEstAdmin, bool AEstAdmin,
                                                        const QString& APageCible) {
  return TSerialisateurXML(ANumeroClientOrvane, ACodePays, AIDNomProduit, ANumeroVersion, AInclureInfoEstAdmin,
                           AEstAdmin, APageCible)
      .Contenu();
}

void TServiceAccesSiteClient_Base::Poster(const QByteArray& AContenu, const QString& AUrl) {
  auto* thread =
      new TThreadRequeteHttp(FSessionsHttp.get(), AUrl, u"POST"_qs,
                             u"Content-Type: application/xml; charset=\"utf-8\""_qs, AContenu, 0, 60000, 30000, 30000);
  SetThreadSecondaire(thread);
  thread->Start();
  AjouterAuxServicesApplication();
}

void TServiceAccesSiteClient_Base::TraiterReponseHttp(const QByteArray& AReponse, const QString&,
                                                      TExceptionNonGeree& AException) {
  const QString titre = Titre();
  if (AException) {
    const QString message = SServiceIndisponible.Charger() + u"\r\n\r\n"_qs + AException->Message();
    AException = TExceptionNonGeree();
    if (FExploitant) FExploitant->AfficherErreur(titre, message);
    return;
  }
  if (!FExploitant) return;
  const TypeReponseAccesSiteClient reponse = LireReponseAccesSiteClient(AReponse);
  switch (reponse.Genre) {
    case TypeReponseAccesSiteClient::rscOuvrir:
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
  return test.urlactive ? test.url : QString::fromUtf16(kUrlDemandeRappel);
}

void TServiceDemandeRappelTelephonique::EnvoyerDemandeRappel(const QString& ANumeroClientOrvane,
                                                             const QString& ACodePays, const QString& AIDNomProduit,
                                                             const TypeVersion& ANumeroVersion) {
  Poster(GenererRequete(ANumeroClientOrvane, ACodePays, AIDNomProduit, ANumeroVersion, false, false, QString()),
         UrlDemandeRappel());
}

QString TServiceDemandeAccesForum::UrlDemandeAcces(const QString& ACodePays) {
  const auto& test = OptionsCommunProduits().DemandeAccesForum;
  if (test.urlactive) return test.url;
  return QString::fromUtf16(ACodePays == QStringView(kCodeItalie) ? kUrlForumItalie : kUrlForumFrance);
}

void TServiceDemandeAccesForum::EnvoyerDemandeAcces(const QString& ANumeroClientOrvane, const QString& ACodePays,
                                                    const QString& AIDNomProduit, const TypeVersion& ANumeroVersion,
                                                    bool AEstAdmin) {
  Poster(GenererRequete(ANumeroClientOrvane, ACodePays, AIDNomProduit, ANumeroVersion, true, AEstAdmin, QString()),
         UrlDemandeAcces(ACodePays));
}

}  // namespace orvane
