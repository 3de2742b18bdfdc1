/*
 * Sends a support request over HTTP and turns whatever happens into a result object that can be
 * shown to the user. EnvoyerAttente drives the exchange: it uploads the attachments one after the
 * other, then posts the mail, and both kinds of request go through Echanger. The answers are
 * judged by LireReponseTeleversement, whose refusals are only listed in the result, and by
 * LireReponsePost, whose exceptions make the whole request fail. The HTTP client, the cookie and
 * the current result are members shared by these steps, so one object handles one sending at a
 * time.
 */
#include "assistance/gestion_contact_assistance.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/base/format.h"
#include "foundation/network/requete_http.h"
#include "foundation/network/url_decomposee.h"

#include <QBuffer>

#include <algorithm>
#include <limits>

namespace orvane {

namespace {

constexpr char16_t kUrlParDefaut[] = u"https://assistance.orvane.fr/assistance/v1/";

// An integer member: absent, not a number or out of range reads as none.
std::optional<int32_t> Entier(const TJSONObject* json, const QString& nom) {
  int32_t valeur = 0;
  if (!TJSONUtilitaire::GetInteger(json, nom, valeur)) return std::nullopt;
  return valeur;
}

QString Chaine(const TJSONObject* json, const QString& nom) {
  QString valeur;
  TJSONUtilitaire::GetString(json, nom, valeur, -1);
  return valeur;
}

// Takes the status as text: "200" and "206" pass, while an empty status, as when no answer came,
// does not.
bool StatutSucces(const QString& statut) { return statut.size() == 3 && statut.startsWith(u'2'); }

}  // namespace

QString TResultatContactAssistance::GetTexte() {
  QString texte = FMessage;
  // A failed request shows its message alone: listing refused attachments would suggest that the
  // rest had gone.
  if (FEchec || FPiecesJointesNonEnvoyees.isEmpty()) return texte;
  texte += u"\r\n"_qs;
  texte +=
      FPiecesJointesNonEnvoyees.size() == 1 ? SPieceJointeNonEnvoyee.Charger() : SPiecesJointesNonEnvoyees.Charger();
  for (const QString& ligne : FPiecesJointesNonEnvoyees) texte += u"\r\n"_qs + ligne;
  return texte;
}

QString TGestionContactAssistance::UrlParDefaut() { return QString::fromUtf16(kUrlParDefaut); }

TGestionContactAssistance::TGestionContactAssistance(ISessionsClientsHttp* sessionsHttp, IAttente* attente,
                                                     const QString& url)
    : FUrl(url.isEmpty() ? UrlParDefaut() : url), FSessionsHttp(sessionsHttp), FAttente(attente) {
  const auto& options = OptionsCommunProduits().CourrierAssistance;
  // The test address wins even over an address given by the caller. The slash is added after this
  // choice, so that either address can be joined directly with "Upload" or "Mail".
  if (options.urltestactive) FUrl = options.urltest;
  if (!FUrl.endsWith(u'/')) FUrl += u'/';
}

// Defined here because the header only declares TClientHttp in advance, and destroying the
// unique_ptr that holds it needs the complete type.
TGestionContactAssistance::~TGestionContactAssistance() = default;

IPtr<IResultat> TGestionContactAssistance::EnvoyerAttente(TMailAssistance& mail) {
  if (FProgression && mail.TailleTotale() > 0) {
    // Only the OvPOInfinie flag is removed and the other options are kept; the bounds that follow
    // give the display a measurable range.
    FProgression->SetOptions(FProgression->GetOptions() & ~TOvPatienceOptions(OvPOInfinie));
    FProgression->SetValeurMin(0);
    FProgression->SetValeurMax(mail.TailleTotale());
    FProgression->SetChangeTitre(SEnvoiDemandeAssistanceEnCours.Charger());
  }
  // A new object for each sending, so a result already returned to a caller is not altered by the
  // next one. It must exist before the uploads, which add their refusals to it.
  FResultat = Creer<TResultatContactAssistance>();
  try {
    for (const auto& pj : mail.ListePJ()) {
      EnvoyerPieceJointe(*pj);
      pj->LibererFlux();
    }
    // Must follow the uploads: they write the service's names and identifiers into the
    // attachments, and the JSON is built from the mail only at this point.
    Poster(mail);
    FResultat->SetMessage(SDemandeAssistanceEnvoyee.Charger());
  } catch (const std::exception& e) {
    // The project's own exceptions carry their message as a QString; for other standard
    // exceptions, what() is read as UTF-8.
    const auto* exception = dynamic_cast<const Exception*>(&e);
    FResultat->SetMessage(SDemandeAssistanceNonEnvoyee.Charger() + u"\r\n"_qs +
                          (exception ? exception->Message() : QString::fromUtf8(e.what())));
    FResultat->SetEchec(true);
  }
  return IPtr<IResultat>(FResultat.get());
}

void TGestionContactAssistance::EnvoyerPieceJointe(TPieceJointeAssistance& pieceJointe) {
  QIODevice& flux = pieceJointe.FluxFichier();
  const qint64 taille = flux.size();
  // Offsets and ranges are 32-bit on the service's side.
  if (taille > std::numeric_limits<int32_t>::max()) {
    // Too large an attachment is listed with no reason after the colon and without contacting the
    // service; the remaining attachments and the mail still go.
    FResultat->AjouterPieceJointeNonEnvoyee(u"\t%1 : "_qs.arg(pieceJointe.NomFichier()));
    return;
  }
  // A memory stream's chunks are views of its bytes, which outlive every
  // request of the attachment; other streams are read chunk by chunk.
  const auto* memoire = flux.metaObject() == &QBuffer::staticMetaObject && flux.isReadable()
                            ? static_cast<const QBuffer*>(&flux)
                            : nullptr;
  // Counts the bytes already sent. A file of 600000 bytes goes as 0-262143, 262144-524287 and
  // 524288-599999. Nothing here seeks the stream, so one that is read chunk by chunk must stand at
  // its start on entry.
  qint64 position = 0;
  while (position < taille) {
    if (FProgression) {
      // Progress runs per attachment: the maximum becomes this file's size, replacing the total
      // set by EnvoyerAttente. The casts to 32 bits cannot overflow, since larger files were
      // turned away above.
      FProgression->SetTexteInfo(pieceJointe.NomFichier());
      FProgression->SetValeur(int32_t(position));
      FProgression->SetValeurMax(int32_t(taille));
    }
    const QByteArray morceau =
        memoire ? QByteArray::fromRawData(memoire->data().constData() + position,
                                          qsizetype(std::min<qint64>(kTailleMorceau, taille - position)))
                : flux.read(kTailleMorceau);
    // The end has not been reached, so an empty chunk means that the read failed or the file came
    // up short. Without this exception position would stop advancing and the loop would not end.
    // It leaves through EnvoyerAttente and fails the whole request.
    if (morceau.isEmpty()) throw Exception(SPieceJointeIllisible, {pieceJointe.NomFichier()});
    QString entetes = u"Content-Type: application/octet-stream\r\n"_qs;
    entetes += LigneApiKey();
    entetes += u"X-Upload-Content-Name: "_qs + pieceJointe.NomFichier() + u"\r\n"_qs;
    // A file that fits in one chunk is sent without a range. Otherwise the last position is
    // inclusive, hence the -1: the first chunk of 600000 bytes gives "bytes 0-262143/600000".
    if (morceau.size() != taille)
      entetes += u"Content-Range: bytes %1-%2/%3\r\n"_qs.arg(position).arg(position + morceau.size() - 1).arg(taille);
    entetes += LigneCookie();
    const TypeReponse reponse = Echanger(u"PUT"_qs, FUrl + u"Upload"_qs, morceau, entetes);
    position += morceau.size();
    // 206 means that the service expects more of the same file. The cookie is kept here because
    // LigneCookie adds it to the next chunk's headers.
    if (reponse.Statut == u"206"_qs) {
      FCookie = reponse.Cookie;
      continue;
    }
    // Any other status is the service's last word on this attachment, so no further chunk is sent
    // even when bytes remain. An empty optional means accepted.
    if (std::optional<QString> refus = LireReponseTeleversement(pieceJointe, reponse.Corps, reponse.Statut))
      FResultat->AjouterPieceJointeNonEnvoyee(*refus);
    return;
  }
}

std::optional<QString> TGestionContactAssistance::LireReponseTeleversement(TPieceJointeAssistance& pieceJointe,
                                                                           const QByteArray& corps,
                                                                           const QString& statutParam) {
  const std::unique_ptr<TJSONObject> json = TJSONUtilitaire::Parse(QString::fromUtf8(corps));
  const std::optional<int32_t> statut = Entier(json.get(), u"Statut"_qs);
  const int32_t etat = Entier(json.get(), u"UploadStatus"_qs).value_or(0);
  QString raison;
  // Acceptance needs a JSON body, a 2xx status and an explicit "Statut" of 0: a missing "Statut"
  // is an empty optional, which does not equal 0. A missing "UploadStatus", by contrast, counts as
  // 0.
  if (json && StatutSucces(statutParam) && statut == 0) {
    if (etat == 0) {
      const QString nom = Chaine(json.get(), u"NomFichier"_qs);
      const QString identifiant = Chaine(json.get(), u"IdentifiantFichier"_qs);
      if (!nom.isEmpty() && !identifiant.isEmpty()) {
        pieceJointe.SetNomFichier(nom);
        pieceJointe.SetIdentifiant(identifiant);
      }
      return std::nullopt;
    }
    if (etat == 1) raison = Chaine(json.get(), u"NomInfection"_qs);
  }
  // Both texts are replaced in a single arg call, so a file name that itself contains "%2" is left
  // as it is.
  return u"\t%1 : %2"_qs.arg(pieceJointe.NomFichier(), raison);
}

void TGestionContactAssistance::LireReponsePost(const QByteArray& corps, const QString& statut,
                                                const QString& texteStatut) {
  const std::unique_ptr<TJSONObject> json = TJSONUtilitaire::Parse(QString::fromUtf8(corps));
  if (json) {
    // Read before the HTTP status, so the service's own explanation is preferred to a bare status
    // text even when the answer is an HTTP error. An absent "Statut" counts as 0 and leaves the
    // decision to the checks below.
    switch (Entier(json.get(), u"Statut"_qs).value_or(0)) {
      case 1: throw Exception(Chaine(json.get(), u"Exception"_qs));
      case 2: throw Exception(SBaseAssistanceInaccessible);
      case 3:
      case 4:
      case 5: throw Exception(SCourrierAssistanceNonDelivre, {Chaine(json.get(), u"Adresse"_qs)});
      default: break;
    }
  }
  if (!StatutSucces(statut)) {
    // An empty status means that no status line could be read, which is reported as an unreachable
    // service. Otherwise the status text is shown, or the code itself when there is no text.
    if (statut.isEmpty()) throw Exception(SServiceAssistanceIndisponible);
    throw Exception(texteStatut.isEmpty() ? statut : texteStatut);
  }
  if (!json) throw Exception(SReponseAssistanceIllisible, {statut, texteStatut});
}

QString TGestionContactAssistance::LigneApiKey() {
  return u"Api-Key: "_qs + OptionsCommunProduits().CourrierAssistance.cleapi + u"\r\n"_qs;
}

QString TGestionContactAssistance::LigneCookie() const {
  return FCookie.isEmpty() ? QString() : u"Cookie: "_qs + FCookie + u"\r\n"_qs;
}

void TGestionContactAssistance::Poster(const TMailAssistance& mail) {
  QString entetes = u"Content-Type: application/json; charset=utf-8\r\n"_qs;
  entetes += LigneApiKey() + LigneCookie();
  const TJSONObject json = mail.JSONValue();
  const TypeReponse reponse = Echanger(u"POST"_qs, FUrl + u"Mail"_qs, TJSONUtilitaire::ToStr(&json).toUtf8(), entetes);
  LireReponsePost(reponse.Corps, reponse.Statut, reponse.TexteStatut);
}

TGestionContactAssistance::TypeReponse TGestionContactAssistance::Echanger(const QString& verbe,
                                                                           const QString& urlParam,
                                                                           const QByteArray& corps,
                                                                           const QString& entetes) {
  // Created at the first exchange and reused by the later ones. A missing session raises here,
  // inside the try of EnvoyerAttente, and so ends as a failed result.
  if (!FClientHttp) {
    TSessionClientsHttp* session = FSessionsHttp ? FSessionsHttp->GetSession() : nullptr;
    if (!session) throw Exception(SServiceAssistanceIndisponible);
    const TypeUrlDecomposee base = TypeUrlDecomposee::Create(FUrl);
    FClientHttp = std::make_unique<TClientHttp>(session, base.NomServeur, base.PortTcp);
  }
  // Only the path, the query and the scheme are taken from this address. Host and port stay those
  // of the client built from FUrl, so urlParam must lie under FUrl.
  const TypeUrlDecomposee url = TypeUrlDecomposee::Create(urlParam);
  TRequeteHttp requete(FClientHttp.get(), FAttente.get(), verbe, url.ParamUrl + url.ExtraInfo, url.Https, false,
                       u"HTTP/1.1"_qs);
  // The delays and the limit on the reply must be set before Executer, which performs the
  // exchange; the body and headers below can be read only after it.
  requete.AffecterTimeOuts(kDelaiResolution, kDelaiConnexion, kDelaiEnvoi, kDelaiReception);
  requete.DefinirTailleMaxReponse(kTailleMaxReponse);
  requete.Executer(corps, entetes);
  TypeReponse reponse;
  reponse.Corps = std::move(requete.FReponse);
  // HTTP error statuses are returned like the others, and the callers decide what they mean.
  reponse.Statut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_CODE);
  reponse.TexteStatut = requete.LireEnteteReponse(WINHTTP_QUERY_STATUS_TEXT);
  reponse.Cookie = requete.LireEnteteReponse(WINHTTP_QUERY_SET_COOKIE);
  return reponse;
}

}  // namespace orvane
