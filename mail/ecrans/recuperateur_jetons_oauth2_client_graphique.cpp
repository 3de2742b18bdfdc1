/*
 * Runs three OAuth2 exchanges that share one POST helper and one set of parameters. Each checks
 * its addresses before sending anything, then splits them into host, port and path. The code grant
 * opens a session at the gateway, polls it from a modal window, then trades the code for tokens at
 * the token endpoint. The device grant polls the token endpoint itself, so its last poll already
 * carries the tokens, and the refresh needs no window. All three end in InterpreterReponseJetons,
 * which receives the caller's jetons to fill.
 */
#include "mail/ecrans/recuperateur_jetons_oauth2_client_graphique.h"

#include "application/messages/message_simple.h"
#include "foundation/base/format.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"
#include "mail/ecrans/fiche_config_oauth_smtp.h"
#include "mail/ecrans/fiche_lancement_auth_navigateur.h"

#include <memory>

namespace orvane {

namespace {

// The size of the random state and PKCE verifier, in bytes.
constexpr int kOctetsEtat = 10;
constexpr int kOctetsVerificateur = 32;

// Polling that failed in a row or expired ends the grant with its reason.
void VerifierFinInterrogation(const TInterrogationAutorisation& interrogation) {
  // The window's kResultatOk tells only that polling is over, not that it succeeded, so both
  // grants call this before they read the answer.
  if (interrogation.Etat() == TInterrogationAutorisation::TypeEtat::EnEchec) throw Exception(interrogation.Erreur());
  if (interrogation.Etat() == TInterrogationAutorisation::TypeEtat::Expiree)
    throw Exception(SDemandeAutorisationExpiree.Charger());
}

// The address of a field (its caption without the colon) that the grants
// accept, else the refusal naming the field.
void VerifierAdresseChamp(const QString& urlParam, const TexteRessource& champParam) {
  if (AdresseOAuthAcceptee(urlParam)) return;
  QString champ = champParam.Charger();
  // The colon goes first, then the space before it: a caption "Adresse :" is quoted as "Adresse".
  if (champ.endsWith(u':')) champ.chop(1);
  champ = champ.trimmed();
  const QString url = urlParam.trimmed();
  // A refused address made only of spaces is trimmed to nothing and reported as absent.
  throw Exception(url.isEmpty() ? Format(SAdresseOAuthAbsente, {champ})
                                : Format(SAdresseOAuthChampRefusee, {champ, url}));
}

}  // namespace

// The HTTP session is held by plain pointer and must outlive this object. The values in the braces
// of FParametres are matched to its fields by position, and several neighbours are strings, so two
// of them swapped would still compile.
TRecuperateurJetonsOAuth2ClientGraphique::TRecuperateurJetonsOAuth2ClientGraphique(
    IAttente* attente, TSessionClientsHttp* sessionHttp, TypeScenarioOAuth scenario, const QString& urlPasserelle,
    const QString& pointTermAutorisation, const QString& pointTermPeripherique, const QString& pointTermJeton,
    const TypeLoginChiffre& idClient, const TypeMotDePasseChiffre& secretClient, const QString& etendue,
    const QString& loginHint, bool avecPkce, const QString& htmlExplications, const QString& selPasserelle)
    : FAttente(attente),
      FSessionHttp(sessionHttp),
      FScenario(scenario),
      FParametres{urlPasserelle,
                  pointTermAutorisation,
                  pointTermPeripherique,
                  pointTermJeton,
                  idClient,
                  secretClient,
                  etendue,
                  loginHint,
                  avecPkce},
      FHtmlExplications(htmlExplications),
      FSelPasserelle(SelPasserelle(selPasserelle)) {}

// An HTTP error status is not raised here: it comes back as text, and the caller compares it with
// "200" or hands it to the function that reads the answer. The size limit is set before Executer
// so that it covers this answer.
TRecuperateurJetonsOAuth2ClientGraphique::TypeReponse TRecuperateurJetonsOAuth2ClientGraphique::Poster(
    TClientHttp& client, const QString& chemin, bool https, const QString& entetes, const QByteArray& corps) {
  TRequeteHttp requete(&client, FAttente.get(), u"POST"_qs, chemin, https, false, u"HTTP/1.1"_qs);
  requete.DefinirTailleMaxReponse(kTailleMaxReponseOAuth);
  requete.Executer(corps, entetes, true);
  return {requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE), requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT),
          requete.LireEnteteReponse(WINHTTP_QUERY_CONTENT_TYPE), requete.FReponse};
}

bool TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsCodeGrant(QWidget* ownerForm, TCustomTraceur* traceur,
                                                                       TypeJetonsOAuth& jetons) {
  VerifierAdresseChamp(FParametres.UrlPasserelle, SPasserelleOAuth);
  VerifierAdresseChamp(FParametres.PointTermJeton, SPointTermJeton);
  const TypeUrlDecomposee passerelle = TypeUrlDecomposee::Create(FParametres.UrlPasserelle);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FParametres.PointTermJeton);
  // Fresh random values are drawn for each attempt. The result serves at several later moments:
  // CorpsInit opens the session, Controle goes into the session body, and Verificateur is held
  // back until the token request.
  const TypeDemandeCodeGrant demande = PreparerCodeGrant(FParametres, ValeurAleatoire(kOctetsEtat),
                                                         ValeurAleatoire(kOctetsVerificateur), FSelPasserelle);
  TClientHttp clientPasserelle(FSessionHttp, passerelle.NomServeur, passerelle.PortTcp);
  const QString entetesJson = QString::fromUtf16(kEnteteJson);
  // The operation is a suffix of the gateway's path: with "/oauth" the posts go to "/oauth/init",
  // "/oauth/pull" and, on cancelling, "/oauth/cancel".
  const TypeReponse init =
      Poster(clientPasserelle, passerelle.ParamUrl + u"/init"_qs, passerelle.Https, entetesJson, demande.CorpsInit);
  if (init.Statut != u"200"_qs)
    throw Exception(Format(SRejetDemandeJeton, {init.Statut, init.TexteStatut}) + u"\r\n"_qs +
                    QString::fromUtf8(init.Corps));
  // The body of a 200 answer is the session itself, used both in the browser's address and in the
  // body that polling and cancelling share.
  const QString session = QString::fromUtf8(init.Corps);
  const QByteArray corpsSession = CorpsSessionPasserelle(session, demande.Controle);

  TFicheLancementAuthNavigateur fiche(ownerForm, session, FParametres.UrlPasserelle + u"?code="_qs + session,
                                      &clientPasserelle, FAttente.get(), passerelle.ParamUrl + u"/pull"_qs,
                                      passerelle.Https, entetesJson, corpsSession, FIntervallePasserelleMs, traceur,
                                      FHtmlExplications);
  if (fiche.ExecuterModal() != kResultatOk) {
    // Telling the gateway is best effort: an Exception from this post is swallowed so that a
    // cancel still returns false.
    try {
      Poster(clientPasserelle, passerelle.ParamUrl + u"/cancel"_qs, passerelle.Https, entetesJson, corpsSession);
    } catch (const Exception&) {
      // The session ends by itself at the gateway.
    }
    return false;
  }
  const TInterrogationAutorisation& fin = fiche.Interrogation();
  VerifierFinInterrogation(fin);
  const QString code = ItemCodeAutorisation(fin.Corps(), demande.ParamCallback);

  TClientHttp clientJeton(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  // This request goes to the token endpoint on its own client, not through the gateway.
  const TypeReponse r =
      Poster(clientJeton, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, QString::fromUtf16(kEnteteFormulaireOAuth),
             CorpsJetonCodeGrant(FParametres, code, demande.Verificateur));
  InterpreterReponseJetons(r.Statut, r.TexteStatut, r.TypeMedia, r.Corps, true, jetons, traceur, CompteurCourant());
  return true;
}

bool TRecuperateurJetonsOAuth2ClientGraphique::DemanderJetonsDeviceGrant(QWidget* ownerForm, TCustomTraceur* traceur,
                                                                         TypeJetonsOAuth& jetons) {
  VerifierAdresseChamp(FParametres.PointTermPeripherique, SPointTermPeripherique);
  VerifierAdresseChamp(FParametres.PointTermJeton, SPointTermJeton);
  const TypeUrlDecomposee peripherique = TypeUrlDecomposee::Create(FParametres.PointTermPeripherique);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FParametres.PointTermJeton);
  const QString entetes = QString::fromUtf16(kEnteteFormulaireOAuth);
  TClientHttp clientPeripherique(FSessionHttp, peripherique.NomServeur, peripherique.PortTcp);
  const TypeReponse demande = Poster(clientPeripherique, peripherique.ParamUrl + peripherique.ExtraInfo,
                                     peripherique.Https, entetes, CorpsDemandePeripherique(FParametres));
  const TypeReponsePeripherique lue =
      LireReponsePeripherique(demande.Statut, demande.TexteStatut, demande.TypeMedia, demande.Corps);
  // The complete address is preferred because it already includes the user code; the plain one
  // needs the code typed in.
  const QString url = lue.UrlVerificationComplete.isEmpty() ? lue.UrlVerification : lue.UrlVerificationComplete;

  // A second client is made only when host or port differ; otherwise the first one is reused. It
  // is declared before the window, which polls through it, so it is destroyed after the window.
  std::unique_ptr<TClientHttp> autreClient;
  TClientHttp* clientJeton = &clientPeripherique;
  if (jeton.NomServeur != peripherique.NomServeur || jeton.PortTcp != peripherique.PortTcp) {
    autreClient = std::make_unique<TClientHttp>(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
    clientJeton = autreClient.get();
  }
  // The server's answer sets the polling interval and the lifetime. The last argument is a
  // deadline on the running counter: at 100000 with a lifetime of 600000 ms, it is 700000.
  TFicheLancementAuthNavigateur fiche(ownerForm, lue.CodeUtilisateur, url, clientJeton, FAttente.get(),
                                      jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, entetes,
                                      CorpsInterrogationPeripherique(FParametres, lue.CodePeripherique),
                                      lue.IntervalleMs, traceur, FHtmlExplications, CompteurCourant() + lue.DureeVieMs);
  // Unlike the code grant, cancelling here sends no request.
  if (fiche.ExecuterModal() != kResultatOk) return false;
  const TInterrogationAutorisation& fin = fiche.Interrogation();
  VerifierFinInterrogation(fin);
  // The poll that ended the wait is itself the token answer, so its four values are interpreted
  // without another request.
  InterpreterReponseJetons(fin.Statut(), fin.TexteStatut(), fin.TypeMedia(), fin.Corps(), true, jetons, traceur,
                           CompteurCourant());
  return true;
}

// Works from the refresh token already in jetons and asks the user nothing. It returns true or
// raises, never false.
bool TRecuperateurJetonsOAuth2ClientGraphique::ActualiserJetons(TypeJetonsOAuth& jetons) {
  VerifierAdresseChamp(FParametres.PointTermJeton, SPointTermJeton);
  const TypeUrlDecomposee jeton = TypeUrlDecomposee::Create(FParametres.PointTermJeton);
  TClientHttp client(FSessionHttp, jeton.NomServeur, jeton.PortTcp);
  const TypeReponse r =
      Poster(client, jeton.ParamUrl + jeton.ExtraInfo, jeton.Https, QString::fromUtf16(kEnteteFormulaireOAuth),
             CorpsActualisation(FParametres, jetons.JetonActualisation));
  InterpreterReponseJetons(r.Statut, r.TexteStatut, r.TypeMedia, r.Corps, false, jetons, nullptr, CompteurCourant());
  return true;
}

}  // namespace orvane
