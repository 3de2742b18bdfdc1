// The client of the maker's support web service. A request goes in two
// phases over HTTPS: each attachment is uploaded to "Upload" in chunks of
// 256 KiB (an accepted upload gives the file's identifier), then the
// request is posted as JSON to "Mail" with the identifiers of the accepted
// attachments. The result tells whether it went and which attachments were
// refused (with the infection found, when one was).
//
//   TGestionContactAssistance contact(sessions, attente, infos.UrlAssistance);
//   contact.SetProgression(progression);
//   const IPtr<IResultat> r = contact.EnvoyerAttente(mail);   // never raises for the exchange
//
// Every request waits through the wait service, which keeps the main loop
// served. The cookie that a partial upload answers goes with the following
// requests, and the HTTP client lives as long as the object. The API key
// comes from the common options (CourrierAssistance.cleapi); neither it nor
// the cookie is ever traced. Main thread only.
#pragma once

#include "assistance/mail_assistance.h"
#include "contrats/clients_http.h"
#include "foundation/base/textes_ressources.h"
#include "foundation/systeme/attente.h"
#include "foundation/systeme/progression.h"
#include "serialisation/metadata/resultat.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace orvane {

class TClientHttp;

OV_TEXTE_RESSOURCE(SDemandeAssistanceEnvoyee, "Votre demande a été envoyée avec succès.");
OV_TEXTE_RESSOURCE(SDemandeAssistanceNonEnvoyee, "Votre demande n'a pas pu être envoyée.");
OV_TEXTE_RESSOURCE(SEnvoiDemandeAssistanceEnCours, "Envoi de votre demande en cours");
OV_TEXTE_RESSOURCE(SCourrierAssistanceNonDelivre, "Impossible d'envoyer le courrier à l'adresse %0:s");
OV_TEXTE_RESSOURCE(SBaseAssistanceInaccessible, "Impossible de se connecter à la base de données assistance");
OV_TEXTE_RESSOURCE(SPieceJointeNonEnvoyee, "La pièce jointe suivante n'a pas été envoyée :");
OV_TEXTE_RESSOURCE(SPiecesJointesNonEnvoyees, "Les pièces jointes suivantes n'ont pas été envoyées :");
OV_TEXTE_RESSOURCE(SReponseAssistanceIllisible, "Le service d'assistance a fait une réponse illisible (%0:s %1:s).");
OV_TEXTE_RESSOURCE(SServiceAssistanceIndisponible, "Le service d'assistance n'est pas joignable.");

// The outcome of one request: failed or not, its message and one line per
// attachment not sent.
class TResultatContactAssistance : public TResultat {
  OV_CLASSE_SERIALISABLE(TResultatContactAssistance, TResultat, "TRESULTATCONTACTASSISTANCE")
  explicit TResultatContactAssistance(bool liberationAuto = true) : TResultat(liberationAuto) {}

  // The message; when not failed, followed by the attachments not sent
  // under "La pièce jointe suivante…" or "Les pièces jointes suivantes…".
  QString GetTexte() override;
  bool EstErreur() override { return FEchec; }

  void SetEchec(bool echec) { FEchec = echec; }
  void SetMessage(const QString& message) { FMessage = message; }
  void AjouterPieceJointeNonEnvoyee(const QString& ligne) { FPiecesJointesNonEnvoyees.append(ligne); }
  const QStringList& PiecesJointesNonEnvoyees() const { return FPiecesJointesNonEnvoyees; }

 private:
  bool FEchec = false;
  QString FMessage;
  QStringList FPiecesJointesNonEnvoyees;
};

class TGestionContactAssistance {
 public:
  static constexpr int32_t kTailleMorceau = 262144;
  static constexpr int32_t kDelaiResolution = 0;
  static constexpr int32_t kDelaiConnexion = 60000;
  static constexpr int32_t kDelaiEnvoi = 30000;
  static constexpr int32_t kDelaiReception = 30000;
  // The longest reply of the service read.
  static constexpr qsizetype kTailleMaxReponse = qsizetype{4} << 20;
  // The service's address when none is given.
  static QString UrlParDefaut();

  // url: the service's base address (ending with "/"), the default when
  // empty; CourrierAssistance.urltest replaces it when urltestactive is set.
  TGestionContactAssistance(ISessionsClientsHttp* sessionsHttp, IAttente* attente, const QString& url);
  ~TGestionContactAssistance();
  TGestionContactAssistance(const TGestionContactAssistance&) = delete;
  TGestionContactAssistance& operator=(const TGestionContactAssistance&) = delete;

  const QString& Url() const { return FUrl; }
  // The progress display of the next sendings (none: nil).
  void SetProgression(IProgression* progression) { FProgression = progression; }

  // Uploads the attachments, posts the request and returns its result
  // (a TResultatContactAssistance); a failure of the exchange or a refusal
  // of the service gives a failed result, never an exception.
  IPtr<IResultat> EnvoyerAttente(TMailAssistance& mail);

  // Reads the service's final answer to an upload (statutParam: its HTTP
  // status code): an accepted upload with a name and an identifier gives
  // them to the attachment; a refused one gives the line "<tab>name : "
  // with the infection's name, when one was found. Never raises.
  static std::optional<QString> LireReponseTeleversement(TPieceJointeAssistance& pieceJointe, const QByteArray& corps,
                                                         const QString& statutParam);
  // Reads the answer to the post: raises the refusal of the service
  // ("Statut" 1 to 5), and the status text of a status other than 2xx or
  // of a body that is no JSON object; returns when accepted.
  static void LireReponsePost(const QByteArray& corps, const QString& statut, const QString& texteStatut);

 private:
  struct TypeReponse {
    QByteArray Corps;
    QString Statut;
    QString TexteStatut;
    QString Cookie;
  };

  void EnvoyerPieceJointe(TPieceJointeAssistance& pieceJointe);
  void Poster(const TMailAssistance& mail);
  static QString LigneApiKey();
  // Empty while no cookie is held.
  QString LigneCookie() const;
  TypeReponse Echanger(const QString& verbe, const QString& urlParam, const QByteArray& corps, const QString& entetes);

  QString FUrl;
  QString FCookie;
  IPtr<TResultatContactAssistance> FResultat;
  IPtr<IProgression> FProgression;
  std::unique_ptr<TClientHttp> FClientHttp;
  IPtr<ISessionsClientsHttp> FSessionsHttp;
  IPtr<IAttente> FAttente;
};

}  // namespace orvane
